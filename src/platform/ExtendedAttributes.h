#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Extended attributes of a file. None of these follow a symbolic link: they
// act on the link itself, which on this system carries no user attributes.
std::optional<QStringList> extendedAttributeNames(const QString& path);

// Set and read on the file a path names (links followed), as signatures of
// single files are stored.
bool setExtendedAttribute(const QString& path, const QString& name, const QByteArray& value);
std::optional<QByteArray> extendedAttribute(const QString& path, const QString& name);

// The target of a symbolic link exactly as written in it; nothing when the path is no link.
std::optional<QString> symbolicLinkTarget(const QString& path);

} // namespace platform
