// profiles.ini reading and editing: being written.
#include "model/QLRProfilesINI.h"

QStringList QLRProfilesINI::profileNamesAtPath(const QString&, int* status, Error*) { if (status) *status = 1; return {}; }
QStringList QLRProfilesINI::profileNamesAtPath(const QString& path) { return profileNamesAtPath(path, nullptr, nullptr); }
bool QLRProfilesINI::isProfileSectionHeader(const QString&) { return false; }
std::optional<QString> QLRProfilesINI::profileDirectoryForName(const QString&, const QString&) { return std::nullopt; }
bool QLRProfilesINI::deleteProfile(const QString&, const QString&, Error*) { return false; }
bool QLRProfilesINI::renameProfile(const QString&, const QString&, const QString&, Error*) { return false; }
Error QLRProfilesINI::errorWithMessage(const QString& message) { return Error::make(QStringLiteral("QLRProfilesINI"), message); }
