#include "app/CorvelleDelegate.h"
#include "model/AppState.h"
#include "platform/ActiveApplication.h"
#include "platform/Log.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QWidget>

QPointer<AppState> CorvelleDelegate::state;

namespace {

constexpr std::chrono::seconds kReopenRefusal{2};

bool hasVisibleWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && type != Qt::Tool && type != Qt::Popup && type != Qt::ToolTip)
            return true;
    }
    return false;
}

} // namespace

CorvelleDelegate::CorvelleDelegate(QObject* parent)
    : QObject(parent)
    , m_clock([] { return std::chrono::steady_clock::now(); })
{
}

void CorvelleDelegate::applicationWillFinishLaunching(platform::LinkChannel& channel)
{
    registerHandlers(channel);
}

void CorvelleDelegate::applicationDidFinishLaunching(platform::LinkChannel& channel)
{
    registerHandlers(channel);
}

void CorvelleDelegate::registerHandlers(platform::LinkChannel& channel)
{
    QPointer<CorvelleDelegate> weak(this);
    channel.setGetURLHandler([weak](const platform::GetURLEvent& event) {
        if (weak)
            weak->gererGetURL(event);
    });
    channel.setReopenHandler([weak] {
        if (weak)
            weak->handleReopen();
    });
    // A request to stop from the system ends the program as "Quit" does, so
    // that the link socket and its lock file go with it.
    platform::onTerminationRequest([] { QCoreApplication::quit(); });
    // Links the toolkit itself delivers as file-open events.
    if (qApp) {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }
}

void CorvelleDelegate::gererGetURL(const platform::GetURLEvent& event)
{
    m_dernierLien = m_clock();
    if (!event.directObject || event.directObject->isEmpty())
        return;
    const QUrl url(*event.directObject, QUrl::StrictMode);
    if (!url.isValid())
        return;
    if (!state)
        return;
    routeWebLink(url);
}

void CorvelleDelegate::application(const QList<QUrl>& urls)
{
    m_dernierLien = m_clock();
    for (const QUrl& url : urls) {
        if (state)
            routeWebLink(url);
    }
}

bool CorvelleDelegate::applicationShouldHandleReopen(bool) const
{
    return !m_dernierLien || m_clock() - *m_dernierLien > kReopenRefusal;
}

void CorvelleDelegate::routeWebLink(const QUrl& url)
{
    // Profiles are browsers: only web pages go to them. Anything else (a file,
    // a script, an argument in disguise) stops here.
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        platform::log(scheme.isEmpty() ? QStringLiteral("Lien ignoré : pas d'adresse web")
                                       : QStringLiteral("Lien ignoré : schéma « %1 » non pris en charge").arg(scheme));
        return;
    }
    // The application whose window is active sent the link (it asked the
    // desktop to open it); asked only when a rule looks at it.
    std::optional<links::SourceApplication> source;
    if (state->linkRulesUseSource()) {
        if (const auto active = platform::activeApplication())
            source = links::SourceApplication{active->names()};
    }
    state->route(url, source ? &*source : nullptr);
}

void CorvelleDelegate::handleReopen()
{
    const bool visible = hasVisibleWindows();
    if (applicationShouldHandleReopen(visible))
        emit reopenAccepted(visible);
}

bool CorvelleDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
        if (url.isValid() && !url.isEmpty()) {
            application({url});
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
