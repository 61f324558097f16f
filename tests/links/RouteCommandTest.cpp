/*
 * Runs the real program as a child process with --route and compares its single output line with
 * the expected cleaned link, target and reason. The sandbox supplies two browsers, two rules and a
 * last profile, which the child reads through its environment. Afterwards the runtime folder, the
 * profile-app folder and the settings file are examined for traces, since the command may only
 * read.
 */
#include "clones/QLRCloneBuilder.h"
#include "model/AppFamily.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

// `corvelle --route URL`: one line (cleaned link, target, reason) from the
// settings, and nothing started, no window, no claim on the link channel.
TEST(RouteCommand, PrintsWhereALinkWouldGoAndOpensNothing)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Chromium"));
    Sandbox::writeProfilesIni(AppFamilies::byId(QStringLiteral("firefox"))->profilesIniPath(), {"Home", "Work"});
    QDir().mkpath(AppFamilies::byId(QStringLiteral("chromium"))->userDataDir(QStringLiteral("Dev")));
    // Starts out empty, so anything the program created for its link channel would be found here.
    const QString runtime = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    sandbox.setEnv("XDG_RUNTIME_DIR", runtime);
    auto& settings = platform::UserDefaults::standard();
    settings.setValue(QStringLiteral("linkRules"),
                      QVariantList{QVariantMap{{"pattern", "github.com"}, {"family", "chromium"}, {"profile", "Dev"}},
                                   QVariantMap{{"source", "thunderbird"}, {"ask", true}}});
    settings.setValue(QStringLiteral("linkCleanup"), QVariantMap{{"unwrap", true}, {"stripTracking", true}});
    settings.setValue(QStringLiteral("lastProfile"), QStringLiteral("Work"));
    // Taken after the last setting is written, so a later difference can only come from the runs
    // below.
    const QByteArray before = Sandbox::readFile(settings.filePath());

    struct Case {
        QStringList arguments;
        QString expected;
    };
    // The first link unwraps to github.com/acme?utm_source=x, loses the parameter and meets rule
    // 1. The second loses fbclid, meets neither rule and falls to Work. The third meets rule 2 by
    // its source alone, so the possible targets are listed.
    const Case cases[] = {
        {{"--route", "https://www.google.com/url?q=https%3A%2F%2Fgithub.com%2Facme%3Futm_source%3Dx"},
         "https://github.com/acme\tchromium\tDev\trule 1"},
        {{"--route", "https://example.org/?a=1&fbclid=2"}, "https://example.org/?a=1\tfirefox\tWork\tlast launched profile"},
        {{"--route", "https://example.org/", "--source", "thunderbird"},
         "https://example.org/\task\tfirefox/Home, firefox/Work, chromium/Dev\trule 2, ask"},
    };
    for (const Case& c : cases) {
        QProcess corvelle;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program start on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        corvelle.setProcessEnvironment(environment);
        corvelle.start(QStringLiteral(CORVELLE_BINARY_DIR "/corvelle"), c.arguments);
        ASSERT_TRUE(corvelle.waitForFinished(20000));
        EXPECT_EQ(corvelle.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(corvelle.readAllStandardOutput()), c.expected + QLatin1Char('\n'));
    }
    EXPECT_TRUE(QDir(runtime).isEmpty()) << "no link channel was claimed";
    EXPECT_FALSE(QDir(QLRCloneBuilder::clonesDirectory()).exists()) << "no profile app was made";
    EXPECT_EQ(Sandbox::readFile(settings.filePath()), before) << "the settings are only read";

    QProcess wrong;
    wrong.start(QStringLiteral(CORVELLE_BINARY_DIR "/corvelle"), {QStringLiteral("--route")});
    ASSERT_TRUE(wrong.waitForFinished(20000));
    // With no URL after --route, a separate exit code tells a usage error from an answer.
    EXPECT_EQ(wrong.exitCode(), 2);
}
