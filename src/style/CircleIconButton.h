#pragma once
#include <QAbstractButton>
#include <QColor>

class HoverState;
class SurfaceEffect;

// A round button carrying a bold white symbol on the colour's gradient; under
// the pointer its border brightens, its symbol grows and its shadow deepens.
// Having no text, it is named to assistive technologies by its help text,
// unless it is given an accessible name of its own.
class CircleIconButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CircleIconButton(const QString& symbol, const QColor& color = QColor(255, 59, 48), qreal size = 34,
                              const QString& help = QString(), QWidget* parent = nullptr);

    // The red "xmark" close button, 34 points, with the help text "Fermer" unless told otherwise.
    static CircleIconButton* close(const QString& help = QStringLiteral("Fermer"), QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    HoverState* hoverState() const { return m_hover; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refresh();
    QString m_symbol;
    QColor m_color;
    qreal m_size;
    HoverState* m_hover;
    SurfaceEffect* m_effect;
    QString m_nameFromHelp;
};
