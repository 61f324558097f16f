#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>

class AppState;
class LocaleStore;
class ProfileCard;
class ProfilesEmptyNotice;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The left column of the window: the "Profiles" title, the notice that
// explains an empty list, and one card per profile of the selected family.
// A click on a card selects it; a double click (or Return) selects and asks
// the window to launch it.
class ProfileList : public QWidget {
    Q_OBJECT
public:
    ProfileList(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    ProfileCard* card(const QString& profile) const;
    QList<ProfileCard*> cards() const;
    ProfilesEmptyNotice* emptyNotice() const { return m_notice; }
    QLabel* title() const { return m_title; }

signals:
    void launchRequested();

private:
    void rebuildCards();
    void refreshSelection();
    void retranslate();

    AppState& m_state;
    LocaleStore& m_locale;
    QLabel* m_title;
    ProfilesEmptyNotice* m_notice;
    QWidget* m_noticeBox;
    QScrollArea* m_scroll;
    QWidget* m_cardsHost;
    QVBoxLayout* m_cardsLayout;
    QList<QPointer<ProfileCard>> m_cards;
};
