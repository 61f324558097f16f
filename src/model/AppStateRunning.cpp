// Running-profile detection: filled by the launching work.
#include "model/AppState.h"

void AppState::refreshRunning() {}
std::optional<platform::RunningApplication> AppState::runningClone(const QString&) const { return std::nullopt; }
std::optional<platform::RunningApplication> AppState::runningClone(const AppFamily&, const QString&) const { return std::nullopt; }
QMap<QString, int> AppState::profilsOuverts(const AppFamily&, const QStringList&) const { return {}; }
std::optional<platform::RunningApplication> AppState::instanceOuverte(const QString&) const { return std::nullopt; }
QList<AppState::FamilleDeMenu> AppState::profilsDeToutesLesFamilles() const { return {}; }
