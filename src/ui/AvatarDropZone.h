#pragma once
#include <QWidget>

#include <functional>

class ProfileAvatar;
class QMimeData;

// Holds the detail pane's avatar and takes pictures dropped on it: files and
// image data. While an acceptable drag hovers, a ring in the accent colour
// is drawn over the avatar.
class AvatarDropZone : public QWidget {
    Q_OBJECT
public:
    AvatarDropZone(ProfileAvatar* avatar, qreal size, QWidget* parent = nullptr);

    // Answers whether a drop was taken; set by the owner.
    std::function<bool(const QMimeData*)> onDrop;

    bool dropTargeted() const { return m_targeted; }
    static bool carriesPicture(const QMimeData* data);
    // The margin kept around the avatar for its shadow.
    static int shadowRoom(qreal size);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void setTargeted(bool targeted);
    ProfileAvatar* m_avatar;
    QWidget* m_ring;
    qreal m_size;
    bool m_targeted = false;
};
