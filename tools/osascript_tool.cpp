// osascript -e SCRIPT: understands the one script profile apps send,
//   tell application "System Events" to set frontmost of (first process whose unix id is N) to true
// and brings process N to the front through the workspace.
#include "tools/Tools.h"
#include "platform/Workspace.h"

#include <QRegularExpression>

#include <cstdio>

int toolOsascript(const QStringList& args)
{
    QStringList lines;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-e") && i + 1 < args.size()) {
            lines << args[++i];
        } else {
            std::fprintf(stderr, "osascript: only -e scripts are supported here\n");
            return 1;
        }
    }
    static const QRegularExpression frontmost(QStringLiteral(
        "^\\s*tell\\s+application\\s+\"System Events\"\\s+to\\s+set\\s+frontmost\\s+of\\s+"
        "\\(\\s*first\\s+process\\s+whose\\s+unix\\s+id\\s+is\\s+(\\d{1,10})\\s*\\)\\s+to\\s+true\\s*$"));
    const auto match = frontmost.match(lines.join(QLatin1Char('\n')));
    if (lines.size() != 1 || !match.hasMatch()) {
        std::fprintf(stderr, "0:0: syntax error: A unknown token can’t go here. (-2740)\n");
        return 1;
    }
    bool ok = false;
    const qint64 pid = match.captured(1).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > 0x7fffffff || !platform::RunningApplication{int(pid)}.activate()) {
        std::fprintf(stderr,
                     "execution error: System Events got an error: Can’t get process 1 whose unix id = %lld. (-1719)\n",
                     pid);
        return 1;
    }
    return 0;
}
