/*
 * Builds the short interface texts as constants with four QString variants each, and lists them
 * under their key names in the table returned by all(). The strings of a constant stand in the
 * order French, English, Spanish, German, so two swapped strings still compile and show the wrong
 * language. Tr.h has to be included here: its extern declarations give these const objects
 * external linkage, which a const at namespace scope otherwise lacks. A new text for this table
 * takes three steps: the declaration in Tr.h, the definition, and the entry in all().
 */
#include "i18n/Tr.h"

// The short texts, each as French, English, Spanish, German.
// Typography matters: "…" is one character; English quotes are “ ”; French puts
// a plain space before ":", "?" and "!" and inside « »; Spanish uses «» and ¿ ¡;
// German uses „ “.

using namespace Qt::Literals::StringLiterals;

namespace Tr {

// Profile list, empty states and folder access
const LString profiles{u"Profils"_s, u"Profiles"_s, u"Perfiles"_s, u"Profile"_s};
// A list with nothing to show has three texts, one per cause: no profile in the browser (this
// one), a file that is there but could not be read (profilesUnreadable), and no file at all
// (profilesNoFile). Mixing them up would point the user to the wrong remedy.
const LString profilesNone{u"Aucun profil dans ce navigateur."_s, u"No profile in this browser."_s,
                           u"Ningún perfil en este navegador."_s, u"Kein Profil in diesem Browser."_s};
// The sentence asserts that the file exists, so it fits only once that is known; a read that fails
// because the file is absent calls for profilesNoFile.
const LString profilesUnreadable{u"Le fichier des profils existe, mais Corvelle n'a pas pu le lire."_s,
                                 u"The profiles file exists, but Corvelle could not read it."_s,
                                 u"El archivo de perfiles existe, pero Corvelle no ha podido leerlo."_s,
                                 u"Die Profildatei existiert, aber Corvelle konnte sie nicht lesen."_s};
const LString profilesNoFile{u"Aucun fichier de profils : lancez le navigateur une fois pour qu'il le crée."_s,
                             u"No profiles file: launch the browser once so it creates one."_s,
                             u"No hay archivo de perfiles: abra el navegador una vez para que lo cree."_s,
                             u"Keine Profildatei: Starten Sie den Browser einmal, damit er sie anlegt."_s};
const LString openPrivacySettings{u"Ouvrir les réglages de confidentialité"_s, u"Open Privacy settings"_s,
                                  u"Abrir los ajustes de privacidad"_s, u"Datenschutz-Einstellungen öffnen"_s};
const LString retry{u"Réessayer"_s, u"Retry"_s, u"Reintentar"_s, u"Erneut versuchen"_s};
const LString helpDefaultBrowserTitle{u"Choisir dans quel profil s'ouvre un lien"_s,
                                      u"Choose which profile a link opens in"_s,
                                      u"Elegir en qué perfil se abre un enlace"_s,
                                      u"Wählen, in welchem Profil ein Link öffnet"_s};
// The ellipsis follows the desktop convention for a command that needs a further choice before it
// acts. grantAccessPrompt has none, since "Allow" completes the act.
const LString grantAccess{u"Désigner le dossier…"_s, u"Choose the folder…"_s, u"Elegir la carpeta…"_s,
                          u"Ordner auswählen…"_s};
const LString grantAccessPrompt{u"Autoriser"_s, u"Allow"_s, u"Permitir"_s, u"Erlauben"_s};
// The last sentence is a promise: it stays true only as long as the access granted here is
// remembered from one run to the next. Reword all four variants if that changes.
const LString grantAccessMessage{
    u"Choisissez ce dossier pour autoriser Corvelle à y lire les profils. La question ne sera plus posée."_s,
    u"Choose this folder to let Corvelle read the profiles in it. You will not be asked again."_s,
    u"Elija esta carpeta para permitir que Corvelle lea los perfiles. No se le volverá a preguntar."_s,
    u"Wählen Sie diesen Ordner, damit Corvelle die Profile darin lesen darf. Sie werden nicht erneut gefragt."_s};

// Launch controls
const LString launch{u"Lancer"_s, u"Launch"_s, u"Iniciar"_s, u"Starten"_s};
const LString show{u"Afficher"_s, u"Show"_s, u"Mostrar"_s, u"Anzeigen"_s};
const LString preparing{u"Préparation…"_s, u"Preparing…"_s, u"Preparando…"_s, u"Vorbereitung…"_s};
// This text and the next three form two pairs, start and end, for the shortcut and for the app
// profile. Spanish says "Abrir" in both starting texts but "Iniciar" in launch, so a change of
// verb cannot be made by searching for one word.
const LString launchShortcut{u"Lancer raccourci"_s, u"Launch shortcut"_s, u"Abrir acceso directo"_s,
                             u"Verknüpfung starten"_s};
const LString closeShortcut{u"Fermer le raccourci"_s, u"Close shortcut"_s, u"Cerrar acceso directo"_s,
                            u"Verknüpfung schließen"_s};
const LString launchApp{u"Lancer l'app profil"_s, u"Launch app profile"_s, u"Abrir la app perfil"_s,
                        u"App-Profil starten"_s};
const LString stopApp{u"Arrêter l'app profil"_s, u"Stop app profile"_s, u"Detener la app perfil"_s,
                      u"App-Profil stoppen"_s};

// Link-choice panel and menus
const LString openLinkTitle{u"Ouvrir le lien dans…"_s, u"Open link in…"_s, u"Abrir el enlace en…"_s,
                            u"Link öffnen in…"_s};
// Speaks of several open profiles, so it suits a choice between two or more; with none open,
// defaultLinkProfileHint describes what happens instead.
const LString openLinkMessage{u"Plusieurs profils sont ouverts. Choisissez celui où ouvrir ce lien."_s,
                              u"Several profiles are open. Choose where to open this link."_s,
                              u"Varios perfiles están abiertos. Elige dónde abrir este enlace."_s,
                              u"Mehrere Profile sind geöffnet. Wählen Sie, wo der Link geöffnet werden soll."_s};
const LString checkUpdates{u"Rechercher les mises à jour…"_s, u"Check for Updates…"_s,
                           u"Buscar actualizaciones…"_s, u"Nach Updates suchen…"_s};
// The number is written out in each variant, so adding or dropping a way to launch means editing
// all four.
const LString launchAppInfoTitle{u"Deux façons de lancer"_s, u"Two ways to launch"_s, u"Dos formas de abrir"_s,
                                 u"Zwei Startarten"_s};

// Main window, detail pane and icon picker
const LString newProfile{u"Nouveau profil"_s, u"New profile"_s, u"Nuevo perfil"_s, u"Neues Profil"_s};
const LString rename{u"Renommer"_s, u"Rename"_s, u"Renombrar"_s, u"Umbenennen"_s};
const LString profileManager{u"Gestionnaire de profils"_s, u"Profile Manager"_s, u"Gestor de perfiles"_s,
                             u"Profil-Manager"_s};
const LString profileColor{u"Couleur"_s, u"Color"_s, u"Color"_s, u"Farbe"_s};
// The word is the same in the four languages, yet it is given four times because each position
// stands for one language. Leaving out a repeated string would shift the ones after it.
const LString emoji{u"Emoji"_s, u"Emoji"_s, u"Emoji"_s, u"Emoji"_s};
const LString removeColor{u"Retirer la couleur"_s, u"Remove color"_s, u"Quitar el color"_s, u"Farbe entfernen"_s};
const LString otherProfiles{u"Autres profils"_s, u"Other profiles"_s, u"Otros perfiles"_s, u"Weitere Profile"_s};
const LString defaultLinkProfile{u"Profil par défaut pour les liens"_s, u"Default profile for links"_s,
                                 u"Perfil predeterminado para los enlaces"_s, u"Standardprofil für Links"_s};
// Tells the user a rule that the handling of links has to keep: the default profile is where a
// link goes when no profile is open. If that rule changes, this hint has to change with it.
const LString defaultLinkProfileHint{u"Si aucun profil n'est ouvert, les liens s'ouvriront ici."_s,
                                     u"If no profile is open, links will open here."_s,
                                     u"Si ningún perfil está abierto, los enlaces se abrirán aquí."_s,
                                     u"Wenn kein Profil geöffnet ist, öffnen sich Links hier."_s};
// Names the Dock, a macOS place, as noColorHint does. LocaleStore::t passes each text through
// Tr::forThisSystem, which is where a Linux wording can take the place of such a text; the
// constant itself does not vary by system.
const LString pseudo{u"Pseudo (visible dans le Dock)"_s, u"Nickname (shown on the Dock)"_s,
                     u"Alias (visible en el Dock)"_s, u"Spitzname (im Dock sichtbar)"_s};
const LString profileFolder{u"Dossier du profil"_s, u"Profile folder"_s, u"Carpeta del perfil"_s, u"Profilordner"_s};
const LString chooseIcon{u"Emoji ou avatar"_s, u"Emoji or avatar"_s, u"Emoji o avatar"_s, u"Emoji oder Avatar"_s};
const LString tabEmojis{u"Emojis"_s, u"Emojis"_s, u"Emojis"_s, u"Emojis"_s};
const LString tabAvatars{u"Avatars"_s, u"Avatars"_s, u"Avatares"_s, u"Avatare"_s};
// Names the resulting state, "No emoji", although the key speaks of clearing. removeColor and
// removePhoto name the action instead, so the three are not worded alike.
const LString clearEmoji{u"Aucun emoji"_s, u"No emoji"_s, u"Sin emoji"_s, u"Kein Emoji"_s};
// Starts in lower case in all four languages, like running, so that it reads as a remark beside a
// name and not as a sentence of its own.
const LString notInstalled{u"non installé"_s, u"not installed"_s, u"no instalado"_s, u"nicht installiert"_s};
const LString download{u"Télécharger"_s, u"Download"_s, u"Descargar"_s, u"Herunterladen"_s};
const LString groupGecko{u"Navigateurs Gecko"_s, u"Gecko browsers"_s, u"Navegadores Gecko"_s, u"Gecko-Browser"_s};
const LString groupChromium{u"Navigateurs Chromium"_s, u"Chromium browsers"_s, u"Navegadores Chromium"_s,
                            u"Chromium-Browser"_s};
const LString groupApps{u"Applications"_s, u"Applications"_s, u"Aplicaciones"_s, u"Anwendungen"_s};
// Ends in a preposition with no placeholder and no trailing space, so the screen has to add both
// the gap and the name after it. The heart is two code points, U+2764 and the variation selector
// U+FE0F that asks for the coloured form; an edit that drops the second may leave a plain black
// heart.
const LString madeWith{u"Créé avec ❤️ par"_s, u"Made with ❤️ by"_s, u"Creado con ❤️ por"_s, u"Erstellt mit ❤️ von"_s};
// Meant to be followed by a name, as in "Opening" plus "Work". There is no trailing space here
// either, and the order works because the name comes last in all four languages.
const LString opening{u"Ouverture de"_s, u"Opening"_s, u"Abriendo"_s, u"Öffne"_s};
const LString openingHint{u"Préparation du profil coloré…"_s, u"Preparing the colored profile…"_s,
                          u"Preparando el perfil de color…"_s, u"Farbiges Profil wird vorbereitet…"_s};
const LString deleteProfile{u"Supprimer le profil"_s, u"Delete profile"_s, u"Eliminar el perfil"_s,
                            u"Profil löschen"_s};
const LString delete_{u"Supprimer"_s, u"Delete"_s, u"Eliminar"_s, u"Löschen"_s};
const LString deleteConfirmTitle{u"Supprimer ce profil ?"_s, u"Delete this profile?"_s, u"¿Eliminar este perfil?"_s,
                                 u"Dieses Profil löschen?"_s};
// Promises that the data folder goes to the Trash and can be restored, so a deletion announced
// with this text must not erase the folder outright. When the folder has to stay where it is,
// profileFolderKept is the text that says so.
const LString deleteConfirmMessage{
    u"Le profil sera retiré de la liste et son dossier de données mis à la Corbeille, d'où vous pourrez le restaurer."_s,
    u"The profile will be removed from the list and its data folder moved to the Trash, where you can restore it."_s,
    u"El perfil se quitará de la lista y su carpeta de datos se moverá a la Papelera, desde donde podrá restaurarla."_s,
    u"Das Profil wird aus der Liste entfernt und sein Datenordner in den Papierkorb verschoben, aus dem Sie ihn wiederherstellen können."_s};
const LString photo{u"Photo"_s, u"Photo"_s, u"Foto"_s, u"Foto"_s};
const LString choosePhoto{u"Choisir une photo…"_s, u"Choose a photo…"_s, u"Elegir una foto…"_s, u"Foto auswählen…"_s};
const LString removePhoto{u"Retirer la photo"_s, u"Remove photo"_s, u"Quitar la foto"_s, u"Foto entfernen"_s};
// Begins with "or" in lower case because it continues another offer, such as choosePhoto; it makes
// no sense on its own.
const LString dropPhotoHint{u"ou glissez une image ici"_s, u"or drag an image here"_s,
                            u"o arrastra una imagen aquí"_s, u"oder Bild hierher ziehen"_s};
const LString version{u"Version de Firefox"_s, u"Firefox version"_s, u"Versión de Firefox"_s, u"Firefox-Version"_s};
const LString running{u"ouvert"_s, u"running"_s, u"abierto"_s, u"geöffnet"_s};
const LString noColorHint{u"Choisissez une couleur pour reconnaître ce profil dans le Dock."_s,
                          u"Pick a color to recognize this profile in the Dock."_s,
                          u"Elige un color para reconocer este perfil en el Dock."_s,
                          u"Wähle eine Farbe, um dieses Profil im Dock zu erkennen."_s};

// Dialogs and alerts
const LString newProfileTitle{u"Nouveau profil"_s, u"New profile"_s, u"Nuevo perfil"_s, u"Neues Profil"_s};
const LString newProfileMessage{u"Nom du profil à créer :"_s, u"Name of the profile to create:"_s,
                                u"Nombre del perfil a crear:"_s, u"Name des neuen Profils:"_s};
const LString renameTitle{u"Renommer le profil"_s, u"Rename profile"_s, u"Renombrar el perfil"_s,
                          u"Profil umbenennen"_s};
const LString renameMessage{u"Nouveau nom du profil :"_s, u"New profile name:"_s, u"Nuevo nombre del perfil:"_s,
                            u"Neuer Profilname:"_s};
const LString create{u"Créer"_s, u"Create"_s, u"Crear"_s, u"Erstellen"_s};
const LString cancel{u"Annuler"_s, u"Cancel"_s, u"Cancelar"_s, u"Abbrechen"_s};
const LString ok{u"OK"_s, u"OK"_s, u"OK"_s, u"OK"_s};
// Says only that something could not be done. The reason has to come from the message shown with
// it, for example alreadyExists or createFailed.
const LString errorTitle{u"Impossible"_s, u"Unable to proceed"_s, u"Imposible"_s, u"Nicht möglich"_s};
const LString alreadyExists{u"Un profil porte déjà ce nom."_s, u"A profile with this name already exists."_s,
                            u"Ya existe un perfil con ese nombre."_s,
                            u"Ein Profil mit diesem Namen existiert bereits."_s};
// Puts the refusal down to Firefox, so it fits a creation that Firefox itself turned down. A name
// rejected beforehand has its own texts: alreadyExists, invalidProfileName and hiddenProfileName.
const LString createFailed{u"Firefox a refusé de créer le profil."_s, u"Firefox refused to create the profile."_s,
                           u"Firefox rechazó crear el perfil."_s, u"Firefox hat die Profilerstellung abgelehnt."_s};
// The second half is a commitment: after this message Firefox still has to be started, only
// without the coloured launcher. Ending the launch here would make the text untrue.
const LString launcherFailed{u"Lanceur coloré indisponible — Firefox sera lancé normalement."_s,
                             u"Colored launcher unavailable — Firefox will launch normally."_s,
                             u"Lanzador de color no disponible — Firefox se iniciará normalmente."_s,
                             u"Farbiger Starter nicht verfügbar — Firefox startet normal."_s};
const LString accessTitle{u"Autorisation nécessaire pour ce profil"_s, u"This profile needs permission"_s,
                          u"Este perfil necesita un permiso"_s, u"Dieses Profil braucht eine Berechtigung"_s};
// One button names two actions, so its handler has to do both: open the setting and reveal the
// app.
const LString accessOpenSettings{u"Ouvrir le réglage et montrer l'app"_s, u"Open the setting and reveal the app"_s,
                                 u"Abrir el ajuste y mostrar la app"_s, u"Einstellung öffnen und App zeigen"_s};
const LString accessLater{u"Plus tard"_s, u"Later"_s, u"Más tarde"_s, u"Später"_s};
const LString notEnoughProfilesTitle{u"Créez un second profil !"_s, u"Create a second profile!"_s,
                                     u"¡Crea un segundo perfil!"_s, u"Erstelle ein zweites Profil!"_s};
// Written for exactly one profile. With zero profiles the words "only one" would be false, and
// profilesNone is the text for that case.
const LString notEnoughProfiles{
    u"Un seul profil Firefox est configuré. Pour lancer plusieurs Firefox côte à côte, il faut plusieurs profils."_s,
    u"Only one Firefox profile is set up. To run several Firefox side by side, you need several profiles."_s,
    u"Solo hay un perfil de Firefox configurado. Para abrir varios Firefox a la vez, necesitas varios perfiles."_s,
    u"Nur ein Firefox-Profil ist eingerichtet. Um mehrere Firefox parallel zu starten, brauchst du mehrere Profile."_s};

// Status-bar menu and main menu
const LString openCorvelle{u"Ouvrir Corvelle"_s, u"Open Corvelle"_s, u"Abrir Corvelle"_s, u"Corvelle öffnen"_s};
const LString quitCorvelle{u"Quitter Corvelle"_s, u"Quit Corvelle"_s, u"Salir de Corvelle"_s, u"Corvelle beenden"_s};
// Holds the same strings as aboutTitle, but the menu entry and the window title are separate keys:
// rewording one leaves the other as it was.
const LString aboutMenu{u"À propos de Corvelle"_s, u"About Corvelle"_s, u"Acerca de Corvelle"_s, u"Über Corvelle"_s};
const LString helpMenu{u"Aide Corvelle"_s, u"Corvelle Help"_s, u"Ayuda de Corvelle"_s, u"Corvelle-Hilfe"_s};
const LString languageMenu{u"Langue"_s, u"Language"_s, u"Idioma"_s, u"Sprache"_s};

// About window
const LString aboutTitle{u"À propos de Corvelle"_s, u"About Corvelle"_s, u"Acerca de Corvelle"_s, u"Über Corvelle"_s};
const LString aboutTagline{u"Une application, plusieurs profils."_s, u"One app, many profiles."_s,
                           u"Una aplicación, varios perfiles."_s, u"Eine App, viele Profile."_s};
const LString aboutVersion{u"Version"_s, u"Version"_s, u"Versión"_s, u"Version"_s};
const LString developer{u"Développeur"_s, u"Developer"_s, u"Desarrollador"_s, u"Entwickler"_s};
// The year is part of each variant, so a change of year has to be made four times.
const LString aboutCredits{u"© 2026 Corvelle. Tous droits réservés."_s, u"© 2026 Corvelle. All rights reserved."_s,
                           u"© 2026 Corvelle. Todos los derechos reservados."_s,
                           u"© 2026 Corvelle. Alle Rechte vorbehalten."_s};
// Each variant quotes the trademark in the style of its own language. The German closing mark “ is
// the same character as the English opening mark, so a replacement that evens out quotation marks
// across the whole line would spoil one of the two.
const LString aboutDisclaimer{
    u"Corvelle n'est ni affilié à Mozilla ni approuvé par Mozilla. « Firefox » est une marque de la Mozilla Foundation."_s,
    u"Corvelle is not affiliated with or endorsed by Mozilla. “Firefox” is a trademark of the Mozilla Foundation."_s,
    u"Corvelle no está afiliado a Mozilla ni cuenta con su aprobación. «Firefox» es una marca de Mozilla Foundation."_s,
    u"Corvelle ist weder mit Mozilla verbunden noch von Mozilla unterstützt. „Firefox“ ist eine Marke der Mozilla Foundation."_s};

// Help window (the section bodies are in TrLong.cpp)
const LString helpTitle{u"Aide"_s, u"Help"_s, u"Ayuda"_s, u"Hilfe"_s};
const LString helpSubtitle{
    u"Tout ce qu'il faut pour maîtriser vos profils — un profil, une icône, un clic."_s,
    u"Everything you need to master your profiles — one profile, one icon, one click."_s,
    u"Todo para dominar tus perfiles — un perfil, un icono, un clic."_s,
    u"Alles, um deine Profile zu meistern — ein Profil, ein Symbol, ein Klick."_s};
const LString helpStartTitle{u"Démarrer"_s, u"Getting started"_s, u"Primeros pasos"_s, u"Erste Schritte"_s};
const LString helpColorTitle{u"Couleur, emoji et pseudo"_s, u"Color, emoji and nickname"_s, u"Color, emoji y alias"_s,
                             u"Farbe, Emoji und Spitzname"_s};
// The text does not mention the Dock although the key does; search for the key, not the wording,
// to find where it is used.
const LString helpDockTitle{u"Comment ça marche"_s, u"How it works"_s, u"Cómo funciona"_s, u"So funktioniert es"_s};
// Carries a bare "&" in French, English and German. Qt buttons, menus and tabs take a single "&"
// as the mark of a keyboard mnemonic and need "&&" to draw one, so this text suits only a place
// that shows it literally.
const LString helpUpdatesTitle{u"Mises à jour & gestionnaires de mots de passe"_s, u"Updates & password managers"_s,
                               u"Actualizaciones y gestores de contraseñas"_s, u"Updates & Passwort-Manager"_s};
const LString helpMenuBarTitle{u"Barre des menus"_s, u"Menu bar"_s, u"Barra de menús"_s, u"Menüleiste"_s};
const LString helpAccessTitle{u"Autoriser l'accès aux profils"_s, u"Allow access to profiles"_s,
                              u"Permitir el acceso a los perfiles"_s, u"Zugriff auf Profile erlauben"_s};
const LString helpTroubleTitle{u"Dépannage"_s, u"Troubleshooting"_s, u"Solución de problemas"_s, u"Fehlerbehebung"_s};
// Shares its prefix with tabEmojis and tabAvatars but stands here, and all() lists it at the same
// place, after the help texts.
const LString tabImages{u"Images"_s, u"Images"_s, u"Imágenes"_s, u"Bilder"_s};
// Names the two characters that a file name cannot hold on macOS or Linux: "/" separates the parts
// of a path, and a null character ends a path passed to the system. If the check on names comes to
// refuse more characters, this list has to grow in all four variants.
const LString invalidProfileName{
    u"Ce nom ne peut pas servir de nom de profil : il ne doit contenir ni « / » ni caractère nul."_s,
    u"This name cannot be used for a profile: it must not contain “/” or a null character."_s,
    u"Este nombre no puede usarse para un perfil: no debe contener «/» ni un carácter nulo."_s,
    u"Dieser Name kann nicht für ein Profil verwendet werden: Er darf weder „/“ noch ein Nullzeichen enthalten."_s};
// Unix systems hide entries whose name starts with a dot. Only the first character matters:
// ".work" falls under this text, "my.work" does not.
const LString hiddenProfileName{u"Un nom de profil ne peut pas commencer par un point : le profil serait masqué."_s,
                                u"A profile name cannot start with a dot: the profile would be hidden."_s,
                                u"Un nombre de perfil no puede empezar por un punto: el perfil quedaría oculto."_s,
                                u"Ein Profilname darf nicht mit einem Punkt beginnen: Das Profil wäre verborgen."_s};
// %1 is the folder that was kept.
const LString profileFolderKept{
    u"Le profil a été retiré de la liste. Son dossier a été gardé, car il contient aussi d’autres profils ou la liste des profils : %1"_s,
    u"The profile was removed from the list. Its folder was kept, as it also holds other profiles or the list of profiles: %1"_s,
    u"El perfil se quitó de la lista. Su carpeta se ha conservado, ya que también contiene otros perfiles o la lista de perfiles: %1"_s,
    u"Das Profil wurde aus der Liste entfernt. Sein Ordner wurde behalten, da er auch andere Profile oder die Profilliste enthält: %1"_s};

// Pairs each key name with the address of its constant. The names are plain strings that nothing
// ties to the constants, so a renamed constant keeps its old key until the string is edited too. A
// constant without an entry still compiles and can be shown, but code that walks this table never
// sees it. The link, fault and Linux texts are not in it; they have tables of their own, declared
// in Tr.h.
const QList<std::pair<const char*, const LString*>>& all()
{
    // Built once, on the first call, and shared by all later ones; C++ makes that first
    // construction thread-safe. Storing addresses copies no text and does not read the constants,
    // but following a pointer does, so the rule in Tr.h about static initialisers holds for users
    // of this table too. The key "delete" leads to delete_; a lookup of "delete_" finds nothing.
    static const QList<std::pair<const char*, const LString*>> table = {
        {"profiles", &profiles},
        {"profilesNone", &profilesNone},
        {"profilesUnreadable", &profilesUnreadable},
        {"profilesUnreadableHint", &profilesUnreadableHint},
        {"profilesNoFile", &profilesNoFile},
        {"openPrivacySettings", &openPrivacySettings},
        {"retry", &retry},
        {"helpDefaultBrowserTitle", &helpDefaultBrowserTitle},
        {"helpDefaultBrowserBody", &helpDefaultBrowserBody},
        {"grantAccess", &grantAccess},
        {"grantAccessPrompt", &grantAccessPrompt},
        {"grantAccessMessage", &grantAccessMessage},
        {"launch", &launch},
        {"show", &show},
        {"preparing", &preparing},
        {"launchShortcut", &launchShortcut},
        {"closeShortcut", &closeShortcut},
        {"launchApp", &launchApp},
        {"stopApp", &stopApp},
        {"openLinkTitle", &openLinkTitle},
        {"openLinkMessage", &openLinkMessage},
        {"checkUpdates", &checkUpdates},
        {"launchAppInfoTitle", &launchAppInfoTitle},
        {"launchAppInfo", &launchAppInfo},
        {"newProfile", &newProfile},
        {"rename", &rename},
        {"profileManager", &profileManager},
        {"profileColor", &profileColor},
        {"emoji", &emoji},
        {"removeColor", &removeColor},
        {"otherProfiles", &otherProfiles},
        {"defaultLinkProfile", &defaultLinkProfile},
        {"defaultLinkProfileHint", &defaultLinkProfileHint},
        {"pseudo", &pseudo},
        {"profileFolder", &profileFolder},
        {"chooseIcon", &chooseIcon},
        {"tabEmojis", &tabEmojis},
        {"tabAvatars", &tabAvatars},
        {"clearEmoji", &clearEmoji},
        {"notInstalled", &notInstalled},
        {"download", &download},
        {"groupGecko", &groupGecko},
        {"groupChromium", &groupChromium},
        {"groupApps", &groupApps},
        {"madeWith", &madeWith},
        {"opening", &opening},
        {"openingHint", &openingHint},
        {"deleteProfile", &deleteProfile},
        {"delete", &delete_},
        {"deleteConfirmTitle", &deleteConfirmTitle},
        {"deleteConfirmMessage", &deleteConfirmMessage},
        {"photo", &photo},
        {"choosePhoto", &choosePhoto},
        {"removePhoto", &removePhoto},
        {"dropPhotoHint", &dropPhotoHint},
        {"version", &version},
        {"running", &running},
        {"noColorHint", &noColorHint},
        {"newProfileTitle", &newProfileTitle},
        {"newProfileMessage", &newProfileMessage},
        {"renameTitle", &renameTitle},
        {"renameMessage", &renameMessage},
        {"create", &create},
        {"cancel", &cancel},
        {"ok", &ok},
        {"errorTitle", &errorTitle},
        {"alreadyExists", &alreadyExists},
        {"createFailed", &createFailed},
        {"launcherFailed", &launcherFailed},
        {"accessTitle", &accessTitle},
        {"accessBody", &accessBody},
        {"accessOpenSettings", &accessOpenSettings},
        {"accessLater", &accessLater},
        {"notEnoughProfilesTitle", &notEnoughProfilesTitle},
        {"notEnoughProfiles", &notEnoughProfiles},
        {"openCorvelle", &openCorvelle},
        {"quitCorvelle", &quitCorvelle},
        {"aboutMenu", &aboutMenu},
        {"helpMenu", &helpMenu},
        {"languageMenu", &languageMenu},
        {"aboutTitle", &aboutTitle},
        {"aboutTagline", &aboutTagline},
        {"aboutVersion", &aboutVersion},
        {"developer", &developer},
        {"aboutCredits", &aboutCredits},
        {"aboutDisclaimer", &aboutDisclaimer},
        {"helpTitle", &helpTitle},
        {"helpSubtitle", &helpSubtitle},
        {"helpStartTitle", &helpStartTitle},
        {"helpStartBody", &helpStartBody},
        {"helpColorTitle", &helpColorTitle},
        {"helpColorBody", &helpColorBody},
        {"helpDockTitle", &helpDockTitle},
        {"helpDockBody", &helpDockBody},
        {"helpUpdatesTitle", &helpUpdatesTitle},
        {"helpUpdatesBody", &helpUpdatesBody},
        {"helpMenuBarTitle", &helpMenuBarTitle},
        {"helpMenuBarBody", &helpMenuBarBody},
        {"helpAccessTitle", &helpAccessTitle},
        {"helpAccessBody", &helpAccessBody},
        {"helpTroubleTitle", &helpTroubleTitle},
        {"helpTroubleBody", &helpTroubleBody},
        {"tabImages", &tabImages},
        {"invalidProfileName", &invalidProfileName},
        {"hiddenProfileName", &hiddenProfileName},
        {"profileFolderKept", &profileFolderKept},
    };
    // The reference stays valid until the program shuts down, since the table is static. Callers
    // can loop over it without a copy.
    return table;
}

} // namespace Tr
