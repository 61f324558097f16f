#pragma once
#include <QList>
#include <QString>

#include <optional>

// Dotted numeric versions ("1.10.2"): compared number by number, so that
// "1.10" is newer than "1.9"; missing trailing numbers count as 0 ("2" equals
// "2.0.0"). Anything else ("1.2b", "", "1..2") is not a version, and nor is
// a text longer than kMaxLength characters or of more than kMaxParts
// numbers: a feed must not make comparing cost more than a few steps.
namespace VersionNumber {

inline constexpr qsizetype kMaxLength = 64;
inline constexpr qsizetype kMaxParts = 8;

std::optional<QList<quint64>> parse(const QString& text);

// −1, 0 or 1 as a is older than, the same as or newer than b; none when
// either is not a version.
std::optional<int> compare(const QString& a, const QString& b);
int compare(const QList<quint64>& a, const QList<quint64>& b);

} // namespace VersionNumber
