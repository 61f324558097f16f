/*
 * Draws named symbols in a chosen colour from SVG files held in the program's resources. A name
 * goes through table() to a file stem, and renderer() loads that file on first use and keeps the
 * outcome in a cache shared by the whole process. paint() does the actual drawing through a
 * temporary tinted picture; image() wraps it into a square picture, and icon() wraps image() at
 * two densities. Unknown names raise no error: they give no drawing, a transparent image or an
 * empty icon. The cache has no lock, so calls belong on one thread.
 */
#include "style/Symbols.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

// The resources live in a static library: register them explicitly, or the
// linker may leave them out.
static void registerResources()
{
    // This call has to stay outside the namespace, because the macro declares the resource's
    // initialiser as a function, and inside a namespace that declaration would name a different
    // one and fail to link.
    Q_INIT_RESOURCE(resources);
}

namespace Symbols {

// Maps a symbol name to the stem of its file: "flame.fill" gives "local_fire_department-fill",
// which renderer() turns into ":/symbols/local_fire_department-fill.svg". A new entry therefore
// also needs a file of that stem in the resources, or the symbol counts as missing. The map is
// built at the first call and lives until the program ends, so the reference stays good.
const QHash<QString, QString>& table()
{
    // Where the set has no icon of the very same subject, the nearest one in
    // meaning and outline stands in (noted at the end of the line).
    static const QHash<QString, QString> map = {
        // Family icons.
        {QStringLiteral("flame.fill"), QStringLiteral("local_fire_department-fill")},
        {QStringLiteral("envelope.fill"), QStringLiteral("mail-fill")},
        {QStringLiteral("pawprint.fill"), QStringLiteral("pets-fill")},
        {QStringLiteral("drop.fill"), QStringLiteral("water_drop-fill")},
        {QStringLiteral("leaf.fill"), QStringLiteral("eco-fill")},
        {QStringLiteral("moon.stars.fill"), QStringLiteral("moon_stars-fill")},
        {QStringLiteral("hand.raised.fill"), QStringLiteral("front_hand-fill")},
        {QStringLiteral("moon.fill"), QStringLiteral("bedtime-fill")},
        {QStringLiteral("lizard.fill"), QStringLiteral("raven-fill")},           // no lizard in the set
        {QStringLiteral("tortoise.fill"), QStringLiteral("snail-fill")},         // no tortoise: the other slow shelled one
        {QStringLiteral("globe.americas.fill"), QStringLiteral("public-fill")},
        {QStringLiteral("shield.lefthalf.filled"), QStringLiteral("security-fill")},
        {QStringLiteral("globe.europe.africa.fill"), QStringLiteral("globe_uk-fill")},
        {QStringLiteral("o.circle.fill"), QStringLiteral("counter_0-fill")},
        {QStringLiteral("v.circle.fill"), QStringLiteral("expand_circle_down-fill")},
        {QStringLiteral("globe"), QStringLiteral("globe")},
        {QStringLiteral("arrow.up.right.circle.fill"), QStringLiteral("arrow_circle_up-fill")},
        {QStringLiteral("sparkle"), QStringLiteral("flare-fill")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("code")},
        {QStringLiteral("cursorarrow.rays"), QStringLiteral("ads_click")},
        {QStringLiteral("note.text"), QStringLiteral("sticky_note_2")},
        {QStringLiteral("number.square.fill"), QStringLiteral("tag")},
        {QStringLiteral("message.fill"), QStringLiteral("chat_bubble-fill")},
        {QStringLiteral("lock.fill"), QStringLiteral("lock-fill")},
        {QStringLiteral("diamond.fill"), QStringLiteral("diamond-fill")},
        {QStringLiteral("pencil.and.outline"), QStringLiteral("draw")},
        // Illustrated avatars.
        {QStringLiteral("person.fill"), QStringLiteral("person-fill")},
        {QStringLiteral("person.2.fill"), QStringLiteral("group-fill")},
        {QStringLiteral("star.fill"), QStringLiteral("star-fill")},
        {QStringLiteral("heart.fill"), QStringLiteral("favorite-fill")},
        {QStringLiteral("bolt.fill"), QStringLiteral("bolt-fill")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("sunny-fill")},
        {QStringLiteral("cloud.fill"), QStringLiteral("cloud-fill")},
        {QStringLiteral("hare.fill"), QStringLiteral("cruelty_free-fill")},
        {QStringLiteral("ant.fill"), QStringLiteral("pest_control-fill")},
        {QStringLiteral("ladybug.fill"), QStringLiteral("bug_report-fill")},
        {QStringLiteral("camera.fill"), QStringLiteral("photo_camera-fill")},
        {QStringLiteral("gamecontroller.fill"), QStringLiteral("sports_esports-fill")},
        {QStringLiteral("headphones"), QStringLiteral("headphones")},
        {QStringLiteral("music.note"), QStringLiteral("music_note")},
        {QStringLiteral("paintbrush.fill"), QStringLiteral("brush-fill")},
        {QStringLiteral("airplane"), QStringLiteral("flight")},
        {QStringLiteral("car.fill"), QStringLiteral("directions_car-fill")},
        {QStringLiteral("bicycle"), QStringLiteral("pedal_bike")},
        {QStringLiteral("gift.fill"), QStringLiteral("redeem-fill")},
        {QStringLiteral("crown.fill"), QStringLiteral("crown-fill")},
        {QStringLiteral("sparkles"), QStringLiteral("stars_2-fill")},
        {QStringLiteral("paintpalette.fill"), QStringLiteral("brush-fill")}, // the set's palette is not kept; a brush
        {QStringLiteral("bell.fill"), QStringLiteral("notifications-fill")},
        {QStringLiteral("flag.fill"), QStringLiteral("flag-fill")},
        // Buttons, menus, notices.
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("arrow_circle_down-fill")},
        {QStringLiteral("arrow.right.circle.fill"), QStringLiteral("arrow_circle_right-fill")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("sync")},
        {QStringLiteral("arrow.up.forward.app"), QStringLiteral("open_in_new")},
        {QStringLiteral("arrow.up.forward.app.fill"), QStringLiteral("open_in_new-fill")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("north_east")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle-fill")},
        {QStringLiteral("chevron.down"), QStringLiteral("keyboard_arrow_down")},
        {QStringLiteral("chevron.up"), QStringLiteral("keyboard_arrow_up")},
        {QStringLiteral("chevron.up.circle.fill"), QStringLiteral("expand_circle_up-fill")},
        {QStringLiteral("drop.degraded"), QStringLiteral("invert_colors")},
        {QStringLiteral("paintpalette.fill"), QStringLiteral("palette-fill")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning-fill")},
        {QStringLiteral("externaldrive.fill.badge.checkmark"), QStringLiteral("hard_drive-fill")},
        {QStringLiteral("face.smiling"), QStringLiteral("mood")},
        {QStringLiteral("face.smiling.inverse"), QStringLiteral("mood-fill")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder-fill")},
        {QStringLiteral("gearshape.2.fill"), QStringLiteral("manufacturing-fill")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("info-fill")},
        {QStringLiteral("link.circle.fill"), QStringLiteral("link")},
        {QStringLiteral("menubar.rectangle"), QStringLiteral("toolbar")},
        {QStringLiteral("person.badge.plus"), QStringLiteral("person_add")},
        {QStringLiteral("person.crop.circle.badge.plus"), QStringLiteral("person_add-fill")},
        {QStringLiteral("person.crop.circle.badge.questionmark"), QStringLiteral("person_search")},
        {QStringLiteral("person.crop.circle.fill"), QStringLiteral("account_circle-fill")},
        {QStringLiteral("photo.badge.plus"), QStringLiteral("add_photo_alternate")},
        {QStringLiteral("photo.fill"), QStringLiteral("image-fill")},
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow-fill")},
        {QStringLiteral("questionmark.circle.fill"), QStringLiteral("help-fill")},
        {QStringLiteral("shippingbox.fill"), QStringLiteral("package_2-fill")},
        {QStringLiteral("stop.fill"), QStringLiteral("stop-fill")},
        {QStringLiteral("wrench.and.screwdriver.fill"), QStringLiteral("construction-fill")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("cancel-fill")},
        {QStringLiteral("macwindow"), QStringLiteral("web_asset")},
        {QStringLiteral("power"), QStringLiteral("power_settings_new")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        {QStringLiteral("plus"), QStringLiteral("add")},
        {QStringLiteral("minus"), QStringLiteral("remove")},
        {QStringLiteral("pencil"), QStringLiteral("edit")},
        {QStringLiteral("questionmark"), QStringLiteral("question_mark")},
        {QStringLiteral("textformat"), QStringLiteral("match_case")},
        {QStringLiteral("star"), QStringLiteral("star")},
        {QStringLiteral("trash"), QStringLiteral("delete")},
        {QStringLiteral("line.3.horizontal"), QStringLiteral("menu")},
    };
    return map;
}

namespace {

// The icons are drawn on a 960-unit canvas whose live area is the middle 800 units.
constexpr qreal kCanvasPerLive = 960.0 / 800.0;

// Returns the renderer for a symbol name, or null when the name is not in the table or its SVG
// does not load. The cache owns the renderer and drops no entry, so callers may use the pointer
// but must not delete it.
QSvgRenderer* renderer(const QString& name)
{
    // The comma expression runs the registration once, on the first call, before the first SVG
    // path is opened.
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found->get();
    std::shared_ptr<QSvgRenderer> made;
    const auto stem = table().constFind(name);
    if (stem != table().constEnd()) {
        auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(":/symbols/") + *stem + QStringLiteral(".svg"));
        // An invalid file leaves `made` null, so it ends up the same as an unknown name.
        if (svg->isValid())
            made = std::move(svg);
    }
    // Failures are stored as null too, so a missing symbol costs one attempt and not one per
    // repaint.
    cache.insert(name, made);
    return made.get();
}

} // namespace

bool exists(const QString& name)
{
    // The check loads the SVG into the cache, so a paint() that follows finds it ready.
    return renderer(name) != nullptr;
}

// Draws the symbol centred on `center`. pointSize measures the live area and not the whole canvas,
// so a size of 20 paints a 24-point square whose outer 2 points on each side are the icon's
// margin.
void paint(QPainter& painter, const QString& name, const QPointF& center, qreal pointSize, const QColor& color)
{
    QSvgRenderer* svg = renderer(name);
    // A size of zero has to stop here, because the canvas derived from it is a divisor further
    // down.
    if (!svg || pointSize <= 0)
        return;
    // Render the glyph alone, tint it, then draw it: the SVG paths carry no colour of their own.
    const qreal canvas = pointSize * kCanvasPerLive;
    // The determinant is the factor by which the transform changes areas, so its square root is
    // the scale along one side. A device ratio of 2 under a painter scaled by 1.5 gives 3 pixels
    // to the point, which keeps the glyph sharp. The floor of 1 keeps a shrunken painter from
    // lowering the resolution further.
    const qreal dpr = std::max(1.0, (painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
                                        * std::sqrt(std::abs(painter.worldTransform().determinant())));
    const int pixels = std::max(1, int(std::ceil(canvas * dpr)));
    QImage glyph(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        svg->render(&p, QRectF(0, 0, pixels, pixels));
        // Source-in keeps the coverage already painted and replaces its colour, so the fill tints
        // the glyph and leaves the background transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(glyph.rect(), color);
    }
    // Rounding up made the picture slightly larger than asked, and this ratio undoes it: a canvas
    // of 16.8 points at dpr 1 takes 17 pixels, and 17 / (17 / 16.8) is drawn 16.8 points wide
    // again.
    glyph.setDevicePixelRatio(pixels / canvas);
    painter.drawImage(QPointF(center.x() - canvas / 2.0, center.y() - canvas / 2.0), glyph);
}

// Returns a square picture of `side` points with the symbol in its middle; side 16 at ratio 2
// gives 32 pixels. An unknown name gives a transparent picture of the same size, so callers that
// need to tell the difference ask exists() first.
QImage image(const QString& name, const QColor& color, qreal side, qreal pointSize, qreal devicePixelRatio)
{
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Set before the painter opens, so that its coordinates are in points and paint() reads the
    // same ratio from the device when it picks the glyph's resolution.
    out.setDevicePixelRatio(devicePixelRatio);
    if (exists(name)) {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(p, name, QPointF(side / 2.0, side / 2.0), pointSize, color);
    }
    return out;
}

// Passes `side` as the point size too, so the live area fills the icon and the canvas margin falls
// outside: for side 20 the canvas is 24 points and 2 are cut at each edge.
QIcon icon(const QString& name, const QColor& color, qreal side)
{
    if (!exists(name))
        return QIcon();
    QIcon result;
    // One picture for plain screens and one at double density, from which QIcon chooses when it is
    // drawn.
    for (qreal dpr : {1.0, 2.0})
        result.addPixmap(QPixmap::fromImage(image(name, color, side, side, dpr)));
    return result;
}

} // namespace Symbols
