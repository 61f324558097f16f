#pragma once
#include <QWidget>

class AppState;
class LocaleStore;
class QLabel;
class QPushButton;

// Shown above the empty profile list: why it is empty and, when the profiles
// file could not be read, the hint and three ways out (grant the folder, open
// the privacy settings — here: show the file in the file manager and say which
// permission is missing —, try again).
class ProfilesEmptyNotice : public QWidget {
    Q_OBJECT
public:
    ProfilesEmptyNotice(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    void refresh();

    QString message() const;
    QString symbol() const { return m_symbol; }
    bool showsRecovery() const;
    QPushButton* grantButton() const { return m_grant; }
    QPushButton* privacyButton() const { return m_privacy; }
    QPushButton* retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void grantAccess();
    void openPrivacy();

    AppState& m_state;
    LocaleStore& m_locale;
    QString m_symbol;
    QLabel* m_icon;
    QLabel* m_message;
    QLabel* m_hint;
    QWidget* m_buttons;
    QPushButton* m_grant;
    QPushButton* m_privacy;
    QPushButton* m_retry;
};
