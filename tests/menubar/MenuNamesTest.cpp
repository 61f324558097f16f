/*
 * Checks the texts of a menu row through static functions, with no controller or menu built.
 * nomsAffiches() settles the names of a whole section together, because a name depends on its
 * neighbours; titreEntree() and infobulle() then work on one profile.
 */
#include "menubar/MenuBarController.h"
#include "model/AppFamily.h"

#include <gtest/gtest.h>

namespace {

// Fields not set here, such as the pid, keep their defaults.
AppState::ProfilDeMenu profil(const QString& nom, const QString& pseudo = {}, const QString& emoji = {})
{
    AppState::ProfilDeMenu p;
    p.famille = AppFamilies::all().first();
    p.nom = nom;
    p.pseudo = pseudo;
    p.emoji = emoji;
    return p;
}

} // namespace

TEST(MenuNames, DisplayNamesFollowTheDuplicateRule)
{
    struct Case {
        const char* what;
        QList<AppState::ProfilDeMenu> profils;
        QStringList attendus;
    };
    // A nickname gets the real name in brackets when it matches, ignoring case, the name or
    // nickname of another profile. A profile without a nickname stays plain even in a clash, as
    // does one whose nickname is its own name: "Same (Same)" would add nothing.
    const QList<Case> cases = {
        {"a nickname equal to another profile's name, other case",
         {profil("Perso"), profil("Travail", "perso")},
         {"Perso", "perso (Travail)"}},
        {"two equal nicknames both show their names",
         {profil("A", "Work"), profil("B", "work")},
         {"Work (A)", "work (B)"}},
        {"accented capitals compare case-insensitively",
         {profil("Élodie"), profil("x", "élodie")},
         {"Élodie", "élodie (x)"}},
        {"a nickname used once stands alone",
         {profil("P1", "Jeu"), profil("P2")},
         {"Jeu", "P2"}},
        {"a profile whose nickname is its own name keeps it plain",
         {profil("Same", "Same"), profil("Other", "same")},
         {"Same", "same (Other)"}},
        {"empty section", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuBarController::nomsAffiches(c.profils), c.attendus) << c.what;
}

TEST(MenuNames, TitlesAndTooltips)
{
    const auto fox = profil("Firefox-Jeux", "Jeu", QStringLiteral("🦊"));
    EXPECT_EQ(MenuBarController::titreEntree(fox, QStringLiteral("Jeu")), QStringLiteral("🦊 Jeu"));
    EXPECT_EQ(MenuBarController::infobulle(fox, std::nullopt), QStringLiteral("Jeu — Firefox-Jeux"));
    // The family comes first when one is given, then the nickname, then the real name. Without a
    // nickname the dash goes too, as the last check shows.
    EXPECT_EQ(MenuBarController::infobulle(fox, QStringLiteral("Firefox")), QStringLiteral("Firefox · Jeu — Firefox-Jeux"));

    const auto plain = profil("default");
    EXPECT_EQ(MenuBarController::titreEntree(plain, QStringLiteral("default")), QStringLiteral("default"));
    EXPECT_EQ(MenuBarController::infobulle(plain, std::nullopt), QStringLiteral("default"));
}
