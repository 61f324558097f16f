#pragma once
#include <QImage>
#include <QWidget>

class QVariantAnimation;
class SurfaceEffect;

// The program's logo: a rounded square in violet-to-pink with three coloured
// dots. Animated, a light band sweeps across it again and again and the whole
// icon breathes with a green glow.
class CorvelleIcon : public QWidget {
    Q_OBJECT
public:
    explicit CorvelleIcon(qreal size = 46, bool animated = false, QWidget* parent = nullptr);

    // The band's resting place, outside the icon: a still icon shows no band.
    static constexpr qreal kRestingBand = -1.1;

    // Paints the logo into the square `rect` with the light band centred
    // `band` × side from the middle.
    static void paint(QPainter& painter, const QRectF& rect, qreal band = kRestingBand);
    // A still logo of side `size` points at `devicePixelRatio`.
    static QImage render(qreal size, qreal devicePixelRatio, qreal band = kRestingBand);

    qreal side() const { return m_size; }
    bool isAnimated() const { return m_animated; }
    qreal band() const { return m_band; }
    // 0 at rest, 1 at the top of a breath.
    qreal pulse() const { return m_pulse; }
    // Puts the animation at fixed phases (screenshots, tests).
    void setPhase(qreal band, qreal pulse);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyPulse();

    qreal m_size;
    bool m_animated;
    qreal m_band = kRestingBand;
    qreal m_pulse = 0.0;
    SurfaceEffect* m_effect = nullptr;
    QVariantAnimation* m_bandAnimation = nullptr;
    QVariantAnimation* m_pulseAnimation = nullptr;
};
