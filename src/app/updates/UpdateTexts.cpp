/*
 * Holds the wording of the update alerts, each text in four languages, and maps a failure to its
 * message. The titles, messages and buttons are used by name in UpdateAlerts, which has the
 * language store pick the language and then fills in the version numbers. The failure messages sit
 * in an unnamed namespace and are reached through failureMessage(), so a check and a download that
 * fail for the same reason are worded alike.
 */
#include "app/updates/UpdateTexts.h"

using namespace Qt::StringLiterals;

namespace UpdateTexts {

// The order is French, English, Spanish, German in every entry. The texts are told apart by
// position alone, so a swapped pair would compile and show the wrong language. A const at
// namespace scope is also local to its source file unless declared extern, so a new text used
// elsewhere needs that declaration in the header.
const LString newerTitle{u"Une nouvelle version de Corvelle est disponible"_s, u"A new version of Corvelle is available"_s,
                         u"Hay una nueva versión de Corvelle"_s, u"Eine neue Version von Corvelle ist verfügbar"_s};
// %1 is the version on offer and %2 the running one. The numbers, not their order in the sentence,
// decide what goes where, so a translation may turn them round but must keep both.
const LString newerMessage{u"Corvelle %1 est disponible (vous avez la version %2). Voulez-vous la télécharger ?"_s,
                           u"Corvelle %1 is available (you have version %2). Would you like to download it?"_s,
                           u"Corvelle %1 está disponible (tiene la versión %2). ¿Quiere descargarla?"_s,
                           u"Corvelle %1 ist verfügbar (Sie haben Version %2). Möchten Sie sie laden?"_s};
const LString upToDateTitle{u"Corvelle est à jour"_s, u"Corvelle is up to date"_s, u"Corvelle está actualizado"_s,
                            u"Corvelle ist auf dem neuesten Stand"_s};
// Here %1 is the running version, unlike in the messages that offer a newer one.
const LString upToDateMessage{u"La version %1 est la plus récente."_s, u"Version %1 is the newest version available."_s,
                              u"La versión %1 es la más reciente."_s, u"Version %1 ist die neueste Version."_s};
// Title for a failed check; the reason below it comes from failureMessage(). A failed download has
// its own title and shares the reasons.
const LString failedTitle{u"Impossible de rechercher les mises à jour"_s, u"Could not check for updates"_s,
                          u"No se pudieron buscar actualizaciones"_s, u"Suche nach Updates fehlgeschlagen"_s};
const LString downloadButton{u"Télécharger"_s, u"Download"_s, u"Descargar"_s, u"Laden"_s};
// Opens the same address as releasePageButton; which of the two appears depends on whether the
// program can download the update itself.
const LString releaseNotesButton{u"Notes de version"_s, u"Release Notes"_s, u"Notas de la versión"_s,
                                 u"Versionshinweise"_s};
// Shared by the download offer, the release page offer and the finished download, so the wording
// has to suit all three.
const LString laterButton{u"Plus tard"_s, u"Later"_s, u"Más tarde"_s, u"Später"_s};
const LString downloadedTitle{u"Mise à jour téléchargée"_s, u"Update downloaded"_s, u"Actualización descargada"_s,
                              u"Update geladen"_s};
// %1 is the display version of the downloaded item: the short version, or the full one when there
// is no short one.
const LString downloadedMessage{u"Corvelle %1 a été téléchargé et vérifié. Voulez-vous l'ouvrir ?"_s,
                                u"Corvelle %1 has been downloaded and checked. Would you like to open it?"_s,
                                u"Corvelle %1 se ha descargado y verificado. ¿Quiere abrirlo?"_s,
                                u"Corvelle %1 wurde geladen und geprüft. Möchten Sie es öffnen?"_s};
// A build without the key that signs releases downloads nothing: it sends the
// user to the release's page.
const LString newerPageMessage{u"Corvelle %1 est disponible (vous avez la version %2). Vous la trouverez sur sa page de version."_s,
                               u"Corvelle %1 is available (you have version %2). You can get it from its release page."_s,
                               u"Corvelle %1 está disponible (tiene la versión %2). Puede obtenerla en su página de versión."_s,
                               u"Corvelle %1 ist verfügbar (Sie haben Version %2). Sie finden sie auf ihrer Versionsseite."_s};
// Takes the place of the download button when the outcome says that downloading is not possible.
const LString releasePageButton{u"Page de la version"_s, u"Release Page"_s, u"Página de la versión"_s, u"Versionsseite"_s};
const LString openButton{u"Ouvrir"_s, u"Open"_s, u"Abrir"_s, u"Öffnen"_s};
// Also the title when an outcome carries no failure but has no file path either.
const LString downloadFailedTitle{u"Échec du téléchargement de la mise à jour"_s, u"The update could not be downloaded"_s,
                                  u"No se pudo descargar la actualización"_s, u"Das Update konnte nicht geladen werden"_s};

namespace {
// Stands for the feed address as well as a download address, so the text speaks of updates in
// general.
const LString badAddress{u"L'adresse des mises à jour n'est pas une adresse sécurisée (HTTPS)."_s,
                         u"The update address is not a secure (HTTPS) address."_s,
                         u"La dirección de actualizaciones no es una dirección segura (HTTPS)."_s,
                         u"Die Update-Adresse ist keine sichere (HTTPS-)Adresse."_s};
// The broadest message: it also covers a fetch program that did not start, crashed or ended with
// an unknown status, and an outcome that gives no reason.
const LString unreachable{u"Le serveur des mises à jour est injoignable. Vérifiez votre connexion et réessayez plus tard."_s,
                          u"The update server could not be reached. Check your connection and try again later."_s,
                          u"No se pudo contactar con el servidor de actualizaciones. Compruebe su conexión e inténtelo más tarde."_s,
                          u"Der Update-Server ist nicht erreichbar. Prüfen Sie Ihre Verbindung und versuchen Sie es später erneut."_s};
// The 15 seconds are written into the text and not taken from BoundedFetch::Limits. If the timeout
// changes, all four languages must change with it.
const LString timedOut{u"Le serveur des mises à jour n'a pas répondu à temps (15 secondes)."_s,
                       u"The update server did not answer in time (15 seconds)."_s,
                       u"El servidor de actualizaciones no respondió a tiempo (15 segundos)."_s,
                       u"Der Update-Server hat nicht rechtzeitig geantwortet (15 Sekunden)."_s};
// Covers a redirect that changes the scheme and one that lands on an address isAllowed() refuses;
// for example, from HTTPS to plain HTTP.
const LString redirected{u"Le serveur des mises à jour a renvoyé vers une adresse non sécurisée ; rien n'a été lu."_s,
                         u"The update server redirected to an unsafe address; nothing was read."_s,
                         u"El servidor de actualizaciones redirigió a una dirección no segura; no se leyó nada."_s,
                         u"Der Update-Server hat auf eine unsichere Adresse umgeleitet; nichts wurde gelesen."_s};
// Names no figure, because the byte limit is set by each caller of BoundedFetch.
const LString tooLarge{u"La réponse du serveur des mises à jour est trop volumineuse."_s,
                       u"The update server's answer is too large."_s,
                       u"La respuesta del servidor de actualizaciones es demasiado grande."_s,
                       u"Die Antwort des Update-Servers ist zu groß."_s};
const LString malformed{u"La liste des mises à jour est illisible."_s, u"The list of updates could not be read."_s,
                        u"No se pudo leer la lista de actualizaciones."_s,
                        u"Die Liste der Updates ist nicht lesbar."_s};
// Kept apart from tooLarge: this is about the length the item announces, not the limit set for the
// transfer.
const LString lengthMismatch{u"Le fichier téléchargé n'a pas la taille annoncée ; il a été écarté."_s,
                             u"The downloaded file does not have the announced size; it was discarded."_s,
                             u"El archivo descargado no tiene el tamaño anunciado; se ha descartado."_s,
                             u"Die geladene Datei hat nicht die angekündigte Größe; sie wurde verworfen."_s};
const LString badSignature{u"La signature du fichier téléchargé n'est pas valide ; il a été écarté."_s,
                           u"The downloaded file's signature is not valid; it was discarded."_s,
                           u"La firma del archivo descargado no es válida; se ha descartado."_s,
                           u"Die Signatur der geladenen Datei ist ungültig; sie wurde verworfen."_s};
// UpdateAlerts falls back on this text when a download outcome has neither a reason nor a path.
const LString notSaved{u"Le fichier téléchargé n'a pas pu être enregistré."_s,
                       u"The downloaded file could not be saved."_s,
                       u"No se pudo guardar el archivo descargado."_s,
                       u"Die geladene Datei konnte nicht gespeichert werden."_s};
} // namespace

// Returns a reference to one of the constants above, so nothing is copied and the result stays
// valid while the program runs.
const LString& failureMessage(UpdateFailure failure)
{
    // There is no default case, so compilers that check enum switches can warn when a new
    // UpdateFailure value has no message.
    switch (failure) {
    case UpdateFailure::badAddress: return badAddress;
    case UpdateFailure::unreachable: return unreachable;
    case UpdateFailure::timedOut: return timedOut;
    case UpdateFailure::redirectedElsewhere: return redirected;
    case UpdateFailure::tooLarge: return tooLarge;
    case UpdateFailure::malformed: return malformed;
    case UpdateFailure::lengthMismatch: return lengthMismatch;
    case UpdateFailure::badSignature: return badSignature;
    case UpdateFailure::notSaved: return notSaved;
    }
    // Reached just for a value outside the enumerators; the function still has to return a text.
    return unreachable;
}

} // namespace UpdateTexts
