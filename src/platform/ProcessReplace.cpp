/*
 * Builds the null-terminated argument vector that execv takes, with the program path as argv[0],
 * and swaps the process image. Control goes past that call only when it fails, and errno then
 * supplies the error text.
 */
#include "platform/ProcessReplace.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace platform {

void replaceProcess(const QString& program, const QStringList& arguments, Error* error)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage;
    storage.push_back(path);
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // These pointers borrow the buffers of storage, which must stay alive and unchanged until
    // execv.
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    ::execv(path.constData(), argv.data());
    setError(error, Error::make(QStringLiteral("ProcessReplace"),
                                program + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace platform
