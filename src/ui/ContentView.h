#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppState;
class AuroraBackground;
class CardShadowLayer;
class ContentFooter;
class ContentHeader;
class FadeCover;
class LaunchSplash;
class LocaleStore;
class NameEntrySheet;
class ProfileDetailPane;
class ProfileList;
class QAbstractButton;
class QMessageBox;
class QVBoxLayout;
class SpringAnimation;
class UiClock;
class VersionLine;
struct AppFamily;

// The main window's content: header, version line, profile list, detail
// pane, footer with the launch controls, credit line; the name sheets, the
// alerts and the launch splash. Holds presentation state only; every action
// is a call on the model or the locale store.
class ContentView : public QWidget {
    Q_OBJECT
public:
    ContentView(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);
    ~ContentView() override;

    static QColor familyTint(const AppFamily& family);

    // Launches the selected profile as a profile app behind the splash.
    void launchSelected();
    // Calls `completion` once the profile app of `profile` runs (plus 0.7 s),
    // or `timeout` seconds have passed (plus 0.2 s).
    void waitForBrowser(const QString& profile, double timeout, std::function<void()> completion);
    // Validates a new name for the selected profile and renames it.
    void renameProfile(const QString& newName);

    // Presentation state.
    bool appeared() const { return m_appeared; }
    std::optional<QString> launchingProfile() const { return m_launchingProfile; }
    bool splashPulse() const;
    bool showLaunchInfo() const;
    bool showCreate() const;
    bool showRename() const;
    bool showDelete() const;
    QString nameField() const { return m_nameField; }

    // The parts, for tests and pictures.
    ContentHeader* header() const { return m_header; }
    VersionLine* versionLine() const { return m_versionLine; }
    ProfileList* profileList() const { return m_list; }
    ProfileDetailPane* detailPane() const { return m_pane; }
    ContentFooter* footer() const { return m_footer; }
    // "Make Corvelle the default browser", shown while the owner says so.
    QAbstractButton* defaultBrowserButton() const { return m_defaultBrowser; }
    // Shows the offer (or hides it); a busy offer cannot be pressed again.
    void offerDefaultBrowser(bool shown, bool busy);
    LaunchSplash* splash() const { return m_splash; }
    NameEntrySheet* nameSheet() const;
    QMessageBox* alert() const;

    // Seams: the clock of the splash and the wait, how a profile app is
    // launched and how a running one is recognised (the model's by default).
    using Launcher = std::function<void(const QString& profile, const QString& failureMessage,
                                        std::function<void(bool)> completion)>;
    using RunningProbe = std::function<bool(const QString& profile)>;
    void setClock(UiClock& clock) { m_clock = &clock; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setRunningProbe(RunningProbe probe) { m_isRunning = std::move(probe); }
    // Shows everything at rest at once (no appear or splash motion): pictures.
    void settleForPicture();

signals:
    // Asks the application shell to open one of its windows ("help").
    void openWindowRequested(const QString& id);
    void makeDefaultBrowserRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layoutLayers();
    void appear();
    void rebuildDetailPane();
    void refreshTabOrder();
    void openCreateSheet();
    void openRenameSheet();
    void openDeleteAlert();
    void createProfile(const QString& name);
    void refreshErrorAlert();
    void refreshSingleProfileAlert();
    void retranslateAlert();
    QMessageBox* presentAlert(const QString& kind);
    void showSplash(const QString& profile);
    void refreshSplash();
    void endSplash(QPointer<QWidget> windowToMinimise);

    AppState& m_state;
    LocaleStore& m_locale;
    UiClock* m_clock;
    Launcher m_launcher;
    RunningProbe m_isRunning;

    AuroraBackground* m_background;
    QWidget* m_stack;
    ContentHeader* m_header;
    VersionLine* m_versionLine;
    QAbstractButton* m_defaultBrowser;
    ProfileList* m_list;
    QWidget* m_detailColumn;
    QVBoxLayout* m_detailLayout;
    ProfileDetailPane* m_pane = nullptr;
    ContentFooter* m_footer;
    CardShadowLayer* m_cardShadows;
    FadeCover* m_appearCover;
    LaunchSplash* m_splash;

    QPointer<NameEntrySheet> m_sheet;
    QString m_sheetKind;
    QPointer<QMessageBox> m_alert;
    QString m_alertKind;

    bool m_appeared = false;
    qreal m_appearProgress = 0;
    SpringAnimation* m_appearAnimation;
    std::optional<QString> m_launchingProfile;
    QString m_nameField;
};
