/*
 * Defines the Linux texts and exchanges general wording for Linux wording on request. Texts
 * directly in Tr are used as they are; those in onLinux bear the names of general texts and are
 * reached through forThisSystem(), which asks the platform layer which wording applies and looks
 * up the replacement by address in linuxWording(). linuxTexts() lists both groups by name, the
 * replacements with “@linux” appended. A new replacement needs three entries: the text in onLinux,
 * a row in the map, without which forThisSystem() does not choose it, and a row in the list.
 */
#include "i18n/Tr.h"
#include "platform/SystemTexts.h"

#include <QHash>

// The texts of the Linux desktop: the default-browser action, the header menu,
// and the Linux wording of every text that names a place, tool or setting of
// the other system (whose own wording stays in Tr.cpp and TrLong.cpp).
// French, English, Spanish, German.

using namespace Qt::Literals::StringLiterals;

namespace Tr {

// helpDefaultBrowserBody quotes this label word for word in all four languages, so the two have to
// change together. In French and Spanish the quote runs over two source lines there, and a search
// for the whole label does not find it.
const LString makeDefaultBrowser{u"Faire de Corvelle le navigateur par défaut"_s,
                                 u"Make Corvelle the default browser"_s,
                                 u"Hacer de Corvelle el navegador predeterminado"_s,
                                 u"Corvelle als Standardbrowser festlegen"_s};
// This title and defaultBrowserDone claim success, so they fit only once the desktop has taken the
// change; a refusal has its own pair, defaultBrowserFailedTitle and defaultBrowserFailed.
const LString defaultBrowserDoneTitle{u"Corvelle est le navigateur par défaut"_s,
                                      u"Corvelle is the default browser"_s,
                                      u"Corvelle es el navegador predeterminado"_s,
                                      u"Corvelle ist der Standardbrowser"_s};
const LString defaultBrowserDone{
    u"Les liens ouverts dans les autres applications arrivent désormais dans Corvelle, qui les confie au bon profil."_s,
    u"Links opened in other applications now come to Corvelle, which hands each one to the right profile."_s,
    u"Los enlaces abiertos en otras aplicaciones llegan ahora a Corvelle, que entrega cada uno al perfil adecuado."_s,
    u"Links aus anderen Anwendungen kommen jetzt bei Corvelle an, das jeden an das richtige Profil weitergibt."_s};
// The body that goes with this title sets the tool's words before a line break, so a newline left
// at their end would show as an empty line. What follows the break is a second way to the same
// goal, through the desktop's own settings.
const LString defaultBrowserFailedTitle{u"Corvelle n'a pas pu devenir le navigateur par défaut"_s,
                                        u"Corvelle could not become the default browser"_s,
                                        u"Corvelle no ha podido convertirse en el navegador predeterminado"_s,
                                        u"Corvelle konnte nicht Standardbrowser werden"_s};
// %1 is what the desktop's tool said.
const LString defaultBrowserFailed{
    u"Le bureau a refusé le changement : %1\nVous pouvez aussi choisir Corvelle comme navigateur web dans les "
    u"réglages « Applications par défaut » de votre bureau."_s,
    u"The desktop refused the change: %1\nYou can also choose Corvelle as the web browser in your desktop's "
    u"“Default applications” settings."_s,
    u"El escritorio rechazó el cambio: %1\nTambién puede elegir Corvelle como navegador web en los ajustes "
    u"«Aplicaciones predeterminadas» de su escritorio."_s,
    u"Der Desktop hat die Änderung abgelehnt: %1\nSie können Corvelle auch in den Einstellungen "
    u"„Standardanwendungen“ Ihres Desktops als Webbrowser wählen."_s};
// %1 the path, %2 its owner, %3 its permissions ("rw-------").
const LString accessProblemFile{u"%1 : propriétaire %2, droits %3 — vous n'avez pas le droit de le lire."_s,
                                u"%1: owner %2, permissions %3 — you may not read it."_s,
                                u"%1: propietario %2, permisos %3 — no tiene permiso para leerlo."_s,
                                u"%1: Besitzer %2, Rechte %3 — Sie dürfen die Datei nicht lesen."_s};
// Takes the same three values as accessProblemFile, in the same order. With “/data/p”, “root” and
// “rwx------” it reads “/data/p: owner root, permissions rwx------ — you may not open this
// folder.” The nine characters are three groups of three, for owner, group and others. If
// QString::arg() fills it, pass all three values in one call: with chained calls, a path that
// itself contains “%2” would have that part replaced by the owner.
const LString accessProblemFolder{u"%1 : propriétaire %2, droits %3 — vous n'avez pas le droit d'ouvrir ce dossier."_s,
                                  u"%1: owner %2, permissions %3 — you may not open this folder."_s,
                                  u"%1: propietario %2, permisos %3 — no tiene permiso para abrir esta carpeta."_s,
                                  u"%1: Besitzer %2, Rechte %3 — Sie dürfen diesen Ordner nicht öffnen."_s};
// A fragment without a full stop, to stand beside other text. The constant's name leaves the
// system open but the words say Linux, so it is right on Linux alone; forThisSystem() has no row
// for it and returns it unchanged.
const LString noBuildForThisSystem{u"pas de version Linux"_s, u"no Linux version"_s, u"sin versión para Linux"_s,
                                   u"keine Linux-Version"_s};
const LString versionFromSystem{u"Installé par les paquets du système, qui le tiennent à jour."_s,
                                u"Installed from the system's packages, which keep it up to date."_s,
                                u"Instalado desde los paquetes del sistema, que lo mantienen al día."_s,
                                u"Aus den Paketen des Systems installiert, die ihn aktuell halten."_s};
// Quotes the “+” button by its sign, as helpStartBody does. The quotation marks differ by
// language, « », “ ”, «» and „ “, and French sets spaces inside them; keep this when editing.
const LString profilesNoneCreate{u"Aucun profil dans ce navigateur. « + » en bas en crée un."_s,
                                 u"No profile in this browser. “+” below makes one."_s,
                                 u"Ningún perfil en este navegador. «+» abajo crea uno."_s,
                                 u"Kein Profil in diesem Browser. „+“ unten legt eines an."_s};
// %1 is the browser's name.
const LString ownProfileLeftToBrowser{
    u"Ce profil appartient à %1 : renommez-le ou supprimez-le dans %1 lui-même."_s,
    u"This profile belongs to %1: rename or delete it in %1 itself."_s,
    u"Este perfil pertenece a %1: cámbiele el nombre o elimínelo en el propio %1."_s,
    u"Dieses Profil gehört zu %1: Benennen Sie es in %1 selbst um oder löschen Sie es dort."_s};
// Each language puts the name where its grammar wants it: “Firefox” gives “Firefox's own profile”
// in English and “profil de Firefox” in French. ownProfileLeftToBrowser uses %1 twice in each
// language; a single QString::arg() call replaces both.
const LString ownProfileBadge{u"profil de %1"_s, u"%1's own profile"_s, u"perfil propio de %1"_s,
                              u"eigenes Profil von %1"_s};
const LString moreMenu{u"Menu Corvelle"_s, u"Corvelle menu"_s, u"Menú de Corvelle"_s, u"Corvelle-Menü"_s};

namespace onLinux {

// Each language is built from several literals that the compiler joins; only the last one carries
// _s, which then covers the whole. Joining adds nothing, so the space at the end of a piece is
// needed: without it “data.” and “Show” would run together. A comma lost after _s would join two
// languages into one text in the same way. The button it quotes as “Show the folder” is
// openPrivacySettings, just below.
const LString profilesUnreadableHint{
    u"Les droits de ce dossier empêchent Corvelle de lire les données de cette application. "
    u"« Montrer le dossier » l'ouvre dans le gestionnaire de fichiers : vérifiez qu'il vous appartient et "
    u"que vous avez le droit de le lire, puis cliquez sur « Réessayer ». "
    u"En attendant, vos apps profil restent telles quelles."_s,

    u"The permissions of this folder keep Corvelle from reading this app's data. "
    u"“Show the folder” opens it in the file manager: check that it belongs to you and that you may read it, "
    u"then click “Retry”. Until then, your profile apps stay as they are."_s,

    u"Los permisos de esta carpeta impiden que Corvelle lea los datos de esta aplicación. "
    u"«Mostrar la carpeta» la abre en el gestor de archivos: compruebe que le pertenece y que puede leerla, "
    u"y luego haga clic en «Reintentar». Mientras tanto, sus apps perfil se quedan como están."_s,

    u"Die Berechtigungen dieses Ordners hindern Corvelle daran, die Daten dieser App zu lesen. "
    u"„Ordner zeigen“ öffnet ihn im Dateimanager: Prüfen Sie, ob er Ihnen gehört und Sie ihn lesen dürfen, "
    u"und klicken Sie dann auf „Erneut versuchen“. Bis dahin bleiben Ihre App-Profile, wie sie sind."_s};

// The name speaks of settings, the Linux label of a folder: here the button leads to the file
// manager. Label and action belong together, so changing one means changing the other.
// profilesUnreadableHint and helpAccessBody quote these words exactly in each language.
const LString openPrivacySettings{u"Montrer le dossier"_s, u"Show the folder"_s, u"Mostrar la carpeta"_s,
                                  u"Ordner zeigen"_s};

// The bullets give the routing by number of open profiles: 1 takes the link directly, 2 or more
// bring up the choice window, 0 leaves it to the default profile for links. A change to that
// routing has to be carried into all four languages. Spanish and German address the reader as tú
// and du here, while messages such as profilesUnreadableHint use the formal form.
const LString helpDefaultBrowserBody{
    u"Corvelle peut vous demander dans quel profil ouvrir un lien cliqué dans une autre application "
    u"(courriel, messagerie, Slack…) :\n"
    u"• un seul profil ouvert : le lien y part directement ;\n"
    u"• plusieurs profils ouverts : une petite fenêtre vous laisse choisir ;\n"
    u"• aucun profil ouvert : le profil par défaut pour les liens s'en charge.\n"
    u"Pour cela, Corvelle doit être votre navigateur web par défaut : cliquez sur « Faire de Corvelle le "
    u"navigateur par défaut » dans la fenêtre ou dans le menu de l'icône de notification (ou choisissez "
    u"Corvelle dans les « Applications par défaut » de votre bureau). "
    u"Corvelle n'affiche jamais de pages lui-même : il confie chaque lien au bon profil."_s,

    u"Corvelle can ask which profile should open a link you click in another application "
    u"(mail, chat, Slack…):\n"
    u"• one profile open: the link goes straight to it;\n"
    u"• several profiles open: a small window lets you choose;\n"
    u"• none open: the default profile for links takes it.\n"
    u"For this, Corvelle must be your default web browser: click “Make Corvelle the default browser” in "
    u"the window or in the tray icon's menu (or choose Corvelle in your desktop's “Default applications”). "
    u"Corvelle never displays pages itself: it hands each link to the right profile."_s,

    u"Corvelle puede preguntarte en qué perfil abrir un enlace que pulsas en otra aplicación "
    u"(correo, mensajería, Slack…):\n"
    u"• un solo perfil abierto: el enlace va directamente a él;\n"
    u"• varios perfiles abiertos: una pequeña ventana te deja elegir;\n"
    u"• ninguno abierto: lo abre el perfil predeterminado para los enlaces.\n"
    u"Para ello, Corvelle debe ser tu navegador web predeterminado: haz clic en «Hacer de Corvelle el "
    u"navegador predeterminado» en la ventana o en el menú del icono de la bandeja (o elige Corvelle en las "
    u"«Aplicaciones predeterminadas» de tu escritorio). "
    u"Corvelle nunca muestra páginas por sí mismo: entrega cada enlace al perfil adecuado."_s,

    u"Corvelle kann dich fragen, in welchem Profil ein Link geöffnet werden soll, den du in einer anderen "
    u"Anwendung anklickst (Mail, Chat, Slack…):\n"
    u"• ein Profil geöffnet: Der Link geht direkt dorthin;\n"
    u"• mehrere Profile geöffnet: Ein kleines Fenster lässt dich wählen;\n"
    u"• keines geöffnet: Das Standardprofil für Links übernimmt ihn.\n"
    u"Dazu muss Corvelle dein Standard-Webbrowser sein: Klicke im Fenster oder im Menü des Symbols im "
    u"Infobereich auf „Corvelle als Standardbrowser festlegen“ (oder wähle Corvelle in den "
    u"„Standardanwendungen“ deines Desktops). "
    u"Corvelle zeigt selbst nie Seiten an: Es gibt jeden Link an das richtige Profil weiter."_s};

// One paragraph for each button: the first builds an application, the second builds nothing, and
// the third is for Gecko browsers only. The shortcut starts the browser as installed, which is the
// reason for advising it with a strict password manager; helpUpdatesBody rests on the same point.
// The labels are quoted in each language, so a renamed button has to be renamed here as well.
const LString launchAppInfo{
    u"« Lancer l'app profil » crée une véritable application dédiée au profil, avec sa propre icône "
    u"(couleur, photo, emoji) dans la barre des tâches et le lanceur d'applications.\n"
    u"« Lancer raccourci » ouvre le navigateur officiel sur ce profil, avec l'icône standard, sans rien créer. "
    u"Pratique pour un dépannage ou avec un gestionnaire de mots de passe exigeant, car le navigateur "
    u"démarre tel qu'il est installé.\n"
    u"« Gestionnaire de profils » ouvre l'outil du navigateur lui-même (navigateurs Gecko) pour créer, "
    u"renommer ou supprimer des profils en profondeur."_s,

    u"“Launch app profile” creates a real application dedicated to the profile, with its own icon "
    u"(color, photo, emoji) in the taskbar and the application launcher.\n"
    u"“Launch shortcut” opens the official browser on this profile, with the standard icon, and creates nothing. "
    u"Handy for troubleshooting or with a strict password manager, since the browser starts exactly as "
    u"installed.\n"
    u"“Profile Manager” opens the browser's own tool (Gecko browsers) to create, rename or delete profiles "
    u"in depth."_s,

    u"«Abrir la app perfil» crea una aplicación real dedicada al perfil, con su propio icono "
    u"(color, foto, emoji) en la barra de tareas y el lanzador de aplicaciones.\n"
    u"«Abrir acceso directo» abre el navegador oficial con este perfil, con el icono estándar, sin crear nada. "
    u"Útil para solucionar problemas o con un gestor de contraseñas estricto, porque el navegador se abre "
    u"tal como está instalado.\n"
    u"«Gestor de perfiles» abre la herramienta propia del navegador (navegadores Gecko) para crear, "
    u"renombrar o eliminar perfiles a fondo."_s,

    u"„App-Profil starten“ erstellt eine echte Anwendung nur für dieses Profil, mit eigenem Symbol "
    u"(Farbe, Foto, Emoji) in der Taskleiste und im Anwendungsstarter.\n"
    u"„Verknüpfung starten“ öffnet den offiziellen Browser mit diesem Profil und dem Standardsymbol und "
    u"erstellt nichts. Praktisch zur Fehlersuche oder mit einem strengen Passwort-Manager, da der Browser "
    u"genau so startet, wie er installiert ist.\n"
    u"„Profil-Manager“ öffnet das browsereigene Werkzeug (Gecko-Browser), um Profile tiefergehend zu "
    u"erstellen, umzubenennen oder zu löschen."_s};

// For the case where the profile app did start but the browser could not read its data, which is
// why the text explains the browser's own report of a missing profile. The remedy asks for reading
// and writing, more than profilesUnreadableHint does, since a browser also writes to its profile.
// The empty line made by \n\n parts the cause from the remedy.
const LString accessBody{
    u"L'application de profil s'est ouverte, mais elle n'a pas pu lire les données du navigateur : "
    u"les droits du dossier du profil ne le permettent pas. C'est pourquoi le navigateur signale un profil manquant.\n\n"
    u"Corvelle montre le dossier du profil dans le gestionnaire de fichiers : vérifiez dans ses propriétés qu'il "
    u"vous appartient et que vous avez le droit de le lire et d'y écrire."_s,

    u"The profile app opened, but it could not read the browser's data: the permissions of the profile's "
    u"folder do not allow it. That is why the browser reports a missing profile.\n\n"
    u"Corvelle shows the profile's folder in the file manager: check in its properties that it belongs to you "
    u"and that you may read and write it."_s,

    u"La app perfil se ha abierto, pero no ha podido leer los datos del navegador: los permisos de la carpeta "
    u"del perfil no lo permiten. Por eso el navegador indica que falta un perfil.\n\n"
    u"Corvelle muestra la carpeta del perfil en el gestor de archivos: compruebe en sus propiedades que le "
    u"pertenece y que puede leerla y escribir en ella."_s,

    u"Das App-Profil wurde geöffnet, konnte aber die Daten des Browsers nicht lesen: Die Berechtigungen des "
    u"Profilordners erlauben es nicht. Deshalb meldet der Browser ein fehlendes Profil.\n\n"
    u"Corvelle zeigt den Profilordner im Dateimanager: Prüfen Sie in seinen Eigenschaften, ob er Ihnen gehört "
    u"und Sie ihn lesen und beschreiben dürfen."_s};

// Narrower than openPrivacySettings: this label is about the folder of one profile, the one that
// accessBody says is shown in the file manager.
const LString accessOpenSettings{u"Montrer le dossier du profil"_s, u"Show the profile's folder"_s,
                                 u"Mostrar la carpeta del perfil"_s, u"Profilordner zeigen"_s};

// The signs are quoted as characters: the minus is the typographic “−”, not the hyphen of the
// keyboard, so a search for “-” misses it. Places such as “at the top right” and “next to Help”
// tie the text to the layout of the window, and moving a control means editing four languages. The
// last paragraph only names the two ways to launch; launchAppInfo holds the full explanation.
const LString helpStartBody{
    u"Chaque personne (ou usage : perso, travail, tests…) a son propre profil, avec ses favoris, "
    u"ses mots de passe et ses extensions. Sélectionnez un profil, puis cliquez sur « Lancer » ou "
    u"double-cliquez dessus. « + » crée un profil, le crayon le renomme et « − » le supprime ; "
    u"le bouton « Gestionnaire de profils » ouvre l'outil du navigateur lui-même. "
    u"L'application et la langue se choisissent en haut à droite ; le menu ☰ à côté de l'aide donne "
    u"« À propos », les mises à jour et « Quitter ».\n"
    u"Deux façons de lancer : en app profil, avec sa propre icône dans la barre des tâches, ou en raccourci du "
    u"navigateur officiel. Le « i » bleu à côté des boutons explique la différence."_s,

    u"Each person (or use: personal, work, testing…) has their own profile, with its own bookmarks, "
    u"passwords and extensions. Select a profile, then click “Launch” or double-click it. "
    u"“+” creates a profile, the pencil renames it and “−” deletes it; "
    u"the “Profile Manager” button opens the browser's own tool. "
    u"Choose the application and the language at the top right; the ☰ menu next to Help holds "
    u"“About”, updates and “Quit”.\n"
    u"There are two ways to launch: as a profile app, with its own icon in the taskbar, or as a shortcut "
    u"that opens the official browser. The blue “i” next to the buttons explains the difference."_s,

    u"Cada persona (o uso: personal, trabajo, pruebas…) tiene su propio perfil, con sus marcadores, "
    u"contraseñas y extensiones. Selecciona un perfil y haz clic en «Iniciar» o doble clic sobre él. "
    u"«+» crea un perfil, el lápiz le cambia el nombre y «−» lo elimina; "
    u"el botón «Gestor de perfiles» abre la herramienta propia del navegador. "
    u"La aplicación y el idioma se eligen arriba a la derecha; el menú ☰ junto a la ayuda tiene "
    u"«Acerca de», las actualizaciones y «Salir».\n"
    u"Hay dos formas de abrir: como app perfil, con su propio icono en la barra de tareas, o como acceso directo "
    u"del navegador oficial. La «i» azul junto a los botones explica la diferencia."_s,

    u"Jede Person (oder jeder Zweck: privat, Arbeit, Tests…) hat ein eigenes Profil mit eigenen "
    u"Lesezeichen, Passwörtern und Erweiterungen. Wähle ein Profil aus und klicke auf „Starten“ oder "
    u"doppelklicke darauf. „+“ legt ein Profil an, der Stift benennt es um und „−“ löscht es; "
    u"die Schaltfläche „Profil-Manager“ öffnet das browsereigene Werkzeug. "
    u"Anwendung und Sprache wählst du oben rechts; das Menü ☰ neben der Hilfe enthält „Über“, "
    u"die Updates und „Beenden“.\n"
    u"Es gibt zwei Startarten: als App-Profil mit eigenem Symbol in der Taskleiste oder als Verknüpfung zum "
    u"offiziellen Browser. Das blaue „i“ neben den Schaltflächen erklärt den Unterschied."_s};

// The nickname bullet uses the word the user meets in pseudo, in each language: Pseudo, Nickname,
// Alias, Spitzname. Each bullet ends with its own \n, because joined literals add no line break.
// The closing line has no bullet, as it tells what happens when no color is set.
const LString helpColorBody{
    u"Personnalisez chaque profil pour le reconnaître d'un coup d'œil :\n"
    u"• Couleur : l'icône de l'app profil dans la barre des tâches prend la couleur du profil.\n"
    u"• Emoji ou avatar : choisissez un emoji, un avatar illustré ou une image.\n"
    u"• Pseudo : c'est le nom de l'app profil dans la barre des tâches et le lanceur.\n"
    u"• Photo : choisissez-en une, ou glissez une image sur l'avatar.\n"
    u"Sans couleur, le profil prend un avatar neutre."_s,

    u"Customize each profile to recognize it at a glance:\n"
    u"• Color: the profile app's icon in the taskbar takes the profile's color.\n"
    u"• Emoji or avatar: pick an emoji, an illustrated avatar or an image.\n"
    u"• Nickname: the profile app's name in the taskbar and the launcher.\n"
    u"• Photo: choose one, or drag an image onto the avatar.\n"
    u"Without a color, the profile gets a neutral avatar."_s,

    u"Personaliza cada perfil para reconocerlo de un vistazo:\n"
    u"• Color: el icono de la app perfil en la barra de tareas toma el color del perfil.\n"
    u"• Emoji o avatar: elige un emoji, un avatar ilustrado o una imagen.\n"
    u"• Alias: el nombre de la app perfil en la barra de tareas y el lanzador.\n"
    u"• Foto: elige una o arrastra una imagen sobre el avatar.\n"
    u"Sin color, el perfil usa un avatar neutro."_s,

    u"Gestalte jedes Profil so, dass du es auf einen Blick erkennst:\n"
    u"• Farbe: Das Symbol des App-Profils in der Taskleiste übernimmt die Farbe des Profils.\n"
    u"• Emoji oder Avatar: Wähle ein Emoji, einen illustrierten Avatar oder ein Bild.\n"
    u"• Spitzname: der Name des App-Profils in der Taskleiste und im Anwendungsstarter.\n"
    u"• Foto: Wähle eines aus oder ziehe ein Bild auf den Avatar.\n"
    u"Ohne Farbe bekommt das Profil einen neutralen Avatar."_s};

// The sizes follow from the build described: links take next to no room, so the copied main
// program makes up the bulk, small for Firefox and large for a Chromium browser. On Btrfs and XFS
// a copy can share its blocks with the original until one of them is written to, hence the lower
// figure there. The folder path is written out in each language, so a new place for the profile
// apps takes four edits here.
const LString helpDockBody{
    u"Pour donner à chaque profil sa propre icône dans la barre des tâches, Corvelle crée une app profil : "
    u"un dossier rangé dans ~/Applications/Corvelle, avec l'icône teintée, des liens vers les fichiers du "
    u"navigateur installé et une copie de son programme principal. Elle occupe moins de 1 Mo pour Firefox, "
    u"mais quelques centaines de Mo pour un navigateur Chromium (moins sur un disque Btrfs ou XFS, qui "
    u"partage les copies). Les quelques secondes de « Préparation… » correspondent à cette fabrication, "
    u"au premier lancement ou après un changement de couleur."_s,

    u"To give each profile its own icon in the taskbar, Corvelle creates a profile app: a folder in "
    u"~/Applications/Corvelle with the tinted icon, links to the installed browser's files and a copy of "
    u"its main program. It takes under 1 MB for Firefox, but a few hundred MB for a Chromium browser "
    u"(less on a Btrfs or XFS disk, which shares copies). The few seconds of “Preparing…” are this build, "
    u"at the first launch or after a color change."_s,

    u"Para dar a cada perfil su propio icono en la barra de tareas, Corvelle crea una app perfil: una carpeta "
    u"en ~/Applications/Corvelle con el icono teñido, enlaces a los archivos del navegador instalado y una "
    u"copia de su programa principal. Ocupa menos de 1 MB para Firefox, pero unos cientos de MB para un "
    u"navegador Chromium (menos en un disco Btrfs o XFS, que comparte las copias). Los pocos segundos de "
    u"«Preparando…» corresponden a esta creación, en la primera apertura o tras un cambio de color."_s,

    u"Damit jedes Profil ein eigenes Symbol in der Taskleiste bekommt, erstellt Corvelle ein App-Profil: "
    u"einen Ordner in ~/Applications/Corvelle mit dem eingefärbten Symbol, Verweisen auf die Dateien des "
    u"installierten Browsers und einer Kopie seines Hauptprogramms. Es belegt unter 1 MB für Firefox, aber "
    u"einige hundert MB für einen Chromium-Browser (weniger auf einem Btrfs- oder XFS-Datenträger, der Kopien "
    u"teilt). Die paar Sekunden „Vorbereitung…“ sind genau dieser Aufbau, beim ersten Start oder nach einer "
    u"Farbänderung."_s};

// Both bullets come from one fact, that a profile app runs a copy. A copy does not change along
// with the installed browser, so it has to be rebuilt after an update, and a desktop application
// that checks which program is calling may turn it down. The way out is “Launch shortcut”, quoted
// as in launchAppInfo. The promise that an app started before its rebuild still opens the updated
// browser binds any change to how profile apps start.
const LString helpUpdatesBody{
    u"• Mises à jour : quand le système met Firefox à jour, Corvelle reconstruit automatiquement les apps "
    u"profil. Une app profil lancée avant sa reconstruction ouvre quand même le navigateur mis à jour.\n"
    u"• Gestionnaires de mots de passe : une app profil lance une copie du programme du navigateur ; "
    u"une extension dont l'application de bureau n'accepte que le navigateur installé peut donc refuser de "
    u"s'y connecter. Utilisez alors « Lancer raccourci » pour ce profil."_s,

    u"• Updates: when the system updates Firefox, Corvelle rebuilds the profile apps automatically. "
    u"A profile app started before its rebuild still opens the updated browser.\n"
    u"• Password managers: a profile app runs a copy of the browser's program, so an extension whose "
    u"desktop application only accepts the installed browser may refuse to connect. Use “Launch shortcut” "
    u"for that profile then."_s,

    u"• Actualizaciones: cuando el sistema actualiza Firefox, Corvelle reconstruye automáticamente las apps "
    u"perfil. Una app perfil abierta antes de su reconstrucción abre igualmente el navegador actualizado.\n"
    u"• Gestores de contraseñas: una app perfil ejecuta una copia del programa del navegador, así que una "
    u"extensión cuya aplicación de escritorio solo acepta el navegador instalado puede negarse a conectarse. "
    u"En ese caso, usa «Abrir acceso directo» para ese perfil."_s,

    u"• Updates: Wenn das System Firefox aktualisiert, baut Corvelle die App-Profile automatisch neu. "
    u"Ein App-Profil, das vor seinem Neuaufbau gestartet wurde, öffnet trotzdem den aktualisierten Browser.\n"
    u"• Passwort-Manager: Ein App-Profil startet eine Kopie des Browserprogramms; eine Erweiterung, deren "
    u"Desktop-Anwendung nur den installierten Browser akzeptiert, kann deshalb die Verbindung verweigern. "
    u"Nutze dann „Verknüpfung starten“ für dieses Profil."_s};

// The replacement keeps the name of the general text, menu bar included, and only the words turn
// to the tray. Equal names help the reader; the lookup goes by address and does not need them.
const LString helpMenuBarTitle{u"Icône de notification"_s, u"Tray icon"_s, u"Icono de la bandeja"_s,
                               u"Symbol im Infobereich"_s};

// Two events are kept apart: after a launch the window is minimized, while closing it leaves the
// program running behind the icon. The last sentence is for desktops without a tray, where the ☰
// menu is the way to these commands; a command added to the tray menu therefore belongs in the ☰
// menu too.
const LString helpMenuBarBody{
    u"L'icône Corvelle dans la zone de notification du tableau de bord lance n'importe quel profil sans ouvrir "
    u"la fenêtre. Après un lancement, Corvelle se réduit au lieu de se fermer ; si vous fermez sa fenêtre, "
    u"il reste actif derrière cette icône, prêt pour le profil ou le lien suivant. Sans zone de notification, "
    u"le menu ☰ de la fenêtre donne les mêmes commandes."_s,

    u"The Corvelle icon in the panel's tray (notification area) launches any profile without opening the "
    u"window. After a launch, Corvelle minimizes itself instead of quitting, and closing its window keeps "
    u"it running behind that icon, ready for the next profile or link. Without a tray, the window's ☰ menu "
    u"holds the same commands."_s,

    u"El icono de Corvelle en la bandeja del panel (área de notificación) abre cualquier perfil sin abrir la "
    u"ventana. Tras abrir un perfil, Corvelle se minimiza en lugar de cerrarse, y al cerrar su ventana sigue "
    u"activo tras ese icono, listo para el siguiente perfil o enlace. Sin bandeja, el menú ☰ de la ventana "
    u"tiene las mismas órdenes."_s,

    u"Das Corvelle-Symbol im Infobereich der Leiste startet jedes Profil, ohne das Fenster zu öffnen. Nach "
    u"einem Start minimiert sich Corvelle, statt sich zu beenden, und wenn du das Fenster schließt, läuft es "
    u"hinter diesem Symbol weiter, bereit für das nächste Profil oder den nächsten Link. Ohne Infobereich "
    u"bietet das Menü ☰ des Fensters dieselben Befehle."_s};

// Reading is done with the user's own permissions, so a folder closed to that user is closed to
// Corvelle as well. The text therefore offers two ways out, checking the owner and permissions or
// pointing to another place. Its first quoted button is openPrivacySettings, and the two have to
// stay alike.
const LString helpAccessBody{
    u"Corvelle lit les profils là où chaque navigateur les range, avec vos droits d'utilisateur. "
    u"Si un dossier de profils ne vous appartient pas ou n'est pas lisible (par exemple créé par un autre "
    u"compte), la liste l'indique : « Montrer le dossier » l'ouvre dans le gestionnaire de fichiers pour "
    u"en vérifier le propriétaire et les droits, et « Désigner le dossier… » permet d'indiquer un autre "
    u"emplacement."_s,

    u"Corvelle reads the profiles where each browser keeps them, with your user's permissions. "
    u"If a profiles folder does not belong to you or cannot be read (made by another account, for "
    u"instance), the list says so: “Show the folder” opens it in the file manager to check its owner and "
    u"permissions, and “Choose the folder…” lets you point to another place."_s,

    u"Corvelle lee los perfiles donde cada navegador los guarda, con los permisos de tu usuario. "
    u"Si una carpeta de perfiles no te pertenece o no se puede leer (creada por otra cuenta, por ejemplo), "
    u"la lista lo indica: «Mostrar la carpeta» la abre en el gestor de archivos para comprobar su "
    u"propietario y sus permisos, y «Elegir la carpeta…» te permite indicar otro lugar."_s,

    u"Corvelle liest die Profile dort, wo jeder Browser sie ablegt, mit den Rechten deines Benutzers. "
    u"Gehört dir ein Profilordner nicht oder ist er nicht lesbar (etwa von einem anderen Konto angelegt), "
    u"sagt die Liste es: „Ordner zeigen“ öffnet ihn im Dateimanager, um Besitzer und Berechtigungen zu "
    u"prüfen, und mit „Ordner auswählen…“ gibst du einen anderen Ort an."_s};

// Each bullet leads from a symptom to its cause or remedy. The second and fourth belong together:
// a profile already open is brought to the front instead of being started again, so several
// Firefox side by side need a profile each. The first refers to the button labelled by
// makeDefaultBrowser, the third to the choice that noColorHint invites to.
const LString helpTroubleBody{
    u"• Les liens n'arrivent pas dans Corvelle : faites-en le navigateur par défaut (bouton dans la fenêtre).\n"
    u"• « Lancer » est devenu « Afficher » : le profil est déjà ouvert ; le bouton amène sa fenêtre "
    u"au premier plan.\n"
    u"• Pas d'icône colorée : le profil n'a pas de couleur ; choisissez-en une dans son détail.\n"
    u"• Un seul Firefox à la fois : créez un second profil pour en lancer plusieurs côte à côte."_s,

    u"• Links do not reach Corvelle: make it the default browser (button in the window).\n"
    u"• “Launch” became “Show”: the profile is already open; the button brings its window to the front.\n"
    u"• No colored icon: the profile has no color; pick one in its details.\n"
    u"• Only one Firefox at a time: create a second profile to run several side by side."_s,

    u"• Los enlaces no llegan a Corvelle: hazlo el navegador predeterminado (botón en la ventana).\n"
    u"• «Iniciar» se ha convertido en «Mostrar»: el perfil ya está abierto; el botón trae su ventana "
    u"al frente.\n"
    u"• Sin icono de color: el perfil no tiene color; elige uno en sus detalles.\n"
    u"• Solo se abre un Firefox: crea un segundo perfil para tener varios abiertos a la vez."_s,

    u"• Links kommen nicht bei Corvelle an: Mach es zum Standardbrowser (Schaltfläche im Fenster).\n"
    u"• Aus „Starten“ wurde „Anzeigen“: Das Profil ist bereits geöffnet; die Schaltfläche holt sein "
    u"Fenster nach vorn.\n"
    u"• Kein farbiges Symbol: Das Profil hat keine Farbe; wähle eine in seinen Details.\n"
    u"• Nur ein Firefox gleichzeitig: Lege ein zweites Profil an, um mehrere parallel zu starten."_s};

// Inside onLinux the plain name pseudo means this text, while in Tr it means the general one; the
// map below relies on that difference. The words in brackets tell where the name will be seen, in
// agreement with helpColorBody.
const LString pseudo{u"Pseudo (nom dans la barre des tâches)"_s, u"Nickname (shown in the taskbar)"_s,
                     u"Alias (visible en la barra de tareas)"_s, u"Spitzname (in der Taskleiste sichtbar)"_s};
const LString noColorHint{u"Choisissez une couleur pour reconnaître ce profil dans la barre des tâches."_s,
                          u"Pick a color to recognize this profile in the taskbar."_s,
                          u"Elige un color para reconocer este perfil en la barra de tareas."_s,
                          u"Wähle eine Farbe, um dieses Profil in der Taskleiste zu erkennen."_s};

} // namespace onLinux

namespace {

// Leads from the address of a general text to the address of its Linux wording; the words
// themselves are not compared. The keys are written without a qualifier and so name the texts of
// Tr, while onLinux:: picks the replacements. A using directive for onLinux at this point would
// make the keys ambiguous. The unnamed namespace confines the map to this file, where
// forThisSystem() is its one reader.
const QHash<const LString*, const LString*>& linuxWording()
{
    // Built on the first lookup and not changed afterwards. A general text may have one row only,
    // since a QHash keeps a single value for a key. A row that pairs two different texts still
    // compiles and would show the wrong words on Linux; the equal names on both sides make such a
    // slip visible.
    static const QHash<const LString*, const LString*> map = {
        {&profilesUnreadableHint, &onLinux::profilesUnreadableHint},
        {&openPrivacySettings, &onLinux::openPrivacySettings},
        {&helpDefaultBrowserBody, &onLinux::helpDefaultBrowserBody},
        {&launchAppInfo, &onLinux::launchAppInfo},
        {&accessBody, &onLinux::accessBody},
        {&accessOpenSettings, &onLinux::accessOpenSettings},
        {&helpStartBody, &onLinux::helpStartBody},
        {&helpColorBody, &onLinux::helpColorBody},
        {&helpDockBody, &onLinux::helpDockBody},
        {&helpUpdatesBody, &onLinux::helpUpdatesBody},
        {&helpMenuBarTitle, &onLinux::helpMenuBarTitle},
        {&helpMenuBarBody, &onLinux::helpMenuBarBody},
        {&helpAccessBody, &onLinux::helpAccessBody},
        {&helpTroubleBody, &onLinux::helpTroubleBody},
        {&pseudo, &onLinux::pseudo},
        {&noColorHint, &onLinux::noColorHint},
    };
    return map;
}

} // namespace

// Gives the wording of a text that suits the running system. The result is an entry of onLinux or
// the argument itself, not a copy, so the argument has to live as long as the result is used; a
// temporary is gone at the end of the statement. Pass the Tr constant itself: a copy with the same
// words has another address, matches no row and comes back unchanged. The texts of onLinux are not
// keys, so passing a result through again changes nothing.
const LString& forThisSystem(const LString& text)
{
    // Asked anew on each call, so the platform layer's answer at that moment counts. On any system
    // but the Linux desktop the general text is returned before the map is touched or built.
    if (platform::textsOfThisSystem() != platform::SystemTexts::linuxDesktop)
        return text;
    // The second argument of value() is what comes back when there is no row, so the pointer is
    // never null here. For pseudo the result is onLinux::pseudo; for moreMenu, which has no row,
    // it is moreMenu itself.
    return *linuxWording().value(&text, &text);
}

// Lists the thirteen texts of Tr defined here and then the sixteen replacements. It has no part in
// choosing a wording, for forThisSystem() reads only the map: a replacement left out here would
// still be shown on Linux, but code that walks this list would not meet it.
const QList<std::pair<const char*, const LString*>>& linuxTexts()
{
    // The suffix keeps a replacement apart from the general text of the same name, so
    // “pseudo@linux” cannot be taken for “pseudo”. It is merely part of the string;
    // forThisSystem() does not use it. As a local static the table is set up once, even if two
    // threads make the first call together.
    static const QList<std::pair<const char*, const LString*>> table = {
        {"makeDefaultBrowser", &makeDefaultBrowser},
        {"defaultBrowserDoneTitle", &defaultBrowserDoneTitle},
        {"defaultBrowserDone", &defaultBrowserDone},
        {"defaultBrowserFailedTitle", &defaultBrowserFailedTitle},
        {"defaultBrowserFailed", &defaultBrowserFailed},
        {"accessProblemFile", &accessProblemFile},
        {"accessProblemFolder", &accessProblemFolder},
        {"noBuildForThisSystem", &noBuildForThisSystem},
        {"versionFromSystem", &versionFromSystem},
        {"profilesNoneCreate", &profilesNoneCreate},
        {"ownProfileLeftToBrowser", &ownProfileLeftToBrowser},
        {"ownProfileBadge", &ownProfileBadge},
        {"moreMenu", &moreMenu},
        {"profilesUnreadableHint@linux", &onLinux::profilesUnreadableHint},
        {"openPrivacySettings@linux", &onLinux::openPrivacySettings},
        {"helpDefaultBrowserBody@linux", &onLinux::helpDefaultBrowserBody},
        {"launchAppInfo@linux", &onLinux::launchAppInfo},
        {"accessBody@linux", &onLinux::accessBody},
        {"accessOpenSettings@linux", &onLinux::accessOpenSettings},
        {"helpStartBody@linux", &onLinux::helpStartBody},
        {"helpColorBody@linux", &onLinux::helpColorBody},
        {"helpDockBody@linux", &onLinux::helpDockBody},
        {"helpUpdatesBody@linux", &onLinux::helpUpdatesBody},
        {"helpMenuBarTitle@linux", &onLinux::helpMenuBarTitle},
        {"helpMenuBarBody@linux", &onLinux::helpMenuBarBody},
        {"helpAccessBody@linux", &onLinux::helpAccessBody},
        {"helpTroubleBody@linux", &onLinux::helpTroubleBody},
        {"pseudo@linux", &onLinux::pseudo},
        {"noColorHint@linux", &onLinux::noColorHint},
    };
    // The table lives until the program ends, so a caller may keep the reference.
    return table;
}

} // namespace Tr
