#pragma once
#include "platform/Error.h"
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace platform {

// Property lists as QVariant trees: QString, bool, qint64, double, QByteArray
// (data), QDateTime, QVariantList and QVariantMap.
enum class PlistFormat { Xml, Binary };

// Parses XML or binary property-list data. Malformed input gives nothing and an
// error, never a half-read tree (the underlying parser is lenient, so XML is
// checked for well-formedness first).
std::optional<QVariant> parsePropertyList(const QByteArray& data, QString* error = nullptr,
                                          PlistFormat* format = nullptr);
QByteArray serializePropertyList(const QVariant& value, PlistFormat format = PlistFormat::Xml);

std::optional<QVariant> readPropertyListFile(const QString& path, QString* error = nullptr,
                                             PlistFormat* format = nullptr);
// Atomic write. Control characters, which would make the XML invalid, are never written.
bool writePropertyListFile(const QString& path, const QVariant& value, PlistFormat format = PlistFormat::Xml,
                           Error* error = nullptr);

} // namespace platform
