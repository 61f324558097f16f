/*
 * Puts the window into one busy state, with a profile selected, the delete alert opened and a
 * launch begun, then reads its texts in English and again after a switch to German. The test holds
 * a fixed list of wordings, and windowTexts gathers what the live widgets hold at that moment.
 * Both passes look for the same list, so a text set once and not refreshed shows up as an English
 * leftover in the second pass.
 */
#include "WindowWorld.h"

#include "i18n/Tr.h"
#include "style/CircleIconButton.h"
#include "ui/ContentFooter.h"
#include "ui/DetailLinkRow.h"
#include "ui/ElidedLabel.h"
#include "ui/LaunchControls.h"
#include "ui/LaunchInfoPopover.h"
#include "ui/LaunchSplash.h"
#include "ui/PickerButton.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every text a person can read or hear from the window: labels, button
// titles, tooltips, accessible names, painted rows, the launch note, the
// splash and the alert on show.
QSet<QString> windowTexts(ContentView* view)
{
    // A set is enough: the same wording may sit in a label and a tooltip, and only its presence is
    // checked.
    QSet<QString> texts;
    auto add = [&](const QString& text) {
        if (!text.isEmpty())
            texts.insert(text);
    };
    // The search goes through all levels below the view and does not ask whether a widget is
    // visible, so texts of hidden widgets count too.
    QList<QWidget*> widgets = view->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        add(widget->toolTip());
        add(widget->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        if (auto* row = qobject_cast<DetailLinkRow*>(widget)) {
            add(row->look().title);
            add(row->look().subtitle);
        }
        if (auto* popover = qobject_cast<LaunchInfoPopover*>(widget)) {
            add(popover->title());
            add(popover->body());
        }
        // The alert is found because it is a descendant of the view; one without that parent would
        // be missed.
        if (auto* box = qobject_cast<QMessageBox*>(widget)) {
            add(box->text());
            add(box->informativeText());
        }
    }
    add(view->splash()->content().openingLine);
    add(view->splash()->content().hint);
    return texts;
}

} // namespace

TEST(ContentViewLanguage, SwitchingRedrawsEveryTextOfTheWindowAtOnce)
{
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Perso"));
    // The test goes on with the alert open, so this click must not block until the alert is
    // answered.
    world.view->footer()->deleteButton()->click();
    world.view->launchSelected();
    QCoreApplication::processEvents();

    // The texts the window shows in this state, each of which must follow the language.
    const QList<const LString*> shown{
        &Tr::aboutTagline, &Tr::helpMenu,       &Tr::languageMenu,      &Tr::profiles,
        &Tr::rename,       &Tr::profileColor,   &Tr::emoji,             &Tr::pseudo,
        &Tr::choosePhoto,  &Tr::dropPhotoHint,  &Tr::noColorHint,       &Tr::profileFolder,
        &Tr::defaultLinkProfile, &Tr::defaultLinkProfileHint, &Tr::newProfile, &Tr::deleteProfile,
        &Tr::profileManager, &Tr::launchApp,    &Tr::launchShortcut,    &Tr::launchAppInfoTitle,
        &Tr::launchAppInfo, &Tr::madeWith,      &Tr::opening,           &Tr::openingHint,
        &Tr::deleteConfirmTitle, &Tr::deleteConfirmMessage, &Tr::cancel, &Tr::delete_,
    };
    // A text also counts when more words follow it: "Ab" is found in "Ab cd" but not in "Abc".
    auto contains = [](const QSet<QString>& texts, const QString& text) {
        for (const QString& t : texts)
            if (t == text || t.startsWith(text + QLatin1Char(' ')))
                return true;
        return false;
    };
    const QSet<QString> english = windowTexts(world.view);
    // Each text as this system words it.
    for (const LString* shownText : shown) {
        const LString* text = &Tr::forThisSystem(*shownText);
        EXPECT_TRUE(contains(english, text->en)) << text->en.toStdString();
    }

    // No events are processed after this, so every widget must have its new text by the time
    // setLanguage returns.
    world.locale.setLanguage(Language::de);
    const QSet<QString> german = windowTexts(world.view);
    for (const LString* shownText : shown) {
        const LString* text = &Tr::forThisSystem(*shownText);
        EXPECT_TRUE(contains(german, text->de)) << text->de.toStdString();
        // A wording that is the same in both languages is rightly still there, so it is left out
        // of the leftover check.
        if (text->en != text->de)
            EXPECT_FALSE(contains(german, text->en)) << "still English: " << text->en.toStdString();
    }
    EXPECT_TRUE(german.contains(QStringLiteral("Deutsch"))) << "the language picker shows the new language";
}
