#pragma once
#include "platform/Error.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Read status of profiles.ini: 0 read, 1 no file, 2 present but unreadable.
enum QLRProfilesReadStatus : int {
    QLRProfilesReadStatusRead = 0,
    QLRProfilesReadStatusNoFile = 1,
    QLRProfilesReadStatusUnreadable = 2,
};

// Reading and editing a Gecko browser's profiles.ini. The file belongs to the
// browser: every line we do not edit is written back byte for byte.
class QLRProfilesINI {
public:
    // Everything a reader needs from one reading of the file.
    struct Contents {
        QStringList names;
        int status = QLRProfilesReadStatusNoFile;
        Error failure;
        // The folder of each name, as profileDirectoryForName gives it.
        QHash<QString, QString> directories;
    };
    static Contents contentsAtPath(const QString& path);

    static QStringList profileNamesAtPath(const QString& path, int* status, Error* failure);
    static QStringList profileNamesAtPath(const QString& path);
    static bool isProfileSectionHeader(const QString& trimmedLine);
    static std::optional<QString> profileDirectoryForName(const QString& name, const QString& path);
    static bool deleteProfile(const QString& name, const QString& path, Error* error = nullptr);
    static bool renameProfile(const QString& name, const QString& newName, const QString& path,
                              Error* error = nullptr);
    // Registers a new profile the way the browser's own profile manager does:
    // a folder "<8 random characters>.<name made safe for a file name>" beside
    // the file, and a section "[ProfileN]" with Name, IsRelative=1 and Path
    // appended to the file (made with a [General] section when missing). Any
    // name that fits on one line is taken, spaces included. The folder made is
    // given back through `folder`; it is removed again when the file cannot
    // be written.
    static bool addProfile(const QString& name, const QString& path, QString* folder = nullptr,
                           Error* error = nullptr);
    static Error errorWithMessage(const QString& message);
};
