// The open tool and the lock query: filled by the launching work.
#include "model/QLR.h"

void QLR::runOpenWithArguments(const QStringList&) {}
void QLR::openFirefoxProfilesWindow(const QString&) {}
void QLR::launchCloneApp(const QString&) {}
void QLR::openURL(const QString&, const QString&) {}
int QLR::lockHolderForProfileDirectory(const QString&) { return 0; }
