#pragma once
#include "model/AppState.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class LocaleStore;
class QAction;
class QMenu;
class QSystemTrayIcon;

// The status-bar item and its menu: every family's profiles, grouped by
// family, with the open ones marked, then "Open Corvelle" and "Quit
// Corvelle". The menu is rebuilt from the model each time it opens, so it
// keeps no state between openings. Without a tray host the menu still
// exists (and can be shown or inspected); the program just has no icon.
class MenuBarController : public QObject {
    Q_OBJECT
public:
    static constexpr int kLargeurLigne = 250;

    MenuBarController(AppState& state, LocaleStore& locale, QObject* parent = nullptr);
    ~MenuBarController() override;

    QMenu* menu() const { return m_menu.get(); }
    // The tray icon, or none when no tray host exists.
    QSystemTrayIcon* item() const { return m_item; }

    void rafraichirBouton();
    // Rebuilds every item; runs just before the menu opens.
    void menuNeedsUpdate();
    // Keeps the rows' highlight in step with the menu's own (keyboard and pointer).
    void menuWillHighlight(QAction* highlighted);
    void menuDidClose();
    // The action of every row item: triggers the row (keyboard choice).
    void entreeChoisie(QAction* item);
    // Brings an open instance forward, or launches the profile as a profile app.
    void ouvrirProfil(const AppState::ProfilDeMenu& profil);
    // Shows the program's main window (see reouvertureDemandee).
    void ouvrir();

    // The names the rows show for one section's profiles, in order: the
    // nickname (else the name), followed by " (name)" when that base name
    // occurs more than once in the section (case-insensitively) and differs
    // from the profile's own name.
    static QStringList nomsAffiches(const QList<AppState::ProfilDeMenu>& profils);
    static QString titreEntree(const AppState::ProfilDeMenu& profil, const QString& nomAffiche);
    static QString infobulle(const AppState::ProfilDeMenu& profil, const std::optional<QString>& libelleFamille);

    // Where the menu opens: the top-left corner that puts it just below the
    // tray icon, or just above it when the icon sits in the lower half of the
    // screen, kept within the screen sideways. The menu never covers the icon,
    // so the mouse-up of the click that opened it cannot land on a row (a row
    // runs its action on mouse-up). Hosts that give no icon geometry anchor it
    // at the pointer instead.
    static QPoint placeDuMenu(const QRect& icone, const QPoint& pointeur, const QSize& menu, const QRect& ecran);

    // Where the sections come from: the model's list by default. Lets a
    // screenshot or a test show a world of its own.
    using SourceDesSections = std::function<QList<AppState::FamilleDeMenu>()>;
    void setSourceDesSections(SourceDesSections source);

    // The program's own commands (About, updates, help), shown as rows above
    // "Open Corvelle"; asked for each time the menu opens.
    struct Commande {
        QString symbole;
        QColor couleur;
        QString titre;
        bool actif = true;
        std::function<void()> action;
    };
    using SourceDesCommandes = std::function<QList<Commande>()>;
    void setSourceDesCommandes(SourceDesCommandes source);

    // Whether a tray host can show the icon now: the icon is made when one
    // appears and removed when it goes. Without one, the log says so once.
    void poserZoneDisponible(bool disponible);

signals:
    // No window of ours can come forward: the application layer shows its main window.
    void reouvertureDemandee();

private:
    void ajouterLigne(std::optional<QImage> vignette, const QString& titre, bool ouvert, const QString& infobulle,
                      std::function<void()> action);
    void ajouterEntete(const QString& titre);
    void montrerMenu();
    void releverFenetre(QPointer<QWidget> fenetre, double delai);

    AppState& m_state;
    LocaleStore& m_locale;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_item = nullptr;
    // The menu was just built by montrerMenu(): the aboutToShow that follows
    // need not build it again.
    bool m_dejaConstruit = false;
    SourceDesSections m_source;
    SourceDesCommandes m_commandes;
};
