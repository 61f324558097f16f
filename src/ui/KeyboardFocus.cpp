/*
 * Records on each tracked widget, in a dynamic property, whether its current focus came from the
 * keyboard. An event filter writes the property on focus events and asks for a repaint; shows()
 * reads it back.
 */
#include "ui/KeyboardFocus.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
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
            const bool byKeyboard = event->type() == QEvent::FocusIn
                && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
            widget->setProperty(kProperty, byKeyboard);
            widget->update();
        }
        // False lets the widget still receive the event.
        return false;
    }
};

} // namespace

// The tracker is the widget's child and is deleted with it; a second call for the same widget
// would add a second filter.
void track(QWidget* widget) { widget->installEventFilter(new Tracker(widget)); }

bool shows(const QWidget* widget) { return widget->hasFocus() && widget->property(kProperty).toBool(); }

} // namespace KeyboardFocus
