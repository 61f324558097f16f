/*
 * Feeds the property list parser input that is hostile or partly wrong and checks where it draws
 * the line. Lists that are too deep, too large or cyclic are refused as a whole with an error,
 * while a single value that does not parse is dropped and its neighbours are kept. The last test
 * follows that second rule through a settings file: read by UserDefaults, changed by one setValue,
 * then read again from disk.
 */
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/HostilePlists.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

TEST(PropertyListLimits, RefusesListsTooDeepTooLargeOrCyclicBeforeBuildingThem)
{
    // A binary list stores references to objects, so a small file can describe a huge tree: when
    // each of 40 levels refers twice to the next, the values add up to 1 + 2 + 4 + ... + 2^40, or
    // 2^41 - 1. Building such a tree before checking it would exhaust memory.
    const std::pair<const char*, QByteArray> hostile[] = {
        {"XML nested 60 000 levels", HostilePlists::deepXml(60000)},
        {"binary nested 300 levels", HostilePlists::deepBinary(300)},
        {"binary of 339 bytes expanding to 2^41 values", HostilePlists::sharedReferenceBomb(40)},
        {"binary array holding itself", HostilePlists::cyclicBinary()},
    };
    for (const auto& [what, data] : hostile) {
        QString error;
        EXPECT_FALSE(platform::parsePropertyList(data, &error)) << what;
        EXPECT_TRUE(error.contains(QStringLiteral("refused")) || error.contains(QStringLiteral("too")))
            << what << ": " << error.toStdString();
    }
    // Lists of an ordinary depth and sharing still read, with every shared copy.
    EXPECT_TRUE(platform::parsePropertyList(HostilePlists::deepXml(100)));
    EXPECT_TRUE(platform::parsePropertyList(HostilePlists::deepBinary(100)));
    const auto shared = platform::parsePropertyList(HostilePlists::sharedReferenceBomb(10));
    ASSERT_TRUE(shared);
    QVariant node = *shared;
    int levels = 0;
    // Follows the second element at each level, which is the repeated reference. If shared objects
    // were kept only once, a list would have fewer than two elements or the walk would end before
    // ten levels.
    while (node.typeId() == QMetaType::QVariantList) {
        ASSERT_EQ(node.toList().size(), 2);
        node = node.toList().value(1);
        ++levels;
    }
    EXPECT_EQ(levels, 10);
}

// Each bad element is placed twice, under a key and in an array. The key has to vanish from the
// dictionary, and the array has to close up, leaving 7 as its only element with no placeholder
// before it.
TEST(PropertyListLimits, AValueThatDoesNotParseIsAMissingValue)
{
    // The two out-of-range integers lie just outside what 64 bits can hold: the first is above
    // 18446744073709551615, the unsigned maximum, and the second is one below the signed minimum.
    const std::pair<const char*, const char*> unparsable[] = {
        {"integer", "<integer>abc</integer>"},
        {"integer beyond 64 bits", "<integer>99999999999999999999</integer>"},
        {"negative integer beyond 64 bits", "<integer>-9223372036854775809</integer>"},
        {"impossible date", "<date>2020-13-45T00:00:00Z</date>"},
        {"date in words", "<date>yesterday</date>"},
        {"bad Base64", "<data>!!not base64!!</data>"},
        {"real", "<real>one</real>"},
    };
    for (const auto& [what, element] : unparsable) {
        const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                          "<key>kept</key><string>yes</string><key>bad</key>")
            + element + "<key>list</key><array>" + element + "<integer>7</integer></array></dict></plist>";
        const auto tree = platform::parsePropertyList(xml);
        ASSERT_TRUE(tree) << what;
        const QVariantMap map = tree->toMap();
        EXPECT_FALSE(map.contains(QStringLiteral("bad"))) << what << " read as " << map.value("bad").toString().toStdString();
        EXPECT_EQ(map.value(QStringLiteral("kept")).toString(), QStringLiteral("yes")) << what;
        EXPECT_EQ(map.value(QStringLiteral("list")).toList(), QVariantList{qint64(7)}) << what;
    }

    // The strict forms still read as what they say.
    const auto good = platform::parsePropertyList(
        "<plist><dict><key>n</key><integer>-5</integer><key>max</key><integer>18446744073709551615</integer>"
        "<key>d</key><date>2020-01-02T03:04:05Z</date><key>b</key><data>\n  AQI=\n</data>"
        "<key>r</key><real>2.5</real></dict></plist>");
    ASSERT_TRUE(good);
    const QVariantMap map = good->toMap();
    EXPECT_EQ(map.value(QStringLiteral("n")).toLongLong(), -5);
    EXPECT_EQ(map.value(QStringLiteral("max")).toULongLong(), 18446744073709551615ull);
    EXPECT_EQ(map.value(QStringLiteral("d")).toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // The line breaks and spaces around the Base64 text are ignored, so exactly two bytes come
    // out.
    EXPECT_EQ(map.value(QStringLiteral("b")).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(map.value(QStringLiteral("r")).toDouble(), 2.5);
    // The largest unsigned value does not fit a signed 64-bit integer, so writing it as signed
    // would bring it back as -1.
    const auto again = platform::parsePropertyList(platform::serializePropertyList(map));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toMap().value(QStringLiteral("max")).toULongLong(), 18446744073709551615ull);
}

TEST(PropertyListLimits, SavingSettingsKeepsTheOtherKeysAndWritesNoInventedValue)
{
    Sandbox sandbox;
    const QString path = sandbox.preferences() + QStringLiteral("/com.example.lenient.plist");
    Sandbox::writeFile(path, "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                             "<key>count</key><integer>abc</integer>"
                             "<key>when</key><date>2020-02-30T00:00:00Z</date>"
                             "<key>language</key><string>de</string>"
                             "<key>profileColors</key><dict><key>work</key><string>#FF0000</string></dict>"
                             "</dict></plist>");
    platform::UserDefaults defaults(QStringLiteral("com.example.lenient"));
    EXPECT_FALSE(defaults.contains(QStringLiteral("count")));
    defaults.setValue(QStringLiteral("lastFamily"), QStringLiteral("firefox"));

    const QByteArray written = Sandbox::readFile(path);
    EXPECT_FALSE(written.contains("<key>count</key>")) << written.toStdString();
    // A date that does not exist, here 30 February, must not be saved as the epoch, which would
    // put 1970 in the file.
    EXPECT_FALSE(written.contains("1970")) << written.toStdString();
    const auto reread = platform::parsePropertyList(written);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->toMap().value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    EXPECT_EQ(reread->toMap().value(QStringLiteral("profileColors")).toMap().value(QStringLiteral("work")).toString(),
              QStringLiteral("#FF0000"));
    EXPECT_EQ(reread->toMap().value(QStringLiteral("lastFamily")).toString(), QStringLiteral("firefox"));
}
