// Create, rename, delete: filled by the profile-management work.
#include "model/AppState.h"

std::optional<QString> AppState::createProfile(const QString&) { return QStringLiteral("failed"); }
std::optional<QString> AppState::renameProfile(const QString&, const QString&) { return QStringLiteral("failed"); }
std::optional<QString> AppState::deleteProfile(const QString&) { return QStringLiteral("failed"); }
