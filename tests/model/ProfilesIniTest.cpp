/*
 * Gives hand-written profiles.ini contents to QLRProfilesINI and checks listing, folder lookup,
 * removal and renaming. The fixture places the file in a sandbox, and most tests run a table of
 * cases: write the bytes, call the operation, compare the result. Edits are compared byte for
 * byte, because whatever lies outside the edited lines has to survive, even odd bytes. Refused
 * edits must leave the file as it was.
 */
#include "model/QLRProfilesINI.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class ProfilesIniTest : public ::testing::Test {
protected:
    QString folder() const { return sandbox.firefoxProfiles(); }
    QString path() const { return folder() + QStringLiteral("/profiles.ini"); }
    void write(const QByteArray& content) const { Sandbox::writeFile(path(), content); }
    QByteArray read() const { return Sandbox::readFile(path()); }

    // GoogleTest builds a new fixture for each test, so no file is carried over from one test to
    // the next.
    Sandbox sandbox;
};

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* name : list)
        out.append(QString::fromUtf8(name));
    return out;
}

// A file the way the browser writes it, plus lines no edit may disturb: text
// before the first section, a CR-terminated line, NUL bytes, accents, emoji,
// trailing blanks and a key that merely looks like "Name=".
const char kNoisy[] =
    "; comment before any section\n"
    "Name=outside\n"
    "[Install4F96D1932A9F858E]\n"
    "Default=Profiles/abcd.work\n"
    "Name=install-section\n"
    "\n"
    "[Profile1]\n"
    "Name=default-release\n"
    "IsRelative=1\n"
    "Path=Profiles/x.default-release\n"
    "Weird=a\0b\r\n"
    "\n"
    "[Profile0]\n"
    "  Name=work\t \n"
    "IsRelative=1\n"
    "Path=Profiles/abcd.work   \n"
    "Comment=\xc3\xa9t\xc3\xa9 \xf0\x9f\xa6\x8a \n"
    "\n"
    "[Profile7]\n"
    "Name =spaced\n"
    "Name=Caf\xc3\xa9\n"
    "IsRelative=0\n"
    "Path=/srv/profiles/caf\xc3\xa9\n"
    "\n"
    "[General]\n"
    "StartWithLastProfile=1\n"
    "Version=2\n";

// Literal bytes, NULs included.
template <size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the NUL that the compiler adds at the end, hence N - 1. Passing the length keeps
    // inner NULs, where a plain conversion from const char* would stop at the one in "Weird=a\0b".
    return QByteArray(text, N - 1);
}

QByteArray noisy()
{
    return bytes(kNoisy);
}

QByteArray replaced(QByteArray content, const QByteArray& before, const QByteArray& after)
{
    const qsizetype at = content.indexOf(before);
    // Reports a case whose fragment is not in the content. Only the first occurrence is replaced.
    EXPECT_GE(at, 0) << before.constData();
    return content.replace(at, before.size(), after);
}

TEST_F(ProfilesIniTest, ListsProfileNamesInFileOrder)
{
    struct Case {
        const char* label;
        QByteArray content;
        QStringList expected;
    };
    // Section numbers play no part in the order: [Profile1] comes first in the noisy file, so
    // default-release precedes work. "Name =spaced" is not a Name= line, so only "Café" counts
    // there. The digit after "Profile" may be from another script, and blanks around a header are
    // accepted. Blanks at the end of a value go, while those right after "=" stay, so "Name=  a b
    // \t" gives "  a b". A file with CR LF line ends is read without error but lists nothing.
    const Case cases[] = {
        {"browser layout, file order not section number",
         "[General]\nStartWithLastProfile=1\n\n[Profile1]\nName=default-release\nPath=Profiles/x.default-release\n"
         "IsRelative=1\n\n[Profile0]\nName=default\nIsRelative=1\n",
         names({"default-release", "default"})},
        {"noisy file", noisy(), names({"default-release", "work", "Café"})},
        {"only [Profile<digits>] opens a profile section",
         "[Profile]\nName=a\n[ProfileA]\nName=b\n[profile0]\nName=c\n[Profile1x]\nName=d\n[General]\nName=e\n"
         "[Profile٣]\nName=f\n  [Profile42]  \nName=g\n",
         names({"f", "g"})},
        {"value keeps inner blanks, loses outer ones", "[Profile0]\nName=  a b \t\n", names({"  a b"})},
        {"duplicates are listed", "[Profile0]\nName=x\n[Profile1]\nName=x\n", names({"x", "x"})},
        {"CR LF line ends list nothing", "[Profile0]\r\nName=x\r\n[Profile1]\r\nName=y\r\n", {}},
        {"empty file", "", {}},
        {"no sections, garbage and NUL", bytes("Name=x\n\0\0\n====\n]]][[\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(c.content);
        // Starts outside the expected results, so a call that never sets the status is noticed.
        int status = -1;
        EXPECT_EQ(QLRProfilesINI::profileNamesAtPath(path(), &status, nullptr), c.expected);
        EXPECT_EQ(status, QLRProfilesReadStatusRead);
    }
}

TEST_F(ProfilesIniTest, ReadStatusTellsMissingFromUnreadable)
{
    struct Case {
        const char* label;
        std::optional<QByteArray> content; // nothing: no file
        int status;
    };
    // The four bad files break UTF-8 in different ways: E9 is not followed by its continuation
    // bytes, C3 stands at the end without its second byte, C0 AF spells "/" in two bytes where one
    // is required, and ED A0 80 encodes the surrogate D800. A missing file has a status of its
    // own.
    const Case cases[] = {
        {"missing", std::nullopt, QLRProfilesReadStatusNoFile},
        {"invalid byte", "[Profile0]\nName=caf\xe9\n", QLRProfilesReadStatusUnreadable},
        {"truncated sequence at the end", "[Profile0]\nName=caf\xc3", QLRProfilesReadStatusUnreadable},
        {"overlong encoding", "[Profile0]\nName=\xc0\xaf\n", QLRProfilesReadStatusUnreadable},
        {"encoded surrogate", "[Profile0]\nName=\xed\xa0\x80\n", QLRProfilesReadStatusUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The row without content needs the file to be absent, so what the previous row wrote is
        // removed first.
        QFile::remove(path());
        if (c.content)
            write(*c.content);
        int status = -1;
        Error failure;
        EXPECT_TRUE(QLRProfilesINI::profileNamesAtPath(path(), &status, &failure).isEmpty());
        EXPECT_EQ(status, c.status);
        // A missing file fills in the error as well, although its status differs from that of an
        // unreadable one.
        EXPECT_FALSE(failure.message.isEmpty());
    }

    QFile::remove(path());
    // Makes a folder called profiles.ini, so the path exists without being a file.
    QDir().mkpath(path());
    int status = -1;
    QLRProfilesINI::profileNamesAtPath(path(), &status, nullptr);
    EXPECT_EQ(status, QLRProfilesReadStatusUnreadable) << "a folder in the file's place exists but cannot be read";
}

TEST_F(ProfilesIniTest, UnreadableFileIsNeverEdited)
{
    // The bad byte sits in the first section and "work" in the second. The edit is refused all the
    // same: one undecodable byte makes the whole file off limits.
    const QByteArray latin1 = "[Profile0]\nName=caf\xe9\nPath=p\n[Profile1]\nName=work\nPath=w\n";
    write(latin1);
    Error error;
    EXPECT_FALSE(QLRProfilesINI::deleteProfile(QStringLiteral("work"), path(), &error));
    EXPECT_EQ(error.message, QStringLiteral("profiles.ini illisible."));
    EXPECT_FALSE(QLRProfilesINI::renameProfile(QStringLiteral("work"), QStringLiteral("Travail"), path(), &error));
    EXPECT_EQ(error.message, QStringLiteral("profiles.ini illisible."));
    EXPECT_EQ(error.domain, QStringLiteral("QLRProfilesINI"));
    EXPECT_EQ(error.code, 1);
    EXPECT_FALSE(QLRProfilesINI::profileDirectoryForName(QStringLiteral("work"), path()));
    EXPECT_EQ(read(), latin1);

    QFile::remove(path());
    // The error argument may be left out. A failed edit must not create the missing file either.
    EXPECT_FALSE(QLRProfilesINI::deleteProfile(QStringLiteral("work"), path()));
    EXPECT_FALSE(QLRProfilesINI::renameProfile(QStringLiteral("work"), QStringLiteral("Travail"), path()));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ProfilesIniTest, SectionHeaderRule)
{
    // The whole line has to match: at least one digit, nothing else before the bracket and nothing
    // after it. Upper and lower case count, so "[profile0]" is no profile section.
    const std::pair<const char*, bool> cases[] = {
        {"[Profile0]", true},  {"[Profile12]", true}, {"[Profile]", false},  {"[ProfileA]", false},
        {"[profile0]", false}, {"[General]", false},  {"[Profile1", false},  {"[Profile1]x", false},
        {"[Profile-1]", false}, {"[Profile 1]", false}, {"Profile1]", false}, {"", false},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(QLRProfilesINI::isProfileSectionHeader(QString::fromUtf8(line)), expected) << line;
}

TEST_F(ProfilesIniTest, ResolvesTheFirstSectionWithAPath)
{
    const QString base = folder();
    struct Case {
        const char* label;
        QByteArray content;
        const char* name;
        std::optional<QString> expected;
    };
    // A path is relative to the folder of profiles.ini when IsRelative is 1 or absent; any other
    // value, even "true", makes it absolute. The flag starts afresh at each header, so
    // IsRelative=0 in [Profile0] does not affect [Profile1]. A matching section without a Path
    // line does not end the search, and of two Name= lines in one section the later one counts.
    const Case cases[] = {
        {"relative", "[Profile0]\nName=a\nIsRelative=1\nPath=Profiles/x.a\n", "a", base + "/Profiles/x.a"},
        {"IsRelative absent means relative", "[Profile0]\nPath=x.a\nName=a\n", "a", base + "/x.a"},
        {"IsRelative=0 is absolute", "[Profile0]\nName=a\nIsRelative=0\nPath=/data/a\n", "a", QStringLiteral("/data/a")},
        {"any other value is absolute", "[Profile0]\nName=a\nIsRelative=true\nPath=/data/a\n", "a", QStringLiteral("/data/a")},
        {"relative flag resets at each header",
         "[Profile0]\nName=b\nIsRelative=0\nPath=/b\n[Profile1]\nName=a\nPath=x.a\n", "a", base + "/x.a"},
        {"section without Path is passed over",
         "[Profile0]\nName=a\n\n[Profile1]\nName=a\nPath=second\n", "a", base + "/second"},
        {"first match wins", "[Profile0]\nName=a\nPath=first\n[Profile1]\nName=a\nPath=second\n", "a", base + "/first"},
        {"last Name= of a section counts", "[Profile0]\nName=b\nName=a\nPath=p\n", "a", base + "/p"},
        {"name without Path anywhere", "[Profile0]\nName=a\n[Profile1]\nName=a\n", "a", std::nullopt},
        {"empty Path names no folder", "[Profile0]\nName=a\nPath=\n", "a", std::nullopt},
        {"exact comparison", "[Profile0]\nName=A\nPath=p\n", "a", std::nullopt},
        {"non-profile sections do not count", "[General]\nName=a\nPath=p\n[ProfileX]\nName=a\nPath=p\n", "a",
         std::nullopt},
        {"CR LF", "[Profile0]\r\nName=a\r\nPath=p\r\n", "a", std::nullopt},
        {"noisy file, trailing blanks trimmed", noisy(), "work", base + "/Profiles/abcd.work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(c.content);
        EXPECT_EQ(QLRProfilesINI::profileDirectoryForName(QString::fromUtf8(c.name), path()), c.expected);
    }
}

TEST_F(ProfilesIniTest, RemovesOneBlockAndKeepsEveryOtherByte)
{
    struct Case {
        const char* label;
        QByteArray content;
        const char* name;
        QByteArray expected;
    };
    // A block reaches from its header up to the next header, so the blank line after it belongs to
    // it and goes too.
    const QByteArray workBlock = "[Profile0]\n  Name=work\t \nIsRelative=1\nPath=Profiles/abcd.work   \n"
                                 "Comment=\xc3\xa9t\xc3\xa9 \xf0\x9f\xa6\x8a \n\n";
    // Removing the last block also takes one of the two newlines before it:
    // "Name=a\n\n[Profile1]..." ends as "Name=a\n". The remaining sections keep their numbers, as
    // with the duplicates, where [Profile1] is not renumbered after [Profile0] is gone.
    const Case cases[] = {
        {"middle block, next header kept", noisy(), "work", replaced(noisy(), workBlock, "")},
        {"first profile block, CR and NUL line go with it", noisy(), "default-release",
         replaced(noisy(),
                  bytes("[Profile1]\nName=default-release\nIsRelative=1\nPath=Profiles/x.default-release\n"
                        "Weird=a\0b\r\n\n"),
                  "")},
        {"last block up to the end, numbering gap stays",
         "[General]\nVersion=2\n\n[Profile0]\nName=a\n\n[Profile1]\nName=b\nPath=b\n", "b",
         "[General]\nVersion=2\n\n[Profile0]\nName=a\n"},
        {"duplicates: only the first section goes",
         "[Profile0]\nName=x\nPath=one\n[General]\n[Profile1]\nName=x\nPath=two\n", "x",
         "[General]\n[Profile1]\nName=x\nPath=two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(c.content);
        Error error;
        EXPECT_TRUE(QLRProfilesINI::deleteProfile(QString::fromUtf8(c.name), path(), &error)) << qPrintable(error.message);
        EXPECT_EQ(read(), c.expected);
    }
}

TEST_F(ProfilesIniTest, RemovingAnUnknownNameChangesNothing)
{
    const QByteArray crlf = "[Profile0]\r\nName=work\r\nPath=w\r\n";
    for (const QByteArray& content : {noisy(), crlf}) {
        write(content);
        // In the noisy file "outside" stands before any section, "install-section" in a section
        // that is no profile, and "spaced" behind "Name =". "Work" differs from "work" in case
        // alone, and "ghost" is nowhere.
        for (const char* name : {"outside", "install-section", "spaced", "Work", "ghost"}) {
            Error error;
            EXPECT_FALSE(QLRProfilesINI::deleteProfile(QString::fromUtf8(name), path(), &error));
            EXPECT_EQ(error.message, QStringLiteral("Profil « %1 » introuvable.").arg(QString::fromUtf8(name)));
            EXPECT_EQ(error.domain, QStringLiteral("QLRProfilesINI"));
        }
        // Compared once after the five refusals, so a change made by any of them would show.
        EXPECT_EQ(read(), content);
    }
}

TEST_F(ProfilesIniTest, RenamesTheNameLineOnly)
{
    struct Case {
        const char* label;
        QByteArray content;
        const char* name;
        const char* newName;
        QByteArray expected;
    };
    // The whole line is written anew, so "  Name=work\t " becomes "Name=Travail" without its
    // indentation or trailing blanks, while the Path line keeps pointing to the old folder name.
    // Names clash only when they match exactly within profile sections, which leaves "Work" free
    // beside "work".
    const Case cases[] = {
        {"new name trimmed, indentation dropped, Path kept", noisy(), "work", "  Travail  ",
         replaced(noisy(), "  Name=work\t \n", "Name=Travail\n")},
        {"case differs from an existing name", noisy(), "Café", "Work",
         replaced(noisy(), "Name=Caf\xc3\xa9\n", "Name=Work\n")},
        {"a name used only outside profile sections is free", noisy(), "work", "install-section",
         replaced(noisy(), "  Name=work\t \n", "Name=install-section\n")},
        {"non-ASCII name", noisy(), "default-release", "\tÉté 🦊",
         replaced(noisy(), "Name=default-release\n", "Name=\xc3\x89t\xc3\xa9 \xf0\x9f\xa6\x8a\n")},
        {"no final newline stays without one", "[Profile0]\nName=a", "a", "b", "[Profile0]\nName=b"},
        {"duplicates: first line only", "[Profile0]\nName=x\n[Profile1]\nName=x\n", "x", "y",
         "[Profile0]\nName=y\n[Profile1]\nName=x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(c.content);
        Error error;
        EXPECT_TRUE(QLRProfilesINI::renameProfile(QString::fromUtf8(c.name), QString::fromUtf8(c.newName), path(),
                                                  &error))
            << qPrintable(error.message);
        EXPECT_EQ(read(), c.expected);
    }
}

TEST_F(ProfilesIniTest, RenameRefusalsLeaveTheFile)
{
    struct Case {
        const char* name;
        const char* newName;
        QString message;
    };
    // The rows also fix the order of the checks. "ghost" to "default-release" reports the taken
    // name and not the missing profile, so the new name is checked first. Renaming "work" to
    // itself counts as taken. A tab at the end is trimmed, but a CR there is refused, since a line
    // break in a name would split the Name= line.
    const Case cases[] = {
        {"work", "work", QStringLiteral("Un profil « work » existe déjà.")},
        {"work", "  default-release\t", QStringLiteral("Un profil « default-release » existe déjà.")},
        {"ghost", "default-release", QStringLiteral("Un profil « default-release » existe déjà.")},
        {"work", " \t ", QStringLiteral("Le nouveau nom est vide.")},
        {"work", "", QStringLiteral("Le nouveau nom est vide.")},
        {"ghost", "Travail", QStringLiteral("Profil « ghost » introuvable dans profiles.ini.")},
        {"spaced", "Travail", QStringLiteral("Profil « spaced » introuvable dans profiles.ini.")},
        {"outside", "Travail", QStringLiteral("Profil « outside » introuvable dans profiles.ini.")},
        {"work", "Tra\nvail", QStringLiteral("Le nouveau nom ne peut pas contenir de saut de ligne.")},
        {"work", "Travail\r", QStringLiteral("Le nouveau nom ne peut pas contenir de saut de ligne.")},
    };
    // Written once for the whole table: each refusal has to leave the file intact for the next
    // row, and the comparison after the loop covers them together.
    write(noisy());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        Error error;
        EXPECT_FALSE(QLRProfilesINI::renameProfile(QString::fromUtf8(c.name), QString::fromUtf8(c.newName), path(),
                                                   &error));
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(error.domain, QStringLiteral("QLRProfilesINI"));
        EXPECT_EQ(error.code, 1);
        // The same refusal again without an error argument, which is optional here too.
        EXPECT_FALSE(QLRProfilesINI::renameProfile(QString::fromUtf8(c.name), QString::fromUtf8(c.newName), path()));
    }
    EXPECT_EQ(read(), noisy());
}

TEST_F(ProfilesIniTest, HugeLineWithoutSectionsIsHarmless)
{
    // One line of 1,048,576 brackets. The text added next follows without a newline, so "Name=x"
    // is the tail of that line and not a key of its own.
    QByteArray content(1024 * 1024, '[');
    content += bytes("\0Name=x\n");
    write(content);
    int status = -1;
    // An odd file that is still valid UTF-8 counts as read and simply holds no profiles.
    EXPECT_TRUE(QLRProfilesINI::profileNamesAtPath(path(), &status, nullptr).isEmpty());
    EXPECT_EQ(status, QLRProfilesReadStatusRead);
    EXPECT_FALSE(QLRProfilesINI::profileDirectoryForName(QStringLiteral("x"), path()));
    EXPECT_FALSE(QLRProfilesINI::deleteProfile(QStringLiteral("x"), path()));
    EXPECT_FALSE(QLRProfilesINI::renameProfile(QStringLiteral("x"), QStringLiteral("y"), path()));
    // Neither refused edit may write back even a file of this size.
    EXPECT_EQ(read(), content);
}

} // namespace
