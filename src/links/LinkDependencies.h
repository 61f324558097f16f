#pragma once
#include "links/LinkHandOver.h"
#include "model/AppFamily.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AppState;

// What link routing asks of the rest of the program: whether a profile app
// runs (its pid), handing a link to a running profile app or opening one with
// a link (both return at once: the work goes on off the main thread),
// launching a profile app, the load check after a delivery, and the
// last-resort browser. Routing always goes
// through current(); the defaults call the real operations, and tests swap in
// recorders with ScopedLinkDependencies.
struct LinkDependencies {
    std::function<std::optional<int>(const AppState&, const AppFamily&, const QString& profile)> cloneRunning;
    std::function<void(const links::HandOver&)> handOver;
    std::function<void(const QString& url, const QString& appPath)> openURLInApp;
    // The same with arguments for the application (a private window); when
    // unset, openURLInApp without them.
    std::function<void(const QString& url, const QString& appPath, const QStringList& appArguments)>
        openURLInAppWithArguments;
    // `shortcutArguments` go to the official application when the profile app
    // cannot be built, so that the link still arrives.
    std::function<void(AppState&, const QString& profile, const QString& failureMessage,
                       std::function<void(bool)> completion, const QStringList& shortcutArguments)>
        launch;
    // The profile is in use by a live process, a shortcut included (its lock,
    // its data folder's singleton). When unset, nothing counts as held.
    std::function<bool(const AppState&, const AppFamily&, const QString& profile)> profileHeld;
    std::function<void(AppState&, const QString& profile, const QString& clonePath)> verifierChargement;
    std::function<std::optional<QString>(const QString& bundleIdentifier)> applicationForBundleIdentifier;
    std::function<void(const QUrl& url, const QString& appPath)> openURLWithApplication;

    static LinkDependencies real();
    static LinkDependencies& current();
};

// Replaces the dependencies for its lifetime (tests), restoring the previous ones after.
class ScopedLinkDependencies {
public:
    explicit ScopedLinkDependencies(LinkDependencies replacement);
    ~ScopedLinkDependencies();
    ScopedLinkDependencies(const ScopedLinkDependencies&) = delete;
    ScopedLinkDependencies& operator=(const ScopedLinkDependencies&) = delete;

private:
    LinkDependencies m_saved;
};
