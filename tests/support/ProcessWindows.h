#pragma once
#include <QString>
#include <QStringList>

// The titles of a process's windows on $DISPLAY (every window carrying its
// pid, mapped or not), as a window list would show them: what a test reads to
// tell which page or prompt a real browser shows.
QStringList processWindowNames(int pid);
