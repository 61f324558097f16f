#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

// Hiding and showing the whole program, as the platform's application-level
// hide does: every visible window of ours goes away together and comes back
// together. Windows shown meanwhile are left alone.
class ApplicationHiding {
public:
    static ApplicationHiding& shared();

    bool isHidden() const { return m_hidden; }
    void hide();
    void unhide();

    // The program's ordinary windows (not menus, tooltips or other pop-ups).
    static QList<QWidget*> windows();

private:
    bool m_hidden = false;
    QList<QPointer<QWidget>> m_hiddenWindows;
};
