/*
 * Wraps one content widget in a frameless, translucent window that stays on top, and lets a
 * left-button drag move it. A press records the pointer's offset from the window's corner, later
 * moves keep that offset, and a release ends the drag. On X11 each resize also cuts the window to
 * its rounded shape.
 */
#include "links/panel/PanneauClavier.h"
#include "style/Theme.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace {
constexpr qreal kCornerRadius = 22;
}

PanneauClavier::PanneauClavier(QWidget* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowTitle(QStringLiteral("Corvelle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The content's size hints put no limits on the window, so its size is whatever its owner
    // sets.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(content);
}

void PanneauClavier::resizeEvent(QResizeEvent* event)
{
    // Without a compositor X11 shows the transparent corners black: clip them.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QWidget::resizeEvent(event);
    const QPainterPath shape = Theme::continuousRoundedRect(QRectF(rect()), kCornerRadius);
    // A mask does not follow the window's size, so it is rebuilt at each resize.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void PanneauClavier::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // With the window at (100, 50), a press at (130, 70) gives (30, 20); moving the pointer to
        // (230, 90) then puts the window at (200, 70).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QWidget::mousePressEvent(event);
}

void PanneauClavier::mouseMoveEvent(QMouseEvent* event)
{
    // The button state is tested too, so a release that went elsewhere does not leave the window
    // following the pointer.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void PanneauClavier::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
