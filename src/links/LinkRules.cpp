/*
 * Turns the stored link settings into rules that can be matched, and writes edited rules and
 * switches back. Reading goes from the raw list through LinkRule::fromVariant, which refuses
 * malformed entries, to CompiledRule, which splits and lower-cases the patterns once so that
 * matching a link stays cheap. RuleBook::of keeps the compiled result per settings domain and
 * rebuilds it when the stored list is another one. Writing starts from what was stored, so that
 * unknown keys and unreadable entries survive a save.
 */
#include "links/LinkRules.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QHash>

namespace links {

namespace {

constexpr int kMaxSourceLength = 256;

const QString kPattern = QStringLiteral("pattern");
const QString kSource = QStringLiteral("source");
const QString kFamily = QStringLiteral("family");
const QString kProfile = QStringLiteral("profile");
const QString kPrivate = QStringLiteral("private");
const QString kAsk = QStringLiteral("ask");
const QString kUnwrap = QStringLiteral("unwrap");
const QString kStrip = QStringLiteral("stripTracking");

// Compares the exact type and converts nothing: the text "true" or the number 1 does not pass for
// a boolean.
bool isType(const QVariant& value, QMetaType::Type type)
{
    return value.typeId() == type;
}

// An optional string field: absent, or a string.
bool readString(const QVariantMap& map, const QString& key, QString* out, QString* problem)
{
    const auto found = map.constFind(key);
    // An absent key leaves *out alone, so the field keeps the default of LinkRule.
    if (found == map.cend())
        return true;
    if (!isType(*found, QMetaType::QString)) {
        *problem = QStringLiteral("« %1 » n'est pas un texte").arg(key);
        return false;
    }
    *out = found->toString();
    return true;
}

bool readBool(const QVariantMap& map, const QString& key, bool* out, QString* problem)
{
    const auto found = map.constFind(key);
    if (found == map.cend())
        return true;
    if (!isType(*found, QMetaType::Bool)) {
        *problem = QStringLiteral("« %1 » n'est pas un booléen").arg(key);
        return false;
    }
    *out = found->toBool();
    return true;
}

} // namespace

// Optional fields are read first, then the rule as a whole is checked. `problem` must not be null:
// each refusal writes its reason there. Lengths equal to the limits are still accepted.
std::optional<LinkRule> LinkRule::fromVariant(const QVariant& value, QString* problem)
{
    QString reason;
    if (!isType(value, QMetaType::QVariantMap)) {
        *problem = QStringLiteral("pas un dictionnaire");
        return std::nullopt;
    }
    LinkRule rule;
    rule.stored = value.toMap();
    if (!readString(rule.stored, kPattern, &rule.pattern, problem) || !readString(rule.stored, kSource, &rule.source, problem)
        || !readString(rule.stored, kFamily, &rule.family, problem)
        || !readString(rule.stored, kProfile, &rule.profile, problem)
        || !readBool(rule.stored, kPrivate, &rule.privateWindow, problem) || !readBool(rule.stored, kAsk, &rule.ask, problem))
        return std::nullopt;
    // With neither pattern nor source, matches() would have nothing to test and the rule would
    // take every link.
    if (rule.pattern.isEmpty() && rule.source.isEmpty()) {
        *problem = QStringLiteral("ni « pattern » ni « source »");
        return std::nullopt;
    }
    if (rule.pattern.size() > kMaxPatternLength || rule.source.size() > kMaxSourceLength) {
        *problem = QStringLiteral("motif trop long (%1 caractères)").arg(qMax(rule.pattern.size(), rule.source.size()));
        return std::nullopt;
    }
    // A rule that asks needs no target; any other must name both family and profile.
    if (!rule.ask && (rule.family.isEmpty() || rule.profile.isEmpty())) {
        *problem = QStringLiteral("ni « family » et « profile », ni « ask »");
        return std::nullopt;
    }
    return rule;
}

QVariantMap LinkRule::toVariant() const
{
    // Starts from the dictionary as read, so keys unknown here are kept; the known fields then
    // overwrite or remove their own.
    QVariantMap map = stored;
    const auto put = [&map](const QString& key, const QString& value) {
        if (value.isEmpty())
            map.remove(key);
        else
            map.insert(key, value);
    };
    put(kPattern, pattern);
    put(kSource, source);
    put(kFamily, family);
    put(kProfile, profile);
    // A stored "private" turns to false rather than vanishing, while a rule that never had the key
    // does not gain one.
    if (privateWindow)
        map.insert(kPrivate, true);
    else if (map.contains(kPrivate))
        map.insert(kPrivate, false);
    if (ask)
        map.insert(kAsk, true);
    else
        map.remove(kAsk);
    return map;
}

// Compares the written forms, so two rules that differ only in an unknown key are not equal.
bool LinkRule::operator==(const LinkRule& other) const
{
    return toVariant() == other.toVariant();
}

CompiledRule::CompiledRule(LinkRule rule)
    : m_rule(std::move(rule))
{
    // "github.com/acme/*": host, then the rest; "*.example.com": hosts only.
    const QString pattern = m_rule.pattern;
    const qsizetype slash = pattern.indexOf(QLatin1Char('/'));
    m_hostPattern = (slash < 0 ? pattern : pattern.left(slash)).toLower();
    if (slash >= 0)
        m_restPattern = pattern.mid(slash);
    // A pattern such as "localhost:8080" is compared with host and port together; without a colon
    // the port of the link plays no part.
    m_hostWithPort = m_hostPattern.contains(QLatin1Char(':'));
    m_sourcePattern = m_rule.source.toLower();
}

bool CompiledRule::matches(const LinkAddress* address, const SourceApplication* source) const
{
    // Pattern and source are both conditions: when a rule has the two, both must hold. An empty
    // one is skipped, and one whose address or source is missing fails the rule.
    if (!m_rule.pattern.isEmpty()) {
        if (!address)
            return false;
        if (!wildcardMatch(m_hostPattern, m_hostWithPort ? address->hostPort : address->host))
            return false;
        if (!m_restPattern.isEmpty() && !wildcardMatch(m_restPattern, address->rest()))
            return false;
    }
    if (!m_sourcePattern.isEmpty()) {
        if (!source)
            return false;
        bool any = false;
        // One matching name is enough, since the same application can be known under several.
        for (const QString& name : source->names)
            if (wildcardMatch(m_sourcePattern, name.toLower())) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    return true;
}

RuleBook RuleBook::compile(const QVariantList& stored)
{
    RuleBook book;
    book.m_rules.reserve(stored.size());
    for (int i = 0; i < stored.size(); ++i) {
        QString problem;
        if (auto rule = LinkRule::fromVariant(stored.at(i), &problem)) {
            book.m_rules.append(CompiledRule(std::move(*rule)));
            // Keeps the position in the stored list, counted from 0: if the second of three
            // entries is malformed, the two compiled rules get indexes 0 and 2.
            book.m_storedIndex.append(i);
        } else {
            platform::log(QStringLiteral("règle de lien n° %1 ignorée : %2").arg(i + 1).arg(problem));
        }
    }
    return book;
}

// The reference returned points into the cache: a later call may rebuild that book or move it when
// another domain is added, so use it at once rather than keep it.
const RuleBook& RuleBook::of(const platform::UserDefaults& settings)
{
    // One compiled book per settings domain, kept while the stored list is the
    // same list (the settings hand out the same shared copy until the file changes).
    struct Cached {
        QVariantList source;
        bool valid = false;
        RuleBook book;
    };
    static QHash<QString, Cached> cache;
    Cached& entry = cache[settings.domain()];
    const QVariant value = settings.value(QString::fromLatin1(keys::rules));
    const QVariantList list = isType(value, QMetaType::QVariantList) ? value.toList() : QVariantList();
    // Comparing the data address and size avoids comparing the rules themselves. The cached copy
    // shares the list's storage and keeps it alive, so a new list cannot turn up at the same
    // address.
    if (entry.valid && entry.source.constData() == list.constData() && entry.source.size() == list.size())
        return entry.book;
    if (value.isValid() && !isType(value, QMetaType::QVariantList))
        platform::log(QStringLiteral("« linkRules » ignoré : pas une liste"));
    entry.source = list;
    entry.valid = true;
    entry.book = compile(list);
    return entry.book;
}

CleanupSwitches readCleanup(const platform::UserDefaults& settings)
{
    CleanupSwitches switches;
    const QVariant cleanup = settings.value(QString::fromLatin1(keys::cleanup));
    if (isType(cleanup, QMetaType::QVariantMap)) {
        const QVariantMap map = cleanup.toMap();
        // A missing switch, or one that is not a boolean, counts as off.
        switches.unwrap = isType(map.value(kUnwrap), QMetaType::Bool) && map.value(kUnwrap).toBool();
        switches.stripTracking = isType(map.value(kStrip), QMetaType::Bool) && map.value(kStrip).toBool();
    }
    return switches;
}

bool readEveryBrowser(const platform::UserDefaults& settings)
{
    const QVariant every = settings.value(QString::fromLatin1(keys::everyBrowser));
    return isType(every, QMetaType::Bool) && every.toBool();
}

LinkSettings readLinkSettings(const platform::UserDefaults& settings)
{
    LinkSettings result;
    const QList<CompiledRule>& compiled = RuleBook::of(settings).rules();
    result.rules.reserve(compiled.size());
    for (const CompiledRule& rule : compiled)
        result.rules.append(rule.rule());
    result.cleanup = readCleanup(settings);
    result.everyBrowser = readEveryBrowser(settings);
    return result;
}

void writeLinkRules(platform::UserDefaults& settings, const QList<LinkRule>& rules)
{
    QVariantList list;
    list.reserve(rules.size());
    for (const LinkRule& rule : rules)
        list.append(rule.toVariant());
    // Entries this version cannot read are nobody's to delete: they stay, after the rules.
    const QVariant old = settings.value(QString::fromLatin1(keys::rules));
    // Only entries fromVariant refuses are carried over. Readable ones are left out because
    // `rules` replaces them: keeping them would duplicate rules or bring back deleted ones. Stored
    // A, malformed, B saved as B, A becomes B, A, malformed.
    if (isType(old, QMetaType::QVariantList)) {
        for (const QVariant& entry : old.toList()) {
            QString problem;
            if (!LinkRule::fromVariant(entry, &problem))
                list.append(entry);
        }
    }
    settings.setValue(QString::fromLatin1(keys::rules), list);
}

void writeCleanup(platform::UserDefaults& settings, CleanupSwitches switches)
{
    const QVariant old = settings.value(QString::fromLatin1(keys::cleanup));
    // Starts from the stored dictionary so that keys other than the two switches are kept.
    QVariantMap map = isType(old, QMetaType::QVariantMap) ? old.toMap() : QVariantMap();
    map.insert(kUnwrap, switches.unwrap);
    map.insert(kStrip, switches.stripTracking);
    settings.setValue(QString::fromLatin1(keys::cleanup), map);
}

void writeEveryBrowser(platform::UserDefaults& settings, bool on)
{
    settings.setValue(QString::fromLatin1(keys::everyBrowser), on);
}

} // namespace links
