/*
 * Sends hand-made mouse events straight to menu rows and checks their highlight, their action,
 * their journal entries and their layout. For the event tests the rows sit in a QMenu as default
 * widgets of QWidgetActions, and the outcome is read from the rows, a run counter or the journal
 * file. The layout tests build rows without a menu and compare rectangles, or paint a row into an
 * image and look for dark pixels.
 */
#include "menubar/JournalMenu.h"
#include "menubar/LigneMenuVue.h"
#include "menubar/MenuBarVignette.h"
#include "support/Sandbox.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace {

QStringList journalLines()
{
    return QString::fromUtf8(Sandbox::readFile(JournalMenu::path())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void enter(QWidget* w)
{
    QEnterEvent event(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // sendEvent returns only after the row has handled the event, so the highlight can be checked
    // on the next line.
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

TEST(LigneMenuVue, ExactlyOneRowIsHighlighted)
{
    QMenu menu;
    QList<LigneMenuVue*> rows;
    for (const char* title : {"Perso", "Travail", "Jeu"}) {
        auto* action = new QWidgetAction(&menu);
        auto* row = new LigneMenuVue(std::nullopt, QString::fromUtf8(title), false, 250, [] {});
        // The action takes ownership of the row and the menu owns the action, so the pointers in
        // rows are valid only while the menu lives.
        action->setDefaultWidget(row);
        menu.addAction(action);
        rows << row;
    }
    menu.popup(QPoint(0, 0));
    const auto highlighted = [&] {
        QList<int> on;
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i]->survol())
                on << i;
        return on;
    };

    enter(rows[0]);
    EXPECT_EQ(highlighted(), QList<int>{0});
    // The pointer reaches the next row before the first one hears it left.
    enter(rows[1]);
    EXPECT_EQ(highlighted(), QList<int>{1});
    // No enter event goes to the third row: a move inside it must be enough to take the highlight
    // from the second.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 12), QPointF(20, 12), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows[2], &move);
    EXPECT_EQ(highlighted(), QList<int>{2});
    // Only y changes, from 12 to 40, which puts the pointer below the row; the highlight must go
    // without a leave event.
    QMouseEvent outside(QEvent::MouseMove, QPointF(20, 40), QPointF(20, 40), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rows[2], &outside);
    EXPECT_TRUE(highlighted().isEmpty());
    menu.close();
}

TEST(LigneMenuVue, DoubleClickRunsTheActionOnceButJournalsTwice)
{
    // Declared first so that it outlives the menu; the clicks write to the journal inside it.
    Sandbox sandbox;
    int runs = 0;
    QMenu menu;
    auto* action = new QWidgetAction(&menu);
    auto* row = new LigneMenuVue(std::nullopt, QStringLiteral("Jeu"), true, 250, [&runs] { ++runs; });
    action->setDefaultWidget(row);
    menu.addAction(action);
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));

    // Both clicks reach the row, as they do while the menu is still tracking.
    const auto send = [row](QEvent::Type type) {
        // On a release the left button is the cause but is no longer held, hence NoButton as the
        // state.
        QMouseEvent event(type, QPointF(30, 12), QPointF(30, 12), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row, &event);
    };
    // Qt reports the second press of a double click as MouseButtonDblClick, so this is the full
    // sequence of two clicks.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        send(type);
    EXPECT_FALSE(menu.isVisible()) << "the first trigger closes the menu";
    EXPECT_EQ(runs, 0) << "the action waits for the menu to go away";
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    // Keeps the event loop turning after the first run, so that a late second run would still be
    // counted.
    QTest::qWait(300);
    EXPECT_EQ(runs, 1);

    const QStringList lines = journalLines();
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" ligne « Jeu » déclenchée"))) << line.toStdString();
}

TEST(LigneMenuVue, TitleGeometry)
{
    const QString longTitle = QStringLiteral("Un profil au nom vraiment beaucoup trop long pour tenir dans le menu");
    // An empty QImage still counts as a thumbnail and keeps its slot; only std::nullopt gives the
    // slot up.
    LigneMenuVue open(QImage(), longTitle, true, 250, [] {});
    LigneMenuVue closed(std::nullopt, QStringLiteral("Perso"), false, 250, [] {});

    // With a thumbnail the title starts 8 points after it; without, 6 points into the content.
    EXPECT_DOUBLE_EQ(open.vignetteRect().left(), 11.0);
    EXPECT_DOUBLE_EQ(open.titleRect().left(), 37.0);
    EXPECT_DOUBLE_EQ(closed.titleRect().left(), 11.0);
    // The open dot keeps 22 points free; a closed row keeps 8.
    EXPECT_DOUBLE_EQ(open.titleRect().right(), 245.0 - 22.0);
    EXPECT_DOUBLE_EQ(closed.titleRect().right(), 245.0 - 8.0);
    EXPECT_LT(open.titleRect().right(), open.openDotRect().left());
    EXPECT_EQ(open.openDotRect(), QRectF(229, 8, 8, 8));

    EXPECT_TRUE(open.displayedTitle().endsWith(QChar(0x2026))) << open.displayedTitle().toStdString();
    EXPECT_LE(QFontMetricsF(QFont()).horizontalAdvance(open.displayedTitle()), open.titleRect().width() + 40);
    EXPECT_EQ(closed.displayedTitle(), QStringLiteral("Perso"));

    // Here 40 - 5 - 22 puts the right limit at 13, left of the title's start at 37, so the width
    // falls back to a minimum of 20 instead of going negative.
    LigneMenuVue narrow(QImage(), longTitle, true, 40, [] {});
    EXPECT_DOUBLE_EQ(narrow.titleRect().width(), 20.0);
}

TEST(LigneMenuVue, UnknownSymbolStillLeavesTheThumbnailSlot)
{
    const QImage empty = MenuBarVignette::symbole(QStringLiteral("no.such.symbol"), Qt::red, 16, 1.0);
    LigneMenuVue row(empty, QStringLiteral("Perso"), false, 250, [] {});
    EXPECT_DOUBLE_EQ(row.titleRect().left(), 37.0);
    QImage shot(row.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; on a white ground, dark ones can only come from the row.
    shot.fill(Qt::white);
    row.render(&shot);
    // Some dark title pixels right of the slot, none inside it.
    bool titleInk = false;
    bool slotInk = false;
    // The split at 34 falls between the slot's end at 29 and the title's start at 37.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const bool ink = qGray(shot.pixel(x, y)) < 128;
            (x < 34 ? slotInk : titleInk) |= ink;
        }
    EXPECT_TRUE(titleInk);
    EXPECT_FALSE(slotInk);
}
