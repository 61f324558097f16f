/*
 * Draws a round profile picture along two routes that share one static painter: a widget whose
 * shadow comes from a graphics effect, and an off-screen image whose shadow is painted first,
 * under the disc. Both routes take the shadow's colour, radius and offset from the same values, so
 * they have to change together. A new look enters through setLook(), which refreshes the shadow
 * and the accessible name before asking for a repaint. The order photo, emoji, initial is decided
 * separately in content() and paint(), and the two must agree.
 */
#include "ui/ProfileAvatar.h"

#include "style/Shadow.h"
#include "style/SurfaceEffect.h"
#include "style/Theme.h"
#include "ui/EmojiText.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// A photo that is present but null counts as none, so paint() never divides by a zero width or
// height.
bool hasPhoto(const ProfileAvatar::Look& look) { return look.photo && !look.photo->isNull(); }

QColor ringColor(const ProfileAvatar::Look& look) { return look.color ? *look.color : Theme::white(0.7); }

} // namespace

ProfileAvatar::ProfileAvatar(Look look, qreal size, QWidget* parent)
    : QWidget(parent), m_look(std::move(look)), m_size(size), m_effect(new SurfaceEffect(this))
{
    // A fractional diameter is rounded up for the widget only: 40.5 gives a 41-pixel widget, while
    // paintEvent() still draws a circle of 40.5.
    setFixedSize(qCeil(size), qCeil(size));
    setAttribute(Qt::WA_TranslucentBackground);
    m_effect->setCircleShape();
    setGraphicsEffect(m_effect);
    refreshShadow();
}

ProfileAvatar::ProfileAvatar(std::optional<QImage> photo, const QString& emoji, std::optional<QColor> color,
                             const QString& name, qreal size, QWidget* parent)
    : ProfileAvatar(Look{std::move(photo), emoji, color, name}, size, parent)
{
}

void ProfileAvatar::setLook(const Look& look)
{
    // An equal look ends here, so owners may call this on every model change without causing a
    // repaint.
    if (look == m_look)
        return;
    m_look = look;
    refreshShadow();
    update();
}

QString ProfileAvatar::content() const
{
    if (hasPhoto(m_look))
        return QStringLiteral("photo");
    if (!m_look.emoji.isEmpty())
        return QStringLiteral("emoji");
    return initial(m_look.name).isEmpty() ? QStringLiteral("empty") : QStringLiteral("initial");
}

QString ProfileAvatar::initial(const QString& name)
{
    if (name.isEmpty())
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    // The boundary counts UTF-16 units: an "e" followed by a combining accent gives 2, so both are
    // kept. If no boundary is found the result is -1, and one unit is taken instead.
    return name.left(end > 0 ? end : 1).toUpper();
}

qreal ProfileAvatar::ringWidth(qreal size) { return std::max(size * 0.055, 1.5); }

QColor ProfileAvatar::shadowColor(const Look& look)
{
    return Theme::withAlpha(look.color ? *look.color : QColor(Qt::black), 0.3);
}

qreal ProfileAvatar::shadowRadius(qreal size) { return size * 0.14; }

QSize ProfileAvatar::sizeHint() const { return QSize(qCeil(m_size), qCeil(m_size)); }

void ProfileAvatar::refreshShadow()
{
    m_effect->setShadow({shadowColor(m_look), shadowRadius(m_size), QPointF(0, 2)});
    QString description = m_look.name;
    if (!m_look.emoji.isEmpty())
        description = m_look.emoji + QLatin1Char(' ') + description;
    setAccessibleName(description);
}

void ProfileAvatar::paint(QPainter& painter, const QRectF& circle, const Look& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal size = std::min(circle.width(), circle.height());
    QPainterPath disc;
    disc.addEllipse(circle);

    if (hasPhoto(look)) {
        // Scaled to fill and centred, then clipped to the circle.
        const QImage& photo = *look.photo;
        // The larger ratio makes the photo cover the circle. A 200 × 100 photo in a circle of 40
        // gets max(0.2, 0.4) = 0.4 and is drawn at 80 × 40, losing 20 on the left and right.
        const qreal scale = std::max(circle.width() / photo.width(), circle.height() / photo.height());
        const QSizeF drawn(photo.width() * scale, photo.height() * scale);
        const QRectF target(circle.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        painter.setClipPath(disc, Qt::IntersectClip);
        painter.drawImage(target, photo);
        painter.setClipping(false);
    } else {
        const QColor fill = look.color ? *look.color : Theme::withAlpha(Theme::gray(), 0.55);
        painter.fillPath(disc, Theme::tintGradient(fill, circle));
        if (!look.emoji.isEmpty()) {
            EmojiText::paint(painter, look.emoji, circle.center(), size * 0.5);
        } else if (const QString letter = initial(look.name); !letter.isEmpty()) {
            painter.setFont(Theme::font(size * 0.42, QFont::Bold, true));
            painter.setPen(Qt::white);
            painter.drawText(circle, Qt::AlignCenter, letter);
        }
    }

    // The ring lies inside the circle's edge.
    const qreal width = ringWidth(size);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ringColor(look), width));
    // A pen is centred on its path, so insetting by half its width (1.1 at size 40) puts the
    // ring's outer edge on the circle.
    painter.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.restore();
}

QImage ProfileAvatar::render(const Look& look, qreal size, qreal devicePixelRatio)
{
    const Shadow::Spec shadow{shadowColor(look), shadowRadius(size), QPointF(0, 2)};
    const qreal margin = std::ceil(Shadow::extent(shadow));
    const qreal side = size + 2 * margin;
    QImage image(qCeil(side * devicePixelRatio), qCeil(side * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    // Set before the painter opens, so that all drawing below is in logical units while the image
    // holds side × ratio pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(margin, margin, size, size);
    QPainterPath disc;
    disc.addEllipse(circle);
    Shadow::paint(painter, disc, shadow);
    paint(painter, circle, look);
    return image;
}

void ProfileAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_size, m_size), m_look);
}
