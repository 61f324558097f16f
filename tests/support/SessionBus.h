#pragma once
#include <QString>

// A private D-Bus session bus for one test: a dbus-daemon of its own, ended
// when this goes away. Start it before anything in the process first uses
// the session bus (Qt keeps the first connection for the process's life).
class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool isRunning() const { return m_pid > 0 && !m_address.isEmpty(); }
    QString address() const { return m_address; }

private:
    int m_pid = 0;
    QString m_address;
};
