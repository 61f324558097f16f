#pragma once
#include "app/updates/UpdateFailure.h"
#include "i18n/LString.h"

// The updater's own texts, in the four interface languages. In the offer,
// "%1" is the new version and "%2" the running one; elsewhere "%1" is the
// version the text is about.
namespace UpdateTexts {

extern const LString newerTitle;
extern const LString newerMessage;
extern const LString upToDateTitle;
extern const LString upToDateMessage;
extern const LString failedTitle;
extern const LString downloadButton;
extern const LString releaseNotesButton;
extern const LString laterButton;
extern const LString newerPageMessage;
extern const LString releasePageButton;
extern const LString downloadedTitle;
extern const LString downloadedMessage;
extern const LString openButton;
extern const LString downloadFailedTitle;

// The sentence that explains one failure.
const LString& failureMessage(UpdateFailure failure);

} // namespace UpdateTexts
