// corvelle_shell_shots OUTDIR — writes the About window (folded and
// unfolded) and the Help window in each of the four languages, the commands in the
// window's context menu and the tray menu, and the update dialogs, as PNG
// files into OUTDIR. Settings go to a throwaway home.
#include "app/CorvelleCommands.h"
#include "app/updates/UpdateAlerts.h"
#include "app/updates/Updater.h"
#include "app/views/AboutView.h"
#include "app/views/DeveloperCard.h"
#include "app/views/HelpView.h"
#include "i18n/LocaleStore.h"
#include "menubar/MenuBarController.h"
#include "model/AppState.h"
#include "style/CorvelleIcon.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Renders the widget itself instead of reading the screen. The wait comes first so that pending
// layout and painting are done.
void save(QWidget* widget, const QString& path)
{
    QTest::qWait(400);
    // The phase is pinned after the wait and no events run before the grab, so an animated icon
    // looks the same in each shot.
    for (CorvelleIcon* icon : widget->findChildren<CorvelleIcon*>())
        icon->setPhase(0.1, 0.5);
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Puts a view in a bare window and shows it. The view becomes a child of the window, so the caller
// deletes only the window returned.
QWidget* windowAround(QWidget* content)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window to its content's size hint, so it grows by itself when the card in the About
    // view unfolds.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
    window->show();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Must come before the locale store is created, or its settings would be looked up in the real
    // home.
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    LocaleStore locale;

    for (const char* code : {"fr", "en", "es", "de"}) {
        locale.setLanguageCode(QString::fromLatin1(code));
        const QString suffix = QLatin1Char('-') + QString::fromLatin1(code) + QStringLiteral(".png");

        // The version is supplied here, so the picture does not depend on how the program was
        // built.
        auto* about = new AboutView(locale, {{"CFBundleShortVersionString", "1.0.0"}});
        QWidget* aboutWindow = windowAround(about);
        save(aboutWindow, out + QStringLiteral("/about-folded") + suffix);
        about->developerCard()->toggle();
        // The wait gives the unfolding time to run; finishAnimation then brings it to its end, so
        // the shot does not depend on the machine's speed.
        QTest::qWait(800);
        about->developerCard()->finishAnimation();
        save(aboutWindow, out + QStringLiteral("/about-unfolded") + suffix);
        delete aboutWindow;

        auto* help = new HelpView(locale);
        QWidget* helpWindow = windowAround(help);
        save(helpWindow, out + QStringLiteral("/help") + suffix);
        // Scrolled only after the first shot, whose wait has let the view be laid out; before that
        // the maximum could still be too small.
        help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
        save(helpWindow, out + QStringLiteral("/help-end") + suffix);
        delete helpWindow;
    }

    // The commands: the main window's context menu (German) and the tray
    // menu's fixed rows (English), before and after the updater starts.
    {
        // The block ends the life of this updater and its menus before the dialogs below get an
        // updater of their own.
        AppState state;
        Updater updater([] { return Updater::Configuration{}; });
        CorvelleCommands commands([](const QString&) {}, locale, updater);
        locale.setLanguageCode(QStringLiteral("de"));
        QMenu context;
        // One menu is filled twice, with the updater started in between, so the two pictures
        // differ by what the start changes. It is closed before it is built again.
        commands.build(context);
        context.popup(QPoint(20, 20));
        save(&context, out + QStringLiteral("/commands-de-starting.png"));
        context.close();
        updater.start();
        commands.build(context);
        context.popup(QPoint(20, 20));
        save(&context, out + QStringLiteral("/commands-de.png"));
        context.close();

        // The window header's menu, in each language.
        for (const char* code : {"fr", "en", "es", "de"}) {
            locale.setLanguageCode(QString::fromLatin1(code));
            // A fresh menu for each language, so no rows carry over from the one before.
            QMenu header;
            commands.buildHeaderMenu(header);
            header.popup(QPoint(20, 20));
            save(&header, out + QStringLiteral("/header-menu-") + QString::fromLatin1(code) + QStringLiteral(".png"));
            header.close();
        }

        locale.setLanguageCode(QStringLiteral("en"));
        MenuBarController tray(state, locale);
        // The lambda keeps a reference to commands, which is declared before the tray and
        // therefore outlives it.
        tray.setSourceDesCommandes([&commands] { return commands.trayRows(); });
        tray.menu()->popup(QPoint(20, 20));
        save(tray.menu(), out + QStringLiteral("/tray-en.png"));
        tray.menu()->close();
    }

    // The dialogs, from made-up outcomes (no network).
    locale.setLanguageCode(QStringLiteral("en"));
    // Never started: the outcomes below are handed straight to the alerts.
    Updater updater([] { return Updater::Configuration{}; });
    UpdateAlerts alerts(updater, locale);
    AppcastItem item;
    item.version = QStringLiteral("1.2.0");
    item.releaseNotes = QUrl(QStringLiteral("https://example.org/notes"));
    // Pairs each file name with an outcome. Only the newer case carries an item and only the
    // failed case a reason.
    const struct {
        const char* name;
        Updater::CheckOutcome outcome;
    } outcomes[] = {
        {"update-newer", {Updater::CheckOutcome::Kind::newer, QStringLiteral("1.0.0"), item, std::nullopt}},
        {"update-current", {Updater::CheckOutcome::Kind::upToDate, QStringLiteral("1.0.0"), std::nullopt, std::nullopt}},
        {"update-failed", {Updater::CheckOutcome::Kind::failed, QStringLiteral("1.0.0"), std::nullopt, UpdateFailure::timedOut}},
    };
    for (const auto& o : outcomes) {
        alerts.showCheckOutcome(o.outcome);
        save(alerts.currentAlert(), out + QLatin1Char('/') + QString::fromLatin1(o.name) + QStringLiteral(".png"));
        // Closed before the next outcome is shown, so that currentAlert() in the next round is the
        // new dialog.
        alerts.currentAlert()->close();
    }
    locale.setLanguageCode(QStringLiteral("de"));
    // Relies on the newer case staying first in the table, as the file name says.
    alerts.showCheckOutcome(outcomes[0].outcome);
    save(alerts.currentAlert(), out + QStringLiteral("/update-newer-de.png"));
    return 0;
}
