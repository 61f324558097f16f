#pragma once
#include <QString>
#include <optional>

namespace platform {

// How many names the file at the path has (links not followed); nothing when
// it cannot be read. A file with more than one shares its data and its
// attributes with the other names: writing into it writes into them.
std::optional<qint64> hardLinkCount(const QString& path);

} // namespace platform
