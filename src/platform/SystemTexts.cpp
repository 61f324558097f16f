/*
 * Picks the system for the interface texts, with the environment override checked before the
 * platform chosen at build time.
 */
#include "platform/SystemTexts.h"

#include <QByteArray>

namespace platform {

SystemTexts textsOfThisSystem()
{
    if (qgetenv("CORVELLE_SYSTEM_TEXTS") == "macos")
        return SystemTexts::macOS;
#if defined(Q_OS_MACOS) || defined(__APPLE__)
    return SystemTexts::macOS;
#else
    return SystemTexts::linuxDesktop;
#endif
}

} // namespace platform
