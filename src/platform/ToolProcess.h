#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// The outcome of one run of a command-line tool.
struct ToolRun {
    bool started = false;   // false when the program could not be started at all
    int exitStatus = -1;    // the exit status; 128 + the signal number when a signal ended it
    QByteArray standardOutput;
    QByteArray standardError;
};

// Starts a program with the arguments, standard input from /dev/null, both
// output streams captured, and waits for it to exit (no time limit: the tools
// the builder runs finish on their own).
ToolRun runTool(const QString& program, const QStringList& arguments);

} // namespace platform
