// The browser of last resort: the desktop's previous default web browser,
// else the first installed web browser that is not this program; never this
// program. The link reaches it as one argument, never through a shell.
#include "platform/ApplicationLookup.h"
#include "platform/FallbackBrowser.h"
#include "support/Sandbox.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Desktop {
    Sandbox sandbox;
    QString system = sandbox.root() + QStringLiteral("/usr/share");
    QString recorded = sandbox.root() + QStringLiteral("/args.txt");

    Desktop()
    {
        sandbox.setEnv("XDG_DATA_DIRS", system);
        sandbox.setEnv("XDG_CONFIG_DIRS", sandbox.root() + QStringLiteral("/etc/xdg"));
        sandbox.unsetEnv("XDG_CURRENT_DESKTOP");
        const QString recorder = sandbox.root() + QStringLiteral("/record.sh");
        Sandbox::writeFile(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                         + recorded.toUtf8() + "'\n");
        QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        entry(QStringLiteral("aaa-corvelle-like.desktop"), "Categories=Network;\n");
        entry(QStringLiteral("com.corvelle.app.desktop"), "Categories=Network;WebBrowser;\n");
        entry(QStringLiteral("epiphany.desktop"), "Categories=Network;WebBrowser;\n");
        entry(QStringLiteral("zeta.desktop"), "MimeType=text/html;x-scheme-handler/http;\n");
    }

    void entry(const QString& name, const QByteArray& extra) const
    {
        Sandbox::writeFile(system + QStringLiteral("/applications/") + name,
                           "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec="
                               + sandbox.root().toUtf8() + "/record.sh --new-window %u\n" + extra);
    }

    void setDefault(const QByteArray& name) const
    {
        Sandbox::writeFile(sandbox.preferences() + QStringLiteral("/mimeapps.list"),
                           "[Added Associations]\nx-scheme-handler/http=zeta.desktop;\n"
                           "[Default Applications]\nx-scheme-handler/http="
                               + name + ";\nx-scheme-handler/https=" + name + ";\n");
    }
};

} // namespace

TEST(FallbackBrowser, PreviousDefaultElseFirstBrowserNeverItself)
{
    Desktop desktop;
    // Nothing recorded: the first web browser by name that is not this program.
    EXPECT_EQ(platform::fallbackBrowserEntry(), desktop.system + QStringLiteral("/applications/epiphany.desktop"));

    desktop.setDefault("zeta.desktop");
    EXPECT_EQ(platform::defaultWebBrowserEntry(), QStringLiteral("zeta.desktop"));
    platform::recordPreviousDefaultBrowser();
    // The program becomes the default: the previous one is what stays recorded.
    desktop.setDefault("com.corvelle.app.desktop");
    platform::recordPreviousDefaultBrowser();
    EXPECT_EQ(platform::fallbackBrowserEntry(), desktop.system + QStringLiteral("/applications/zeta.desktop"));
    // The system's browser, asked for by its identifier, is that one.
    EXPECT_EQ(platform::applicationForBundleIdentifier(QStringLiteral("com.apple.Safari")),
              desktop.system + QStringLiteral("/applications/zeta.desktop"));

    // The recorded browser uninstalled: back to the first one installed.
    QFile::remove(desktop.system + QStringLiteral("/applications/zeta.desktop"));
    EXPECT_EQ(platform::fallbackBrowserEntry(), desktop.system + QStringLiteral("/applications/epiphany.desktop"));
    // Only this program is left: no browser at all rather than a loop.
    QFile::remove(desktop.system + QStringLiteral("/applications/epiphany.desktop"));
    EXPECT_EQ(platform::fallbackBrowserEntry(), std::nullopt);
}

TEST(FallbackBrowser, LinkIsOneArgument)
{
    Desktop desktop;
    const QUrl url(QStringLiteral("https://example.org/a b;$(touch /tmp/x)'\"?q=%25u&r=1#f"));
    ASSERT_TRUE(platform::openURLWithApplication(url, desktop.system + QStringLiteral("/applications/epiphany.desktop")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(desktop.recorded).size() > 0; }, 20000));
    QTest::qWait(200);
    EXPECT_EQ(Sandbox::readFile(desktop.recorded),
              "--new-window\n" + url.toString(QUrl::FullyEncoded).toUtf8() + "\n");
}
