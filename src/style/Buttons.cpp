/*
 * Measures and paints three styles of push button on one common base. The base holds the pointer
 * state and the graphics effect, sizes the label or content widget, and draws the focus rings; a
 * style supplies background, label colour and effect values through virtual calls. Changes of
 * hover, press, tint, enabled state or palette meet in refresh(), which passes the amounts to the
 * style's updateEffect() and schedules a repaint. sizeHint() and paintEvent() measure the label by
 * the same rules, so they have to change together.
 */
#include "style/Buttons.h"

#include "style/Cards.h"
#include "style/HoverState.h"
#include "style/KeyboardFocus.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Shared by the effect's outline, the fills, borders and focus rings, so that the shadow follows
// the painted shape.
constexpr qreal kCornerRadius = 12.0;
constexpr qreal kIconSpacing = 6.0;
} // namespace

StyledButton::StyledButton(const QString& text, const QColor& tint, Metrics metrics, QWidget* parent)
    : QAbstractButton(parent), m_tint(tint), m_metrics(std::move(metrics)), m_hover(new HoverState(this)),
      m_effect(new SurfaceEffect(this))
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    KeyboardFocus::track(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_effect->setRoundedShape(kCornerRadius);
    m_effect->setReserve(14);
    setGraphicsEffect(m_effect);
    connect(m_hover, &HoverState::changed, this, &StyledButton::refresh);
    // updateEffect() is pure virtual and the style's part of the object does not exist yet, so the
    // first refresh waits for the event loop; a direct call could not reach the style.
    QMetaObject::invokeMethod(this, &StyledButton::refresh, Qt::QueuedConnection);
}

void StyledButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    updateGeometry();
    update();
}

void StyledButton::setTint(const QColor& tint)
{
    m_tint = tint;
    // The tint also colours the effect's shadow, so a repaint alone would leave the old one.
    refresh();
}

void StyledButton::setLabelFont(const QFont& font)
{
    m_metrics.font = font;
    updateGeometry();
    update();
}

void StyledButton::setLabelColor(const QColor& color)
{
    m_labelColor = color;
    update();
}

void StyledButton::setContentWidget(QWidget* content)
{
    // The button owns its content: the previous widget is destroyed here, and null brings back the
    // symbol and title.
    delete m_content;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        content->show();
    }
    updateGeometry();
    // Places the content at once, since the button may keep its size and get no resize event; null
    // marks this direct call.
    resizeEvent(nullptr);
}

qreal StyledButton::effectiveHover() const
{
    return isEnabled() ? m_hover->hover() : 0.0;
}

qreal StyledButton::pressScale(qreal hover, qreal press, qreal hovered, qreal pressed)
{
    // Hover picks the raised scale first, then press pulls it towards the pressed one, so a full
    // press ends at the same scale whatever the hover. With hover 1, press 0.5 and targets 1.03
    // and 0.97 the result is 1.00.
    return Theme::lerp(Theme::lerp(1.0, hovered, hover), pressed, press);
}

QSize StyledButton::sizeHint() const
{
    QSizeF inner;
    if (m_content) {
        inner = m_content->sizeHint();
    } else {
        const QFontMetricsF fm(m_metrics.font);
        qreal width = fm.horizontalAdvance(text());
        // The symbol is as wide as the font size, and the gap counts only beside a title: a title
        // 100 wide, font size 14 and side insets of 20 give 100 + 14 + 6 + 40 = 160.
        if (!m_symbol.isEmpty())
            width += Theme::fontSize(m_metrics.font) + (text().isEmpty() ? 0 : kIconSpacing);
        inner = QSizeF(width, fm.height());
    }
    return QSize(int(std::ceil(inner.width() + 2 * m_metrics.insetX)), int(std::ceil(inner.height() + 2 * m_metrics.insetY)));
}

QSize StyledButton::minimumSizeHint() const { return sizeHint(); }

void StyledButton::resizeEvent(QResizeEvent* event)
{
    if (m_content)
        m_content->setGeometry(rect().adjusted(int(m_metrics.insetX), int(m_metrics.insetY), -int(m_metrics.insetX),
                                               -int(m_metrics.insetY)));
    if (event)
        QAbstractButton::resizeEvent(event);
}

void StyledButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        refresh();
    QAbstractButton::changeEvent(event);
}

void StyledButton::refresh()
{
    updateEffect(*m_effect, effectiveHover(), isEnabled() ? m_hover->press() : 0.0);
    update();
}

void StyledButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = rect();
    paintBackground(p, area, effectiveHover());
    // Blue at the edge and white inside it, so the ring shows on a filled button as on a light one.
    KeyboardFocus::paintRing(p, *this, Theme::continuousRoundedRect(area.adjusted(1, 1, -1, -1), kCornerRadius - 1));
    // Each ring's radius shrinks by its own inset (12 to 11, then 9), which keeps the corners
    // concentric with the button's edge.
    KeyboardFocus::paintRing(p, *this, Theme::continuousRoundedRect(area.adjusted(3, 3, -3, -3), kCornerRadius - 3),
                             Theme::white(0.9));
    if (m_content)
        return;

    const QColor color = m_labelColor.value_or(defaultLabelColor());
    const QFontMetricsF fm(m_metrics.font);
    const qreal iconSide = m_symbol.isEmpty() ? 0.0 : Theme::fontSize(m_metrics.font);
    const qreal gap = (!m_symbol.isEmpty() && !text().isEmpty()) ? kIconSpacing : 0.0;
    const QRectF inner = area.adjusted(m_metrics.insetX, m_metrics.insetY, -m_metrics.insetX, -m_metrics.insetY);
    // The title gets what symbol and gap leave, and a longer one is elided: of 100 inner width, a
    // symbol of 14 and its gap of 6 leave 80.
    const qreal textWidth = std::min(fm.horizontalAdvance(text()), inner.width() - iconSide - gap);
    qreal x = area.center().x() - (iconSide + gap + textWidth) / 2.0;
    if (!m_symbol.isEmpty()) {
        Symbols::paint(p, m_symbol, QPointF(x + iconSide / 2.0, area.center().y()), iconSide, color);
        x += iconSide + gap;
    }
    p.setFont(m_metrics.font);
    p.setPen(color);
    const QRectF textRect(x, inner.top(), textWidth, inner.height());
    // The extra half unit keeps rounding from eliding a title that fits exactly.
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(text(), Qt::ElideRight, textWidth + 0.5));
}

// Primary.

PremiumPrimaryButton::PremiumPrimaryButton(const QString& text, const QColor& tint, QWidget* parent)
    : StyledButton(text, tint, {20, 10, Theme::font(14, QFont::Bold, true)}, parent)
{
}

// Hover is ignored here: this style shows it through the effect's shadow, brightness and scale.
void PremiumPrimaryButton::paintBackground(QPainter& p, const QRectF& rect, qreal)
{
    const QColor base = isEnabled() ? tint() : Theme::gray();
    p.fillPath(Theme::continuousRoundedRect(rect, kCornerRadius), Theme::tintGradient(base, rect));
}

QColor PremiumPrimaryButton::defaultLabelColor() const { return Qt::white; }

void PremiumPrimaryButton::updateEffect(SurfaceEffect& effect, qreal hover, qreal press)
{
    const QColor base = isEnabled() ? tint() : Theme::gray();
    effect.setShadow({Theme::withAlpha(base, Theme::lerp(0.35, 0.55, hover)), Theme::lerp(6, 12, hover), QPointF()});
    // The clamp holds the brightness between 0 and 0.05 even if the hover amount runs past its
    // ends: 1.1 still gives 0.05.
    effect.setBrightness(isEnabled() ? 0.05 * std::clamp(hover, 0.0, 1.0) : 0.0);
    effect.setScale(pressScale(hover, press, 1.03));
}

// Secondary.

PremiumSecondaryButton::PremiumSecondaryButton(const QString& text, const QColor& tint, QWidget* parent)
    : StyledButton(text, tint, {14, 9, Theme::font(13, QFont::DemiBold, true)}, parent)
{
}

void PremiumSecondaryButton::paintBackground(QPainter& p, const QRectF& rect, qreal hover)
{
    p.fillPath(Theme::continuousRoundedRect(rect, kCornerRadius), Theme::withAlpha(tint(), Theme::lerp(0.09, 0.16, hover)));
    Cards::strokeInside(p, rect, kCornerRadius, 1.0, Theme::withAlpha(tint(), Theme::lerp(0.2, 0.35, hover)));
}

QColor PremiumSecondaryButton::defaultLabelColor() const { return Theme::label(Theme::isDark(this)); }

void PremiumSecondaryButton::updateEffect(SurfaceEffect& effect, qreal hover, qreal press)
{
    // At rest the alpha is 0 and no shadow shows; the clamp keeps an amount below 0 from giving a
    // negative alpha.
    effect.setShadow({Theme::withAlpha(tint(), 0.25 * std::clamp(hover, 0.0, 1.0)), 8, QPointF()});
    effect.setScale(pressScale(hover, press, 1.02));
}

// White relief.

WhiteReliefButton::WhiteReliefButton(const QString& text, const QColor& tint, QWidget* parent)
    : StyledButton(text, tint, {15, 9, Theme::font(13, QFont::DemiBold, true)}, parent)
{
}

void WhiteReliefButton::paintBackground(QPainter& p, const QRectF& rect, qreal hover)
{
    p.fillPath(Theme::continuousRoundedRect(rect, kCornerRadius), Theme::isDark(this) ? Theme::white(0.14) : QColor(Qt::white));
    Cards::strokeInside(p, rect, kCornerRadius, 1.0, Theme::withAlpha(tint(), Theme::lerp(0.1, 0.35, hover)));
}

QColor WhiteReliefButton::defaultLabelColor() const { return Theme::label(Theme::isDark(this)); }

void WhiteReliefButton::updateEffect(SurfaceEffect& effect, qreal hover, qreal press)
{
    // Shares its shadow with WhiteReliefBox, so that button and box look raised alike.
    effect.setShadow(Cards::whiteReliefShadow(tint(), hover));
    effect.setScale(pressScale(hover, press, 1.03));
}
