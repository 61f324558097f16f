#pragma once

namespace platform {

// A system library opened when first needed rather than at start, so that a
// program which may never use it does not map it. Null when it cannot be
// opened; the library stays loaded for the life of the program.
void* openSharedLibrary(const char* name);
// A function of a library opened above; null when it has none.
void* librarySymbol(void* library, const char* name);

} // namespace platform
