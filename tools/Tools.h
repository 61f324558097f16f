#pragma once
#include <QStringList>

// Each stand-in takes its arguments (without the program name) and returns the
// exit status the real tool would give.
int toolOpen(const QStringList& args);
int toolIconutil(const QStringList& args);
int toolSecurity(const QStringList& args);
int toolCodesign(const QStringList& args);
int toolXattr(const QStringList& args);
int toolDefaults(const QStringList& args);
int toolOsascript(const QStringList& args);
