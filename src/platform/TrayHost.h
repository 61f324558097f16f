#pragma once
#include <QObject>

namespace platform {

// Whether a tray host can show a status icon now: a StatusNotifier host
// registered with org.kde.StatusNotifierWatcher on the session bus, or an X
// system tray (XEmbed). The watcher is followed as it comes and goes, so an
// icon can appear when a desktop panel starts after the program.
//
// Asking the toolkit instead would fix its own answer at the first question
// and never show an icon for a host that appears later.
class TrayHost : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

    static TrayHost& shared();
    bool isAvailable() const { return m_available; }

signals:
    void availableChanged(bool available);

private:
    TrayHost();
    void refresh();
    bool statusNotifierHostRegistered() const;

    bool m_available = false;
};

} // namespace platform
