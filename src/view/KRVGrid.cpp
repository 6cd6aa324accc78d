/*
 * Holds the settings of a drawing grid, lays out its lines or dots, snaps points to it and saves
 * it. Drawing goes from drawInRect through drawUnturnedInRect to the two path builders, which
 * answer nothing when the grid cannot be used or would be too dense. gridSpacing and divisions
 * check the raw settings for drawing and snapping alike, so loaded values need no check of their
 * own. A new setting has to be added to copy, to both pairs of save and load methods and, if
 * reached by name, to the property table.
 */
#include "view/KRVGrid.h"

#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UserDefaults.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVKeyedValues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double gridPointsPerMm = 2.83464566929132;
// No grid finer than this many screen points is drawn.
constexpr double gridFinestScreenStep = 4.0;

// The first position at or after `from` on the lines through `origin` every `step`; the
// offset is worked out in single precision, as the drawing is.
double gridFirstPosition(double from, double origin, double step)
{
    // fmod keeps the sign of its first argument, so a negative offset is lifted by one step. With
    // from 10, origin 3 and step 5, fmod(-7, 5) is -2, which becomes 3, and the first position is
    // 13 = 3 + 2 * 5.
    float offset = std::fmod(float(origin - from), float(step));
    if (offset < 0)
        offset += float(step);
    return from + double(offset);
}

// The number of sub-grid positions from the first to the origin, in single precision.
long long gridOriginIndex(double origin, double first, double step)
{
    // Negative when the origin lies before the first position: origin 3, first 13 and step 5 give
    // -2. The clamp keeps the cast within the range of long long, and a value that is not finite
    // counts as 0.
    const float index = std::round(float((origin - first) / step));
    return std::isfinite(index) ? (long long)(std::clamp(index, -1e15f, 1e15f)) : 0;
}

bool gridOnLine(long long position, long long originIndex, long divisions)
{
    // The remainder may be negative but is zero on a main line either way. `divisions` must not be
    // 0, which KRVGrid::divisions() sees to.
    return (position - originIndex) % divisions == 0;
}

void gridAppendDot(pf::BezierPath& path, double x, double y, float side)
{
    path.appendBezierPathWithRect(KRVQRectF(KRVSquareNSRectAroundPoint({x, y}, side)));
}

void gridAppendLine(pf::BezierPath& path, double x0, double y0, double x1, double y1)
{
    path.moveToPoint({x0, y0});
    path.lineToPoint({x1, y1});
}

bool gridViewIsUsable(double scaleFactor, double zoom)
{
    // NaN fails the comparison with 0, so it is turned away along with zero and negative values.
    return scaleFactor > 0 && std::isfinite(scaleFactor) && zoom > 0 && std::isfinite(zoom);
}

pf::Color gridDefaultColor(const QString& key, pf::Color registered)
{
    return pf::UserDefaults::standardUserDefaults().colorForKey(key).value_or(registered);
}

QVariant gridColorText(const std::optional<pf::Color>& color)
{
    // A missing colour still takes its place in the list, so the entries after it keep their
    // index.
    return color ? color->colorString() : QString();
}

} // namespace

KRVGrid::KRVGrid()
    : m_gridColor(gridDefaultColor(QStringLiteral("gridColor"), pf::Color(0.25, 0, 0, 1))),
      m_subGridColor(gridDefaultColor(QStringLiteral("subGridColor"), pf::Color::fromWhite(0.2)))
{
}

std::shared_ptr<KRVGrid> KRVGrid::copy() const
{
    // The constructor first fills the colours from the user defaults; the setters below then
    // replace them with this grid's own, including a colour that is not set.
    auto grid = std::make_shared<KRVGrid>();
    grid->setSpacing(m_spacing);
    grid->setGridWidth(m_gridWidth);
    grid->setShowGrid(m_showGrid);
    grid->setShowOnlyInSheet(m_showOnlyInSheet);
    grid->setGridColor(m_gridColor);
    grid->setGridType(m_gridType);
    grid->setSubGrid(m_subGrid);
    grid->setNumOfDivide(m_numOfDivide);
    grid->setSubGridColor(m_subGridColor);
    grid->setSubGridWidth(m_subGridWidth);
    return grid;
}

std::optional<double> KRVGrid::gridSpacing() const
{
    // Snapping divides by this value and the path builders step by it, so zero, negative and
    // non-finite spacings count as no grid.
    if (!std::isfinite(m_spacing) || m_spacing <= 0)
        return std::nullopt;
    return m_spacing;
}

std::optional<long> KRVGrid::divisions() const
{
    // With the sub-grid switched off the divisions vanish for snapping too, not only for drawing.
    if (!m_subGrid || m_numOfDivide < 1)
        return std::nullopt;
    return m_numOfDivide;
}

std::optional<pf::BezierPath> KRVGrid::gridPathInRect(NSRect rect, NSPoint origin,
                                                      double scaleFactor, double zoom) const
{
    const std::optional<double> spacing = gridSpacing();
    if (!spacing || !gridViewIsUsable(scaleFactor, zoom))
        return std::nullopt;
    const double step = *spacing * gridPointsPerMm / scaleFactor;
    // A spacing of 1 at scale factor 1 is about 2.83 points: nothing is drawn at zoom 1, but at
    // zoom 2 it is 5.67 screen points and appears. Written as a negated test so that NaN is
    // refused as well.
    if (!(step * zoom >= gridFinestScreenStep) || !std::isfinite(step))
        return std::nullopt;
    const double x0 = gridFirstPosition(rect.origin.x, origin.x, step);
    const double y0 = gridFirstPosition(rect.origin.y, origin.y, step);
    const double maxX = rect.origin.x + rect.size.width;
    const double maxY = rect.origin.y + rect.size.height;
    pf::BezierPath path;
    if (m_gridType == 1) {
        // Divided by the zoom, so a dot keeps its size on the screen.
        const float side = float(m_gridWidth / zoom);
        // Each position is worked out from its index rather than by adding steps up, so rounding
        // errors do not pile up across a wide rect.
        for (long i = 0; x0 + double(i) * step < maxX; ++i) {
            for (long j = 0; y0 + double(j) * step < maxY; ++j)
                gridAppendDot(path, x0 + double(i) * step, y0 + double(j) * step, side);
        }
        return path;
    }
    for (long i = 0; x0 + double(i) * step <= maxX; ++i) {
        const double x = x0 + double(i) * step;
        gridAppendLine(path, x, rect.origin.y, x, maxY);
    }
    for (long j = 0; y0 + double(j) * step < maxY; ++j) {
        const double y = y0 + double(j) * step;
        gridAppendLine(path, rect.origin.x, y, maxX, y);
    }
    return path;
}

std::optional<pf::BezierPath> KRVGrid::subGridPathInRect(NSRect rect, NSPoint origin,
                                                         double scaleFactor, double zoom) const
{
    const std::optional<double> spacing = gridSpacing();
    const std::optional<long> n = divisions();
    if (!spacing || !n || !gridViewIsUsable(scaleFactor, zoom))
        return std::nullopt;
    const double sub = *spacing * gridPointsPerMm / scaleFactor / double(*n);
    // Tested on the finer step, so on zooming out the sub-grid disappears before the main grid
    // does.
    if (!(sub * zoom >= gridFinestScreenStep) || !std::isfinite(sub))
        return std::nullopt;
    const double x0 = gridFirstPosition(rect.origin.x, origin.x, sub);
    const double y0 = gridFirstPosition(rect.origin.y, origin.y, sub);
    // The indexes of the origin tell which sub-positions fall on main lines: with 5 divisions and
    // index -2, k = 3 does, since 3 + 2 = 5.
    const long long ix = gridOriginIndex(origin.x, x0, sub);
    const long long iy = gridOriginIndex(origin.y, y0, sub);
    const double maxX = rect.origin.x + rect.size.width;
    const double maxY = rect.origin.y + rect.size.height;
    pf::BezierPath path;
    if (m_gridType == 1) {
        const float side = float(m_subGridWidth / zoom);
        for (long long k = 0; x0 + double(k) * sub < maxX; ++k) {
            for (long long j = 0; y0 + double(j) * sub < maxY; ++j) {
                // Main dots stand only where two main lines cross, so a dot is left out only when
                // both of its indexes are on the main grid.
                if (!gridOnLine(k, ix, *n) || !gridOnLine(j, iy, *n))
                    gridAppendDot(path, x0 + double(k) * sub, y0 + double(j) * sub, side);
            }
        }
        return path;
    }
    for (long long k = 0; x0 + double(k) * sub < maxX; ++k) {
        const double x = x0 + double(k) * sub;
        // A whole line is left to the main grid when its own index falls on it; the other
        // direction does not matter.
        if (!gridOnLine(k, ix, *n))
            gridAppendLine(path, x, rect.origin.y, x, maxY);
    }
    for (long long j = 0; y0 + double(j) * sub < maxY; ++j) {
        const double y = y0 + double(j) * sub;
        if (!gridOnLine(j, iy, *n))
            gridAppendLine(path, rect.origin.x, y, maxX, y);
    }
    return path;
}

void KRVGrid::drawInRect(pf::GraphicsContext& context, NSRect rect, NSPoint origin,
                         double turnDegrees, double scaleFactor, double zoom) const
{
    // Whole turns such as 720 degrees, and angles that are not finite, need no transform.
    if (!std::isfinite(turnDegrees) || std::fmod(turnDegrees, 360.0) == 0) {
        drawUnturnedInRect(context, rect, origin, scaleFactor, zoom);
        return;
    }
    // The grid of a turned section lies along the section's axes, where points snap: it is
    // laid out unturned over the rect turned back about the origin (which covers the rect),
    // then drawn turned and cut to the rect.
    QTransform turn;
    // Qt applies the last call first: the origin is moved to zero, the turn is made, and the
    // origin is moved back.
    turn.translate(origin.x, origin.y);
    turn.rotate(turnDegrees);
    turn.translate(-origin.x, -origin.y);
    // mapRect answers the upright rect around the turned one: a 10 by 10 rect at 45 degrees gives
    // about 14.14 by 14.14. The surplus is why the clip is needed.
    const QRectF back = turn.inverted().mapRect(KRVQRectF(rect));
    context.saveGraphicsState();
    // Must come before concat(turn), or the clip would be turned along with the grid.
    context.clipToPath([&rect] {
        QPainterPath clip;
        clip.addRect(KRVQRectF(rect));
        return clip;
    }());
    context.concat(turn);
    drawUnturnedInRect(context, NSRect{{back.x(), back.y()}, {back.width(), back.height()}}, origin,
                       scaleFactor, zoom);
    context.restoreGraphicsState();
}

void KRVGrid::drawUnturnedInRect(pf::GraphicsContext& context, NSRect rect, NSPoint origin,
                                 double scaleFactor, double zoom) const
{
    const double z = double(float(zoom));
    const auto paint = [&](const pf::BezierPath& path, const std::optional<pf::Color>& color,
                           double width) {
        if (!color)
            return;
        const QColor qColor = color->toQColor();
        // Dots already carry their width as the side of their squares, so they are filled; lines
        // get theirs here, divided by the zoom to stay constant on the screen.
        if (m_gridType == 1) {
            context.setFillColor(qColor);
            context.fillPath(path.toQPainterPath());
            return;
        }
        pf::BezierPath stroked = path;
        stroked.setLineWidth(width / z);
        context.strokePath(stroked.toQPainterPath(), stroked.pen(qColor));
    };
    // Painted first, so the main grid lies on top where the two meet.
    if (m_subGrid) {
        if (const auto path = subGridPathInRect(rect, origin, scaleFactor, zoom))
            paint(*path, m_subGridColor, m_subGridWidth);
    }
    if (const auto path = gridPathInRect(rect, origin, scaleFactor, zoom))
        paint(*path, m_gridColor, m_gridWidth);
}

// Rounds to the nearest multiple counted from the section's zero, whether or not the grid is shown
// or coarse enough to be drawn.
KRVPoint KRVGrid::snappedPointAtGrid(KRVPoint point) const
{
    const std::optional<double> spacing = gridSpacing();
    if (!spacing)
        return point;
    double s = *spacing;
    if (const std::optional<long> n = divisions())
        s /= double(*n);
    // With spacing 10 and 5 divisions s is 2: x = 5 gives floor(3.0) * 2 = 6, and x = -5 gives
    // floor(-2.0) * 2 = -4, so halves go up.
    return KRVMakePoint(std::floor(point.x / s + 0.5) * s, std::floor(point.y / s + 0.5) * s);
}

QVariantList KRVGrid::arrayOfArchiveGrid() const
{
    // The order is the format: setUpGridFromArray reads these ten entries by index, so a new one
    // may only go at the end.
    return {m_showGrid,
            m_showOnlyInSheet,
            qlonglong(m_gridType),
            float(m_spacing),
            float(m_gridWidth),
            gridColorText(m_gridColor),
            m_subGrid,
            qlonglong(m_numOfDivide),
            gridColorText(m_subGridColor),
            float(m_subGridWidth)};
}

void KRVGrid::setUpGridFromArray(const QVariant& entry)
{
    const QVariantList array = entry.toList();
    // Anything but a list of at least ten entries leaves the grid just as it was; further entries
    // are ignored.
    if (!KRVArchiveIsArray(entry) || array.size() <= 9)
        return;
    m_showGrid = KRVArchiveBoolValue(array[0]);
    m_showOnlyInSheet = KRVArchiveBoolValue(array[1]);
    m_gridType = KRVArchiveIntValue(array[2]);
    m_spacing = KRVArchiveFloatValue(array[3]);
    m_gridWidth = KRVArchiveFloatValue(array[4]);
    // An entry that is not a string leaves the present colour in place.
    if (KRVArchiveIsString(array[5]))
        setGridColor(pf::Color::colorFromString(array[5].toString()));
    m_subGrid = KRVArchiveBoolValue(array[6]);
    m_numOfDivide = KRVArchiveIntValue(array[7]);
    if (KRVArchiveIsString(array[8]))
        setSubGridColor(pf::Color::colorFromString(array[8].toString()));
    m_subGridWidth = KRVArchiveFloatValue(array[9]);
}

// The keys must match those in initWithCoder, and changing one cuts off the values already saved
// under it. An unset colour gets no key at all, and the sizes are narrowed to single precision.
void KRVGrid::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeBool(m_showGrid, QStringLiteral("GR_shg"));
    coder.encodeBool(m_showOnlyInSheet, QStringLiteral("GR_sos"));
    coder.encodeInteger(m_gridType, QStringLiteral("GR_t"));
    coder.encodeFloat(float(m_spacing), QStringLiteral("GR_s"));
    coder.encodeFloat(float(m_gridWidth), QStringLiteral("GR_gw"));
    if (m_gridColor)
        coder.encodeObject(QVariant::fromValue(*m_gridColor), QStringLiteral("GR_gc"));
    coder.encodeBool(m_subGrid, QStringLiteral("GR_sg"));
    coder.encodeInteger(m_numOfDivide, QStringLiteral("GR_nd"));
    if (m_subGridColor)
        coder.encodeObject(QVariant::fromValue(*m_subGridColor), QStringLiteral("GR_sgc"));
    coder.encodeFloat(float(m_subGridWidth), QStringLiteral("GR_sgw"));
}

void KRVGrid::initWithCoder(pf::KeyedUnarchiver& coder)
{
    m_showGrid = coder.decodeBool(QStringLiteral("GR_shg"));
    m_showOnlyInSheet = coder.decodeBool(QStringLiteral("GR_sos"));
    m_gridType = coder.decodeInteger(QStringLiteral("GR_t"));
    // Taken as stored, without a check; a spacing of 0 simply makes gridSpacing() answer nothing
    // later.
    m_spacing = coder.decodeFloat(QStringLiteral("GR_s"));
    m_gridWidth = coder.decodeFloat(QStringLiteral("GR_gw"));
    m_gridColor =
        KRVDecodeColor(coder, QStringLiteral("GR_gc"), QStringLiteral("the colour of a grid"));
    m_subGrid = coder.decodeBool(QStringLiteral("GR_sg"));
    m_numOfDivide = coder.decodeInteger(QStringLiteral("GR_nd"));
    m_subGridColor =
        KRVDecodeColor(coder, QStringLiteral("GR_sgc"), QStringLiteral("the colour of a sub-grid"));
    m_subGridWidth = coder.decodeFloat(QStringLiteral("GR_sgw"));
}

const pf::PropertyTable& KRVGrid::staticPropertyTable()
{
    // Built once, on the first call, on top of the table of pf::Coding. The two colours have no
    // entry, so they cannot be reached through the properties added here.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVGrid>(pf::Coding::staticPropertyTable())
            .property("showGrid", &KRVGrid::showGrid, &KRVGrid::setShowGrid)
            .property("showOnlyInSheet", &KRVGrid::showOnlyInSheet, &KRVGrid::setShowOnlyInSheet)
            .property("gridType", &KRVGrid::gridType, &KRVGrid::setGridType)
            .property("spacing", &KRVGrid::spacing, &KRVGrid::setSpacing)
            .property("gridWidth", &KRVGrid::gridWidth, &KRVGrid::setGridWidth)
            .property("subGrid", &KRVGrid::subGrid, &KRVGrid::setSubGrid)
            .property("numOfDivide", &KRVGrid::numOfDivide, &KRVGrid::setNumOfDivide)
            .property("subGridWidth", &KRVGrid::subGridWidth, &KRVGrid::setSubGridWidth);
    return table;
}
