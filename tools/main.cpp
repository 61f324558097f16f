// One program standing in for the system tools the profile apps and the model
// call: open, iconutil, security, codesign, xattr, defaults and osascript. It
// is reached through links named after each tool, or as `corvelle-tool NAME ARGS…`.
#include "tools/Tools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString name = QFileInfo(args.takeFirst()).fileName();
    if (name == QLatin1String("corvelle-tool")) {
        if (args.isEmpty()) {
            std::fputs("usage: corvelle-tool TOOL [ARGS…]\n", stderr);
            return 64;
        }
        name = args.takeFirst();
    }
    static const QHash<QString, std::function<int(const QStringList&)>> tools = {
        {QStringLiteral("open"), toolOpen},           {QStringLiteral("iconutil"), toolIconutil},
        {QStringLiteral("security"), toolSecurity},   {QStringLiteral("codesign"), toolCodesign},
        {QStringLiteral("xattr"), toolXattr},         {QStringLiteral("defaults"), toolDefaults},
        {QStringLiteral("osascript"), toolOsascript},
    };
    const auto tool = tools.find(name);
    if (tool == tools.end()) {
        std::fprintf(stderr, "corvelle-tool: unknown tool %s\n", qPrintable(name));
        return 64;
    }
    return tool.value()(args);
}
