/*
 * Draws the logo from gradients and paths, so that the widget and render() share one paint() at
 * every size. An animated icon runs two endless animations: one moves the light band, which
 * paintEvent() draws, and the other drives the breath, which applyPulse() turns into the scale and
 * glow of the surface effect. A still icon creates neither animations nor effect, and those
 * pointers stay null.
 */
#include "style/CorvelleIcon.h"

#include "style/Shadow.h"
#include "style/SurfaceEffect.h"
#include "style/Theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Proportions of the icon's side, which keep the logo alike at every size: at 46 points the corner
// radius is about 10.7.
constexpr qreal kCornerRatio = 0.2317;
constexpr qreal kDotDiameter = 0.17;
constexpr qreal kDotSpacing = 0.075;
constexpr qreal kPulseScale = 1.015;
constexpr qreal kPulseSteps = 24;
const QColor kGlowColor = QColor::fromRgbF(0.3f, 0.9f, 0.5f, 0.5f);

QEasingCurve easeInOutCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A Bezier spline curve must end at (1, 1), so this single segment covers the whole course.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

void CorvelleIcon::paint(QPainter& painter, const QRectF& rect, qreal band)
{
    // The logo takes the largest centred square: in a 100 × 60 rectangle it is 60 wide and starts
    // 20 from the left.
    const qreal s = std::min(rect.width(), rect.height());
    const QRectF r(rect.center().x() - s / 2, rect.center().y() - s / 2, s, s);
    const QPainterPath shape = Theme::continuousRoundedRect(r, kCornerRatio * s);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    QLinearGradient body(r.topLeft(), r.bottomRight());
    body.setColorAt(0.0, QColor::fromRgbF(0.38f, 0.30f, 0.96f));
    body.setColorAt(0.5, QColor::fromRgbF(0.60f, 0.30f, 0.95f));
    body.setColorAt(1.0, QColor::fromRgbF(0.92f, 0.36f, 0.72f));
    painter.fillPath(shape, body);

    // This inner save holds the clip, and later the band's shift and tilt. Its restore must come
    // before the border and dots, which are drawn upright and unclipped.
    painter.save();
    painter.setClipPath(shape);
    QRadialGradient shade(QPointF(r.center().x(), r.bottom()), 0.9 * s);
    shade.setColorAt(0.0, Theme::black(0.25));
    shade.setColorAt(1.0, Theme::black(0.0));
    painter.fillRect(r, shade);

    // The gradient ends at mid-height and stays clear below it, so filling the whole square
    // brightens only the top half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0.0, Theme::white(0.55));
    gloss.setColorAt(1.0, Theme::white(0.0));
    painter.fillRect(r, gloss);

    // The light band: a tall strip, clear-white-clear across its width, tilted 24°.
    painter.translate(r.center() + QPointF(band * s, 0));
    painter.rotate(24);
    // Twice the side in height, so that the tilted ends stay outside the icon. Across the icon's
    // height the strip reaches about 0.5 × side to either side of its centre, so a band of 1.1 or
    // -1.1 lies wholly outside.
    const QRectF strip(-0.25 * s, -s, 0.5 * s, 2 * s);
    QLinearGradient light(strip.topLeft(), strip.topRight());
    light.setColorAt(0.0, Theme::white(0.0));
    light.setColorAt(0.5, Theme::white(0.65));
    light.setColorAt(1.0, Theme::white(0.0));
    painter.fillRect(strip, light);
    painter.restore();

    // The border is 2% of the side but never under 0.8: 0.92 at 46 points, 0.8 at 20.
    const qreal line = std::max(0.02 * s, 0.8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::white(0.45), line));
    // The radius shrinks by the same half line as the rectangle, which keeps the border parallel
    // to the outer edge.
    painter.drawPath(Theme::continuousRoundedRect(r.adjusted(line / 2, line / 2, -line / 2, -line / 2), kCornerRatio * s - line / 2));

    const QColor dots[] = {QColor::fromRgbF(0.20f, 0.55f, 1.0f), QColor::fromRgbF(0.45f, 0.62f, 1.0f),
                           QColor::fromRgbF(0.35f, 0.85f, 0.65f)};
    const qreal d = kDotDiameter * s;
    const qreal gap = kDotSpacing * s;
    // Three dots and two gaps span 0.66 × side, so at side 100 the row starts 33 left of the
    // centre.
    qreal x = r.center().x() - (3 * d + 2 * gap) / 2;
    const qreal y = r.center().y() - d / 2;
    const qreal ring = 0.028 * s;
    for (const QColor& color : dots) {
        const QRectF dot(x, y, d, d);
        QPainterPath disc;
        disc.addEllipse(dot);
        Shadow::paint(painter, disc, {Theme::black(0.25), 0.03 * s, QPointF(0, 0.01 * s)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::tintGradient(color, dot));
        painter.drawEllipse(dot);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::white(0.85), ring));
        painter.drawEllipse(dot.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        x += d + gap;
    }
    painter.restore();
}

QImage CorvelleIcon::render(qreal size, qreal dpr, qreal band)
{
    // Rounded up so that no fraction of a pixel is cut off: 17 points at 1.25 give 22 pixels. The
    // minimum of 1 avoids a null image, on which nothing can be painted.
    const int pixels = std::max(1, int(std::ceil(size * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the shape are never painted.
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    paint(p, QRectF(0, 0, size, size), band);
    return image;
}

CorvelleIcon::CorvelleIcon(qreal size, bool animated, QWidget* parent)
    : QWidget(parent), m_size(size), m_animated(animated)
{
    setFixedSize(qRound(size), qRound(size));
    setAttribute(Qt::WA_TranslucentBackground);
    if (!animated)
        return;

    m_effect = new SurfaceEffect(this);
    m_effect->setRoundedShape(kCornerRatio * size);
    // Above the widest glow that applyPulse() sets, 0.24 × size.
    m_effect->setReserve(0.3 * size);
    setGraphicsEffect(m_effect);

    m_bandAnimation = new QVariantAnimation(this);
    // Both ends put the band outside the icon, so the jump back at each loop is not seen.
    m_bandAnimation->setStartValue(-1.1);
    m_bandAnimation->setEndValue(1.1);
    m_bandAnimation->setDuration(2400);
    m_bandAnimation->setEasingCurve(easeInOutCurve());
    m_bandAnimation->setLoopCount(-1);
    connect(m_bandAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_band = v.toDouble();
        update();
    });
    // With the animation as context, the timer's call is dropped if the icon is destroyed within
    // the delay.
    QTimer::singleShot(600, m_bandAnimation, [a = m_bandAnimation] { a->start(); });

    // One breath in and out: ease-in-out up over 3.2 s, the same way back down.
    m_pulseAnimation = new QVariantAnimation(this);
    m_pulseAnimation->setStartValue(0.0);
    m_pulseAnimation->setEndValue(2.0);
    m_pulseAnimation->setDuration(6400);
    m_pulseAnimation->setLoopCount(-1);
    connect(m_pulseAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const qreal t = v.toDouble();
        // Folds 0 to 2 into up and down before easing: t = 1.5 gives the same pulse as t = 0.5.
        m_pulse = Theme::easeInOut(t <= 1.0 ? t : 2.0 - t);
        applyPulse();
    });
    m_pulseAnimation->start();
    applyPulse();
}

void CorvelleIcon::setPhase(qreal band, qreal pulse)
{
    if (m_bandAnimation)
        m_bandAnimation->stop();
    if (m_pulseAnimation)
        m_pulseAnimation->stop();
    m_band = band;
    m_pulse = pulse;
    // The pulse shows through the effect and the band through paintEvent(), so both need
    // refreshing; on a still icon applyPulse() returns at once.
    applyPulse();
    update();
}

void CorvelleIcon::applyPulse()
{
    if (!m_effect)
        return;
    // The breath moves in small fixed steps, far below what the eye sees: the
    // glow's blurred shape is then one of a few dozen, each blurred once and
    // kept, instead of a new one at every frame that crowds every other
    // shadow out of the cache.
    const qreal step = std::round(m_pulse * kPulseSteps) / kPulseSteps;
    m_effect->setScale(Theme::lerp(1.0, kPulseScale, step));
    m_effect->setShadow({kGlowColor, Theme::lerp(0.12, 0.24, step) * m_size, QPointF()});
}

QSize CorvelleIcon::sizeHint() const { return QSize(qRound(m_size), qRound(m_size)); }

void CorvelleIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_band);
}
