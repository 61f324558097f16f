/*
 * Keeps each profile's look under its storage key: colour, emoji and pseudo as strings in three
 * settings dictionaries, the photo as a PNG file in the avatars folder. The getters go through
 * entry(), which reads anything unusable as absent, and the setters through storeEntry(), which
 * rewrites the whole dictionary. Colours pass through a "#RRGGBB" text form in both directions. An
 * empty key stores nothing and finds nothing.
 */
#include "model/QLRProfileColors.h"
#include "model/Whitespace.h"
#include "platform/AtomicFile.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <cmath>

namespace {

const QString kColors = QStringLiteral("profileColors");
const QString kEmojis = QStringLiteral("profileEmojis");
const QString kPseudos = QStringLiteral("profilePseudos");

std::optional<QString> entry(const QString& dictionary, const QString& key)
{
    if (key.isEmpty())
        return std::nullopt;
    const auto map = platform::UserDefaults::standard().dictionary(dictionary);
    if (!map)
        return std::nullopt;
    // A value of another type or an empty string counts as not set, so callers never receive an
    // empty text.
    const QVariant value = map->value(key);
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Reads the whole dictionary, changes one key and writes it back; the other profiles' entries are
// carried over. No value means the key is removed.
void storeEntry(const QString& dictionary, const QString& key, const std::optional<QString>& value)
{
    auto& defaults = platform::UserDefaults::standard();
    QVariantMap map = defaults.dictionary(dictionary).value_or(QVariantMap());
    if (value)
        map.insert(key, *value);
    else
        map.remove(key);
    defaults.setValue(dictionary, map);
}

void storeTrimmed(const QString& dictionary, const QString& text, const QString& key)
{
    if (key.isEmpty())
        return;
    const QString trimmed = trimmedSpacesAndTabs(text);
    // Text made only of spaces and tabs clears the entry instead of storing a blank.
    storeEntry(dictionary, key, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

} // namespace

std::optional<QString> QLRProfileColors::hexForColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor srgb = color.toRgb();
    // Rounds to the nearest step rather than truncating: a channel of 0.5 gives 127.5, then 128,
    // written as 80.
    auto channel = [](float value) { return int(std::lround(double(value) * 255.0)); };
    return QString::asprintf("#%02X%02X%02X", channel(srgb.redF()), channel(srgb.greenF()), channel(srgb.blueF()));
}

std::optional<QColor> QLRProfileColors::colorFromHex(const QString& hex)
{
    QString digits = hex;
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    if (digits.size() != 6)
        return std::nullopt;
    // toUInt() alone would be too lenient, as it skips surrounding blanks: " 12AB " also has six
    // characters. Non-ASCII characters are replaced by 'g', which is no hex digit, so they are
    // refused without handing isxdigit() an out-of-range value.
    for (QChar c : digits)
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'g'))
            return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // "#FF8000" gives 255, 128 and 0, thus about 1.0, 0.502 and 0.0, fully opaque.
    return QColor::fromRgbF(float((value >> 16) & 0xff) / 255.0f, float((value >> 8) & 0xff) / 255.0f,
                            float(value & 0xff) / 255.0f, 1.0f);
}

std::optional<QColor> QLRProfileColors::colorForProfile(const QString& key)
{
    const auto hex = entry(kColors, key);
    // A stored text that is not six hex digits reads as no colour.
    return hex ? colorFromHex(*hex) : std::nullopt;
}

// No colour removes the entry, whereas an invalid QColor leaves the stored one untouched.
void QLRProfileColors::setColor(const std::optional<QColor>& color, const QString& key)
{
    if (key.isEmpty())
        return;
    if (!color) {
        storeEntry(kColors, key, std::nullopt);
        return;
    }
    const auto hex = hexForColor(*color);
    if (!hex)
        return; // not expressible in sRGB: the previous entry stays
    storeEntry(kColors, key, hex);
}

std::optional<QString> QLRProfileColors::emojiForProfile(const QString& key)
{
    return entry(kEmojis, key);
}

void QLRProfileColors::setEmoji(const QString& emoji, const QString& key)
{
    storeTrimmed(kEmojis, emoji, key);
}

std::optional<QString> QLRProfileColors::pseudoForProfile(const QString& key)
{
    return entry(kPseudos, key);
}

void QLRProfileColors::setPseudo(const QString& pseudo, const QString& key)
{
    storeTrimmed(kPseudos, pseudo, key);
}

QString QLRProfileColors::avatarsDirectory()
{
    const QString path = platform::joinPath(platform::applicationSupportDirectory(), QStringLiteral("Corvelle/avatars"));
    // Run at each call, so a path built from this folder can be written to at once; mkpath()
    // accepts a folder that already exists.
    QDir().mkpath(path);
    return path;
}

QString QLRProfileColors::photoPathForProfile(const QString& key)
{
    // Separators become dashes so the key stays a single file name: "a/b:c" gives "a-b-c.png".
    QString name = key;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    return avatarsDirectory() + QLatin1Char('/') + name + QStringLiteral(".png");
}

bool QLRProfileColors::hasPhotoForProfile(const QString& key)
{
    return !key.isEmpty() && platform::fileExists(photoPathForProfile(key));
}

// No data deletes the photo. An empty key is refused first, since it would designate a file named
// just ".png".
void QLRProfileColors::setPhotoData(const std::optional<QByteArray>& data, const QString& key)
{
    if (key.isEmpty())
        return;
    const QString path = photoPathForProfile(key);
    if (data)
        platform::writeFileAtomically(path, *data);
    else
        QFile::remove(path);
}
