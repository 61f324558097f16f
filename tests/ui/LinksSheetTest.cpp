/*
 * Walks one links sheet through a chain of edits over two stored rules and two sandboxed browsers.
 * After the edits it compares the stored rules, read back from the settings, with the answer the
 * sheet gives for a typed address. The steps build on one another: each starts from the rule order
 * and the try text left by the one before, so moving or removing a step changes the rule numbers
 * expected later.
 */
#include "../links/LinkRecorder.h"
#include "i18n/LocaleStore.h"
#include "model/AppState.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"
#include "ui/LinksSheet.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// Reads the settings rather than the sheet, so a match proves that an edit was saved, in this
// order. With no stored rules the list is empty.
QStringList storedPatterns()
{
    QStringList patterns;
    for (const QVariant& rule : settings().value(QStringLiteral("linkRules")).toList())
        patterns.append(rule.toMap().value(QStringLiteral("pattern")).toString());
    return patterns;
}

} // namespace

TEST(LinksSheet, EditsTheRulesInOrderAndShowsWhereATypedLinkGoes)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Chromium"));
    Sandbox::writeProfilesIni(AppFamilies::byId(QStringLiteral("firefox"))->profilesIniPath(), {"Home", "Work"});
    QDir().mkpath(AppFamilies::byId(QStringLiteral("chromium"))->userDataDir(QStringLiteral("Dev")));
    // Stored before the state and the sheet exist, so both start with these rules. The first names
    // a profile that is not among Home and Work; the second points to the Dev folder made above.
    settings().setValue(QStringLiteral("linkRules"),
                        QVariantList{QVariantMap{{"pattern", "gone.test"}, {"family", "firefox"}, {"profile", "Gone"}},
                                     QVariantMap{{"pattern", "github.com"}, {"family", "chromium"}, {"profile", "Dev"}}});
    LinkRecorder recorder;
    // Declared before the state and the sheet, so it is destroyed after them.
    ScopedLinkDependencies scope(recorder.dependencies());
    AppState state;
    state.cloneQueue().waitUntilIdle();
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("en"));
    LinksSheet sheet(state, locale);
    sheet.show();

    ASSERT_EQ(sheet.ruleList()->count(), 2);
    EXPECT_TRUE(sheet.ruleList()->item(0)->text().contains(QStringLiteral("Profile not found: rule skipped")));
    EXPECT_FALSE(sheet.ruleList()->item(1)->text().contains(QStringLiteral("not found")));

    // The try field follows the rules live, with the reason.
    sheet.tryField()->setText(QStringLiteral("https://GitHub.com/acme"));
    // The host matches whatever its letter case. Numbers count from 1 and include skipped rules,
    // so github.com at index 1 is "rule 2".
    EXPECT_EQ(sheet.tryResult()->text(), QStringLiteral("→ Chromium · Dev  —  rule 2"));
    sheet.moveRule(1, 0);
    EXPECT_EQ(storedPatterns(), (QStringList{"github.com", "gone.test"}));
    EXPECT_EQ(sheet.tryResult()->text(), QStringLiteral("→ Chromium · Dev  —  rule 1"));
    // Typed without its scheme, an address is tried as a web link; another scheme is kept.
    sheet.tryField()->setText(QStringLiteral("github.com/acme"));
    EXPECT_EQ(sheet.tryResult()->text(), QStringLiteral("→ Chromium · Dev  —  rule 1"));
    sheet.tryField()->setText(QStringLiteral("ftp://github.com/acme"));
    EXPECT_FALSE(sheet.tryResult()->text().contains(QStringLiteral("rule")));

    // Alt+Down in the list moves the selected rule down again; Delete removes it.
    sheet.ruleList()->setCurrentRow(0);
    // The row that moves is github.com, and the selection must move with it: the Delete that
    // follows removes github.com and leaves gone.test.
    QTest::keyClick(sheet.ruleList(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(storedPatterns(), (QStringList{"gone.test", "github.com"}));
    QTest::keyClick(sheet.ruleList(), Qt::Key_Delete);
    EXPECT_EQ(storedPatterns(), QStringList{"gone.test"});
    // The field still holds the ftp address, and no rule applies to it, so the answer falls back
    // to the selected profile.
    EXPECT_EQ(sheet.tryResult()->text(), QStringLiteral("→ Firefox · Home  —  selected profile"));

    // A new rule and the clean-up switch, saved at once.
    links::LinkRule rule;
    rule.pattern = QStringLiteral("example.org");
    rule.family = QStringLiteral("firefox");
    rule.profile = QStringLiteral("Work");
    rule.privateWindow = true;
    // Added at the end, behind gone.test, hence "rule 2" below.
    sheet.addRule(rule);
    sheet.stripSwitch()->setChecked(true);
    sheet.tryField()->setText(QStringLiteral("https://example.org/?utm_source=x"));
    // The second line is the address after clean-up, with utm_source gone.
    EXPECT_EQ(sheet.tryResult()->text(),
              QStringLiteral("→ Firefox · Work  —  rule 2, private window\nhttps://example.org/"));
    EXPECT_EQ(storedPatterns(), (QStringList{"gone.test", "example.org"}));
    EXPECT_EQ(settings().value(QStringLiteral("linkCleanup")).toMap().value(QStringLiteral("stripTracking")), true);
    sheet.everyBrowserSwitch()->setChecked(true);
    EXPECT_EQ(settings().value(QStringLiteral("linksEveryBrowser")), true);
}
