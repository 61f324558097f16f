/*
 * Asks the X server which window is active, then gathers the names its owner goes by. The window's
 * own properties come first; its process id then opens the way to /proc for the executable and,
 * when the window gave no desktop entry, for the one in the environment. Each source may be
 * missing without failing the lookup, which gives nothing only when there is no active window or
 * no name at all.
 */
#include "platform/ActiveApplication.h"
#include "platform/XcbSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

using xcb::atom;
using xcb::property;

// The desktop entry a launcher recorded in the process's environment (our own user's processes only).
QString desktopEntryOf(int pid)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    // Entries are separated by NUL bytes, and reading stops at 256 KiB. The first entry matching
    // either key wins, in the environment's order.
    for (const QByteArray& entry : environ.read(256 * 1024).split('\0')) {
        for (const char* key : {"GIO_LAUNCHED_DESKTOP_FILE=", "BAMF_DESKTOP_FILE_HINT="}) {
            if (entry.startsWith(key)) {
                QString name = QFileInfo(QString::fromLocal8Bit(entry.mid(int(std::strlen(key))))).fileName();
                if (name.endsWith(QLatin1String(".desktop")))
                    name.chop(8);
                return name;
            }
        }
    }
    return {};
}

} // namespace

QStringList ActiveApplication::names() const
{
    QStringList list;
    for (const QString& name : {desktopEntry, windowInstance, windowClass, executable})
        if (!name.isEmpty() && !list.contains(name))
            list.append(name);
    return list;
}

bool activeApplicationKnown()
{
    // Tested before DISPLAY, which a Wayland session often sets too for its X11 compatibility
    // server.
    if (QGuiApplication::platformName() == QLatin1String("wayland") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

std::optional<ActiveApplication> activeApplication()
{
    if (!activeApplicationKnown())
        return std::nullopt;
    xcb_window_t root = XCB_WINDOW_NONE;
    const xcb::Connection connection = xcb::connectToDisplay(&root);
    xcb_connection_t* c = connection.get();
    if (!c)
        return std::nullopt;
    const QByteArray active = property(c, root, atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A window id takes 32 bits; a shorter answer means the property is absent or unusable.
    if (active.size() < 4)
        return std::nullopt;
    xcb_window_t window = 0;
    std::memcpy(&window, active.constData(), 4);
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;

    ActiveApplication application;
    const QByteArray pid = property(c, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (pid.size() >= 4) {
        quint32 value = 0;
        std::memcpy(&value, pid.constData(), 4);
        application.pid = int(value);
    }
    // WM_CLASS holds two NUL-terminated strings: "navigator\0Firefox\0" splits into "navigator",
    // "Firefox" and an empty part. value() gives an empty array for a missing part.
    const QList<QByteArray> wmClass = property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    application.windowInstance = QString::fromLocal8Bit(wmClass.value(0));
    application.windowClass = QString::fromLocal8Bit(wmClass.value(1));
    // GTK applications name their desktop entry themselves.
    application.desktopEntry = QString::fromUtf8(property(c, window, atom(c, "_GTK_APPLICATION_ID"), atom(c, "UTF8_STRING")));
    if (application.pid > 0) {
        if (application.desktopEntry.isEmpty())
            application.desktopEntry = desktopEntryOf(application.pid);
        // An unreadable link gives an empty target, so the executable name just stays empty.
        application.executable = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(application.pid))).fileName();
    }
    // A process id alone does not count as an answer.
    if (application.names().isEmpty())
        return std::nullopt;
    return application;
}

} // namespace platform
