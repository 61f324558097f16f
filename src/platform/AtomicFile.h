#pragma once
#include "platform/Error.h"
#include <QByteArray>
#include <QString>

namespace platform {

// Writes the data beside the target and renames it into place, so a reader
// sees either the old file or the new one, never half of each.
bool writeFileAtomically(const QString& path, const QByteArray& data, Error* error = nullptr,
                         const QString& domain = QStringLiteral("NSCocoaErrorDomain"));

} // namespace platform
