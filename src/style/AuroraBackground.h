#pragma once
#include <QImage>
#include <QWidget>

// The main window's soft background: a pale vertical gradient under four
// large blurred circles of colour.
class AuroraBackground : public QWidget {
    Q_OBJECT
public:
    explicit AuroraBackground(QWidget* parent = nullptr);

    // The picture for a given size, for views that paint it themselves.
    static QImage render(const QSize& size, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_cache;
};
