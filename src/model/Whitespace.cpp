/*
 * Moves two indexes inward past the blanks and slices between them; the view returned points into
 * the caller's text, which must outlive it.
 */
#include "model/Whitespace.h"

QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString trimmedSpacesAndTabs(const QString& text)
{
    return trimmedSpacesAndTabs(QStringView(text)).toString();
}
