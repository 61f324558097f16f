/*
 * Reads the property list built into the program as a Qt resource and picks the version strings
 * from it; a list that cannot be opened or parsed gives an empty map, from which both versions
 * come out as 3.0.0.
 */
#include "app/BundleInfo.h"
#include "platform/PropertyList.h"

#include <QFile>

// Kept outside the namespace, because Q_INIT_RESOURCE does not work inside one.
static void initProgramResources()
{
    Q_INIT_RESOURCE(program);
}

namespace BundleInfo {

namespace {

std::optional<QString> stringValue(const QVariantMap& info, const char* key)
{
    const QVariant value = info.value(QLatin1String(key));
    // A number is not converted: it counts as missing, like an empty string, and the next key is
    // tried.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

const QString kFallbackVersion = QStringLiteral("3.0.0");

} // namespace

QVariantMap mainBundle()
{
    initProgramResources();
    QFile file(QStringLiteral(":/program/Info.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto info = platform::parsePropertyList(file.readAll());
    return info ? info->toMap() : QVariantMap();
}

QString displayVersion(const QVariantMap& info)
{
    return stringValue(info, "CFBundleShortVersionString")
        .value_or(stringValue(info, "CFBundleVersion").value_or(kFallbackVersion));
}

QString buildVersion(const QVariantMap& info)
{
    return stringValue(info, "CFBundleVersion")
        .value_or(stringValue(info, "CFBundleShortVersionString").value_or(kFallbackVersion));
}

} // namespace BundleInfo
