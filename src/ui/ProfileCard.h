#pragma once
#include "style/Cards.h"

#include <QPointer>
#include <QString>
#include <QTimer>

class AppState;
class HoverState;
class LocaleStore;
class ProfileAvatar;
class QLabel;

// One entry of the profile list: the profile's avatar, its name (with its
// nickname in brackets), and, while it runs, a green "running" line and a
// green play symbol, on a glass card tinted with the profile's colour.
//
// Everything shown is read from `state` and `locale` and redrawn whenever
// either announces a change. The list owns the selection: it passes
// `isSelected` and listens to the two requests.
//
// Mouse: a single click asks for selection once the double-click interval
// has passed without a second click; a double click asks for a launch only
// (not a selection as well). Keyboard: the card takes focus with Tab; Space
// asks for selection, Return or Enter for a launch.
class ProfileCard : public GlassCard {
    Q_OBJECT
public:
    ProfileCard(AppState& state, LocaleStore& locale, const QString& profile, bool isSelected = false,
                QWidget* parent = nullptr);

    const QString& profile() const { return m_profile; }
    // The glass card's look follows; the model's selection is the list's business.
    void setSelected(bool selected);

    // What is shown, for tests.
    QString title() const;
    bool showsRunning() const;
    ProfileAvatar* avatar() const { return m_avatar; }
    QColor tint() const;
    QColor hoverTint() const;
    HoverState* hoverState() const { return m_hover; }

signals:
    // A single click (or Space).
    void selectRequested();
    // A double click (or Return).
    void launchRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void refreshHover();

    AppState& m_state;
    LocaleStore& m_locale;
    QString m_profile;
    ProfileAvatar* m_avatar;
    QWidget* m_titleLabel;
    QWidget* m_runningLine;
    QLabel* m_runningText;
    QLabel* m_ownLabel = nullptr;
    QWidget* m_playSymbol;
    HoverState* m_hover;
    QTimer m_singleClick;
    bool m_pressed = false;
    bool m_secondClick = false;
};
