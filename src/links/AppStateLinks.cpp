// Link routing: filled by the links work.
#include "model/AppState.h"

void AppState::route(const QUrl&) {}
void AppState::openLink(const QString&, const QString&) {}
void AppState::chooseURLProfile(const QString&) {}
void AppState::cancelURLPicker() {}
bool AppState::isDefaultLinkProfile(const QString&) const { return false; }
void AppState::setDefaultLinkProfile(const std::optional<QString>&) {}
void AppState::ouvrirDansSafari(const QUrl&) {}
