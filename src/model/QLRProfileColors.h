#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

// Per-profile appearance, addressed by storage key: colour, emoji and nickname
// in the settings, the photo as a 512 × 512 PNG under the avatars folder.
class QLRProfileColors {
public:
    static std::optional<QString> hexForColor(const QColor& color);
    static std::optional<QColor> colorFromHex(const QString& hex);

    static std::optional<QColor> colorForProfile(const QString& key);
    static void setColor(const std::optional<QColor>& color, const QString& key);
    static std::optional<QString> emojiForProfile(const QString& key);
    static void setEmoji(const QString& emoji, const QString& key);
    static std::optional<QString> pseudoForProfile(const QString& key);
    static void setPseudo(const QString& pseudo, const QString& key);

    static QString avatarsDirectory();
    static QString photoPathForProfile(const QString& key);
    static bool hasPhotoForProfile(const QString& key);
    static void setPhotoData(const std::optional<QByteArray>& data, const QString& key);
};
