/*
 * Restores, saves and computes window positions. The main window's frame is read from the settings
 * as text, checked against the present screens and applied before an event filter starts to record
 * later moves. Secondary windows are centred over an anchor instead and nothing is stored for
 * them. Both ways end in clampedInto(), which keeps the result inside one screen's available area.
 */
#include "app/WindowPlaces.h"
#include "platform/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace WindowPlaces {

namespace {

// How much of a window's top must lie on a screen for the user to grab it.
constexpr int kGrabbableWidth = 120;
constexpr int kGrabbableHeight = 24;

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

// Shrinks before it moves: std::clamp needs its lower bound not above its upper one, which holds
// only once the rectangle fits. QRect::right() is left + width - 1, hence the + 1: in an area from
// 0 to 1919, a width of 800 allows a left edge up to 1120.
QRect clampedInto(QRect rect, const QRect& area)
{
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
    return rect;
}

// Gives a frame only for four whole numbers parted by single spaces; a doubled space makes an
// empty fifth part and the text is refused.
std::optional<QRect> readFrame()
{
    const auto text = platform::UserDefaults::standard().string(QString::fromLatin1(kMainWindowFrameKey));
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        // The bound keeps later sums of position and size far from integer overflow.
        if (!ok || std::abs(values[i]) > 100000)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

void writeFrame(const QRect& frame)
{
    const QString text = QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    auto& defaults = platform::UserDefaults::standard();
    // Hiding or closing without a move gives the same text, which then costs no write.
    if (defaults.string(QString::fromLatin1(kMainWindowFrameKey)) != text)
        defaults.setValue(QString::fromLatin1(kMainWindowFrameKey), text);
}

// Saves the frame a moment after the last move (a drag moves it many times),
// and at once when the window hides.
class PlaceKeeper : public QObject {
public:
    // A child of the window it watches, so it needs no other owner.
    explicit PlaceKeeper(QWidget& window) : QObject(&window), m_window(window)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(400);
        connect(&m_timer, &QTimer::timeout, this, [this] { save(); });
    }
    // Runs while the window is being destroyed; save() therefore uses only m_frame and never asks
    // m_window.
    ~PlaceKeeper() override
    {
        if (m_timer.isActive())
            save();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
            // Moves made before the window shows, or while it is minimised, are not places to
            // return to.
            if (m_window.isVisible() && !m_window.isMinimized()) {
                m_frame = m_window.frameGeometry();
                // Restarts the wait, so a drag is saved 400 ms after its last move.
                m_timer.start();
            }
            break;
        case QEvent::Close:
            if (m_window.isVisible() && !m_window.isMinimized())
                m_frame = m_window.frameGeometry();
            // Also stops the timer, so the Hide that follows a close finds nothing pending.
            save();
            break;
        case QEvent::Hide:
            // The window is no longer visible here: the frame kept at its last
            // move is the one to keep.
            if (m_timer.isActive())
                save();
            break;
        default:
            break;
        }
        // Only watches: the window still handles the event itself.
        return false;
    }

private:
    void save()
    {
        m_timer.stop();
        // A window never seen shown leaves the default, invalid rectangle, and the stored frame
        // stays.
        if (m_frame.isValid())
            writeFrame(m_frame);
    }

    QWidget& m_window;
    QTimer m_timer;
    QRect m_frame; // the last frame seen while shown
};

} // namespace

// Among the areas where the title bar can be grabbed, the one with the largest overlap wins, the
// first on a tie. With two 1920x1080 areas side by side, a 900x600 frame at 1800,100 overlaps them
// by 120x600 and 780x600: the right one wins and the corner moves to 1920,100.
std::optional<QPoint> restoredPosition(const QRect& savedFrame, const QList<QRect>& areas, QSize size)
{
    const QRect titleBar(savedFrame.topLeft(), QSize(savedFrame.width(), kGrabbableHeight));
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& area : areas) {
        const QRect overlap = area.intersected(savedFrame);
        const QRect grabbable = area.intersected(titleBar);
        // Half the title height (12) is enough, and a frame narrower than 120 must show its whole
        // width.
        if (grabbable.width() < std::min(kGrabbableWidth, savedFrame.width()) || grabbable.height() < kGrabbableHeight / 2)
            continue;
        const qint64 amount = qint64(overlap.width()) * overlap.height();
        if (!best || amount > bestOverlap) {
            best = &area;
            bestOverlap = amount;
        }
    }
    if (!best)
        return std::nullopt;
    return clampedInto(QRect(savedFrame.topLeft(), size), *best).topLeft();
}

// A 600x500 window over a 400x300 anchor in the area's top-left corner would start at negative
// coordinates; clamping brings it to 0,0.
QRect centredOver(const QRect& anchor, QSize size, const QRect& available)
{
    QRect rect(QPoint(), size);
    rect.moveCenter(anchor.center());
    return clampedInto(rect, available);
}

void rememberPlace(QWidget& window)
{
    if (const auto frame = readFrame())
        if (const auto position = restoredPosition(*frame, availableAreas(), frame->size()))
            window.move(*position);
    // Installed after the move above, so restoring is not itself recorded.
    window.installEventFilter(new PlaceKeeper(window));
}

// With a hidden anchor the window is centred in the primary screen's available area.
void placeOver(QWidget& window, const QWidget& anchor)
{
    const QScreen* screen = anchor.isVisible() ? anchor.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frameOfAnchor = anchor.isVisible() ? anchor.frameGeometry() : available;
    // The frame adds the window manager's border and title to the content's size.
    // Before the first show the frame is not known yet: room for a title bar.
    const QSize frameExtra = window.isVisible() ? window.frameGeometry().size() - window.size() : QSize(0, 32);
    const QSize size = window.size();
    const QRect placed = centredOver(frameOfAnchor, size + frameExtra, available);
    // Differs only when the area was too small. In a height of 1040, a 1100 high content with 32
    // for the title is cut to 1008; the minimum size still prevails.
    if (placed.size() != size + frameExtra)
        window.resize((placed.size() - frameExtra).expandedTo(window.minimumSize()));
    window.move(placed.topLeft());
}

} // namespace WindowPlaces
