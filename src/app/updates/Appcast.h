#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One release of an update feed: an RSS 2.0 <item> whose <enclosure> carries
// the download. Read from the item (attributes in the namespace appcasts use,
// written here with their usual "sparkle:" prefix):
//   enclosure@url, enclosure@length, enclosure@sparkle:version (else the
//   item's <sparkle:version>), enclosure@sparkle:shortVersionString (else
//   <sparkle:shortVersionString>), enclosure@sparkle:edSignature,
//   <sparkle:releaseNotesLink> (else <link>), <title>.
struct AppcastItem {
    QString title;
    QString version;
    QString shortVersion;
    QUrl downloadUrl;
    qint64 length = 0;
    // Base64 Ed25519 signature of the download; empty when the item has none.
    QByteArray edSignature;
    QUrl releaseNotes;

    // What the user is shown: the short version when there is one.
    QString displayVersion() const { return shortVersion.isEmpty() ? version : shortVersion; }
};

namespace Appcast {

inline constexpr const char* kNamespace = "http://www.andymatuschak.org/xml-namespaces/sparkle";

// The usable items of a feed, in document order. None, with a reason, when
// the data is not an RSS 2.0 document with a channel, or when it has items
// but none is usable (an item needs a download address the program may
// fetch, a length and a dotted numeric version). An empty channel is a
// valid feed with no release.
std::optional<QList<AppcastItem>> parse(const QByteArray& data, QString* reason = nullptr);

// The item with the highest version; none for no items.
std::optional<AppcastItem> newest(const QList<AppcastItem>& items);

// Addresses the updater talks to: HTTPS anywhere, plain HTTP only to
// 127.0.0.1 (a local test server).
bool isAllowedAddress(const QUrl& url);

} // namespace Appcast
