// Profile-app preparation, refresh, launch and orphan removal: filled by the profile-app model work.
#include "model/AppState.h"

void AppState::cleanupOrphans() {}
QSet<QString> AppState::clesDesClones(const QSet<QString>&) const { return {}; }
void AppState::preparerLesApps() {}
void AppState::warm(const QString&, const std::optional<AppFamily>&) {}
void AppState::warmSoon(const QString&) {}
void AppState::refreshClonesIfSourceUpdated() {}
std::optional<QString> AppState::sourcePath(const AppFamily&, const QString&) const { return std::nullopt; }
std::optional<QString> AppState::signatureSources(const AppFamily&) const { return std::nullopt; }
std::optional<QString> AppState::versionApp(const QString&) { return std::nullopt; }
void AppState::launch(const QString&, const QString&, std::function<void(bool)> completion) { if (completion) completion(false); }
void AppState::verifierChargement(const QString&, const QString&) {}
void AppState::accesRendu() {}
void AppState::ouvrirReglagesAcces(const QString&) {}
