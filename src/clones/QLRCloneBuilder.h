#pragma once
#include "platform/Error.h"

#include <QSet>
#include <QString>

// Every operation on profile apps: the clones folder and naming, the build,
// and orphan removal. Stateless class operations.
class QLRCloneBuilder {
public:
    // Folder and naming.
    static QString clonesDirectory();
    static void migrateLegacyClonesDirectory();
    static QString sanitizeFileName(const QString& name);
    static QString clonePathForAppLabel(const QString& label, const QString& profile);
    static QString identityKeyForAppLabel(const QString& label, const QString& profile);
};
