#pragma once
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// The illustrated avatars: a symbol drawn white on a square of the colour's
// diagonal gradient.
namespace AvatarFactory {

// A side × side pixel image (no circular mask: the avatar views clip it):
// the colour at 0.95 opacity in the top-left corner fading to 0.6 in the
// bottom-right one, the symbol centred at 0.44 × side in white. None for an
// unknown symbol or a side below 1.
std::optional<QImage> image(const QString& symbol, const QColor& color, int side = 512);

} // namespace AvatarFactory
