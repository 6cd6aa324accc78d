#include "platform/LatticeTiles.h"

#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

namespace {

using pf::GraphicsContext;

constexpr QSize canvasPixels(320, 200);
// The part of the canvas the lattice is clipped to, in user units.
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

// The motif laid on cells of 10 × 8 turned by `degrees` about the lattice's origin, enough of
// them to cover the clipped part with a cell to spare on every side.
pf::PathLattice lattice(double degrees, QPointF origin)
{
    pf::PathLattice laid;
    pf::AffineTransform place;
    place.translateXBy(origin.x(), origin.y());
    place.rotateByDegrees(degrees);
    laid.firstCopy = motif();
    laid.firstCopy.transformUsingAffineTransform(place);
    laid.origin = origin;
    const double r = degrees * M_PI / 180;
    laid.columnStep = {10 * std::cos(r), 10 * std::sin(r)};
    laid.rowStep = {-8 * std::sin(r), 8 * std::cos(r)};
    laid.rows = 22;
    laid.columns = 22;
    return laid;
}

struct Case {
    const char* name;
    double zoom; // device pixels a user unit
    double degrees;
    QPointF origin;
    double lineWidth; // user units; 0 is a hairline
    std::vector<double> dash;
    bool antialias;
};

// The lattice drawn y-up into a white canvas at the zoom, clipped, by tiles or by stroking
// every copy; whether the tiles drew it.
QImage drawn(const Case& row, const pf::PathLattice& laid, bool byTiles, bool& tiled)
{
    QImage image(canvasPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, image.height());
    painter.scale(row.zoom, -row.zoom);
    GraphicsContext::Scope scope(painter, true);
    GraphicsContext& context = scope.context();
    context.setShouldAntialias(row.antialias);
    context.setStrokeColor(QColor(20, 40, 160));
    QPainterPath clip;
    clip.addRect(clipped);
    context.clipToPath(clip);
    pf::BezierPath attributes;
    attributes.setLineWidth(row.lineWidth);
    attributes.setLineDash(row.dash.data(), long(row.dash.size()), 0);
    tiled = byTiles && pf::strokeLatticeByTiles(laid, attributes);
    if (!byTiles)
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

// The tiled picture agrees with the stroked one: the same ink in all (within 4 %), and
// everywhere the same ink nearby, within a tolerance that a line moved by a pixel keeps
// but a missing or doubled line does not.
::testing::AssertionResult samePicture(const QImage& tiled, const QImage& stroked)
{
    const std::vector<double> a = blurredInk(tiled, 1), b = blurredInk(stroked, 1);
    double inkA = 0, inkB = 0, worst = 0;
    QPoint worstAt;
    for (std::size_t i = 0; i < a.size(); ++i) {
        inkA += a[i];
        inkB += b[i];
        if (std::abs(a[i] - b[i]) > worst) {
            worst = std::abs(a[i] - b[i]);
            worstAt = QPoint(int(i % tiled.width()), int(i / tiled.width()));
        }
    }
    if (!(inkB > 10))
        return ::testing::AssertionFailure() << "the stroked picture shows almost nothing";
    if (std::abs(inkA - inkB) > 0.04 * inkB || worst > 0.2)
        return ::testing::AssertionFailure()
               << "ink " << inkA << " tiled, " << inkB << " stroked; the worst pixel differs by "
               << worst << " at (" << worstAt.x() << ", " << worstAt.y() << ")";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(LatticeTiles, TiledCopiesDrawTheSamePictureAsStrokedOnes)
{
    const Case rows[] = {
        {"cells of 3.5 pixels, hairlines", 0.35, 0, {-9, -7}, 0, {}, true},
        {"cells of 10 pixels, wide lines", 1, 0, {-8.3, -6.1}, 0.8, {}, true},
        {"cells of 25 pixels, dashed", 2.5, 0, {-7.5, -5.5}, 0.5, {2, 1}, true},
        {"cells of 25 pixels, without antialiasing", 2.5, 0, {-7.5, -5.5}, 0.3, {}, false},
        {"cells of 33 pixels, dashed", 3.3, 0, {-8, -7.2}, 0.4, {1.5, 0.7, 0.3, 0.7}, true},
        {"the clip reaches past the last copies", 1.3, 0, {-40, -30}, 0.3, {}, true},
        {"the clip begins before the first copy", 1.3, 0, {6, 5}, 0.8, {}, true},
        {"a lattice turned by 30 degrees", 1.7, 30, {-4, -56}, 0.4, {}, true},
        {"a lattice turned by 90 degrees and dashed", 2.2, 90, {100, -7}, 0.6, {3, 1}, true},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::PathLattice laid = lattice(row.degrees, row.origin);
        pf::forgetLatticeTiles();
        bool tiled = false, unused = false;
        const QImage byTiles = drawn(row, laid, true, tiled);
        ASSERT_TRUE(tiled) << "the tiles refused the lattice";
        const QImage stroked = drawn(row, laid, false, unused);
        EXPECT_TRUE(samePicture(byTiles, stroked));
        // The tile kept draws the same again.
        EXPECT_EQ(drawn(row, laid, true, tiled), byTiles);
    }
}

TEST(LatticeTiles, WhereATileCannotStandForTheCopiesNothingIsDrawn)
{
    const Case plain{"plain", 1, 0, {-8, -6}, 0.5, {}, true};
    Case huge = plain;
    huge.zoom = 60;
    Case dashedHairline = plain;
    dashedHairline.lineWidth = 0;
    dashedHairline.dash = {1.5, 0.7};
    pf::PathLattice skewed = lattice(0, {-8, -6});
    skewed.rowStep = {4, 8};
    const struct {
        const char* name;
        pf::PathLattice laid;
        Case drawing;
    } rows[] = {
        {"a skewed lattice", skewed, plain},
        {"cells larger than a tile", lattice(0, {-8, -6}), huge},
        // A cosmetic pen carries its dashes on from one copy to the next.
        {"dashed hairlines", lattice(0, {-8, -6}), dashedHairline},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool tiled = true;
        const QImage image = drawn(row.drawing, row.laid, true, tiled);
        EXPECT_FALSE(tiled);
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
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
        EXPECT_FALSE(pf::strokeLatticeByTiles(laid, attributes));
    }
    EXPECT_TRUE(printer.painted().empty());

    // A picture of a drawing (an image not meant for the screen).
    QImage image(canvasPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        GraphicsContext::Scope scope(image);
        scope.context().clipToPath(clip);
        EXPECT_FALSE(pf::strokeLatticeByTiles(laid, attributes));
    }
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}
