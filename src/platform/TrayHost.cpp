/*
 * Combines two questions into one stored answer: a D-Bus call to the StatusNotifier watcher and a
 * lookup of the X tray's selection owner. The constructor subscribes to the watcher's notices
 * before it takes the first reading, so a change between the two steps still leads to a refresh.
 * Each notice runs refresh(), which asks both questions again and emits availableChanged only when
 * the answer differs. The X tray is looked at just at those moments, since it has no notice of its
 * own here.
 */
#include "platform/TrayHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace platform {

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

bool xembedTrayPresent()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S0";
    // The 1 asks for the atom only if it exists: a server on which no program ever used the name
    // answers XCB_ATOM_NONE, and the lookup ends there.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    // A running X tray shows itself by owning this selection. The reply may be null after a
    // connection error; free() accepts that.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool present = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    return present;
}

} // namespace

TrayHost& TrayHost::shared()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // already be gone.
    static TrayHost* instance = new TrayHost;
    return *instance;
}

TrayHost::TrayHost()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        const QString service = QLatin1String(kWatcherService);
        auto* watcher = new QDBusServiceWatcher(service, bus,
                                                QDBusServiceWatcher::WatchForRegistration
                                                    | QDBusServiceWatcher::WatchForUnregistration,
                                                this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &TrayHost::refresh);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &TrayHost::refresh);
        // A panel may start its watcher first and register as host a moment later.
        for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            bus.connect(QString(), kWatcherPath, service, QLatin1String(signal), this, SLOT(refresh()));
    }
    m_available = statusNotifierHostRegistered() || xembedTrayPresent();
}

bool TrayHost::statusNotifierHostRegistered() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QLatin1String(kWatcherService);
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(service, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << service << QStringLiteral("IsStatusNotifierHostRegistered");
    // Blocks the calling thread for up to 2000 ms; a timeout arrives as an error message and
    // counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its result in a D-Bus variant, so the bool must be unwrapped first;
    // another type ends as false.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

void TrayHost::refresh()
{
    const bool available = statusNotifierHostRegistered() || xembedTrayPresent();
    // The field already holds the new answer when the signal goes out, so a slot that calls
    // isAvailable() agrees with its argument.
    if (std::exchange(m_available, available) != available)
        emit availableChanged(available);
}

} // namespace platform
