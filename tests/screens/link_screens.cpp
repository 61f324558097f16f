// corvelle_link_screens OUTDIR — writes, for each language (fr, en, es, de):
//   links-panel-<lang>.png   the link panel for a link of github.com, with the
//                            open profiles of two browsers (every-browser switch on)
//   links-sheet-<lang>.png   the Links sheet with three rules (one whose
//                            profile is gone) and a link tried in its field
//   default-browser-done-<lang>.png   the alert after "Make Corvelle the default
//                            browser", which offers the every-browser switch
// Run it under a display (xvfb-run), as scripts/screenshots.sh runs the window's.
#include "ScreenOutput.h"
#include "../links/LinkRecorder.h"
#include "app/CorvelleApp.h"
#include "app/MainWindow.h"
#include "i18n/Language.h"
#include "i18n/LocaleStore.h"
#include "links/panel/LienChoixVue.h"
#include "links/panel/LienPanneau.h"
#include "model/AppState.h"
#include "model/QLRProfileColors.h"
#include "platform/DefaultBrowser.h"
#include "platform/LinkChannel.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"
#include "ui/LinksSheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <cstdio>

namespace {

// Draws the widget into an image directly, so other windows on the display do not get into the
// picture.
void save(QWidget* widget, const QString& name)
{
    screens::save(widget->grab().toImage(), name);
}

// The id must be a known one: the result of the lookup is dereferenced without a check.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// Builds the profiles and settings first, then the state that reads them, and last the two
// windows. The sandbox is new for each call, so one language leaves nothing behind for the next.
void render(Language language)
{
    const QString code = Languages::rawValue(language);
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Chromium"));
    // The two families keep profiles differently: here they are entries in an ini file, below they
    // are folders in the user data directory.
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso", "Travail", "Banque"});
    for (const char* name : {"Dev", "Recherche"})
        QDir().mkpath(family("chromium").userDataDir(QString::fromLatin1(name)));
    // Stores a profile's looks under its family's storage key. An empty emoji or pseudo is not
    // stored at all, so that profile shows its default.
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
    // The third rule names Ancien, which is not among the profiles written above (Perso, Travail,
    // Banque); that gives the sheet its rule with a missing profile.
    settings.setValue(QStringLiteral("linkRules"),
                      QVariantList{QVariantMap{{"pattern", "docs.example.com/*"}, {"family", "chromium"}, {"profile", "Recherche"}},
                                   QVariantMap{{"source", "thunderbird"}, {"family", "firefox"}, {"profile", "Travail"},
                                               {"private", true}},
                                   QVariantMap{{"pattern", "*.bank.test"}, {"family", "firefox"}, {"profile", "Ancien"}}});

    LinkRecorder recorder;
    recorder.running = {QStringLiteral("firefox/Perso"), QStringLiteral("firefox/Travail")};
    recorder.held = {QStringLiteral("chromium/Dev")};
    // Declared after the recorder and before the state, so it is still in force while the state is
    // destroyed and ends before the recorder does.
    ScopedLinkDependencies scope(recorder.dependencies());
    LocaleStore locale;
    locale.setLanguage(language);
    AppState state;
    // Lets the background work finish first, then processEvents delivers what it queued for the
    // main thread; without both, the picture could show a half-filled state.
    state.cloneQueue().waitUntilIdle();
    QCoreApplication::processEvents();
    {
        // Lives in its own block, so the panel's controller is gone before the sheet is made from
        // the same state.
        LienPanneau controller(state, locale);
        state.route(QUrl(QStringLiteral("https://github.com/acme/tools?utm_source=mail")));
        (void)QTest::qWaitFor([&] { return controller.panneau() != nullptr; }, 2000);
        QTest::qWait(400);
        // If no panel came within 2 seconds, its picture is skipped and the sheet is still
        // rendered.
        if (controller.panneau())
            save(controller.panneau(), QStringLiteral("links-panel-") + code);
        // Ends the pending choice, so that the link does not remain open when the controller goes.
        state.cancelURLPicker();
        QTest::qWait(50);
    }
    LinksSheet sheet(state, locale);
    sheet.show();
    sheet.tryField()->setText(QStringLiteral("https://docs.example.com/guide?utm_campaign=x"));
    QTest::qWait(300);
    // Resized after the text was tried, since its result can change the room the sheet needs.
    sheet.adjustSize();
    QTest::qWait(200);
    save(&sheet, QStringLiteral("links-sheet-") + code);
}

// The desktop's xdg-settings stands in with a script that says "no", then "yes" once set.
void renderDefaultBrowserDone(Language language)
{
    const QString code = Languages::rawValue(language);
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso", "Travail"});
    const QString tools = sandbox.root() + QStringLiteral("/tools");
    const QByteArray answer = (sandbox.root() + QStringLiteral("/answer")).toUtf8();
    // "set" writes yes into the answer file and "check" prints that file, or no while it does not
    // exist. The answer thus changes only once the program has really asked to become the default.
    Sandbox::writeFile(tools + QStringLiteral("/xdg-settings"),
                       "#!/bin/sh\ncase \"$1\" in\ncheck) cat '" + answer + "' 2>/dev/null || echo no ;;\n"
                       "set) echo yes > '" + answer + "' ;;\nesac\n");
    // A shell script needs the read bit as well as the execute bit, as the interpreter opens the
    // file itself.
    QFile::setPermissions(tools + QStringLiteral("/xdg-settings"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The folder goes in front of the old PATH, so this script is found before the desktop's own
    // while sh and cat stay reachable.
    sandbox.setEnv("PATH", tools + QStringLiteral(":") + qEnvironmentVariable("PATH"));
    platform::LinkChannel channel(sandbox.root() + QStringLiteral("/links.sock"));
    // Closing the alert or the main window would otherwise ask the application to quit, with other
    // languages still to render.
    QApplication::setQuitOnLastWindowClosed(false);
    CorvelleApp app(channel);
    app.locale().setLanguage(language);
    app.state().cloneQueue().waitUntilIdle();
    (void)QTest::qWaitFor([&] { return !app.defaultBrowser().busy(); }, 5000);
    app.defaultBrowser().makeDefault();
    (void)QTest::qWaitFor([&] { return app.mainWindow().defaultBrowserAlert() != nullptr; }, 5000);
    // Without an alert in time there is no picture, and the run goes on with the next language.
    if (QMessageBox* alert = app.mainWindow().defaultBrowserAlert()) {
        QTest::qWait(300);
        save(alert, QStringLiteral("default-browser-done-") + code);
        alert->close();
    }
    QTest::qWait(50);
}

} // namespace

int main(int argc, char** argv)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // that renderEachLanguage takes.
    return screens::renderEachLanguage(argc, argv, [](Language language) {
        render(language);
        renderDefaultBrowserDone(language);
    });
}
