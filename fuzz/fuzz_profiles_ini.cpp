// profiles.ini of a Gecko browser: read, a profile's folder looked up, a
// profile renamed and deleted (every other line kept byte for byte).
#include "FuzzTarget.h"
#include "model/QLRProfilesINI.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/profiles.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(fuzzInput(data, size));
    file.close();

    const QLRProfilesINI::Contents contents = QLRProfilesINI::contentsAtPath(path);
    if (contents.names.isEmpty())
        return 0;
    const QString first = contents.names.first();
    QLRProfilesINI::profileDirectoryForName(first, path);
    const QString renamed = QStringLiteral("Renamed fuzz profile");
    if (!contents.names.contains(renamed) && QLRProfilesINI::renameProfile(first, renamed, path)) {
        const QStringList after = QLRProfilesINI::profileNamesAtPath(path);
        FUZZ_EXPECT(after.contains(renamed));
        QLRProfilesINI::deleteProfile(renamed, path);
    }
    return 0;
}
