#include "ui/EmojiText.h"

#include "style/Theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace EmojiText {

QFont font(qreal size)
{
    QFont f = Theme::font(size);
    static const bool installed = QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji"));
    if (installed)
        f.setFamilies({QStringLiteral("Noto Color Emoji"), f.family()});
    return f;
}

void paint(QPainter& painter, const QString& text, const QPointF& center, qreal size)
{
    if (text.isEmpty())
        return;
    painter.save();
    const QFont f = font(size);
    painter.setFont(f);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(f, painter.device());
    const QRectF box = metrics.tightBoundingRect(text);
    // Centre the glyph's own box rather than the line box: emoji sit high in their line.
    const QPointF origin = center - box.center();
    painter.drawText(origin, text);
    painter.restore();
}

} // namespace EmojiText
