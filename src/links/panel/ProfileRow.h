#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// The round picture of a profile in the link panel, first match wins: its
// photo (filling the circle), else a disc of its colour (gray when it has
// none) carrying its emoji, else its initial.
class AvatarDisc : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 26;
    AvatarDisc(std::optional<QImage> photo, std::optional<QColor> colour, QString emoji = QString(),
               QString initial = QString(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_photo;
    std::optional<QColor> m_colour;
    QString m_emoji;
    QString m_initial;
};

// How one profile shows in the panel.
struct ProfileLook {
    QString nickname; // the nickname, else the profile's name
    std::optional<QImage> photo;
    std::optional<QColor> colour;
    QString emoji;
};

// The label of one profile button: its number key, avatar, nickname,
// flexible space, symbol.
class ProfileRow : public QWidget {
    Q_OBJECT
public:
    ProfileRow(const ProfileLook& look, int number, const QString& symbol, const QColor& tint, QWidget* parent = nullptr);
};
