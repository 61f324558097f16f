#pragma once
#include <QString>
#include <QStringList>

#include <optional>

class Sandbox;

// Debian's firefox-esr and chromium wrapped as application bundles, so that
// the program can manage them as it manages applications in /Applications:
//   <Name>.app/Contents/Info.plist   CFBundleExecutable, identifier, the real version
//   <Name>.app/Contents/MacOS/       a link to every entry of the browser's
//                                    folder, except the main binary, which is a
//                                    real file there: the running process's
//                                    executable then lies inside the bundle
//   <Name>.app/Contents/Resources/   the browser's icon as an .icns
// Firefox's main binary is copied (575 KB). Chromium's (about 300 MB) is hard-
// linked when the sandbox lies on the same file system, else copied; a builder
// that copies the bundle file by file pays for that copy.
class BrowserBundles {
public:
    struct Bundle {
        QString path;       // the .app folder
        QString executable; // Contents/MacOS/<CFBundleExecutable>
        QString version;    // CFBundleShortVersionString
    };

    static constexpr const char* kFirefoxFolder = "/usr/lib/firefox-esr";
    static constexpr const char* kChromiumFolder = "/usr/lib/chromium";
    static bool firefoxInstalled();
    static bool chromiumInstalled();
    static QString firefoxVersion();
    static QString chromiumVersion();

    // <applications>/<name>.app around firefox-esr.
    static std::optional<Bundle> makeFirefox(const QString& applicationsFolder,
                                             const QString& name = QStringLiteral("Firefox"));
    // <applications>/<name>.app around chromium. Chromium reads its switches
    // only from its command line, so `switches`, when given, are baked into the
    // bundle: its declared executable is then a small script that execs the
    // real binary with them (same pid, executable inside the bundle).
    static std::optional<Bundle> makeChromium(const QString& applicationsFolder,
                                              const QString& name = QStringLiteral("Chromium"),
                                              const QStringList& switches = {});
    // What chromium needs to run in a test: headless, quiet, and --no-sandbox as root.
    static QStringList chromiumTestSwitches();

    // A world where real browsers can run inside the sandbox: TMPDIR inside it,
    // Firefox headless, no session bus unless `busAddress` names one, and
    // Firefox's profile folder (~/.config/mozilla/firefox) made.
    static void prepareEnvironment(Sandbox& sandbox, const QString& busAddress = QStringLiteral("disabled:"));
};
