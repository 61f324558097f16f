/*
 * Defines the texts for choosing where a link goes and registers them under their names. Beside
 * labels and hints there is a group of short reasons that name the outcome of a routing decision:
 * a rule, an open profile, a fallback or no destination. The sheet's message states the order of
 * that decision in words, so it and the reasons have to follow the routing when that changes.
 * linkTexts() repeats each text as a name and an address; a text added above needs its row there
 * as well.
 */
#include "i18n/Tr.h"

// The texts of link routing: the keyboard panel, the rules and the Links
// sheet, each as French, English, Spanish, German (same typography as Tr.cpp).

using namespace Qt::Literals::StringLiterals;

namespace Tr {

// Panel
const LString linkPanelHost{u"Lien vers %1"_s, u"Link to %1"_s, u"Enlace a %1"_s, u"Link zu %1"_s};
// The digits stop at 9, so a tenth choice is reached with the arrows. Key names are translated
// too: Shift is Maj, Mayús or Umschalt, and Ctrl becomes Strg in German. The keys named here have
// to agree with those the panel handles.
const LString linkPanelKeys{u"1–9 ou ↑ ↓ et Entrée · Maj : fenêtre privée · Ctrl+C : copier"_s,
                            u"1–9 or ↑ ↓ and Return · Shift: private window · Ctrl+C: copy"_s,
                            u"1–9 o ↑ ↓ e Intro · Mayús: ventana privada · Ctrl+C: copiar"_s,
                            u"1–9 oder ↑ ↓ und Eingabe · Umschalt: privates Fenster · Strg+C: kopieren"_s};
// German needs the placeholder in the middle: with “Mail” it reads “Für Mail merken”, against
// “Remember for Mail”. A fixed beginning with the name added behind it would not do for all four
// languages.
const LString linkRememberFor{u"Retenir pour %1"_s, u"Remember for %1"_s, u"Recordar para %1"_s,
                              u"Für %1 merken"_s};

// Links sheet
const LString linksButton{u"Liens"_s, u"Links"_s, u"Enlaces"_s, u"Links"_s};
const LString linksSheetTitle{u"Où vont les liens"_s, u"Where links go"_s, u"Adónde van los enlaces"_s,
                              u"Wohin Links gehen"_s};
// The order is part of the promise: rules from the top, then the open profile, then the default
// one. If two rules match, the upper one decides. The reasons further down name more cases than
// these, such as several open profiles or no profile at all.
const LString linksSheetMessage{
    u"La première règle qui correspond l'emporte. Sans règle, le lien va au profil ouvert, sinon au profil par défaut."_s,
    u"The first matching rule wins. Without a rule, a link goes to the open profile, else to the default profile."_s,
    u"Gana la primera regla que coincide. Sin regla, el enlace va al perfil abierto o, si no, al perfil predeterminado."_s,
    u"Die erste passende Regel gilt. Ohne Regel geht ein Link an das geöffnete Profil, sonst an das Standardprofil."_s};
const LString linkRules{u"Règles"_s, u"Rules"_s, u"Reglas"_s, u"Regeln"_s};
const LString linkRulesNone{u"Aucune règle."_s, u"No rule."_s, u"Ninguna regla."_s, u"Keine Regel."_s};
const LString linkRuleAdd{u"Ajouter"_s, u"Add"_s, u"Añadir"_s, u"Hinzufügen"_s};
const LString linkRuleEdit{u"Modifier"_s, u"Edit"_s, u"Editar"_s, u"Bearbeiten"_s};
const LString linkRuleDelete{u"Supprimer"_s, u"Delete"_s, u"Eliminar"_s, u"Löschen"_s};
// Moving a rule changes more than the display: since the first match wins, a narrow rule has an
// effect beside a broad one only when it stands above it.
const LString linkRuleUp{u"Monter"_s, u"Move up"_s, u"Subir"_s, u"Nach oben"_s};
const LString linkRuleDown{u"Descendre"_s, u"Move down"_s, u"Bajar"_s, u"Nach unten"_s};
const LString linkRulePattern{u"Adresse"_s, u"Address"_s, u"Dirección"_s, u"Adresse"_s};
// Only the word between the two samples is translated. They show the star in two places, after a
// path and in front of a domain.
const LString linkRulePatternHint{u"github.com/acme/* ou *.example.com"_s, u"github.com/acme/* or *.example.com"_s,
                                  u"github.com/acme/* o *.example.com"_s, u"github.com/acme/* oder *.example.com"_s};
const LString linkRuleSource{u"Application d'origine"_s, u"Source application"_s, u"Aplicación de origen"_s,
                             u"Quellanwendung"_s};
// Program names are not translated, so the four values are equal, yet each language still needs
// its own. The samples show both forms, a plain program name and a reverse-domain application id.
const LString linkRuleSourceHint{u"thunderbird, org.gnome.Evolution…"_s, u"thunderbird, org.gnome.Evolution…"_s,
                                 u"thunderbird, org.gnome.Evolution…"_s, u"thunderbird, org.gnome.Evolution…"_s};
const LString linkRuleTarget{u"Profil"_s, u"Profile"_s, u"Perfil"_s, u"Profil"_s};
const LString linkRuleAsk{u"Demander"_s, u"Ask"_s, u"Preguntar"_s, u"Fragen"_s};
const LString linkRulePrivate{u"Fenêtre privée"_s, u"Private window"_s, u"Ventana privada"_s, u"Privates Fenster"_s};
// Tells the user that the rule has no effect while its profile cannot be found; a link it would
// have matched goes on as if the rule were not there.
const LString linkRuleMissing{u"Profil introuvable : règle ignorée"_s, u"Profile not found: rule skipped"_s,
                              u"Perfil no encontrado: regla omitida"_s, u"Profil nicht gefunden: Regel übersprungen"_s};
const LString linkSourceUnknown{
    u"Ce bureau ne dit pas quelle application ouvre un lien : les règles par application ne s'appliquent pas."_s,
    u"This desktop does not tell which application opens a link: rules by application do not apply."_s,
    u"Este escritorio no indica qué aplicación abre un enlace: las reglas por aplicación no se aplican."_s,
    u"Dieser Desktop verrät nicht, welche Anwendung einen Link öffnet: Regeln nach Anwendung greifen nicht."_s};
const LString linkCleanupTitle{u"Nettoyage des liens"_s, u"Link clean-up"_s, u"Limpieza de enlaces"_s,
                               u"Link-Bereinigung"_s};
const LString linkCleanupUnwrap{u"Retirer les redirections connues (liens « sûrs », résultats de recherche)"_s,
                                u"Unwrap known redirects (mail “safe links”, search results)"_s,
                                u"Quitar redirecciones conocidas («enlaces seguros», resultados de búsqueda)"_s,
                                u"Bekannte Weiterleitungen entfernen („sichere Links“, Suchergebnisse)"_s};
// The samples show two kinds of name: utm_ is the beginning shared by a family of parameters,
// fbclid is a whole name.
const LString linkCleanupStrip{u"Retirer les paramètres de suivi (utm_…, fbclid…)"_s,
                               u"Drop tracking parameters (utm_…, fbclid…)"_s,
                               u"Quitar parámetros de seguimiento (utm_…, fbclid…)"_s,
                               u"Tracking-Parameter entfernen (utm_…, fbclid…)"_s};
// This label, its hint and the offer describe one choice. The offer refers to the Links sheet by
// the words of linksButton in each language, so renaming the button means editing the offer too.
const LString linksEveryBrowser{u"Tous les profils ouverts, tous les navigateurs"_s,
                                u"Every open profile, every browser"_s,
                                u"Todos los perfiles abiertos, todos los navegadores"_s,
                                u"Alle geöffneten Profile, alle Browser"_s};
// The choice matters only for links without a rule. Take one profile open in the browser shown and
// one in another browser: with the choice off, one profile counts; with it on, two do, which is
// the case of linkReasonSeveral.
const LString linksEveryBrowserHint{
    u"Sans règle, les profils ouverts de chaque navigateur comptent, raccourcis compris."_s,
    u"Without a rule, the open profiles of every browser count, shortcuts included."_s,
    u"Sin regla, cuentan los perfiles abiertos de todos los navegadores, accesos directos incluidos."_s,
    u"Ohne Regel zählen die geöffneten Profile aller Browser, Verknüpfungen eingeschlossen."_s};
// Offered once Corvelle has become the default browser.
const LString linksEveryBrowserOffer{
    u"Par défaut, un lien sans règle ne va qu'aux profils ouverts du navigateur affiché dans la fenêtre. Cochez ci-dessous pour compter les profils ouverts de tous les navigateurs, raccourcis compris ; la feuille Liens permet d'y revenir."_s,
    u"By default, a link without a rule goes only to the open profiles of the browser the window shows. Tick below to count the open profiles of every browser, shortcuts included; the Links sheet can change it later."_s,
    u"De forma predeterminada, un enlace sin regla solo va a los perfiles abiertos del navegador que muestra la ventana. Marque abajo para contar los perfiles abiertos de todos los navegadores, accesos directos incluidos; la hoja Enlaces permite cambiarlo después."_s,
    u"Standardmäßig geht ein Link ohne Regel nur an die geöffneten Profile des Browsers, den das Fenster zeigt. Setzen Sie unten das Häkchen, damit die geöffneten Profile aller Browser zählen, Verknüpfungen eingeschlossen; unter „Links“ lässt sich das später ändern."_s};
const LString linkTry{u"Essayer un lien"_s, u"Try a link"_s, u"Probar un enlace"_s, u"Link ausprobieren"_s};
const LString linkTryPlaceholder{u"https://…"_s, u"https://…"_s, u"https://…"_s, u"https://…"_s};
// The reasons are fragments: no full stop, and a small first letter except for German nouns, so
// they can stand beside other words. With 3 this one gives “rule 3”.
const LString linkReasonRule{u"règle %1"_s, u"rule %1"_s, u"regla %1"_s, u"Regel %1"_s};
const LString linkReasonOpen{u"profil ouvert"_s, u"open profile"_s, u"perfil abierto"_s, u"geöffnetes Profil"_s};
const LString linkReasonSeveral{u"plusieurs profils ouverts : demander"_s, u"several open profiles: ask"_s,
                                u"varios perfiles abiertos: preguntar"_s, u"mehrere geöffnete Profile: fragen"_s};
const LString linkReasonDefault{u"profil par défaut"_s, u"default profile"_s, u"perfil predeterminado"_s,
                                u"Standardprofil"_s};
const LString linkReasonLast{u"dernier profil lancé"_s, u"last launched profile"_s, u"último perfil abierto"_s,
                             u"zuletzt gestartetes Profil"_s};
const LString linkReasonSelected{u"profil sélectionné"_s, u"selected profile"_s, u"perfil seleccionado"_s,
                                 u"ausgewähltes Profil"_s};
const LString linkReasonFirst{u"premier profil"_s, u"first profile"_s, u"primer perfil"_s, u"erstes Profil"_s};
// Here the link still has a destination, the system's browser; with linkReasonNoProfile it is not
// opened at all.
const LString linkReasonNoBrowser{u"aucun navigateur : navigateur du système"_s, u"no browser: the system's browser"_s,
                                  u"ningún navegador: el del sistema"_s, u"kein Browser: der des Systems"_s};
const LString linkReasonNoProfile{u"aucun profil : le lien ne part pas"_s, u"no profile: the link goes nowhere"_s,
                                  u"ningún perfil: el enlace no se abre"_s, u"kein Profil: der Link geht nirgendwohin"_s};
const LString linkPrivateSuffix{u"fenêtre privée"_s, u"private window"_s, u"ventana privada"_s, u"privates Fenster"_s};
const LString linkClose{u"Fermer"_s, u"Close"_s, u"Cerrar"_s, u"Schließen"_s};

// Returns the same list by reference on each call, so reading it copies nothing. The names are
// const char*, which == compares by address; a search has to compare their characters.
const QList<std::pair<const char*, const LString*>>& linkTexts()
{
    // The rows follow the order of the definitions above, which makes a forgotten one easy to
    // spot. A name paired with the wrong text still compiles, because all rows have the same type.
    static const QList<std::pair<const char*, const LString*>> table = {
        {"linkPanelHost", &linkPanelHost},
        {"linkPanelKeys", &linkPanelKeys},
        {"linkRememberFor", &linkRememberFor},
        {"linksButton", &linksButton},
        {"linksSheetTitle", &linksSheetTitle},
        {"linksSheetMessage", &linksSheetMessage},
        {"linkRules", &linkRules},
        {"linkRulesNone", &linkRulesNone},
        {"linkRuleAdd", &linkRuleAdd},
        {"linkRuleEdit", &linkRuleEdit},
        {"linkRuleDelete", &linkRuleDelete},
        {"linkRuleUp", &linkRuleUp},
        {"linkRuleDown", &linkRuleDown},
        {"linkRulePattern", &linkRulePattern},
        {"linkRulePatternHint", &linkRulePatternHint},
        {"linkRuleSource", &linkRuleSource},
        {"linkRuleSourceHint", &linkRuleSourceHint},
        {"linkRuleTarget", &linkRuleTarget},
        {"linkRuleAsk", &linkRuleAsk},
        {"linkRulePrivate", &linkRulePrivate},
        {"linkRuleMissing", &linkRuleMissing},
        {"linkSourceUnknown", &linkSourceUnknown},
        {"linkCleanupTitle", &linkCleanupTitle},
        {"linkCleanupUnwrap", &linkCleanupUnwrap},
        {"linkCleanupStrip", &linkCleanupStrip},
        {"linksEveryBrowser", &linksEveryBrowser},
        {"linksEveryBrowserHint", &linksEveryBrowserHint},
        {"linksEveryBrowserOffer", &linksEveryBrowserOffer},
        {"linkTry", &linkTry},
        {"linkTryPlaceholder", &linkTryPlaceholder},
        {"linkReasonRule", &linkReasonRule},
        {"linkReasonOpen", &linkReasonOpen},
        {"linkReasonSeveral", &linkReasonSeveral},
        {"linkReasonDefault", &linkReasonDefault},
        {"linkReasonLast", &linkReasonLast},
        {"linkReasonSelected", &linkReasonSelected},
        {"linkReasonFirst", &linkReasonFirst},
        {"linkReasonNoBrowser", &linkReasonNoBrowser},
        {"linkReasonNoProfile", &linkReasonNoProfile},
        {"linkPrivateSuffix", &linkPrivateSuffix},
        {"linkClose", &linkClose},
    };
    return table;
}

} // namespace Tr
