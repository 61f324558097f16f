/*
 * Paints the card and box surfaces and gives them their shadows. Each look in the Cards namespace
 * pairs a paint function with a shadow function. PremiumCard, GlassCard and WhiteReliefBox hand
 * their shadow to a graphics effect of their own. GlossyCard has no effect: a CardShadowLayer,
 * lying under its siblings in a common parent, draws the shadows of the glossy cards it tracks and
 * follows them through event filters. The theme is asked for at each use, so shadows that depend
 * on it are renewed on a palette change.
 */
#include "style/Cards.h"

#include "style/HoverState.h"
#include "style/SurfaceEffect.h"
#include "style/Theme.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Cards {

void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, qreal width, const QBrush& brush)
{
    // A pen is centred on its path, so the path moves in by half the width to keep the whole line
    // inside the rect. Width 2 on radius 12 gives an inset of 1 and radius 11; the lower bound
    // covers corners smaller than half the pen.
    const qreal h = width / 2.0;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, width));
    painter.drawPath(Theme::continuousRoundedRect(rect.adjusted(h, h, -h, -h), std::max(0.0, cornerRadius - h)));
    painter.restore();
}

void paintPremiumCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Theme::continuousRoundedRect(rect, cornerRadius), dark ? Theme::white(0.1) : QColor(Qt::white));
    strokeInside(painter, rect, cornerRadius, 1.0, dark ? Theme::white(0.22) : Theme::black(0.1));
    painter.restore();
}

Shadow::Spec premiumCardShadow(bool dark)
{
    return {Theme::black(dark ? 0.42 : 0.1), 10, QPointF(0, 3)};
}

void paintGlassCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool selected, const QColor& tint, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Theme::continuousRoundedRect(rect, cornerRadius);
    // The regular material: a frosted, mostly opaque veil over what lies behind.
    painter.fillPath(shape, dark ? QColor::fromRgbF(0.17f, 0.17f, 0.19f, 0.78f) : QColor::fromRgbF(0.97f, 0.97f, 0.98f, 0.72f));
    QLinearGradient sheen(rect.topLeft(), rect.bottomRight());
    sheen.setColorAt(0, Theme::white(0.35));
    sheen.setColorAt(1, Theme::white(0.05));
    // Plus adds the sheen's light to the veil instead of covering it. The mode has to go back to
    // SourceOver before the border, or that would be added too.
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.fillPath(shape, sheen);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (selected)
        strokeInside(painter, rect, cornerRadius, 2.0, Theme::withAlpha(tint, 0.75));
    else
        strokeInside(painter, rect, cornerRadius, 1.0, Theme::white(0.5));
    painter.restore();
}

Shadow::Spec glassCardShadow(bool selected, const QColor& tint)
{
    if (selected)
        return {Theme::withAlpha(tint, 0.28), 14, QPointF(0, 3)};
    return {Theme::black(0.12), 9, QPointF(0, 3)};
}

void paintGlossyCard(QPainter& painter, const QRectF& rect, qreal cornerRadius, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Theme::continuousRoundedRect(rect, cornerRadius);
    painter.fillPath(shape, dark ? Theme::white(0.1) : QColor(Qt::white));
    // The gradient ends at mid-height and its last stop is transparent, so the lower half keeps
    // the plain fill: on a card 100 high the gloss fades out over the top 50.
    QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    gloss.setColorAt(0, Theme::white(dark ? 0.12 : 0.85));
    gloss.setColorAt(1, Theme::white(0));
    painter.fillPath(shape, gloss);
    QLinearGradient border(rect.topLeft(), rect.bottomLeft());
    border.setColorAt(0, Theme::white(0.9));
    border.setColorAt(1, Theme::white(0.25));
    strokeInside(painter, rect, cornerRadius, 1.0, border);
    painter.restore();
}

Shadow::Spec glossyCardShadow(bool dark)
{
    return {Theme::black(dark ? 0.45 : 0.14), 16, QPointF(0, 6)};
}

void paintWhiteReliefBox(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& tint, qreal hover, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = Theme::continuousRoundedRect(rect, cornerRadius);
    painter.fillPath(shape, dark ? Theme::white(0.14) : QColor(Qt::white));
    // Unlike the glossy card's, this gloss fades over the full height.
    QLinearGradient gloss(rect.topLeft(), rect.bottomLeft());
    gloss.setColorAt(0, Theme::white(dark ? 0.1 : 0.7));
    gloss.setColorAt(1, Theme::white(0));
    painter.fillPath(shape, gloss);
    strokeInside(painter, rect, cornerRadius, 1.0, Theme::withAlpha(tint, Theme::lerp(0.12, 0.35, hover)));
    painter.restore();
}

Shadow::Spec whiteReliefShadow(const QColor& tint, qreal hover)
{
    const Shadow::Spec rest{Theme::black(0.14), 6, QPointF(0, 2)};
    const Shadow::Spec hovered{Theme::withAlpha(tint, 0.28), 10, QPointF(0, 4)};
    // Hover 0 is the neutral black shadow, hover 1 the tinted one, larger and set lower.
    return Shadow::mix(rest, hovered, hover);
}

} // namespace Cards

namespace {
SurfaceEffect* makeEffect(QWidget* owner, qreal cornerRadius)
{
    // The owner keeps the effect alive, and the callers only hold a plain pointer. Setting another
    // graphics effect on the owner would delete this one and leave that pointer dangling.
    auto* effect = new SurfaceEffect(owner);
    effect->setRoundedShape(cornerRadius);
    owner->setGraphicsEffect(effect);
    return effect;
}
} // namespace

PremiumCard::PremiumCard(qreal cornerRadius, QWidget* parent)
    : QWidget(parent), m_cornerRadius(cornerRadius), m_effect(makeEffect(this, cornerRadius))
{
    refreshShadow();
}

void PremiumCard::refreshShadow() { m_effect->setShadow(Cards::premiumCardShadow(Theme::isDark(this))); }

void PremiumCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Cards::paintPremiumCard(p, rect(), m_cornerRadius, Theme::isDark(this));
}

void PremiumCard::changeEvent(QEvent* event)
{
    // The shadow lives in the effect, not in paintEvent(), so a repaint alone would keep the old
    // theme's shadow.
    if (event->type() == QEvent::PaletteChange)
        refreshShadow();
    QWidget::changeEvent(event);
}

GlassCard::GlassCard(qreal cornerRadius, bool selected, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_cornerRadius(cornerRadius), m_selected(selected), m_tint(tint),
      m_effect(makeEffect(this, cornerRadius))
{
    refreshShadow();
}

void GlassCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    refreshShadow();
    update();
}

void GlassCard::setTint(const QColor& tint)
{
    m_tint = tint;
    refreshShadow();
    update();
}

// This shadow depends on selection and tint but not on the theme, so only the two setters and the
// constructor need to renew it.
void GlassCard::refreshShadow() { m_effect->setShadow(Cards::glassCardShadow(m_selected, m_tint)); }

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Cards::paintGlassCard(p, rect(), m_cornerRadius, m_selected, m_tint, Theme::isDark(this));
}

GlossyCard::GlossyCard(qreal cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius) {}

void GlossyCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Cards::paintGlossyCard(p, rect(), m_cornerRadius, Theme::isDark(this));
}

// The parent must not be null. The layer covers all of it and is lowered beneath the siblings, so
// shadows fall behind the cards; the event filter keeps its size in step with the parent's.
CardShadowLayer::CardShadowLayer(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    lower();
}

// The card must already sit somewhere inside the layer's parent: its position is mapped through
// that parent, and the chain of widgets to watch is read only once, here. Cards sharing an
// ancestor are fine, as Qt keeps a filter installed only once per object.
void CardShadowLayer::track(GlossyCard* card)
{
    m_cards.append(card);
    // The card moves in this layer's parent when it or any widget between
    // them moves.
    for (QWidget* widget = card; widget && widget != parentWidget(); widget = widget->parentWidget())
        widget->installEventFilter(this);
    // By the time this signal arrives the QPointer is null, so refresh() drops the entry and
    // repaints the place its shadow held.
    connect(card, &QObject::destroyed, this, &CardShadowLayer::refresh);
    refresh();
}

void CardShadowLayer::setStrength(qreal strength)
{
    strength = std::clamp(strength, 0.0, 1.0);
    if (qFuzzyCompare(strength, m_strength))
        return;
    m_strength = strength;
    // Strength changes only the opacity, not where shadows lie, so the last known area is enough.
    update(m_painted);
}

QRect CardShadowLayer::shadowArea(const GlossyCard* card) const
{
    // Rounded up so that the soft outer edge stays inside the repainted area.
    const int reach = int(std::ceil(Shadow::extent(Cards::glossyCardShadow(Theme::isDark(card)))));
    const QRect inLayer(mapFrom(parentWidget(), card->mapTo(parentWidget(), QPoint(0, 0))), card->size());
    return inLayer.adjusted(-reach, -reach, reach, reach);
}

void CardShadowLayer::refresh()
{
    m_cards.removeAll(nullptr);
    QRegion area;
    for (const QPointer<GlossyCard>& card : m_cards) {
        // A card being destroyed is a plain widget by now: leave it out.
        if (qobject_cast<GlossyCard*>(card.data()) && card->isVisible())
            area += shadowArea(card);
    }
    // Repaints the old area and the new one: for a card moved 10 to the right, the first wipes the
    // shadow it left and the second draws it in place. Hidden cards add nothing to the new area,
    // so theirs are wiped as well.
    update(m_painted + area);
    m_painted = area;
}

bool CardShadowLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The filter only observes; returning false lets the widget handle its own event.
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::PaletteChange: // the shadow follows the theme
        refresh();
        break;
    default:
        break;
    }
    return false;
}

void CardShadowLayer::paintEvent(QPaintEvent*)
{
    if (m_strength <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_strength);
    for (const QPointer<GlossyCard>& card : m_cards) {
        // The same test as in refresh(), so that what is drawn matches the area recorded in
        // m_painted.
        if (!qobject_cast<GlossyCard*>(card.data()) || !card->isVisible())
            continue;
        const QRectF shape(mapFrom(parentWidget(), card->mapTo(parentWidget(), QPoint(0, 0))), card->size());
        Shadow::paint(p, Theme::continuousRoundedRect(shape, card->cornerRadius()),
                      Cards::glossyCardShadow(Theme::isDark(card)));
    }
}

WhiteReliefBox::WhiteReliefBox(qreal cornerRadius, const QColor& tint, bool hovering, QWidget* parent)
    : QWidget(parent), m_cornerRadius(cornerRadius), m_tint(tint), m_hover(new HoverState(this)),
      m_effect(makeEffect(this, cornerRadius))
{
    // Room is reserved for the full hover shadow from the start, so it does not have to grow
    // during the animation.
    m_effect->setReserve(Shadow::extent(Cards::whiteReliefShadow(tint, 1.0)));
    m_hover->setFollowsPointer(false);
    // Animation is off while the initial state is set, so the box appears in it at once instead of
    // easing in. The pointer is not followed until setFollowsPointer() asks for it; until then
    // setHovering() decides.
    m_hover->setAnimated(false);
    m_hover->setHovered(hovering);
    m_hover->setAnimated(true);
    connect(m_hover, &HoverState::changed, this, &WhiteReliefBox::refresh);
    // The signal was connected after the initial state was set, so the first shadow has to be
    // applied by hand.
    refresh();
}

void WhiteReliefBox::setFollowsPointer(bool follows)
{
    m_hover->setFollowsPointer(follows);
}

void WhiteReliefBox::setHovering(bool hovering) { m_hover->setHovered(hovering); }
bool WhiteReliefBox::isHovering() const { return m_hover->isHovered(); }

void WhiteReliefBox::setTint(const QColor& tint)
{
    m_tint = tint;
    refresh();
}

void WhiteReliefBox::refresh()
{
    // Runs at each change of the hover amount: the effect takes the new shadow, and the repaint
    // brings the border's tint along.
    m_effect->setShadow(Cards::whiteReliefShadow(m_tint, m_hover->hover()));
    update();
}

void WhiteReliefBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Cards::paintWhiteReliefBox(p, rect(), m_cornerRadius, m_tint, m_hover->hover(), Theme::isDark(this));
}
