/*
 * Defines the long user-facing paragraphs as constants that are plain data, with no function and
 * no placeholder to fill in. Each constant is built from four QString literals, and position alone
 * decides the language, so a swapped pair compiles and shows the wrong one. Adjacent pieces are
 * joined at compile time and the closing _s applies to the whole run. Dropping the comma between
 * two translations therefore still parses and fuses two languages into one. Several texts quote
 * the same button names or describe the same mechanism, so a change to one usually has to be
 * carried to the others.
 */
#include "i18n/Tr.h"

// The long texts: folder-access hint, the two ways to launch, the access alert
// and the eight help sections. Each is French, English, Spanish, German.
// The Spanish and German help texts address the reader informally, like the
// help subtitle; the alert and the access hint use the formal address of the
// other alerts.

using namespace Qt::Literals::StringLiterals;

namespace Tr {

// Covers the case where macOS refuses this program itself, unlike accessBody, where the refused
// process is the profile app. The remedy differs accordingly: here the user designates the folder
// and answers the system prompt, with no trip to the Full Disk Access setting. The order of the
// two clicks matters in the wording, since the permission question comes after the folder button.
// The last sentence is there to reassure: unreadable data must not be taken for deleted profiles.
// The quoted folder button has to match its real label in each language, ellipsis included.
const LString profilesUnreadableHint{
    u"macOS empêche Corvelle de lire les données de cette application. "
    u"Cliquez sur « Désigner le dossier… » puis sur « Autoriser » : l'accès revient aussitôt. "
    u"En attendant, vos apps profil restent telles quelles."_s,

    u"macOS is preventing Corvelle from reading this app's data. "
    u"Click “Choose the folder…” and then “Allow”: access comes back at once. "
    u"Until then, your profile apps stay as they are."_s,

    u"macOS impide que Corvelle lea los datos de esta aplicación. "
    u"Haga clic en «Elegir la carpeta…» y luego en «Permitir»: el acceso vuelve al instante. "
    u"Mientras tanto, sus apps perfil se quedan como están."_s,

    u"macOS hindert Corvelle daran, die Daten dieser App zu lesen. "
    u"Klicken Sie auf „Ordner auswählen…“ und dann auf „Erlauben“: Der Zugriff ist sofort wieder da. "
    u"Bis dahin bleiben Ihre App-Profile, wie sie sind."_s};

// The three bullets split on the number of open profiles and leave no gap: with 1 open the link
// goes straight there, with 2 or more a window asks, with 0 the default profile for links takes
// it. If the routing of links changes, all four translations must follow. The arrow path copies
// the macOS wording, so it is translated with the system's own pane names rather than freely. The
// English and German paths contain a bare ampersand, which a widget that reads it as a mnemonic
// marker, such as a button, would swallow.
const LString helpDefaultBrowserBody{
    u"Corvelle peut vous demander dans quel profil ouvrir un lien cliqué dans une autre application "
    u"(Mail, Messages, Slack…) :\n"
    u"• un seul profil ouvert : le lien y part directement ;\n"
    u"• plusieurs profils ouverts : une petite fenêtre vous laisse choisir ;\n"
    u"• aucun profil ouvert : le profil par défaut pour les liens s'en charge.\n"
    u"Pour cela, Corvelle doit être votre navigateur web par défaut : "
    u"Réglages Système → Bureau et Dock → Navigateur web par défaut → Corvelle. "
    u"Corvelle n'affiche jamais de pages lui-même : il confie chaque lien au bon profil."_s,

    u"Corvelle can ask which profile should open a link you click in another application "
    u"(Mail, Messages, Slack…):\n"
    u"• one profile open: the link goes straight to it;\n"
    u"• several profiles open: a small window lets you choose;\n"
    u"• none open: the default profile for links takes it.\n"
    u"For this, Corvelle must be your default web browser: "
    u"System Settings → Desktop & Dock → Default web browser → Corvelle. "
    u"Corvelle never displays pages itself: it hands each link to the right profile."_s,

    u"Corvelle puede preguntarte en qué perfil abrir un enlace que pulsas en otra aplicación "
    u"(Mail, Mensajes, Slack…):\n"
    u"• un solo perfil abierto: el enlace va directamente a él;\n"
    u"• varios perfiles abiertos: una pequeña ventana te deja elegir;\n"
    u"• ninguno abierto: lo abre el perfil predeterminado para los enlaces.\n"
    u"Para ello, Corvelle debe ser tu navegador web predeterminado: "
    u"Ajustes del Sistema → Escritorio y Dock → Navegador web predeterminado → Corvelle. "
    u"Corvelle nunca muestra páginas por sí mismo: entrega cada enlace al perfil adecuado."_s,

    u"Corvelle kann dich fragen, in welchem Profil ein Link geöffnet werden soll, den du in einer anderen "
    u"Anwendung anklickst (Mail, Nachrichten, Slack…):\n"
    u"• ein Profil geöffnet: Der Link geht direkt dorthin;\n"
    u"• mehrere Profile geöffnet: Ein kleines Fenster lässt dich wählen;\n"
    u"• keines geöffnet: Das Standardprofil für Links übernimmt ihn.\n"
    u"Dazu muss Corvelle dein Standard-Webbrowser sein: "
    u"Systemeinstellungen → Schreibtisch & Dock → Standard-Webbrowser → Corvelle. "
    u"Corvelle zeigt selbst nie Seiten an: Es gibt jeden Link an das richtige Profil weiter."_s};

// Explains three buttons, one paragraph each, separated by a single \n. What sets the first two
// apart is what gets created: the profile app is a separate application with its own icon, while
// the shortcut starts the official browser and leaves its signature intact. That is why
// helpUpdatesBody sends users of strict password managers to the shortcut. The shortcut's name
// must stay identical in both texts, for example “Launch shortcut” in English and „Verknüpfung
// starten“ in German. The Spanish and German versions avoid addressing the reader, so neither the
// formal nor the informal form is needed here.
const LString launchAppInfo{
    u"« Lancer l'app profil » crée une véritable application dédiée au profil, avec sa propre icône "
    u"(couleur, photo, emoji) dans le Dock et dans le sélecteur d'applications.\n"
    u"« Lancer raccourci » ouvre le navigateur officiel sur ce profil, avec l'icône standard, sans rien créer. "
    u"Pratique pour un dépannage ou avec un gestionnaire de mots de passe exigeant, car la signature du "
    u"navigateur reste intacte.\n"
    u"« Gestionnaire de profils » ouvre l'outil du navigateur lui-même (navigateurs Gecko) pour créer, "
    u"renommer ou supprimer des profils en profondeur."_s,

    u"“Launch app profile” creates a real application dedicated to the profile, with its own icon "
    u"(color, photo, emoji) in the Dock and in the app switcher.\n"
    u"“Launch shortcut” opens the official browser on this profile, with the standard icon, and creates nothing. "
    u"Handy for troubleshooting or with a strict password manager, since the browser's signature stays "
    u"intact.\n"
    u"“Profile Manager” opens the browser's own tool (Gecko browsers) to create, rename or delete profiles "
    u"in depth."_s,

    u"«Abrir la app perfil» crea una aplicación real dedicada al perfil, con su propio icono "
    u"(color, foto, emoji) en el Dock y en el selector de aplicaciones.\n"
    u"«Abrir acceso directo» abre el navegador oficial con este perfil, con el icono estándar, sin crear nada. "
    u"Útil para solucionar problemas o con un gestor de contraseñas estricto, porque la firma del navegador "
    u"queda intacta.\n"
    u"«Gestor de perfiles» abre la herramienta propia del navegador (navegadores Gecko) para crear, "
    u"renombrar o eliminar perfiles a fondo."_s,

    u"„App-Profil starten“ erstellt eine echte Anwendung nur für dieses Profil, mit eigenem Symbol "
    u"(Farbe, Foto, Emoji) im Dock und im App-Umschalter.\n"
    u"„Verknüpfung starten“ öffnet den offiziellen Browser mit diesem Profil und dem Standardsymbol und "
    u"erstellt nichts. Praktisch zur Fehlersuche oder mit einem strengen Passwort-Manager, da die Signatur "
    u"des Browsers unverändert bleibt.\n"
    u"„Profil-Manager“ öffnet das browsereigene Werkzeug (Gecko-Browser), um Profile tiefergehend zu "
    u"erstellen, umzubenennen oder zu löschen."_s};

// Describes a launch that succeeded only halfway: the profile app started, but macOS keeps it from
// the browser's data, so the browser reports a missing profile although nothing was deleted. The
// cause comes first because the browser's own message points the user in the wrong direction. The
// \n\n leaves a blank line between that diagnosis and the remedy. The permission belongs to the
// profile app and not to this program, hence the instruction to drag that app into the list.
// Dragging alone is not presented as enough: the entry must also be ticked.
const LString accessBody{
    u"L'application de profil s'est ouverte, mais macOS lui refuse l'accès aux données du navigateur, "
    u"qui appartiennent à une autre application. C'est pourquoi le navigateur signale un profil manquant.\n\n"
    u"Accordez une seule fois l'accès complet au disque à cette app profil, et le problème est réglé pour de bon. "
    u"Corvelle ouvre le réglage et montre l'app dans le Finder : glissez-la dans la liste, puis cochez-la."_s,

    u"The profile app opened, but macOS is denying it access to the browser's data, which belongs to "
    u"another application. That is why the browser reports a missing profile.\n\n"
    u"Give this profile app Full Disk Access once and the problem is fixed for good. "
    u"Corvelle opens the setting and reveals the app in the Finder: drag it into the list, then tick it."_s,

    u"La app perfil se ha abierto, pero macOS le niega el acceso a los datos del navegador, que pertenecen "
    u"a otra aplicación. Por eso el navegador indica que falta un perfil.\n\n"
    u"Conceda una sola vez a esta app perfil el acceso total al disco y el problema quedará resuelto para siempre. "
    u"Corvelle abre el ajuste y muestra la app en el Finder: arrástrela a la lista y márquela."_s,

    u"Das App-Profil wurde geöffnet, aber macOS verweigert ihm den Zugriff auf die Daten des Browsers, "
    u"die einer anderen Anwendung gehören. Deshalb meldet der Browser ein fehlendes Profil.\n\n"
    u"Gewähren Sie diesem App-Profil einmalig den Festplattenvollzugriff, dann ist das Problem dauerhaft "
    u"behoben. Corvelle öffnet die Einstellung und zeigt die App im Finder: Ziehen Sie sie in die Liste "
    u"und aktivieren Sie sie."_s};

// The entry point of the help: it names the controls and leaves the details to other texts. The
// difference between the two ways to launch is only sketched here and is spelled out in
// launchAppInfo. The quoted plain launch button, “Launch” or «Iniciar», appears again in
// helpTroubleBody, and the profile manager button in launchAppInfo, so renaming either means
// editing both places in four languages. The delete button is written with the real minus sign
// U+2212 and not the keyboard hyphen, so a search for a hyphen will not find it.
const LString helpStartBody{
    u"Chaque personne (ou usage : perso, travail, tests…) a son propre profil, avec ses favoris, "
    u"ses mots de passe et ses extensions. Sélectionnez un profil, puis cliquez sur « Lancer » ou "
    u"double-cliquez dessus. « + » crée un profil, le crayon le renomme et « − » le supprime ; "
    u"le bouton « Gestionnaire de profils » ouvre l'outil du navigateur lui-même. "
    u"L'application et la langue se choisissent en haut à droite.\n"
    u"Deux façons de lancer : en app profil, avec sa propre icône dans le Dock, ou en raccourci du "
    u"navigateur officiel. Le « i » bleu à côté des boutons explique la différence."_s,

    u"Each person (or use: personal, work, testing…) has their own profile, with its own bookmarks, "
    u"passwords and extensions. Select a profile, then click “Launch” or double-click it. "
    u"“+” creates a profile, the pencil renames it and “−” deletes it; "
    u"the “Profile Manager” button opens the browser's own tool. "
    u"Choose the application and the language at the top right.\n"
    u"There are two ways to launch: as a profile app, with its own icon in the Dock, or as a shortcut "
    u"that opens the official browser. The blue “i” next to the buttons explains the difference."_s,

    u"Cada persona (o uso: personal, trabajo, pruebas…) tiene su propio perfil, con sus marcadores, "
    u"contraseñas y extensiones. Selecciona un perfil y haz clic en «Iniciar» o doble clic sobre él. "
    u"«+» crea un perfil, el lápiz le cambia el nombre y «−» lo elimina; "
    u"el botón «Gestor de perfiles» abre la herramienta propia del navegador. "
    u"La aplicación y el idioma se eligen arriba a la derecha.\n"
    u"Hay dos formas de abrir: como app perfil, con su propio icono en el Dock, o como acceso directo "
    u"del navegador oficial. La «i» azul junto a los botones explica la diferencia."_s,

    u"Jede Person (oder jeder Zweck: privat, Arbeit, Tests…) hat ein eigenes Profil mit eigenen "
    u"Lesezeichen, Passwörtern und Erweiterungen. Wähle ein Profil aus und klicke auf „Starten“ oder "
    u"doppelklicke darauf. „+“ legt ein Profil an, der Stift benennt es um und „−“ löscht es; "
    u"die Schaltfläche „Profil-Manager“ öffnet das browsereigene Werkzeug. "
    u"Anwendung und Sprache wählst du oben rechts.\n"
    u"Es gibt zwei Startarten: als App-Profil mit eigenem Symbol im Dock oder als Verknüpfung zum "
    u"offiziellen Browser. Das blaue „i“ neben den Schaltflächen erklärt den Unterschied."_s};

// An introduction, four bullets and a closing line, each ended by a bare \n. Qt treats such line
// breaks as ordinary spaces in rich text, so the list keeps its shape only when shown as plain
// text. The color bullet says the Dock icon changes at launch, not at the moment the color is
// picked. This agrees with helpDockBody, where a color change leads to a new build of the profile
// app. The closing line covers the profile without a color, which helpTroubleBody takes up again
// as the reason for a missing colored icon.
const LString helpColorBody{
    u"Personnalisez chaque profil pour le reconnaître d'un coup d'œil :\n"
    u"• Couleur : l'icône du Dock prend la couleur du profil au lancement.\n"
    u"• Emoji ou avatar : choisissez un emoji, un avatar illustré ou une image.\n"
    u"• Pseudo : il s'affiche sous l'icône du Dock.\n"
    u"• Photo : choisissez-en une, ou glissez une image sur l'avatar.\n"
    u"Sans couleur, le profil prend un avatar neutre."_s,

    u"Customize each profile to recognize it at a glance:\n"
    u"• Color: the Dock icon takes the profile's color at launch.\n"
    u"• Emoji or avatar: pick an emoji, an illustrated avatar or an image.\n"
    u"• Nickname: shown under the icon in the Dock.\n"
    u"• Photo: choose one, or drag an image onto the avatar.\n"
    u"Without a color, the profile gets a neutral avatar."_s,

    u"Personaliza cada perfil para reconocerlo de un vistazo:\n"
    u"• Color: el icono del Dock toma el color del perfil al abrirlo.\n"
    u"• Emoji o avatar: elige un emoji, un avatar ilustrado o una imagen.\n"
    u"• Alias: aparece debajo del icono en el Dock.\n"
    u"• Foto: elige una o arrastra una imagen sobre el avatar.\n"
    u"Sin color, el perfil usa un avatar neutro."_s,

    u"Gestalte jedes Profil so, dass du es auf einen Blick erkennst:\n"
    u"• Farbe: Das Dock-Symbol übernimmt beim Start die Farbe des Profils.\n"
    u"• Emoji oder Avatar: Wähle ein Emoji, einen illustrierten Avatar oder ein Bild.\n"
    u"• Spitzname: erscheint unter dem Symbol im Dock.\n"
    u"• Foto: Wähle eines aus oder ziehe ein Bild auf den Avatar.\n"
    u"Ohne Farbe bekommt das Profil einen neutralen Avatar."_s};

// Gives the reason for both the small size and the short wait. An APFS clone shares its blocks
// with the source until one side is modified, so mainly the changed parts, such as the tinted
// icon, take new space. A tool that adds up file sizes can still report something close to the
// full browser, which does not contradict the 1 MB given here. The wait is tied to two events, the
// first launch and a color change; helpUpdatesBody adds the rebuild after a browser update. The
// folder path is written out in each translation, so moving the folder means four edits.
const LString helpDockBody{
    u"Pour donner au Dock une icône par profil, Corvelle crée une app profil : un clone APFS léger du "
    u"navigateur, avec l'icône teintée, rangé dans le dossier ~/Applications/Corvelle. "
    u"Comme il partage ses blocs avec l'original, il n'occupe qu'environ 1 Mo. "
    u"Les quelques secondes de « Préparation… » correspondent à cette fabrication, au premier lancement "
    u"ou après un changement de couleur."_s,

    u"To give the Dock a per-profile icon, Corvelle creates a profile app: a lightweight APFS clone of "
    u"the browser with the tinted icon, kept in the folder ~/Applications/Corvelle. "
    u"Because it shares its blocks with the original, it takes up only about 1 MB. "
    u"The few seconds of “Preparing…” are this build, at the first launch or after a color change."_s,

    u"Para dar al Dock un icono por perfil, Corvelle crea una app perfil: un clon APFS ligero del "
    u"navegador con el icono teñido, guardado en la carpeta ~/Applications/Corvelle. "
    u"Como comparte sus bloques con el original, solo ocupa alrededor de 1 MB. "
    u"Los pocos segundos de «Preparando…» corresponden a esta creación, en la primera apertura "
    u"o tras un cambio de color."_s,

    u"Um dem Dock ein Symbol pro Profil zu geben, erstellt Corvelle ein App-Profil: einen leichten "
    u"APFS-Klon des Browsers mit dem eingefärbten Symbol, abgelegt im Ordner ~/Applications/Corvelle. "
    u"Da er seine Blöcke mit dem Original teilt, belegt er nur etwa 1 MB. "
    u"Die paar Sekunden „Vorbereitung…“ sind genau dieser Aufbau, beim ersten Start oder nach einer "
    u"Farbänderung."_s};

// Both bullets follow from the profile app being a modified copy of the browser. A copy does not
// update along with its original, hence the rebuild, and the text also covers the interval before
// it: an app started too early still opens the updated browser. Changing the icon inside a signed
// macOS bundle breaks its seal, so the copy is signed again on the user's Mac and no longer
// carries the browser maker's signature. An extension that insists on that signature may then
// refuse, which leaves two ways out: relax the check, or use the shortcut, which runs the
// unmodified browser.
const LString helpUpdatesBody{
    u"• Mises à jour : quand Firefox se met à jour, Corvelle reconstruit automatiquement les apps profil. "
    u"Une app profil lancée avant sa reconstruction ouvre quand même le navigateur mis à jour.\n"
    u"• Gestionnaires de mots de passe : les apps profil sont signées à nouveau sur votre Mac ; "
    u"une extension qui n'accepte que la signature de l'éditeur du navigateur peut donc refuser de "
    u"s'y connecter. Assouplissez sa vérification stricte de la signature dans ses réglages, ou utilisez "
    u"« Lancer raccourci » pour ce profil."_s,

    u"• Updates: when Firefox updates, Corvelle rebuilds the profile apps automatically. "
    u"A profile app started before its rebuild still opens the updated browser.\n"
    u"• Password managers: profile apps are re-signed on your Mac, so an extension that only accepts "
    u"the browser maker's signature may refuse to connect. Relax its strict signature check in its "
    u"settings, or use “Launch shortcut” for that profile."_s,

    u"• Actualizaciones: cuando Firefox se actualiza, Corvelle reconstruye automáticamente las apps perfil. "
    u"Una app perfil abierta antes de su reconstrucción abre igualmente el navegador actualizado.\n"
    u"• Gestores de contraseñas: las apps perfil se vuelven a firmar en tu Mac, así que una extensión "
    u"que solo acepta la firma del fabricante del navegador puede negarse a conectarse. Relaja su "
    u"comprobación estricta de firma en sus ajustes, o usa «Abrir acceso directo» para ese perfil."_s,

    u"• Updates: Wenn Firefox sich aktualisiert, baut Corvelle die App-Profile automatisch neu. "
    u"Ein App-Profil, das vor seinem Neuaufbau gestartet wurde, öffnet trotzdem den aktualisierten Browser.\n"
    u"• Passwort-Manager: App-Profile werden auf deinem Mac neu signiert; eine Erweiterung, die nur die "
    u"Signatur des Browserherstellers akzeptiert, kann deshalb die Verbindung verweigern. Lockere ihre "
    u"strenge Signaturprüfung in ihren Einstellungen oder nutze „Verknüpfung starten“ für dieses Profil."_s};

// Separates two actions that users easily confuse. After a launch the window is minimized, and
// closing the window by hand leaves the program running in the menu bar; neither one quits it. Any
// change to what happens on close or after a launch has to be reflected here in all four
// languages. Staying active also matters for the links described in helpDefaultBrowserBody, which
// is why the final words mention the next link as well as the next profile. It is a single
// paragraph without line breaks, unlike the bulleted sections.
const LString helpMenuBarBody{
    u"L'icône Corvelle en haut de l'écran lance n'importe quel profil sans ouvrir la fenêtre. "
    u"Après un lancement, Corvelle se réduit dans le Dock au lieu de se fermer ; si vous fermez sa fenêtre, "
    u"il reste actif dans la barre des menus, prêt pour le profil ou le lien suivant."_s,

    u"The Corvelle icon at the top of the screen, in the menu bar, launches any profile without opening "
    u"the window. After a launch, Corvelle minimizes itself instead of quitting, and closing its window "
    u"keeps it running in the menu bar, ready for the next profile or link."_s,

    u"El icono de Corvelle en la parte superior de la pantalla, en la barra de menús, abre cualquier perfil "
    u"sin abrir la ventana. Tras abrir un perfil, Corvelle se minimiza en lugar de cerrarse, y al cerrar su "
    u"ventana sigue activo en la barra de menús, listo para el siguiente perfil o enlace."_s,

    u"Das Corvelle-Symbol oben in der Menüleiste startet jedes Profil, ohne das Fenster zu öffnen. "
    u"Nach einem Start minimiert sich Corvelle, statt sich zu beenden, und wenn du das Fenster schließt, "
    u"läuft es in der Menüleiste weiter, bereit für das nächste Profil oder den nächsten Link."_s};

// The preventive counterpart of accessBody: it explains the permission before anything goes wrong,
// then describes the same blocked case more briefly. macOS grants access per application, so
// permission held by the browser does not extend to a profile app, which counts as a separate one.
// The steps go from the usual to the exceptional: answer the system prompt first, and turn to Full
// Disk Access only when a missing profile is reported. The name of that setting must match the one
// in accessBody and in the macOS settings for each language, or the user will not find the entry.
const LString helpAccessBody{
    u"macOS protège les données d'un navigateur : une app profil est une application distincte, elle doit "
    u"donc être autorisée à les lire. Quand macOS vous le demande, répondez « Autoriser ». "
    u"Si le navigateur signale un profil manquant, c'est que l'accès est bloqué : Corvelle propose alors "
    u"d'ouvrir le réglage « Accès complet au disque » et montre l'app profil à y ajouter."_s,

    u"macOS protects a browser's data: a profile app is a separate application, so it must be allowed "
    u"to read that data. When macOS asks, answer “Allow”. "
    u"If the browser reports a missing profile, access is blocked: Corvelle then offers to open the "
    u"Full Disk Access setting and reveals the profile app to add there."_s,

    u"macOS protege los datos de un navegador: cada app perfil es una aplicación aparte y necesita permiso "
    u"para leerlos. Cuando macOS te lo pida, responde «Permitir». "
    u"Si el navegador indica que falta un perfil, el acceso está bloqueado: Corvelle te ofrece entonces "
    u"abrir el ajuste «Acceso total al disco» y muestra la app perfil que debes añadir allí."_s,

    u"macOS schützt die Daten eines Browsers: Jedes App-Profil ist eine eigene Anwendung und braucht "
    u"deshalb die Erlaubnis, sie zu lesen. Wenn macOS fragt, antworte mit „Erlauben“. "
    u"Meldet der Browser ein fehlendes Profil, ist der Zugriff blockiert: Corvelle bietet dann an, die "
    u"Einstellung „Festplattenvollzugriff“ zu öffnen, und zeigt das App-Profil, das du dort hinzufügst."_s};

// Each bullet starts with what the user sees and then gives the cause or the remedy, so it can be
// scanned by symptom. The firewall alert follows from the rebuild described in helpUpdatesBody:
// the rebuilt app looks like a new program to the firewall, which asks again. The second bullet
// quotes two states of one button, for example “Launch” while the profile is closed and “Show”
// once it is open, and both must match the labels on screen. The last bullet rests on one running
// browser per profile: two windows side by side on separate profiles need two profiles.
const LString helpTroubleBody{
    u"• Alerte du pare-feu (LuLu) après une mise à jour : cliquez sur « Autoriser ». C'est normal : "
    u"l'app profil vient d'être reconstruite pour la nouvelle version du navigateur.\n"
    u"• « Lancer » est devenu « Afficher » : le profil est déjà ouvert ; le bouton amène sa fenêtre "
    u"au premier plan.\n"
    u"• Pas d'icône colorée : le profil n'a pas de couleur ; choisissez-en une dans son détail.\n"
    u"• Un seul Firefox à la fois : créez un second profil pour en lancer plusieurs côte à côte."_s,

    u"• Firewall alert (LuLu) after an update: click “Allow”. This is expected: the profile app was just "
    u"rebuilt for the new version of the browser.\n"
    u"• “Launch” became “Show”: the profile is already open; the button brings its window to the front.\n"
    u"• No colored icon: the profile has no color; pick one in its details.\n"
    u"• Only one Firefox at a time: create a second profile to run several side by side."_s,

    u"• Alerta del cortafuegos (LuLu) tras una actualización: haz clic en «Permitir». Es normal: "
    u"la app perfil se acaba de reconstruir para la nueva versión del navegador.\n"
    u"• «Iniciar» se ha convertido en «Mostrar»: el perfil ya está abierto; el botón trae su ventana "
    u"al frente.\n"
    u"• Sin icono de color: el perfil no tiene color; elige uno en sus detalles.\n"
    u"• Solo se abre un Firefox: crea un segundo perfil para tener varios abiertos a la vez."_s,

    u"• Firewall-Warnung (LuLu) nach einem Update: Klicke auf „Erlauben“. Das ist normal: Das App-Profil "
    u"wurde gerade für die neue Browserversion neu gebaut.\n"
    u"• Aus „Starten“ wurde „Anzeigen“: Das Profil ist bereits geöffnet; die Schaltfläche holt sein "
    u"Fenster nach vorn.\n"
    u"• Kein farbiges Symbol: Das Profil hat keine Farbe; wähle eine in seinen Details.\n"
    u"• Nur ein Firefox gleichzeitig: Lege ein zweites Profil an, um mehrere parallel zu starten."_s};

} // namespace Tr
