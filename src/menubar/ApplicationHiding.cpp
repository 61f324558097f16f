/*
 * Hides the program's visible ordinary windows as a group and later shows that same group again.
 * hide() remembers the windows it hid, and unhide() uses up that list.
 */
#include "menubar/ApplicationHiding.h"

#include <QApplication>

ApplicationHiding& ApplicationHiding::shared()
{
    static ApplicationHiding instance;
    return instance;
}

QList<QWidget*> ApplicationHiding::windows()
{
    QList<QWidget*> result;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop)
            result.append(w);
    }
    return result;
}

void ApplicationHiding::hide()
{
    for (QWidget* w : windows()) {
        if (w->isVisible()) {
            // Windows already hidden are not recorded, so unhide() does not reveal them. The
            // guarded pointer turns null if a window is destroyed meanwhile.
            m_hiddenWindows.append(w);
            w->hide();
        }
    }
    m_hidden = true;
}

void ApplicationHiding::unhide()
{
    if (!m_hidden)
        return;
    m_hidden = false;
    // Emptied before any show(), so code run by a window appearing finds a clean state.
    const auto hidden = std::exchange(m_hiddenWindows, {});
    for (const QPointer<QWidget>& w : hidden)
        if (w)
            w->show();
}
