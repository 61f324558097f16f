// Folder grants: filled by the launching work.
#include "model/ProfilesAccess.h"

namespace ProfilesAccess {
std::optional<QString> ouvrir(const QString&) { return std::nullopt; }
void relacher(const std::optional<QString>&) {}
bool demander(const QString&, const QString&, const QString&, const QString&) { return false; }
}
