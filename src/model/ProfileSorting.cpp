/*
 * Sorts its own copy of the names; names differing only in case, like "work" and "Work", keep
 * their input order.
 */
#include "model/ProfileSorting.h"

#include <QCollator>

#include <algorithm>

QStringList sortedNames(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}
