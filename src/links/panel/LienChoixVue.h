#pragma once
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

class AppState;
class LocaleStore;
class QLabel;
class QVBoxLayout;
class WhiteReliefButton;

// The content of the link panel: a header, one button per open profile of the
// link family, the family's other profiles on demand, and Cancel. It holds no
// link state: every action is a call on the model, and it redraws from the
// model and the language whenever they change.
class LienChoixVue : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    LienChoixVue(AppState& state, LocaleStore& locale, std::function<void(QSize)> onTaille, QWidget* parent = nullptr);

    bool montrerAutres() const { return m_montrerAutres; }
    // The family's profiles that are not open, in list order.
    QStringList autresProfils() const;
    // The height the content needs at the panel's width.
    QSize tailleVoulue() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void updateTexts();
    void reportSize();
    WhiteReliefButton* ligne(const QString& name, const QString& icone, const QColor& teinte);

    AppState& m_state;
    LocaleStore& m_locale;
    std::function<void(QSize)> m_onTaille;
    bool m_montrerAutres = false;
    QSize m_reported;

    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_openRows = nullptr;
    QWidget* m_otherRows = nullptr;
    WhiteReliefButton* m_cancel = nullptr;
    WhiteReliefButton* m_others = nullptr;
};
