/*
 * Keeps one flag per widget, as a dynamic property, saying whether its focus came from the
 * keyboard. The tracker writes it on focus changes, showOn() sets it directly, and paintRing()
 * draws only when shows() finds both the flag and the focus.
 */
#include "style/KeyboardFocus.h"
#include "style/Theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace KeyboardFocus {

namespace {

constexpr const char* kProperty = "corvelleKeyboardFocus";

class Tracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // The window going to the back and coming back changes nothing of
            // how the focus was given: a ring shown before shows again.
            if (reason != Qt::ActiveWindowFocusReason) {
                // A FocusOut always gives false here, so losing the focus within the window clears
                // the mark.
                const bool byKeyboard = event->type() == QEvent::FocusIn
                    && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                        || reason == Qt::ShortcutFocusReason);
                widget->setProperty(kProperty, byKeyboard);
            }
            widget->update();
        }
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }
};

} // namespace

void track(QWidget* widget) { widget->installEventFilter(new Tracker(widget)); }

void showOn(QWidget* widget)
{
    // A focus change on a tracked widget rewrites this property, so the mark goes on after the
    // focus is given.
    widget->setProperty(kProperty, true);
    widget->update();
}

// The flag outlives a window's deactivation, hence the separate focus check; a property never set
// reads as false.
bool shows(const QWidget* widget) { return widget->hasFocus() && widget->property(kProperty).toBool(); }

void paintRing(QPainter& painter, const QWidget& widget, const QPainterPath& shape, const QColor& color)
{
    if (!shows(&widget))
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color.isValid() ? color : Theme::withAlpha(Theme::blue(), 0.8), 2));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace KeyboardFocus
