// What the preparations before the window left undone is said in the window,
// in the interface language, naming every place left; nothing when all went
// through.
#include "app/StartupNotice.h"
#include "i18n/Tr.h"
#include "platform/LegacyFolders.h"

#include <gtest/gtest.h>

TEST(StartupNotice, NamesEveryPlaceLeftInTheInterfaceLanguage)
{
    EXPECT_FALSE(startupNotice(Language::fr, {}, {})) << "nothing left, nothing said";

    const platform::LegacyMoveReport legacy{{QStringLiteral("/home/m/Library/Application Support/Corvelle/UserData")},
                                            {QStringLiteral("/home/m/Library/Preferences/com.corvelle.app.plist")}};
    const QStringList bundles = {QStringLiteral("/apps/Firefox ESR.app"), QStringLiteral("/apps/Mine.app")};
    // texts lists the messages expected for the case, in the order the notice must give them.
    struct Case {
        platform::LegacyMoveReport legacy;
        QStringList bundles;
        QList<const LString*> texts;
    };
    // Each kind of leftover is tried alone, then all three together, which also fixes their order.
    const QList<Case> cases = {
        {{legacy.inUse, {}}, {}, {&Tr::legacyFoldersInUse}},
        {{{}, legacy.notMoved}, {}, {&Tr::legacyFoldersNotMoved}},
        {{}, bundles, {&Tr::applicationsNotMadeHereKept}},
        {legacy, bundles, {&Tr::legacyFoldersInUse, &Tr::legacyFoldersNotMoved, &Tr::applicationsNotMadeHereKept}},
    };
    for (Language language : {Language::fr, Language::en, Language::es, Language::de}) {
        for (const Case& c : cases) {
            const auto notice = startupNotice(language, c.legacy, c.bundles);
            ASSERT_TRUE(notice);
            QStringList expected;
            // The texts have %1 where the places go, so only the part before it can be compared:
            // "Left: %1." would give "Left: ".
            for (const LString* text : c.texts)
                expected << text->text(language).section(QStringLiteral("%1"), 0, 0);
            qsizetype from = 0;
            for (const QString& opening : expected) {
                // The search starts after the previous match, so a part out of order is not found.
                // indexOf then gives -1, which is below from and fails the check; from goes back
                // to 0 for the next part.
                const qsizetype at = notice->indexOf(opening, from);
                EXPECT_GE(at, from) << "each part once, in order: " << notice->toStdString();
                from = at + 1;
            }
            for (const QString& place : c.legacy.inUse + c.legacy.notMoved + c.bundles)
                EXPECT_TRUE(notice->contains(place)) << place.toStdString();
        }
    }
}
