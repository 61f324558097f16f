#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <utility>

// The twelve built-in photographs offered in the icon picker: square JPEG
// pictures kept as image files in the program's resources (photos/<key>.jpg)
// under keys that name their subjects (work, warmth, forest, sea, mountain,
// tea, bike, animal, travel, camera, cars, city). They are rendered scenes
// made by resources/photos/make-photos.sh.
namespace AvatarPhotoLibrary {

using Entry = std::pair<QString, QByteArray>;      // key, bytes of a JPEG file
using Photo = std::pair<QString, QImage>;          // key, decoded image

// The stored entries, in order.
const QList<Entry>& photos();

// Each entry decoded; an entry whose bytes are no whole image is left out.
QList<Photo> decode(const QList<Entry>& entries);

// decode(photos()), worked out once, on first use.
const QList<Photo>& decoded();

} // namespace AvatarPhotoLibrary
