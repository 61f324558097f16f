#pragma once
#include <QVariantAnimation>

// A critically-shaped spring as the declarative toolkit describes it: the time
// of one undamped oscillation (response, seconds) and the fraction of critical
// damping. value(t) is the step response from 0 to 1, overshooting when the
// damping fraction is below 1.
struct Spring {
    double response = 0.25;
    double dampingFraction = 0.7;

    double value(double seconds) const;
    // Time after which the motion stays within 0.1 % of its target.
    double settlingTime() const;
};

// Animates a number with a spring: start from the current value towards a
// target; re-targeting while running starts a new spring from where it is.
class SpringAnimation : public QVariantAnimation {
    Q_OBJECT
public:
    explicit SpringAnimation(Spring spring, double initial = 0.0, QObject* parent = nullptr);

    void animateTo(double target);
    // Jumps without animation.
    void setImmediately(double value);
    double value() const { return m_value; }
    double target() const { return m_target; }
    const Spring& spring() const { return m_spring; }

signals:
    void changed(double value);

protected:
    QVariant interpolated(const QVariant& from, const QVariant& to, qreal progress) const override;
    void updateCurrentValue(const QVariant& value) override;

private:
    Spring m_spring;
    double m_value = 0.0;
    double m_target = 0.0;
};
