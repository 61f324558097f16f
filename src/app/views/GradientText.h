#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>

// One line of text filled with a two-colour linear gradient, vertical (top to
// bottom) or horizontal (leading to trailing), sized to the text.
class GradientText : public QWidget {
    Q_OBJECT
public:
    GradientText(const QString& text, const QFont& font, const QColor& from, const QColor& to, Qt::Orientation orientation,
                 QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_from;
    QColor m_to;
    Qt::Orientation m_orientation;
};
