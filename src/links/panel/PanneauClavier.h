#pragma once
#include <QPoint>
#include <QWidget>

// The link panel's window: frameless, floating above other windows, kept
// when closed, and able to take the keyboard so that Escape reaches it.
// Dragging its background moves it.
class PanneauClavier : public QWidget {
    Q_OBJECT
public:
    explicit PanneauClavier(QWidget* content);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_dragOffset;
    bool m_dragging = false;
};
