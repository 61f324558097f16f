// Folder grants: the folder a user chose for a family, kept in the settings
// as a bookmark record and opened for the length of one operation.
#include "model/ProfilesAccess.h"
#include "platform/FolderGrants.h"
#include "platform/UserDefaults.h"

namespace ProfilesAccess {

namespace {

QString settingKey(const QString& familyID)
{
    return QStringLiteral("accessBookmark/") + familyID;
}

} // namespace

std::optional<QString> ouvrir(const QString& familyID)
{
    platform::UserDefaults& settings = platform::UserDefaults::standard();
    const QString key = settingKey(familyID);
    const auto data = settings.data(key);
    if (!data)
        return std::nullopt;
    const auto resolved = platform::resolveFolderBookmark(*data);
    if (!resolved) {
        settings.remove(key);
        return std::nullopt;
    }
    platform::startAccessingFolder(resolved->folder);
    if (resolved->stale) {
        // A fresh record for the folder now at that path; the old one is kept
        // when none can be made.
        if (const auto fresh = platform::createFolderBookmark(resolved->folder))
            settings.setValue(key, *fresh);
    }
    return resolved->folder;
}

void relacher(const std::optional<QString>& grant)
{
    if (grant)
        platform::stopAccessingFolder(*grant);
}

bool demander(const QString& familyID, const QString& dossierAttendu, const QString& titre, const QString& message)
{
    const auto chosen = platform::chooseFolder(platform::FolderChooserRequest{dossierAttendu, message, titre});
    if (!chosen || chosen->isEmpty())
        return false;
    // Whatever folder the user confirms is kept for the family.
    const auto data = platform::createFolderBookmark(*chosen);
    if (!data)
        return false;
    platform::UserDefaults::standard().setValue(settingKey(familyID), *data);
    return true;
}

} // namespace ProfilesAccess
