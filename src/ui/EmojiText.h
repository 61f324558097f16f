#pragma once
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// Emoji drawn in the machine's colour-emoji font.
namespace EmojiText {

// The colour-emoji font at `size` points (the application font when none is installed).
QFont font(qreal size);

// Draws `text` at `size` points centred on `center`. A pen is always set:
// Qt draws no glyph, not even a colour one, with Qt::NoPen.
void paint(QPainter& painter, const QString& text, const QPointF& center, qreal size);

} // namespace EmojiText
