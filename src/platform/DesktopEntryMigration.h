#pragma once
#include <QString>

namespace platform {

// What moving the program's own desktop entry from one file name to another
// needs of the desktop's files in the user's folders.

// Replaces the entry name `from` with `to` wherever the user's mimeapps.list
// files name it (defaults, added and removed associations), so that a
// default-browser registration follows the entry's new name. Files written
// atomically, and only when they change. Returns how many files changed.
int renameInUserMimeappsLists(const QString& from, const QString& to);

// Moves the file aside, beside itself, under a name no desktop reads
// ("<name>.kept", then "<name>.kept-2", …). Returns the new path, or empty
// when it could not be moved.
QString keepAside(const QString& path);

} // namespace platform
