#pragma once
#include <QByteArray>

// The desktop entry that offers the program as a web browser, as shipped.
QByteArray entreeBureau();
// Installs it for the user with Exec naming this program, so that
// `xdg-settings set default-web-browser corvelle.desktop` and `xdg-open URL`
// reach it. A failure is logged; the program runs on.
void installerEntreeBureau();
