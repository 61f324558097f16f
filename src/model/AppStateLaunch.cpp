// Launching with the official application: filled by the launching work.
#include "model/AppState.h"
#include "model/QLRProfilesINI.h"

std::optional<QString> AppState::profileDirectory(const QString&, const std::optional<AppFamily>&) const { return std::nullopt; }
std::optional<QString> AppState::ownedProfileDir(const QString&, const std::optional<AppFamily>&) const { return std::nullopt; }
QString AppState::launchArgs(const QString&, const std::optional<AppFamily>&) const { return QString(); }
void AppState::launchOfficialApp(const QString&) {}
void AppState::stopOfficialApp(const QString&) {}
void AppState::closeShortcut(const QString&) {}
void AppState::openProfileManager() {}
std::optional<QString> AppState::executablePath(const QString&) const { return std::nullopt; }
