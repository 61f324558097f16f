// Paints the twelve built-in photographs of the icon picker as small scenes
// and writes them as JPEG files (resources/photos/<key>.jpg), which the
// program carries as resources. Run through make-photos.sh.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <cmath>
#include <functional>
#include <random>

namespace {

// Paints each scene with plain QPainter shapes on a square of S pixels, roughens it and saves it
// under its key in the folder given on the command line. main walks a table of keys and painting
// functions; each function gets a painter on a fresh image and layers its shapes from back to
// front, so later calls hide earlier ones. finish then works on the bare pixels, once that painter
// is gone. The scenes and finish draw from one random generator, so an extra draw, or a scene
// moved in the table, changes what is painted after it.
constexpr int S = 192;
// The fixed seed makes a run repeatable, but only with the same compiler and standard library: the
// standard lays down the numbers of mt19937, not how the distributions turn them into doubles.
std::mt19937 rng(20261214);

double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

// The stops are fractions of the way from top to bottom, which are heights on the painter and not
// in the shape being filled. In sea, with 0 to 100, the stop at 0.7 lies at y = 70. Beyond either
// end the nearest stop's colour goes on, so a shape lower down needs its own top and bottom to
// show the whole range.
QLinearGradient vertical(std::initializer_list<std::pair<double, QColor>> stops, double top = 0, double bottom = S)
{
    QLinearGradient g(0, top, 0, bottom);
    for (const auto& [at, c] : stops)
        g.setColorAt(at, c);
    return g;
}

// The outer stop is the same colour with alpha 0, and the ellipse has the gradient's radius, so
// the light fades out without a visible rim. The pen and brush set here stay on the painter after
// the return.
void glow(QPainter& p, QPointF c, double r, QColor color)
{
    QRadialGradient g(c, r);
    g.setColorAt(0, color);
    QColor clear = color;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void work(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(236, 226, 210)}, {1, QColor(214, 200, 182)}}));
    // window light on the wall
    p.fillRect(QRectF(118, 10, 60, 70), QColor(250, 246, 236));
    p.setPen(QPen(QColor(200, 186, 166), 3));
    p.drawLine(QPointF(148, 10), QPointF(148, 80));
    p.drawLine(QPointF(118, 45), QPointF(178, 45));
    glow(p, {148, 45}, 70, QColor(255, 248, 225, 120));
    // desk
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 118, S, 74), vertical({{0, QColor(160, 110, 70)}, {1, QColor(112, 72, 42)}}, 118, S));
    // Nine lines of wood grain about 8 apart, the last near y = 188. Each is shifted by up to 2
    // and tilted by up to 3, so that they don't look ruled.
    for (int i = 0; i < 9; ++i) {
        p.setPen(QPen(QColor(90, 58, 32, 60), 1));
        const double y = 124 + i * 8 + uniform(-2, 2);
        p.drawLine(QPointF(0, y), QPointF(S, y + uniform(-3, 3)));
    }
    // laptop: screen and base
    p.setPen(Qt::NoPen);
    // The lid ends at y = 118, the desk's back edge, and the base starts there, so the two meet
    // without a gap.
    QPainterPath lid;
    lid.addRoundedRect(QRectF(40, 52, 100, 66), 5, 5);
    p.setBrush(QColor(60, 62, 68));
    p.drawPath(lid);
    p.setBrush(vertical({{0, QColor(70, 140, 230)}, {1, QColor(120, 90, 210)}}, 56, 114));
    p.drawRect(QRectF(45, 57, 90, 56));
    p.setBrush(QColor(255, 255, 255, 170));
    // Rows at y = 64, 75, 86 and 97. The longest reaches x = 52 + 70 = 122, inside the screen's
    // right edge at 135.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(52, 64 + i * 11, 40 + uniform(0, 30), 5), 2, 2);
    QPainterPath base;
    // Wider at the front (20 to 160) than at the hinge (34 to 146), which makes the base seem to
    // lie flat on the desk.
    base.moveTo(34, 118);
    base.lineTo(146, 118);
    base.lineTo(160, 132);
    base.lineTo(20, 132);
    base.closeSubpath();
    p.setBrush(vertical({{0, QColor(200, 202, 208)}, {1, QColor(150, 152, 160)}}, 118, 132));
    p.drawPath(base);
    // mug
    p.setBrush(QColor(235, 80, 70));
    p.drawRoundedRect(QRectF(152, 104, 22, 28), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(235, 80, 70), 4));
    // Angles are in sixteenths of a degree, counted counterclockwise from three o'clock: a half
    // turn from the bottom through the right to the top, so the handle opens towards the mug.
    p.drawArc(QRectF(168, 110, 14, 14), -90 * 16, 180 * 16);
}

// Petals sit 0.6 r from the middle with a radius of 0.55 r. With r = 10 they reach 11.5 out and
// leave a gap of 0.5 around the centre, which the yellow disc of radius 2.5 covers; it has to be
// drawn last. The angles are spaced by 72 degrees plus up to 0.3 radians (about 17 degrees) for
// each petal.
void blossom(QPainter& p, QPointF c, double r, QColor petal)
{
    p.setPen(Qt::NoPen);
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * M_PI / 5 + uniform(0, 0.3);
        p.drawEllipse(c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6), r * 0.55, r * 0.55);
    }
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(c, r * 0.25, r * 0.25);
}

void warmth(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(70, 140, 225)}, {1, QColor(170, 210, 245)}}));
    glow(p, {150, 40}, 60, QColor(255, 250, 220, 200));
    p.setPen(QPen(QColor(92, 60, 48), 7, Qt::SolidLine, Qt::RoundCap));
    QPainterPath branch;
    // Starts and ends outside the image, so the branch seems to run on past both sides.
    branch.moveTo(-10, 160);
    branch.cubicTo(50, 130, 90, 120, 200, 60);
    p.drawPath(branch);
    p.setPen(QPen(QColor(92, 60, 48), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 134), QPointF(60, 80));
    p.drawLine(QPointF(120, 110), QPointF(150, 150));
    p.drawLine(QPointF(30, 148), QPointF(20, 100));
    for (int i = 0; i < 34; ++i) {
        const double t = uniform(0, 1);
        // The blossoms are strewn around points on the branch, so they follow its curve if the
        // path is changed. Those that land outside the image are cut off by the painter.
        const QPointF on = branch.pointAtPercent(t);
        // The hue stays between 328 and 352, below 360, where the range fromHsv accepts ends. A
        // wider spread would have to wrap around.
        const QColor petal = QColor::fromHsv(340 + int(uniform(-12, 12)), int(uniform(60, 120)), 255);
        blossom(p, on + QPointF(uniform(-22, 22), uniform(-26, 18)), uniform(6, 11), petal);
    }
    for (int i = 0; i < 10; ++i)
        blossom(p, QPointF(uniform(50, 160), uniform(60, 170)), uniform(5, 8), QColor(255, 190, 215));
}

void forest(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(200, 225, 215)}, {1, QColor(120, 160, 130)}}));
    // From the farthest row to the nearest: darker, and each row stands 30 lower than the one
    // before.
    const QColor layers[] = {QColor(120, 165, 140), QColor(70, 125, 95), QColor(40, 90, 60), QColor(20, 60, 40)};
    for (int layer = 0; layer < 4; ++layer) {
        const double baseY = 90 + layer * 30;
        p.setPen(Qt::NoPen);
        p.setBrush(layers[layer]);
        // Starts left of the image and runs past its right side, so that trees are cut by the
        // edges. The step is drawn anew after each tree: 14 to 26 in the far row, 26 to 38 in the
        // nearest, where the trees are larger.
        for (double x = -10; x < S + 10; x += uniform(14, 26) + layer * 4) {
            const double h = uniform(60, 95) + layer * 12;
            const double w = h * 0.38;
            QPainterPath tree;
            // Each tier starts a quarter of the height lower and is wider. For h = 80 the tops lie
            // 80, 60 and 40 above baseY, the half widths are about 18, 24 and 30, and the last
            // tier ends 4 above baseY, where the trunk begins.
            for (int tier = 0; tier < 3; ++tier) {
                const double top = baseY - h + tier * h * 0.25;
                tree.moveTo(x, top);
                tree.lineTo(x + w * (0.6 + tier * 0.2), top + h * 0.45);
                tree.lineTo(x - w * (0.6 + tier * 0.2), top + h * 0.45);
                tree.closeSubpath();
            }
            p.drawPath(tree);
            p.drawRect(QRectF(x - 2, baseY - 4, 4, 10));
        }
        // The ground hides the feet of the trunks, which reach 6 below baseY. It is S high
        // whatever the row; what passes the lower edge is clipped.
        p.fillRect(QRectF(0, baseY + 4, S, S), layers[layer]);
        // mist between layers
        p.fillRect(QRectF(0, baseY - 20, S, 30), vertical({{0, QColor(255, 255, 255, 0)}, {1, QColor(230, 240, 235, 50)}}, baseY - 20, baseY + 10));
    }
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 250, 220, 40), uniform(6, 14)));
        const double x = 40 + i * 22;
        p.drawLine(QPointF(x, 0), QPointF(x + 50, S));
    }
}

void sea(QPainter& p)
{
    p.fillRect(0, 0, S, 100, vertical({{0, QColor(40, 80, 160)}, {0.7, QColor(240, 150, 120)}, {1, QColor(255, 200, 140)}}, 0, 100));
    // The glow and the sun reach below the horizon at y = 100. The water is filled after them and
    // cuts them off there, which makes the sun look half set.
    glow(p, {96, 96}, 40, QColor(255, 230, 170, 230));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 200));
    p.drawEllipse(QPointF(96, 96), 13, 13);
    p.fillRect(QRectF(0, 100, S, 92), vertical({{0, QColor(40, 90, 140)}, {1, QColor(10, 40, 80)}}, 100, S));
    for (int i = 0; i < 70; ++i) {
        // The exponent crowds the glints towards the horizon. A draw of 0.5 gives about 0.33, so y
        // is 131 rather than 146; there the spread is about 25, the half length 8.6 and the alpha
        // 170. At the lowest point, y = 190, the alpha is still 76, so it can't turn negative.
        const double y = 102 + std::pow(uniform(0, 1), 1.6) * 88;
        const double spread = 10 + (y - 100) * 0.5;
        const double x = 96 + uniform(-spread, spread);
        const double len = 3 + (y - 100) * 0.18;
        p.setPen(QPen(QColor(255, 220, 170, int(220 - (y - 100) * 1.6)), 1.4));
        p.drawLine(QPointF(x - len, y), QPointF(x + len, y));
    }
    for (int i = 0; i < 40; ++i) {
        const double y = uniform(105, 190);
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        const double x = uniform(0, S);
        p.drawLine(QPointF(x, y), QPointF(x + uniform(6, 18), y));
    }
}

void mountain(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(110, 160, 230)}, {1, QColor(220, 235, 250)}}));
    // One peak as two triangles that share the edge from the summit to a point 6 to the right of
    // it at the foot: the lit face on the left, the shaded one on the right. The outer feet lie at
    // -20 and S + 30, outside the image. The snow goes on last, across both faces.
    const auto ridge = [&](double baseY, double peakX, double peakY, QColor dark, QColor light, bool snow) {
        QPainterPath left, right;
        left.moveTo(-20, baseY);
        left.lineTo(peakX, peakY);
        left.lineTo(peakX + 6, baseY);
        left.closeSubpath();
        right.moveTo(peakX, peakY);
        right.lineTo(S + 30, baseY);
        right.lineTo(peakX + 6, baseY);
        right.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPath(left);
        p.setBrush(dark);
        p.drawPath(right);
        if (snow) {
            QPainterPath cap;
            cap.moveTo(peakX, peakY);
            cap.lineTo(peakX + 26, peakY + 28);
            cap.lineTo(peakX + 12, peakY + 22);
            cap.lineTo(peakX + 2, peakY + 32);
            cap.lineTo(peakX - 10, peakY + 22);
            cap.lineTo(peakX - 24, peakY + 30);
            cap.closeSubpath();
            p.setBrush(QColor(250, 252, 255));
            p.drawPath(cap);
        }
    };
    // Far to near, each hiding part of the one before. The green hill comes last and has no snow.
    ridge(150, 60, 60, QColor(120, 130, 160), QColor(160, 170, 195), true);
    ridge(160, 130, 40, QColor(90, 100, 135), QColor(140, 150, 180), true);
    ridge(190, 30, 120, QColor(60, 95, 80), QColor(80, 120, 95), false);
    // Covers the foot of the green hill, which reaches down to 190, so the shore is a straight
    // line at 168.
    p.fillRect(QRectF(0, 168, S, 24), vertical({{0, QColor(70, 120, 170)}, {1, QColor(40, 80, 120)}}, 168, S));
    for (int i = 0; i < 20; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        const double y = uniform(170, 190), x = uniform(0, S);
        p.drawLine(QPointF(x, y), QPointF(x + uniform(5, 14), y));
    }
}

void tea(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(120, 150, 110)}, {1, QColor(70, 100, 70)}}));
    glow(p, {60, 40}, 90, QColor(255, 245, 210, 90));
    // table seen from above
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 242, 235));
    p.drawEllipse(QPointF(96, 104), 70, 70);
    p.setBrush(QColor(225, 220, 210));
    p.drawEllipse(QPointF(96, 104), 58, 58);
    p.setBrush(QColor(250, 248, 244));
    p.drawEllipse(QPointF(96, 100), 46, 46);
    // From here to the end of the function the name means this gradient and hides the function.
    // Its centre is up and left of the cup's, so the tea is brightest there; past its radius of 44
    // the last colour goes on to the far rim.
    QRadialGradient tea(QPointF(90, 94), 44);
    tea.setColorAt(0, QColor(210, 140, 50));
    tea.setColorAt(0.8, QColor(150, 80, 20));
    tea.setColorAt(1, QColor(110, 55, 15));
    p.setBrush(tea);
    p.drawEllipse(QPointF(96, 100), 38, 38);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(82, 86), 12, 6);
    // handle
    p.setBrush(QColor(250, 248, 244));
    // Starts at x = 140, 2 inside the cup's edge at 142, so no gap shows.
    p.drawRoundedRect(QRectF(140, 94, 22, 12), 6, 6);
    // leaves
    p.setBrush(QColor(90, 150, 70));
    for (int i = 0; i < 3; ++i) {
        // Moving first and turning second spins each leaf about its own middle. Without save and
        // restore the moves and turns would add up from leaf to leaf.
        p.save();
        p.translate(30 + i * 14, 170 - i * 6);
        p.rotate(-30 + i * 25);
        p.drawEllipse(QPointF(0, 0), 14, 6);
        p.restore();
    }
}

void wheel(QPainter& p, QPointF c, double r)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 34), 5));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(180, 180, 190), 0.8));
    // Sixteen steps of 22.5 degrees make the full circle. The hub is drawn afterwards, over the
    // point where the spokes meet.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        p.drawLine(c, c + QPointF(std::cos(a) * r, std::sin(a) * r));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 66));
    p.drawEllipse(c, 4, 4);
}

void bike(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(250, 214, 120)}, {1, QColor(245, 170, 90)}}));
    // brick wall lines
    p.setPen(QPen(QColor(200, 130, 70, 90), 1));
    for (int row = 0; row < 12; ++row) {
        const double y = row * 12;
        p.drawLine(QPointF(0, y), QPointF(S, y));
        // Odd rows start 14 further in, half of a brick's 28, so the joints are staggered.
        for (double x = (row % 2) * 14; x < S; x += 28)
            p.drawLine(QPointF(x, y), QPointF(x, y + 12));
    }
    p.fillRect(QRectF(0, 150, S, 42), QColor(120, 110, 105));
    // The wheels and the frame are built on these points, and the saddle and handlebar are offsets
    // from seat and head, so moving a point moves what hangs on it.
    const QPointF back(52, 132), front(142, 132), crank(92, 132), seat(80, 88), head(130, 86);
    wheel(p, back, 30);
    wheel(p, front, 30);
    p.setPen(QPen(QColor(30, 140, 160), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath frame;
    frame.moveTo(back);
    frame.lineTo(crank);
    frame.lineTo(head);
    frame.lineTo(seat);
    frame.lineTo(back);
    // moveTo lifts the pen, so the seat tube and the fork become separate strokes of the same path
    // instead of being joined to the last point.
    frame.moveTo(seat);
    frame.lineTo(crank);
    frame.moveTo(head);
    frame.lineTo(front);
    p.drawPath(frame);
    p.setPen(QPen(QColor(40, 40, 44), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(seat + QPointF(-10, -6), seat + QPointF(8, -6));
    p.drawLine(head + QPointF(-4, -10), head + QPointF(12, -14));
    p.setPen(QPen(QColor(40, 40, 44), 3));
    p.drawEllipse(crank, 7, 7);
}

void animal(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(160, 200, 120)}, {1, QColor(90, 140, 70)}}));
    for (int i = 0; i < 160; ++i) {
        p.setPen(QPen(QColor(60, 110, 50, 120), 1));
        const double x = uniform(0, S), y = uniform(120, S);
        p.drawLine(QPointF(x, y), QPointF(x + uniform(-3, 3), y - uniform(6, 14)));
    }
    const QColor fur(235, 140, 60), light(250, 230, 205);
    p.setPen(Qt::NoPen);
    // ears
    for (int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(96 + side * 20, 64);
        ear.lineTo(96 + side * 52, 30);
        ear.lineTo(96 + side * 54, 84);
        ear.closeSubpath();
        p.setBrush(fur);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(96 + side * 28, 66);
        inner.lineTo(96 + side * 48, 42);
        inner.lineTo(96 + side * 48, 78);
        inner.closeSubpath();
        p.setBrush(QColor(250, 190, 180));
        p.drawPath(inner);
    }
    p.setBrush(fur);
    p.drawEllipse(QPointF(96, 104), 58, 50);
    p.setBrush(light);
    p.drawEllipse(QPointF(96, 124), 30, 24);
    // stripes
    p.setPen(QPen(QColor(190, 100, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(96, 56), QPointF(96, 72));
    p.drawLine(QPointF(84, 58), QPointF(88, 72));
    p.drawLine(QPointF(108, 58), QPointF(104, 72));
    // eyes
    p.setPen(Qt::NoPen);
    for (int side : {-1, 1}) {
        p.setBrush(QColor(120, 190, 90));
        p.drawEllipse(QPointF(96 + side * 22, 96), 10, 11);
        p.setBrush(QColor(20, 30, 20));
        p.drawEllipse(QPointF(96 + side * 22, 97), 3.5, 9);
        p.setBrush(Qt::white);
        // The 3 is not multiplied by side: both highlights sit to the right of the pupil, as if
        // from one light.
        p.drawEllipse(QPointF(96 + side * 22 + 3, 92), 2.4, 2.4);
    }
    p.setBrush(QColor(235, 120, 130));
    QPainterPath nose;
    nose.moveTo(90, 114);
    nose.lineTo(102, 114);
    nose.lineTo(96, 121);
    nose.closeSubpath();
    p.drawPath(nose);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    // Three whiskers on each side, fanning out: they start 4 apart (y = 120, 124, 128) and end 9
    // apart (111, 120, 129).
    for (int side : {-1, 1})
        for (int k = -1; k <= 1; ++k)
            p.drawLine(QPointF(96 + side * 16, 124 + k * 4), QPointF(96 + side * 52, 120 + k * 9));
}

void travel(QPainter& p)
{
    // looking out of an airliner window
    p.fillRect(0, 0, S, S, vertical({{0, QColor(225, 228, 235)}, {1, QColor(190, 195, 205)}}));
    QPainterPath window;
    window.addRoundedRect(QRectF(40, 22, 112, 148), 54, 54);
    p.save();
    // Keeps the sky, the clouds and the wing inside the window; their shapes reach well past it
    // and would cover the cabin wall.
    p.setClipPath(window);
    p.fillRect(0, 0, S, S, vertical({{0, QColor(40, 110, 210)}, {0.7, QColor(140, 195, 245)}, {1, QColor(255, 255, 255)}}, 22, 170));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 26; ++i) {
        p.setBrush(QColor(255, 255, 255, int(uniform(150, 240))));
        p.drawEllipse(QPointF(uniform(30, 170), uniform(118, 175)), uniform(12, 26), uniform(6, 12));
    }
    QPainterPath wing;
    wing.moveTo(40, 128);
    wing.lineTo(160, 100);
    wing.lineTo(162, 106);
    wing.lineTo(40, 150);
    wing.closeSubpath();
    p.setBrush(vertical({{0, QColor(235, 238, 242)}, {1, QColor(170, 175, 185)}}, 100, 150));
    p.drawPath(wing);
    // Drops the clip, so that the frame can be stroked at its full width: its pen of 10 lies half
    // outside the window's outline.
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(245, 246, 248), 10));
    p.drawPath(window);
    p.setPen(QPen(QColor(160, 165, 175), 2));
    // The rectangle is 7 larger on each side than the window, which puts the thin line just
    // outside the frame, whose stroke reaches 5.
    p.drawRoundedRect(QRectF(33, 15, 126, 162), 60, 60);
}

void camera(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(70, 60, 80)}, {1, QColor(30, 26, 36)}}));
    glow(p, {140, 40}, 90, QColor(255, 210, 160, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 44));
    p.drawRoundedRect(QRectF(22, 62, 148, 92), 12, 12);
    p.setBrush(QColor(190, 192, 198));
    p.drawRoundedRect(QRectF(22, 62, 148, 26), 10, 10);
    // Squares off the lower corners of the rounded band above, leaving only its top corners round.
    p.drawRect(QRectF(22, 76, 148, 12));
    p.setBrush(QColor(40, 40, 44));
    p.drawRoundedRect(QRectF(70, 46, 52, 22), 5, 5);
    p.setBrush(QColor(210, 60, 50));
    p.drawEllipse(QPointF(150, 56), 6, 6);
    // lens
    const QPointF c(96, 114);
    p.setBrush(QColor(20, 20, 22));
    // The lens is a stack of discs with radii 38, 32 and 24, so what stays visible of the outer
    // two is a ring.
    p.drawEllipse(c, 38, 38);
    p.setBrush(QColor(70, 72, 80));
    p.drawEllipse(c, 32, 32);
    QRadialGradient glass(c + QPointF(-6, -8), 26);
    glass.setColorAt(0, QColor(90, 120, 200));
    glass.setColorAt(0.6, QColor(40, 40, 90));
    glass.setColorAt(1, QColor(10, 10, 20));
    p.setBrush(glass);
    p.drawEllipse(c, 24, 24);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(c + QPointF(-9, -10), 6, 4);
    p.setBrush(QColor(200, 120, 255, 90));
    p.drawEllipse(c + QPointF(8, 8), 4, 3);
}

void cars(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(250, 150, 90)}, {0.6, QColor(250, 200, 130)}, {1, QColor(120, 100, 110)}}));
    glow(p, {150, 80}, 40, QColor(255, 240, 190, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 70, 90));
    p.drawRect(QRectF(0, 100, S, 20));
    // The houses are 50 high and start 10 to 40 above y = 100, so their feet fall between 110 and
    // 140 and none floats above the strip. The road, filled next from 132, hides what hangs lower.
    for (int i = 0; i < 8; ++i)
        p.drawRect(QRectF(i * 26, 100 - uniform(10, 40), 18, 50));
    p.fillRect(QRectF(0, 132, S, 60), QColor(60, 60, 68));
    p.setBrush(QColor(240, 230, 200));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(i * 44, 170, 24, 3));
    // car
    QPainterPath body;
    body.moveTo(24, 150);
    body.lineTo(24, 134);
    body.cubicTo(30, 126, 50, 124, 58, 122);
    body.lineTo(78, 104);
    body.cubicTo(90, 98, 120, 98, 132, 104);
    body.lineTo(150, 122);
    body.cubicTo(162, 124, 170, 128, 170, 138);
    body.lineTo(170, 150);
    body.closeSubpath();
    p.setBrush(vertical({{0, QColor(230, 60, 60)}, {1, QColor(150, 20, 30)}}, 100, 150));
    p.drawPath(body);
    p.setBrush(QColor(170, 210, 240));
    QPainterPath glassPath;
    glassPath.moveTo(66, 122);
    glassPath.lineTo(82, 108);
    glassPath.lineTo(102, 106);
    glassPath.lineTo(102, 122);
    glassPath.closeSubpath();
    // A second closed outline in the same path. The space from x = 102 to 108 is left out and
    // shows the body's red as the pillar between the windows.
    glassPath.moveTo(108, 106);
    glassPath.lineTo(128, 108);
    glassPath.lineTo(142, 122);
    glassPath.lineTo(108, 122);
    glassPath.closeSubpath();
    p.drawPath(glassPath);
    for (double x : {58.0, 140.0}) {
        p.setBrush(QColor(25, 25, 28));
        // Centred on the body's lower edge and drawn after it, so the tyres cover the body where
        // they overlap it.
        p.drawEllipse(QPointF(x, 150), 15, 15);
        p.setBrush(QColor(190, 190, 196));
        p.drawEllipse(QPointF(x, 150), 7, 7);
    }
    p.setBrush(QColor(255, 240, 170));
    p.drawEllipse(QPointF(166, 134), 4, 3);
}

void city(QPainter& p)
{
    p.fillRect(0, 0, S, S, vertical({{0, QColor(20, 24, 60)}, {0.6, QColor(90, 60, 130)}, {1, QColor(230, 120, 110)}}));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(QColor(255, 255, 255, int(uniform(80, 200))));
        p.drawEllipse(QPointF(uniform(0, S), uniform(0, 70)), 0.8, 0.8);
    }
    for (int layer = 0; layer < 2; ++layer) {
        double x = -4;
        // Widths and gaps are random, so the number of buildings, and with it the number of random
        // draws, is not fixed.
        while (x < S) {
            const double w = uniform(16, 30);
            const double h = uniform(50, 120) - layer * 20;
            const double top = 160 - h;
            p.setBrush(layer == 0 ? QColor(50, 45, 85) : QColor(25, 22, 45));
            // The top is h above y = 160, while the rectangle goes on 40 below it. The water is
            // filled later and cuts the buildings off at 160.
            p.drawRect(QRectF(x, top, w, h + 40));
            // A grid of places for windows, 7 apart down and 6 across, of which about 30 percent
            // are lit in the back row and 45 percent in front. The limits keep the windows, 3 by
            // 3.5, above the water and at least 1 from the right wall.
            for (double wy = top + 5; wy < 156; wy += 7)
                for (double wx = x + 3; wx < x + w - 4; wx += 6)
                    if (uniform(0, 1) < (layer == 0 ? 0.3 : 0.45)) {
                        p.setBrush(QColor(255, int(uniform(200, 235)), int(uniform(120, 170)), layer == 0 ? 140 : 220));
                        p.drawRect(QRectF(wx, wy, 3, 3.5));
                        p.setBrush(layer == 0 ? QColor(50, 45, 85) : QColor(25, 22, 45));
                    }
            x += w + uniform(1, 4);
        }
    }
    p.fillRect(QRectF(0, 160, S, 32), vertical({{0, QColor(30, 30, 60)}, {1, QColor(10, 10, 30)}}, 160, S));
    for (int i = 0; i < 60; ++i) {
        p.setPen(QPen(QColor(255, 220, 150, int(uniform(40, 140))), 1));
        const double x = uniform(0, S), y = uniform(162, 190);
        p.drawLine(QPointF(x, y), QPointF(x + uniform(2, 6), y));
    }
}

// A little grain and softness, as a small photograph has.
void finish(QImage& image)
{
    std::normal_distribution<double> noise(0, 4.0);
    for (int y = 0; y < image.height(); ++y) {
        // Valid because main creates the image as Format_RGB32, with 32 bits to a pixel. Another
        // format would need another way in.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // One value for all three channels, so the grain changes the brightness and not the
            // tint.
            const double n = noise(rng);
            // qRgb keeps only the low 8 bits of a channel: without the limit, 250 + 8 = 258 would
            // wrap to 2 and leave a dark speck in a bright sky.
            const auto clamp = [](double v) { return int(std::clamp(v, 0.0, 255.0)); };
            line[x] = qRgb(clamp(qRed(line[x]) + n), clamp(qGreen(line[x]) + n), clamp(qBlue(line[x]) + n));
        }
    }
    // a vignette
    QPainter p(&image);
    // The radius is 144, so the picture is untouched up to 86 from the centre. The middle of an
    // edge, 96 away, gets black at alpha 12, and a corner, about 136 away, at 60.
    QRadialGradient v(QPointF(S / 2.0, S / 2.0), S * 0.75);
    v.setColorAt(0.6, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, 70));
    p.fillRect(image.rect(), v);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which chooses its platform plugin when it is constructed;
    // this way no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: make_photos OUTPUT_DIR\n");
        return 2;
    }
    const std::pair<const char*, std::function<void(QPainter&)>> scenes[] = {
        {"work", work},   {"warmth", warmth}, {"forest", forest}, {"sea", sea},       {"mountain", mountain}, {"tea", tea},
        {"bike", bike},   {"animal", animal}, {"travel", travel}, {"camera", camera}, {"cars", cars},         {"city", city},
    };
    // The first file that can't be written ends the run with 1; pictures saved before it stay in
    // the folder.
    for (const auto& [key, paint] : scenes) {
        QImage image(S, S, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends this painter before finish touches the pixels and opens a
            // painter of its own: an image can have only one active painter at a time.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            paint(p);
        }
        finish(image);
        const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/") + QString::fromLatin1(key) + QStringLiteral(".jpg");
        // The folder has to exist already, since save does not create it.
        if (!image.save(path, "JPEG", 84)) {
            fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
