/*
 * Builds an area from a polygon, a spline or a bezier path: a list of contours made of segments,
 * under one scale factor that also sets the tolerances of the tests. The make functions create the
 * area first and then hand it to the contours. Inside questions go back to the source shape or
 * path instead of the segments, and the tests on whole pieces and contours rest on that one point
 * test. For crossings, segments are put in order of their tops and one list is filed in a box
 * grid; each segment of the other list is then checked against the few whose boxes meet its own,
 * and the contours of crossing pairs are flagged.
 */
#include "boolean/gb/GBArea.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOInsideIndex.h"
#include "boolean/gb/GBGridCells.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {
// The scale multiplies the probe distances used below. With 0 both probes of sideOfPiece would
// fall on the midpoint and agree about any piece, so 0, negative, infinite and NaN values are
// refused before an area exists.
void gbRequireScale(double scale)
{
    if (!(std::isfinite(scale) && scale > 0))
        throw KRVBooleanFailure("the scale of an outline must be a positive number");
}

// Keeping empty contours out matters later, because isInsideVector throws for a contour without
// segments.
void gbKeepContour(GBArea::VectorArray& vectors, std::shared_ptr<GBVector> vector)
{
    // A list that gives no segment (empty, one point) is no contour.
    if (vector->countOfSegments() > 0)
        vectors.push_back(std::move(vector));
}
} // namespace

// The scale is set before the contours are made, since they receive this area while it is still
// being filled. A null shape is accepted and gives an area without contours.
std::shared_ptr<GBArea> GBArea::makeWithShape(const std::shared_ptr<KRVShape>& shape, double scale,
                                              const pf::AffineTransform* transform)
{
    gbRequireScale(scale);
    auto area = std::make_shared<GBArea>();
    area->m_scaleFactor = scale;
    area->m_shape = shape;
    if (shape)
        area->m_vectors = area->makeVectorsWithShape(*shape, transform);
    return area;
}

// The area keeps the path itself but no shape, so isContainsPoint falls through to its path
// branch. At most one contour results.
std::shared_ptr<GBArea> GBArea::makeWithBezierPath(const pf::BezierPath& path, double scale,
                                                   const pf::AffineTransform* transform)
{
    gbRequireScale(scale);
    auto area = std::make_shared<GBArea>();
    area->m_scaleFactor = scale;
    area->m_path = path;
    gbKeepContour(area->m_vectors, GBVector::makeWithBezierPath(&path, area, transform));
    return area;
}

std::shared_ptr<GBArea> GBArea::makeForCutoff(double y)
{
    auto area = std::make_shared<GBArea>();
    area->m_yCod = y;
    area->m_opType = Cutoff;
    return area;
}

// Needs an area already held by a std::shared_ptr, because shared_from_this throws otherwise; that
// is why makeWithShape creates the area first. The outline comes before the holes, and a shape
// that is neither polygon nor spline gives an empty list.
GBArea::VectorArray GBArea::makeVectorsWithShape(const KRVShape& shape,
                                                 const pf::AffineTransform* transform)
{
    VectorArray vectors;
    const auto self = shared_from_this();
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        if (polygon->outLine())
            gbKeepContour(vectors,
                          GBVector::makeWithVertexes(*polygon->outLine(), self, transform));
        if (polygon->hasInside()) {
            for (const auto& hole : *polygon->insideLines()) {
                if (hole)
                    gbKeepContour(vectors, GBVector::makeWithVertexes(*hole, self, transform));
            }
        }
    } else if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        gbKeepContour(vectors, GBVector::makeWithCurves(spline->outCurve().get(), self, transform));
        for (const auto& hole : spline->insideCurves())
            gbKeepContour(vectors, GBVector::makeWithCurves(hole.get(), self, transform));
    }
    return vectors;
}

// Contours are copied one by one and given the new area, while the source shape is shared. The
// noted pinches stay behind, as they name segments of this area, and the inside index is built
// afresh when the copy needs it.
std::shared_ptr<GBArea> GBArea::copy() const
{
    auto area = std::make_shared<GBArea>();
    area->m_shape = m_shape;
    area->m_path = m_path;
    area->m_scaleFactor = m_scaleFactor;
    area->m_opType = m_opType;
    area->m_yCod = m_yCod;
    for (const auto& vector : m_vectors) {
        auto c = vector->copy();
        c->setMyArea(area);
        area->m_vectors.push_back(std::move(c));
    }
    return area;
}

std::vector<std::shared_ptr<KRVVertexes>> GBArea::krvVertexesArray() const
{
    std::vector<std::shared_ptr<KRVVertexes>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvVertexes());
    return lists;
}

std::vector<std::shared_ptr<KRVCurves>> GBArea::krvCurvesArray() const
{
    std::vector<std::shared_ptr<KRVCurves>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvCurves());
    return lists;
}

bool GBArea::hasEdgeInCurves(const GBVector& vector) const
{
    return std::any_of(vector.curves().begin(), vector.curves().end(),
                       [](const auto& s) { return s->edgeCount() != 0; });
}

// The inside index stays valid after this, since it is built from the shape and not from the
// contours. The contours' own reference to their area is not changed here.
void GBArea::setVectors(VectorArray vectors)
{
    m_vectors = std::move(vectors);
}

void GBArea::notePinch(KRVPoint vertex, std::shared_ptr<GBSegment> in,
                       std::shared_ptr<GBSegment> out)
{
    m_pinches.push_back({vertex, std::move(in), std::move(out)});
}

// The source is chosen in the order polygon, spline, path; with none of them the answer is false.
// Although const, the call may count a test and build the index, so calls from several threads on
// one area need a lock.
bool GBArea::isContainsPoint(KRVPoint p) const
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get())) {
        // The walk asks at crossings it passes: past a few tests, the edges sorted once
        // answer each one from a few of them.
        if (!m_insideIndex && ++m_insideTests > 8)
            m_insideIndex = std::make_shared<BOInsideIndex>(*polygon);
        // Tests one to eight ask the polygon directly and the ninth builds the index, unless
        // isClearOfOutline has built it earlier. Once it exists the count stands still.
        return m_insideIndex ? m_insideIndex->contains(p) : polygon->isContainsPoint(p);
    }
    if (const auto* spline = dynamic_cast<const KRVSpline*>(m_shape.get()))
        return spline->isContainsPoint(p);
    if (m_path)
        return m_path->containsPoint({p.x, p.y});
    return false;
}

// Tells whether a piece runs inside or outside by probing on both sides of its midpoint. The short
// chord from 0.45 to 0.55 stands in for the tangent there. No value means that the sides differ or
// that the piece has no direction.
std::optional<bool> GBArea::sideOfPiece(const GBSegment& piece) const
{
    const double offset = 5 * m_scaleFactor * GBPointTolerancePerScale;
    const KRVPoint a = piece.pointFromPara(0.45), b = piece.pointFromPara(0.55);
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is turned away together with 0, before the
    // division below.
    if (!(length > 0))
        return std::nullopt;
    const KRVPoint m = piece.pointFromPara(0.5);
    // The chord turned a quarter and brought to the offset's length: dx = 3, dy = 4 has length 5
    // and gives (-0.8, 0.6) times the offset.
    const double nx = -dy / length * offset, ny = dx / length * offset;
    const bool left = isContainsPoint({m.x + nx, m.y + ny, 0});
    if (left != isContainsPoint({m.x - nx, m.y - ny, 0}))
        return std::nullopt;
    return left;
}

// False has two meanings: the point is near an edge, or the shape is no polygon and nothing is
// known. Callers can rely only on true. The index is built at once here, without waiting for the
// ninth test.
bool GBArea::isClearOfOutline(KRVPoint p) const
{
    const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get());
    if (!polygon)
        return false;
    if (!m_insideIndex)
        m_insideIndex = std::make_shared<BOInsideIndex>(*polygon);
    return !m_insideIndex->nearEdge(p, 2 * m_scaleFactor * GBPointTolerancePerScale);
}

bool GBArea::isInsideVector(const GBVector& vector) const
{
    if (vector.curves().empty())
        throw KRVBooleanFailure("a contour without segments has no inside point");
    // A piece that runs along this area's outline (a shared edge) has one side in and one
    // out, and a point on it says nothing; the first piece whose two sides agree answers.
    for (const auto& piece : vector.curves())
        if (const auto inside = sideOfPiece(*piece))
            return *inside;
    // Reached when every piece was undecided, as for a contour that coincides with this outline.
    // One point shortly after the start of the first piece then decides.
    return isContainsPoint(vector.curves().front()->pointFromPara(0.05));
}

// Samples at most eight pieces spread evenly over the contour: 20 pieces give indexes 0, 2, 5, 7,
// 10, 12, 15 and 17, while 5 pieces are each taken once. Undecided pieces count for neither side,
// so false does not prove that the contour stays on one side.
bool GBArea::straddlesVector(const GBVector& vector) const
{
    constexpr std::size_t samples = 8;
    const auto& pieces = vector.curves();
    bool inside = false, outside = false;
    for (std::size_t k = 0; k < samples && k < pieces.size(); ++k)
        if (const auto in =
                sideOfPiece(*pieces[k * pieces.size() / std::min(samples, pieces.size())]))
            (*in ? inside : outside) = true;
    return inside && outside;
}

GBArea::SegmentArray GBArea::sortedCurves() const
{
    SegmentArray all;
    for (const auto& vector : m_vectors)
        all.insert(all.end(), vector->curves().begin(), vector->curves().end());
    sortByTop(all);
    return all;
}

// Highest top first, and among equal tops the one reaching furthest right. Tops 5, 9, 9 with
// rights 1, 2, 7 come out as indexes 2, 1, 0. Full ties keep their incoming order, which is why
// the sort is stable.
void GBArea::sortByTop(SegmentArray& segments)
{
    // The keys are copied out once, so that the sort moves no shared pointers and reads no
    // segments.
    struct Key {
        double top, right;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        keys.push_back({segments[i]->maxY(), segments[i]->maxX(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return a.top != b.top ? a.top > b.top : a.right > b.right;
    });
    SegmentArray sorted;
    sorted.reserve(segments.size());
    // Each index occurs once among the keys, so moving the pointers out leaves no segment lost or
    // taken twice.
    for (const Key& k : keys)
        sorted.push_back(std::move(segments[k.index]));
    segments = std::move(sorted);
}

namespace {
// The segments of one sorted array filed in a uniform grid over their boxes, so that the
// crossing pass looks only at the segments near each one of the other array. It answers
// exactly the segments the scan of the sorted array would test, in the same order: boxes
// that overlap and no segment after the first one that lies wholly below.
class GBBoxGrid {
public:
    explicit GBBoxGrid(const GBArea::SegmentArray& segments)
    {
        const std::size_t n = segments.size();
        if (n == 0)
            return;
        // The boxes are copied out of the segments once.
        m_boxes.reserve(n);
        for (const auto& s : segments) {
            const Box& box = m_boxes.emplace_back(Box{s->minX(), s->maxX(), s->minY(), s->maxY()});
            m_grid.add(box);
        }
        // The grid is divided only after every box has been added, and the cell count and spans
        // used below are read after that.
        m_grid.divide();
        const std::size_t columns = m_grid.columns();
        // The cells' lists lie one after the other in one array (counted, then filled).
        m_start.assign(m_grid.cellCount() + 1, 0);
        std::vector<Span> spans;
        spans.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const Span c = spans.emplace_back(m_grid.cellsOf(m_boxes[i]));
            for (std::size_t y = c.y0; y <= c.y1; ++y)
                for (std::size_t x = c.x0; x <= c.x1; ++x)
                    ++m_start[y * columns + x + 1];
        }
        // Counts were entered one place late, so the running sum turns them into starts: cells
        // holding 2, 0 and 3 entries go from {0, 2, 0, 3} to {0, 2, 2, 5}. The last value is the
        // total, which sizes m_filed.
        for (std::size_t k = 1; k < m_start.size(); ++k)
            m_start[k] += m_start[k - 1];
        m_filed.resize(m_start.back());
        // A working copy of the starts moves forward while filling, because candidates still needs
        // m_start unchanged.
        std::vector<std::size_t> next(m_start.begin(), m_start.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const Span& c = spans[i];
            for (std::size_t y = c.y0; y <= c.y1; ++y)
                for (std::size_t x = c.x0; x <= c.x1; ++x)
                    m_filed[next[y * columns + x]++] = i;
        }
        m_seen.assign(n, 0);
    }

    // The segments a is tested with, in array order.
    const std::vector<std::size_t>& candidates(const GBSegment& a)
    {
        // The result is one list reused by each call, so the returned reference holds its contents
        // only until the next call.
        m_found.clear();
        const Box box{a.minX(), a.maxX(), a.minY(), a.maxY()};
        if (!m_grid.meets(box))
            return m_found;
        // A new mark for each query makes all earlier entries in m_seen stale without clearing
        // them. A segment filed in several cells is thus looked at once per query.
        ++m_mark;
        const Span c = m_grid.cellsOf(box);
        for (std::size_t y = c.y0; y <= c.y1; ++y) {
            for (std::size_t x = c.x0; x <= c.x1; ++x) {
                const std::size_t cell = y * m_grid.columns() + x;
                for (std::size_t k = m_start[cell]; k < m_start[cell + 1]; ++k) {
                    const std::size_t i = m_filed[k];
                    if (m_seen[i] == m_mark)
                        continue;
                    m_seen[i] = m_mark;
                    const Box& b = m_boxes[i];
                    // The limits are not symmetric. For a box from y 2 to 4, a segment spanning 0
                    // to 2 is kept but one spanning 4 to 6 is not; boxes that only touch at the
                    // sides are dropped too.
                    if (b.maxY >= box.minY && b.minY < box.maxY && b.maxX > box.minX &&
                        box.maxX > b.minX)
                        m_found.push_back(i);
                }
            }
        }
        // Cells are visited row by row, so indexes arrive out of order; sorting restores the order
        // of the array.
        std::sort(m_found.begin(), m_found.end());
        return m_found;
    }

private:
    using Box = GBGridCells::Box;
    using Span = GBGridCells::Span;

    GBGridCells m_grid;
    std::vector<Box> m_boxes;
    // The segments of cell k are m_filed[m_start[k]] … m_filed[m_start[k + 1] - 1].
    std::vector<std::size_t> m_start;
    std::vector<std::size_t> m_filed;
    std::vector<unsigned> m_seen;
    unsigned m_mark = 0;
    std::vector<std::size_t> m_found;
};
} // namespace

// A null second list means nothing to check. The grid copies the boxes of b once and answers with
// indexes into b, so b must keep its order and bounds during the pass.
void GBArea::newCheckCrossCurveArray(const SegmentArray& a, const SegmentArray* b)
{
    if (!b)
        return;
    GBBoxGrid grid(*b);
    for (const auto& s : a) {
        for (std::size_t i : grid.candidates(*s)) {
            const auto& o = (*b)[i];
            if (s->newCheckCross(*o)) {
                // The flags are only raised here, so one set by an earlier pass stays set.
                s->vectorChecked()->setHasCross(true);
                o->vectorChecked()->setHasCross(true);
            }
        }
    }
}
