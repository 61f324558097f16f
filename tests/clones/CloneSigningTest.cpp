/*
 * Checks signing from two sides. The Signing tests replace the security and codesign tools by
 * shell scripts that log their calls, then compare the log with the calls the builder should make
 * for each identity and each refusal. The CodesignTool tests run the codesign program from the
 * build's own bin folder on a sandboxed application and check its exit codes, messages and seal.
 * The identity found is remembered for the whole process, so tests that change the security output
 * must reset it first.
 */
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/PropertyList.h"
#include "support/HostilePlists.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace clonetest;

namespace {

// Both have the forty characters of a certificate hash. The "SHORT" line below shows that an entry
// without a full hash is passed over.
const QString kDevID = QStringLiteral("1111111111111111111111111111111111111111");
const QString kAppleDev = QStringLiteral("2222222222222222222222222222222222222222");

// Keeps scripts, log and bundle in one sandbox. The members depend on this order, since the folder
// of tools and the log path are made from the sandbox.
class Signing : public ::testing::Test {
protected:
    Sandbox sandbox;
    ToolsFolder tools{sandbox};
    QString log = sandbox.root() + QStringLiteral("/tools.log");

    // Reset before and after, because the remembered identity outlives the fixture and would
    // otherwise reach the next test in the same process.
    void SetUp() override { QLRCloneBuilder::resetSigningIdentityCache(); }
    void TearDown() override { QLRCloneBuilder::resetSigningIdentityCache(); }

    // The output goes through a file that the script prints, so its quotes and line breaks need no
    // shell escaping. Each run adds one line to the log, which lets a test count the searches.
    void security(const QByteArray& output)
    {
        Sandbox::writeFile(sandbox.root() + QStringLiteral("/identities"), output);
        tools.script(QStringLiteral("security"), "echo security >> '" + log.toUtf8() + "'\ncat '"
                         + sandbox.root().toUtf8() + "/identities'");
    }
    // A codesign that records its arguments and succeeds when the case pattern matches them.
    void codesign(const QByteArray& succeedsWhen)
    {
        // The pattern is pasted unquoted into a shell "case", so it may use "*" and "|". The call
        // is logged before the outcome is decided, so refused calls are recorded as well.
        tools.script(QStringLiteral("codesign"), "echo \"codesign $*\" >> '" + log.toUtf8() + "'\ncase \"$*\" in "
                         + succeedsWhen + ") exit 0;; esac\necho 'CSSMERR_TP_CERT_REVOKED' >&2\nexit 1");
    }
    // One entry per logged run, in order. Empty parts are skipped, so the final line break adds no
    // entry.
    QStringList calls() const
    {
        return QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The executable holds a single letter, which is enough because codesign is a script in these
    // tests.
    QString bundle()
    {
        const QString path = sandbox.root() + QStringLiteral("/Clone.app");
        Sandbox::writeFile(path + QStringLiteral("/Contents/MacOS/firefox"), "x");
        return path;
    }
};

// Imitates a line of the security tool's list. Hash and name are filled in by one arg() call, so a
// "%" followed by a digit in the name would not be taken for a placeholder.
QByteArray identityLine(int index, const QString& hash, const QString& name)
{
    return QStringLiteral("  %1) %2 \"%3\"\n").arg(index).arg(hash, name).toUtf8();
}

} // namespace

TEST_F(Signing, IdentityPrefersDeveloperIDAndIsSearchedOncePerProcess)
{
    const struct {
        const char* what;
        QByteArray output;
        std::optional<QString> expected;
    } cases[] = {
        {"Developer ID wins over an earlier Apple Development",
         identityLine(1, kAppleDev, QStringLiteral("Apple Development: Jo (T)"))
             + identityLine(2, kDevID, QStringLiteral("Developer ID Application: Jo (T)")) + "     2 valid identities found\n",
         kDevID},
        {"only Apple Development", identityLine(1, kAppleDev, QStringLiteral("Apple Development: Jo (T)")), kAppleDev},
        {"nothing usable", "  1) SHORT \"Developer ID Application: broken\"\n     0 valid identities found\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared so that the count below covers this case alone.
        QFile::remove(log);
        QLRCloneBuilder::resetSigningIdentityCache();
        security(c.output);
        // Asked twice on purpose: one log line for two equal answers proves that the second came
        // from memory. This also holds for the cases without an identity, so "none found" is
        // remembered too.
        EXPECT_EQ(QLRCloneBuilder::signingIdentity(), c.expected) << c.what;
        EXPECT_EQ(QLRCloneBuilder::signingIdentity(), c.expected) << c.what;
        EXPECT_EQ(calls(), QStringList{QStringLiteral("security")}) << c.what; // the second call used the cache
    }
    // A certificate added later is not seen until the cache is reset (a new process).
    security(identityLine(1, kDevID, QStringLiteral("Developer ID Application: Jo (T)")));
    // The last case of the table left "none" in the cache, and the new output is not consulted.
    EXPECT_EQ(QLRCloneBuilder::signingIdentity(), std::nullopt);
    // Removed before the reset, so the next search has no program to run.
    tools.remove(QStringLiteral("security"));
    QLRCloneBuilder::resetSigningIdentityCache();
    EXPECT_EQ(QLRCloneBuilder::signingIdentity(), std::nullopt); // cannot start: ad hoc
}

// The executable is signed first, then the bundle around it. When an identity is refused at either
// step, the next one starts again from the executable, and "-" (ad hoc) comes last.
TEST_F(Signing, EachIdentityIsTriedInTurnAndTheLastErrorIsKept)
{
    const QString clone = bundle();
    const QString exe = clone + QStringLiteral("/Contents/MacOS/firefox");
    // The log lines expected, with the identity still to be filled in. The executable's line also
    // carries the bundle identifier.
    const QString sign = QStringLiteral("codesign --force --sign %1 ") + clone;
    const QString signExe = QStringLiteral("codesign --force --identifier org.x --sign %1 ") + exe;
    // In the third case the pattern accepts "--sign -" anywhere or arguments ending in "firefox".
    // The certificate therefore signs the executable, fails on the bundle, whose path ends in
    // "Clone.app", and both are signed again ad hoc. When everything is refused, the failure on
    // the executable ends the attempt and the bundle is not tried.
    const struct {
        const char* what;
        QByteArray securityOutput, succeedsWhen;
        QString bundleID;
        bool ok;
        QStringList calls;
    } cases[] = {
        {"no identity: ad hoc at once", "", "*", QStringLiteral("org.x"), true, {signExe.arg("-"), sign.arg("-")}},
        {"identity refused for the executable: ad hoc next",
         identityLine(1, kDevID, QStringLiteral("Developer ID Application: Jo (T)")), "*'--sign -'*",
         QStringLiteral("org.x"), true, {signExe.arg(kDevID), signExe.arg("-"), sign.arg("-")}},
        {"identity refused for the bundle: ad hoc next", identityLine(1, kDevID, QStringLiteral("Developer ID Application: Jo (T)")),
         "*'--sign -'*|*firefox", QStringLiteral("org.x"), true,
         {signExe.arg(kDevID), sign.arg(kDevID), signExe.arg("-"), sign.arg("-")}},
        {"no bundle identifier: the bundle alone", "", "*", QString(), true, {sign.arg("-")}},
        {"everything refused", "", "nothing", QStringLiteral("org.x"), false, {signExe.arg("-")}},
    };
    for (const auto& c : cases) {
        QLRCloneBuilder::resetSigningIdentityCache();
        security(c.securityOutput);
        codesign(c.succeedsWhen);
        // The log is shared by all cases, so each starts without one.
        QFile::remove(log);
        Error error;
        EXPECT_EQ(QLRCloneBuilder::codesignClonePath(clone, QStringLiteral("firefox"), c.bundleID, &error), c.ok)
            << c.what;
        QStringList codesignCalls = calls();
        // The search for an identity writes to the same log, and only the order of the signing
        // calls matters here.
        codesignCalls.removeAll(QStringLiteral("security"));
        EXPECT_EQ(codesignCalls, c.calls) << c.what;
        // The message ends with what codesign wrote on its error output, line break included.
        if (!c.ok)
            EXPECT_EQ(error.message, QStringLiteral("codesign a échoué : CSSMERR_TP_CERT_REVOKED\n")) << c.what;
    }

    // codesign missing: its own message; a failing xattr changes nothing.
    tools.remove(QStringLiteral("codesign"));
    tools.script(QStringLiteral("xattr"), "exit 1");
    Error error;
    EXPECT_FALSE(QLRCloneBuilder::codesignClonePath(clone, QStringLiteral("firefox"), QStringLiteral("org.x"), &error));
    EXPECT_EQ(error.domain, QStringLiteral("QLRCloneBuilder"));
    EXPECT_EQ(error.message, QStringLiteral("codesign introuvable"));
    // Puts codesign back while xattr still fails, so success here shows that clearing attributes
    // is not required for signing.
    codesign("*");
    EXPECT_TRUE(QLRCloneBuilder::codesignClonePath(clone, QStringLiteral("firefox"), QStringLiteral("org.x"), &error));
}

TEST(CodesignTool, SealsVerifiesAndRefusesUnknownIdentities)
{
    Sandbox sandbox;
    const QString tool = binaryDir() + QStringLiteral("/bin/codesign");
    auto run = [&](const QStringList& args, QByteArray* err = nullptr) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished();
        if (err)
            *err = p.readAllStandardError();
        return p.exitCode();
    };
    const SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    // The target lies outside the bundle, so following the link would seal a file that does not
    // belong to it.
    QFile::link(QStringLiteral("/etc/hostname"), app.path + QStringLiteral("/Contents/MacOS/link"));

    QByteArray err;
    // A bundle without a signature is an error for --verify, not a pass.
    EXPECT_EQ(run({QStringLiteral("--verify"), app.path}, &err), 1);
    EXPECT_TRUE(err.contains("not signed at all"));
    EXPECT_EQ(run({QStringLiteral("--force"), QStringLiteral("--sign"), kDevID, app.path}, &err), 1);
    EXPECT_TRUE(err.contains("no identity found"));

    // The program looks identities up in this file under the home folder, one per line with the
    // hash first. The same command that failed above now succeeds.
    Sandbox::writeFile(sandbox.home() + QStringLiteral("/Library/Keychains/codesigning-identities.txt"),
                       kDevID.toUtf8() + " Developer ID Application: Jo (T)\n");
    ASSERT_EQ(run({QStringLiteral("--force"), QStringLiteral("--sign"), kDevID, app.path}), 0);
    EXPECT_EQ(run({QStringLiteral("--verify"), app.path}), 0);
    const QVariantMap seal = platform::readPropertyListFile(app.path + QStringLiteral("/Contents/_CodeSignature/CodeResources"))
                                 ->toMap();
    EXPECT_EQ(seal.value(QStringLiteral("identity")).toString(), kDevID);
    // No identifier was given on the command line, so this one comes from the bundle itself.
    EXPECT_EQ(seal.value(QStringLiteral("identifier")).toString(), QStringLiteral("org.mozilla.firefox"));
    // The link is sealed as a link, not as the file it points to.
    EXPECT_EQ(seal.value(QStringLiteral("files2")).toMap().value(QStringLiteral("MacOS/link")).toMap(),
              (QVariantMap{{QStringLiteral("symlink"), QStringLiteral("/etc/hostname")}}));
    EXPECT_EQ(run({QStringLiteral("--sign"), QStringLiteral("-"), app.path}, &err), 1); // already signed, no --force

    // The seal lists the bundle's files, so a file added later breaks it even though no sealed
    // file changed.
    Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/extra.txt"), "new");
    EXPECT_EQ(run({QStringLiteral("--verify"), app.path}, &err), 1);
    EXPECT_TRUE(err.contains("file added: Resources/extra.txt")) << err.constData();
    // Signing again, here with the short options, makes a seal that includes the new file. The
    // next failure is then due to Info.plist alone.
    ASSERT_EQ(run({QStringLiteral("-f"), QStringLiteral("-s"), QStringLiteral("-"), app.path}), 0);
    Sandbox::writeFile(app.path + QStringLiteral("/Contents/Info.plist"), "changed");
    EXPECT_EQ(run({QStringLiteral("--verify"), app.path}, &err), 1);
    EXPECT_TRUE(err.contains("file modified: Info.plist")) << err.constData();

    // A single file keeps its signature beside its data.
    const QString exe = app.path + QStringLiteral("/Contents/MacOS/firefox");
    ASSERT_EQ(run({QStringLiteral("--force"), QStringLiteral("--identifier"), QStringLiteral("org.x"),
                   QStringLiteral("--sign"), QStringLiteral("-"), exe}),
              0);
    EXPECT_EQ(run({QStringLiteral("--verify"), exe}), 0);
    // Clearing the extended attributes removes the signature of a single file, as the next check
    // shows. Attributes must therefore be cleared before signing, not after.
    EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/xattr"), {QStringLiteral("-cr"), app.path}), 0);
    EXPECT_EQ(run({QStringLiteral("--verify"), exe}), 1);
}

TEST(CodesignTool, SealsEachFileByItsSha256AndRefusesHostileInfoPlists)
{
    Sandbox sandbox;
    const QString tool = binaryDir() + QStringLiteral("/bin/codesign");
    auto run = [&](const QStringList& args, QByteArray* err = nullptr) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished();
        if (err)
            *err = p.readAllStandardError();
        // A crash gives -1, so a program brought down by its input is not mistaken for one that
        // refused it with exit code 1.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // Lengths on each side of the hash's 64-byte blocks and of its padding.
    const SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    QMap<QString, QByteArray> contents;
    // SHA-256 adds at least 9 bytes of padding: 55 bytes fill one block exactly and 56 need a
    // second, just as 119 fill two and 120 need a third. Length 0 is the empty file.
    for (const int length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 1000, 200000}) {
        QByteArray data(length, '\0');
        // The values repeat every 251 bytes, out of step with the 64-byte blocks, so a skipped or
        // repeated block changes the hash. Adding the length makes the files start differently.
        for (int i = 0; i < length; ++i)
            data[i] = char((i * 131 + length) % 251);
        // Keyed by the path relative to Contents, the way the seal names its files.
        contents.insert(QStringLiteral("Resources/f%1").arg(length), data);
        Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/f%1").arg(length), data);
    }
    ASSERT_EQ(run({QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), app.path}), 0);
    const QVariantMap files2 = platform::readPropertyListFile(app.path + QStringLiteral("/Contents/_CodeSignature/CodeResources"))
                                   ->toMap()
                                   .value(QStringLiteral("files2"))
                                   .toMap();
    // The expected value comes from Qt's own SHA-256, computed from the bytes in memory rather
    // than from the file.
    for (auto it = contents.cbegin(); it != contents.cend(); ++it)
        EXPECT_EQ(files2.value(it.key()).toMap().value(QStringLiteral("hash2")).toByteArray(),
                  QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256))
            << qPrintable(it.key());

    // An Info.plist made to break its reader (the property-list library runs
    // out of stack on the first, and would build some 2^41 values for the
    // second) is refused like an unreadable one.
    const std::pair<const char*, QByteArray> hostile[] = {
        {"XML nested 300 000 levels", HostilePlists::deepXml(300000)},
        {"references standing for 2^41 values", HostilePlists::sharedReferenceBomb(40)},
    };
    for (const auto& [what, plist] : hostile) {
        // Replaces the property list of an application that is already signed. --force is passed
        // below so that the existing signature is not the reason for the refusal.
        Sandbox::writeFile(app.path + QStringLiteral("/Contents/Info.plist"), plist);
        QByteArray err;
        EXPECT_EQ(run({QStringLiteral("--force"), QStringLiteral("--sign"), QStringLiteral("-"), app.path}, &err), 1)
            << what;
        EXPECT_TRUE(err.contains("bundle format unrecognized")) << what << ": " << err.constData();
    }
}
