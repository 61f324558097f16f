/*
 * Binds the operations link routing needs to their real implementations and keeps the set in use
 * in one shared object. real() fills a table of functions that forward to the application state,
 * the hand-over functions and the platform layer, and current() holds the table callers reach. A
 * scoped replacement swaps the whole table and puts the former one back when it ends.
 */
#include "links/LinkDependencies.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/ApplicationLookup.h"
#include "platform/BrowserSingleton.h"

LinkDependencies LinkDependencies::real()
{
    LinkDependencies real;
    real.cloneRunning = [](const AppState& state, const AppFamily& family, const QString& profile) -> std::optional<int> {
        if (const auto running = state.runningClone(family, profile))
            return running->pid;
        return std::nullopt;
    };
    // No completion is passed, so a failed hand-over shows up in the log only and the caller
    // learns nothing of it.
    real.handOver = [](const links::HandOver& handOver) { links::handOverToRunningApp(handOver); };
    real.openURLInApp = [](const QString& url, const QString& appPath) { links::openWithLink(url, appPath); };
    real.openURLInAppWithArguments = [](const QString& url, const QString& appPath, const QStringList& arguments) {
        links::openWithLink(url, appPath, {}, arguments);
    };
    real.launch = [](AppState& state, const QString& profile, const QString& failureMessage,
                     std::function<void(bool)> completion, const QStringList& shortcutArguments) {
        state.launch(profile, failureMessage, std::move(completion), shortcutArguments);
    };
    real.profileHeld = [](const AppState& state, const AppFamily& family, const QString& profile) {
        if (family.engine == ProfileEngine::userDataDir)
            return platform::browserSingletonHolder(family.userDataDir(profile)) > 0;
        // A profile whose folder cannot be found has no lock to look at and counts as not held.
        const auto folder = state.profileDirectory(profile, family);
        return folder && QLR::lockHolderForProfileDirectory(*folder) > 0;
    };
    real.verifierChargement = [](AppState& state, const QString& profile, const QString& clonePath) {
        state.verifierChargement(profile, clonePath);
    };
    real.applicationForBundleIdentifier = platform::applicationForBundleIdentifier;
    real.openURLWithApplication = [](const QUrl& url, const QString& appPath) {
        platform::openURLWithApplication(url, appPath);
    };
    return real;
}

LinkDependencies& LinkDependencies::current()
{
    static LinkDependencies dependencies = real();
    return dependencies;
}

// The current table is copied in the initializer list, before the body overwrites it. Nested
// scopes must end in reverse order, or an older table comes back too early.
ScopedLinkDependencies::ScopedLinkDependencies(LinkDependencies replacement)
    : m_saved(LinkDependencies::current())
{
    LinkDependencies::current() = std::move(replacement);
}

ScopedLinkDependencies::~ScopedLinkDependencies()
{
    LinkDependencies::current() = std::move(m_saved);
}
