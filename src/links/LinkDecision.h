#pragma once
#include "links/LinkRules.h"
#include "model/AppFamily.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace links {

// One profile a link can go to.
struct LinkTarget {
    QString familyId;
    QString profile;
    bool open = false;
    bool operator==(const LinkTarget&) const = default;
};

// What routing needs to know of the machine: installed families, their
// profiles, which run, and the selection and defaults of the main window.
class LinkWorld {
public:
    virtual ~LinkWorld() = default;
    // Installed families, in the main window's order.
    virtual QList<AppFamily> families() const = 0;
    virtual QString selectedFamilyId() const = 0;
    // The main window's selected profile (of the selected family).
    virtual std::optional<QString> selectedProfile() const = 0;
    virtual QStringList profiles(const AppFamily& family) const = 0;
    // The profile's own profile app runs.
    virtual bool profileAppOpen(const AppFamily& family, const QString& profile) const = 0;
    // The profile is in use by a live process however it was opened (a
    // shortcut of the official application included).
    virtual bool profileHeld(const AppFamily& family, const QString& profile) const = 0;
    virtual std::optional<QString> defaultLinkProfile() const = 0;
    virtual std::optional<QString> defaultLinkFamily() const = 0;
    virtual std::optional<QString> lastProfile() const = 0;
};

struct RouteDecision {
    enum class Kind { deliver, choose, safari, nothing };
    enum class Reason {
        rule,
        openProfile,
        severalOpen,
        defaultProfile,
        lastProfile,
        selectedProfile,
        firstProfile,
        noBrowser,
        noProfile,
    };
    Kind kind = Kind::nothing;
    Reason reason = Reason::noProfile;
    // The link after the clean-up.
    QString link;
    // deliver: the target's family; otherwise the family the main window
    // follows (empty when it stays as it is).
    QString familyId;
    QString profile;
    bool privateWindow = false;
    // choose: what the panel offers, open profiles first, grouped by family.
    QList<LinkTarget> choices;
    // 1-based position of the rule among the stored rules; 0 when no rule decided.
    int ruleNumber = 0;

    // "rule 2", "open profile", "default profile", "ask"…: why, in a few words (English, for the command line).
    QString reasonText() const;
    // The command line's one line: link, target, reason, separated by tabs.
    QString describe() const;
};

struct RouteOptions {
    CleanupSwitches cleanup;
    bool everyBrowser = false;
    const SourceApplication* source = nullptr;
};

// The decision for a link: clean-up, then the first matching rule whose
// target still exists, then (no rule) the open profiles and defaults.
RouteDecision decideRoute(const QString& link, const RuleBook& rules, const RouteOptions& options,
                          const LinkWorld& world);

} // namespace links
