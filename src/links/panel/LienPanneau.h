#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>

class AppState;
class LocaleStore;
#include "links/panel/PanneauClavier.h"
class LienChoixVue;
class QPropertyAnimation;

// The controller of the link-choice panel, one for the whole run. It watches
// the model's list of profiles to choose from: a non-empty list shows a new
// panel (replacing any shown), an empty one closes it. It keeps no state
// about the link itself.
class LienPanneau : public QObject {
    Q_OBJECT
public:
    LienPanneau(AppState& state, LocaleStore& locale, QObject* parent = nullptr);
    ~LienPanneau() override;

    // The panel on screen, none when closed.
    PanneauClavier* panneau() const { return m_panneau; }
    LienChoixVue* vue() const;

private:
    void recevoir(const QStringList& profiles);
    void montrer();
    void fermer();
    void onTaille(QSize size);

    AppState& m_state;
    LocaleStore& m_locale;
    QPointer<PanneauClavier> m_panneau;
    QPointer<QPropertyAnimation> m_animation;
};
