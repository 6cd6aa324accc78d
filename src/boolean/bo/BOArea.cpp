#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOInsideIndex.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOSegmentGrid.h"
#include "boolean/bo/BOVector.h"
#include "boolean/gb/GBCellMask.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Coordinates beyond this many grid steps cannot be rounded to the grid exactly.
constexpr double boLargestGridCount = 1e12;

void boRequireScale(double scale)
{
    if (!(std::isfinite(scale) && scale > 0))
        throw KRVBooleanFailure("the scale of a boolean operand must be a positive number");
}

void boKeepContour(BOArea::VectorArray& vectors, std::shared_ptr<BOVector> vector)
{
    // A list of one point gives a single segment of length 0: no outline.
    if (vector->countOfSegments() > 1)
        vectors.push_back(std::move(vector));
}

} // namespace

std::shared_ptr<BOArea> BOArea::makeWithShape(const std::shared_ptr<KRVShape>& shape, double scale)
{
    boRequireScale(scale);
    auto area = std::make_shared<BOArea>(scale);
    area->m_shape = shape;
    if (shape)
        area->m_vectors = area->makeVectorsWithShape(*shape);
    area->requireUsableInput();
    return area;
}

std::shared_ptr<BOArea> BOArea::makeWithBezierPath(const pf::BezierPath& path, double scale)
{
    boRequireScale(scale);
    auto area = std::make_shared<BOArea>(scale);
    area->m_path = path;
    boKeepContour(area->m_vectors, BOVector::withBezierPath(path, area));
    area->requireUsableInput();
    return area;
}

std::shared_ptr<BOArea> BOArea::makeForCutoff(double y)
{
    auto area = std::make_shared<BOArea>(0.0);
    area->m_yCod = y;
    area->m_boType = Cutoff;
    auto line = BOVector::withArea(area);
    line->appendSegment(BOSegment::makeLine({-1e8, y, 0}, {1e8, y, 0}));
    area->m_vectors.push_back(std::move(line));
    return area;
}

void BOArea::requireUsableInput() const
{
    const double largest = boLargestGridCount * 0.001 * BOSegment::gridValue();
    const auto require = [largest](KRVPoint p) {
        if (!(std::abs(p.x) <= largest && std::abs(p.y) <= largest))
            throw KRVBooleanFailure(
                "a boolean operand has coordinates that are not finite or too large");
    };
    // A polygon's segments hold exactly the points of its lists that make a contour (those of
    // two points or more): read in their lists, side by side, rather than segment by segment.
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get())) {
        const auto requireList = [&](const std::shared_ptr<KRVVertexes>& list) {
            if (list && list->vertexes().size() > 1)
                std::for_each(list->vertexes().begin(), list->vertexes().end(), require);
        };
        requireList(polygon->outLine());
        if (polygon->hasInside())
            for (const auto& hole : *polygon->insideLines())
                requireList(hole);
        return;
    }
    for (const auto& vector : m_vectors)
        for (const auto& segment : vector->curves())
            std::for_each(segment->opr().begin(), segment->opr().end(), require);
}

BOArea::VectorArray BOArea::makeVectorsWithShape(const KRVShape& shape)
{
    VectorArray vectors;
    const auto self = shared_from_this();
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        if (polygon->outLine())
            boKeepContour(vectors, BOVector::withVertexes(*polygon->outLine(), self));
        if (polygon->hasInside())
            for (const auto& hole : *polygon->insideLines())
                if (hole)
                    boKeepContour(vectors, BOVector::withVertexes(*hole, self));
    } else if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        if (const auto outline = spline->outCurve())
            boKeepContour(vectors, BOVector::withCurves(*outline, self));
        for (const auto& hole : spline->insideCurves())
            if (hole)
                boKeepContour(vectors, BOVector::withCurves(*hole, self));
    }
    return vectors;
}

std::shared_ptr<BOArea> BOArea::copy() const
{
    auto area = std::make_shared<BOArea>(m_scaleFactor);
    area->m_shape = m_shape;
    area->m_path = m_path;
    area->m_yCod = m_yCod;
    area->m_boType = m_boType;
    for (const auto& vector : m_vectors) {
        auto c = vector->copy();
        c->setMyArea(area);
        area->m_vectors.push_back(std::move(c));
    }
    return area;
}

void BOArea::transformWithTransform(const pf::AffineTransform& transform)
{
    for (const auto& vector : m_vectors)
        vector->transformWithTransform(transform);
}

bool BOArea::isContainsPoint(KRVPoint p) const
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get())) {
        // The walk asks at every crossing it passes: past a few tests, the edges sorted once
        // answer each one from a few of them.
        if (!m_insideIndex && ++m_insideTests > 8)
            m_insideIndex = std::make_shared<BOInsideIndex>(*polygon);
        return m_insideIndex ? m_insideIndex->contains(p) : polygon->isContainsPoint(p);
    }
    if (const auto* spline = dynamic_cast<const KRVSpline*>(m_shape.get()))
        return spline->isContainsPoint(p);
    if (m_path)
        return m_path->containsPoint(QPointF(p.x, p.y));
    return false;
}

bool BOArea::isInsideVector(const BOVector& vector) const
{
    if (vector.countOfSegments() == 0)
        throw KRVBooleanFailure("rudo");
    return isContainsPoint(vector.segmentAtIndex(0)->pointAtPara(0.05));
}

BOArea::Place BOArea::placeOfVector(const BOVector& vector) const
{
    // A contour that meets this area only where it touches it may begin on this area's
    // outline, where the inside test has no answer: judge it where it keeps clear.
    // A contour may meet the outline only at its segments' middles, as a square does the
    // circle inscribed in it: look a quarter of the way in from each end before calling it
    // along the outline.
    for (const double t : {0.5, 0.25, 0.75})
        for (const auto& segment : vector.curves()) {
            const KRVPoint m = segment->pointAtPara(t);
            if (!segmentNear(m))
                return isContainsPoint(m) ? Place::Inside : Place::Outside;
        }
    if (vector.countOfSegments() == 0)
        throw KRVBooleanFailure("rudo");
    // Along the outline all the way: which way round, from the first segment's middle.
    const BOSegment& first = *vector.curves().front();
    const KRVPoint m = first.pointAtPara(0.5);
    const BOSegment* along = segmentNear(m);
    const KRVPoint ahead = first.pointAtPara(0.6);
    const double t = along->paraAtPoint(m);
    const KRVPoint there = along->pointAtPara(std::clamp(t, 0.0, 1.0));
    const double angle = along->tangentAtPara(std::clamp(t, 0.0, 1.0));
    const double dot =
        (ahead.x - there.x) * std::cos(angle) + (ahead.y - there.y) * std::sin(angle);
    return dot >= 0 ? Place::AlongSameWay : Place::AlongOtherWay;
}

bool BOArea::straddlesVector(const BOVector& vector) const
{
    constexpr std::size_t samples = 8;
    const auto& pieces = vector.curves();
    bool inside = false, outside = false;
    for (std::size_t k = 0; k < samples && k < pieces.size(); ++k) {
        const KRVPoint m =
            pieces[k * pieces.size() / std::min(samples, pieces.size())]->pointAtPara(0.5);
        if (!isNearOutline(m, 5))
            (isContainsPoint(m) ? inside : outside) = true;
    }
    return inside && outside;
}

bool BOArea::isNearOutline(KRVPoint m, double tolerances) const
{
    // Asked at a few pieces of every lap that passed a meeting: the polygon's edges sorted
    // once answer from a few of them.
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get())) {
        if (!m_insideIndex)
            m_insideIndex = std::make_shared<BOInsideIndex>(*polygon);
        return m_insideIndex->nearEdge(m, m_scaleFactor * BOPointTolerancePerScale * tolerances);
    }
    // Elsewhere the nearest segment answers, as far as it reaches.
    return segmentNear(m) != nullptr;
}

const BOSegment* BOArea::segmentNear(KRVPoint m) const
{
    const double tolerance = m_scaleFactor * BOPointTolerancePerScale * 5;
    for (const auto& v : m_vectors)
        for (const auto& s : v->curves())
            if (s->minX() - tolerance <= m.x && m.x <= s->maxX() + tolerance &&
                s->minY() - tolerance <= m.y && m.y <= s->maxY() + tolerance &&
                s->distanceFromPoint(m) < tolerance)
                return s.get();
    return nullptr;
}

bool BOArea::equalPoints(KRVPoint a, KRVPoint b) const
{
    return KRVEqualPointsWithTolerance(static_cast<float>(m_scaleFactor * BOPointTolerancePerScale),
                                       a, b);
}

bool BOArea::hasEdgeInCurves(const BOVector& vector) const
{
    return std::any_of(vector.curves().begin(), vector.curves().end(),
                       [](const auto& s) { return s->edgeCount() != 0; });
}

namespace {

// How many segments ahead a run over a contour fetches bounds.
constexpr std::size_t boBoxedPrefetchAhead = 8;

// A segment with its bounds, read once: the crossing pass goes over the bounds of every
// segment several times, and segments lie far apart in memory.
struct BOBoxed {
    double minX_, maxX_, minY_, maxY_;
    BOSegment* segment;

    double minX() const { return minX_; }
    double maxX() const { return maxX_; }
    double minY() const { return minY_; }
    double maxY() const { return maxY_; }
};
using BOBoxedList = std::vector<BOBoxed>;

struct BOBox {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    bool meets(const BOBoxed& s) const
    {
        return s.maxX_ >= minX && s.minX_ <= maxX && s.maxY_ >= minY && s.minY_ <= maxY;
    }
};

// Every segment of the area with its bounds; box receives the box around them all.
BOBoxedList boBoxedSegments(const BOArea& area, BOBox& box)
{
    BOBoxedList boxed;
    std::size_t count = 0;
    for (const auto& vector : area.vectors())
        count += vector->curves().size();
    boxed.reserve(count);
    for (const auto& vector : area.vectors()) {
        const auto& curves = vector->curves();
        for (std::size_t i = 0; i < curves.size(); ++i) {
            if (i + boBoxedPrefetchAhead < curves.size())
                curves[i + boBoxedPrefetchAhead]->prefetchBounds();
            const auto& s = curves[i];
            const BOBoxed b{s->minX(), s->maxX(), s->minY(), s->maxY(), s.get()};
            box.minX = std::min(box.minX, b.minX_);
            box.maxX = std::max(box.maxX, b.maxX_);
            box.minY = std::min(box.minY, b.minY_);
            box.maxY = std::max(box.maxY, b.maxY_);
            boxed.push_back(b);
        }
    }
    return boxed;
}

// Larger top first, then larger right side first.
BOArea::SegmentArray boSortedByTop(BOBoxedList& boxed)
{
    std::stable_sort(boxed.begin(), boxed.end(), [](const BOBoxed& a, const BOBoxed& b) {
        if (a.maxY_ != b.maxY_)
            return a.maxY_ > b.maxY_;
        return a.maxX_ > b.maxX_;
    });
    BOArea::SegmentArray sorted;
    sorted.reserve(boxed.size());
    for (const BOBoxed& b : boxed)
        sorted.push_back(b.segment);
    return sorted;
}

} // namespace

BOArea::SegmentArray BOArea::sortedCurves() const
{
    BOBox box;
    BOBoxedList boxed = boBoxedSegments(*this, box);
    return boSortedByTop(boxed);
}

std::pair<BOArea::SegmentArray, BOArea::SegmentArray> BOArea::sortedCurvesNear(const BOArea& a,
                                                                               const BOArea& b)
{
    BOBox boxA, boxB;
    BOBoxedList nearA = boBoxedSegments(a, boxA);
    BOBoxedList nearB = boBoxedSegments(b, boxB);
    std::erase_if(nearA, [&](const BOBoxed& s) { return !boxB.meets(s); });
    std::erase_if(nearB, [&](const BOBoxed& s) { return !boxA.meets(s); });
    const auto keepMeeting = [](BOBoxedList& segments, const GBCellMask& other) {
        std::erase_if(segments, [&](const BOBoxed& s) { return !other.mayMeet(s); });
    };
    keepMeeting(nearA, GBCellMask(nearB));
    keepMeeting(nearB, GBCellMask(nearA));
    return {boSortedByTop(nearA), boSortedByTop(nearB)};
}

std::uint64_t BOArea::crossTypes() const
{
    std::uint64_t sum = 0;
    for (const auto& vector : m_vectors)
        sum += vector->checkCrossTypes();
    return sum;
}

void BOArea::checkCrossCurveArray(const SegmentArray& a, const SegmentArray& b)
{
    // The pairs are those of running down b for each segment of a until b sinks below it,
    // taken in that order; the grid only spares the run over segments far away.
    BOSegmentGrid grid(b, a);
    // The list is sorted by place, not by where the segments lie in memory: their bounds are
    // fetched a few ahead.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i + ahead < a.size())
            a[i + ahead]->prefetchBounds();
        const auto& p = a[i];
        const BOSegmentGrid::Box pb = BOSegmentGrid::boxOf(*p);
        for (const std::uint32_t j : grid.near(pb)) {
            const BOSegmentGrid::Box& eb = grid.box(j);
            if (pb.minY > eb.maxY)
                break;
            if (pb.maxY > eb.minY && eb.maxX > pb.minX && pb.maxX > eb.minX &&
                p->checkCross(*b[j])) {
                p->myVectorPointer()->setHasCross(true);
                b[j]->myVectorPointer()->setHasCross(true);
            }
        }
    }
}

void BOArea::checkCrossInVectors(const SegmentArray& a, const BOArea& cut)
{
    const double y = cut.m_yCod;
    for (const auto& s : a)
        if (s->minY() < y && y < s->maxY() && s->checkCutoffCrossWithArea(cut))
            s->myVectorPointer()->setHasCross(true);
}

void BOArea::registerSegment(const BOSegment& segment, BOVector& vector, bool curve,
                             std::optional<KRVPoint> from) const
{
    std::array<KRVPoint, 4> op;
    std::copy(segment.opr().begin(), segment.opr().end(), op.begin());
    if (from)
        op[0] = *from;
    std::shared_ptr<BOSegment> made;
    if (!curve)
        made = from ? BOSegment::makeLine(op[0], op[3]) : segment.chord();
    else if (segment.isCurve())
        made = BOSegment::makeCurve(op);
    else
        made = BOSegment::makeCurve(std::array<KRVPoint, 4>{op[0], op[0], op[3], op[3]});
    // The contour's margin is its area's, and the receiving contour belongs to this area.
    vector.appendSegment(std::move(made), m_scaleFactor * 0.001);
    // The walk registers run after run of one contour: only a change of contour is noted.
    // Only this function adds to the set, so a set that is not empty holds the last one.
    const BOVector* own = segment.myVectorPointer();
    if (own && (own != m_lastTraced || m_tracedContours.empty())) {
        m_tracedContours.insert(own);
        m_lastTraced = own;
    }
}

void BOArea::adjustEdgeOfSegment(BOSegment& segment)
{
    const auto edge = segment.firstCountingEdge();
    if (!edge)
        return;
    BOSegment::removeEdge(*edge);
    if (const auto partner = edge->partner())
        BOSegment::removeEdge(*partner);
}

std::vector<std::shared_ptr<KRVVertexes>> BOArea::krvVertexesArray() const
{
    std::vector<std::shared_ptr<KRVVertexes>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvVertexes());
    return lists;
}

std::vector<std::shared_ptr<KRVCurves>> BOArea::krvCurvesArray() const
{
    std::vector<std::shared_ptr<KRVCurves>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvCurves());
    return lists;
}
