/*
 * Builds the path of a family's badge picture from its id, if it has one.
 */
#include "model/AppState.h"
#include "platform/ResourceFiles.h"

std::optional<QString> AppState::badgePath(const AppFamily& family)
{
    if (family.id.isEmpty())
        return std::nullopt;
    return platform::resourceFilePath(QStringLiteral("badge-") + family.id + QStringLiteral(".png"));
}
