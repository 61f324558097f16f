/*
 * Draws a button with an optional leading symbol or short text, its title and a down chevron, and
 * opens a menu when clicked. sizeHint() and paintEvent() add up the same spacings from left to
 * right, so a change to one must be matched in the other or the content no longer fits. The
 * setters store what to show and then ask for a new layout, a repaint or both.
 */
#include "ui/PickerButton.h"

#include "style/Cards.h"
#include "style/Modifiers.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

namespace {
constexpr qreal kRadius = 12;
constexpr qreal kInsetX = 12;
constexpr qreal kInsetY = 8;
constexpr qreal kSpacing = 6;
constexpr qreal kSymbolSize = 12;
constexpr qreal kChevronSize = 9;

QFont titleFont() { return Theme::font(12.5, QFont::DemiBold, true); }
} // namespace

// Without a menu, a click does nothing. TabFocus lets the keyboard reach the button, while a mouse
// click does not give it focus or the focus ring.
PickerButton::PickerButton(const QColor& tint, QMenu* menu, QWidget* parent)
    : QAbstractButton(parent)
    , m_tint(tint)
    , m_menu(menu)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    Modifiers::premiumHover(this, kRadius, tint, 1.03);
    // Must come after premiumHover(), so that the effect looked up is the one in place by then. If
    // it is not a SurfaceEffect, the shadow setup is skipped.
    if (auto* effect = qobject_cast<SurfaceEffect*>(graphicsEffect())) {
        effect->setShadow(Cards::whiteReliefShadow(tint, 0));
        effect->setReserve(std::max(Shadow::extent(Cards::whiteReliefShadow(tint, 0)), 14.0));
    }
    Modifiers::pointingHandCursor(this);
    connect(this, &QAbstractButton::clicked, this, &PickerButton::openMenu);
}

// Symbol and leading text exclude each other: setting one clears the other, so the last call wins.
// Either can change the width, hence updateGeometry() as well as update().
void PickerButton::setSymbol(const QString& symbol, const QColor& color)
{
    m_symbol = symbol;
    m_symbolColor = color;
    m_leadingText.clear();
    updateGeometry();
    update();
}

void PickerButton::setLeadingText(const QString& text, qreal size)
{
    m_leadingText = text;
    m_leadingTextSize = size;
    m_symbol.clear();
    updateGeometry();
    update();
}

// The tint does not affect the size, so a repaint is enough.
void PickerButton::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

// Zero means that nothing leads the title, and sizeHint() then leaves out the gap as well. A
// symbol takes 12 + 2 = 14.
qreal PickerButton::leadingWidth() const
{
    if (!m_leadingText.isEmpty())
        return QFontMetricsF(Theme::font(m_leadingTextSize)).horizontalAdvance(m_leadingText);
    return m_symbol.isEmpty() ? 0 : kSymbolSize + 2;
}

QSize PickerButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    const qreal lead = leadingWidth();
    // With a symbol and a title 50 wide: 24 + (14 + 6) + 50 + 6 + 9 + 2 = 111.
    const qreal width = kInsetX * 2 + (lead > 0 ? lead + kSpacing : 0) + metrics.horizontalAdvance(text()) + kSpacing
        + kChevronSize + 2;
    const qreal height = kInsetY * 2 + std::max<qreal>(metrics.height(), m_leadingText.isEmpty() ? 0 : m_leadingTextSize + 4);
    // toSize() rounds to the nearest whole number and may round down; the extra pixel makes up for
    // that.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

void PickerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Cards::paintWhiteReliefBox(p, box, kRadius, m_tint, 0, false);
    if (hasFocus()) {
        p.setPen(QPen(Theme::withAlpha(Theme::blue(), 0.6), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Theme::continuousRoundedRect(box.adjusted(1, 1, -1, -1), kRadius - 1));
    }

    // x runs along the same parts as sizeHint(). With a symbol and a title 50 wide, the title
    // starts at 12 + 14 + 6 = 32 and the chevron's space at 32 + 50 + 6 = 88; its 11 and the right
    // inset of 12 end at 111.
    qreal x = kInsetX;
    const qreal midY = height() / 2.0;
    if (!m_leadingText.isEmpty()) {
        const QFont font = Theme::font(m_leadingTextSize);
        const qreal w = QFontMetricsF(font).horizontalAdvance(m_leadingText);
        p.setFont(font);
        p.setPen(Theme::label());
        // The rectangle is one pixel wider than the measured text, so that a fractional width does
        // not clip the last glyph.
        p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_leadingText);
        x += w + kSpacing;
    } else if (!m_symbol.isEmpty()) {
        Symbols::paint(p, m_symbol, QPointF(x + (kSymbolSize + 2) / 2, midY), kSymbolSize, m_symbolColor);
        x += kSymbolSize + 2 + kSpacing;
    }
    const QFontMetricsF metrics(titleFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    p.setFont(titleFont());
    p.setPen(Theme::label());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += textWidth + kSpacing;
    Symbols::paint(p, QStringLiteral("chevron.down"), QPointF(x + (kChevronSize + 2) / 2, midY + 0.5), kChevronSize,
                   Theme::secondaryLabel());
}

// The menu opens 4 pixels below the button's lower left corner. popup() returns at once, without
// waiting for a choice.
void PickerButton::openMenu()
{
    if (m_menu)
        m_menu->popup(mapToGlobal(QPoint(0, height() + 4)));
}
