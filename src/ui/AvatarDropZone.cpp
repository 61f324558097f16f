/*
 * Wraps the avatar in a larger widget that accepts picture drags. Entering, leaving and dropping
 * all go through setTargeted(), which keeps the flag and the ring in step, and onDrop decides
 * whether the dropped data is taken.
 */
#include "ui/AvatarDropZone.h"

#include "style/Theme.h"
#include "ui/ProfileAvatar.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QtMath>

namespace {

// The ring over the avatar while a drag hovers: a circle stroked inside its edge.
class DropRing : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::blue(), 3));
        p.setBrush(Qt::NoBrush);
        // Half the pen's width of 3 is inset, so the stroke is not cut off at the widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

} // namespace

AvatarDropZone::AvatarDropZone(ProfileAvatar* avatar, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_avatar(avatar)
    , m_ring(new DropRing(this))
    , m_size(size)
{
    setAcceptDrops(true);
    // Room for the avatar's shadow (radius 0.14 × size, 2 down).
    const int room = shadowRoom(size);
    setFixedSize(qRound(size) + 2 * room, qRound(size) + 2 * room);
    avatar->setParent(this);
    avatar->move(room, room);
    m_ring->setGeometry(room, room, qRound(size), qRound(size));
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring->hide();
}

int AvatarDropZone::shadowRoom(qreal size)
{
    // A size of 96 gives 17, making the whole zone 130 wide.
    return qCeil(size * 0.17);
}

bool AvatarDropZone::carriesPicture(const QMimeData* data)
{
    // Any URL passes here; its content is left to onDrop.
    return data && (data->hasImage() || data->hasUrls());
}

void AvatarDropZone::setTargeted(bool targeted)
{
    m_targeted = targeted;
    m_ring->setVisible(targeted);
    // The avatar became a child after the ring and would otherwise cover it.
    m_ring->raise();
}

void AvatarDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    if (carriesPicture(event->mimeData())) {
        event->acceptProposedAction();
        setTargeted(true);
    }
}

void AvatarDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void AvatarDropZone::dropEvent(QDropEvent* event)
{
    // A drop arrives in place of a leave event, so the ring must be hidden here too.
    setTargeted(false);
    if (onDrop && onDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AvatarDropZone::paintEvent(QPaintEvent*) {}
