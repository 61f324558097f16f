/*
 * Shows, resizes and removes the link panel as the model's list of profiles changes. Each signal
 * copies the list and queues recevoir(), which leads to montrer() or fermer(); montrer() closes
 * the old panel first, so there is one current panel at most. The view reports its size back to
 * onTaille(), which animates the window. They share m_panneau, which is null whenever no panel is
 * current.
 */
#include "links/panel/LienPanneau.h"
#include "links/panel/LienChoixVue.h"
#include "links/panel/PanneauClavier.h"
#include "model/AppState.h"
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>

LienPanneau::LienPanneau(AppState& state, LocaleStore& locale, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_locale(locale)
{
    // Each list is delivered on a later pass of the event loop, in order.
    QPointer<LienPanneau> weak(this);
    connect(&m_state, &AppState::urlPickerProfilesChanged, this, [this, weak] {
        // Copied now, so that the queued call works on the list as it was when the signal came.
        const QStringList profiles = m_state.urlPickerProfiles();
        QMetaObject::invokeMethod(
            this,
            [weak, profiles] {
                if (weak)
                    weak->recevoir(profiles);
            },
            Qt::QueuedConnection);
    });
}

LienPanneau::~LienPanneau()
{
    fermer();
}

LienChoixVue* LienPanneau::vue() const
{
    return m_panneau ? m_panneau->findChild<LienChoixVue*>() : nullptr;
}

void LienPanneau::recevoir(const QStringList& profiles)
{
    if (profiles.isEmpty())
        fermer();
    else
        montrer();
}

void LienPanneau::montrer()
{
    // Every new list gets a new panel.
    fermer();

    QPointer<LienPanneau> weak(this);
    auto* vue = new LienChoixVue(m_state, m_locale, [weak](QSize size) {
        if (weak)
            weak->onTaille(size);
    });
    // Measured before the window exists, so that it opens at its full size and already centred.
    const QSize size = vue->tailleVoulue();
    auto* panneau = new PanneauClavier(vue);
    panneau->resize(size);

    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        panneau->move(frame.topLeft());
    }
    panneau->show();
    platform::showOnEveryDesktop(panneau->winId());
    panneau->activateWindow();
    vue->focusFirstRow();
    // Set last: until then onTaille() ignores any size report.
    m_panneau = panneau;
}

void LienPanneau::fermer()
{
    if (!m_panneau)
        return;
    PanneauClavier* panneau = m_panneau;
    // Cleared before hiding, so that code run by the hiding already finds the panel closed.
    // Deletion waits for the event loop, in case the panel is still handling an event.
    m_panneau = nullptr;
    panneau->hide();
    panneau->deleteLater();
}

void LienPanneau::onTaille(QSize size)
{
    if (!m_panneau)
        return;
    // Compared with where a running resize is heading, not where it is now.
    const QRect current = m_animation ? m_animation->endValue().toRect() : m_panneau->geometry();
    if (current.size() == size)
        return;
    if (m_animation)
        m_animation->stop();
    // Grow or shrink around the same centre.
    QRect target(QPoint(), size);
    target.moveCenter(current.center());
    // Starts from the geometry on screen, so an interrupted resize goes on without a jump. Growing
    // from 300 to 400 high moves the top up by 50. The panel owns the animation, which therefore
    // can't outlive it.
    auto* animation = new QPropertyAnimation(m_panneau, "geometry", m_panneau);
    animation->setDuration(150);
    animation->setStartValue(m_panneau->geometry());
    animation->setEndValue(target);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
