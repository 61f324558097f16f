/*
 * Writes entries to the menu journal and reads the file back as text, checking its location, the
 * date stamp before each entry and the restart after the file is deleted.
 */
#include "menubar/JournalMenu.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(JournalMenu, AppendsDatedLinesAndStartsAgainAfterDeletion)
{
    // Must come before the first journal call, because the expected path lies inside the sandbox.
    Sandbox sandbox;
    const QString path = sandbox.applicationSupport() + QStringLiteral("/Corvelle/journal-menu.txt");
    EXPECT_EQ(JournalMenu::path(), path);
    ASSERT_FALSE(QFile::exists(path));

    JournalMenu::noter(QStringLiteral("première"));
    JournalMenu::noter(QStringLiteral("ligne « Jeu » déclenchée"));
    QStringList lines = QString::fromUtf8(Sandbox::readFile(path)).split(QLatin1Char('\n'));
    // Two entries give three pieces, since each entry ends with a newline and the split leaves an
    // empty piece after the last one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression dated(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\+0000 (.*)$"));
    const auto first = dated.match(lines[0]);
    const auto second = dated.match(lines[1]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    ASSERT_TRUE(second.hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(first.captured(1), QStringLiteral("première"));
    EXPECT_EQ(second.captured(1), QStringLiteral("ligne « Jeu » déclenchée"));

    ASSERT_TRUE(QFile::remove(path));
    JournalMenu::noter(QStringLiteral("encore"));
    // Empty pieces are dropped here, so a size of 1 means the new entry stands alone.
    lines = QString::fromUtf8(Sandbox::readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" +0000 encore")));
}
