#include "platform/LatticeTiles.h"

#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <functional>

namespace {

using pf::GraphicsContext;
using pf::LatticeStroke;

// The view, its user space's origin at its centre: many cells of the lattice show in it, so
// that tiles cost less than its copies.
constexpr QSize canvasPixels(960, 600);
// The part of the view the lattice is clipped to, in user units.
const QRectF clipped(4, 3, 90, 55);

// A motif in a 10 × 8 cell: a closed quadrilateral, and a line that runs out of the cell into
// the next one up and to the right, so that a tile must take it from its neighbours.
pf::BezierPath motif()
{
    pf::BezierPath path;
    path.moveToPoint({2, 2});
    path.lineToPoint({7, 3});
    path.lineToPoint({6, 6.5});
    path.lineToPoint({3, 5});
    path.closePath();
    path.moveToPoint({8, 4});
    path.lineToPoint({13, 9.5});
    return path;
}

// The motif laid on cells of 10 × 8 turned by `degrees` about the lattice's origin, `copies`
// a way.
pf::PathLattice lattice(double degrees, QPointF origin, int copies = 120,
                        const pf::BezierPath& shape = motif())
{
    pf::PathLattice laid;
    pf::AffineTransform place;
    place.translateXBy(origin.x(), origin.y());
    place.rotateByDegrees(degrees);
    laid.firstCopy = shape;
    laid.firstCopy.transformUsingAffineTransform(place);
    laid.origin = origin;
    const double r = degrees * M_PI / 180;
    laid.columnStep = {10 * std::cos(r), 10 * std::sin(r)};
    laid.rowStep = {-8 * std::sin(r), 8 * std::cos(r)};
    laid.rows = copies - 1;
    laid.columns = copies - 1;
    return laid;
}

// The lattice with its row step moved along its columns: cells that are no longer square.
pf::PathLattice skewed(QPointF rowStep, int copies)
{
    pf::PathLattice laid = lattice(0, {-8, -6}, copies);
    laid.rowStep = rowStep;
    return laid;
}

struct Drawing {
    double zoom = 1;        // device pixels a user unit
    double lineWidth = 0.5; // user units; 0 is a hairline
    std::vector<double> dash;
    bool antialias = true;
    QColor colour = QColor(20, 40, 160);
};

// The lattice drawn y-up into a white canvas at the zoom, clipped, by the screen's way (which
// `route` is told) or by stroking every copy (without `route`).
QImage drawn(const Drawing& drawing, const pf::PathLattice& laid, LatticeStroke* route)
{
    QImage image(canvasPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(image.width() / 2.0, image.height() / 2.0);
    painter.scale(drawing.zoom, -drawing.zoom);
    GraphicsContext::Scope scope(painter, true);
    GraphicsContext& context = scope.context();
    context.setShouldAntialias(drawing.antialias);
    context.setStrokeColor(drawing.colour);
    QPainterPath clip;
    clip.addRect(clipped);
    context.clipToPath(clip);
    pf::BezierPath attributes;
    attributes.setLineWidth(drawing.lineWidth);
    attributes.setLineDash(drawing.dash.data(), long(drawing.dash.size()), 0);
    if (route)
        *route = pf::strokeLatticeOnScreen(laid, attributes);
    else
        attributes.strokeConverted(laid.toPathChunks());
    return image;
}

// The ink (darkness, 0 to 1) of each pixel averaged over the square of `radius` pixels around
// it: resampling the tile moves a line by part of a pixel, which such an average hardly sees.
std::vector<double> blurredInk(const QImage& image, int radius)
{
    const int w = image.width(), h = image.height();
    std::vector<double> ink(std::size_t(w) * h), out(ink.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[std::size_t(y) * w + x] = 1 - qGray(image.pixel(x, y)) / 255.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            int count = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= w || py >= h)
                        continue;
                    sum += ink[std::size_t(py) * w + px];
                    ++count;
                }
            }
            out[std::size_t(y) * w + x] = sum / count;
        }
    }
    return out;
}

// The screen's picture agrees with the stroked one: the same ink in all (within 4 %), and
// everywhere the same ink nearby, within a tolerance that a line moved by a pixel keeps but a
// missing or doubled line, or one of another colour, does not. Only the clipped part and a few
// pixels around it are looked at.
::testing::AssertionResult samePicture(const QImage& screen, const QImage& stroked, double zoom)
{
    const QRect area = QRectF(canvasPixels.width() / 2.0 + clipped.left() * zoom,
                              canvasPixels.height() / 2.0 - clipped.bottom() * zoom,
                              clipped.width() * zoom, clipped.height() * zoom)
                           .toAlignedRect()
                           .adjusted(-3, -3, 3, 3)
                           .intersected(QRect(QPoint(), canvasPixels));
    const std::vector<double> a = blurredInk(screen.copy(area), 1);
    const std::vector<double> b = blurredInk(stroked.copy(area), 1);
    double inkA = 0, inkB = 0, worst = 0;
    QPoint worstAt;
    for (std::size_t i = 0; i < a.size(); ++i) {
        inkA += a[i];
        inkB += b[i];
        if (std::abs(a[i] - b[i]) > worst) {
            worst = std::abs(a[i] - b[i]);
            worstAt = area.topLeft() + QPoint(int(i % area.width()), int(i / area.width()));
        }
    }
    if (!(inkB > 10))
        return ::testing::AssertionFailure() << "the stroked picture shows almost nothing";
    if (std::abs(inkA - inkB) > 0.04 * inkB || worst > 0.2)
        return ::testing::AssertionFailure()
               << "ink " << inkA << " on screen, " << inkB << " stroked; the worst pixel "
               << "differs by " << worst << " at (" << worstAt.x() << ", " << worstAt.y() << ")";
    return ::testing::AssertionSuccess();
}

// Lines drawn without antialiasing cover whole pixels in their full colour.
::testing::AssertionResult twoColours(const QImage& picture, QColor colour)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (p != qRgb(255, 255, 255) && p != colour.rgb())
                return ::testing::AssertionFailure()
                       << "a pixel of another colour at (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

const char* nameOf(LatticeStroke route)
{
    switch (route) {
    case LatticeStroke::Declined:
        return "declined";
    case LatticeStroke::FromTiles:
        return "from tiles";
    case LatticeStroke::CopiesInView:
        return "the copies in view";
    }
    return "?";
}

struct Case {
    const char* name;
    pf::PathLattice laid;
    Drawing drawing;
    LatticeStroke route;
};

// Each case drawn by the screen's way that it is expected to take, and the picture it draws,
// drawn a second time (from what was kept), against every copy stroked.
void expectTheStrokedPicture(const Case& row)
{
    SCOPED_TRACE(row.name);
    LatticeStroke route = LatticeStroke::Declined;
    const QImage screen = drawn(row.drawing, row.laid, &route);
    EXPECT_STREQ(nameOf(route), nameOf(row.route));
    const QImage stroked = drawn(row.drawing, row.laid, nullptr);
    EXPECT_TRUE(samePicture(screen, stroked, row.drawing.zoom));
    if (!row.drawing.antialias) {
        EXPECT_TRUE(twoColours(screen, row.drawing.colour));
    }
    EXPECT_EQ(drawn(row.drawing, row.laid, &route), screen);
}

Drawing with(std::function<void(Drawing&)> change)
{
    Drawing drawing;
    change(drawing);
    return drawing;
}

} // namespace

TEST(LatticeTiles, TiledCopiesDrawTheSamePictureAsStrokedOnes)
{
    const auto tiles = LatticeStroke::FromTiles;
    const Case rows[] = {
        {"cells of 3.5 pixels, hairlines", lattice(0, {-9, -7}), with([](Drawing& d) {
             d.zoom = 0.35;
             d.lineWidth = 0;
         }),
         tiles},
        {"cells of 10 pixels, wide lines", lattice(0, {-8.3, -6.1}),
         with([](Drawing& d) { d.lineWidth = 0.8; }), tiles},
        {"cells of 25 pixels, dashed", lattice(0, {-7.5, -5.5}), with([](Drawing& d) {
             d.zoom = 2.5;
             d.dash = {2, 1};
         }),
         tiles},
        {"cells of 25 pixels, without antialiasing", lattice(0, {-7.5, -5.5}), with([](Drawing& d) {
             d.zoom = 2.5;
             d.lineWidth = 0.3;
             d.antialias = false;
         }),
         tiles},
        {"cells of 33 pixels, dashed", lattice(0, {-8, -7.2}), with([](Drawing& d) {
             d.zoom = 3.3;
             d.lineWidth = 0.4;
             d.dash = {1.5, 0.7, 0.3, 0.7};
         }),
         tiles},
        {"the clip reaches past the last copies", lattice(0, {-500, -400}, 55),
         with([](Drawing& d) {
             d.zoom = 1.3;
             d.lineWidth = 0.3;
         }),
         tiles},
        {"the clip begins before the first copy", lattice(0, {6, 5}), with([](Drawing& d) {
             d.zoom = 1.3;
             d.lineWidth = 0.8;
         }),
         tiles},
        {"a lattice turned by 30 degrees", lattice(30, {-4, -56}), with([](Drawing& d) {
             d.zoom = 1.7;
             d.lineWidth = 0.4;
         }),
         tiles},
        {"a lattice turned by 90 degrees and dashed", lattice(90, {100, -7}), with([](Drawing& d) {
             d.zoom = 2.2;
             d.lineWidth = 0.6;
             d.dash = {3, 1};
         }),
         tiles},
        // Each copy starts its dash anew, as print shows it, whatever the pen's width.
        {"dashed hairlines", lattice(0, {-8, -6}), with([](Drawing& d) {
             d.zoom = 2.5;
             d.lineWidth = 0;
             d.dash = {1.5, 0.7};
         }),
         tiles},
        {"dashed lines thinner than a pixel", lattice(0, {-8, -6}), with([](Drawing& d) {
             d.lineWidth = 0.5;
             d.dash = {2.5, 1.5};
         }),
         tiles},
        {"a skewed lattice of hairlines", skewed({4, 8}, 120), with([](Drawing& d) {
             d.zoom = 2;
             d.lineWidth = 0;
         }),
         tiles},
        {"a skewed lattice of wide dashed lines", skewed({-3, 8}, 120), with([](Drawing& d) {
             d.zoom = 2;
             d.lineWidth = 0.7;
             d.dash = {2, 1};
         }),
         tiles},
    };
    for (const Case& row : rows)
        expectTheStrokedPicture(row);
}

// The fault: a motif reaching far past its cell made band tiles of tens of megabytes, each
// drawn in a second or more, where its few copies in view stroke in a few milliseconds.
TEST(LatticeTiles, WhereTheCopiesInViewCostLessThanTilesTheyAreStroked)
{
    pf::BezierPath longMotif = motif();
    longMotif.moveToPoint({1, 1});
    longMotif.lineToPoint({401, 7});
    const auto copies = LatticeStroke::CopiesInView;
    const Case rows[] = {
        {"cells larger than a tile", lattice(0, {-8, -6}), with([](Drawing& d) { d.zoom = 60; }),
         copies},
        {"a motif reaching forty cells, a cell 400 pixels", lattice(0, {-8, -6}, 60, longMotif),
         with([](Drawing& d) {
             d.zoom = 40;
             d.lineWidth = 0;
         }),
         copies},
    };
    for (const Case& row : rows)
        expectTheStrokedPicture(row);
}

// The caller keeps the whole lattice laid: where most of it shows and tiles cannot stand for
// it, or cost more than its few copies, it strokes them itself.
TEST(LatticeTiles, WhereTheCallerIsToStrokeTheCopiesNothingIsDrawn)
{
    const struct {
        const char* name;
        pf::PathLattice laid;
        Drawing drawing;
    } rows[] = {
        {"a few copies, all in view", lattice(0, {10, 8}, 4), Drawing{}},
        {"a few copies of a skewed lattice, all in view", skewed({9.5, 3}, 3), Drawing{}},
        {"cells of a fifth of a pixel, all in view", lattice(0, {10, 8}, 5), with([](Drawing& d) {
             d.zoom = 0.02;
             d.lineWidth = 0;
         })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LatticeStroke route = LatticeStroke::FromTiles;
        const QImage image = drawn(row.drawing, row.laid, &route);
        EXPECT_STREQ(nameOf(route), nameOf(LatticeStroke::Declined));
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
    }
}

// The tiles kept stay between drawings: a tile made for one drawing must not be taken for one
// that differs from it in any one thing its pixels depend on, nor refused where the lattice
// has only moved.
TEST(LatticeTiles, AKeptTileIsTakenOnlyForTheSamePixels)
{
    // Hairlines, which keep their width at any zoom: a tile stretched to another zoom would
    // show them wider or thinner.
    const pf::PathLattice plain = lattice(0, {-7.5, -5.5});
    const Drawing first = with([](Drawing& d) {
        d.zoom = 2.5;
        d.lineWidth = 0;
    });
    const auto changed = [&](const std::function<void(Drawing&)>& change) {
        Drawing drawing = first;
        change(drawing);
        return drawing;
    };
    pf::PathLattice longerSteps = plain;
    longerSteps.columnStep = {10.5, 0};
    pf::PathLattice movedMotif = plain;
    pf::AffineTransform nudge;
    nudge.translateXBy(0.6, -0.4);
    movedMotif.firstCopy.transformUsingAffineTransform(nudge);
    const auto tiles = LatticeStroke::FromTiles;
    const Case rows[] = {
        {"another colour", plain, changed([](Drawing& d) { d.colour = QColor(200, 30, 30); }),
         tiles},
        {"another zoom", plain, changed([](Drawing& d) { d.zoom = 2.15; }), tiles},
        {"another line width", plain, changed([](Drawing& d) { d.lineWidth = 1.2; }), tiles},
        {"dashed", plain, changed([](Drawing& d) {
             d.dash = {1, 1};
         }),
         tiles},
        {"without antialiasing", plain, changed([](Drawing& d) { d.antialias = false; }), tiles},
        {"turned a quarter", lattice(90, {100, -7}), first, tiles},
        {"longer steps", longerSteps, first, tiles},
        {"the motif moved in its cell", movedMotif, first, tiles},
        {"the whole lattice moved by part of a cell", lattice(0, {-3.2, -1.9}), first, tiles},
    };
    for (const Case& row : rows) {
        LatticeStroke route = LatticeStroke::Declined;
        drawn(first, plain, &route);
        ASSERT_EQ(route, tiles);
        expectTheStrokedPicture(row);
    }
}

TEST(LatticeTiles, PrintersPdfAndPicturesKeepTheExactLines)
{
    const pf::PathLattice laid = lattice(0, {-8, -6});
    pf::BezierPath attributes;
    attributes.setLineWidth(0.3);
    QPainterPath clip;
    clip.addRect(clipped);

    // A printer (and a PDF writer, a device of the same kind) is drawn to without screen
    // shortcuts, whatever the drawing is meant for.
    RecordingDevice printer(QInternal::Printer);
    {
        QPainter painter(&printer);
        GraphicsContext::Scope scope(painter, true);
        scope.context().clipToPath(clip);
        EXPECT_EQ(pf::strokeLatticeOnScreen(laid, attributes), LatticeStroke::Declined);
    }
    EXPECT_TRUE(printer.painted().empty());

    // A picture of a drawing (an image not meant for the screen).
    QImage image(canvasPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        GraphicsContext::Scope scope(image);
        scope.context().clipToPath(clip);
        EXPECT_EQ(pf::strokeLatticeOnScreen(laid, attributes), LatticeStroke::Declined);
    }
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}
