/*
 * Scans dpkg's status database line by line, gathering the name, state and version of the current
 * stanza and judging them when the stanza ends. The first match in file order wins, whatever the
 * order of the requested names.
 */
#include "platform/DpkgStatus.h"

#include <QIODevice>

namespace platform {

namespace {

// One line of a stanza: the field's name (compared without regard to case,
// as dpkg does) and its value, or nothing for a continuation line.
bool splitField(const QByteArray& line, QByteArray& name, QByteArray& value)
{
    if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
        return false;
    const qsizetype colon = line.indexOf(':');
    // A line without a colon, or with nothing before it, is no field.
    if (colon <= 0)
        return false;
    name = line.left(colon).trimmed().toLower();
    value = line.mid(colon + 1).trimmed();
    return true;
}

} // namespace

QString installedPackageVersion(QIODevice& status, const QStringList& packages)
{
    if (packages.isEmpty())
        return {};
    QString package;
    QString version;
    bool installed = false;
    // Judged only at the end of a stanza, since the three fields may come in any order.
    auto matches = [&] { return installed && packages.contains(package) && !version.isEmpty(); };
    while (!status.atEnd()) {
        QByteArray line = status.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty()) {
            if (matches())
                return version;
            package.clear();
            // Without this reset, a stanza lacking a field would inherit it from the one before.
            version.clear();
            installed = false;
            continue;
        }
        QByteArray name;
        QByteArray value;
        if (!splitField(line, name, value))
            continue;
        // The last word of Status is the actual state: "install ok installed" passes, "deinstall
        // ok config-files" does not.
        if (name == "package")
            package = QString::fromUtf8(value);
        else if (name == "status")
            installed = value.split(' ').last() == "installed";
        else if (name == "version")
            version = QString::fromUtf8(value);
    }
    // The last stanza may end with the file instead of a blank line.
    return matches() ? version : QString();
}

} // namespace platform
