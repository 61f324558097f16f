/*
 * Every early return leaves the old target as it was, since QSaveFile gives the new bytes the
 * target's name only in commit.
 */
#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace platform {

bool writeFileAtomically(const QString& path, const QByteArray& data, Error* error, const QString& domain)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, Error::make(domain, file.errorString()));
        return false;
    }
    if (file.write(data) != data.size()) {
        setError(error, Error::make(domain, file.errorString()));
        file.cancelWriting();
        return false;
    }
    // Errors from the final flush or the rename show up only here.
    if (!file.commit()) {
        setError(error, Error::make(domain, file.errorString()));
        return false;
    }
    return true;
}

} // namespace platform
