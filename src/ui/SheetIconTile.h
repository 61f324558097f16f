#pragma once
#include <QColor>
#include <QList>
#include <QWidget>

// The square tile at the head of a sheet: a continuous rounded square filled
// with a diagonal gradient (top leading to bottom trailing), a white symbol on
// it and a shadow of the first colour. Used by the name and icon sheets.
class SheetIconTile : public QWidget {
    Q_OBJECT
public:
    struct Spec {
        qreal side;
        qreal cornerRadius;
        qreal symbolSize; // semibold, white
        qreal shadowOpacity;
    };
    SheetIconTile(const QString& symbol, const QList<QColor>& colors, Spec spec, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
    QList<QColor> m_colors;
    Spec m_spec;
};

// A heading painted with a vertical gradient (or a plain colour when both
// ends are the same), on one line.
class GradientTitle : public QWidget {
    Q_OBJECT
public:
    GradientTitle(const QFont& font, const QColor& top, const QColor& bottom, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_top;
    QColor m_bottom;
};
