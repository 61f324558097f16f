/*
 * Opens the name sheet in its two forms, new profile and rename, and checks what it reports
 * through its confirmed signal and how it closes. Each case makes its own sheet, acts on it by
 * key, click or direct call, then reads the signal spy, the visibility and the dialog result. The
 * factories hand over a plain pointer and the sheet outlives its own closing, so the tests can
 * still question it and then delete it.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "support/Sandbox.h"
#include "ui/NameEntrySheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The sandbox comes first so that the locale store is created inside it and destroyed before it.
// English is set explicitly, so the texts do not depend on the machine.
struct SheetWorld {
    Sandbox sandbox;
    LocaleStore locale;
    SheetWorld() { locale.setLanguage(Language::en); }
};

} // namespace

TEST(NameEntrySheet, TrimsSpacesAndTabsOnlyAndRefusesABlankName)
{
    SheetWorld world;
    struct Case {
        QString typed;
        std::optional<QString> reported; // none: confirm stays disabled and Return does nothing
    };
    // Blanks go from both ends but stay inside: "\tTwo words  " gives "Two words".
    const Case cases[] = {
        {QStringLiteral("  Work \t"), QStringLiteral("Work")},
        {QStringLiteral("\tTwo words  "), QStringLiteral("Two words")},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral(" \t \t"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        NameEntrySheet* sheet = NameEntrySheet::newProfile(world.locale);
        QSignalSpy confirmed(sheet, &NameEntrySheet::confirmed);
        sheet->show();
        sheet->field()->setText(c.typed);
        EXPECT_EQ(sheet->confirmButton()->isEnabled(), c.reported.has_value()) << c.typed.toStdString();
        QTest::keyClick(sheet->field(), Qt::Key_Return);
        if (c.reported) {
            // Stops here when the count is wrong, because first() on an empty spy is not allowed.
            ASSERT_EQ(confirmed.size(), 1) << c.typed.toStdString();
            EXPECT_EQ(confirmed.first().first().toString(), *c.reported);
            EXPECT_FALSE(sheet->isVisible());
            EXPECT_EQ(sheet->result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(confirmed.isEmpty()) << c.typed.toStdString();
            EXPECT_TRUE(sheet->isVisible()) << "a blank name keeps the sheet open";
        }
        delete sheet;
    }
}

// Of " a\n" the space goes and the line break stays. QString::trimmed() would remove both, so it
// cannot stand in for the sheet's own trimming.
TEST(NameEntrySheet, ALineBreakIsNotTrimmed)
{
    SheetWorld world;
    NameEntrySheet* sheet = NameEntrySheet::newProfile(world.locale);
    QSignalSpy confirmed(sheet, &NameEntrySheet::confirmed);
    sheet->show();
    sheet->field()->setText(QStringLiteral(" a\n"));
    sheet->confirm();
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed.first().first().toString(), QStringLiteral("a\n"));
    delete sheet;
}

TEST(NameEntrySheet, ReturnAnywhereConfirmsOnceEscapeAndTheButtonsCancel)
{
    SheetWorld world;
    {
        NameEntrySheet* sheet = NameEntrySheet::rename(world.locale, QStringLiteral("Work"));
        QSignalSpy confirmed(sheet, &NameEntrySheet::confirmed);
        sheet->show();
        // Return in the field reaches the sheet too: still one confirmation.
        QTest::keyClick(sheet->field(), Qt::Key_Return);
        EXPECT_EQ(confirmed.size(), 1);
        delete sheet;
    }
    {
        NameEntrySheet* sheet = NameEntrySheet::rename(world.locale, QStringLiteral("Work"));
        QSignalSpy confirmed(sheet, &NameEntrySheet::confirmed);
        sheet->show();
        // The key goes to the cancel button itself, yet it must confirm and not press that button.
        QTest::keyClick(sheet->cancelButton(), Qt::Key_Return);
        EXPECT_EQ(confirmed.size(), 1) << "Return with the focus elsewhere confirms";
        delete sheet;
    }
    // Runs one way of cancelling on a fresh sheet and tells whether it closed without a
    // confirmation. Rejected is also the result of a QDialog that has not been closed yet, so the
    // visibility check is what proves the closing.
    const auto cancels = [&](const std::function<void(NameEntrySheet*)>& act) {
        NameEntrySheet* sheet = NameEntrySheet::rename(world.locale, QStringLiteral("Work"));
        QSignalSpy confirmed(sheet, &NameEntrySheet::confirmed);
        sheet->show();
        act(sheet);
        const bool ok = confirmed.isEmpty() && !sheet->isVisible() && sheet->result() == QDialog::Rejected;
        delete sheet;
        return ok;
    };
    EXPECT_TRUE(cancels([](NameEntrySheet* s) { QTest::keyClick(s->field(), Qt::Key_Escape); }));
    EXPECT_TRUE(cancels([](NameEntrySheet* s) { s->cancelButton()->click(); }));
    EXPECT_TRUE(cancels([](NameEntrySheet* s) { s->closeButton()->click(); }));
}

TEST(NameEntrySheet, RenameOpensWithTheNameAndTheCaretInTheField)
{
    SheetWorld world;
    NameEntrySheet* sheet = NameEntrySheet::rename(world.locale, QStringLiteral("Work"));
    sheet->show();
    sheet->activateWindow();
    EXPECT_EQ(sheet->text(), QStringLiteral("Work"));
    EXPECT_TRUE(sheet->confirmButton()->isEnabled());
    // The field gets the focus after a delay, so the test waits that long plus 100 ms for the
    // timer to run.
    QTest::qWait(NameEntrySheet::kFocusDelayMs + 100);
    // focusWidget() names the child that holds the focus within the sheet, even if the window
    // system has not made the window active.
    EXPECT_EQ(sheet->focusWidget(), sheet->field());
    delete sheet;
}

TEST(NameEntrySheet, TextsFollowTheLanguage)
{
    SheetWorld world;
    NameEntrySheet* sheet = NameEntrySheet::rename(world.locale, QStringLiteral("Work"));
    // Reads the widgets anew at each call, so the same lambda serves before and after the switch.
    // Its order must match that of expected below, where the close button's tooltip and accessible
    // name both carry the cancel wording.
    const auto texts = [&] {
        QStringList out{sheet->windowTitle(), sheet->field()->placeholderText(), sheet->cancelButton()->text(),
                        sheet->confirmButton()->text(), sheet->closeButton()->toolTip(), sheet->closeButton()->accessibleName()};
        return out;
    };
    const auto expected = [](Language l) {
        return QStringList{Tr::renameTitle.text(l), Tr::renameMessage.text(l), Tr::cancel.text(l), Tr::rename.text(l),
                           Tr::cancel.text(l), Tr::cancel.text(l)};
    };
    EXPECT_EQ(texts(), expected(Language::en));
    world.locale.setLanguage(Language::es);
    EXPECT_EQ(texts(), expected(Language::es));
    delete sheet;
}
