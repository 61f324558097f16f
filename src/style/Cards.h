#pragma once
#include "style/Shadow.h"

#include <QColor>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class HoverState;
class SurfaceEffect;

// Card backgrounds: containers whose children sit on the card. Give them a
// layout like any widget. Each card draws its fill and border itself and its
// shadow through a SurfaceEffect, so the shadow spills into the parent as the
// toolkit's shadows do.

// White card, thin border, soft shadow (dark: white at 0.1).
class PremiumCard : public QWidget {
    Q_OBJECT
public:
    explicit PremiumCard(qreal cornerRadius = 16, QWidget* parent = nullptr);
    qreal cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshShadow();
    qreal m_cornerRadius;
    SurfaceEffect* m_effect;
};

// Frosted card; selected, it takes a tinted border and glow.
class GlassCard : public QWidget {
    Q_OBJECT
public:
    explicit GlassCard(qreal cornerRadius = 18, bool selected = false, const QColor& tint = QColor(175, 82, 222),
                       QWidget* parent = nullptr);
    void setSelected(bool selected);
    void setTint(const QColor& tint);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refreshShadow();
    qreal m_cornerRadius;
    bool m_selected;
    QColor m_tint;
    SurfaceEffect* m_effect;
};

// White card with a gloss over its top half and a gradient border. Its
// shadow is painted by a CardShadowLayer beneath it: a large card drawn
// through a graphics effect is painted whole into a new picture whenever
// anything in it changes (a blinking cursor, a child's animation).
class GlossyCard : public QWidget {
    Q_OBJECT
public:
    explicit GlossyCard(qreal cornerRadius = 22, QWidget* parent = nullptr);
    qreal cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_cornerRadius;
};

// Covers its parent, beneath the parent's other children, and paints the
// shadows of the glossy cards it tracks wherever they lie inside the parent.
// A widget cannot paint outside its own rectangle, so a card that fills its
// place leaves its shadow to a widget that reaches past its edges. Transparent
// to the pointer; a card is forgotten when it is destroyed.
class CardShadowLayer : public QWidget {
    Q_OBJECT
public:
    explicit CardShadowLayer(QWidget* parent);
    void track(GlossyCard* card);
    // How strongly the shadows show, from 0 to 1: a card that fades in
    // brings its shadow with it.
    void setStrength(qreal strength);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect shadowArea(const GlossyCard* card) const;
    void refresh();

    QList<QPointer<GlossyCard>> m_cards;
    QRegion m_painted;
    qreal m_strength = 1.0;
};

// White raised box whose border and shadow take the tint while `hovering`.
class WhiteReliefBox : public QWidget {
    Q_OBJECT
public:
    explicit WhiteReliefBox(qreal cornerRadius = 12, const QColor& tint = QColor(0, 122, 255), bool hovering = false,
                            QWidget* parent = nullptr);
    void setHovering(bool hovering);
    void setTint(const QColor& tint);
    bool isHovering() const;
    // Lets the pointer drive `hovering` (off by default: the owner decides).
    void setFollowsPointer(bool follows);
    HoverState* hoverState() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();
    qreal m_cornerRadius;
    QColor m_tint;
    HoverState* m_hover;
    SurfaceEffect* m_effect;
};

// The looks, for views that paint a card themselves.
namespace Cards {

void paintPremiumCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool dark);
Shadow::Spec premiumCardShadow(bool dark);

void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool selected, const QColor& tint, bool dark);
Shadow::Spec glassCardShadow(bool selected, const QColor& tint);

void paintGlossyCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool dark);
Shadow::Spec glossyCardShadow(bool dark);

// `hover` runs from 0 (resting) to 1 (hovering).
void paintWhiteReliefBox(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& tint, qreal hover, bool dark);
Shadow::Spec whiteReliefShadow(const QColor& tint, qreal hover);

// A border `width` wide drawn inside the shape's rectangle.
void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, qreal width, const QBrush& brush);

} // namespace Cards
