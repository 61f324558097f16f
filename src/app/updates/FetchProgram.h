#pragma once
#include "app/updates/UpdateFailure.h"

#include <optional>

// What the program and its fetch program (corvelle-fetch, among the tools)
// agree on. The fetch program is run as
//     corvelle-fetch URL MAX_BYTES TIMEOUT_MS
// and does one bounded GET: the body goes to its standard output, exit
// status 0 means the whole body was written; any other status names the
// failure, with one line saying why on its standard error. Only this program
// loads the network library; the main program never does.
namespace FetchProgram {

inline constexpr char kName[] = "corvelle-fetch";
inline constexpr int kUsage = 64;

inline int exitStatus(UpdateFailure failure)
{
    switch (failure) {
    case UpdateFailure::badAddress: return 10;
    case UpdateFailure::unreachable: return 11;
    case UpdateFailure::timedOut: return 12;
    case UpdateFailure::redirectedElsewhere: return 13;
    case UpdateFailure::tooLarge: return 14;
    default: return 11; // the fetch itself fails in no other way
    }
}

// The failure an exit status names; none for success. A status the fetch
// program never gives (a crash, a usage error) counts as unreachable.
inline std::optional<UpdateFailure> failure(int status)
{
    for (const UpdateFailure known : {UpdateFailure::badAddress, UpdateFailure::unreachable, UpdateFailure::timedOut,
                                      UpdateFailure::redirectedElsewhere, UpdateFailure::tooLarge})
        if (status == exitStatus(known))
            return known;
    return status == 0 ? std::nullopt : std::optional(UpdateFailure::unreachable);
}

} // namespace FetchProgram
