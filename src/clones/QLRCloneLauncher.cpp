#include "clones/QLRCloneBuilder.h"

namespace {

// Inside single quotes nothing is special but the quote itself: close the
// quote, add an escaped quote, reopen.
QString singleQuoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return escaped;
}

} // namespace

QString QLRCloneBuilder::launcherScriptForSourceApp(const QString& sourceApp, const std::optional<QString>& version,
                                                    const QString& executable, const QString& profile,
                                                    const QString& launchArgs)
{
    // The text must come out byte for byte the same for the same inputs: the
    // builder compares it with the clone's launcher to decide on reuse.
    // The running check looks at the user's own processes only: another
    // user's process named like the engine must not stop an open. (Clones
    // built with the earlier whole-system check differ in text and so are
    // rebuilt once.)
    static const QString tpl = QStringLiteral(
        "#!/bin/sh\n"
        "here=\"$(cd \"$(dirname \"$0\")\" && pwd)\"\n"
        "src='%1'\n"
        "baked='%2'\n"
        "exe='%3'\n"
        "if [ $# -eq 0 ]; then\n"
        "  self=\"$here/$exe\"\n"
        "  pid=$(ps -U \"$(id -u)\" -ww -o pid=,command= 2>/dev/null | while read -r p c; do\n"
        "    case \"$c\" in (\"$self\"|\"$self \"*) echo \"$p\"; break;; esac\n"
        "  done)\n"
        "  if [ -n \"$pid\" ]; then\n"
        "    osascript -e \"tell application \\\"System Events\\\" to set frontmost of (first process whose unix id is $pid) to true\" >/dev/null 2>&1\n"
        "    exit 0\n"
        "  fi\n"
        "fi\n"
        "cur=\"$(defaults read \"$src/Contents/Info.plist\" CFBundleShortVersionString 2>/dev/null)\"\n"
        "if [ -x \"$src/Contents/MacOS/$exe\" ] && [ -n \"$cur\" ] && [ \"$cur\" != \"$baked\" ]; then\n"
        "  exec \"$src/Contents/MacOS/$exe\" %4 \"$@\"\n"
        "fi\n"
        "exec \"$here/$exe\" %4 \"$@\"\n");

    const QString arguments =
        launchArgs.isEmpty() ? QStringLiteral("-no-remote -P '%1'").arg(singleQuoted(profile)) : launchArgs;
    // One multi-argument pass: a value containing "%1" is never substituted again.
    return tpl.arg(singleQuoted(sourceApp), singleQuoted(version.value_or(QString())), singleQuoted(executable),
                   arguments);
}
