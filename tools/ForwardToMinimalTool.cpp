// The tools a profile-app build runs (iconutil, xattr, codesign, security)
// live in the tool program that loads no Qt, beside this one: the Qt builds
// hand those over to it, so that each tool has one implementation.
#include "tools/Tools.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

int forward(const char* tool, const QStringList& args)
{
    const QByteArray minimal =
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/corvelle-tool-min"));
    std::vector<QByteArray> storage = {minimal, QByteArray(tool)};
    for (const QString& arg : args)
        storage.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    ::execv(minimal.constData(), argv.data());
    std::fprintf(stderr, "%s: cannot start %s\n", tool, minimal.constData());
    return 127;
}

} // namespace

int toolCodesign(const QStringList& args)
{
    return forward("codesign", args);
}

int toolSecurity(const QStringList& args)
{
    return forward("security", args);
}

int toolIconutil(const QStringList& args)
{
    return forward("iconutil", args);
}

int toolXattr(const QStringList& args)
{
    return forward("xattr", args);
}
