/*
 * Answers on the command line where a link would go, without delivering it. DiskLinkWorld gathers
 * families, profiles and selection from the settings and the disk, and running profile apps from a
 * list taken when it is built. runRouteCommand checks the arguments, reads the switches and
 * compiled rules, passes all of it to decideRoute and prints the decision on one line.
 */
#include "links/RouteCommand.h"
#include "clones/QLRCloneBuilder.h"
#include "links/LinkDecision.h"
#include "model/ProfileSorting.h"
#include "model/ProfilesAccess.h"
#include "model/QLR.h"
#include "model/QLRProfilesINI.h"
#include "model/RunningClones.h"
#include "platform/BrowserSingleton.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/UserDefaults.h"

#include <QHash>

#include <cstdio>

namespace links {

namespace {

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// The machine as the program would see it at start, read without starting it.
class DiskLinkWorld : public LinkWorld {
public:
    DiskLinkWorld()
        : m_running(RunningClones::now())
    {
        m_families = AppFamilies::available();
        // Falls back on the first known family when none is available, because first() below must
        // not be called on an empty list.
        if (m_families.isEmpty())
            m_families = {AppFamilies::all().first()};
        m_selected = m_families.first().id;
        // The remembered family counts only if it is still in the list; otherwise the first one
        // stays selected.
        if (const auto last = settings().string(QStringLiteral("lastFamily")))
            for (const AppFamily& family : m_families)
                if (family.id == *last)
                    m_selected = family.id;
    }

    QList<AppFamily> families() const override { return m_families; }
    QString selectedFamilyId() const override { return m_selected; }
    std::optional<QString> selectedProfile() const override
    {
        // The last profile is stored without its family, so it counts as selected only if the
        // selected family has a profile of that name.
        const auto last = lastProfile();
        for (const AppFamily& family : m_families)
            if (family.id == m_selected && last && profiles(family).contains(*last))
                return last;
        return std::nullopt;
    }
    QStringList profiles(const AppFamily& family) const override
    {
        // Each family is read from disk once; profiles added later are not seen by this object.
        // The cache is mutable because the interface's method is const.
        const auto cached = m_profiles.constFind(family.id);
        if (cached != m_profiles.cend())
            return *cached;
        QStringList names;
        if (family.engine == ProfileEngine::userDataDir) {
            const QString root = family.userDataRoot();
            if (const auto entries = platform::contentsOfDirectory(root))
                for (const QString& name : *entries)
                    if (!name.startsWith(QLatin1Char('.')) && platform::isDirectory(root + QLatin1Char('/') + name))
                        names.append(name);
        } else {
            // The grant is taken before profiles.ini is read and released right after, so each
            // ouvrir needs its relacher.
            const auto grant = ProfilesAccess::ouvrir(family.id);
            names = QLRProfilesINI::profileNamesAtPath(family.profilesIniPath());
            ProfilesAccess::relacher(grant);
        }
        names = sortedNames(names);
        m_profiles.insert(family.id, names);
        return names;
    }
    bool profileAppOpen(const AppFamily& family, const QString& profile) const override
    {
        const QString path = QLRCloneBuilder::clonePathForAppLabel(family.label, profile);
        // Looks in the list taken at construction, whereas profileHeld asks afresh at each call.
        // An empty path means not open.
        return !path.isEmpty() && m_running.find(path).has_value();
    }
    bool profileHeld(const AppFamily& family, const QString& profile) const override
    {
        if (family.engine == ProfileEngine::userDataDir)
            return platform::browserSingletonHolder(family.userDataDir(profile)) > 0;
        // The grant covers the lock check as well as the profile lookup, so it is released only
        // once `held` is known.
        const auto grant = ProfilesAccess::ouvrir(family.id);
        const auto folder = QLRProfilesINI::profileDirectoryForName(profile, family.profilesIniPath());
        const bool held = folder && QLR::lockHolderForProfileDirectory(*folder) > 0;
        ProfilesAccess::relacher(grant);
        return held;
    }
    std::optional<QString> defaultLinkProfile() const override { return settings().string(QStringLiteral("defaultLinkProfile")); }
    std::optional<QString> defaultLinkFamily() const override { return settings().string(QStringLiteral("defaultLinkFamily")); }
    std::optional<QString> lastProfile() const override { return settings().string(QStringLiteral("lastProfile")); }

private:
    QList<AppFamily> m_families;
    QString m_selected;
    RunningClones m_running;
    mutable QHash<QString, QStringList> m_profiles;
};

} // namespace

// Accepts two or four elements; the link is at index 1 and index 0 is not examined. Returns 2 with
// the usage on stderr for any other form, and 0 once a decision is printed, even one that finds no
// target.
int runRouteCommand(const QStringList& arguments)
{
    // corvelle --route URL [--source NAME]
    if (arguments.size() != 2 && !(arguments.size() == 4 && arguments.at(2) == QLatin1String("--source"))) {
        std::fputs("usage: corvelle --route URL [--source APPLICATION]\n", stderr);
        return 2;
    }
    std::optional<SourceApplication> source;
    if (arguments.size() == 4)
        source = SourceApplication{{arguments.at(3)}};
    RouteOptions options;
    options.cleanup = readCleanup(settings());
    options.everyBrowser = readEveryBrowser(settings());
    // Points into the local `source`, which must outlive the call to decideRoute.
    options.source = source ? &*source : nullptr;
    const RouteDecision decision = decideRoute(arguments.at(1), RuleBook::of(settings()), options, DiskLinkWorld());
    std::printf("%s\n", decision.describe().toUtf8().constData());
    return 0;
}

} // namespace links
