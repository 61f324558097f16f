/*
 * Appends dated lines to a text file, opening and closing it for each entry so that nothing is
 * held between calls.
 */
#include "menubar/JournalMenu.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace JournalMenu {

// noter() builds this same path itself, so a change of folder or file name must be made in both.
QString path()
{
    return platform::joinPath(platform::joinPath(platform::applicationSupportDirectory(), QStringLiteral("Corvelle")),
                              QStringLiteral("journal-menu.txt"));
}

void noter(const QString& text)
{
    const QString folder = platform::joinPath(platform::applicationSupportDirectory(), QStringLiteral("Corvelle"));
    // Opening a file does not create its folder, so this comes first; an existing folder is fine.
    QDir().mkpath(folder);
    // The offset is plain text, correct because the time is already in UTC.
    const QString date = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    const QByteArray line = (date + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8();
    // Appending creates the file when it does not exist yet.
    QFile file(platform::joinPath(folder, QStringLiteral("journal-menu.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(line);
    file.close();
}

} // namespace JournalMenu
