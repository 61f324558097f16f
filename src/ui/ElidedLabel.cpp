/*
 * Keeps the whole text in m_full and gives QLabel only what fits, worked out again by refit() when
 * the text or the width changes.
 */
#include "ui/ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , m_mode(mode)
{
    // Names come from outside: never read them as markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setFullText(const QString& text)
{
    if (text == m_full && !QLabel::text().isEmpty())
        return;
    m_full = text;
    updateGeometry();
    refit();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(20, QFontMetrics(font()).height());
}

QSize ElidedLabel::sizeHint() const
{
    // Measures the whole text, not the cut one on show; otherwise a label once shortened would
    // never ask for its width back.
    return QSize(QFontMetrics(font()).horizontalAdvance(m_full) + 2, QFontMetrics(font()).height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit()
{
    const QString shown = QFontMetrics(font()).elidedText(m_full, m_mode, std::max(0, width()));
    QLabel::setText(shown);
    setToolTip(shown == m_full ? QString() : m_full);
}
