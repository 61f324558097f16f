// defaults read DOMAIN-OR-PATH [KEY]: prints a value of a property list. A
// path (anything with a "/") names a property-list file, ".plist" optional;
// a domain is <preferences folder>/<domain>.plist. Strings print as they
// are, other values in the old-style property-list notation.
#include "tools/Tools.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Text made up of the listed characters is printed bare, and the rest goes in quotes. The pattern
// needs at least one character, so an empty string prints as "" and stays visible in a list.
QString quotedIfNeeded(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$+/:.-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    QString escaped = text;
    // Backslashes are doubled first; done later, this would also double the ones put before
    // quotes.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Builds the text recursively, with items four spaces further in than the closing bracket of their
// container. A list of 1 and "a b" at depth 0 gives "(", then "    1,", then "    "a b"" and ")"
// on lines of their own. topLevel matters only for strings, which are left unquoted when they are
// the whole answer.
QString describe(const QVariant& value, int depth, bool topLevel)
{
    const QString indent(4 * (depth + 1), QLatin1Char(' '));
    const QString closing(4 * depth, QLatin1Char(' '));
    switch (value.typeId()) {
    case QMetaType::QString:
        return topLevel ? value.toString() : quotedIfNeeded(value.toString());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits are enough to read the same double back, so 0.1 prints as
        // 0.10000000000000001.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QStringLiteral("{length = %1, bytes = 0x%2}")
            .arg(value.toByteArray().size())
            .arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::QDateTime:
        // The offset in the format is fixed text, so the time must be converted to UTC before it
        // is printed.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant& item : value.toList())
            items << indent + describe(item, depth + 1, false);
        return QStringLiteral("(\n") + items.join(QStringLiteral(",\n")) + QLatin1Char('\n') + closing
            + QLatin1Char(')');
    }
    case QMetaType::QVariantMap: {
        QString out = QStringLiteral("{\n");
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out += indent + quotedIfNeeded(it.key()) + QStringLiteral(" = ") + describe(it.value(), depth + 1, false)
                + QStringLiteral(";\n");
        return out + closing + QLatin1Char('}');
    }
    default:
        return value.toString();
    }
}

QString plistPath(const QString& domain)
{
    if (!domain.contains(QLatin1Char('/')))
        return platform::joinPath(platform::preferencesDirectory(), domain + QStringLiteral(".plist"));
    // A path is taken literally if it already ends in ".plist" or if adding that finds no file.
    // When both /x/Info and /x/Info.plist exist, asking for /x/Info reads the second.
    if (domain.endsWith(QLatin1String(".plist")) || !platform::fileExists(domain + QStringLiteral(".plist")))
        return domain;
    return domain + QStringLiteral(".plist");
}

int fail(const QString& message)
{
    std::fprintf(stderr, "\n%s\n", qPrintable(message));
    return 1;
}

} // namespace

int toolDefaults(const QStringList& args)
{
    if (args.size() < 2 || args.size() > 3 || args.first() != QLatin1String("read")) {
        std::fputs("usage: defaults read DOMAIN-OR-PATH [KEY]\n", stderr);
        return 1;
    }
    const QString domain = args[1];
    const auto tree = platform::readPropertyListFile(plistPath(domain));
    // The root must be a dictionary; a list or a bare string is reported as if the domain did not
    // exist.
    if (!tree || tree->typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("Domain %1 does not exist").arg(domain));
    QVariant value = *tree;
    // Without a key the whole dictionary is printed.
    if (args.size() == 3) {
        const QVariantMap map = tree->toMap();
        if (!map.contains(args[2]))
            return fail(QStringLiteral("The domain/default pair of (%1, %2) does not exist").arg(domain, args[2]));
        value = map.value(args[2]);
    }
    const QByteArray text = (describe(value, 0, true) + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return 0;
}
