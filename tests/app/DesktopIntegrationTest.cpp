/*
 * Checks what the program puts on the desktop: its entry file, the default-browser registration
 * and the applications folder made from installed browsers. The tests call installerEntreeBureau
 * or preparerLeBureau inside a sandbox and read the resulting files, and one hands the installed
 * entry to the real xdg tools. A rule runs through them: files the program did not make are kept,
 * and its own are renewed or moved. The last test also starts the application to see that the user
 * is told what was left alone.
 */
#include "app/CorvelleApp.h"
#include "app/DesktopIntegration.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "platform/LinkChannel.h"
#include "platform/SerialQueue.h"
#include "platform/DesktopEntry.h"
#include "platform/PropertyList.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A system root holding firefox-esr 1.2.3-trial, named by CORVELLE_SYSTEM_ROOT.
void fakeFirefoxSystem(Sandbox& sandbox)
{
    // Two things make up the installation: an executable at its usual place and a dpkg record
    // marked as installed.
    const QString root = sandbox.root() + QStringLiteral("/system");
    const QString program = root + QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
    Sandbox::writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The blank line ends the record, as the dpkg status format wants it. The version is one no
    // real package would have, so finding it later proves where it was read.
    Sandbox::writeFile(root + QStringLiteral("/var/lib/dpkg/status"),
                       "Package: firefox-esr\nStatus: install ok installed\nVersion: 1.2.3-trial\n\n");
    sandbox.setEnv("CORVELLE_SYSTEM_ROOT", root);
}

// Returns the trimmed standard output. If status is given it receives the exit code, or -1 when
// the program crashed; error output is not returned.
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
    // Three rules meet here. A space puts the path in quotes, with %U left outside them. A percent
    // sign is doubled, so 100% becomes 100%%, because a single one starts a field code. A quote or
    // dollar sign gets two backslashes in the file: one for the quoting and one because the
    // entry's string values are themselves escaped.
    const Case cases[] = {
        {"/opt/corvelle/corvelle", "Exec=/opt/corvelle/corvelle %U"},
        {"/home/a b/corvelle", "Exec=\"/home/a b/corvelle\" %U"},
        {"/x/100%/corvelle", "Exec=/x/100%%/corvelle %U"},
        {"/x/a\"b$c/corvelle", "Exec=\"/x/a\\\\\"b\\\\$c/corvelle\" %U"},
    };
    for (const Case& c : cases) {
        const QByteArray out = platform::desktopEntryWithExecutable(entry, QString::fromUtf8(c.executable));
        // The newline belongs to the match, so nothing may follow %U on the line.
        EXPECT_TRUE(out.contains(QByteArray(c.exec) + '\n')) << out.toStdString();
        // The lines before Exec have to come through unchanged.
        EXPECT_TRUE(out.startsWith("[Desktop Entry]\nName=Corvelle\n"));
    }
}

TEST(DesktopIntegration, TheShippedEntryDeclaresAWebBrowser)
{
    const QString entry = QString::fromUtf8(entreeBureau());
    // The newline in front makes sure the key starts a line and is not part of another one.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;")));
    // The shipped line has the bare program name; the path is filled in by the replacement tested
    // above.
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
    // Without the XDG directories the tools fall back to folders under the sandbox's home. BROWSER
    // and the two session variables go too, since they would steer xdg-settings to the tester's
    // own desktop or browser.
    Sandbox sandbox;
    sandbox.unsetEnv("XDG_DATA_HOME");
    sandbox.unsetEnv("XDG_CONFIG_HOME");
    sandbox.unsetEnv("BROWSER");
    sandbox.unsetEnv("XDG_CURRENT_DESKTOP");
    sandbox.unsetEnv("DESKTOP_SESSION");

    installerEntreeBureau();
    const QString name = programDesktopEntryName();
    const QString installed = sandbox.home() + QStringLiteral("/.local/share/applications/") + name;
    ASSERT_TRUE(QFileInfo::exists(installed));
    const QDateTime written = QFileInfo(installed).lastModified();
    // The second call is a second start of the program: the unchanged time shows that the file was
    // not written again.
    installerEntreeBureau();
    EXPECT_EQ(QFileInfo(installed).lastModified(), written) << "an identical entry is not rewritten";

    int status = -1;
    run(xdgSettings, {QStringLiteral("set"), QStringLiteral("default-web-browser"), name}, &status);
    EXPECT_EQ(status, 0);
    // Asked back through both tools: xdg-settings names the browser, xdg-mime the handler of each
    // scheme.
    EXPECT_EQ(run(xdgSettings, {QStringLiteral("get"), QStringLiteral("default-web-browser")}), name);
    for (const char* scheme : {"x-scheme-handler/http", "x-scheme-handler/https"})
        EXPECT_EQ(run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(scheme)}), name);

    // A copy the desktop's tools added a type to stays ours: the next start keeps their edit.
    QByteArray edited = Sandbox::readFile(installed);
    // Puts one more type in front of the list, so the file now differs from what the program would
    // write.
    edited.replace("MimeType=", "MimeType=x-scheme-handler/ftp;");
    Sandbox::writeFile(installed, edited);
    installerEntreeBureau();
    // Compared byte for byte: the entry is neither renewed nor set aside as a foreign one.
    EXPECT_EQ(Sandbox::readFile(installed), edited);
}

// Earlier versions called the entry corvelle.desktop: an entry of that name
// the program wrote goes, with the default-browser registration moved to the
// new name; one of the user's own of either name is never lost.
TEST(DesktopIntegration, TheEarlierEntryAndItsRegistrationMoveToTheNewName)
{
    struct Case {
        const char* label;
        QByteArray earlierEntry; // corvelle.desktop before the start (empty: none)
        QByteArray claimingEntry; // the new name before the start (empty: none)
        bool earlierRemoved;
        bool registrationMoved;
    };
    // An entry as the program wrote it, with an outdated path, and below it one of the user's own
    // with another name and command.
    const QByteArray ours = "[Desktop Entry]\nType=Application\nName=Corvelle\nExec=/old/build/corvelle-link %U\n";
    const QByteArray theirs = "[Desktop Entry]\nType=Application\nName=My Corvelle\nExec=/usr/bin/mine %U\n";
    // The second case shows that the registration moves even when the old file is gone. In the
    // third the old name belongs to the user, so file and registration both stay.
    const Case cases[] = {
        {"written by an earlier version", ours, {}, true, true},
        {"gone already, still registered", {}, {}, false, true},
        {"the user's own of the old name", theirs, {}, false, false},
        {"the user's own of the new name", ours, theirs, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sandbox sandbox;
        sandbox.unsetEnv("XDG_DATA_HOME");
        sandbox.unsetEnv("XDG_CONFIG_HOME");
        sandbox.unsetEnv("XDG_CURRENT_DESKTOP");
        // Asked after the environment is set, because the directory depends on it.
        const QString apps = platform::userApplicationsDirectory();
        const QString earlier = apps + QStringLiteral("/corvelle.desktop");
        const QString current = apps + QLatin1Char('/') + programDesktopEntryName();
        if (!c.earlierEntry.isEmpty())
            Sandbox::writeFile(earlier, c.earlierEntry);
        if (!c.claimingEntry.isEmpty())
            Sandbox::writeFile(current, c.claimingEntry);
        const QString mimeapps = sandbox.preferences() + QStringLiteral("/mimeapps.list");
        // The old name stands alone, as the second of a list and in a comment line. The first two
        // are renamed in place, with order and separators kept; the comment stays as it is.
        const QByteArray registration = "[Default Applications]\nx-scheme-handler/http=corvelle.desktop;\n"
                                        "text/html=other.desktop;corvelle.desktop\n# corvelle.desktop\n";
        Sandbox::writeFile(mimeapps, registration);

        installerEntreeBureau();

        // The old file remains only if there was one and it was the user's: true for the third
        // case, false for the other three.
        EXPECT_EQ(QFileInfo::exists(earlier), !c.earlierEntry.isEmpty() && !c.earlierRemoved);
        EXPECT_EQ(Sandbox::readFile(mimeapps),
                  c.registrationMoved ? QByteArray("[Default Applications]\nx-scheme-handler/http=com.corvelle.app.desktop;\n"
                                                   "text/html=other.desktop;com.corvelle.app.desktop\n# corvelle.desktop\n")
                                      : registration);
        // Whatever was there before, the new name ends up holding the program's own entry, with
        // its types.
        const QByteArray written = Sandbox::readFile(current);
        EXPECT_TRUE(written.contains("\nName=Corvelle\n")) << written.toStdString();
        EXPECT_TRUE(written.contains("\nMimeType=x-scheme-handler/http;")) << written.toStdString();
        // The user's entry that stood in the way is set aside under the same name with .kept
        // added, content unchanged.
        if (!c.claimingEntry.isEmpty())
            EXPECT_EQ(Sandbox::readFile(current + QStringLiteral(".kept")), c.claimingEntry);
    }
}

// On a desktop, the program's own applications folder is made from the
// browsers installed on the system; CORVELLE_SYSTEM_ROOT puts a folder laid
// out like the system's root in place of "/", so that an upgrade can be tried
// without touching the system.
TEST(DesktopIntegration, OwnApplicationsComeFromTheNamedSystemRoot)
{
    Sandbox sandbox;
    // With this variable gone the program uses its own folder under the application support
    // directory, which is what this test is about.
    sandbox.unsetEnv("CORVELLE_APPLICATIONS_DIR");
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        GTEST_SKIP() << "this machine has /Applications";
    fakeFirefoxSystem(sandbox);

    preparerLeBureau();
    const QString info = sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications/Firefox ESR.app/Contents/Info.plist");
    const auto plist = platform::readPropertyListFile(info);
    ASSERT_TRUE(plist) << info.toStdString();
    // The version can come only from the fake dpkg record, so the named root was read and not the
    // machine's own.
    EXPECT_EQ(plist->toMap().value(QStringLiteral("CFBundleShortVersionString")).toString(), QStringLiteral("1.2.3-trial"));
    // Nothing else of that root is installed.
    EXPECT_FALSE(QFileInfo::exists(sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications/Chromium.app")));
}

// Bundles in the program's own applications folder that it did not make stay
// as they are, and the window says so once at start, naming them: one under
// the name of an installed browser's bundle (that browser is then not
// prepared) and one of the user's own.
TEST(DesktopIntegration, BundlesNotMadeHereAreLeftAndTheWindowNamesThem)
{
    Sandbox sandbox;
    sandbox.unsetEnv("CORVELLE_APPLICATIONS_DIR");
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        GTEST_SKIP() << "this machine has /Applications";
    fakeFirefoxSystem(sandbox);
    const QString applications = sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications");
    // Has the name the program would give the bundle of the installed firefox-esr, but lacks any
    // sign of having been made by it.
    const QString squatter = applications + QStringLiteral("/Firefox ESR.app");
    const QString mine = applications + QStringLiteral("/Mine.app");
    Sandbox::writeFile(squatter + QStringLiteral("/Contents/MacOS/firefox-esr"), "my own build");
    Sandbox::writeFile(mine + QStringLiteral("/Contents/Info.plist"), "<plist/>");
    // A loose file in the same folder, to check later that it is not reported as a bundle.
    Sandbox::writeFile(applications + QStringLiteral("/notes.txt"), "mine");

    preparerLeBureau();
    // Neither replaced nor completed: the files read as they were written.
    EXPECT_EQ(Sandbox::readFile(squatter + QStringLiteral("/Contents/MacOS/firefox-esr")), "my own build");
    EXPECT_EQ(Sandbox::readFile(mine + QStringLiteral("/Contents/Info.plist")), "<plist/>");

    platform::LinkChannel channel(sandbox.root() + QStringLiteral("/links.sock"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Held in an optional so that it can be ended below while the channel and the sandbox still
    // exist.
    std::optional<CorvelleApp> app(std::in_place, channel);
    // One turn of the event loop before the message is read.
    QTest::qWait(0);
    const std::optional<QString> message = app->state().errorMessage();
    ASSERT_TRUE(message) << "the window says what was left";
    // The full text contains the paths, so just its start is compared: up to the first space at or
    // after position 30. Without such a space, left(-1) gives the whole string.
    const QString text = Tr::applicationsNotMadeHereKept.text(app->state().langueCourante());
    EXPECT_TRUE(message->startsWith(text.left(text.indexOf(QLatin1Char(' '), 30)))) << message->toStdString();
    EXPECT_TRUE(message->contains(squatter)) << message->toStdString();
    EXPECT_TRUE(message->contains(mine)) << message->toStdString();
    EXPECT_FALSE(message->contains(QStringLiteral("notes.txt"))) << "only bundles are named";
    // Cleared as if the user had dismissed it; if later work reported the bundles again, the
    // message would be back after the wait.
    app->state().setErrorMessage(std::nullopt);
    app->state().cloneQueue().waitUntilIdle();
    QTest::qWait(50);
    EXPECT_FALSE(app->state().errorMessage()) << "said once";
    // Ended before the channel it was given, followed by a turn of the event loop for what is
    // still posted.
    app.reset();
    QTest::qWait(0);
}
