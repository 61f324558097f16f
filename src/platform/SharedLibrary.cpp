/*
 * Wraps dlopen and dlsym; dlsym would take a null library as RTLD_DEFAULT and search globally.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace platform {

void* openSharedLibrary(const char* name)
{
    return ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name)
{
    return library ? ::dlsym(library, name) : nullptr;
}

} // namespace platform
