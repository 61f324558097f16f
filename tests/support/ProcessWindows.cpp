/*
 * Runs xdotool once to search for the window ids of a pid, then once per id for its title, keeping
 * the search order; when the search prints nothing, the list is empty.
 */
#include "support/ProcessWindows.h"

#include <QProcess>

QStringList processWindowNames(int pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(10000);
    QStringList names;
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())});
        name.waitForFinished(10000);
        // Untitled windows add an empty string, so the list's size still counts the windows.
        names.append(QString::fromUtf8(name.readAllStandardOutput().trimmed()));
    }
    return names;
}
