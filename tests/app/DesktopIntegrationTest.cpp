#include "app/DesktopIntegration.h"
#include "platform/DesktopEntry.h"
#include "platform/PropertyList.h"
#include "support/Sandbox.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& arguments, int* status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(90000); // xdg-settings sleeps 4 s after each edit of the entry
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(DesktopIntegration, TheExecLineNamesThisProgramAsDesktopEntriesQuoteIt)
{
    const QByteArray entry = "[Desktop Entry]\nName=Corvelle\nExec=corvelle %U\nType=Application\n";
    struct Case {
        const char* executable;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/corvelle/corvelle", "Exec=/opt/corvelle/corvelle %U"},
        {"/home/a b/corvelle", "Exec=\"/home/a b/corvelle\" %U"},
        {"/x/100%/corvelle", "Exec=/x/100%%/corvelle %U"},
        {"/x/a\"b$c/corvelle", "Exec=\"/x/a\\\\\"b\\\\$c/corvelle\" %U"},
    };
    for (const Case& c : cases) {
        const QByteArray out = platform::desktopEntryWithExecutable(entry, QString::fromUtf8(c.executable));
        EXPECT_TRUE(out.contains(QByteArray(c.exec) + '\n')) << out.toStdString();
        EXPECT_TRUE(out.startsWith("[Desktop Entry]\nName=Corvelle\n"));
    }
}

TEST(DesktopIntegration, TheShippedEntryDeclaresAWebBrowser)
{
    const QString entry = QString::fromUtf8(entreeBureau());
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=corvelle %U\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("WebBrowser;")));
}

// The desktop's own tools accept the installed entry as the default browser.
TEST(DesktopIntegration, InstalledEntryBecomesTheDefaultBrowserWithTheRealTools)
{
    const QString xdgSettings = QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgSettings.isEmpty() || xdgMime.isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    Sandbox sandbox;
    sandbox.unsetEnv("XDG_DATA_HOME");
    sandbox.unsetEnv("XDG_CONFIG_HOME");
    sandbox.unsetEnv("BROWSER");
    sandbox.unsetEnv("XDG_CURRENT_DESKTOP");
    sandbox.unsetEnv("DESKTOP_SESSION");

    installerEntreeBureau();
    const QString installed = sandbox.home() + QStringLiteral("/.local/share/applications/corvelle.desktop");
    ASSERT_TRUE(QFileInfo::exists(installed));
    const QDateTime written = QFileInfo(installed).lastModified();
    installerEntreeBureau();
    EXPECT_EQ(QFileInfo(installed).lastModified(), written) << "an identical entry is not rewritten";

    int status = -1;
    run(xdgSettings, {QStringLiteral("set"), QStringLiteral("default-web-browser"), QStringLiteral("corvelle.desktop")},
        &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run(xdgSettings, {QStringLiteral("get"), QStringLiteral("default-web-browser")}),
              QStringLiteral("corvelle.desktop"));
    for (const char* scheme : {"x-scheme-handler/http", "x-scheme-handler/https"})
        EXPECT_EQ(run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(scheme)}),
                  QStringLiteral("corvelle.desktop"));

    // The tool added the types it wants to the entry; the next start keeps its edit.
    const QByteArray edited = Sandbox::readFile(installed);
    EXPECT_TRUE(edited.contains("text/html"));
    installerEntreeBureau();
    EXPECT_EQ(Sandbox::readFile(installed), edited);
}

// On a desktop, the program's own applications folder is made from the
// browsers installed on the system; CORVELLE_SYSTEM_ROOT puts a folder laid
// out like the system's root in place of "/", so that an upgrade can be tried
// without touching the system.
TEST(DesktopIntegration, OwnApplicationsComeFromTheNamedSystemRoot)
{
    Sandbox sandbox;
    sandbox.unsetEnv("CORVELLE_APPLICATIONS_DIR");
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        GTEST_SKIP() << "this machine has /Applications";
    const QString root = sandbox.root() + QStringLiteral("/system");
    const QString program = root + QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
    Sandbox::writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Sandbox::writeFile(root + QStringLiteral("/var/lib/dpkg/status"),
                       "Package: firefox-esr\nStatus: install ok installed\nVersion: 1.2.3-trial\n\n");
    sandbox.setEnv("CORVELLE_SYSTEM_ROOT", root);

    preparerLeBureau();
    const QString info = sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications/Firefox ESR.app/Contents/Info.plist");
    const auto plist = platform::readPropertyListFile(info);
    ASSERT_TRUE(plist) << info.toStdString();
    EXPECT_EQ(plist->toMap().value(QStringLiteral("CFBundleShortVersionString")).toString(), QStringLiteral("1.2.3-trial"));
    // Nothing else of that root is installed.
    EXPECT_FALSE(QFileInfo::exists(sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications/Chromium.app")));
}
