/*
 * Chooses where a link goes, without opening anything. decideRoute cleans the link and tries the
 * rules in order; if none applies, it looks at open profiles, then at a chain of defaults within
 * one link family. What it knows of profiles and selection comes through LinkWorld, so it can run
 * against any implementation of it. The answer is a RouteDecision, whose kind tells the caller how
 * to act on it, and reasonText and describe put it into words.
 */
#include "links/LinkDecision.h"

namespace links {

namespace {

std::optional<AppFamily> findFamily(const QList<AppFamily>& families, const QString& id)
{
    for (const AppFamily& family : families)
        if (family.id == id)
            return family;
    return std::nullopt;
}

// Every profile of every browser family, the open ones first, each group in family order.
QList<LinkTarget> everyProfile(const QList<AppFamily>& families, const LinkWorld& world)
{
    QList<LinkTarget> open, closed;
    for (const AppFamily& family : families) {
        if (!family.isWebBrowser())
            continue;
        for (const QString& name : world.profiles(family)) {
            // A profile held without its profile app counts as open here. The search within a
            // single family in decideRoute asks about profile apps alone.
            const bool isOpen = world.profileAppOpen(family, name) || world.profileHeld(family, name);
            (isOpen ? open : closed).append({family.id, name, isOpen});
        }
    }
    return open + closed;
}

// The family a link goes to when no rule claims it: the selected browser,
// else the default's family, else the first browser.
std::optional<AppFamily> linkFamily(const QList<AppFamily>& families, const LinkWorld& world)
{
    // A selected family that is not a web browser is passed over, so links still find a browser
    // while another kind of program is selected.
    if (const auto selected = findFamily(families, world.selectedFamilyId()); selected && selected->isWebBrowser())
        return selected;
    if (const auto defaultFamily = world.defaultLinkFamily()) {
        for (const AppFamily& family : families)
            if (family.isWebBrowser() && family.id == *defaultFamily)
                return family;
    }
    for (const AppFamily& family : families)
        if (family.isWebBrowser())
            return family;
    return std::nullopt;
}

// The decision comes in by value and goes back changed, so the link, rule number and private
// window set before the call are kept.
RouteDecision deliver(RouteDecision decision, const QString& familyId, const QString& profile,
                      RouteDecision::Reason reason)
{
    decision.kind = RouteDecision::Kind::deliver;
    decision.familyId = familyId;
    decision.profile = profile;
    decision.reason = reason;
    return decision;
}

} // namespace

RouteDecision decideRoute(const QString& link, const RuleBook& rules, const RouteOptions& options,
                          const LinkWorld& world)
{
    RouteDecision decision;
    // The rules match the cleaned link: with unwrapping on, a rule sees the host inside a
    // redirect, not the redirect's own.
    decision.link = cleanLink(link, options.cleanup);
    const QList<AppFamily> families = world.families();

    // Rules, first match wins; one whose family or profile is gone is passed over.
    const std::optional<LinkAddress> address = LinkAddress::parse(decision.link);
    const QList<CompiledRule>& compiled = rules.rules();
    for (int i = 0; i < compiled.size(); ++i) {
        // A link that parse refuses still goes through the rules, with a null address.
        if (!compiled.at(i).matches(address ? &*address : nullptr, options.source))
            continue;
        const LinkRule& rule = compiled.at(i).rule();
        // Numbers follow the stored list and count from 1. If the second compiled rule (i = 1) has
        // stored index 2, it is reported as rule 3; without an entry, its compiled position is
        // used.
        const int number = rules.storedIndex().value(i, i) + 1;
        if (rule.ask) {
            const QList<LinkTarget> choices = everyProfile(families, world);
            // A rule that asks is passed over when there is no profile to offer, rather than
            // showing an empty panel.
            if (choices.isEmpty())
                continue;
            decision.kind = RouteDecision::Kind::choose;
            decision.reason = RouteDecision::Reason::rule;
            decision.choices = choices;
            decision.ruleNumber = number;
            return decision;
        }
        const auto family = findFamily(families, rule.family);
        if (!family || !family->isWebBrowser() || !world.profiles(*family).contains(rule.profile))
            continue;
        // Both fields are set before deliver copies the decision. The paths after the loop leave
        // them untouched.
        decision.ruleNumber = number;
        decision.privateWindow = rule.privateWindow;
        return deliver(decision, family->id, rule.profile, RouteDecision::Reason::rule);
    }

    // No rule: where links went before there were rules.
    const std::optional<AppFamily> family = linkFamily(families, world);
    if (!family) {
        decision.kind = RouteDecision::Kind::safari;
        decision.reason = RouteDecision::Reason::noBrowser;
        return decision;
    }
    // Set before any profile is known, so that route can select this family even when the answer
    // is "nothing".
    decision.familyId = family->id;
    const QStringList profiles = world.profiles(*family);

    QList<LinkTarget> open;
    if (options.everyBrowser) {
        // Every browser's open profiles, shortcuts included.
        for (const LinkTarget& target : everyProfile(families, world))
            if (target.open)
                open.append(target);
    } else {
        for (const QString& name : profiles)
            if (world.profileAppOpen(*family, name))
                open.append({family->id, name, true});
    }
    // A single open profile needs no question. Its own family replaces the one set above, since
    // with everyBrowser it may belong to another browser.
    if (open.size() == 1)
        return deliver(decision, open.first().familyId, open.first().profile, RouteDecision::Reason::openProfile);
    if (open.size() >= 2) {
        decision.kind = RouteDecision::Kind::choose;
        decision.reason = RouteDecision::Reason::severalOpen;
        decision.choices = open;
        return decision;
    }

    // Nothing open: the default for links, the last launched, the selected, the first.
    const auto defaultProfile = world.defaultLinkProfile();
    // A default without a family counts for the link family. One that belongs to another family,
    // or whose profile is gone, is skipped and the chain goes on.
    if (defaultProfile && world.defaultLinkFamily().value_or(family->id) == family->id
        && profiles.contains(*defaultProfile))
        return deliver(decision, family->id, *defaultProfile, RouteDecision::Reason::defaultProfile);
    // The last launched name may come from another family, hence the check against this family's
    // profiles.
    if (const auto last = world.lastProfile(); last && profiles.contains(*last))
        return deliver(decision, family->id, *last, RouteDecision::Reason::lastProfile);
    // Switching families clears the selection.
    if (family->id == world.selectedFamilyId()) {
        if (const auto selected = world.selectedProfile())
            return deliver(decision, family->id, *selected, RouteDecision::Reason::selectedProfile);
    }
    if (!profiles.isEmpty())
        return deliver(decision, family->id, profiles.first(), RouteDecision::Reason::firstProfile);
    // Reached when the link family lists no profile and nothing earlier gave an answer; familyId
    // still names that family.
    decision.kind = RouteDecision::Kind::nothing;
    decision.reason = RouteDecision::Reason::noProfile;
    return decision;
}

QString RouteDecision::reasonText() const
{
    QString text;
    switch (reason) {
    case Reason::rule:
        // The rule number has a meaning only for this reason, so the other texts leave it out.
        text = kind == Kind::choose ? QStringLiteral("rule %1, ask").arg(ruleNumber) : QStringLiteral("rule %1").arg(ruleNumber);
        break;
    case Reason::openProfile:
        text = QStringLiteral("open profile");
        break;
    case Reason::severalOpen:
        text = QStringLiteral("several open profiles, ask");
        break;
    case Reason::defaultProfile:
        text = QStringLiteral("default profile");
        break;
    case Reason::lastProfile:
        text = QStringLiteral("last launched profile");
        break;
    case Reason::selectedProfile:
        text = QStringLiteral("selected profile");
        break;
    case Reason::firstProfile:
        text = QStringLiteral("first profile");
        break;
    case Reason::noBrowser:
        text = QStringLiteral("no browser family, system browser");
        break;
    case Reason::noProfile:
        text = QStringLiteral("no profile");
        break;
    }
    if (privateWindow)
        text += QStringLiteral(", private window");
    return text;
}

QString RouteDecision::describe() const
{
    // Family and profile are split by a tab, so a delivered link gives four fields: link, family,
    // profile, reason. The other kinds put ask, system or none in the family's place, and the tab
    // after the word keeps the reason in the fourth field even when the third is empty.
    QString target;
    switch (kind) {
    case Kind::deliver:
        target = familyId + QLatin1Char('\t') + profile;
        break;
    case Kind::choose: {
        QStringList names;
        for (const LinkTarget& choice : choices)
            names.append(choice.familyId + QLatin1Char('/') + choice.profile);
        target = QStringLiteral("ask\t") + names.join(QStringLiteral(", "));
        break;
    }
    case Kind::safari:
        target = QStringLiteral("system\t");
        break;
    case Kind::nothing:
        target = QStringLiteral("none\t");
        break;
    }
    // One line whatever the link holds.
    QString line = link + QLatin1Char('\t') + target + QLatin1Char('\t') + reasonText();
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return line;
}

} // namespace links
