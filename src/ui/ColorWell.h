#pragma once
#include <QAbstractButton>
#include <QColor>

// A swatch of the current colour; a click opens the colour chooser (without
// opacity) and a confirmed choice is reported by `colorPicked`.
class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    QSize sizeHint() const override { return QSize(44, 24); }

signals:
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void choose();
    QColor m_color;
};
