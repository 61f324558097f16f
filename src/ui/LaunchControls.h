#pragma once
#include <QWidget>

class AppState;
class LocaleStore;
class LaunchInfoPopover;
class PremiumPrimaryButton;
class QAbstractButton;

// The right end of the footer: the profile-app button, the shortcut button
// and the info button with its note on the two ways to launch. Redraws from
// the model; the profile-app launch itself belongs to the window (it shows
// the splash), so that button only asks for it.
class LaunchControls : public QWidget {
    Q_OBJECT
public:
    LaunchControls(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    PremiumPrimaryButton* profileAppButton() const { return m_appButton; }
    PremiumPrimaryButton* shortcutButton() const { return m_shortcutButton; }
    QAbstractButton* infoButton() const { return m_infoButton; }
    LaunchInfoPopover* infoPopover() const { return m_popover; }
    bool showLaunchInfo() const;

    void refresh();

signals:
    void launchRequested();

private:
    void pressProfileApp();
    void pressShortcut();
    void toggleLaunchInfo();

    AppState& m_state;
    LocaleStore& m_locale;
    PremiumPrimaryButton* m_appButton;
    PremiumPrimaryButton* m_shortcutButton;
    QAbstractButton* m_infoButton;
    LaunchInfoPopover* m_popover;
};
