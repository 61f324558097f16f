/*
 * Paints a raised white button by hand, as a profile row or as a centred bar button. The setters
 * and the enter and leave events change the stored look and ask for a repaint; paintEvent() then
 * draws shadow, body, border and content in that order. The pressed state and the text come from
 * QAbstractButton. Sizes follow the label font, whose height is also the side of the symbol, so
 * sizeHint() and paintEvent() must use the same insets and spacing.
 */
#include "links/panel/ReliefButton.h"
#include "links/panel/PanelPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kInsetH = 15;
constexpr int kInsetV = 9;
constexpr int kSpacing = 10;
constexpr int kAvatar = 26;
constexpr int kShadow = 3; // room below the body for its shadow
constexpr qreal kRadius = 12;

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

ReliefButton::ReliefButton(Layout layout, const QColor& tint, QWidget* parent)
    : QAbstractButton(parent)
    , m_layout(layout)
    , m_tint(tint)
    , m_font(PanelPainting::roundedFont(13, QFont::DemiBold))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void ReliefButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void ReliefButton::setAvatar(const Avatar& avatar)
{
    m_avatar = avatar;
    update();
}

void ReliefButton::setLabelFont(const QFont& font)
{
    m_font = font;
    // The size hints are computed from this font, so the layout has to ask for them again; the
    // symbol and avatar setters leave the size alone and just repaint.
    updateGeometry();
    update();
}

QSize ReliefButton::sizeHint() const
{
    // With a font 16 pixels high, a row is max(26, 16) + 2 * 9 + 3 = 47 high and a bar button 16 +
    // 18 + 3 = 37.
    const QFontMetrics metrics(m_font);
    const int symbol = metrics.height();
    if (m_layout == Layout::row) {
        const int content = qMax(kAvatar, metrics.height());
        return {2 * kInsetH + kAvatar + kSpacing + metrics.horizontalAdvance(text()) + kSpacing + symbol,
                content + 2 * kInsetV + kShadow};
    }
    return {2 * kInsetH + symbol + 6 + metrics.horizontalAdvance(text()), metrics.height() + 2 * kInsetV + kShadow};
}

QSize ReliefButton::minimumSizeHint() const
{
    // The width may shrink to the two insets because paintEvent() shortens the text; the height
    // may not shrink.
    return {2 * kInsetH, sizeHint().height()};
}

void ReliefButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ReliefButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ReliefButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Keeps a margin for the border stroke at the sides and kShadow pixels below. When pressed,
    // the body loses 1.5% on each side: 200 pixels wide becomes 194.
    QRectF body = QRectF(rect()).adjusted(1, 0.5, -1, -kShadow);
    if (isDown())
        body = body.adjusted(body.width() * 0.015, body.height() * 0.015, -body.width() * 0.015, -body.height() * 0.015);

    // Shadow: a few widening translucent layers below the body.
    const QColor shadow = m_hovered ? withAlpha(m_tint, 0.28) : QColor(0, 0, 0, 36);
    painter.setPen(Qt::NoPen);
    // Drawn from the widest and faintest layer to the narrowest and strongest. Layer 3 has a
    // quarter of the shadow's alpha and sits 2.4 pixels down, inside the 3 kept free; layer 1 has
    // half of it and sits 0.8 down.
    for (int i = 3; i >= 1; --i) {
        painter.setBrush(withAlpha(shadow, shadow.alphaF() / (i + 1)));
        painter.drawRoundedRect(body.translated(0, i * 0.8).adjusted(-i * 0.3, 0, i * 0.3, 0), kRadius, kRadius);
    }

    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    // The opaque fill covers the shadow layers under the body, leaving just their edges in view,
    // so it must come after them.
    painter.fillPath(shape, Qt::white);
    painter.setPen(QPen(withAlpha(m_tint, m_hovered ? 0.35 : 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const QFontMetrics metrics(m_font);
    painter.setFont(m_font);
    painter.setPen(QColor(0, 0, 0, 217));
    const QRectF inner = body.adjusted(kInsetH, 0, -kInsetH, 0);
    const qreal symbolSize = metrics.height();

    if (m_layout == Layout::row) {
        const QRectF avatar(inner.left(), body.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
        QPainterPath circle;
        circle.addEllipse(avatar);
        if (m_avatar.photo && !m_avatar.photo->isNull()) {
            // The clip to the circle must be undone, or the label and symbol drawn later would be
            // cut away.
            painter.save();
            painter.setClipPath(circle);
            const QImage photo = m_avatar.photo->scaled(avatar.size().toSize() * devicePixelRatioF(),
                                                        Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Takes the middle of the enlarged photo, in device pixels, so that a photo that is
            // not square loses equal parts on both sides.
            const QRectF source((photo.width() - avatar.width() * devicePixelRatioF()) / 2,
                                (photo.height() - avatar.height() * devicePixelRatioF()) / 2,
                                avatar.width() * devicePixelRatioF(), avatar.height() * devicePixelRatioF());
            painter.drawImage(avatar, photo, source);
            painter.restore();
        } else {
            painter.fillPath(circle, m_avatar.colour ? *m_avatar.colour : QColor::fromRgbF(0.56f, 0.56f, 0.58f, 0.4f));
        }
        const QRectF symbol(inner.right() - symbolSize, body.center().y() - symbolSize / 2, symbolSize, symbolSize);
        // In a button 200 wide with a 16-pixel symbol, the avatar spans 16 to 42 and the symbol
        // 168 to 184, so the label starts at 52 and is 168 - 10 - 42 - 10 = 106 wide.
        const QRectF label(avatar.right() + kSpacing, body.top(), symbol.left() - kSpacing - avatar.right() - kSpacing,
                           body.height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text(), Qt::ElideRight, int(label.width())));
        PanelPainting::drawSymbol(painter, symbol, m_symbol, m_tint);
        return;
    }

    // Symbol, gap of 6 and text are centred as one block. In a button 200 wide with a 16-pixel
    // symbol and 60 pixels of text, the block is 82 wide and starts at 100 - 41 = 59. A longer
    // text is held to the room left inside the insets.
    const qreal textWidth = qMin<qreal>(metrics.horizontalAdvance(text()), inner.width() - symbolSize - 6);
    const qreal total = symbolSize + 6 + textWidth;
    const qreal left = body.center().x() - total / 2;
    PanelPainting::drawSymbol(painter, QRectF(left, body.center().y() - symbolSize / 2, symbolSize, symbolSize),
                              m_symbol, m_tint);
    painter.drawText(QRectF(left + symbolSize + 6, body.top(), textWidth + 1, body.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text(), Qt::ElideRight, int(textWidth + 1)));
}
