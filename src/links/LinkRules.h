#pragma once
#include "links/LinkAddress.h"
#include "links/LinkCleanup.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {
class UserDefaults;
}

namespace links {

// One routing rule as people and scripts write it in the settings
// ("linkRules"): a match (address pattern, source application, or both) and
// a target (a profile of a family, maybe in a private window, or "ask").
struct LinkRule {
    QString pattern;
    QString source;
    QString family;
    QString profile;
    bool privateWindow = false;
    bool ask = false;
    // The dictionary as it was read: keys this version does not know are
    // written back unchanged.
    QVariantMap stored;

    // A rule of the settings, or nothing with the reason.
    static std::optional<LinkRule> fromVariant(const QVariant& value, QString* problem);
    QVariantMap toVariant() const;
    bool operator==(const LinkRule& other) const;
};

// Where a link came from: the names the desktop gives the application that
// owned the active window (desktop entry, window class, executable).
struct SourceApplication {
    QStringList names;
};

// A rule made ready to match quickly.
class CompiledRule {
public:
    explicit CompiledRule(LinkRule rule);
    const LinkRule& rule() const { return m_rule; }
    // The address is the parsed link; without one only source rules can match.
    bool matches(const LinkAddress* address, const SourceApplication* source) const;

private:
    LinkRule m_rule;
    QString m_hostPattern; // lower case
    QString m_restPattern; // empty: any link of the host
    bool m_hostWithPort = false;
    QString m_sourcePattern; // lower case
};

// What the settings say about links.
struct LinkSettings {
    QList<LinkRule> rules;
    CleanupSwitches cleanup;
    bool everyBrowser = false;
};

// The settings keys, in the program's own domain.
namespace keys {
inline constexpr const char* rules = "linkRules";
inline constexpr const char* cleanup = "linkCleanup";
inline constexpr const char* everyBrowser = "linksEveryBrowser";
} // namespace keys

// Rules longer than this are refused when read (a pattern of many thousand
// characters is no one's address).
inline constexpr int kMaxPatternLength = 2048;

LinkSettings readLinkSettings(const platform::UserDefaults& settings);
// The switches alone, without copying the rules: what each link needs beside
// the compiled rules.
CleanupSwitches readCleanup(const platform::UserDefaults& settings);
bool readEveryBrowser(const platform::UserDefaults& settings);
void writeLinkRules(platform::UserDefaults& settings, const QList<LinkRule>& rules);
void writeCleanup(platform::UserDefaults& settings, CleanupSwitches switches);
void writeEveryBrowser(platform::UserDefaults& settings, bool on);

// The rules of the settings, compiled once per version of the settings file:
// a link never pays for reading them again.
class RuleBook {
public:
    static const RuleBook& of(const platform::UserDefaults& settings);
    const QList<CompiledRule>& rules() const { return m_rules; }
    // Index in the stored list of each compiled rule (malformed ones are skipped).
    const QList<int>& storedIndex() const { return m_storedIndex; }

    static RuleBook compile(const QVariantList& stored);

private:
    QList<CompiledRule> m_rules;
    QList<int> m_storedIndex;
};

} // namespace links
