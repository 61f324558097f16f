/*
 * Declares the interface texts, the tables that list them and the choice of wording for the
 * running system. A screen passes a constant to LocaleStore::t, which first asks forThisSystem for
 * the wording and then takes the variant of the current language, so screens need no test of their
 * own for either. The tables do not overlap by group: all() holds no link, fault or Linux text, so
 * a check of the whole set has to walk linkTexts(), faultTexts() and linuxTexts() as well.
 * forThisSystem returns a reference that may be its own argument, which therefore has to outlive
 * the result.
 */
#pragma once
#include "i18n/LString.h"

#include <QList>
#include <utility>

// Every text the interface shows, as one constant per key. Screens show them
// through LocaleStore::t(Tr::key). The constants are ordinary globals: do not
// read them from another file's static initialiser.
//
// `delete` is a C++ keyword, so that key's constant is `delete_` (its table name stays "delete").
namespace Tr {

// The extern on each line matters: without it the line would be a definition, and a const one at
// that, giving every file that includes this header a separate object instead of the shared text.
extern const LString profiles;
extern const LString profilesNone;
extern const LString profilesUnreadable;
// Listed in all() between profilesUnreadable and profilesNoFile, as here. A text inserted among
// these lines goes to the same place in that table, which follows the order of declaration.
extern const LString profilesUnreadableHint;
extern const LString profilesNoFile;
extern const LString openPrivacySettings;
extern const LString retry;
extern const LString helpDefaultBrowserTitle;
extern const LString helpDefaultBrowserBody;
extern const LString grantAccess;
extern const LString grantAccessPrompt;
extern const LString grantAccessMessage;
extern const LString launch;
extern const LString show;
extern const LString preparing;
extern const LString launchShortcut;
extern const LString closeShortcut;
extern const LString launchApp;
extern const LString stopApp;
extern const LString openLinkTitle;
extern const LString openLinkMessage;
extern const LString checkUpdates;
extern const LString launchAppInfoTitle;
extern const LString launchAppInfo;
extern const LString newProfile;
extern const LString rename;
extern const LString profileManager;
extern const LString profileColor;
extern const LString emoji;
extern const LString removeColor;
extern const LString otherProfiles;
extern const LString defaultLinkProfile;
extern const LString defaultLinkProfileHint;
extern const LString pseudo;
extern const LString profileFolder;
extern const LString chooseIcon;
extern const LString tabEmojis;
extern const LString tabAvatars;
extern const LString clearEmoji;
extern const LString notInstalled;
extern const LString download;
extern const LString groupGecko;
extern const LString groupChromium;
extern const LString groupApps;
extern const LString madeWith;
extern const LString opening;
extern const LString openingHint;
extern const LString deleteProfile;
extern const LString delete_;
extern const LString deleteConfirmTitle;
extern const LString deleteConfirmMessage;
extern const LString photo;
extern const LString choosePhoto;
extern const LString removePhoto;
extern const LString dropPhotoHint;
extern const LString version;
extern const LString running;
extern const LString noColorHint;
// Has the same strings as newProfile, under a key of its own; a new wording for one does not reach
// the other.
extern const LString newProfileTitle;
extern const LString newProfileMessage;
extern const LString renameTitle;
extern const LString renameMessage;
extern const LString create;
extern const LString cancel;
extern const LString ok;
extern const LString errorTitle;
extern const LString alreadyExists;
extern const LString createFailed;
extern const LString launcherFailed;
extern const LString accessTitle;
extern const LString accessBody;
extern const LString accessOpenSettings;
extern const LString accessLater;
extern const LString notEnoughProfilesTitle;
extern const LString notEnoughProfiles;
extern const LString openCorvelle;
extern const LString quitCorvelle;
extern const LString aboutMenu;
extern const LString helpMenu;
extern const LString languageMenu;
extern const LString aboutTitle;
extern const LString aboutTagline;
extern const LString aboutVersion;
extern const LString developer;
extern const LString aboutCredits;
extern const LString aboutDisclaimer;
extern const LString helpTitle;
extern const LString helpSubtitle;
// Title and body of a help section are two keys with a common stem, here helpStartTitle and
// helpStartBody. A new section needs both, each with its own entry in all().
extern const LString helpStartTitle;
extern const LString helpStartBody;
extern const LString helpColorTitle;
extern const LString helpColorBody;
extern const LString helpDockTitle;
extern const LString helpDockBody;
extern const LString helpUpdatesTitle;
extern const LString helpUpdatesBody;
extern const LString helpMenuBarTitle;
extern const LString helpMenuBarBody;
extern const LString helpAccessTitle;
extern const LString helpAccessBody;
extern const LString helpTroubleTitle;
extern const LString helpTroubleBody;
extern const LString tabImages;
extern const LString invalidProfileName;
extern const LString hiddenProfileName;
// Each variant contains %1, so the folder has to be filled in after the language is chosen, as in
// t(Tr::profileFolderKept).arg(folder). A translation that loses the %1 would no longer tell the
// user which folder was kept.
extern const LString profileFolderKept;

// Links: rules, clean-up, the keyboard panel and the Links sheet (TrLinks.cpp).
extern const LString linkPanelHost;
// The link texts are listed by linkTexts() and not by all(), so a new one among them needs its
// entry there.
extern const LString linkPanelKeys;
extern const LString linkRememberFor;
extern const LString linksButton;
extern const LString linksSheetTitle;
extern const LString linksSheetMessage;
extern const LString linkRules;
extern const LString linkRulesNone;
extern const LString linkRuleAdd;
extern const LString linkRuleEdit;
extern const LString linkRuleDelete;
extern const LString linkRuleUp;
extern const LString linkRuleDown;
extern const LString linkRulePattern;
extern const LString linkRulePatternHint;
extern const LString linkRuleSource;
extern const LString linkRuleSourceHint;
extern const LString linkRuleTarget;
extern const LString linkRuleAsk;
extern const LString linkRulePrivate;
extern const LString linkRuleMissing;
extern const LString linkSourceUnknown;
extern const LString linkCleanupTitle;
extern const LString linkCleanupUnwrap;
extern const LString linkCleanupStrip;
extern const LString linksEveryBrowser;
extern const LString linksEveryBrowserHint;
extern const LString linksEveryBrowserOffer;
extern const LString linkTry;
extern const LString linkTryPlaceholder;
extern const LString linkReasonRule;
extern const LString linkReasonOpen;
extern const LString linkReasonSeveral;
extern const LString linkReasonDefault;
extern const LString linkReasonLast;
extern const LString linkReasonSelected;
extern const LString linkReasonFirst;
extern const LString linkReasonNoBrowser;
extern const LString linkReasonNoProfile;
extern const LString linkPrivateSuffix;
extern const LString linkClose;
const QList<std::pair<const char*, const LString*>>& linkTexts();
// Faults: what is kept when something cannot be done safely (TrFaults.cpp).
extern const LString profileFolderOutsideKept;
// The same split holds for this group, whose table is faultTexts().
extern const LString legacyFoldersInUse;
extern const LString legacyFoldersNotMoved;
extern const LString applicationsNotMadeHereKept;
const QList<std::pair<const char*, const LString*>>& faultTexts();

// Every key with its text, in declaration order (for tests and tools).
const QList<std::pair<const char*, const LString*>>& all();

// The Linux desktop's own texts (TrLinux.cpp).
extern const LString makeDefaultBrowser;
// These texts stand after all() because they are not part of it. linuxTexts() lists them along
// with the Linux wordings, whose names carry a suffix: a Linux wording of pseudo would be listed
// as "pseudo@linux".
extern const LString defaultBrowserDoneTitle;
extern const LString defaultBrowserDone;
extern const LString defaultBrowserFailedTitle;
extern const LString defaultBrowserFailed;
extern const LString accessProblemFile;
extern const LString accessProblemFolder;
extern const LString noBuildForThisSystem;
extern const LString versionFromSystem;
extern const LString profilesNoneCreate;
extern const LString ownProfileLeftToBrowser;
extern const LString ownProfileBadge;
extern const LString moreMenu;
// The text to show on this system: the Linux wording of a text that names a
// place, tool or setting of the other system, else the text itself.
const LString& forThisSystem(const LString& text);
// The Linux desktop's texts and Linux wordings (named "key@linux"), for tests.
const QList<std::pair<const char*, const LString*>>& linuxTexts();

} // namespace Tr
