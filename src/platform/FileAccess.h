#pragma once
#include <QString>

#include <optional>

namespace platform {

// What keeps this user from reading a file: the file itself when it is not
// readable, or the first folder on the way that cannot be entered.
struct ReadAccessProblem {
    QString path;
    QString owner;       // the owner's name, else the number
    QString permissions; // "rwx------" for the owner, group and others
    bool folder = false; // a folder on the way, not the file
};

// None when nothing stands in the way (or the file does not exist).
std::optional<ReadAccessProblem> readAccessProblem(const QString& path);

} // namespace platform
