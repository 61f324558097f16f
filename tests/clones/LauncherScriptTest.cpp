/*
 * Checks the text of the launcher script without building a clone, by comparing it with the full
 * expected template and by running its assignments in a real shell. Without arguments, the
 * expected script looks for its own engine among the user's processes and brings it forward if
 * found. Otherwise it runs the source's engine when the source has a version other than the baked
 * one, and the clone's own engine in the remaining cases. Each value must survive shell quoting
 * unchanged.
 */
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString script(const QString& source, const std::optional<QString>& version, const QString& exe,
               const QString& profile, const QString& args)
{
    return QLRCloneBuilder::launcherScriptForSourceApp(source, version, exe, profile, args);
}

// Runs the first lines of a launcher (its variable assignments) in dash and
// prints the variables back, to prove the quoting holds.
QString evaluatedVariables(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QString prefix = lines.mid(2, 3).join(QLatin1Char('\n'));
    QProcess sh;
    // The values are passed to printf as arguments, not as part of its format, so a percent sign
    // in them is printed as it is.
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"), prefix + QStringLiteral("\nprintf '%s|%s|%s' \"$src\" \"$baked\" \"$exe\"")});
    sh.waitForFinished();
    return QString::fromUtf8(sh.readAllStandardOutput());
}

} // namespace

TEST(LauncherScript, TextIsTheTemplateFilledIn)
{
    const QString expected = QStringLiteral(
        "#!/bin/sh\n"
        "here=\"$(cd \"$(dirname \"$0\")\" && pwd)\"\n"
        "src='/Applications/Firefox.app'\n"
        "baked='128.0'\n"
        "exe='firefox'\n"
        "if [ $# -eq 0 ]; then\n"
        "  self=\"$here/$exe\"\n"
        "  pid=$(ps -U \"$(id -u)\" -ww -o pid=,command= 2>/dev/null | while read -r p c; do\n"
        "    case \"$c\" in (\"$self\"|\"$self \"*) echo \"$p\"; break;; esac\n"
        "  done)\n"
        "  if [ -n \"$pid\" ]; then\n"
        "    osascript -e \"tell application \\\"System Events\\\" to set frontmost of (first process whose unix id "
        "is $pid) to true\" >/dev/null 2>&1\n"
        "    exit 0\n"
        "  fi\n"
        "fi\n"
        "cur=\"$(defaults read \"$src/Contents/Info.plist\" CFBundleShortVersionString 2>/dev/null)\"\n"
        "if [ -x \"$src/Contents/MacOS/$exe\" ] && [ -n \"$cur\" ] && [ \"$cur\" != \"$baked\" ]; then\n"
        "  exec \"$src/Contents/MacOS/$exe\" -no-remote --profile '/p/Work' \"$@\"\n"
        "fi\n"
        "exec \"$here/$exe\" -no-remote --profile '/p/Work' \"$@\"\n");
    // The launch arguments are given, so the profile name passed before them is not used:
    // '/p/Work' comes from the arguments.
    const QString text = script(QStringLiteral("/Applications/Firefox.app"), QStringLiteral("128.0"),
                                QStringLiteral("firefox"), QStringLiteral("Work"),
                                QStringLiteral("-no-remote --profile '/p/Work'"));
    EXPECT_EQ(text, expected);
    // The osascript command is split over two literals but is one line of the script, which makes
    // twenty line ends.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 20);
}

TEST(LauncherScript, EdgeCases)
{
    // A quote in the source path is closed, escaped and reopened, and reads back intact.
    const QString bob = script(QStringLiteral("/Applications/Bob's Firefox.app"), QStringLiteral("1'0"),
                               QStringLiteral("fire'fox"), QStringLiteral("W"), QStringLiteral("-P 'W'"));
    // In '\'' the first quote ends the string, the escaped one is the character itself and the
    // last one starts a new string.
    EXPECT_TRUE(bob.contains(QStringLiteral("src='/Applications/Bob'\\''s Firefox.app'\n")));
    EXPECT_EQ(evaluatedVariables(bob), QStringLiteral("/Applications/Bob's Firefox.app|1'0|fire'fox"));

    // No version: baked is empty.
    const QString noVersion = script(QStringLiteral("/A.app"), std::nullopt, QStringLiteral("x"), QStringLiteral("W"),
                                     QStringLiteral("-P 'W'"));
    // An empty baked value differs from any version read from the source, so such a launcher picks
    // the source's engine while that is executable.
    EXPECT_TRUE(noVersion.contains(QStringLiteral("\nbaked=''\n")));

    // Empty launch arguments: the Gecko default with the escaped profile name, on both exec lines.
    const QString gecko = script(QStringLiteral("/A.app"), QStringLiteral("1"), QStringLiteral("x"),
                                 QStringLiteral("l'été"), QString());
    // The count of two covers both exec lines, so the source's engine and the clone's own get the
    // same profile.
    EXPECT_EQ(gecko.count(QStringLiteral(" -no-remote -P 'l'\\''été' \"$@\"\n")), 2);

    // Values that look like placeholders are not filled a second time.
    const QString percent = script(QStringLiteral("/A%1%4.app"), QStringLiteral("%2"), QStringLiteral("x"),
                                   QStringLiteral("W"), QStringLiteral("--user-data-dir='/d/%3'"));
    // With chained QString::arg calls, the %1 inside the inserted path would be replaced by the
    // next value. All fields have to be filled in one pass.
    EXPECT_TRUE(percent.contains(QStringLiteral("src='/A%1%4.app'\nbaked='%2'\n")));
    EXPECT_EQ(percent.count(QStringLiteral(" --user-data-dir='/d/%3' \"$@\"\n")), 2);
}

TEST(LauncherScript, AnyInputChangeChangesTheText)
{
    const QString base = script(QStringLiteral("/A.app"), QStringLiteral("1"), QStringLiteral("x"),
                                QStringLiteral("W"), QStringLiteral("-P 'W'"));
    // Equal inputs have to give equal text, so nothing like a time or a random value may enter the
    // script. Each comparison after this one changes a single input.
    EXPECT_EQ(base, script(QStringLiteral("/A.app"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("W"),
                           QStringLiteral("-P 'W'")));
    EXPECT_NE(base, script(QStringLiteral("/B.app"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("W"),
                           QStringLiteral("-P 'W'")));
    EXPECT_NE(base, script(QStringLiteral("/A.app"), QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("W"),
                           QStringLiteral("-P 'W'")));
    EXPECT_NE(base, script(QStringLiteral("/A.app"), QStringLiteral("1"), QStringLiteral("y"), QStringLiteral("W"),
                           QStringLiteral("-P 'W'")));
    EXPECT_NE(base, script(QStringLiteral("/A.app"), QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("W"),
                           QStringLiteral("-P 'V'")));
}
