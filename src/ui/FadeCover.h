#pragma once
#include <QWidget>

// Fades what lies under it in by covering it with the window's own
// background, less and less. Used instead of an opacity effect, which cannot
// be stacked over the shadow effects of the views underneath.
class FadeCover : public QWidget {
    Q_OBJECT
public:
    // `window` is the widget whose background is drawn (the aurora of the whole window).
    FadeCover(QWidget* window, QWidget* parent);

    // 1 hides what is underneath, 0 shows it (and hides the cover).
    void setCover(qreal amount);
    qreal cover() const { return m_amount; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* m_window;
    qreal m_amount = 0;
};
