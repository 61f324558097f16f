/*
 * Turns a spring's response and damping into a timed animation of one number. Linear progress is
 * converted back to seconds, run through the step response and blended between start and target;
 * updateCurrentValue then stores the result and signals it. The duration is fixed in the
 * constructor, whatever the distance.
 */
#include "style/Spring.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

double Spring::value(double t) const
{
    if (t <= 0)
        return 0.0;
    const double omega = 2.0 * M_PI / std::max(response, 1e-3);
    const double zeta = std::max(dampingFraction, 0.0);
    if (zeta < 1.0) {
        const double wd = omega * std::sqrt(1.0 - zeta * zeta);
        return 1.0 - std::exp(-zeta * omega * t) * (std::cos(wd * t) + (zeta * omega / wd) * std::sin(wd * t));
    }
    // Critically damped (and the over-damped case, treated alike).
    return 1.0 - std::exp(-omega * t) * (1.0 + omega * t);
}

// With the defaults omega is 25.13, and the result is ln(1000 / 0.714) / (0.7 * 25.13) = 0.41 s.
double Spring::settlingTime() const
{
    const double omega = 2.0 * M_PI / std::max(response, 1e-3);
    const double zeta = std::max(dampingFraction, 0.05);
    if (zeta < 1.0) {
        // The oscillation's envelope, e^(-zeta omega t) / sqrt(1 - zeta^2), falls under 0.001.
        return std::log(1000.0 / std::sqrt(1.0 - zeta * zeta)) / (zeta * omega);
    }
    // Critically damped: (1 + omega t) e^(-omega t) falls under 0.001.
    double t = 0.0;
    while ((1.0 + omega * t) * std::exp(-omega * t) >= 0.001)
        t += response / 200.0;
    return t;
}

SpringAnimation::SpringAnimation(Spring spring, double initial, QObject* parent)
    : QVariantAnimation(parent), m_spring(spring), m_value(initial), m_target(initial)
{
    setDuration(qMax(1, qRound(m_spring.settlingTime() * 1000.0)));
    setEasingCurve(QEasingCurve::Linear);
}

void SpringAnimation::animateTo(double target)
{
    if (target == m_target && (state() == Running || m_value == target))
        return;
    stop();
    m_target = target;
    // Starts from the value held now, so a new target causes no jump; the speed is not carried
    // over.
    setStartValue(m_value);
    setEndValue(target);
    start();
}

void SpringAnimation::setImmediately(double value)
{
    stop();
    m_target = value;
    if (m_value != value) {
        m_value = value;
        emit changed(m_value);
    }
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to, qreal progress) const
{
    const double a = from.toDouble();
    const double b = to.toDouble();
    const double seconds = progress * duration() / 1000.0;
    // The formula only comes close to 1 at the end, so the last step lands on the target exactly.
    const double s = progress >= 1.0 ? 1.0 : m_spring.value(seconds);
    return a + (b - a) * s;
}

void SpringAnimation::updateCurrentValue(const QVariant& value)
{
    // An empty value outside a run would read as 0 and overwrite m_value.
    if (state() != Running && value.isNull())
        return;
    const double v = value.toDouble();
    if (v == m_value)
        return;
    m_value = v;
    emit changed(m_value);
}
