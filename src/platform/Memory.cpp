#include "platform/Memory.h"

#include <cstdlib> // defines __GLIBC__ on glibc systems

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void returnLargeBlocksPromptly()
{
#if defined(__GLIBC__)
    // Fixed thresholds: glibc otherwise raises both after the first large
    // block is freed, and every later picture stays in the pool once drawn.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    // One pool for every thread: a worker's pool keeps the high-water mark
    // of its last burst for good, since only the main pool can be trimmed.
    mallopt(M_ARENA_MAX, 1);
#endif
}

void releaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
