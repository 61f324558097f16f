#pragma once
#include "style/Shadow.h"

#include <QGraphicsEffect>

#include <functional>

// Draws a widget (with its children) over the shadows of its shape, scaled
// around its centre and brightened: what the kit's shadow, scale and
// brightness looks do to a view. The drawing may reach beyond the widget's
// rectangle, into its parent, as shadows and hover growth do.
class SurfaceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using ShapeFunction = std::function<QPainterPath(const QRectF& bounds)>;

    explicit SurfaceEffect(QObject* parent = nullptr);

    // The shape the shadows follow, given the widget's rectangle; a rounded
    // rectangle by default.
    void setShape(ShapeFunction shape);
    void setRoundedShape(qreal cornerRadius);
    void setCircleShape();

    // The resting shadow, then the one a hover look adds on top.
    void setShadow(const Shadow::Spec& spec);
    void setHoverShadow(const Shadow::Spec& spec);
    void setScale(qreal scale);
    void setBrightness(qreal amount);
    // Extra reach beyond the widget kept for the largest shadow the widget
    // may show, so that growing shadows never clip.
    void setReserve(qreal points);

    const Shadow::Spec& shadow() const { return m_shadow; }
    const Shadow::Spec& hoverShadow() const { return m_hoverShadow; }
    qreal scale() const { return m_scale; }
    qreal brightness() const { return m_brightness; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    ShapeFunction m_shape;
    Shadow::Spec m_shadow;
    Shadow::Spec m_hoverShadow;
    qreal m_scale = 1.0;
    qreal m_brightness = 0.0;
    qreal m_reserve = 0.0;
};
