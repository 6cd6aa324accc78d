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
#include <climits>
#include <cmath>
#include <deque>
#include <optional>
#include <vector>

namespace pf {

namespace {

// A tile covers whole cells at least this many device pixels each way, so that the stretch of
// a tile onto cells of a fractional size stays within about a sixtieth and pens keep their
// width.
constexpr double minimumTilePixels = 64;
// Past this the cells are so large that the few copies in view stroke faster than a tile.
constexpr double maximumTilePixels = 512;
// Cells of a fraction of a pixel would need very many copies in one tile.
constexpr double maximumTileCopies = 20000;
// The tiles kept, in bytes: a drawing has a few patterns in a few colours at one scale, each
// tile a few hundred pixels a side, but the bands along a lattice's edges grow with the reach
// of its motif. Tiles that would not fit are not made: their copies are stroked.
constexpr qsizetype keptTileBytes = qsizetype(32) << 20;
// And in number, for the search among them: a lattice is drawn from five tiles at most.
constexpr std::size_t keptTileCount = 32;
// Antialiasing reaches this far past a stroke.
constexpr double fringePixels = 1;
// The lattice's cells on the device are square to within this (cosine of the angle between
// the steps): their rows are taken as upright, which shears a pen in the tile by at most as
// much.
constexpr double squareTolerance = 1e-3;
// A copy's reach is taken on a grid of this many steps a cell, outwards: the lattices of two
// shapes reckon it from their own origins and differ in the last bits, and would otherwise
// never share a tile.
constexpr double reachSteps = 256;
// What making a tile costs against stroking: device pixels of a tile made for the cost of one
// path element stroked (about 1 ns a pixel to clear, fill and resample; 30 ns an element
// stroked by a cosmetic pen, several times that by a wide one).
constexpr double pixelsPerThinElement = 30;
constexpr double pixelsPerWideElement = 150;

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

// Copies from `first` to `last`; none when first > last.
struct CopyRange {
    int first = 0, last = -1;
    double count() const { return first <= last ? last - first + 1.0 : 0.0; }
    CopyRange intersected(CopyRange other) const
    {
        return {std::max(first, other.first), std::min(last, other.last)};
    }
};

// The copies whose reach (`low` to `high` from each copy) meets `from` to `to`.
CopyRange copiesReaching(double from, double to, double low, double high)
{
    const double first = std::ceil(from - high), last = std::floor(to - low);
    if (!(first <= last) || !(std::abs(first) < INT_MAX / 2) || !(std::abs(last) < INT_MAX / 2))
        return {};
    return {int(first), int(last)};
}

// A tile's pixels are laid in strip coordinates: along the lattice's columns in cells, and
// across them in rows, so that a copy of column c and row r sits at (c + lean × r, r), where
// lean is the part of the row step that runs along the columns. The two ways are square on the
// device whatever the lattice's skew, so that a tile's lines are drawn as the device draws
// them. A strip of whole rows repeats along the columns; the next strip is the same moved by
// its rows' lean.
QTransform cellsToStrips(double lean)
{
    return QTransform(1, 0, lean, 1, 0, 0);
}

// What a tile's pixels depend on: the copy as seen from its cell's corner, the steps, the
// device's scale and turn (its translation only moves the tile), the pen, antialiasing, the
// part of the strips the tile covers from its reference copy, and the copies drawn into it,
// in cells from that copy.
struct TileKey {
    QPainterPath copy;
    QPointF rowStep, columnStep;
    QTransform turn;
    QPen pen;
    bool antialias = true;
    QRectF window;
    CopyRange columns, rows;

    bool matches(const TileKey& other) const
    {
        const double tolerance = 1e-9 * std::max(lengthOf(rowStep), lengthOf(columnStep));
        return rowStep == other.rowStep && columnStep == other.columnStep && turn == other.turn &&
               pen == other.pen && antialias == other.antialias && window == other.window &&
               columns.first == other.columns.first && columns.last == other.columns.last &&
               rows.first == other.rows.first && rows.last == other.rows.last &&
               areNear(copy, other.copy, tolerance);
    }
};

struct Tile {
    TileKey key;
    QImage image;
};

// The tiles kept, the last used first, and their bytes.
struct KeptTiles {
    std::deque<Tile> tiles;
    qsizetype bytes = 0;
};

KeptTiles& keptTiles()
{
    thread_local KeptTiles kept;
    return kept;
}

// The lattice's copies from `columns` and `rows`, laid.
PathChunks laidCopies(const PathLattice& lattice, CopyRange columns, CopyRange rows)
{
    PathLattice part = lattice;
    const QPointF shift = lattice.rowStep * rows.first + lattice.columnStep * columns.first;
    AffineTransform move;
    move.translateXBy(shift.x(), shift.y());
    part.firstCopy.transformUsingAffineTransform(move);
    part.origin += shift;
    part.rows = rows.last - rows.first;
    part.columns = columns.last - columns.first;
    return part.toPathChunks();
}

// How a tile's pixels lie in the strips: `pixels` device pixels a unit of the strips each way,
// and the tile's rows and columns turned as the device's are, as far as a quarter turn and a
// mirror can: the painter's cosmetic dashes depend on which way a line runs on the device, so
// that a tile mirrored against the device would dash its lines elsewhere.
struct TileGrid {
    QSizeF pixels;
    bool swapped = false;                       // the tile's columns run across the strips' rows
    bool flipAlong = false, flipAcross = false; // the strips' ways run backwards in the tile

    QSize size(const QRectF& window) const
    {
        const int along = std::max(1, int(std::ceil(window.width() * pixels.width())));
        const int across = std::max(1, int(std::ceil(window.height() * pixels.height())));
        return swapped ? QSize(across, along) : QSize(along, across);
    }
    // Tile pixels to strip coordinates from the tile's reference copy.
    QTransform toStrips(const QRectF& window, QSize size) const
    {
        const double along =
            (flipAlong ? -1 : 1) * window.width() / (swapped ? size.height() : size.width());
        const double across =
            (flipAcross ? -1 : 1) * window.height() / (swapped ? size.width() : size.height());
        const double s = flipAlong ? window.right() : window.left();
        const double r = flipAcross ? window.bottom() : window.top();
        return swapped ? QTransform(0, across, along, 0, s, r)
                       : QTransform(along, 0, 0, across, s, r);
    }
};

// The tile of the key, drawn now or kept from before, at the front of the kept ones.
const Tile& tileFor(const PathLattice& lattice, const BezierPath& attributes, TileKey key,
                    const QTransform& toStrips, const TileGrid& grid)
{
    KeptTiles& kept = keptTiles();
    const auto found = std::find_if(kept.tiles.begin(), kept.tiles.end(),
                                    [&](const Tile& tile) { return tile.key.matches(key); });
    if (found != kept.tiles.end()) {
        std::rotate(kept.tiles.begin(), found, found + 1);
        return kept.tiles.front();
    }
    const QSize size = grid.size(key.window);
    Tile made;
    made.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    {
        QPainter painter(&made.image);
        painter.setTransform(toStrips * grid.toStrips(key.window, size).inverted());
        GraphicsContext::Scope scope(painter, true);
        scope.context().setShouldAntialias(key.antialias);
        scope.context().setStrokeColor(key.pen.color());
        attributes.strokeConverted(laidCopies(lattice, key.columns, key.rows));
    }
    made.key = std::move(key);
    kept.bytes += made.image.sizeInBytes();
    kept.tiles.push_front(std::move(made));
    while ((kept.bytes > keptTileBytes || kept.tiles.size() > keptTileCount) &&
           kept.tiles.size() > 1) {
        kept.bytes -= kept.tiles.back().image.sizeInBytes();
        kept.tiles.pop_back();
    }
    return kept.tiles.front();
}

// A stretch of the lattice one way, in cells from its origin: a band along its first or last
// copies, or its inside, with the copy its tiles are reckoned from, the part of that way its
// tiles cover and the copies they may take (all that reach them inside, the lattice's own
// along a band).
struct Stretch {
    double from, to;
    int reference;
    double start, length;
    CopyRange copies;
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
    const double cells = std::max(1.0, std::ceil(least));
    // A band's tile is at least as large as the inside's, but takes only the copies that reach
    // the band.
    const Stretch first{low,
                        from,
                        0,
                        low,
                        std::max(from - low, least),
                        {0, std::min(count, int(std::floor(from - low)))},
                        true};
    const Stretch middle{from, to, 0, 0, cells, {INT_MIN / 2, INT_MAX / 2}, false};
    const Stretch last{to,
                       count + high,
                       count,
                       1 + low,
                       std::max(high - 1 - low, least),
                       {std::max(-count, int(std::ceil(1 + low - high))), 0},
                       true};
    return std::array<Stretch, 3>{first, middle, last};
}

// A piece of the lattice: its cells, and the stretches it lies in each way. The inside and
// the bands along the edges are drawn from tiles; the corners, where two bands meet, by
// stroking their few copies.
struct Piece {
    QRectF cells;
    const Stretch* column;
    const Stretch* row;
    bool tiled() const { return !(column->band && row->band); }
};

} // namespace

LatticeStroke strokeLatticeOnScreen(const PathLattice& lattice, const BezierPath& attributes)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context || !context->screenShortcuts() || lattice.firstCopy.isEmpty())
        return LatticeStroke::Declined;
    const std::optional<QRectF> clip = context->clipBounds();
    if (!clip || clip->isEmpty())
        return LatticeStroke::Declined;

    const QTransform device = context->deviceTransform();
    const QPointF across = device.map(lattice.columnStep) - device.map(QPointF());
    const QPointF up = device.map(lattice.rowStep) - device.map(QPointF());
    const double acrossPixels = lengthOf(across), upPixels = lengthOf(up);
    if (!(acrossPixels > 0) || !(upPixels > 0) || !std::isfinite(acrossPixels * upPixels))
        return LatticeStroke::Declined;
    const double along = across.x() * up.x() + across.y() * up.y();
    const double lean = std::abs(along / (acrossPixels * upPixels)) <= squareTolerance
                            ? 0
                            : along / (acrossPixels * acrossPixels);
    const double rowPixels = lengthOf(up - across * lean);
    if (!(rowPixels > 0))
        return LatticeStroke::Declined;

    // Where the first copy's stroke reaches, in cells from the lattice's origin and in strips.
    // On the screen a line at most a pixel wide is drawn by a cosmetic pen, which reaches a
    // pixel at most.
    const double deviceScale = std::sqrt(std::abs(device.determinant()));
    const QPen pen = attributes.pen(context->strokeColor(), deviceScale);
    const bool thin = pen.isCosmetic() || pen.widthF() * largestScale(device) <= 1;
    const double fringe = fringePixels / deviceScale;
    const QRectF points = lattice.firstCopy.controlPointBounds();
    const QRectF reach =
        (thin ? points : strokeBounds(points, pen)).adjusted(-fringe, -fringe, fringe, fringe);
    const QTransform fromCells(lattice.columnStep.x(), lattice.columnStep.y(), lattice.rowStep.x(),
                               lattice.rowStep.y(), lattice.origin.x(), lattice.origin.y());
    bool invertible = false;
    const QTransform toCells = fromCells.inverted(&invertible);
    if (!invertible)
        return LatticeStroke::Declined;
    const auto outwards = [](const QRectF& r) {
        return QRectF(QPointF(std::floor(r.left() * reachSteps + 1e-3) / reachSteps,
                              std::floor(r.top() * reachSteps + 1e-3) / reachSteps),
                      QPointF(std::ceil(r.right() * reachSteps - 1e-3) / reachSteps,
                              std::ceil(r.bottom() * reachSteps - 1e-3) / reachSteps));
    };
    const QRectF copyCells = outwards(toCells.map(QPolygonF(reach)).boundingRect());
    const QRectF copyStrips =
        outwards((toCells * cellsToStrips(lean)).map(QPolygonF(reach)).boundingRect());
    const QRectF clipCells = toCells.map(QPolygonF(*clip)).boundingRect();
    // The view is the device's whole viewport, not the part drawn now, so that the strips a
    // scroll exposes are drawn the way the rest of the view was.
    const QRectF viewCells =
        toCells.map(device.inverted().map(QPolygonF(QRectF(context->painter().viewport()))))
            .boundingRect();

    const CopyRange allColumns{0, lattice.columns}, allRows{0, lattice.rows};
    const CopyRange shownColumns =
        copiesReaching(clipCells.left(), clipCells.right(), copyCells.left(), copyCells.right())
            .intersected(allColumns);
    const CopyRange shownRows =
        copiesReaching(clipCells.top(), clipCells.bottom(), copyCells.top(), copyCells.bottom())
            .intersected(allRows);
    if (shownColumns.count() == 0 || shownRows.count() == 0)
        return LatticeStroke::CopiesInView;
    const double viewCopies =
        copiesReaching(viewCells.left(), viewCells.right(), copyCells.left(), copyCells.right())
            .intersected(allColumns)
            .count() *
        copiesReaching(viewCells.top(), viewCells.bottom(), copyCells.top(), copyCells.bottom())
            .intersected(allRows)
            .count();
    const double elements = double(lattice.firstCopy.elementCount());

    // The tile of a piece: the part of the strips it covers from its reference copy (a band
    // across leaning rows covers the band at each of them) and the copies that reach it.
    const auto windowOf = [&](const Stretch& column, const Stretch& row) {
        const double leanLow = std::min(lean * row.start, lean * (row.start + row.length));
        const double leanHigh = std::max(lean * row.start, lean * (row.start + row.length));
        return column.band ? QRectF(column.start + leanLow, row.start,
                                    column.length + leanHigh - leanLow, row.length)
                           : QRectF(column.start, row.start, column.length, row.length);
    };
    const auto keyOf = [&](TileKey key, const Stretch& column, const Stretch& row) {
        key.window = windowOf(column, row);
        key.rows = copiesReaching(key.window.top(), key.window.bottom(), copyCells.top(),
                                  copyCells.bottom())
                       .intersected(row.copies);
        // A copy's column reaches the window in the strips from where its row's lean puts it.
        const double leanLow = std::min(lean * key.rows.first, lean * key.rows.last);
        const double leanHigh = std::max(lean * key.rows.first, lean * key.rows.last);
        key.columns = copiesReaching(key.window.left() - leanHigh, key.window.right() - leanLow,
                                     copyStrips.left(), copyStrips.right())
                          .intersected(column.copies);
        return key;
    };

    // The copies that reach a corner's cells.
    const auto cornerColumns = [&](const QRectF& cells) {
        return copiesReaching(cells.left(), cells.right(), copyCells.left(), copyCells.right())
            .intersected(allColumns);
    };
    const auto cornerRows = [&](const QRectF& cells) {
        return copiesReaching(cells.top(), cells.bottom(), copyCells.top(), copyCells.bottom())
            .intersected(allRows);
    };

    // Whether tiles can stand for the copies, and what the pieces the view shows would cost
    // drawn so: the tiles' pixels made, the copies drawn into them and the corners' copies.
    const auto columns =
        stretches(lattice.columns, copyCells.left(), copyCells.right(), acrossPixels);
    const auto rows = stretches(lattice.rows, copyCells.top(), copyCells.bottom(), rowPixels);
    // The strips' ways on the device: along the columns, and across them up the rows.
    const QPointF acrossRows = up - across * lean;
    TileGrid grid{QSizeF(acrossPixels, rowPixels)};
    grid.swapped = std::abs(across.x()) < std::abs(across.y());
    grid.flipAlong = (grid.swapped ? across.y() : across.x()) < 0;
    grid.flipAcross = (grid.swapped ? acrossRows.x() : acrossRows.y()) < 0;
    // A thin dashed line of a lattice turned on the device runs another way in the tile, where
    // its dashes would fall elsewhere.
    const bool upright = grid.swapped ? std::abs(across.x()) <= squareTolerance * acrossPixels &&
                                            std::abs(acrossRows.y()) <= squareTolerance * rowPixels
                                      : std::abs(across.y()) <= squareTolerance * acrossPixels &&
                                            std::abs(acrossRows.x()) <= squareTolerance * rowPixels;
    bool tiles = acrossPixels <= maximumTilePixels && rowPixels <= maximumTilePixels && columns &&
                 rows && (upright || !thin || pen.style() == Qt::SolidLine);
    TileKey common;
    std::vector<Piece> pieces;
    if (tiles) {
        common.copy = lattice.firstCopy.toQPainterPath().translated(-lattice.origin);
        common.rowStep = lattice.rowStep;
        common.columnStep = lattice.columnStep;
        common.turn = QTransform(device.m11(), device.m12(), device.m21(), device.m22(), 0, 0);
        common.pen = pen;
        common.antialias = context->shouldAntialias();
        double tilePixels = 0, tileCopies = 0;
        qsizetype tileBytes = 0;
        for (const Stretch& column : *columns) {
            for (const Stretch& row : *rows) {
                const QRectF span(QPointF(column.from, row.from), QPointF(column.to, row.to));
                if (!span.intersects(viewCells))
                    continue;
                const Piece piece{span, &column, &row};
                if (!piece.tiled()) {
                    tileCopies += cornerColumns(span).count() * cornerRows(span).count();
                } else {
                    const TileKey key = keyOf(common, column, row);
                    const QSize size = grid.size(key.window);
                    const double copies = key.columns.count() * key.rows.count();
                    tiles = tiles && copies <= maximumTileCopies;
                    tilePixels += double(size.width()) * size.height();
                    tileBytes += qsizetype(size.width()) * size.height() * 4;
                    tileCopies += copies;
                }
                if (span.intersects(clipCells))
                    pieces.push_back({span.intersected(clipCells), &column, &row});
            }
        }
        const double pixelsPerElement = thin ? pixelsPerThinElement : pixelsPerWideElement;
        tiles = tiles && tileBytes <= keptTileBytes &&
                tilePixels / pixelsPerElement + tileCopies * elements < viewCopies * elements;
    }

    if (!tiles) {
        // The copies the clip shows, where they are a small part of the lattice; the caller
        // keeps the whole lattice laid for a view of most of it.
        if (2 * shownColumns.count() * shownRows.count() > allColumns.count() * allRows.count())
            return LatticeStroke::Declined;
        attributes.strokeConverted(laidCopies(lattice, shownColumns, shownRows));
        return LatticeStroke::CopiesInView;
    }

    // Each piece the clip shows. The pieces meet without antialiasing, so that each pixel is
    // one piece's. A piece of the inside rows of a leaning lattice is filled a strip at a time,
    // each strip's tile moved by its rows' lean.
    const QTransform toStrips = toCells * cellsToStrips(lean);
    const QTransform stripsToUser = cellsToStrips(-lean) * fromCells;
    for (const Piece& piece : pieces) {
        const Stretch& column = *piece.column;
        const Stretch& row = *piece.row;
        context->saveGraphicsState();
        context->setShouldAntialias(false);
        if (!piece.tiled()) {
            QPainterPath outline;
            outline.addPolygon(fromCells.map(QPolygonF(piece.cells)));
            outline.closeSubpath();
            context->clipToPath(outline);
            context->setShouldAntialias(common.antialias);
            attributes.strokeConverted(
                laidCopies(lattice, cornerColumns(piece.cells), cornerRows(piece.cells)));
            context->restoreGraphicsState();
            continue;
        }
        const Tile& tile = tileFor(lattice, attributes, keyOf(common, column, row), toStrips, grid);
        const QImage image = tile.image;
        const QTransform toStripsFromTile = grid.toStrips(tile.key.window, image.size());
        // Lines drawn without antialiasing cover whole pixels: the tile's are taken as they
        // are.
        if (!common.antialias)
            context->setImageInterpolation(ImageInterpolation::None);
        const bool stripwise = lean != 0 && !row.band;
        const double first = stripwise ? std::floor(piece.cells.top() / row.length) : 0;
        const double last = stripwise ? std::ceil(piece.cells.bottom() / row.length) - 1 : 0;
        for (double strip = first; strip <= last; ++strip) {
            const double reference = row.reference + strip * row.length;
            const QRectF cells =
                stripwise ? piece.cells.intersected(QRectF(piece.cells.left(), reference,
                                                           piece.cells.width(), row.length))
                          : piece.cells;
            if (cells.isEmpty())
                continue;
            QPainterPath outline;
            outline.addPolygon(fromCells.map(QPolygonF(cells)));
            outline.closeSubpath();
            // The brush is laid in user space: tile pixels to strips, moved to the reference
            // copy, then to user space.
            QBrush brush(image);
            brush.setTransform(
                toStripsFromTile *
                QTransform::fromTranslate(column.reference + lean * reference, reference) *
                stripsToUser);
            context->fillPath(outline, brush);
        }
        context->restoreGraphicsState();
    }
    return LatticeStroke::FromTiles;
}

} // namespace pf
