/*
 * Keeps an ordered list of points as an open polyline or a closed ring, and edits, measures,
 * hit-tests, offsets, draws and stores it. Undoable edits come down to insertPoint,
 * removePointAtIndex, movePointAtIndex and replacePointAtIndex, which check the index, register
 * the inverse while the old state is still there, change m_vertexes and then refresh the bounds.
 * Operations on segments loop up to lineSegmentCount and find the far end through segmentEnd, so
 * the closed flag is honoured in one place, while the area and orientation sums take the points as
 * a ring whatever the flag says. The list form and the keyed archive are two separate stored
 * forms, each with its own reader that checks the kind of what it reads.
 */
#include "curves/KRVVertexes.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointArchiving.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVPolygonGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTextForms.h"
#include "geometry/KRVTransformHelpers.h"
#include "geometry/KRVValueBoxing.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVArchiveValues.h"

#include <algorithm>
#include <cmath>

namespace {

// encodeWithCoder and initWithCoder share these key texts, and the prefix also goes into the
// stroke attributes' keys. Changing one would leave archives already written without a matching
// entry.
const QString vertexesKeyPrefix = QStringLiteral("vertexes_");
const QString pointsKey = QStringLiteral("vertexes_points");
const QString vertexesClosedPathKey = QStringLiteral("vertexes_closedPath");
const QString pointListWhat = QStringLiteral("point list");

// The writer produces exactly this many items. The reader demands at least this many and ignores
// items beyond them.
constexpr int vertexesValueFormCount = 6;
// Two neighbouring points closer than this in x and in y are one point to removeSamePoint.
constexpr double samePointTolerance = 1e-4;

// The attributes setAttributesFromObject takes, in the order it sets them.
const QStringList attributeKeys = {QStringLiteral("strokeColor"), QStringLiteral("lineWidthItem"),
                                   QStringLiteral("dashItem"), QStringLiteral("canDrawStroke")};

bool isNoVertex(KRVPoint p)
{
    return KRVEqualPoints(p, KRVNoPoint);
}

// Tests a box, not a distance, and ignores z: (0, 0) and (0.00009, 0.00009) are the same point
// although they lie about 0.000127 apart.
bool isSamePoint(KRVPoint a, KRVPoint b)
{
    return KRVEqualDoublesWithTolerance(a.x, b.x, samePointTolerance) &&
           KRVEqualDoublesWithTolerance(a.y, b.y, samePointTolerance);
}

void movePoint(KRVPoint& p, KRVSize d)
{
    p.x += d.width;
    p.y += d.height;
}

// x[i] y[i+1] - y[i] x[i+1] summed round the ring.
template <class PointAt> double ringSum(std::size_t n, PointAt pointAt)
{
    // For the square (0,0), (2,0), (2,2), (0,2) the terms are 0, 4, 4 and 0. The sum 8 is twice
    // the area, and positive because the points run counter-clockwise.
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const KRVPoint a = pointAt(i);
        // The last point is paired with point 0, which closes the ring without the caller having
        // to repeat the first point.
        const KRVPoint b = pointAt(i + 1 == n ? 0 : i + 1);
        sum += a.x * b.y - a.y * b.x;
    }
    return sum;
}

} // namespace

const pf::PropertyTable& KRVVertexes::staticPropertyTable()
{
    // Built on the first call on top of the outline's own table, then shared by all later calls.
    // count has no setter because it follows from the array.
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVVertexes>(KRVOutline::staticPropertyTable())
            .property("isPathClosed", &KRVVertexes::isPathClosed, &KRVVertexes::setIsPathClosed)
            .readOnly("count", &KRVVertexes::count);
    return table;
}

KRVVertexes::KRVVertexes() = default;
KRVVertexes::~KRVVertexes() = default;

std::shared_ptr<KRVVertexes> KRVVertexes::copy() const
{
    auto copy = std::make_shared<KRVVertexes>();
    // Assigned as a whole rather than appended point by point, so the copy registers no inverse
    // edits.
    copy->m_vertexes = m_vertexes;
    copy->setIsPathClosed(m_isPathClosed);
    copyStrokeAttributesTo(*copy);
    return copy;
}

void KRVVertexes::setAttributesFromObject(const pf::KeyValueCoding& object)
{
    for (const QString& key : attributeKeys) {
        // A key that the object's class lacks is passed over, and the receiver keeps its present
        // value for it.
        if (object.propertyTable().containsKey(key))
            setValueForKey(object.valueForKey(key), key);
    }
}

KRVPoint KRVVertexes::pointAtIndex(unsigned long index) const
{
    return index < m_vertexes.size() ? m_vertexes[index] : KRVNoPoint;
}

unsigned long KRVVertexes::indexOfPoint(KRVPoint p) const
{
    for (std::size_t i = 0; i < m_vertexes.size(); ++i) {
        if (KRVEqualPoints(m_vertexes[i], p))
            return i;
    }
    return KRVNotFound;
}

// Searches by value, so a repeated point leads on from its first place: in A, B, A, C the answer
// for A is B, never C. The last point wraps to the first even when the list is open.
KRVPoint KRVVertexes::nextAtPoint(KRVPoint p) const
{
    const unsigned long i = indexOfPoint(p);
    if (i == KRVNotFound)
        return KRVNoPoint;
    return m_vertexes[i + 1 < m_vertexes.size() ? i + 1 : 0];
}

// The index is not checked against the count, and the wrap takes no notice of whether the list is
// closed. On an empty list lastIndex is the largest unsigned value, so index 0 gives 1.
unsigned long KRVVertexes::nextIndex(unsigned long index) const
{
    return index == lastIndex() ? 0 : index + 1;
}

QVariantList KRVVertexes::Points() const
{
    QVariantList points;
    points.reserve(qsizetype(m_vertexes.size()));
    for (KRVPoint p : m_vertexes)
        points.append(KRVValueWithPoint(p));
    return points;
}

void KRVVertexes::setVertexes(std::span<const KRVPoint> points)
{
    // A copy first: the span may look into this list's own array, which the appends grow.
    const std::vector<KRVPoint> added(points.begin(), points.end());
    for (KRVPoint p : added)
        appendPoint(p);
}

void KRVVertexes::appendPoint(KRVPoint p)
{
    insertPoint(p, m_vertexes.size());
}

void KRVVertexes::insertPoint(KRVPoint p, unsigned long index)
{
    if (index > m_vertexes.size())
        return;
    // After the insertion the new point sits at index, so the index alone is enough to take it out
    // again. The removal registers an insertion in its turn, which is what makes redo work.
    registerInverse(*this, [index](KRVVertexes& v) { v.removePointAtIndex(index); });
    m_vertexes.insert(m_vertexes.begin() + std::ptrdiff_t(index), p);
    refreshBoundsWhileUndoing();
}

unsigned long KRVVertexes::removePointAtIndex(unsigned long index)
{
    if (index >= m_vertexes.size())
        return m_vertexes.size();
    // The point's value is captured here, before the erase below destroys it.
    registerInverse(*this, [removed = m_vertexes[index], index](KRVVertexes& v) {
        v.insertPoint(removed, index);
    });
    m_vertexes.erase(m_vertexes.begin() + std::ptrdiff_t(index));
    refreshBoundsWhileUndoing();
    return m_vertexes.size();
}

unsigned long KRVVertexes::removePoint(KRVPoint p)
{
    // KRVNoPoint is what lookups such as pointAtIndex answer for a miss. Passing such an answer
    // straight in removes nothing.
    if (isNoVertex(p))
        return m_vertexes.size();
    const unsigned long index = indexOfPoint(p);
    if (index == KRVNotFound)
        return m_vertexes.size();
    return removePointAtIndex(index);
}

// With indexes 1, 3 and 9 on a list of five points, the walk starts at 3, goes on to 1 and never
// reaches 9. Each removal registers its own inverse.
unsigned long KRVVertexes::removePointWithIndexSet(const pf::IndexSet& indexes)
{
    // From the last index that exists: a range may reach far past the end.
    for (unsigned long i = indexes.indexLessThanIndex(m_vertexes.size()); i != pf::NotFound;
         i = indexes.indexLessThanIndex(i))
        removePointAtIndex(i);
    return m_vertexes.size();
}

void KRVVertexes::movePointAtIndex(unsigned long index, KRVSize d)
{
    if (index >= m_vertexes.size())
        return;
    // The inverse holds the opposite step, not the old position as replacePointAtIndex does.
    registerInverse(*this, [index, d](KRVVertexes& v) {
        v.movePointAtIndex(index, {-d.width, -d.height});
    });
    movePoint(m_vertexes[index], d);
    refreshBoundsWhileUndoing();
}

void KRVVertexes::movePointWithIndexSet(const pf::IndexSet& indexes, KRVSize d)
{
    for (const auto& [first, end] : indexes.ranges()) {
        // Ranges are half open, and the end is cut to the count so that a range reaching far past
        // the list does not loop over indexes that have no point.
        for (unsigned long i = first; i < std::min<unsigned long>(end, m_vertexes.size()); ++i)
            movePointAtIndex(i, d);
    }
}

void KRVVertexes::replacePointAtIndex(unsigned long index, KRVPoint p)
{
    if (index >= m_vertexes.size())
        return;
    registerInverse(*this, [index, old = m_vertexes[index]](KRVVertexes& v) {
        v.replacePointAtIndex(index, old);
    });
    m_vertexes[index] = p;
    refreshBoundsWhileUndoing();
}

void KRVVertexes::removeSamePoint()
{
    // Without this test an empty list would start the loop below at lastIndex's wrapped value, far
    // outside the array.
    if (m_vertexes.size() < 2)
        return;
    // Backwards, so that a removal does not shift the points still to be compared.
    for (unsigned long i = lastIndex(); i >= 1; --i) {
        // Each point is compared with its direct predecessor, even if that one is about to go too.
        // With x at 0, 0.00008 and 0.00016 and equal y, both later points are removed, although
        // the outer two lie further apart than the tolerance.
        if (isSamePoint(m_vertexes[i], m_vertexes[i - 1]))
            removePointAtIndex(i);
    }
    // The loop never removes point 0, so front and back exist here. If only that point is left, it
    // is compared with itself and removed as well. At most one point is dropped at the closing
    // end.
    if (m_isPathClosed && isSamePoint(m_vertexes.front(), m_vertexes.back()))
        removePointAtIndex(lastIndex());
}

unsigned long KRVVertexes::checkTheEqualPoint() const
{
    if (m_vertexes.empty())
        return KRVNotFound;
    for (std::size_t i = 0; i + 1 < m_vertexes.size(); ++i) {
        if (KRVEqualPoints(m_vertexes[i], m_vertexes[i + 1]))
            return i;
    }
    // Made for open lists too. A list of one point compares that point with itself and answers 0.
    if (KRVEqualPoints(m_vertexes.back(), m_vertexes.front()))
        return lastIndex();
    return KRVNotFound;
}

void KRVVertexes::offsetByX(double dx, double dy)
{
    for (KRVPoint& p : m_vertexes)
        movePoint(p, {dx, dy});
}

void KRVVertexes::usingTransform(const pf::AffineTransform& transform)
{
    for (KRVPoint& p : m_vertexes)
        p = KRVTransformPoint(transform, p);
}

void KRVVertexes::invertPoints()
{
    std::reverse(m_vertexes.begin(), m_vertexes.end());
}

unsigned long KRVVertexes::moveElementBySize(KRVSize d, KRVRect r)
{
    if (m_vertexes.empty())
        return 2;
    // KRVBounds is the zero rect for a single point, which would let a rect about the
    // origin take a point lying anywhere: one point is bounded by itself.
    const KRVRect bounds =
        m_vertexes.size() == 1 ? KRVRect{{m_vertexes[0].x, m_vertexes[0].y, 0}, {}} : KRVBounds();
    if (KRVContainsRect(r, bounds)) {
        offsetByX(d.width, d.height);
        return 0;
    }
    bool moved = false;
    for (KRVPoint& p : m_vertexes) {
        if (KRVPointInRect(p, r)) {
            movePoint(p, d);
            moved = true;
        }
    }
    return moved ? 1 : 2;
}

bool KRVVertexes::selectedIndexesWithRect(KRVRect r)
{
    bool found = false;
    for (std::size_t i = 0; i < m_vertexes.size(); ++i) {
        if (KRVPointInRect(m_vertexes[i], r)) {
            selectedIndexes().addIndex(i);
            found = true;
        }
    }
    return found;
}

unsigned long KRVVertexes::selectedIndexAtPoint(KRVPoint p, double range) const
{
    // The range is the full side of the square: a range of 10 about (0, 0) catches points with x
    // and y from -5 to 5.
    const KRVRect square = KRVSquareRectAroundPoint(p, range);
    for (std::size_t i = 0; i < m_vertexes.size(); ++i) {
        if (KRVPointInRect(m_vertexes[i], square))
            return i;
    }
    return KRVNotFound;
}

void KRVVertexes::drawEditHandlesInView(const KRVDrawingView* view, const KRVShape* shape) const
{
    drawEditHandlesAtPoints(m_vertexes, view, shape);
}

// Does not look at the closed flag. On an open list the callers must keep i below the last index,
// which lineSegmentCount does for the segment loops.
unsigned long KRVVertexes::segmentEnd(unsigned long i) const
{
    return i + 1 < m_vertexes.size() ? i + 1 : 0;
}

unsigned long KRVVertexes::lineSegmentCount() const
{
    const std::size_t n = m_vertexes.size();
    if (n < 2)
        return 0;
    // Four points make three segments when open and four when closed, the fourth running from
    // index 3 to 0. A closed list of two points has two segments, there and back, so its length
    // counts the same stretch twice.
    return m_isPathClosed ? n : n - 1;
}

KRVRect KRVVertexes::KRVBounds() const
{
    if (m_vertexes.size() < 2)
        return KRVRect();
    return KRVBoundsOfPoints(m_vertexes.data(), static_cast<unsigned int>(m_vertexes.size()));
}

double KRVVertexes::lengthOfVertexes() const
{
    double length = 0;
    for (unsigned long i = 0; i < lineSegmentCount(); ++i)
        length += KRVDistanceBetweenPoints(m_vertexes[i], m_vertexes[segmentEnd(i)]);
    return length;
}

double KRVVertexes::trapezoidAdding() const
{
    if (m_vertexes.size() < 2)
        return 0;
    // With just two points the two terms cancel, so a single line has no area and no orientation.
    return ringSum(m_vertexes.size(), [this](std::size_t i) { return m_vertexes[i]; });
}

double KRVVertexes::areaOfVertexes() const
{
    return std::abs(trapezoidAdding()) * 0.5;
}

// The square (0,0), (0,2), (2,2), (2,0) sums to 0 - 4 - 4 + 0 = -8 and is clockwise, with y
// pointing up.
bool KRVVertexes::isClockwise() const
{
    return m_vertexes.size() >= 2 && trapezoidAdding() < 0;
}

bool KRVVertexes::isClockwiseWithPoints(const QVariantList& points)
{
    if (points.size() <= 2)
        return false;
    return ringSum(std::size_t(points.size()),
                   [&points](std::size_t i) { return KRVPointValue(points[qsizetype(i)]); }) < 0;
}

double KRVVertexes::minimumY() const
{
    // min_element answers the end iterator for an empty list, which must not be dereferenced.
    if (m_vertexes.empty())
        return 0;
    return std::min_element(m_vertexes.begin(), m_vertexes.end(),
                            [](KRVPoint a, KRVPoint b) { return a.y < b.y; })
        ->y;
}

bool KRVVertexes::isContainsPoint(KRVPoint p) const
{
    return KRVPointInPolygon(m_vertexes.data(), m_vertexes.size(), p);
}

// Looks only at the points: where this ring is concave, an edge of other may still run outside it.
bool KRVVertexes::isContainsVertexes(const KRVVertexes& other) const
{
    return std::all_of(other.m_vertexes.begin(), other.m_vertexes.end(),
                       [this](KRVPoint p) { return isContainsPoint(p); });
}

bool KRVVertexes::isLeftSideThePoint(KRVPoint p) const
{
    if (m_vertexes.size() < 2)
        return false;
    std::size_t nearest = 0;
    double smallest = KRVDistanceFromPointToSegment(p, m_vertexes[0], m_vertexes[1]);
    for (std::size_t i = 1; i + 1 < m_vertexes.size(); ++i) {
        const double d = KRVDistanceFromPointToSegment(p, m_vertexes[i], m_vertexes[i + 1]);
        // The strict comparison keeps the earlier segment on a tie. When p is nearest to a shared
        // corner, the segment arriving there decides the side.
        if (d < smallest) {
            smallest = d;
            nearest = i;
        }
    }
    return KRVOrientationOfPoints(m_vertexes[nearest], m_vertexes[nearest + 1],
                                  KRVMakePoint(p.x, p.y)) == 1;
}

// Works with the two directions from the point to its neighbours, in degrees. For (0,0), (10,0),
// (10,10) at index 1 they are 180 and 90. The interior sweep from 180 to 90 normalizes to 270, its
// half is 135 and the direction 90 - 135, that is 315. With offset 5 the distance is 5 / sin 135 =
// 7.07, giving (15, -5). The exterior sweep is 90, its half 45 and the direction 135, giving (5,
// 5).
KRVPoint KRVVertexes::offsetPointAtIndex(unsigned long index, double offset, bool interior) const
{
    const std::size_t n = m_vertexes.size();
    if (n < 2 || index >= n)
        return KRVNoPoint;
    const KRVPoint p = m_vertexes[index];
    const bool hasPrevious = m_isPathClosed || index > 0;
    const bool hasNext = m_isPathClosed || index + 1 < n;
    // Directions from the point towards its neighbours; an open end turns by 180 degrees.
    double a = hasPrevious ? KRVAngleOfLine(p, m_vertexes[index > 0 ? index - 1 : n - 1]) : 0;
    double b = hasNext ? KRVAngleOfLine(p, m_vertexes[segmentEnd(index)]) : 0;
    // At least two points exist here, so one neighbour is always real and the placeholder 0 is
    // replaced from its direction. The half sweep becomes 90 degrees, its sine 1, and the result
    // lies at exactly the offset, square to the end segment.
    if (!hasPrevious)
        a = KRVNormalizeAngle(b + 180);
    if (!hasNext)
        b = KRVNormalizeAngle(a + 180);
    // The sweep from the side to keep to the other, halved: the bisector's direction.
    const double from = interior ? a : b, to = interior ? b : a;
    const double half = KRVNormalizeAngle(to - from) * 0.5;
    const double direction = KRVNormalizeAngle(to - half);
    // Dividing by the sine stretches the step along the bisector so that the distance to each
    // segment's line is the offset. A half sweep of 0 divides by zero and yields infinity, or no
    // number when the offset is 0 too; the test below catches both.
    const double distance = std::abs(offset / std::sin(half * KRVPi / 180));
    // Neighbours in one direction (a spike or a repeated point) leave no finite point.
    if (!std::isfinite(distance))
        return KRVNoPoint;
    return KRVPointAtDistanceAndAngle(distance, direction, p);
}

KRVPoint KRVVertexes::interiorKRVPointAtIndex(unsigned long index, double offset) const
{
    return offsetPointAtIndex(index, offset, true);
}

KRVPoint KRVVertexes::exteriorKRVPointAtIndex(unsigned long index, double offset) const
{
    return offsetPointAtIndex(index, offset, false);
}

// Adds one entry per index, KRVNoPoint where there is no finite answer, so the added entries stay
// in step with the list's indexes. Callers have to expect that marker among them.
void KRVVertexes::offsetVertexesToVector(std::vector<KRVPoint>& points, bool, double offset) const
{
    for (std::size_t i = 0; i < m_vertexes.size(); ++i)
        points.push_back(exteriorKRVPointAtIndex(i, offset));
}

std::optional<pf::BezierPath> KRVVertexes::bezierPath() const
{
    if (m_vertexes.size() < 2)
        return std::nullopt;
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(m_vertexes.front()));
    for (std::size_t i = 1; i < m_vertexes.size(); ++i)
        path.lineToPoint(KRVQPointF(m_vertexes[i]));
    if (m_isPathClosed)
        path.closePath();
    return path;
}

std::optional<QPainterPath> KRVVertexes::cgPathRef() const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    return path ? std::optional<QPainterPath>(path->toQPainterPath()) : std::nullopt;
}

bool KRVVertexes::isUnderKRVPoint(KRVPoint p, double range) const
{
    for (unsigned long i = 0; i < lineSegmentCount(); ++i) {
        if (KRVPointOnSegment(range, p, m_vertexes[i], m_vertexes[segmentEnd(i)]))
            return true;
    }
    return false;
}

bool KRVVertexes::isElementOverRect(KRVRect r) const
{
    for (unsigned long i = 0; i < lineSegmentCount(); ++i) {
        if (KRVSegmentCrossesRect(r, m_vertexes[i], m_vertexes[segmentEnd(i)]))
            return true;
    }
    return false;
}

bool KRVVertexes::isElementUnderKRVPoint(KRVPoint p, double range, QVariantMap* record) const
{
    for (unsigned long i = 0; i < lineSegmentCount(); ++i) {
        const unsigned long end = segmentEnd(i);
        if (!KRVPointOnSegment(range, p, m_vertexes[i], m_vertexes[end]))
            continue;
        // The sub-object comes from weak_from_this, which gives a null pointer for a list that no
        // shared_ptr owns, where shared_from_this would throw. The casts take away the const of
        // this method and lead from KRVOutline back to this class.
        if (record) {
            (*record)[KRVElementStartPointKey] = KRVValueWithPoint(m_vertexes[i]);
            (*record)[KRVElementEndPointKey] = KRVValueWithPoint(m_vertexes[end]);
            (*record)[KRVElementStartIndexKey] = QVariant::fromValue(qint64(i));
            (*record)[KRVElementEndIndexKey] = QVariant::fromValue(qint64(end));
            (*record)[KRVElementShapeTypeKey] = KRVElementShapeTypeLine;
            (*record)[KRVElementSubObjectKey] =
                pf::objectVariant(std::static_pointer_cast<KRVVertexes>(
                    std::const_pointer_cast<KRVOutline>(weak_from_this().lock())));
        }
        return true;
    }
    return false;
}

bool KRVVertexes::isElementInRect(KRVRect r, QVariantList& points) const
{
    // A single point is no line, so it is not reported even when it lies in r, unlike in
    // selectedIndexesWithRect.
    if (m_vertexes.size() < 2)
        return false;
    bool found = false;
    for (KRVPoint p : m_vertexes) {
        if (KRVPointInRect(p, r)) {
            points.append(KRVValueWithPoint(p));
            found = true;
        }
    }
    return found;
}

KRVPoint KRVVertexes::vertexSnapInRect(KRVRect r) const
{
    if (m_vertexes.size() < 2)
        return KRVNoPoint;
    for (KRVPoint p : m_vertexes) {
        if (KRVPointInRect(p, r))
            return p;
    }
    return KRVNoPoint;
}

KRVPoint KRVVertexes::middleSnapInRect(KRVRect r) const
{
    for (unsigned long i = 0; i < lineSegmentCount(); ++i) {
        const KRVPoint middle = KRVMidPoint(m_vertexes[i], m_vertexes[segmentEnd(i)]);
        if (KRVPointInRect(middle, r))
            return middle;
    }
    return KRVNoPoint;
}

unsigned long KRVVertexes::snappedPointAtRect(KRVRect r, std::array<KRVPoint, 4>& points) const
{
    for (unsigned long i = 0; i < lineSegmentCount(); ++i) {
        const KRVPoint start = m_vertexes[i], end = m_vertexes[segmentEnd(i)];
        const KRVPoint caught = KRVNearestPointOfSegmentInRect(start, end, r);
        // The helper's KRVNoPoint means that the segment is not caught. The output array is
        // written only after this test, so a miss leaves it as it was.
        if (isNoVertex(caught))
            continue;
        points = {start, end, KRVNoPoint, caught};
        return i;
    }
    return KRVNotFound;
}

QVariantList KRVVertexes::vertexesValueWithGeneral(const KRVGeneralManager& general) const
{
    QVariantList texts;
    texts.reserve(qsizetype(m_vertexes.size()));
    for (KRVPoint p : m_vertexes)
        texts.append(KRVStringFromPoint(p));
    // setVertexesValue reads these items by position, so their order is part of the stored form.
    return {texts,
            m_isPathClosed,
            strokeColorArchiveValue(general),
            lineWidthArchiveValue(),
            dashArchiveValue(),
            canDrawStroke()};
}

// Every check runs on local data before the first change, so a refused form leaves the list as it
// was. An accepted one adds its points after those already present; a caller who wants a
// replacement must empty the list first.
bool KRVVertexes::setVertexesValue(const QVariantList& value, const KRVGeneralManager& general,
                                   QString& error)
{
    if (value.size() < vertexesValueFormCount) {
        error = QStringLiteral("a point list's stored form holds %1 items, not %2")
                    .arg(value.size())
                    .arg(vertexesValueFormCount);
        return false;
    }
    if (pf::plistValueKind(value[0]) != pf::PlistValueKind::Array) {
        error = QStringLiteral("a point list's stored form has no list of point texts");
        return false;
    }
    std::vector<KRVPoint> points;
    const QVariantList texts = pf::plistArray(value[0]);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The type is tested first because toString would also turn a number or another
        // convertible value into text.
        const std::optional<KRVPoint> p = texts[i].typeId() == QMetaType::QString
                                              ? KRVStoredPointFromString(texts[i].toString())
                                              : std::nullopt;
        if (!p) {
            // Points are numbered from 1 in this message, while the items of the form are numbered
            // from 0 in the one further down.
            error = QStringLiteral("point %1 of a point list is not a point's text of two or "
                                   "three finite numbers")
                        .arg(i + 1);
            return false;
        }
        points.push_back(*p);
    }
    for (int i = 1; i < vertexesValueFormCount; ++i) {
        if (!KRVArchiveIsInteger(value[i])) {
            error = QStringLiteral("item %1 of a point list's stored form is no integer").arg(i);
            return false;
        }
    }

    {
        // appendPoint would register an inverse for each point. The braces end the pause as soon
        // as the points are in.
        const pf::UndoRegistrationPause pause(undoManager());
        for (KRVPoint p : points)
            appendPoint(p);
    }
    m_isPathClosed = KRVArchiveBoolValue(value[1]);
    takeStrokeArchiveValues(value[2], value[3], value[4], general);
    takeCanDrawStroke(KRVArchiveBoolValue(value[5]));
    error.clear();
    return true;
}

void KRVVertexes::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    QVariantList blobs;
    blobs.reserve(qsizetype(m_vertexes.size()));
    for (KRVPoint p : m_vertexes)
        blobs.append(KRVArchivedDataWithPoint(p));
    coder.encodeObject(blobs, pointsKey);
    coder.encodeBool(m_isPathClosed, vertexesClosedPathKey);
    encodeStrokeAttributes(coder, vertexesKeyPrefix);
}

// Replaces the list's content, whereas setVertexesValue adds to it. Points go straight into the
// array as they are read, without undo. After a failure the list may hold the points before the
// bad one, so the coder's error has to be heeded, not the list.
void KRVVertexes::initWithCoder(pf::KeyedUnarchiver& coder)
{
    resetForDecoding();
    m_vertexes.clear();
    m_vertexPath.reset();
    coder.requireValuesForKeys(QStringLiteral("a ") + pointListWhat,
                               {pointsKey, vertexesClosedPathKey, canStrokeKey(vertexesKeyPrefix)});

    const QVariant blobs = coder.decodeObject(pointsKey);
    // An invalid variant passes this test. toList then answers an empty list, and no point is
    // read.
    if (blobs.isValid() && blobs.typeId() != QMetaType::QVariantList) {
        coder.failWithError(QStringLiteral("the point list's \"%1\" is no array").arg(pointsKey));
        return;
    }
    for (const QVariant& blob : blobs.toList()) {
        if (blob.typeId() != QMetaType::QByteArray) {
            coder.failWithError(
                QStringLiteral("the point list's \"%1\" holds a point that is no data")
                    .arg(pointsKey));
            return;
        }
        QString error;
        const std::optional<KRVPoint> p = KRVPointFromArchivedData(blob.toByteArray(), error);
        if (!p) {
            coder.failWithError(
                QStringLiteral("the point list's \"%1\": %2").arg(pointsKey, error));
            return;
        }
        m_vertexes.push_back(*p);
    }
    m_isPathClosed = coder.decodeBool(vertexesClosedPathKey);
    decodeStrokeAttributes(coder, vertexesKeyPrefix, pointListWhat);
}

void KRVVertexes::addCodingClasses(pf::CodingClasses& classes)
{
    // The same name that classNameForCoder answers; the two have to change together.
    classes.add<KRVVertexes>(QStringLiteral("KRVVertexes"));
}
