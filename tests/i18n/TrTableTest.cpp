/*
 * Guards the table of interface texts in French, English, Spanish and German. Most checks walk
 * Tr::all(), so a new key is covered as soon as it is in the table, while its name must also be
 * added to the expected list. Sample texts are compared word for word or by their opening. The
 * last test looks at texts after Tr::forThisSystem has adapted them, whereas the others read the
 * table as written.
 */
#include "i18n/Tr.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The loops below run over this list, so a language missing here would go unchecked in them.
const QList<Language> kLanguages = {Language::fr, Language::en, Language::es, Language::de};

// Builds the label for failure messages, such as "retry [de]", since a failed check inside two
// loops would not otherwise say which text it met.
std::string describe(const char* key, Language language)
{
    return std::string(key) + " [" + Languages::rawValue(language).toStdString() + "]";
}

} // namespace

// Compares names in order, so moving a key fails just as adding or removing one does.
TEST(TrTable, HoldsEveryKeyOnceInDeclarationOrderWithFourTexts)
{
    const QStringList expected = {
    "profiles", "profilesNone", "profilesUnreadable", "profilesUnreadableHint", "profilesNoFile",
    "openPrivacySettings", "retry", "helpDefaultBrowserTitle", "helpDefaultBrowserBody", "grantAccess",
    "grantAccessPrompt", "grantAccessMessage", "launch", "show", "preparing", "launchShortcut",
    "closeShortcut", "launchApp", "stopApp", "openLinkTitle", "openLinkMessage", "checkUpdates",
    "launchAppInfoTitle", "launchAppInfo", "newProfile", "rename", "profileManager", "profileColor", "emoji",
    "removeColor", "otherProfiles", "defaultLinkProfile", "defaultLinkProfileHint", "pseudo", "profileFolder",
    "chooseIcon", "tabEmojis", "tabAvatars", "clearEmoji", "notInstalled", "download", "groupGecko",
    "groupChromium", "groupApps", "madeWith", "opening", "openingHint", "deleteProfile", "delete",
    "deleteConfirmTitle", "deleteConfirmMessage", "photo", "choosePhoto", "removePhoto", "dropPhotoHint",
    "version", "running", "noColorHint", "newProfileTitle", "newProfileMessage", "renameTitle",
    "renameMessage", "create", "cancel", "ok", "errorTitle", "alreadyExists", "createFailed", "launcherFailed",
    "accessTitle", "accessBody", "accessOpenSettings", "accessLater", "notEnoughProfilesTitle",
    "notEnoughProfiles", "openCorvelle", "quitCorvelle", "aboutMenu", "helpMenu", "languageMenu", "aboutTitle",
    "aboutTagline", "aboutVersion", "developer", "aboutCredits", "aboutDisclaimer", "helpTitle",
    "helpSubtitle", "helpStartTitle", "helpStartBody", "helpColorTitle", "helpColorBody", "helpDockTitle",
    "helpDockBody", "helpUpdatesTitle", "helpUpdatesBody", "helpMenuBarTitle", "helpMenuBarBody",
    "helpAccessTitle", "helpAccessBody", "helpTroubleTitle", "helpTroubleBody", "tabImages",
    "invalidProfileName", "hiddenProfileName", "profileFolderKept"
    };
    QStringList names;
    // Holds addresses, not texts: two keys may read the same, but each must have its own constant.
    QSet<const LString*> seen;
    for (const auto& [name, text] : Tr::all()) {
        names << QString::fromLatin1(name);
        EXPECT_FALSE(seen.contains(text)) << name << " shares its constant with another key";
        seen.insert(text);
        // Trimmed first, so a text made only of spaces counts as missing.
        for (Language language : kLanguages)
            EXPECT_FALSE(text->text(language).trimmed().isEmpty()) << describe(name, language);
    }
    // Adding or removing a key means changing this number as well as the list above.
    EXPECT_EQ(names.size(), 106);
    EXPECT_EQ(names, expected);
}

// Applies common rules to each text, then the punctuation rules of its language. The marks are
// checked one character at a time or by count, so a fault is reported with the key and language.
TEST(TrTable, FollowsTheTypographyOfEachLanguage)
{
    for (const auto& [name, text] : Tr::all()) {
        for (Language language : kLanguages) {
            const QString s = text->text(language);
            const std::string where = describe(name, language);
            // Three full stops are refused because the texts use the single character … instead.
            EXPECT_FALSE(s.contains(QLatin1String("..."))) << where << ": the ellipsis is one character";
            EXPECT_FALSE(s.contains(QLatin1Char('"'))) << where << ": straight double quote";
            EXPECT_FALSE(s.contains(QLatin1String("  "))) << where << ": double space";
            EXPECT_EQ(s, s.trimmed()) << where;

            switch (language) {
            case Language::fr:
                // Walks the text by position because the rule concerns a mark's neighbour. In
                // "Supprimer ce profil ?" the question mark is at 20 and needs the space at 19.
                for (qsizetype i = 0; i < s.size(); ++i) {
                    const QChar c = s.at(i);
                    // The test i > 0 keeps the lookup inside the string and makes a text that
                    // begins with such a mark fail. The rule knows no exceptions, so a time like
                    // 10:30 or a web address would fail too.
                    if (c == u':' || c == u'?' || c == u'!' || c == u';' || c == u'»')
                        EXPECT_TRUE(i > 0 && s.at(i - 1) == u' ') << where << ": no space before '" << QString(c).toStdString() << "'";
                    // The mirror case: the space must follow the opening mark, and a text that
                    // ends with it fails without a read past the end.
                    if (c == u'«')
                        EXPECT_TRUE(i + 1 < s.size() && s.at(i + 1) == u' ') << where << ": no space after «";
                }
                // Quotation marks of the other languages usually mean a text was pasted into the
                // wrong column.
                EXPECT_FALSE(s.contains(u'“') || s.contains(u'”') || s.contains(u'„')) << where;
                break;
            case Language::en:
                // Only the numbers are compared, so this finds a missing mark but not two in the
                // wrong order.
                EXPECT_EQ(s.count(u'“'), s.count(u'”')) << where;
                EXPECT_FALSE(s.contains(u'«') || s.contains(u'»') || s.contains(u'„')) << where;
                break;
            case Language::es:
                // Spanish opens questions and exclamations with an inverted mark, so the counts
                // must agree: "¿Eliminar este perfil?" has one of each.
                EXPECT_EQ(s.count(u'¿'), s.count(u'?')) << where;
                EXPECT_EQ(s.count(u'¡'), s.count(u'!')) << where;
                EXPECT_EQ(s.count(u'«'), s.count(u'»')) << where;
                // Spanish uses the same angle marks as French but sets them tight against the
                // words.
                EXPECT_FALSE(s.contains(QStringLiteral("« ")) || s.contains(QStringLiteral(" »"))) << where;
                EXPECT_FALSE(s.contains(u'“') || s.contains(u'”') || s.contains(u'„')) << where;
                break;
            case Language::de:
                // The German closing mark is the character that opens a quotation in English. It
                // is therefore paired here, and only the English closing mark is barred below.
                EXPECT_EQ(s.count(u'„'), s.count(u'“')) << where;
                EXPECT_FALSE(s.contains(u'”') || s.contains(u'«') || s.contains(u'»')) << where;
                break;
            }
        }
    }
}

// Compares addresses first and texts second. The keys must remain distinct constants even while
// their wording agrees, so merging them to save a line fails here.
TEST(TrTable, KeysWithTheSameTextsStaySeparate)
{
    EXPECT_NE(&Tr::aboutMenu, &Tr::aboutTitle);
    EXPECT_NE(&Tr::newProfile, &Tr::newProfileTitle);
    for (Language language : kLanguages) {
        EXPECT_EQ(Tr::aboutMenu.text(language), Tr::aboutTitle.text(language));
        EXPECT_EQ(Tr::newProfile.text(language), Tr::newProfileTitle.text(language));
    }
}

// Fixes the full wording of selected texts, so any edit to one of them must be repeated here in
// the same language.
TEST(TrTable, ShortTextsAreExactInAllFourLanguages)
{
    struct Row {
        // A reference to the constant in the table, so the rows hold no copy of it.
        const LString& text;
        const char* fr;
        const char* en;
        const char* es;
        const char* de;
    };
    // delete_ has an underscore because delete is a reserved word in C++; its key in the table is
    // plain "delete".
    const Row rows[] = {
        {Tr::profilesNoFile, "Aucun fichier de profils : lancez le navigateur une fois pour qu'il le crée.",
         "No profiles file: launch the browser once so it creates one.",
         "No hay archivo de perfiles: abra el navegador una vez para que lo cree.",
         "Keine Profildatei: Starten Sie den Browser einmal, damit er sie anlegt."},
        {Tr::grantAccess, "Désigner le dossier…", "Choose the folder…", "Elegir la carpeta…", "Ordner auswählen…"},
        {Tr::launchApp, "Lancer l'app profil", "Launch app profile", "Abrir la app perfil", "App-Profil starten"},
        {Tr::deleteConfirmTitle, "Supprimer ce profil ?", "Delete this profile?", "¿Eliminar este perfil?",
         "Dieses Profil löschen?"},
        {Tr::notEnoughProfilesTitle, "Créez un second profil !", "Create a second profile!",
         "¡Crea un segundo perfil!", "Erstelle ein zweites Profil!"},
        {Tr::launcherFailed, "Lanceur coloré indisponible — Firefox sera lancé normalement.",
         "Colored launcher unavailable — Firefox will launch normally.",
         "Lanzador de color no disponible — Firefox se iniciará normalmente.",
         "Farbiger Starter nicht verfügbar — Firefox startet normal."},
        {Tr::madeWith, "Créé avec ❤️ par", "Made with ❤️ by", "Creado con ❤️ por", "Erstellt mit ❤️ von"},
        {Tr::delete_, "Supprimer", "Delete", "Eliminar", "Löschen"},
        {Tr::newProfileMessage, "Nom du profil à créer :", "Name of the profile to create:",
         "Nombre del perfil a crear:", "Name des neuen Profils:"},
        {Tr::errorTitle, "Impossible", "Unable to proceed", "Imposible", "Nicht möglich"},
        {Tr::aboutDisclaimer,
         "Corvelle n'est ni affilié à Mozilla ni approuvé par Mozilla. « Firefox » est une marque de la Mozilla Foundation.",
         "Corvelle is not affiliated with or endorsed by Mozilla. “Firefox” is a trademark of the Mozilla Foundation.",
         "Corvelle no está afiliado a Mozilla ni cuenta con su aprobación. «Firefox» es una marca de Mozilla Foundation.",
         "Corvelle ist weder mit Mozilla verbunden noch von Mozilla unterstützt. „Firefox“ ist eine Marke der Mozilla Foundation."},
        {Tr::helpSubtitle, "Tout ce qu'il faut pour maîtriser vos profils — un profil, une icône, un clic.",
         "Everything you need to master your profiles — one profile, one icon, one click.",
         "Todo para dominar tus perfiles — un perfil, un icono, un clic.",
         "Alles, um deine Profile zu meistern — ein Profil, ein Symbol, ein Klick."},
        {Tr::tabImages, "Images", "Images", "Imágenes", "Bilder"},
    };
    for (const Row& row : rows) {
        // Read as UTF-8, since the literals hold accents, dashes and an emoji.
        EXPECT_EQ(row.text.text(Language::fr), QString::fromUtf8(row.fr));
        EXPECT_EQ(row.text.text(Language::en), QString::fromUtf8(row.en));
        EXPECT_EQ(row.text.text(Language::es), QString::fromUtf8(row.es));
        EXPECT_EQ(row.text.text(Language::de), QString::fromUtf8(row.de));
    }
}

// Long texts are pinned only by their first words in English and French, which leaves the rest
// free to be reworded. Spanish and German are checked by comparison, to catch a column that was
// never translated.
TEST(TrTable, LongTextsOpenWithTheirFirstWordsAndAreTranslated)
{
    struct Row {
        const LString& text;
        const char* en;
        const char* fr;
    };
    const Row rows[] = {
        {Tr::profilesUnreadableHint, "macOS is preventing Corvelle from reading this app's",
         "macOS empêche Corvelle de lire les données de"},
        {Tr::launchAppInfo, "“Launch app profile” creates a real application dedicated",
         "« Lancer l'app profil » crée une véritable"},
        {Tr::accessBody, "The profile app opened, but macOS is denying",
         "L'application de profil s'est ouverte, mais macOS lui"},
        {Tr::helpStartBody, "Each person (or use: personal, work, testing…) has",
         "Chaque personne (ou usage : perso, travail, tests…)"},
        {Tr::helpColorBody, "Customize each profile to recognize it at a",
         "Personnalisez chaque profil pour le reconnaître d'un coup"},
        {Tr::helpDockBody, "To give the Dock a per-profile icon, Corvelle", "Pour donner au Dock une icône par profil,"},
        {Tr::helpUpdatesBody, "• Updates: when Firefox updates, Corvelle rebuilds the",
         "• Mises à jour : quand Firefox se"},
        {Tr::helpMenuBarBody, "The Corvelle icon at the top of the",
         "L'icône Corvelle en haut de l'écran lance n'importe"},
        {Tr::helpAccessBody, "macOS protects a browser's data: a profile app",
         "macOS protège les données d'un navigateur : une"},
        {Tr::helpTroubleBody, "• Firewall alert (LuLu) after an update: click",
         "• Alerte du pare-feu (LuLu) après une mise"},
        {Tr::helpDefaultBrowserBody, "Corvelle can ask which profile should open a",
         "Corvelle peut vous demander dans quel profil ouvrir"},
    };
    for (const Row& row : rows) {
        const QString en = row.text.text(Language::en);
        const QString fr = row.text.text(Language::fr);
        EXPECT_TRUE(en.startsWith(QString::fromUtf8(row.en))) << en.toStdString();
        EXPECT_TRUE(fr.startsWith(QString::fromUtf8(row.fr))) << fr.toStdString();
        for (Language language : {Language::es, Language::de}) {
            const QString other = row.text.text(language);
            // A text copied from English or French as a placeholder would be equal to one of them.
            EXPECT_NE(other, en) << describe("long text", language);
            EXPECT_NE(other, fr) << describe("long text", language);
            // A rough guard against a cut translation. The division drops the remainder, so for
            // 101 English characters the limit is 50 and at least 51 are needed.
            EXPECT_GT(other.size(), en.size() / 2) << other.toStdString();
        }
    }

    for (Language language : kLanguages) {
        // The key is left empty because the checks below cover several; the label then names just
        // the language.
        const std::string where = describe("", language);
        // The alert body is two paragraphs; the default-browser help gives the settings path.
        EXPECT_EQ(Tr::accessBody.text(language).count(QStringLiteral("\n\n")), 1) << where;
        // Three arrows join four steps of a path; a language may have more but not fewer.
        EXPECT_GE(Tr::helpDefaultBrowserBody.text(language).count(QStringLiteral(" → ")), 3) << where;
        // The folder is a real path, so it must stay untranslated in all four languages.
        EXPECT_TRUE(Tr::helpDockBody.text(language).contains(QStringLiteral("~/Applications/Corvelle"))) << where;
        for (const LString* bulleted : {&Tr::helpUpdatesBody, &Tr::helpTroubleBody})
            EXPECT_TRUE(bulleted->text(language).startsWith(QStringLiteral("• "))) << where;
    }
    // The text opens by quoting the button label held in Tr::launchApp, which the short-text test
    // fixes. Renaming the button means changing both.
    EXPECT_TRUE(Tr::launchAppInfo.text(Language::es).startsWith(QStringLiteral("«Abrir la app perfil»")));
    EXPECT_TRUE(Tr::launchAppInfo.text(Language::de).startsWith(QStringLiteral("„App-Profil starten“")));
}

// Checks what a Linux user would read. The table itself does name the other system, for instance
// at the start of profilesUnreadableHint, so the words must be gone once forThisSystem has been
// applied.
TEST(TrTable, OnLinuxNoTextShownNamesAPlaceToolOrSettingOfTheOtherSystem)
{
    // The comparison respects case and looks inside words. The space after "Mac" keeps words such
    // as "Machine" from matching, while "Dock" would also match a longer word that begins with it.
    const QStringList otherSystem = {QStringLiteral("macOS"), QStringLiteral("Finder"), QStringLiteral("Dock"),
                                     QStringLiteral("APFS"), QStringLiteral("LuLu"), QStringLiteral("Full Disk"),
                                     QStringLiteral("Mac ")};
    for (const auto& [key, text] : Tr::all()) {
        for (Language language : kLanguages) {
            // Adapted before the language is picked, so each of the four texts of the result is
            // tested.
            const QString shown = Tr::forThisSystem(*text).text(language);
            for (const QString& word : otherSystem)
                EXPECT_FALSE(shown.contains(word)) << describe(key, language) << " names " << word.toStdString()
                                                   << ": " << shown.toStdString();
        }
    }
}
