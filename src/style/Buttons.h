#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <optional>

class HoverState;
class SurfaceEffect;

// The kit's button looks. Each button shows a label — an optional symbol then
// the title — or a content widget of the caller's, inside its insets; it
// grows under the pointer, shrinks while pressed and carries the tinted
// shadow of its style, all animated with the kit's spring.
class StyledButton : public QAbstractButton {
    Q_OBJECT
public:
    void setSymbol(const QString& symbol);
    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }
    // Overrides the style's label font (a label may carry its own).
    void setLabelFont(const QFont& font);
    // Overrides the label colour (the style's default otherwise).
    void setLabelColor(const QColor& color);
    // Puts a widget of the caller's in place of the symbol and title; it lets clicks through.
    void setContentWidget(QWidget* content);

    HoverState* hoverState() const { return m_hover; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    struct Metrics {
        qreal insetX;
        qreal insetY;
        QFont font;
    };
    StyledButton(const QString& text, const QColor& tint, Metrics metrics, QWidget* parent);

    // What a style decides, from the current hover and press amounts.
    virtual void paintBackground(QPainter& painter, const QRectF& rect, qreal hover) = 0;
    virtual QColor defaultLabelColor() const = 0;
    virtual void updateEffect(SurfaceEffect& effect, qreal hover, qreal press) = 0;

    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The hover amount that counts: none while disabled.
    qreal effectiveHover() const;
    static qreal pressScale(qreal hover, qreal press, qreal hovered, qreal pressed = 0.97);

private:
    void refresh();
    QString m_symbol;
    QColor m_tint;
    Metrics m_metrics;
    std::optional<QColor> m_labelColor;
    QWidget* m_content = nullptr;
    HoverState* m_hover;
    SurfaceEffect* m_effect;
};

// Filled with the tint's gradient, white bold label.
class PremiumPrimaryButton : public StyledButton {
    Q_OBJECT
public:
    explicit PremiumPrimaryButton(const QString& text, const QColor& tint, QWidget* parent = nullptr);

protected:
    void paintBackground(QPainter& painter, const QRectF& rect, qreal hover) override;
    QColor defaultLabelColor() const override;
    void updateEffect(SurfaceEffect& effect, qreal hover, qreal press) override;
};

// A light wash of the tint with a tinted border.
class PremiumSecondaryButton : public StyledButton {
    Q_OBJECT
public:
    explicit PremiumSecondaryButton(const QString& text, const QColor& tint, QWidget* parent = nullptr);

protected:
    void paintBackground(QPainter& painter, const QRectF& rect, qreal hover) override;
    QColor defaultLabelColor() const override;
    void updateEffect(SurfaceEffect& effect, qreal hover, qreal press) override;
};

// A white raised button whose border and shadow take the tint under the pointer.
class WhiteReliefButton : public StyledButton {
    Q_OBJECT
public:
    explicit WhiteReliefButton(const QString& text, const QColor& tint = QColor(0, 122, 255), QWidget* parent = nullptr);

protected:
    void paintBackground(QPainter& painter, const QRectF& rect, qreal hover) override;
    QColor defaultLabelColor() const override;
    void updateEffect(SurfaceEffect& effect, qreal hover, qreal press) override;
};
