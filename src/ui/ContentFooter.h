#pragma once
#include <QWidget>

class AppState;
class CircleIconButton;
class LaunchControls;
class LocaleStore;
class QToolButton;
class WhiteReliefButton;

// The window's bottom row: new and delete, the Profile Manager of a Gecko
// browser, the versions menu when several versions are installed, and the
// launch controls at the right end.
class ContentFooter : public QWidget {
    Q_OBJECT
public:
    ContentFooter(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    CircleIconButton* newButton() const { return m_new; }
    CircleIconButton* deleteButton() const { return m_delete; }
    WhiteReliefButton* profileManagerButton() const { return m_profileManager; }
    QToolButton* versionsMenu() const { return m_versions; }
    LaunchControls* launchControls() const { return m_launch; }

    void refresh();

signals:
    void createRequested();
    void deleteRequested();

private:
    void rebuildVersions();

    AppState& m_state;
    LocaleStore& m_locale;
    CircleIconButton* m_new;
    CircleIconButton* m_delete;
    WhiteReliefButton* m_profileManager;
    QToolButton* m_versions;
    LaunchControls* m_launch;
};
