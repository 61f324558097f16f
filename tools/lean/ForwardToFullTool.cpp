// The lean build of the tool program leaves out the tools that need the
// workspace (open, osascript): here they hand over to the full build beside it.
#include "tools/Tools.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

int forward(const char* tool, const QStringList& args)
{
    const QByteArray full = QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/corvelle-tool"));
    std::vector<QByteArray> storage = {full, QByteArray(tool)};
    for (const QString& arg : args)
        storage.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    ::execv(full.constData(), argv.data());
    std::fprintf(stderr, "%s: cannot start %s\n", tool, full.constData());
    return 127;
}

} // namespace

int toolOpen(const QStringList& args)
{
    return forward("open", args);
}

int toolOsascript(const QStringList& args)
{
    return forward("osascript", args);
}
