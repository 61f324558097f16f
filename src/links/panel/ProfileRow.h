#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// The round picture of a profile in the link panel, first match wins: its
// photo (filling the circle), a disc of its colour, a gray disc. No emoji,
// no initial.
class AvatarDisc : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 26;
    AvatarDisc(std::optional<QImage> photo, std::optional<QColor> colour, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_photo;
    std::optional<QColor> m_colour;
};

// The label of one profile button: avatar, name, flexible space, symbol.
class ProfileRow : public QWidget {
    Q_OBJECT
public:
    ProfileRow(const QString& name, std::optional<QImage> photo, std::optional<QColor> colour, const QString& symbol,
               const QColor& tint, QWidget* parent = nullptr);
};
