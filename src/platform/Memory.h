#pragma once

namespace platform {

// Large blocks (pictures, file contents) are taken from the system for
// themselves and handed back the moment they are freed, instead of staying
// in the allocator's pools after a burst of work. Called once, first thing.
void returnLargeBlocksPromptly();

// Hands the system back the free memory the allocator still holds, in every
// thread's pool. For the end of a burst of work (a build, the start-up).
void releaseFreeMemory();

} // namespace platform
