#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// A stand-in for a desktop panel's StatusNotifierWatcher with one host
// registered, on a bus of the test's choosing. Records the items that
// register with it.
class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredStatusNotifierItems)
public:
    explicit FakeStatusNotifierWatcher(const QDBusConnection& bus);
    ~FakeStatusNotifierWatcher() override;

    // Takes the well-known name (the panel appears) or gives it up (it goes).
    bool appear();
    void disappear();

    bool isStatusNotifierHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredStatusNotifierItems() const { return m_items; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString& service);

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QDBusConnection m_bus;
    QStringList m_items;
};
