/*
 * Checks how settings travel between UserDefaults and the property list file behind them, and how
 * the parser and serializer treat input they cannot accept. Two UserDefaults objects on one domain
 * share state only through that file, so a change made by one has to be visible to the other at
 * its next read. A file that cannot be read is kept under another name when the first value is
 * written.
 */
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/HostilePlists.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(UserDefaults, WritesAPropertyListThatPlistutilReads)
{
    Sandbox sandbox;
    platform::UserDefaults defaults(QStringLiteral("com.example.test"));
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    defaults.setValue(QStringLiteral("profileColors"), QVariantMap{{QStringLiteral("work"), QStringLiteral("#FF0000")}});
    defaults.setValue(QStringLiteral("accessBookmark/firefox"), QByteArray("\x01\x02", 2));

    const QString path = sandbox.preferences() + QStringLiteral("/com.example.test.plist");
    ASSERT_TRUE(QFile::exists(path));
    QProcess plistutil;
    plistutil.start(QStringLiteral("plistutil"), {QStringLiteral("-f"), QStringLiteral("xml"), QStringLiteral("-i"), path});
    // waitForFinished also returns false when the program could not be started, so a machine
    // without plistutil stops here.
    ASSERT_TRUE(plistutil.waitForFinished());
    const QString out = QString::fromUtf8(plistutil.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("<string>#FF0000</string>"))) << out.toStdString();

    // A second reader of the same domain sees the values, with their types.
    platform::UserDefaults other(QStringLiteral("com.example.test"));
    EXPECT_EQ(other.string(QStringLiteral("language")), QStringLiteral("en"));
    EXPECT_EQ(other.dictionary(QStringLiteral("profileColors"))->value(QStringLiteral("work")).toString(), QStringLiteral("#FF0000"));
    EXPECT_EQ(other.data(QStringLiteral("accessBookmark/firefox")), QByteArray("\x01\x02", 2));
    EXPECT_FALSE(other.string(QStringLiteral("profileColors"))) << "a dictionary is not a string";

    // A change of the same length right after the last read is still seen.
    defaults.setValue(QStringLiteral("language"), QStringLiteral("es"));
    // "en" and "es" give a file of the same size, and the write may fall within the same timestamp
    // as the one before. A reader that compared only these would still answer "en".
    EXPECT_EQ(other.string(QStringLiteral("language")), QStringLiteral("es"));

    other.remove(QStringLiteral("language"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("language"))) << "changes on disk are seen by other readers";
}

TEST(UserDefaults, KeepsAnUnreadableOrRefusedFileAsideInsteadOfOverwritingIt)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"unclosed", "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>unclosed"},
        {"nested 60 000 levels", HostilePlists::deepXml(60000)},
        {"expanding to 2^41 values", HostilePlists::sharedReferenceBomb(40)},
    };
    for (const auto& [what, content] : files) {
        // A new sandbox in each round starts with no files set aside by the round before, which is
        // why exactly one is expected below.
        Sandbox sandbox;
        const QString path = sandbox.preferences() + QStringLiteral("/com.example.broken.plist");
        Sandbox::writeFile(path, content);
        platform::UserDefaults defaults(QStringLiteral("com.example.broken"));
        // The file is on disk, but a list that cannot be read counts as no settings at all, so
        // lookups find nothing rather than fail.
        EXPECT_FALSE(defaults.exists()) << what;
        EXPECT_FALSE(defaults.value(QStringLiteral("a")).isValid()) << what;

        defaults.setValue(QStringLiteral("b"), QStringLiteral("x"));
        // The end of the name is not fixed, hence the pattern. The content is compared byte for
        // byte, since this copy is all that remains of the user's settings once the new file takes
        // the old path.
        const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("com.example.broken.plist.unreadable-*")});
        ASSERT_EQ(aside.size(), 1) << what;
        EXPECT_EQ(Sandbox::readFile(QFileInfo(path).absolutePath() + QLatin1Char('/') + aside.first()), content) << what;
        EXPECT_EQ(defaults.string(QStringLiteral("b")), QStringLiteral("x")) << what;
    }
}

TEST(PropertyList, RejectsMalformedInputAndNeverWritesControlCharacters)
{
    for (const QByteArray& bad : {QByteArray(), QByteArray("garbage"), QByteArray("<html></html>"),
                                  QByteArray("bplist00\xff\xff"), QByteArray("<plist><dict><key>x</key>")}) {
        EXPECT_FALSE(platform::parsePropertyList(bad)) << bad.toStdString();
    }
    // XML 1.0 does not allow these control characters, so the serializer drops them and "ab" comes
    // back. The literal is split because "\x1bb" would be read as one longer hex escape.
    const QByteArray xml = platform::serializePropertyList(QVariantMap{{QStringLiteral("k"), QStringLiteral("a\x01\x1b" "b")}});
    const auto back = platform::parsePropertyList(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toMap().value(QStringLiteral("k")).toString(), QStringLiteral("ab"));

    const QVariantMap tree{{QStringLiteral("n"), qint64(-3)}, {QStringLiteral("list"), QVariantList{true, 2.5}}};
    const auto binary = platform::parsePropertyList(platform::serializePropertyList(tree, platform::PlistFormat::Binary));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->toMap().value(QStringLiteral("n")).toLongLong(), -3);
    EXPECT_EQ(binary->toMap().value(QStringLiteral("list")).toList().value(1).toDouble(), 2.5);

    // A NUL inside a binary list's string or key (an Info.plist from anywhere)
    // is refused; the library would abort the program on reading it.
    const QByteArray clean = platform::serializePropertyList(
        QVariantMap{{QStringLiteral("kQ"), QStringLiteral("Z\u00e9")}}, platform::PlistFormat::Binary);
    // Shows that the list parses before it is damaged, so the refusals below can only come from
    // the inserted NUL.
    ASSERT_TRUE(platform::parsePropertyList(clean));
    // The accented letter makes the value UTF-16 in the binary form, so Z is stored as the bytes
    // 00 5A, while the plain key takes one byte per character. Each replacement has the same
    // length as what it replaces, which keeps the offsets in the file valid. The explicit sizes
    // are needed because a NUL would otherwise end the literal early.
    for (const auto& [from, to] : {std::pair{QByteArray("\x00Z", 2), QByteArray("\x00\x00", 2)},
                                   std::pair{QByteArray("kQ"), QByteArray("k\x00", 2)}}) {
        QByteArray broken = clean;
        // Without a match, replace would change nothing and the intact list would be parsed
        // instead.
        ASSERT_TRUE(broken.contains(from));
        broken.replace(from, to);
        QString error;
        EXPECT_FALSE(platform::parsePropertyList(broken, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("NUL"))) << error.toStdString();
    }
}
