/*
 * Turns dotted version texts into lists of numbers and compares them position by position; the
 * text form of the comparison parses both sides first and gives no answer if either fails.
 */
#include "app/updates/VersionNumber.h"

namespace VersionNumber {

std::optional<QList<quint64>> parse(const QString& text)
{
    if (text.size() > kMaxLength + 64) // room for surrounding spaces, never a scan of a huge text
        return std::nullopt;
    const QString trimmed = text.trimmed();
    // Seven dots make eight numbers, the most accepted.
    if (trimmed.isEmpty() || trimmed.size() > kMaxLength || trimmed.count(QLatin1Char('.')) >= kMaxParts)
        return std::nullopt;
    QList<quint64> numbers;
    for (const QStringView part : QStringView(trimmed).split(QLatin1Char('.'))) {
        // Eighteen digits always fit in 64 unsigned bits, so the conversion below can't overflow.
        if (part.isEmpty() || part.size() > 18)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        numbers.append(part.toULongLong());
    }
    return numbers;
}

std::optional<int> compare(const QString& a, const QString& b)
{
    const auto left = parse(a);
    const auto right = parse(b);
    if (!left || !right)
        return std::nullopt;
    return compare(*left, *right);
}

int compare(const QList<quint64>& a, const QList<quint64>& b)
{
    // The shorter list is padded with zeros: 2 against 2.0.1 differs at the third number, 0
    // against 1, giving −1.
    const qsizetype count = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        const quint64 x = i < a.size() ? a.at(i) : 0;
        const quint64 y = i < b.size() ? b.at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace VersionNumber
