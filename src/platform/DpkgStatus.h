#pragma once
#include <QString>
#include <QStringList>

class QIODevice;

namespace platform {

// The version of the first installed package of `packages` in dpkg's status
// database (stanzas of "Field: value" lines separated by blank lines; a line
// that starts with a space or tab continues the field before it and is never
// read as a field of its own). Empty when none of them is installed.
QString installedPackageVersion(QIODevice& status, const QStringList& packages);

} // namespace platform
