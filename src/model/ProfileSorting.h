#pragma once
#include <QStringList>

// Stable, locale-aware, case-insensitive ascending order of profile and version names.
QStringList sortedNames(QStringList names);
