#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

// A lasting record of a folder the user chose, kept by the caller as opaque
// data: the folder's path with its device and inode, so that resolving tells
// a folder that was replaced or recreated from the one chosen.
std::optional<QByteArray> createFolderBookmark(const QString& folder);

struct ResolvedBookmark {
    QString folder;
    // The folder exists at the recorded path but is no longer the one recorded
    // (another device or inode): the caller should record it afresh.
    bool stale = false;
};
// Nothing when the data is malformed or no folder exists at the recorded path.
std::optional<ResolvedBookmark> resolveFolderBookmark(const QByteArray& data);

// Access to a granted folder is opened and released in pairs; the platform
// keeps count so that a leak shows (Linux needs no more than the count).
void startAccessingFolder(const QString& folder);
void stopAccessingFolder(const QString& folder);
// Accesses opened and not yet released, in the whole process.
int openFolderAccessCount();

// The folder chooser: modal, folders only, a single choice, no button to
// create folders. The window layer installs the real dialog; without one,
// every request reads as cancelled.
struct FolderChooserRequest {
    QString startFolder;
    QString message;
    QString confirmTitle;
};
using FolderChooser = std::function<std::optional<QString>(const FolderChooserRequest&)>;
void setFolderChooser(FolderChooser chooser);
std::optional<QString> chooseFolder(const FolderChooserRequest& request);

} // namespace platform
