#pragma once
#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// A profile app is known to the desktop's launchers and taskbars by a desktop
// entry of its own in the user's applications folder, its icon in the user's
// icon theme, and a window class that its engine's windows carry.

// The entry's id for a bundle: "corvelle-<name as letters and digits>-<8 hex
// of the bundle path>", unique per bundle path. The entry file is <id>.desktop
// and the icon <id>.png.
QString profileAppEntryId(const QString& bundlePath);
// The class the engine gives its windows for that id (X11 WM_CLASS class,
// which both Gecko and Chromium write with the first letter upper-cased);
// the entry's StartupWMClass.
QString profileAppWindowClass(const QString& bundlePath);
QString profileAppEntryPath(const QString& bundlePath);
QString profileAppIconPath(const QString& bundlePath);

// The entry text for a bundle: Name from its CFBundleDisplayName, Exec
// opening it as a new instance with the open tool (as the program itself
// opens a profile app), StartupWMClass, and the bundle path under
// X-Corvelle-Bundle. Every value escaped as the Desktop Entry Specification
// says, so a name can never add a line or a key.
QByteArray profileAppEntryText(const QString& bundlePath, const QString& name);

// Writes (or rewrites, when it changed) the entry and the 512 px icon of the
// bundle's icon set. A bundle without a readable Info.plist gets nothing.
bool installProfileAppEntry(const QString& bundlePath, Error* error = nullptr);
// The same for a bundle that was reused as it stands: only a missing entry or
// icon is written, so reusing a profile app costs no icon decoding.
void ensureProfileAppEntry(const QString& bundlePath);
// Removes the entry and icon of every profile app whose bundle is gone.
void removeOrphanProfileAppEntries();
// Rewrites the entries whose text is not what this program writes now (an
// earlier run from a build tree or another install names its own open tool),
// keeping each entry's name.
void refreshProfileAppEntries();

// The environment that gives the windows of a program started from inside a
// bundle the bundle's own class, when the bundle has a profile-app entry:
// Gecko reads its remoting name (which names the window class and not its
// D-Bus service) from MOZ_APP_REMOTINGNAME, Chromium derives its class from
// the desktop entry named by CHROME_DESKTOP. Empty otherwise. Kept outside the
// launcher script, which must stay identical for the builder's reuse test.
QList<QByteArray> windowClassEnvironment(const QString& executable);

// Removes the entries of profile apps as soon as their bundle goes, whoever
// removes it: watches the clones folder.
class ProfileAppEntriesWatcher : public QObject {
    Q_OBJECT
public:
    explicit ProfileAppEntriesWatcher(const QString& clonesFolder, QObject* parent = nullptr);
    ~ProfileAppEntriesWatcher() override;

private:
    void rewatch();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
