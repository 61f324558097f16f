/*
 * Alternates between the real Firefox and the program as editors of one profiles.ini, to show that
 * each accepts what the other wrote. Firefox creates three profiles, the program renames one and
 * deletes another, and Firefox then adds a fourth. The steps depend on each other, so they run in
 * this order in a single sandbox, and the test is skipped where Firefox is not installed.
 */
#include "model/AppFamily.h"
#include "model/QLRProfilesINI.h"
#include "support/RealFirefox.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Keeps the order of sections out of the comparisons. The sort is by code point, so "Travail"
// comes before "alpha".
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

void expectCreated(const RealFirefox& firefox, const QString& name)
{
    const RealFirefox::Run run = firefox.createProfile(name, 20000);
    EXPECT_TRUE(run.succeeded()) << "firefox-esr -CreateProfile " << qPrintable(name)
                                 << (run.timedOut ? " timed out" : " failed") << ": " << run.output.constData();
    // Firefox exits 0 on its failure paths too; what it prints tells them apart.
    EXPECT_FALSE(QString::fromUtf8(run.output).contains(QStringLiteral("error"), Qt::CaseInsensitive))
        << run.output.constData();
}

// Our edits of profiles.ini must be a file Firefox keeps working with: it reads
// them back, adds a profile of its own and keeps the renamed profile's folder.
TEST(FirefoxProfilesIniTest, FirefoxAcceptsOurEdits)
{
    if (!RealFirefox::isInstalled())
        GTEST_SKIP() << RealFirefox::kExecutable << " is not installed; this test drives the real Firefox.";

    Sandbox sandbox;
    const RealFirefox firefox(sandbox);
    const AppFamily* family = AppFamilies::byId(QStringLiteral("firefox"));
    ASSERT_NE(family, nullptr);
    const QString ini = family->profilesIniPath();
    // If the two paths differed, the edits below would go to a file Firefox never opens and prove
    // nothing.
    ASSERT_EQ(ini, firefox.profilesIni());

    for (const char* name : {"alpha", "beta", "gamma"})
        expectCreated(firefox, QString::fromLatin1(name));
    // Starts at a value that differs from the expected one, so the check shows that the call
    // really set it.
    int status = -1;
    ASSERT_EQ(sorted(QLRProfilesINI::profileNamesAtPath(ini, &status, nullptr)),
              QStringList({"alpha", "beta", "gamma"}));
    EXPECT_EQ(status, QLRProfilesReadStatusRead);

    // Taken before the rename, to be compared with the folder of "Travail" at the end.
    const std::optional<QString> betaFolder = QLRProfilesINI::profileDirectoryForName(QStringLiteral("beta"), ini);
    ASSERT_TRUE(betaFolder);
    EXPECT_TRUE(betaFolder->startsWith(firefox.profilesFolder() + QLatin1Char('/'))) << qPrintable(*betaFolder);
    EXPECT_TRUE(QDir(*betaFolder).exists()) << qPrintable(*betaFolder);

    Error error;
    // The spaces around the new name are deliberate: it must be stored trimmed, as "Travail".
    ASSERT_TRUE(QLRProfilesINI::renameProfile(QStringLiteral("beta"), QStringLiteral(" Travail "), ini, &error))
        << qPrintable(error.message);
    ASSERT_TRUE(QLRProfilesINI::deleteProfile(QStringLiteral("gamma"), ini, &error)) << qPrintable(error.message);
    ASSERT_EQ(sorted(QLRProfilesINI::profileNamesAtPath(ini)), QStringList({"Travail", "alpha"}));

    // Adding a profile makes Firefox read the edited file and write it anew, so whatever it
    // rejected would be gone from the list below.
    expectCreated(firefox, QStringLiteral("delta"));
    EXPECT_EQ(sorted(QLRProfilesINI::profileNamesAtPath(ini)), QStringList({"Travail", "alpha", "delta"}))
        << Sandbox::readFile(ini).constData();
    EXPECT_EQ(QLRProfilesINI::profileDirectoryForName(QStringLiteral("Travail"), ini), betaFolder);
    EXPECT_FALSE(QLRProfilesINI::profileDirectoryForName(QStringLiteral("beta"), ini));
    EXPECT_FALSE(QLRProfilesINI::profileDirectoryForName(QStringLiteral("gamma"), ini));
    const std::optional<QString> deltaFolder = QLRProfilesINI::profileDirectoryForName(QStringLiteral("delta"), ini);
    ASSERT_TRUE(deltaFolder);
    EXPECT_TRUE(QDir(*deltaFolder).exists()) << qPrintable(*deltaFolder);
}

} // namespace
