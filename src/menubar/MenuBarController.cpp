/*
 * Keeps a tray icon while the desktop has a tray, and opens from it a menu of profiles and
 * commands that is rebuilt for each opening. A click leads to montrerMenu(), which fills, measures
 * and places the menu; the rows then call back into ouvrirProfil() or ouvrir(). Rows handle the
 * mouse themselves, while keyboard moves and choices reach them through the menu's signals.
 * ouvrir() picks a window and raises it in two delayed passes. The state and locale objects are
 * held by reference and must outlive the controller.
 */
#include "menubar/MenuBarController.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "menubar/ApplicationHiding.h"
#include "menubar/JournalMenu.h"
#include "menubar/LigneMenuVue.h"
#include "menubar/MenuBarVignette.h"
#include "platform/Log.h"
#include "platform/TrayHost.h"
#include "platform/Workspace.h"
#include "style/Theme.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidgetAction>

#include <algorithm>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The grey title above a family's rows.
class EnteteSection : public QWidget {
public:
    EnteteSection(const QString& titre, int largeur) : m_titre(titre)
    {
        setFixedSize(largeur, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(Theme::font(11, QFont::DemiBold));
        p.setPen(Theme::secondaryLabel(Theme::isDark(this)));
        // The margin of 11 lines the title up with the rows' thumbnails, which start at 5 + 6.
        p.drawText(QRectF(rect()).adjusted(11, 4, -11, 0), Qt::AlignLeft | Qt::AlignVCenter, m_titre);
    }

private:
    QString m_titre;
};

} // namespace

MenuBarController::MenuBarController(AppState& state, LocaleStore& locale, QObject* parent)
    : QObject(parent), m_state(state), m_locale(locale), m_menu(std::make_unique<QMenu>())
{
    // QMenu does not show the tooltips of its actions by default.
    m_menu->setToolTipsVisible(true);
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        // montrerMenu() fills the menu before popup() and sets the flag, which is used up here to
        // avoid a second build. An opening by another way finds it false and builds.
        if (!std::exchange(m_dejaConstruit, false))
            menuNeedsUpdate();
    });
    connect(m_menu.get(), &QMenu::aboutToHide, this, &MenuBarController::menuDidClose);
    connect(m_menu.get(), &QMenu::hovered, this, &MenuBarController::menuWillHighlight);
    connect(m_menu.get(), &QMenu::triggered, this, &MenuBarController::entreeChoisie);

    platform::TrayHost& zone = platform::TrayHost::shared();
    poserZoneDisponible(zone.isAvailable());
    connect(&zone, &platform::TrayHost::availableChanged, this, &MenuBarController::poserZoneDisponible);

    // Both subscriptions only refresh the button, on the main loop.
    connect(&m_state, &AppState::changed, this, &MenuBarController::rafraichirBouton, Qt::QueuedConnection);
    // The menu itself needs no refresh, since its texts are read again at each build.
    connect(&m_locale, &LocaleStore::languageChanged, this, &MenuBarController::rafraichirBouton, Qt::QueuedConnection);
}

// Destroying m_menu needs the complete QMenu type, which is included here.
MenuBarController::~MenuBarController() = default;

void MenuBarController::setSourceDesSections(SourceDesSections source)
{
    m_source = std::move(source);
}

void MenuBarController::setSourceDesCommandes(SourceDesCommandes source)
{
    m_commandes = std::move(source);
}

void MenuBarController::poserZoneDisponible(bool disponible)
{
    if (!disponible) {
        // Static, so the message is logged once per run even if the tray comes and goes.
        static bool dit = false;
        if (!std::exchange(dit, true))
            platform::log(QStringLiteral("aucune zone de notification : pas d'icône dans la barre des menus, la fenêtre principale reste l'accès au programme"));
    }
    // Stops when the icon already matches the availability, so repeated signals neither create a
    // second icon nor delete a missing one.
    if (disponible == (m_item != nullptr))
        return;
    if (!disponible) {
        // Hidden first, so that the host (if still there) drops the icon.
        m_item->hide();
        // m_item is null before the deletion starts, so rafraichirBouton() and montrerMenu()
        // cannot reach a dying icon.
        delete std::exchange(m_item, nullptr);
        return;
    }
    m_item = new QSystemTrayIcon(this);
    // The menu is shown by us rather than handed to the tray host, which
    // would draw it with its own plain items instead of our rows.
    connect(m_item, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
            montrerMenu();
    });
    // The icon is set before show(), as Qt expects of a tray icon that is to be visible.
    rafraichirBouton();
    m_item->show();
}

void MenuBarController::rafraichirBouton()
{
    if (!m_item)
        return;
    m_item->setIcon(CorvelleMenuBarIcon::icon());
    m_item->setToolTip(QStringLiteral("Corvelle"));
}

void MenuBarController::montrerMenu()
{
    // Built first, so that its size is known where it is placed.
    menuNeedsUpdate();
    m_menu->adjustSize();
    const QPoint pointeur = QCursor::pos();
    // The geometry may be empty where the platform does not report it; the pointer then stands in
    // for the icon, both here and in placeDuMenu().
    const QRect icone = m_item ? m_item->geometry() : QRect();
    QScreen* ecran = QGuiApplication::screenAt(icone.isValid() ? icone.center() : pointeur);
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    const QRect zone = ecran ? ecran->availableGeometry() : QRect(QPoint(0, 0), m_menu->sizeHint());
    // popup() emits aboutToShow, which normally consumes the flag. The reset afterwards covers a
    // popup that did not emit it, which would otherwise leave the next opening with old rows.
    m_dejaConstruit = true;
    m_menu->popup(placeDuMenu(icone, pointeur, m_menu->sizeHint(), zone));
    m_dejaConstruit = false;
}

QPoint MenuBarController::placeDuMenu(const QRect& icone, const QPoint& pointeur, const QSize& menu, const QRect& ecran)
{
    const QRect ancre = icone.isValid() ? icone : QRect(pointeur, QSize(1, 1));
    // An icon in the lower half of the screen gets its menu above it, any other gets it below.
    const bool enBas = ancre.center().y() > ecran.center().y();
    int y = enBas ? ancre.top() - menu.height() : ancre.bottom() + 1;
    // For an area of 1920 x 1040 at the origin, an icon at (1800, 1050) and a menu of 280 x 400, y
    // is first 1050 - 400 = 650, then held to 1040 - 400 = 640, and x is held to 1920 - 280 =
    // 1640. The inner max keeps the bounds in order, as std::clamp requires, when the menu is
    // larger than the screen; its top left corner then stays in view.
    y = std::clamp(y, ecran.top(), std::max(ecran.top(), ecran.bottom() + 1 - menu.height()));
    // Flush with the icon's left edge when it fits, else pushed left until its
    // right edge meets the screen's.
    const int x = std::clamp(ancre.left(), ecran.left(), std::max(ecran.left(), ecran.right() + 1 - menu.width()));
    return {x, y};
}

QStringList MenuBarController::nomsAffiches(const QList<AppState::ProfilDeMenu>& profils)
{
    // Names are counted without regard to case, and a repeated one gets the profile's own name
    // added. Nicknames "Dev" and "dev" of the profiles "work" and "home" become "Dev (work)" and
    // "dev (home)". A profile shown by its own name gets no addition, since it would repeat
    // itself. The result keeps the order and length of the input, because menuNeedsUpdate() reads
    // it by index.
    const QLocale locale;
    const auto base = [](const AppState::ProfilDeMenu& p) { return p.pseudo.isEmpty() ? p.nom : p.pseudo; };
    QHash<QString, int> occurrences;
    for (const auto& p : profils)
        ++occurrences[locale.toLower(base(p))];
    QStringList noms;
    for (const auto& p : profils) {
        const QString b = base(p);
        noms << ((occurrences.value(locale.toLower(b)) >= 2 && b != p.nom) ? b + QStringLiteral(" (") + p.nom + QLatin1Char(')') : b);
    }
    return noms;
}

QString MenuBarController::titreEntree(const AppState::ProfilDeMenu& profil, const QString& nomAffiche)
{
    return profil.emoji.isEmpty() ? nomAffiche : profil.emoji + QLatin1Char(' ') + nomAffiche;
}

QString MenuBarController::infobulle(const AppState::ProfilDeMenu& profil, const std::optional<QString>& libelleFamille)
{
    // Nickname "Dev", profile "work" and family "Web" give "Web · Dev — work"; without a nickname
    // or family label the result is just "work".
    const QString texte = profil.pseudo.isEmpty() ? profil.nom : profil.pseudo + QStringLiteral(" — ") + profil.nom;
    return libelleFamille ? *libelleFamille + QStringLiteral(" · ") + texte : texte;
}

void MenuBarController::ajouterLigne(std::optional<QImage> vignette, const QString& titre, bool ouvert,
                                     const QString& bulle, std::function<void()> action)
{
    auto* item = new QWidgetAction(m_menu.get());
    // The row draws its own title; the action carries the text as well, for code that looks at the
    // action instead of the widget.
    item->setText(titre);
    if (!bulle.isEmpty())
        item->setToolTip(bulle);
    auto* ligne = new LigneMenuVue(std::move(vignette), titre, ouvert, kLargeurLigne, std::move(action));
    if (!bulle.isEmpty())
        ligne->setToolTip(bulle);
    // The action takes ownership of the row and the menu owns the action, so clearing the menu
    // destroys both.
    item->setDefaultWidget(ligne);
    m_menu->addAction(item);
}

void MenuBarController::ajouterEntete(const QString& titre)
{
    auto* item = new QWidgetAction(m_menu.get());
    item->setText(titre);
    // Disabled so that the keyboard and the mouse cannot choose a title.
    item->setEnabled(false);
    item->setProperty("corvelleSectionHeader", true);
    item->setDefaultWidget(new EnteteSection(titre, kLargeurLigne));
    m_menu->addAction(item);
}

void MenuBarController::menuNeedsUpdate()
{
    // Comes before the sections are read, because their pids decide which rows show as open and
    // whether ouvrirProfil() activates or launches.
    m_state.refreshRunning();
    // Destroys the former rows. An action already triggered still runs, since its timer holds a
    // copy.
    m_menu->clear();

    const QList<AppState::FamilleDeMenu> sections = m_source ? m_source() : m_state.profilsDeToutesLesFamilles();
    // With a single family, the header, the separators and the family label in the tooltips are
    // all left out.
    const bool avecEntetes = sections.size() >= 2;
    // A row's action runs a moment after the click, tied to the application and not to this
    // object, so it must check that the controller still exists.
    QPointer<MenuBarController> moi(this);
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const AppState::FamilleDeMenu& section = sections[i];
        if (avecEntetes) {
            if (i > 0)
                m_menu->addSeparator();
            ajouterEntete(section.famille.label);
        }
        const QStringList noms = nomsAffiches(section.profils);
        for (qsizetype j = 0; j < section.profils.size(); ++j) {
            const AppState::ProfilDeMenu& profil = section.profils[j];
            // Each profile gets a thumbnail, with a symbol as the last resort, so that the titles
            // start at the same place.
            QImage vignette;
            if (profil.photo && !profil.photo->isNull())
                vignette = MenuBarVignette::ronde(*profil.photo, 16);
            else if (profil.couleur)
                vignette = MenuBarVignette::pastille(*profil.couleur, 16);
            else
                vignette = MenuBarVignette::symbole(QStringLiteral("person.fill"), Theme::secondaryLabel(), 16);
            // The callback keeps its own copy of the profile, because the list of sections is gone
            // by the time it runs.
            ajouterLigne(vignette, titreEntree(profil, noms[j]), profil.pid.has_value(),
                         infobulle(profil, avecEntetes ? std::optional<QString>(section.famille.label) : std::nullopt),
                         [moi, profil] {
                             if (moi)
                                 moi->ouvrirProfil(profil);
                         });
        }
    }
    if (sections.isEmpty()) {
        QAction* vide = m_menu->addAction(m_locale.t(Tr::profilesNone));
        vide->setEnabled(false);
    }
    m_menu->addSeparator();
    if (m_commandes) {
        for (const Commande& commande : m_commandes()) {
            ajouterLigne(MenuBarVignette::symbole(commande.symbole, commande.couleur, 18), commande.titre, false, QString(),
                         commande.action);
            // ajouterLigne() returns nothing, but it appends, so the new action is the last one.
            // It is a QWidgetAction, which is why the cast below is not tested.
            QAction* ajoutee = m_menu->actions().constLast();
            ajoutee->setEnabled(commande.actif);
            if (auto* ligne = qobject_cast<QWidgetAction*>(ajoutee)->defaultWidget(); !commande.actif) {
                // The row reacts to the mouse on its own, so disabling the action alone would not
                // stop a click.
                ligne->setEnabled(false);
                // LigneMenuVue paints the same whether enabled or not; the effect, owned by the
                // row, is what dims it.
                auto* voile = new QGraphicsOpacityEffect(ligne);
                voile->setOpacity(0.4);
                ligne->setGraphicsEffect(voile);
            }
        }
    }
    ajouterLigne(MenuBarVignette::symbole(QStringLiteral("macwindow"), Theme::purple(), 18), m_locale.t(Tr::openCorvelle),
                 false, QString(), [moi] {
                     if (moi)
                         moi->ouvrir();
                 });
    // Captures nothing, so it needs no check that the controller is alive.
    ajouterLigne(MenuBarVignette::symbole(QStringLiteral("power"), Theme::red(), 18), m_locale.t(Tr::quitCorvelle), false,
                 QString(), [] { QCoreApplication::quit(); });
}

void MenuBarController::menuWillHighlight(QAction* highlighted)
{
    // At most one row matches. Separators, plain entries and section headers are skipped by the
    // casts, and a null argument, as menuDidClose() passes, clears every row.
    for (QAction* action : m_menu->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            if (auto* ligne = qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()))
                ligne->poserSurvol(action == highlighted);
}

void MenuBarController::menuDidClose()
{
    menuWillHighlight(nullptr);
}

void MenuBarController::entreeChoisie(QAction* item)
{
    // Serves choices that come through the menu, such as the Return key. If the row has also seen
    // a mouse release, its own guard keeps the action from running twice.
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(item))
        if (auto* ligne = qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()))
            ligne->declencher();
}

void MenuBarController::ouvrirProfil(const AppState::ProfilDeMenu& profil)
{
    if (profil.pid) {
        const auto application = platform::Workspace::shared().runningApplication(*profil.pid);
        // The pid was read when the menu was built, so the program may have ended since. In that
        // case, or when activation fails, the code goes on to the launch.
        if (application && !application->isTerminated()) {
            ApplicationHiding::shared().hide();
            if (application->activate())
                return;
            // Reopening a running application in place has no counterpart
            // here; the launch below finds the instance again or starts it.
        }
        platform::log(QStringLiteral("activation du profil « %1 » (pid %2) impossible").arg(profil.nom).arg(*profil.pid));
    }
    // launch() is given the profile's name without its family, so the family has to be selected
    // first.
    if (profil.famille.id != m_state.selectedFamily().id)
        m_state.selectFamily(profil.famille);
    m_state.launch(profil.nom, m_locale.t(Tr::launcherFailed));
}

void MenuBarController::ouvrir()
{
    ApplicationHiding& hiding = ApplicationHiding::shared();
    const QList<QWidget*> fenetres = ApplicationHiding::windows();
    // Written before unhide(), so that the entry shows the state that was found.
    JournalMenu::noter(QStringLiteral("ouvrir() : caché=") + boolText(hiding.isHidden()) + QStringLiteral(" fenêtres=")
                       + QString::number(fenetres.size()));
    hiding.unhide();

    QList<QWidget*> candidates;
    for (QWidget* w : fenetres) {
        const Qt::WindowType type = w->windowType();
        // Leaves out auxiliary windows and small ones: a width of 200 is refused, 201 accepted.
        // Hidden windows stay in the running.
        if (type != Qt::Tool && type != Qt::Sheet && type != Qt::Drawer && w->width() > 200)
            candidates << w;
    }
    if (candidates.isEmpty()) {
        // With no window to raise, the receiver of this signal has to provide one.
        emit reouvertureDemandee();
        return;
    }
    // The first match wins, in three steps: a window whose object name contains "main" in lower
    // case, even if hidden; else one that is visible or minimized; else the first candidate. A
    // hidden "mainWindow" is thus preferred to a visible "settings".
    QWidget* choisie = nullptr;
    for (QWidget* w : candidates)
        if (!choisie && w->objectName().contains(QLatin1String("main")))
            choisie = w;
    for (QWidget* w : candidates)
        if (!choisie && (w->isVisible() || w->isMinimized()))
            choisie = w;
    if (!choisie)
        choisie = candidates.first();

    const QString nom = choisie->objectName().isEmpty() ? QStringLiteral("sans nom") : choisie->objectName();
    JournalMenu::noter(QStringLiteral("fenêtre retenue : ") + nom + QStringLiteral(" visible=") + boolText(choisie->isVisible())
                       + QStringLiteral(" réduite=") + boolText(choisie->isMinimized()));
    // The window may be destroyed before a pass runs; the pointer then turns null and
    // releverFenetre() does nothing.
    QPointer<QWidget> fenetre(choisie);
    // Passes run after 150 and 450 ms, the second repeating the request in case the first did not
    // take effect. With this object as context, they are dropped if it is destroyed.
    for (double delai : {0.15, 0.45})
        QTimer::singleShot(int(delai * 1000), this, [this, fenetre, delai] { releverFenetre(fenetre, delai); });
}

void MenuBarController::releverFenetre(QPointer<QWidget> fenetre, double delai)
{
    if (!fenetre)
        return;
    // The program may have been hidden again since ouvrir(); otherwise this does nothing.
    ApplicationHiding::shared().unhide();
    // Clears just the minimized flag, so a window that was also maximized comes back maximized.
    if (fenetre->isMinimized())
        fenetre->setWindowState(fenetre->windowState() & ~Qt::WindowMinimized);
    // Shown before the other two calls, because a hidden window cannot take the focus.
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    // The window system may grant activation later, so the first entry can say false where the
    // second says true.
    const bool actif = QGuiApplication::applicationState() == Qt::ApplicationActive;
    JournalMenu::noter(QStringLiteral("après ") + QString::number(delai) + QStringLiteral("s : caché=")
                       + boolText(ApplicationHiding::shared().isHidden()) + QStringLiteral(" visible=")
                       + boolText(fenetre->isVisible()) + QStringLiteral(" clé=") + boolText(fenetre->isActiveWindow())
                       + QStringLiteral(" actif=") + boolText(actif));
}
