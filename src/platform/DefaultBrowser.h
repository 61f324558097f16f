#pragma once
#include <QObject>
#include <QString>

class QProcess;

namespace platform {

// Whether the desktop sends web links to one desktop entry, and making it so,
// through the desktop's own `xdg-settings` (which knows every desktop's place
// for that setting). Both run as background processes: `set` waits seconds on
// some desktops, and the window stays responsive meanwhile.
class DefaultBrowserSetting : public QObject {
    Q_OBJECT
public:
    enum class State { unknown, isDefault, notDefault };

    explicit DefaultBrowserSetting(QString desktopEntryName, QObject* parent = nullptr);
    ~DefaultBrowserSetting() override;

    State state() const { return m_state; }
    bool busy() const { return m_process != nullptr; }

    // Asks the desktop again; stateChanged() follows when the answer differs.
    // A missing or failing tool leaves the state unknown (nothing offered).
    void refresh();
    // Makes the entry the default web browser, then asks again. finished()
    // tells the outcome, with the tool's own words when it failed.
    void makeDefault();

signals:
    void stateChanged();
    void finished(bool succeeded, const QString& detail);

private:
    void run(const QStringList& arguments, bool setting);
    void settle(State state);

    QString m_entry;
    State m_state = State::unknown;
    QProcess* m_process = nullptr;
    bool m_refreshAfter = false;
};

} // namespace platform
