#include "style/Shadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The shadow as it is defined: the shape filled black, blurred, then given
// the colour wherever it covers, drawn at the offset.
QImage reference(const QPainterPath& shape, const Shadow::Spec& spec, const QSize& canvas)
{
    const qreal sigma = spec.radius / 2.0;
    const qreal pad = std::ceil(3.0 * sigma) + 1.0;
    const QRectF bounds = shape.boundingRect().adjusted(-pad, -pad, pad, pad);
    QImage blurred(QSize(int(std::ceil(bounds.width())), int(std::ceil(bounds.height()))),
                   QImage::Format_ARGB32_Premultiplied);
    blurred.fill(Qt::transparent);
    {
        QPainter p(&blurred);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, Qt::black);
    }
    Shadow::blur(blurred, sigma);
    {
        QPainter p(&blurred);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(blurred.rect(), spec.color);
    }
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(bounds.topLeft() + spec.offset, blurred);
    return out;
}

QImage painted(const QPainterPath& shape, const Shadow::Spec& spec, const QSize& canvas)
{
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    Shadow::paint(p, shape, spec);
    return out;
}

} // namespace

TEST(Shadow, EachColourOfTheSameShapeIsTheBlurredShapeInThatColour)
{
    QPainterPath card;
    card.addRoundedRect(QRectF(30, 25, 140, 60), 14, 14);
    const QSize canvas(220, 140);
    // The same shape again and again, as a hover animation draws it: the
    // colour of each drawing is its own, not the one of the first.
    for (const QColor& color : {QColor(0, 0, 0, 77), QColor(120, 60, 220, 40), QColor(120, 60, 220, 102),
                                QColor(20, 160, 90, 255), QColor(0, 0, 0, 77)}) {
        const Shadow::Spec spec{color, 14, QPointF(0, 4)};
        EXPECT_EQ(painted(card, spec, canvas), reference(card, spec, canvas)) << qPrintable(color.name(QColor::HexArgb));
    }
    QPainterPath disc;
    disc.addEllipse(QRectF(60, 30, 70, 70));
    const Shadow::Spec round{QColor(200, 30, 60, 150), 9.8, QPointF(0, 2)};
    EXPECT_EQ(painted(disc, round, canvas), reference(disc, round, canvas));
}
