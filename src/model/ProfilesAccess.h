#pragma once
#include <QString>
#include <optional>

// Per-family folder grants, kept in the settings under "accessBookmark/<id>".
// Every ouvrir() is paired with a relacher() within the same operation.
namespace ProfilesAccess {

std::optional<QString> ouvrir(const QString& familyID);
void relacher(const std::optional<QString>& grant);
bool demander(const QString& familyID, const QString& dossierAttendu, const QString& titre, const QString& message);

} // namespace ProfilesAccess
