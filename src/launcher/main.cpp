// corvelle-link URL… — what the desktop entry runs for each link. When
// Corvelle runs, the links go over its channel and this ends at once, without
// loading any user interface. Otherwise it becomes the program itself, with
// the same arguments; the program then takes the channel, or hands its links
// to an instance that got there first.
#include "platform/LinkChannel.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessReplace.h"

#include <QStringList>

int main(int argc, char** argv)
{
    QStringList arguments;
    QStringList links;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
        if (argv[i][0] != '-')
            links.append(arguments.last());
    }
    const QString socket = platform::LinkChannel::defaultSocketPath();
    if (!socket.isEmpty() && platform::LinkChannel::send(socket, links, 3000))
        return 0;

    const QString program = platform::joinPath(platform::programDirectory(), QStringLiteral("corvelle"));
    Error error;
    platform::replaceProcess(program, arguments, &error);
    platform::log(QStringLiteral("Impossible de démarrer Corvelle : ") + error.message);
    return 1;
}
