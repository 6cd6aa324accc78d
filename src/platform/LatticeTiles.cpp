#include "platform/LatticeTiles.h"

#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>

namespace pf {

namespace {

// A tile covers whole cells at least this many device pixels each way, so that the stretch of
// a tile onto cells of a fractional size stays within about a sixtieth and pens keep their
// width.
constexpr double minimumTilePixels = 64;
// Past this the cells are so large that the few copies in view stroke faster than a tile.
constexpr double maximumTilePixels = 512;
// Cells of a fraction of a pixel would need very many copies in one tile.
constexpr long maximumTileCopies = 20000;
// Tiles kept: a drawing has a few patterns in a few colours at one scale.
constexpr std::size_t keptTiles = 8;
// Antialiasing reaches this far past a stroke.
constexpr double fringePixels = 1;
// The lattice's cells on the device must be square to within this (cosine of the angle
// between the steps).
constexpr double squareTolerance = 1e-3;

double lengthOf(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Two paths with the same elements at the same points, within the tolerance.
bool areNear(const QPainterPath& a, const QPainterPath& b, double tolerance)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const QPainterPath::Element& p = a.elementAt(i);
        const QPainterPath::Element& q = b.elementAt(i);
        if (p.type != q.type || !(std::abs(p.x - q.x) <= tolerance) ||
            !(std::abs(p.y - q.y) <= tolerance))
            return false;
    }
    return true;
}

// One way of a tile, in cells from its reference copy: the cells it spans, and the copies
// drawn into it. A tile of the lattice's inside spans whole cells and takes every copy that
// reaches them, so that it repeats; a tile of a band along the lattice's edge spans the band
// and takes only the copies of the lattice's edge that reach it.
struct TileAxis {
    double start = 0, cells = 1;
    int firstCopy = 0, lastCopy = 0;
    bool operator==(const TileAxis&) const = default;
};

// What a tile's pixels depend on: the copy as seen from its cell's corner, the steps, the
// device's scale and turn (its translation only moves the tile), the pen, antialiasing and
// the tile's two ways.
struct TileKey {
    QPainterPath copy;
    QPointF rowStep, columnStep;
    QTransform turn;
    QPen pen;
    bool antialias = true;
    TileAxis across, up;

    bool matches(const TileKey& other) const
    {
        const double tolerance = 1e-9 * std::max(lengthOf(rowStep), lengthOf(columnStep));
        return rowStep == other.rowStep && columnStep == other.columnStep && turn == other.turn &&
               pen == other.pen && antialias == other.antialias && across == other.across &&
               up == other.up && areNear(copy, other.copy, tolerance);
    }
};

struct Tile {
    TileKey key;
    QImage image;
};

std::deque<Tile>& keptTileList()
{
    thread_local std::deque<Tile> tiles;
    return tiles;
}

// The lattice's copies from `firstColumn`, `firstRow` to `lastColumn`, `lastRow`, laid.
PathChunks laidCopies(const PathLattice& lattice, int firstColumn, int lastColumn, int firstRow,
                      int lastRow)
{
    PathLattice part = lattice;
    const QPointF shift = lattice.rowStep * firstRow + lattice.columnStep * firstColumn;
    AffineTransform move;
    move.translateXBy(shift.x(), shift.y());
    part.firstCopy.transformUsingAffineTransform(move);
    part.origin += shift;
    part.rows = lastRow - firstRow;
    part.columns = lastColumn - firstColumn;
    return part.toPathChunks();
}

// Tile pixels to cells from the tile's reference copy.
QTransform tileToCells(const TileKey& key, QSize size)
{
    return QTransform(key.across.cells / size.width(), 0, 0, key.up.cells / size.height(),
                      key.across.start, key.up.start);
}

// The tile of the key, drawn now or kept from before, at the front of the kept ones. Its
// pixels are about the device's: `pixels` device pixels a cell each way.
const Tile& tileFor(const PathLattice& lattice, const BezierPath& attributes, TileKey key,
                    const QTransform& toCells, QSizeF pixels)
{
    std::deque<Tile>& tiles = keptTileList();
    const auto found = std::find_if(tiles.begin(), tiles.end(),
                                    [&](const Tile& tile) { return tile.key.matches(key); });
    if (found != tiles.end()) {
        std::rotate(tiles.begin(), found, found + 1);
        return tiles.front();
    }
    const QSize size(std::max(1, int(std::ceil(key.across.cells * pixels.width()))),
                     std::max(1, int(std::ceil(key.up.cells * pixels.height()))));
    Tile made;
    made.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    {
        QPainter painter(&made.image);
        painter.setTransform(toCells * tileToCells(key, size).inverted());
        GraphicsContext::Scope scope(painter, true);
        scope.context().setShouldAntialias(key.antialias);
        scope.context().setStrokeColor(key.pen.color());
        attributes.strokeConverted(laidCopies(lattice, key.across.firstCopy, key.across.lastCopy,
                                              key.up.firstCopy, key.up.lastCopy));
    }
    made.key = std::move(key);
    if (tiles.size() >= keptTiles)
        tiles.pop_back();
    tiles.push_front(std::move(made));
    return tiles.front();
}

// A stretch of the lattice one way, in cells from its origin: a band along its first or last
// copies, or its inside, with the copy the stretch's tile is reckoned from and its tile's
// way; a band of no tile (nullopt) is a corner's side.
struct Stretch {
    double from, to;
    int reference;
    TileAxis axis;
    bool band;
};

// The three stretches of a way of `count` + 1 copies whose stroke reaches from `low` to
// `high` cells from each copy's corner, with `pixels` device pixels a cell: inside the middle
// one every copy that reaches a point is one of the lattice's. Nullopt for a lattice too
// small for a middle stretch.
std::optional<std::array<Stretch, 3>> stretches(int count, double low, double high, double pixels)
{
    const double from = high - 1, to = count + 1 + low;
    if (!(from < to))
        return std::nullopt;
    const double least = minimumTilePixels / pixels;
    const int cells = std::max(1, int(std::ceil(least)));
    const Stretch first{
        low, from, 0,
        TileAxis{low, std::max(from - low, least), 0, std::min(count, int(std::floor(from - low)))},
        true};
    const Stretch middle{
        from, to, 0,
        TileAxis{0, double(cells), int(std::ceil(-high)), int(std::floor(cells - low))}, false};
    const Stretch last{to, count + high, count,
                       TileAxis{1 + low, std::max(high - 1 - low, least),
                                std::max(-count, int(std::ceil(1 + low - high))), 0},
                       true};
    return std::array<Stretch, 3>{first, middle, last};
}

} // namespace

bool strokeLatticeByTiles(const PathLattice& lattice, const BezierPath& attributes)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context || !context->screenShortcuts() || lattice.firstCopy.isEmpty())
        return false;
    const std::optional<QRectF> clip = context->clipBounds();
    if (!clip || clip->isEmpty())
        return false;

    const QTransform device = context->deviceTransform();
    const QPointF across = device.map(lattice.columnStep) - device.map(QPointF());
    const QPointF up = device.map(lattice.rowStep) - device.map(QPointF());
    const double acrossPixels = lengthOf(across), upPixels = lengthOf(up);
    if (!(acrossPixels > 0) || !(upPixels > 0) || !std::isfinite(acrossPixels * upPixels))
        return false;
    const double cosine = (across.x() * up.x() + across.y() * up.y()) / (acrossPixels * upPixels);
    if (!(std::abs(cosine) <= squareTolerance) || acrossPixels > maximumTilePixels ||
        upPixels > maximumTilePixels)
        return false;

    // Where the first copy's stroke reaches, in cells from the lattice's origin. On the screen
    // a line at most a pixel wide is drawn by a cosmetic pen, which reaches a pixel at most.
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    const QPen pen = attributes.pen(context->strokeColor(), deviceScale);
    const bool thin = pen.isCosmetic() || pen.widthF() * largestScale(device) <= 1;
    // A cosmetic pen carries its dashes on from one copy to the next, so that they depend on
    // the order the copies are stroked in: such lines are stroked.
    if (thin && pen.style() != Qt::SolidLine)
        return false;
    const double fringe = fringePixels / deviceScale;
    const QRectF points = lattice.firstCopy.controlPointBounds();
    const QRectF reach =
        (thin ? points : strokeBounds(points, pen)).adjusted(-fringe, -fringe, fringe, fringe);
    const QTransform fromCells(lattice.columnStep.x(), lattice.columnStep.y(), lattice.rowStep.x(),
                               lattice.rowStep.y(), lattice.origin.x(), lattice.origin.y());
    bool invertible = false;
    const QTransform toCells = fromCells.inverted(&invertible);
    if (!invertible)
        return false;
    const QRectF copyCells = toCells.map(QPolygonF(reach)).boundingRect();
    const QRectF clipCells = toCells.map(QPolygonF(*clip)).boundingRect();
    const auto columns =
        stretches(lattice.columns, copyCells.left(), copyCells.right(), acrossPixels);
    const auto rows = stretches(lattice.rows, copyCells.top(), copyCells.bottom(), upPixels);
    if (!columns || !rows)
        return false;
    for (const auto* way : {&*columns, &*rows}) {
        for (const Stretch& stretch : *way) {
            const double copies = stretch.axis.lastCopy - stretch.axis.firstCopy + 1.0;
            if (!(copies * std::ceil(minimumTilePixels / std::min(acrossPixels, upPixels) + 2) <=
                  double(maximumTileCopies)))
                return false;
        }
    }

    TileKey key;
    key.copy = lattice.firstCopy.toQPainterPath().translated(-lattice.origin);
    key.rowStep = lattice.rowStep;
    key.columnStep = lattice.columnStep;
    key.turn = QTransform(device.m11(), device.m12(), device.m21(), device.m22(), 0, 0);
    key.pen = pen;
    key.antialias = context->shouldAntialias();

    // Each piece of the lattice the clip shows: the inside and the bands along its edges from
    // tiles, the corners, where two bands meet, by stroking their few copies. The pieces meet
    // without antialiasing, so that each pixel is one piece's.
    for (const Stretch& column : *columns) {
        for (const Stretch& row : *rows) {
            const QRectF cells = QRectF(QPointF(column.from, row.from), QPointF(column.to, row.to))
                                     .intersected(clipCells);
            if (cells.isEmpty())
                continue;
            QPainterPath piece;
            piece.addPolygon(fromCells.map(QPolygonF(cells)));
            piece.closeSubpath();
            context->saveGraphicsState();
            context->setShouldAntialias(false);
            if (column.band && row.band) {
                context->clipToPath(piece);
                context->setShouldAntialias(key.antialias);
                attributes.strokeConverted(laidCopies(
                    lattice, column.reference + column.axis.firstCopy,
                    column.reference + column.axis.lastCopy, row.reference + row.axis.firstCopy,
                    row.reference + row.axis.lastCopy));
            } else {
                key.across = column.axis;
                key.up = row.axis;
                const Tile& tile =
                    tileFor(lattice, attributes, key, toCells, QSizeF(acrossPixels, upPixels));
                // The brush is laid in user space: tile pixels to cells, moved to the
                // reference copies, then to user space.
                QBrush brush(tile.image);
                brush.setTransform(tileToCells(tile.key, tile.image.size()) *
                                   QTransform::fromTranslate(column.reference, row.reference) *
                                   fromCells);
                // Lines drawn without antialiasing cover whole pixels: the tile's are taken as
                // they are.
                if (!key.antialias)
                    context->setImageInterpolation(ImageInterpolation::None);
                context->fillPath(piece, brush);
            }
            context->restoreGraphicsState();
        }
    }
    return true;
}

void forgetLatticeTiles()
{
    keptTileList().clear();
}

} // namespace pf
