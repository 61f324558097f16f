#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The file name of the program's own desktop entry: what the desktop's
// default-browser setting names, and the program's class on the desktop.
QString programDesktopEntryName();

// The desktop entry that offers the program as a web browser, as shipped.
QByteArray entreeBureau();
// Installs it for the user with Exec naming this program's link launcher, so
// that `xdg-settings set default-web-browser com.corvelle.app.desktop` and
// `xdg-open URL` reach it, unless the program runs from an install whose own
// entry the desktop reads (then a copy of another build is removed instead).
// The entry of earlier versions (corvelle.desktop) is replaced, and the
// default-browser registration naming it follows; a user's entry claiming the
// name is kept beside as "<name>.kept". A failure is logged; the program runs on.
void installerEntreeBureau();

// What the program needs of the desktop before its model starts: the data
// and settings of earlier builds moved to this system's folders, the
// applications folder made from the installed applications (when neither
// CORVELLE_APPLICATIONS_DIR nor /Applications names one) and kept in step,
// the previous default web browser remembered, and the desktop entries of
// profile apps removed with their bundles.
void preparerLeBureau();

// The bundles of the program's own applications folder that the last
// preparation left alone because the program did not make them.
const QStringList& applicationsLeftInPlace();
