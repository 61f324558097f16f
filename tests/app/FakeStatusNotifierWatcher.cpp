/*
 * Exports the object on the given bus for as long as it lives, while the well-known name comes and
 * goes separately, so the recorded items outlast a disappear() and a later appear().
 */
#include "FakeStatusNotifierWatcher.h"

#include <QDBusConnectionInterface>

FakeStatusNotifierWatcher::FakeStatusNotifierWatcher(const QDBusConnection& bus) : m_bus(bus)
{
    m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                             | QDBusConnection::ExportAllProperties);
}

FakeStatusNotifierWatcher::~FakeStatusNotifierWatcher()
{
    // The name is given up before the object, so nobody finds the name owned with nothing at its
    // path.
    disappear();
    m_bus.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

bool FakeStatusNotifierWatcher::appear()
{
    return m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void FakeStatusNotifierWatcher::disappear()
{
    m_bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service)
{
    m_items << service;
    emit StatusNotifierItemRegistered(service);
}

void FakeStatusNotifierWatcher::RegisterStatusNotifierHost(const QString&)
{
    emit StatusNotifierHostRegistered();
}
