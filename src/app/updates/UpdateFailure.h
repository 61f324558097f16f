#pragma once

// Why an update check or an update download did not succeed.
enum class UpdateFailure {
    badAddress,          // the feed or download address is not HTTPS (nor HTTP to 127.0.0.1)
    unreachable,         // no answer, a network error or an HTTP error status
    timedOut,            // no complete answer within the bound
    redirectedElsewhere, // redirected to another scheme or a forbidden address
    tooLarge,            // more than the allowed size
    malformed,           // not a usable appcast
    lengthMismatch,      // the download's size differs from the item's length
    badSignature,        // the item's signature does not verify
    notSaved,            // the verified download could not be written
};
