#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <utility>

// The twelve built-in photographs offered in the icon picker: square JPEG
// pictures kept in the program as Base64 text under keys that name their
// subjects (work, warmth, forest, sea, mountain, tea, bike, animal, travel,
// camera, cars, city). They are rendered scenes made by
// resources/photos/make-photos.sh.
namespace AvatarPhotoLibrary {

using Entry = std::pair<QString, QByteArray>;      // key, Base64 text of a JPEG file
using Photo = std::pair<QString, QImage>;          // key, decoded image

// The stored entries, in order.
const QList<Entry>& photos();

// Each entry decoded (standard Base64 alphabet, strict); an entry whose text
// does not decode, or whose bytes are no image, is left out.
QList<Photo> decode(const QList<Entry>& entries);

// decode(photos()), worked out once, on first use.
const QList<Photo>& decoded();

} // namespace AvatarPhotoLibrary
