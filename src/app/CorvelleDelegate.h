#pragma once
#include "platform/LinkChannel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class AppState;

// The application delegate: receives link events and reopen requests.
// Links are handed to the model through the class-level weak reference
// `state`; the delegate never owns the model.
class CorvelleDelegate : public QObject {
    Q_OBJECT
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Clock = std::function<TimePoint()>;

    // Set by the entry point once the model exists; empty drops every link.
    static QPointer<AppState> state;

    explicit CorvelleDelegate(QObject* parent = nullptr);

    // The moment of the last link event; none is the distant past.
    std::optional<TimePoint> dernierLien() const { return m_dernierLien; }
    // Monotonic, so that a change of the wall clock cannot stretch the reopen refusal.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Both register the delegate as the handler of link events and reopen
    // requests, and make a request to stop (SIGTERM, SIGINT) quit the program
    // as "Quit" does; the second registration replaces the first with the
    // same handlers.
    void applicationWillFinishLaunching(platform::LinkChannel& channel);
    void applicationDidFinishLaunching(platform::LinkChannel& channel);

    // One link event: its direct object is read as a URL and routed.
    void gererGetURL(const platform::GetURLEvent& event);
    // Links opened with the program: each routed in order.
    void application(const QList<QUrl>& urls);
    // A reopen request (the program started again without links): refused
    // within 2 seconds of a link event.
    bool applicationShouldHandleReopen(bool hasVisibleWindows) const;

signals:
    // A reopen request was accepted: the program brings back its main window.
    void reopenAccepted(bool hasVisibleWindows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerHandlers(platform::LinkChannel& channel);
    void routeWebLink(const QUrl& url);
    void handleReopen();

    Clock m_clock;
    std::optional<TimePoint> m_dernierLien;
};
