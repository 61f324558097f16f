// Link routing: which family and which profile a link from another application goes to.
#include "clones/QLRCloneBuilder.h"
#include "links/LinkDependencies.h"
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "model/QLR.h"
#include "model/QLRProfilesINI.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

const QString kDefaultLinkProfileKey = QStringLiteral("defaultLinkProfile");
const QString kDefaultLinkFamilyKey = QStringLiteral("defaultLinkFamily");

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// The arguments that select the profile, as its profile app's launcher passes
// them, without "-no-remote" (a second start must reach the running
// instance). They come from what the program knows of the profile, never from
// a running process's command line, which its engine may have rewritten and
// another user may have written.
QStringList handOverArguments(const AppState& state, const AppFamily& family, const QString& profile)
{
    // A profile that BrowserOwnProfiles finds brings its own arguments, so neither engine's rule
    // below is tried for it.
    if (const auto own = BrowserOwnProfiles::find(family, profile))
        return BrowserOwnProfiles::launchArguments(family, *own);
    // An empty folder gives an empty list, which deliverLink takes as a sign that it cannot hand
    // over and must open the link through the profile app.
    if (family.engine == ProfileEngine::userDataDir) {
        const QString folder = family.userDataDir(profile);
        return folder.isEmpty() ? QStringList() : QStringList{QStringLiteral("--user-data-dir=") + folder};
    }
    // The owned folder wins, then the folder that the family's profiles.ini gives for the name. A
    // folder /p/work gives --profile /p/work; with neither, the engine gets -P work and has to
    // find the name itself.
    auto folder = state.ownedProfileDir(profile, family);
    if (!folder)
        folder = QLRProfilesINI::profileDirectoryForName(profile, family.profilesIniPath());
    if (folder)
        return {QStringLiteral("--profile"), *folder};
    return {QStringLiteral("-P"), profile};
}

// The argument that asks the family's engine for a private window.
QStringList privateArguments(const AppFamily& family, bool privateWindow)
{
    // An empty list stands for an ordinary window, so callers can append the result without a test
    // of their own.
    if (!privateWindow)
        return {};
    return {family.engine == ProfileEngine::userDataDir ? QStringLiteral("--incognito")
                                                        : QStringLiteral("-private-window")};
}

// A running profile app gets the link from its engine, started again with the
// profile's arguments; one that does not run is opened with the link.
void deliverLink(const AppState& state, const QString& url, const QString& profile, const QString& clonePath,
                 bool privateWindow)
{
    const LinkDependencies& deps = LinkDependencies::current();
    // The family is read from the selection, not passed in, so the link's family must be selected
    // before a delivery. route and chooseLink do this just before they call openLink.
    const AppFamily& family = state.selectedFamily();
    const auto running = deps.cloneRunning(state, family, profile);
    const QStringList arguments = handOverArguments(state, family, profile);
    const QStringList privately = privateArguments(family, privateWindow);
    // Handing over needs a running instance, arguments that select its profile, and a version
    // whose program can be started. If one of these is lacking, the link is opened through the app
    // at clonePath.
    if (!running || arguments.isEmpty() || !state.selectedVersion()) {
        if (!privately.isEmpty() && deps.openURLInAppWithArguments)
            deps.openURLInAppWithArguments(url, clonePath, privately);
        else
            deps.openURLInApp(url, clonePath);
        return;
    }
    // The test above guarantees that both optionals hold a value here. The profile's arguments
    // come before the private one, as in --profile /p/work -private-window, and the link travels
    // in a field of its own.
    deps.handOver(
        links::HandOver{url, clonePath, QLR::getFirefoxPath(*state.selectedVersion()), arguments + privately, *running});
}

// What routing sees of the model and the machine.
class ModelLinkWorld : public links::LinkWorld {
public:
    explicit ModelLinkWorld(const AppState& state)
        : m_state(state)
    {
    }
    QList<AppFamily> families() const override { return m_state.families(); }
    QString selectedFamilyId() const override { return m_state.selectedFamily().id; }
    std::optional<QString> selectedProfile() const override { return m_state.selectedProfile(); }
    QStringList profiles(const AppFamily& family) const override
    {
        // The selected family answers from the state's own list. Another family is read through
        // lireProfils on each call, and nothing is kept here between calls.
        if (family.id == m_state.selectedFamily().id)
            return m_state.profiles();
        return m_state.lireProfils(family).noms;
    }
    bool profileAppOpen(const AppFamily& family, const QString& profile) const override
    {
        // deliverLink asks the same cloneRunning question, so routing and delivery share one
        // meaning of "open".
        return LinkDependencies::current().cloneRunning(m_state, family, profile).has_value();
    }
    bool profileHeld(const AppFamily& family, const QString& profile) const override
    {
        const LinkDependencies& deps = LinkDependencies::current();
        // Without a profileHeld hook no profile counts as held, and only an open profile app can
        // mark it as open.
        return deps.profileHeld && deps.profileHeld(m_state, family, profile);
    }
    std::optional<QString> defaultLinkProfile() const override { return m_state.defaultLinkProfile(); }
    std::optional<QString> defaultLinkFamily() const override { return m_state.defaultLinkFamily(); }
    // This stored name carries no family, so decideRoute uses it only when the link family has a
    // profile of that name.
    std::optional<QString> lastProfile() const override { return settings().string(QStringLiteral("lastProfile")); }

private:
    // A reference, not a copy: this object must not outlive the state. decideLink builds it as a
    // temporary for a single decision.
    const AppState& m_state;
};

QString hostOf(const QString& link)
{
    // An empty host marks a link that parse refuses; chooseLink then has no pattern to remember
    // and writes no rule.
    const auto address = links::LinkAddress::parse(link);
    return address ? address->host : QString();
}

} // namespace

bool AppState::linkRulesUseSource() const
{
    for (const links::CompiledRule& rule : links::RuleBook::of(settings()).rules())
        if (!rule.rule().source.isEmpty())
            return true;
    return false;
}

// Reads the settings at each call and lets decideRoute choose. It neither opens nor selects
// anything, so it can be asked without side effects on the windows; route carries out the answer.
links::RouteDecision AppState::decideLink(const QString& link, const links::SourceApplication* source) const
{
    links::RouteOptions options;
    options.cleanup = links::readCleanup(settings());
    options.everyBrowser = links::readEveryBrowser(settings());
    options.source = source;
    return links::decideRoute(link, links::RuleBook::of(settings()), options, ModelLinkWorld(*this));
}

void AppState::route(const QUrl& url)
{
    route(url, nullptr);
}

// Three of the four kinds are carried out at once and return. Only "choose" leaves the switch, and
// its link joins the queue of waiting links.
void AppState::route(const QUrl& url, const links::SourceApplication* source)
{
    using links::RouteDecision;
    // The encoded form is what the rules match and what is delivered, so a space in the path
    // arrives as %20.
    const RouteDecision decision = decideLink(url.toString(QUrl::FullyEncoded), source);
    switch (decision.kind) {
    case RouteDecision::Kind::safari:
        ouvrirDansSafari(QUrl(decision.link));
        return;
    case RouteDecision::Kind::nothing:
        // The main window follows the link family, as it does for a delivered link.
        selectFamilyById(decision.familyId);
        platform::log(QStringLiteral("lien non remis : aucun profil pour %1").arg(decision.familyId));
        return;
    case RouteDecision::Kind::deliver:
        // The family has to be selected before openLink, which builds the profile app's path from
        // the selected family's label.
        selectFamilyById(decision.familyId);
        openLink(decision.link, decision.profile, decision.privateWindow);
        return;
    case RouteDecision::Kind::choose:
        break;
    }
    WaitingLink waiting{decision.link, hostOf(decision.link), std::nullopt, decision.choices};
    // The family is set only when all choices share it: a/work and a/home give a, while a/work and
    // b/work leave it empty. The flag also stays true for an empty list, hence the second test
    // before first() is read.
    bool oneFamily = true;
    for (const links::LinkTarget& choice : decision.choices)
        oneFamily = oneFamily && choice.familyId == decision.choices.first().familyId;
    if (oneFamily && !decision.choices.isEmpty()) {
        waiting.family = decision.choices.first().familyId;
        // The link family's own open profiles: the main window follows it, as before rules.
        if (decision.reason == RouteDecision::Reason::severalOpen && m_waitingLinks.isEmpty())
            selectFamilyById(*waiting.family);
    }
    // Links that wait for a choice wait in order: none replaces another.
    m_waitingLinks.append(waiting);
    // A size of one means that this link is the head and needs its panel now. In a longer queue
    // the head's panel is already up, and this link is shown once those before it have been
    // removed.
    if (m_waitingLinks.size() == 1)
        showWaitingLink();
}

// Copies the head of the queue into the pending fields and the picker's names, without removing
// it. It must run after every change of head, or the panel would go on showing a link that has
// left the queue.
void AppState::showWaitingLink()
{
    if (m_waitingLinks.isEmpty()) {
        m_pendingURL.reset();
        m_pendingLinkFamily.reset();
        setUrlPickerProfiles({});
        return;
    }
    const WaitingLink& head = m_waitingLinks.first();
    m_pendingURL = head.link;
    m_pendingLinkFamily = head.family;
    // The picker gets names only, so a name that two families share appears twice; linkChoices
    // still tells the families apart.
    QStringList names;
    for (const links::LinkTarget& choice : head.choices)
        names.append(choice.profile);
    // Every link that waits gets its own panel, even with the same profiles.
    if (names == m_urlPickerProfiles)
        emit urlPickerProfilesChanged();
    else
        setUrlPickerProfiles(names);
}

void AppState::selectFamilyById(const QString& id)
{
    // Selecting the current family again would be more than wasted work, since switching families
    // clears the selected profile. An id that no family carries leaves the selection as it is.
    if (id.isEmpty() || id == m_selectedFamily.id)
        return;
    for (const AppFamily& family : m_families)
        if (family.id == id) {
            selectFamily(family);
            return;
        }
}

QList<links::LinkTarget> AppState::linkChoices() const
{
    // first() may not be called on an empty list, hence the test here and in pendingLinkHost.
    return m_waitingLinks.isEmpty() ? QList<links::LinkTarget>() : m_waitingLinks.first().choices;
}

QString AppState::pendingLinkHost() const
{
    return m_waitingLinks.isEmpty() ? QString() : m_waitingLinks.first().host;
}

void AppState::openLink(const QString& url, const QString& profile)
{
    openLink(url, profile, false);
}

void AppState::openLink(const QString& url, const QString& profile, bool privateWindow)
{
    const QStringList linkArguments = privateArguments(m_selectedFamily, privateWindow) + QStringList{url};
    const QString path = QLRCloneBuilder::clonePathForAppLabel(m_selectedFamily.label, profile);
    if (path.isEmpty()) {
        // No profile app can carry this name: the profile opens as a shortcut, with the link.
        platform::log(QStringLiteral("pas d'app de profil possible pour « %1 » : le lien part avec le lancement direct du profil")
                          .arg(profile));
        launchOfficialApp(profile, linkArguments);
        return;
    }
    const LinkDependencies& deps = LinkDependencies::current();
    // An existing profile app gets the link directly. Otherwise launch comes first, and its
    // callback delivers the link only if the opening succeeded.
    if (platform::fileExists(path)) {
        deliverLink(*this, url, profile, path, privateWindow);
        deps.verifierChargement(*this, profile, path);
        return;
    }
    // The callback may run after this object is gone. The QPointer is then null, and the link,
    // profile and path are captured as copies, so nothing in the callback depends on this call's
    // arguments.
    QPointer<AppState> weak(this);
    deps.launch(
        *this, profile, QString(),
        [weak, url, profile, path, privateWindow](bool opened) {
            if (opened && weak)
                deliverLink(*weak, url, profile, path, privateWindow);
        },
        linkArguments);
}

void AppState::chooseURLProfile(const QString& profile)
{
    // A name of the panel: the choice of that name in the waiting link's family.
    links::LinkTarget target{m_pendingLinkFamily.value_or(m_selectedFamily.id), profile, false};
    // When the choices span families, no pending family is set and the first choice of that name
    // wins: from a/work and b/work, "work" gives a/work. The target built above serves only when
    // no choice matches.
    for (const links::LinkTarget& choice : linkChoices())
        if (choice.profile == profile && (!m_pendingLinkFamily || choice.familyId == *m_pendingLinkFamily)) {
            target = choice;
            break;
        }
    chooseLink(target, false, false);
}

void AppState::chooseLink(const links::LinkTarget& target, bool privateWindow, bool remember)
{
    // Covers a choice that arrives when no link waits any more: the picker's names are cleared and
    // nothing is opened.
    if (m_waitingLinks.isEmpty()) {
        setUrlPickerProfiles({});
        return;
    }
    // Taken out of the queue before showWaitingLink runs, so that the next link, not this one, is
    // shown.
    const WaitingLink chosen = m_waitingLinks.takeFirst();
    if (remember && !chosen.host.isEmpty()) {
        // The whole stored list is read because the whole list is written back below.
        QList<links::LinkRule> rules = links::readLinkSettings(settings()).rules;
        links::LinkRule rule;
        rule.pattern = chosen.host;
        rule.family = target.familyId;
        rule.profile = target.profile;
        rule.privateWindow = privateWindow;
        // The first matching rule wins in decideRoute, so the new rule must stand before older
        // ones that also match this host.
        rules.prepend(rule);
        links::writeLinkRules(settings(), rules);
    }
    // The next link's panel is published before this one opens. The family change must still come
    // before openLink, which works on the selected family.
    showWaitingLink();
    selectFamilyById(target.familyId);
    openLink(chosen.link, target.profile, privateWindow);
}

void AppState::takePendingLink()
{
    // The head leaves without being opened or logged. With an empty queue, the call below only
    // clears the pending fields and the picker.
    if (!m_waitingLinks.isEmpty())
        m_waitingLinks.removeFirst();
    showWaitingLink();
}

void AppState::cancelURLPicker()
{
    if (!m_waitingLinks.isEmpty()) {
        // Only the host is logged, so the path and query of a dropped link stay out of the log.
        platform::log(QStringLiteral("lien écarté par l'utilisateur : %1").arg(m_waitingLinks.first().host));
        m_waitingLinks.removeFirst();
    }
    showWaitingLink();
}

bool AppState::isDefaultLinkProfile(const QString& profile) const
{
    if (!m_defaultLinkProfile || *m_defaultLinkProfile != profile)
        return false;
    // A default stored without a family counts for whichever family is selected; decideRoute
    // treats a missing family in the same way for the link family.
    return m_defaultLinkFamily.value_or(m_selectedFamily.id) == m_selectedFamily.id;
}

void AppState::setDefaultLinkProfile(const std::optional<QString>& profile)
{
    // Name and family are set and cleared as a pair, because two families may have profiles of the
    // same name. Each change goes both to the members, with their signals, and to the settings.
    if (profile) {
        assign(m_defaultLinkProfile, profile, &AppState::defaultLinkProfileChanged);
        assign(m_defaultLinkFamily, std::optional<QString>(m_selectedFamily.id), &AppState::defaultLinkFamilyChanged);
        settings().setValue(kDefaultLinkProfileKey, *profile);
        settings().setValue(kDefaultLinkFamilyKey, m_selectedFamily.id);
    } else {
        assign(m_defaultLinkProfile, std::optional<QString>(), &AppState::defaultLinkProfileChanged);
        assign(m_defaultLinkFamily, std::optional<QString>(), &AppState::defaultLinkFamilyChanged);
        settings().remove(kDefaultLinkProfileKey);
        settings().remove(kDefaultLinkFamilyKey);
    }
}

// route comes here only for a "safari" decision, which decideRoute gives when no family is a web
// browser.
void AppState::ouvrirDansSafari(const QUrl& url)
{
    // Addressed by identifier: the default handler for web links is this program.
    const LinkDependencies& deps = LinkDependencies::current();
    if (const auto safari = deps.applicationForBundleIdentifier(QStringLiteral("com.apple.Safari")))
        deps.openURLWithApplication(url, *safari);
}
