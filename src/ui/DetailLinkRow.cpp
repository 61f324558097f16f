/*
 * Draws a two-line button row by hand and leaves clicks, focus and keyboard handling to
 * QAbstractButton. What varies from row to row sits in m_look: setLook() replaces it whole,
 * sizeHint() derives the height from its two fonts, and paintEvent() places symbols and texts from
 * it. Both of these add up the same title, 1 px gap and subtitle, so a change to one must be made
 * in the other too.
 */
#include "ui/DetailLinkRow.h"

#include "style/Cards.h"
#include "style/Modifiers.h"
#include "style/Shadow.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr qreal kRadius = 12;
constexpr qreal kInsetX = 12;
constexpr qreal kInsetY = 9;
constexpr qreal kSpacing = 7;
constexpr qreal kSymbolSize = 15;
} // namespace

DetailLinkRow::DetailLinkRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Modifiers::pointingHandCursor(this);
    auto* effect = new SurfaceEffect(this);
    effect->setRoundedShape(kRadius);
    effect->setShadow(Shadow::Spec{Theme::black(0.1), 5, QPointF(0, 2)});
    effect->setReserve(8);
    setGraphicsEffect(effect);
}

void DetailLinkRow::setLook(const Look& look)
{
    m_look = look;
    setAccessibleName(look.title);
    // The fonts may have changed, and with them the height, so the layout has to ask sizeHint()
    // again.
    updateGeometry();
    update();
}

QSize DetailLinkRow::sizeHint() const
{
    // Fonts 16 and 13 high give 16 + 1 + 13 = 30, or 48 with the two 9 px insets.
    const qreal height = QFontMetricsF(m_look.titleFont).height() + 1 + QFontMetricsF(m_look.subtitleFont).height();
    return QSizeF(200, height + 2 * kInsetY).toSize();
}

QSize DetailLinkRow::minimumSizeHint() const { return QSize(120, sizeHint().height()); }

void DetailLinkRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.fillPath(Theme::continuousRoundedRect(box, kRadius), Qt::white);
    Cards::strokeInside(p, box, kRadius, hasFocus() ? 2.0 : 1.0,
                        hasFocus() ? Theme::withAlpha(Theme::blue(), 0.6) : m_look.border);

    qreal x = kInsetX;
    const qreal midY = height() / 2.0;
    Symbols::paint(p, m_look.symbol, QPointF(x + kSymbolSize / 2, midY), kSymbolSize, m_look.symbolColor);
    x += kSymbolSize + kSpacing;
    qreal right = width() - kInsetX;
    if (!m_look.trailingSymbol.isEmpty()) {
        Symbols::paint(p, m_look.trailingSymbol, QPointF(right - m_look.trailingSize / 2, midY), m_look.trailingSize,
                       m_look.trailingColor);
        right -= m_look.trailingSize + kSpacing;
    }
    // In a row 200 wide with an 11 px trailing symbol, the text runs from 12 + 15 + 7 = 34 to 188
    // - 18 = 170, so 136 px. The clamp keeps a very narrow row from getting a negative width.
    const qreal textWidth = std::max<qreal>(0, right - x);
    const QFontMetricsF titleMetrics(m_look.titleFont), subtitleMetrics(m_look.subtitleFont);
    const qreal textHeight = titleMetrics.height() + 1 + subtitleMetrics.height();
    const qreal top = midY - textHeight / 2;
    p.setFont(m_look.titleFont);
    p.setPen(m_look.titleColor);
    p.drawText(QRectF(x, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(m_look.title, Qt::ElideRight, textWidth));
    p.setFont(m_look.subtitleFont);
    p.setPen(m_look.subtitleColor);
    p.drawText(QRectF(x, top + titleMetrics.height() + 1, textWidth, subtitleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_look.subtitle, m_look.subtitleElide, textWidth));
}
