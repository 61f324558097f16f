#include "clones/IconPng.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/ContainedFiles.h"
#include "platform/FileOperations.h"
#include "platform/IcnsFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ToolProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

// Geometry is given as fractions of the icon's edge c, measured from the
// bottom-left corner with y growing upwards; flipY turns such a rectangle into
// the painter's top-left coordinates.
namespace {

constexpr int kDetailThreshold = 64;
constexpr qint64 kMaxIconFileBytes = 64 << 20;

QRectF flipY(qreal c, qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(x, c - y - h, w, h);
}

QColor blendedTowardBlack(const QColor& color, qreal fraction)
{
    const QColor rgb = color.toRgb();
    const qreal keep = 1.0 - fraction;
    return QColor::fromRgbF(float(rgb.redF() * keep), float(rgb.greenF() * keep), float(rgb.blueF() * keep),
                            float(rgb.alphaF() * keep + fraction));
}

QFont pixelFont(const QFont& base, qreal pixels, bool bold)
{
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

QFont systemFont(qreal pixels, bool bold)
{
    return pixelFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont), pixels, bold);
}

QFont emojiFont(qreal pixels)
{
    static const QString family = QStringLiteral("Noto Color Emoji");
    static const bool available = QFontDatabase::families().contains(family);
    if (!available)
        return systemFont(pixels, false);
    QFont font(family);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

QString initialOf(const QString& label)
{
    if (label.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label);
    const qsizetype end = finder.toNextBoundary();
    return label.left(end > 0 ? end : 1).toUpper();
}

// Draws text with its line box's top-left corner at the point. Colour emoji
// need a pen too: with no pen nothing at all is drawn.
void drawTextAt(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font,
                const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(font).ascent()), text);
}

// A downscaled copy at the pixel size it will cover: QPainter's own
// smoothing is bilinear and shimmers when a 1024-pixel icon lands on 20 pixels.
QImage resampled(const QImage& image, const QSizeF& target)
{
    const QSize size(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    if (image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One pass of a box blur over the alpha channel of an ARGB32 image, along
// rows or columns; the colour is black throughout.
void boxBlurAlpha(QImage& image, int radius, bool horizontal)
{
    if (radius < 1)
        return;
    auto* base = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    const qsizetype along = horizontal ? 1 : stride, across = horizontal ? stride : 1;
    const int window = 2 * radius + 1;
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        QRgb* first = base + l * across;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = qAlpha(first[i * along]);
        int sum = 0;
        for (int i = 0; i <= radius && i < length; ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            first[i * along] = qRgba(0, 0, 0, sum / window);
            const int out = i - radius, in = i + radius + 1;
            sum += (in < length ? line[size_t(in)] : 0) - (out >= 0 ? line[size_t(out)] : 0);
        }
    }
}

// The corner picture at the pixel size it covers, with a soft black shadow
// made for it. Three box blurs approach a Gaussian whose standard deviation
// is half the blur radius.
struct ShadowedPicture {
    QImage picture;
    QImage shadow;
    int pad = 0;
};

ShadowedPicture withShadow(const QImage& picture, const QSizeF& size, qreal blurRadius, qreal shadowAlpha)
{
    ShadowedPicture made;
    made.picture = resampled(picture, size);
    made.pad = int(std::ceil(blurRadius * 1.5)) + 1;
    made.shadow = QImage(made.picture.width() + 2 * made.pad, made.picture.height() + 2 * made.pad, QImage::Format_ARGB32);
    made.shadow.fill(Qt::transparent);
    {
        QPainter layer(&made.shadow);
        layer.drawImage(made.pad, made.pad, made.picture);
        layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layer.fillRect(made.shadow.rect(), QColor::fromRgbF(0, 0, 0, float(shadowAlpha)));
    }
    const qreal sigma = blurRadius / 2.0;
    const int box = int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(made.shadow, box, true);
        boxBlurAlpha(made.shadow, box, false);
    }
    return made;
}

void drawWithShadow(QPainter& painter, const ShadowedPicture& layer, const QPointF& topLeft, const QPointF& offset)
{
    painter.drawImage(topLeft + offset - QPointF(layer.pad, layer.pad), layer.shadow);
    painter.drawImage(topLeft, layer.picture);
}

QImage centredSquare(const QImage& image)
{
    const int m = std::min(image.width(), image.height());
    return image.copy((image.width() - m) / 2, (image.height() - m) / 2, m, m);
}

// How much of an icon file a build needs: its best representation (the
// largest image), or only the knowledge that some image in it can be read.
enum class IconRead { Largest, AnyImage };

// An ICNS of PNG entries (what iconutil writes) is read by walking it, with
// the PNG reader alone, decoding only the entry wanted: for AnyImage the
// smallest, which proves the file readable at the least cost. Other files,
// and ICNS files of older entry kinds, go through the toolkit's readers, one
// entry at a time (a plain read gives only the first).
std::optional<QImage> loadIcon(const QString& path, IconRead wanted)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxIconFileBytes) {
        const QByteArray head = file.peek(4);
        if (head == "icns") {
            const auto pick = wanted == IconRead::Largest ? platform::IcnsPick::largest : platform::IcnsPick::smallest;
            if (std::optional<QImage> image = platform::imageFromIcns(file.readAll(), pick))
                return image;
        }
    }
    file.close();
    QImageReader reader(path);
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index))
            break;
        QImage image;
        if (reader.read(&image) && qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = image;
        if (wanted == IconRead::AnyImage && !best.isNull())
            break;
    }
    if (best.isNull())
        return std::nullopt;
    return best;
}

// One thread, kept for the life of the program, for the largest bitmap: text
// drawing keeps its font caches per thread, so a fresh thread for each build
// would pay for them every time.
QThreadPool& renderThread()
{
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool; // never destroyed: it may still run when statics go
        threads->setMaxThreadCount(1);
        threads->setExpiryTimeout(-1);
        return threads;
    }();
    return *pool;
}

} // namespace

namespace {

// Where the layers of a bitmap of edge c go.
QRectF tileRect(qreal c) { return QRectF(0.04 * c, 0.04 * c, 0.92 * c, 0.92 * c); }
QRectF cornerRect(qreal c) { return flipY(c, 0.635 * c, 0.635 * c, 0.32 * c, 0.32 * c); }

// The pictures a bitmap of one size draws, scaled (and the corner's shadow
// blurred) once: a bitmap drawn band by band paints them again in each band.
struct TileLayers {
    int size = 0;
    bool details = false;
    std::optional<QImage> photo;
    std::optional<ShadowedPicture> corner;
};

TileLayers prepareLayers(const QImage& image, int size, const std::optional<QImage>& photo,
                         const std::optional<QImage>& badge)
{
    TileLayers layers;
    layers.size = size;
    layers.details = size >= kDetailThreshold;
    if (!layers.details)
        return layers;
    const qreal c = size;
    if (photo && !photo->isNull())
        layers.photo = resampled(centredSquare(*photo), tileRect(c).size());
    const QImage& corner = badge && !badge->isNull() ? *badge : image;
    if (!corner.isNull())
        layers.corner = withShadow(corner, cornerRect(c).size(), 0.022 * c, 0.4);
    return layers;
}

// `rows` is the part of the bitmap being painted: a layer wholly outside it
// is skipped (a band would clip it all away, after paying for it).
void paintTile(QPainter& painter, const TileLayers& layers, const QColor& color, const std::optional<QString>& label,
               const QString& emoji, const QRectF& rows)
{
    const qreal c = layers.size;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const QRectF tile = tileRect(c);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, 0.225 * c, 0.225 * c);

    if (layers.photo) {
        painter.fillPath(tilePath, color);
        painter.save();
        painter.setClipPath(tilePath);
        painter.drawImage(tile.topLeft(), *layers.photo);
        painter.restore();
        painter.strokePath(tilePath, QPen(color, 0.05 * c));
    } else {
        const QColor top = color.toRgb().isValid() ? color.toRgb() : color;
        QLinearGradient gradient(tile.topLeft(), tile.bottomLeft()); // −90°: the colour on top
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, blendedTowardBlack(top, 0.28));
        painter.fillPath(tilePath, gradient);
        if (!layers.details)
            return;
        // The glyph's box with room for what reaches past its line box.
        const auto reaches = [&](qreal top, qreal height) {
            return rows.intersects(QRectF(0, top - 0.1 * c, c, height + 0.2 * c));
        };
        if (!emoji.isEmpty()) {
            const QFont font = emojiFont(0.5 * c);
            const QFontMetricsF metrics(font);
            const qreal w = metrics.horizontalAdvance(emoji), h = metrics.height();
            if (reaches((c - h) / 2 - 0.02 * c, h))
                drawTextAt(painter, QPointF((c - w) / 2, (c - h) / 2 - 0.02 * c), emoji, font, Qt::white);
        } else {
            const QString initial = initialOf(label.value_or(QString()));
            const QFont font = systemFont(0.52 * c, true);
            const QFontMetricsF metrics(font);
            const qreal w = metrics.horizontalAdvance(initial), h = metrics.height();
            if (reaches((c - h) / 2, h))
                drawTextAt(painter, QPointF((c - w) / 2, (c - h) / 2), initial, font, Qt::white);
        }
    }

    if (layers.corner
        && rows.intersects(QRectF(cornerRect(c).topLeft() - QPointF(layers.corner->pad, layers.corner->pad),
                                  QSizeF(layers.corner->shadow.size())).adjusted(0, 0, 0, 0.006 * c + 1)))
        drawWithShadow(painter, *layers.corner, cornerRect(c).topLeft(), QPointF(0, 0.006 * c));

    if (label && rows.intersects(flipY(c, 0.06 * c, 0.05 * c, 0.88 * c, 0.24 * c).adjusted(0, -1, 0, 1))) {
        const QRectF banner = flipY(c, 0.06 * c, 0.05 * c, 0.88 * c, 0.24 * c);
        QPainterPath bannerPath;
        bannerPath.addRoundedRect(banner, 0.3 * 0.24 * c, 0.3 * 0.24 * c);
        // The banner's corners reach past the tile's rounded ones: clipped to
        // the tile, or they show as dark specks beside it.
        painter.save();
        painter.setClipPath(tilePath);
        painter.fillPath(bannerPath, QColor::fromRgbF(0, 0, 0, 0.62f));
        painter.restore();
        const QFont font = systemFont(0.14 * c, true);
        const QFontMetricsF metrics(font);
        const qreal width = 0.76 * c, h = metrics.height();
        const QString text = metrics.elidedText(*label, Qt::ElideRight, width);
        const qreal w = metrics.horizontalAdvance(text);
        const QRectF textRect = flipY(c, 0.12 * c, 0.05 * c + 0.12 * c - h / 2, width, h);
        drawTextAt(painter, QPointF(textRect.left() + (width - w) / 2, textRect.top()), text, font, Qt::white);
    }
}

// Rows of a bitmap: the tile painted into an image of those rows alone.
QImage paintedRows(const TileLayers& layers, int firstRow, int rows, const QColor& color,
                   const std::optional<QString>& label, const QString& emoji)
{
    QImage bitmap(layers.size, rows, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.translate(0, -firstRow);
    paintTile(painter, layers, color, label, emoji, QRectF(0, firstRow, layers.size, rows));
    return bitmap;
}

// From this size on, a bitmap is painted and encoded a band of rows at a
// time: a whole 1024-pixel bitmap is 4 MiB held for the length of a build.
constexpr int kBandedFromSize = 512;
constexpr int kPaintedBandRows = 128;

} // namespace

QImage QLRCloneBuilder::tintedRepFromImage(const QImage& image, int size, const QColor& color,
                                           const std::optional<QString>& label, const QString& emoji,
                                           const std::optional<QImage>& photo, const std::optional<QImage>& badge)
{
    if (size <= 0)
        return QImage();
    return paintedRows(prepareLayers(image, size, photo, badge), 0, size, color, label, emoji);
}

QByteArray QLRCloneBuilder::tintedRepPng(const QImage& image, int size, const QColor& color,
                                         const std::optional<QString>& label, const QString& emoji,
                                         const std::optional<QImage>& photo, const std::optional<QImage>& badge)
{
    if (size <= 0)
        return QByteArray();
    const TileLayers layers = prepareLayers(image, size, photo, badge);
    if (size < kBandedFromSize)
        return encodeIconPng(paintedRows(layers, 0, size, color, label, emoji));
    return encodeIconPng(size, size, [&](int firstRow) {
        return paintedRows(layers, firstRow, std::min(kPaintedBandRows, size - firstRow), color, label, emoji);
    });
}

QString QLRCloneBuilder::iconsetDirectory()
{
    return platform::joinPath(platform::temporaryDirectory(),
                              QStringLiteral("qlr-icon-%1.iconset").arg(QCoreApplication::applicationPid()));
}

bool QLRCloneBuilder::tintIconAtPath(const QString& iconPath, const QColor& color, const QString& label,
                                     const QString& emoji, const std::optional<QImage>& photo,
                                     const std::optional<QImage>& badge, Error* error)
{
    // Without the source's picture the tile still tells the profile apart
    // (colour, emoji or initial, banner, badge); only the badge-less corner
    // stays empty. With a badge the picture is not drawn at all: the file is
    // only read far enough to know whether it can be.
    const bool badged = badge && !badge->isNull();
    const QImage icon = loadIcon(iconPath, badged ? IconRead::AnyImage : IconRead::Largest).value_or(QImage());
    if (icon.isNull())
        platform::log(QStringLiteral("icône source illisible, tuile dessinée sans elle : %1").arg(iconPath));
    const QString iconset = iconsetDirectory();
    platform::removeItem(iconset);
    if (!QDir().mkpath(iconset)) {
        setError(error, Error::make(QStringLiteral("NSCocoaErrorDomain"),
                                    QStringLiteral("Impossible de créer le dossier « %1 ».").arg(iconset)));
        return false;
    }
    struct Bitmap {
        QString name;
        int size = 0;
        QByteArray png;
    };
    std::vector<Bitmap> bitmaps;
    for (const int base : {16, 32, 128, 256, 512}) {
        const QString name = QStringLiteral("icon_%1x%1").arg(base);
        bitmaps.push_back({name + QStringLiteral(".png"), base, {}});
        bitmaps.push_back({name + QStringLiteral("@2x.png"), 2 * base, {}});
    }
    // A bitmap depends on its pixel size alone, and three sizes come twice
    // (32, 256 and 512: a base size and the double of the one before it):
    // each size is drawn and encoded once.
    std::map<int, QByteArray> pngs;
    for (const Bitmap& bitmap : bitmaps)
        pngs.emplace(bitmap.size, QByteArray());
    auto render = [&](std::pair<const int, QByteArray>& entry) {
        entry.second = tintedRepPng(icon, entry.first, color, label, emoji, photo, badge);
    };
    // The 1024-pixel bitmap is about as much work as the others together: it
    // is drawn and encoded on the render thread meanwhile.
    auto largest = std::make_shared<std::promise<void>>();
    std::future<void> largestDone = largest->get_future();
    renderThread().start([&, largest] {
        render(*pngs.rbegin());
        largest->set_value();
    });
    std::for_each(pngs.begin(), std::prev(pngs.end()), render);
    largestDone.wait();
    for (Bitmap& bitmap : bitmaps)
        bitmap.png = pngs.at(bitmap.size);
    // The iconset lives for one tool run: written without syncing. A file
    // that cannot be written is left out; iconutil judges the set.
    for (const Bitmap& bitmap : bitmaps)
        platform::replaceFile(platform::joinPath(iconset, bitmap.name), bitmap.png);

    const platform::ToolRun run = platform::runTool(
        platform::toolPath(QStringLiteral("iconutil")),
        {QStringLiteral("--convert"), QStringLiteral("icns"), QStringLiteral("--output"), iconPath, iconset});
    platform::removeItem(iconset);
    if (!run.started || run.exitStatus != 0) {
        setError(error, errorWithMessage(QStringLiteral("iconutil a échoué")));
        return false;
    }
    return true;
}
