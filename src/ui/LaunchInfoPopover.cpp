/*
 * Draws a speech bubble with a title, a wrapped body and an arrow at the bottom. setTexts() fills
 * and resizes it; showAbove() then works out the position and the arrow's place, which
 * bubblePath() turns into the outline. Painting and the X11 mask share that outline, so they agree
 * on the shape.
 */
#include "ui/LaunchInfoPopover.h"

#include "style/Symbols.h"
#include "style/Theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 340;
constexpr int kArrow = 9;
constexpr qreal kRadius = 12;
} // namespace

LaunchInfoPopover::LaunchInfoPopover(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_title(new QLabel(this))
    , m_body(new QLabel(this))
{
    // A click on the info button while the note is open closes it and must
    // not open it again straight away.
    setAttribute(Qt::WA_NoMouseReplay);
    // Leaves the area around the bubble and beside the arrow see-through, as paintEvent() fills
    // the outline alone.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth);

    auto* icon = new QLabel(this);
    icon->setPixmap(Symbols::icon(QStringLiteral("info.circle.fill"), Theme::blue(), 16).pixmap(16, 16));
    m_title->setFont(Theme::font(14, QFont::Bold, true));
    m_body->setFont(Theme::font(12, QFont::Normal, true));
    m_body->setWordWrap(true);
    QPalette bodyPalette = m_body->palette();
    bodyPalette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_body->setPalette(bodyPalette);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(icon);
    titleLine->addWidget(m_title, 1);

    auto* column = new QVBoxLayout(this);
    // The bottom margin is 16 + 9 = 25, because the lowest 9 pixels belong to the arrow and not to
    // the bubble.
    column->setContentsMargins(16, 16, 16, 16 + kArrow);
    column->setSpacing(10);
    column->addLayout(titleLine);
    column->addWidget(m_body);
}

void LaunchInfoPopover::setTexts(const QString& title, const QString& body)
{
    m_title->setText(title);
    // Line spacing 2 above the font's own.
    m_body->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                        .arg(QFontMetrics(m_body->font()).lineSpacing() + 2)
                        .arg(body.toHtmlEscaped()));
    // The label holds HTML with the body escaped, so the original text is kept beside it for
    // body() to return.
    m_body->setProperty("plainText", body);
    adjustSize();
}

QString LaunchInfoPopover::title() const { return m_title->text(); }
QString LaunchInfoPopover::body() const { return m_body->property("plainText").toString(); }

void LaunchInfoPopover::showAbove(QWidget* anchor)
{
    // Must come before the position is worked out, which uses the final width and height.
    adjustSize();
    const QPoint anchorTop = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0));
    QPoint topLeft(anchorTop.x() - width() / 2, anchorTop.y() - height() - 2);
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the note on the screen. With an area from 0 to 1919 and an anchor middle at 1800,
        // the left edge would be 1800 - 170 = 1630 and is pulled back to 1919 - 340 = 1579. The
        // inner max keeps the upper bound from falling below the lower one on a screen narrower
        // than the note.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
    }
    // Taken after the clamp, so the arrow still points at the anchor when the note has been
    // shifted: 1800 - 1579 = 221 in that example.
    m_arrowX = anchorTop.x() - topLeft.x();
    // The arrow may have moved without a change of size, in which case resizeEvent() would not
    // renew the mask.
    applyMask();
    move(topLeft);
    show();
}

QPainterPath LaunchInfoPopover::bubblePath() const
{
    // The half pixel on each side keeps the 1-pixel outline inside the widget.
    const QRectF bubble = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kArrow);
    QPainterPath path = Theme::continuousRoundedRect(bubble, kRadius);
    QPainterPath arrow;
    // Keeps the arrow's base off the rounded corners: at width 340 its middle stays between 21 and
    // 319.
    const qreal x = std::clamp(m_arrowX, kRadius + kArrow, width() - kRadius - kArrow);
    // The base starts 1 pixel inside the bubble so that the two shapes overlap and unite into one
    // outline with no line between them.
    arrow.moveTo(x - kArrow, bubble.bottom() - 1);
    arrow.lineTo(x, bubble.bottom() + kArrow);
    arrow.lineTo(x + kArrow, bubble.bottom() - 1);
    arrow.closeSubpath();
    return path.united(arrow);
}

void LaunchInfoPopover::applyMask()
{
    // Without a compositor X11 shows the transparent corners black: clip them.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        setMask(QRegion(bubblePath().toFillPolygon().toPolygon()));
}

void LaunchInfoPopover::resizeEvent(QResizeEvent* event)
{
    applyMask();
    QWidget::resizeEvent(event);
}

void LaunchInfoPopover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubblePath();
    p.setPen(QPen(Theme::black(0.12), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
}

void LaunchInfoPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit hidden();
}
