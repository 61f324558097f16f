#pragma once
#include "links/LinkDecision.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

class AppState;
class LocaleStore;
class QCheckBox;
class QLabel;
class QVBoxLayout;
class WhiteReliefButton;

// The content of the link panel: a header naming the link's host, one button
// per profile offered (grouped by browser when there are several), the other
// profiles on demand, "Remember for <host>", and Cancel. Driven from the
// keyboard: the first row has the focus, 1-9 choose a row, arrows move,
// Return chooses, Shift with a choice opens a private window, Ctrl+C copies
// the link, Escape cancels. It holds no link state: every action is a call
// on the model.
class LienChoixVue : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    LienChoixVue(AppState& state, LocaleStore& locale, std::function<void(QSize)> onTaille, QWidget* parent = nullptr);

    bool montrerAutres() const { return m_montrerAutres; }
    // The profiles not offered, in list order: the link family's, or every browser's.
    QList<links::LinkTarget> autresProfils() const;
    // The height the content needs at the panel's width.
    QSize tailleVoulue() const;
    // Puts the keyboard focus on the first row.
    void focusFirstRow();
    QCheckBox* rememberSwitch() const { return m_remember; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void updateTexts();
    void reportSize();
    bool handleKey(QKeyEvent* event);
    void choose(int row, bool privateWindow);
    int focusedRow() const;
    WhiteReliefButton* ligne(const links::LinkTarget& target, int number, const QString& icone, const QColor& teinte);
    QLabel* groupLabel(const QString& familyId);

    AppState& m_state;
    LocaleStore& m_locale;
    std::function<void(QSize)> m_onTaille;
    bool m_montrerAutres = false;
    QSize m_reported;

    QLabel* m_title = nullptr;
    QLabel* m_host = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_keys = nullptr;
    QWidget* m_openRows = nullptr;
    QWidget* m_otherRows = nullptr;
    QCheckBox* m_remember = nullptr;
    WhiteReliefButton* m_cancel = nullptr;
    WhiteReliefButton* m_others = nullptr;
    // Every row in the order it shows, with what it chooses.
    QList<QPointer<WhiteReliefButton>> m_rows;
    QList<links::LinkTarget> m_targets;
};
