/*
 * Defines the messages shown when folders or items are left where they are, and lists them by
 * name. Each text holds its four languages side by side with a %1 to be filled in, and
 * faultTexts() pairs each one with its name so that one loop can reach them all. A new message
 * takes two edits here, the definition and its row in the table.
 */
#include "i18n/Tr.h"

// What the user is told when something of theirs is kept rather than touched:
// a folder outside the browser's place, a bundle not made here, a folder in
// use. French, English, Spanish, German.

using namespace Qt::Literals::StringLiterals;

namespace Tr {

// Reports two results at once, so it holds only after the profile has left the list while the
// folder is still on disk.
const LString profileFolderOutsideKept{
    u"Le profil a été retiré de la liste. Son dossier se trouve hors du dossier du navigateur ; il a été laissé à sa place : %1"_s,
    u"The profile was removed from the list. Its folder lies outside the browser’s folder and was left where it is: %1"_s,
    u"El perfil se quitó de la lista. Su carpeta está fuera de la carpeta del navegador y se ha dejado donde está: %1"_s,
    u"Das Profil wurde aus der Liste entfernt. Sein Ordner liegt außerhalb des Browser-Ordners und wurde an seinem Platz gelassen: %1"_s};

// The break before %1 puts the filled-in folders on lines of their own, one or several. Unlike
// legacyFoldersNotMoved, it promises another attempt at a later start.
const LString legacyFoldersInUse{
    u"Ces anciens dossiers de Corvelle sont utilisés par un programme ouvert ; ils ont été laissés à leur place et seront déplacés à un prochain démarrage, une fois ce programme fermé :\n%1"_s,
    u"These earlier Corvelle folders are in use by an open program; they were left where they are and will be moved at a later start, once that program is closed:\n%1"_s,
    u"Estas carpetas anteriores de Corvelle las usa un programa abierto; se han dejado donde estaban y se moverán en un próximo inicio, cuando ese programa esté cerrado:\n%1"_s,
    u"Diese früheren Corvelle-Ordner werden von einem geöffneten Programm verwendet; sie wurden an ihrem Platz gelassen und werden bei einem späteren Start verschoben, sobald dieses Programm geschlossen ist:\n%1"_s};

const LString legacyFoldersNotMoved{
    u"Ces anciens dossiers de Corvelle n’ont pas pu être déplacés ; ils ont été laissés à leur place :\n%1"_s,
    u"These earlier Corvelle folders could not be moved; they were left where they are:\n%1"_s,
    u"Estas carpetas anteriores de Corvelle no se han podido mover; se han dejado donde estaban:\n%1"_s,
    u"Diese früheren Corvelle-Ordner konnten nicht verschoben werden; sie wurden an ihrem Platz gelassen:\n%1"_s};

// The second sentence gives the consequence: an item kept under a browser's name blocks the
// preparation of that browser.
const LString applicationsNotMadeHereKept{
    u"Corvelle n’a pas créé ces éléments de son dossier d’applications ; il les a laissés tels quels. Un navigateur dont le nom y est ainsi déjà pris n’y est pas préparé :\n%1"_s,
    u"Corvelle did not make these items in its applications folder and left them as they are. A browser whose name there is taken this way is not prepared there:\n%1"_s,
    u"Corvelle no creó estos elementos de su carpeta de aplicaciones y los ha dejado como están. Un navegador cuyo nombre ya está ocupado así no se prepara allí:\n%1"_s,
    u"Diese Elemente in Corvelles Programmordner hat Corvelle nicht angelegt; sie wurden unverändert gelassen. Ein Browser, dessen Name dort so schon belegt ist, wird dort nicht vorbereitet:\n%1"_s};

const QList<std::pair<const char*, const LString*>>& faultTexts()
{
    // Built on the first call and kept until exit; the rows hold addresses, so no text is copied.
    static const QList<std::pair<const char*, const LString*>> table = {
        {"profileFolderOutsideKept", &profileFolderOutsideKept},
        {"legacyFoldersInUse", &legacyFoldersInUse},
        {"legacyFoldersNotMoved", &legacyFoldersNotMoved},
        {"applicationsNotMadeHereKept", &applicationsNotMadeHereKept},
    };
    return table;
}

} // namespace Tr
