// corvelle_link_screens OUTDIR — writes, for each language (fr, en, es, de):
//   links-panel-<lang>.png   the link panel for a link of github.com, with the
//                            open profiles of two browsers (every-browser switch on)
//   links-sheet-<lang>.png   the Links sheet with three rules (one whose
//                            profile is gone) and a link tried in its field
// Run it under a display (xvfb-run), as scripts/screenshots.sh runs the window's.
#include "ScreenOutput.h"
#include "../links/LinkRecorder.h"
#include "i18n/Language.h"
#include "i18n/LocaleStore.h"
#include "links/panel/LienChoixVue.h"
#include "links/panel/LienPanneau.h"
#include "model/AppState.h"
#include "model/QLRProfileColors.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"
#include "ui/LinksSheet.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace {

void save(QWidget* widget, const QString& name)
{
    screens::save(widget->grab().toImage(), name);
}

const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

void render(Language language)
{
    const QString code = Languages::rawValue(language);
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Chromium"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso", "Travail", "Banque"});
    for (const char* name : {"Dev", "Recherche"})
        QDir().mkpath(family("chromium").userDataDir(QString::fromLatin1(name)));
    const auto dress = [](const char* familyId, const char* profile, QColor colour, const QString& emoji, const QString& pseudo) {
        const QString key = family(familyId).storageKey(QString::fromLatin1(profile));
        QLRProfileColors::setColor(colour, key);
        if (!emoji.isEmpty())
            QLRProfileColors::setEmoji(emoji, key);
        if (!pseudo.isEmpty())
            QLRProfileColors::setPseudo(pseudo, key);
    };
    dress("firefox", "Perso", QColor::fromRgbF(0.35, 0.55, 1.0), QStringLiteral("🦊"), QString());
    dress("firefox", "Travail", QColor::fromRgbF(0.95, 0.45, 0.3), QString(), QStringLiteral("Bureau"));
    dress("chromium", "Dev", QColor::fromRgbF(0.3, 0.75, 0.45), QStringLiteral("🛠"), QString());

    auto& settings = platform::UserDefaults::standard();
    settings.setValue(QStringLiteral("linksEveryBrowser"), true);
    settings.setValue(QStringLiteral("linkCleanup"), QVariantMap{{"unwrap", true}, {"stripTracking", true}});
    settings.setValue(QStringLiteral("linkRules"),
                      QVariantList{QVariantMap{{"pattern", "docs.example.com/*"}, {"family", "chromium"}, {"profile", "Recherche"}},
                                   QVariantMap{{"source", "thunderbird"}, {"family", "firefox"}, {"profile", "Travail"},
                                               {"private", true}},
                                   QVariantMap{{"pattern", "*.bank.test"}, {"family", "firefox"}, {"profile", "Ancien"}}});

    LinkRecorder recorder;
    recorder.running = {QStringLiteral("firefox/Perso"), QStringLiteral("firefox/Travail")};
    recorder.held = {QStringLiteral("chromium/Dev")};
    ScopedLinkDependencies scope(recorder.dependencies());
    LocaleStore locale;
    locale.setLanguage(language);
    AppState state;
    state.cloneQueue().waitUntilIdle();
    QCoreApplication::processEvents();
    {
        LienPanneau controller(state, locale);
        state.route(QUrl(QStringLiteral("https://github.com/acme/tools?utm_source=mail")));
        QTest::qWaitFor([&] { return controller.panneau() != nullptr; }, 2000);
        QTest::qWait(400);
        if (controller.panneau())
            save(controller.panneau(), QStringLiteral("links-panel-") + code);
        state.cancelURLPicker();
        QTest::qWait(50);
    }
    LinksSheet sheet(state, locale);
    sheet.show();
    sheet.tryField()->setText(QStringLiteral("https://docs.example.com/guide?utm_campaign=x"));
    QTest::qWait(300);
    sheet.adjustSize();
    QTest::qWait(200);
    save(&sheet, QStringLiteral("links-sheet-") + code);
}

} // namespace

int main(int argc, char** argv)
{
    return screens::renderEachLanguage(argc, argv, render);
}
