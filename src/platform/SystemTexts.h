#pragma once

namespace platform {

// Which system's places, tools and settings the interface texts should name.
enum class SystemTexts { macOS, linuxDesktop };

// The system this build runs on; tests may ask for the other one through
// CORVELLE_SYSTEM_TEXTS=macos, to read the texts written for it.
SystemTexts textsOfThisSystem();

} // namespace platform
