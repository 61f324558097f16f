#pragma once
#include <QImage>
#include <QWidget>

class QPainter;

// The main window's soft background: a pale vertical gradient under four
// large blurred circles of colour.
class AuroraBackground : public QWidget {
    Q_OBJECT
public:
    explicit AuroraBackground(QWidget* parent = nullptr);

    // Paints the background of a view of that size, its top-left corner at
    // the painter's origin (translate the painter to paint a part of it).
    static void paint(QPainter& painter, const QSize& size);
    // The picture for a given size, for views that paint it themselves.
    static QImage render(const QSize& size, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent*) override;
};
