/*
 * Paints a fading veil over its parent with a gently swelling card in the middle. present() stores
 * the content, blurs the backdrop and starts two animations: m_fade drives m_opacity and m_breath
 * drives m_pulse, and each new value asks for a repaint. paintEvent() derives the whole picture
 * from those two numbers, the content and the spinner's clock. dismiss() runs the fade backwards,
 * and the end of that fade stops the breath and hides the widget.
 */
#include "ui/LaunchSplash.h"

#include "style/Cards.h"
#include "style/Shadow.h"
#include "style/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kAvatarSize = 120;
constexpr qreal kCardInset = 44;
constexpr qreal kCardRadius = 28;
constexpr qreal kOuterInset = 40;
constexpr qreal kStackSpacing = 22;
constexpr qreal kTextSpacing = 5;
// Half a breath; the animation's duration is twice this.
constexpr int kBreathMs = 1100;

QFont openingFont() { return Theme::font(13, QFont::DemiBold, true); }
QFont nameFont() { return Theme::font(24, QFont::Bold, true); }
QFont hintFont() { return Theme::font(11.5, QFont::Medium, true); }

// The gradient of the window's title, over the given box.
QLinearGradient titleGradient(const QRectF& box)
{
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0.17, 0.16, 0.32));
    gradient.setColorAt(1, QColor::fromRgbF(0.44, 0.29, 0.72));
    return gradient;
}

// Draws eight spokes 45 degrees apart, their opacity rising from 0.2 to 0.9 so that the brightest
// seems to lead the turn. At radius 7 a spoke runs from 3.15 to 7 from the centre.
void drawSpinner(QPainter& p, const QPointF& center, qreal radius, qreal angle)
{
    p.save();
    p.translate(center);
    p.rotate(angle);
    for (int i = 0; i < 8; ++i) {
        p.setPen(QPen(Theme::withAlpha(Theme::secondaryLabel(), 0.2 + 0.1 * i), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius));
        p.rotate(45);
    }
    p.restore();
}

} // namespace

LaunchSplash::LaunchSplash(QWidget* parent)
    : QWidget(parent)
    , m_breath(new QVariantAnimation(this))
    , m_fade(new QVariantAnimation(this))
{
    hide();
    // Blocks the window underneath while it is shown.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);

    // One breath in and out per 2 × 1.1 s, eased both ways, for ever.
    m_breath->setStartValue(0.0);
    m_breath->setEndValue(1.0);
    m_breath->setDuration(2 * kBreathMs);
    m_breath->setLoopCount(-1);
    connect(m_breath, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        // Folds the steady run from 0 to 1 into a rise and a fall: t = 0.25 gives 0.5, t = 0.5
        // gives 1 and t = 0.75 gives 0.5 again, before easing. Both ends give the same value, so
        // the endless loop has no jump.
        m_pulse = Theme::easeInOut(t < 0.5 ? t * 2 : (1 - t) * 2);
        update();
    });

    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // A finished fade-in ends at 1 and passes by here; only a completed fade-out hides the
        // veil. A fade cut short by stop() doesn't emit finished, so presenting again during a
        // fade-out doesn't hide it.
        if (m_opacity <= 0.0) {
            m_breath->stop();
            hide();
        }
    });
}

void LaunchSplash::present(const Content& content, const QImage& backdrop)
{
    m_content = content;
    m_backdrop = backdrop;
    if (!m_backdrop.isNull()) {
        // The thin material: the window softly blurred under a white wash.
        Shadow::blur(m_backdrop, 14 * m_backdrop.devicePixelRatio());
    }
    m_frozen = false;
    // Takes the parent's size as it is at this moment; without a parent the veil keeps its own
    // size.
    setGeometry(parentWidget() ? parentWidget()->rect() : rect());
    raise();
    show();
    // Takes the keyboard focus away from the widgets under the veil, so that typing doesn't reach
    // them.
    setFocus();
    m_fade->stop();
    m_fade->setDuration(350);
    // Starts from the present opacity, not from 0, so a veil caught halfway through its fade-out
    // brightens again without a jump.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(1.0);
    m_fade->start();
    // The flag is set once and not cleared again, so the spinner's clock starts with the first
    // showing and runs on through later ones.
    if (!m_pulsing) {
        m_pulsing = true;
        m_spin.start();
    }
    // A breath still running from an earlier showing goes on from where it is.
    if (m_breath->state() != QAbstractAnimation::Running)
        m_breath->start();
}

void LaunchSplash::setContent(const Content& content)
{
    m_content = content;
    // A repaint is enough, as the card's size is measured from the texts on each paint.
    update();
}

void LaunchSplash::dismiss()
{
    if (!isVisible())
        return;
    m_fade->stop();
    m_fade->setDuration(250);
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(0.0);
    m_fade->start();
}

void LaunchSplash::freezeForPicture(qreal pulse)
{
    m_frozen = true;
    // Both animations stop before the values are set, so neither can overwrite them afterwards.
    // The frozen flag holds the spinner at angle 0 until the next present().
    m_fade->stop();
    m_breath->stop();
    m_opacity = 1.0;
    m_pulse = pulse;
    update();
}

// Returns the card centred in the widget, and through contentHeight the height of its content
// without the insets. The text column is as wide as its widest line, but at least the avatar's 120
// and at most the window less 2 × (40 + 44) = 168. In a window 1000 wide the limit is 832; with a
// widest line of 300 the card is 300 + 88 = 388 wide.
QRectF LaunchSplash::cardRect(qreal& contentHeight) const
{
    const QFontMetricsF opening(openingFont()), name(nameFont()), hint(hintFont());
    const qreal hintWidth = 16 + 8 + hint.horizontalAdvance(m_content.hint);
    const qreal maxTextWidth = width() - 2 * (kOuterInset + kCardInset);
    const qreal textWidth = std::min(maxTextWidth, std::max({kAvatarSize, opening.horizontalAdvance(m_content.openingLine),
                                                             name.horizontalAdvance(m_content.name), hintWidth}));
    contentHeight = kAvatarSize + kStackSpacing + opening.height() + kTextSpacing + name.height() + kStackSpacing
        + std::max<qreal>(16, hint.height());
    const QSizeF size(textWidth + 2 * kCardInset, contentHeight + 2 * kCardInset);
    return QRectF(QPointF(0, 0), size).translated(QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2));
}

void LaunchSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_opacity);

    if (!m_backdrop.isNull())
        p.drawImage(rect(), m_backdrop);
    p.fillRect(rect(), Theme::white(0.55));

    qreal contentHeight = 0;
    const QRectF card = cardRect(contentHeight);
    const qreal cardScale = Theme::lerp(0.96, 1.0, m_pulse);
    p.save();
    // Moving to the centre, scaling and moving back makes the card grow about its middle instead
    // of the window's corner.
    p.translate(card.center());
    p.scale(cardScale, cardScale);
    p.translate(-card.center());
    const QPainterPath cardShape = Theme::continuousRoundedRect(card, kCardRadius);
    Shadow::paint(p, cardShape, Cards::glossyCardShadow(false));
    Cards::paintGlossyCard(p, card, kCardRadius, false);

    // From here y walks down the card row by row. The steps must match the sum in cardRect(), or
    // the content no longer fits the card.
    qreal y = card.top() + kCardInset;
    // The avatar and its coloured glow.
    const QRectF avatarRect(card.center().x() - kAvatarSize / 2, y, kAvatarSize, kAvatarSize);
    // Multiplies with the card's own scale: at pulse 0 the avatar is drawn at 0.94 × 0.96, about
    // 0.90 of its size, and at pulse 1 at 1.06.
    const qreal avatarScale = Theme::lerp(0.94, 1.06, m_pulse);
    p.save();
    p.translate(avatarRect.center());
    p.scale(avatarScale, avatarScale);
    p.translate(-avatarRect.center());
    QPainterPath circle;
    circle.addEllipse(avatarRect);
    Shadow::paint(p, circle, Shadow::Spec{Theme::withAlpha(m_content.glow, 0.5), Theme::lerp(14, 26, m_pulse), {0, 6}});
    p.drawImage(avatarRect, m_content.avatar);
    p.restore();
    y += kAvatarSize + kStackSpacing;

    const qreal textLeft = card.left() + kCardInset;
    const qreal textWidth = card.width() - 2 * kCardInset;
    p.setFont(openingFont());
    p.setPen(Theme::secondaryLabel());
    const QFontMetricsF opening(openingFont());
    p.drawText(QRectF(textLeft, y, textWidth, opening.height()), Qt::AlignCenter, m_content.openingLine);
    y += opening.height() + kTextSpacing;

    const QFontMetricsF nameMetrics(nameFont());
    const QRectF nameBox(textLeft, y, textWidth, nameMetrics.height());
    p.setFont(nameFont());
    // A pen with a gradient brush colours the letters themselves; the gradient spans the name's
    // box, so it runs from top to bottom of this one line.
    p.setPen(QPen(QBrush(titleGradient(nameBox)), 1));
    p.drawText(nameBox, Qt::AlignCenter, nameMetrics.elidedText(m_content.name, Qt::ElideRight, textWidth));
    y += nameMetrics.height() + kStackSpacing;

    const QFontMetricsF hint(hintFont());
    const qreal lineHeight = std::max<qreal>(16, hint.height());
    // Spinner (16), gap (8) and hint are centred as one group. A hint too long for the column is
    // cut with an ellipsis in the 24 pixels less that remain.
    const qreal lineWidth = std::min(textWidth, 16 + 8 + hint.horizontalAdvance(m_content.hint));
    const qreal lineLeft = card.center().x() - lineWidth / 2;
    // 0.36 degrees per millisecond is one turn a second: 250 ms give 90 degrees. The spinner has
    // no timer of its own and moves because the breath keeps asking for repaints.
    const qreal angle = m_frozen ? 0 : std::fmod(m_spin.elapsed() * 0.36, 360.0);
    drawSpinner(p, QPointF(lineLeft + 8, y + lineHeight / 2), 7, angle);
    p.setFont(hintFont());
    p.setPen(Theme::secondaryLabel());
    p.drawText(QRectF(lineLeft + 24, y, lineWidth - 24, lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
               hint.elidedText(m_content.hint, Qt::ElideRight, lineWidth - 24));
    p.restore();
}
