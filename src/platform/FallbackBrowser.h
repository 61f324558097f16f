#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The browser links go to when the program itself cannot take them. The
// program is the desktop's default web browser then, so the desktop's default
// handler would bring the link back here: the browser is named explicitly,
// and is never the program itself.

// The desktop entry (file name, e.g. "firefox-esr.desktop") that the
// desktop's mimeapps.list files name as the default for web links; empty when
// none does.
QString defaultWebBrowserEntry();

// Remembers the desktop's default web browser while it is another program,
// so that it is known once this program has become the default. Kept in the
// program's data folder.
void recordPreviousDefaultBrowser();

// The path of the desktop entry of the browser of last resort: the recorded
// previous default when it is still installed, else the first installed web
// browser (by data folder, then file name) that is not this program.
std::optional<QString> fallbackBrowserEntry();

// Starts the entry's program with the link as its one URL argument (the
// entry's Exec line split into arguments, its %u/%U/%f/%F field replaced by
// the link, no shell involved), detached.
bool openURLWithDesktopEntry(const QUrl& url, const QString& entryPath);

} // namespace platform
