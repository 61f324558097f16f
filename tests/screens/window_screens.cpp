// corvelle_window_screens OUTDIR — writes, for each language (fr, en, es, de):
//   window-gecko-<lang>.png       a Gecko family: several profiles, one running, one being prepared
//   window-chromium-<lang>.png    a Chromium family
//   window-unreadable-<lang>.png  the notice of an unreadable profiles file
//   sheet-rename-<lang>.png       the rename sheet over the window
//   picker-<tab>-<lang>.png       the icon picker on each of its tabs
//   splash-<lang>.png             the launch splash
//   info-<lang>.png               the note on the two ways to launch
//   alert-access-<lang>.png       a profile app that could not take its profile
//   notice-applications-<lang>.png  the start notice of bundles left in the applications folder
// Each state is built in a sandbox of its own, as the widget tests build theirs.
#include "ScreenOutput.h"
#include "WindowWorld.h"

#include "app/StartupNotice.h"
#include "platform/LegacyFolders.h"
#include "i18n/Language.h"
#include "style/CircleIconButton.h"
#include "style/CorvelleIcon.h"
#include "ui/ContentFooter.h"
#include "ui/ContentHeader.h"
#include "ui/IconPickerSheet.h"
#include "ui/LaunchControls.h"
#include "ui/LaunchInfoPopover.h"
#include "ui/AccessAlert.h"
#include "ui/NameEntrySheet.h"
#include "ui/ProfileDetailPane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

using screens::save;

void settleWindow(WindowWorld& world)
{
    world.view->header()->icon()->setPhase(0.15, 0.4);
    world.view->settleForPicture();
    QTest::qWait(400);
    world.view->settleForPicture();
}

QImage windowPicture(WindowWorld& world)
{
    return world.view->grab().toImage();
}

// The window with a dialog drawn over it where a sheet hangs: centred, near the top.
QImage withSheet(WindowWorld& world, QWidget* sheet)
{
    QImage picture = windowPicture(world);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(0, 0, 0, 40));
    const QImage sheetPicture = sheet->grab().toImage();
    const QSizeF size = QSizeF(sheetPicture.size()) / sheetPicture.devicePixelRatio();
    painter.drawImage(QRectF(QPointF((picture.width() / picture.devicePixelRatio() - size.width()) / 2, 28), size),
                      sheetPicture);
    return picture;
}

void dress(AppState& state)
{
    state.setColor(QColor::fromRgbF(0.35, 0.55, 1.0), QStringLiteral("Perso"));
    state.setEmoji(QStringLiteral("🦊"), QStringLiteral("Perso"));
    state.setColor(QColor::fromRgbF(0.95, 0.45, 0.3), QStringLiteral("Travail"));
    state.setPseudo(QStringLiteral("Bureau"), QStringLiteral("Travail"));
    state.setEmoji(QStringLiteral("💼"), QStringLiteral("Travail"));
    state.setColor(QColor::fromRgbF(0.3, 0.75, 0.45), QStringLiteral("Banque"));
}

void geckoWorld(WindowWorld& world, Language language)
{
    world.locale.setLanguage(language);
    world.firefox({"Perso", "Travail", "Banque", "Famille"});
    world.start();
    dress(*world.state);
    world.settle();
    world.state->setSelectedProfile(QStringLiteral("Banque"));
    world.state->setDefaultLinkProfile(QStringLiteral("Banque"));
    world.setRunningProfileApps({"Perso"});
}

void renderLanguage(Language language)
{
    const QString code = Languages::rawValue(language);
    {
        WindowWorld world;
        geckoWorld(world, language);
        settleWindow(world);
        // Not yet the desktop's default browser: the window offers to make it so.
        world.view->offerDefaultBrowser(true, false);
        // Being prepared until the clone queue's answer comes back: draw before it does.
        world.state->warm(QStringLiteral("Banque"));
        save(windowPicture(world), QStringLiteral("window-gecko-") + code);
        world.settle();
        world.state->setSelectedProfile(QStringLiteral("Travail"));
        world.view->settleForPicture();
        QTest::qWait(400);

        world.view->footer()->launchControls()->infoButton()->click();
        QTest::qWait(100);
        LaunchInfoPopover* note = world.view->footer()->launchControls()->infoPopover();
        QImage picture = windowPicture(world);
        {
            QPainter painter(&picture);
            const QPoint at = world.view->mapFromGlobal(note->pos());
            painter.drawImage(at, note->grab().toImage());
        }
        save(picture, QStringLiteral("info-") + code);
        note->hide();
        world.settle();

        world.view->detailPane()->renameButton()->click();
        QTest::qWait(300);
        if (world.view->nameSheet())
            save(withSheet(world, world.view->nameSheet()), QStringLiteral("sheet-rename-") + code);
        if (world.view->nameSheet())
            world.view->nameSheet()->reject();
        QTest::qWait(50);

        world.view->detailPane()->openIconPicker();
        IconPickerSheet* picker = world.view->detailPane()->iconPicker();
        const char* tabs[] = {"emojis", "avatars", "images"};
        for (int tab = 0; tab < 3 && picker; ++tab) {
            picker->setTab(tab);
            QTest::qWait(300);
            save(withSheet(world, picker), QStringLiteral("picker-") + QLatin1String(tabs[tab]) + QLatin1Char('-') + code);
        }
        if (picker)
            picker->reject();
        QTest::qWait(50);

        world.view->footer()->deleteButton()->click();
        QTest::qWait(300);
        if (QMessageBox* alert = world.view->alert()) {
            save(alert->grab().toImage(), QStringLiteral("alert-delete-") + code);
            alert->reject();
        }
        QTest::qWait(50);

        // The alert of a profile app that could not take its profile.
        installAccessAlert();
        QTimer::singleShot(400, [code] {
            if (auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                save(alert->grab().toImage(), QStringLiteral("alert-access-") + code);
                alert->reject();
            }
        });
        world.state->alerterAcces(QStringLiteral("/home/user/.mozilla/firefox/2.Banque"), QStringLiteral("Banque.app"));
        AppState::setAccessAlertPresenter({});
        QTest::qWait(50);

        world.view->launchSelected();
        QTest::qWait(500);
        world.view->settleForPicture();
        save(windowPicture(world), QStringLiteral("splash-") + code);
    }
    {
        WindowWorld world;
        world.locale.setLanguage(language);
        world.brave({"Banque", "Courses", "Projets"});
        world.start();
        world.state->setColor(QColor::fromRgbF(0.55, 0.35, 0.9), QStringLiteral("Projets"));
        world.state->setEmoji(QStringLiteral("🚀"), QStringLiteral("Projets"));
        world.state->setSelectedProfile(QStringLiteral("Projets"));
        settleWindow(world);
        save(windowPicture(world), QStringLiteral("window-chromium-") + code);
    }
    {
        WindowWorld world;
        world.locale.setLanguage(language);
        world.firefox({});
        Sandbox::writeFile(WindowWorld::family("firefox").profilesIniPath(), "[Profile0]\nName=caf\xe9\n");
        world.start();
        settleWindow(world);
        // The single-profile alert of an empty list is not the subject here.
        if (QMessageBox* alert = world.view->alert())
            alert->hide();
        save(windowPicture(world), QStringLiteral("window-unreadable-") + code);
    }
    {
        WindowWorld world;
        geckoWorld(world, language);
        settleWindow(world);
        const QString folder = QStringLiteral("/home/marie/.local/share/Corvelle/Applications/");
        world.state->setErrorMessage(startupNotice(
            language, platform::LegacyMoveReport{},
            {folder + QStringLiteral("Firefox ESR.app"), folder + QStringLiteral("Mon navigateur.app")}));
        QTest::qWait(300);
        if (QMessageBox* alert = world.view->alert()) {
            save(withSheet(world, alert), QStringLiteral("notice-applications-") + code);
            alert->reject();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return screens::renderEachLanguage(argc, argv, renderLanguage);
}
