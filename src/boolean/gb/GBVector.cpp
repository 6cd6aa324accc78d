/*
 * Builds contours as rings of segments from vertex lists, anchor curves or Bezier paths, cuts them
 * at their crossings, turns them round, thins them and writes them back as shapes or paths. The
 * outline builders take margins and tolerances from the area's scale and pass their segments
 * through appendBuilt, which checks, boxes and appends them. Once crossings lie on the segments,
 * addjustSegments puts the pieces between them in the ring's place. Segments carry a pointer to
 * their contour and a hint of their slot; steps that reorder the ring either renumber the hints or
 * leave them to be repaired at the next look-up. Removal by index only marks segments as not
 * alive, so indexes stay valid.
 */
#include "boolean/gb/GBVector.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSegment.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveSampling.h"
#include "geometry/KRVLineGeometry.h"
#include "platform/BezierPath.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {
// Absolute, in the units of the curve's own points: unlike the margin and the point tolerance it
// is not multiplied by the area's scale.
constexpr double gbStraightTolerance = 0.01;

// Throwing here ends the build before such a point can reach a box or a comparison, where a NaN
// makes every ordering test false.
void gbRequireFinite(KRVPoint p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        throw KRVBooleanFailure("an outline has a coordinate that is not a number");
}

KRVPoint gbPointOf(QPointF p)
{
    return {p.x(), p.y(), 0};
}
} // namespace

// The contour must already be owned by a shared_ptr, or weak_from_this gives the segment an empty
// pointer. The hint is the size before the push, which is the slot the segment is about to take.
void GBVector::appendSegment(std::shared_ptr<GBSegment> s)
{
    s->setMyVector(weak_from_this(), this);
    s->setSlotHint(m_curves.size());
    m_curves.push_back(std::move(s));
}

// Takes the ring as it is: the segments' contour pointers and slot hints are left alone, and
// indexOfSegment mends a hint that no longer fits.
void GBVector::setCurves(SegmentArray curves)
{
    m_curves = std::move(curves);
}

// Without an area the scale is 0, and so is every margin or tolerance multiplied from it.
double GBVector::areaScale() const
{
    const auto area = myArea();
    return area ? area->scaleFactor() : 0;
}

// The check reads the points the finished segment holds, not the ones the builder was given. Only
// lines are dropped for want of length: a cubic whose ends meet can still be a loop with an area.
void GBVector::appendBuilt(std::shared_ptr<GBSegment> s, double margin, double pointTolerance)
{
    // The points a segment of its type does not take stay zero.
    for (const KRVPoint& p : std::span(s->ptr()).first(s->isLine() ? 2 : 4))
        gbRequireFinite(p);
    // A piece without length (a list that repeats its first point at its end) would give the
    // walk a vertex with no direction.
    if (s->isLine() &&
        KRVEqualPointsWithTolerance(static_cast<float>(pointTolerance), s->p0(), s->p1()))
        return;
    s->makeBoundsWithMargin(margin);
    appendSegment(std::move(s));
}

// Walks an outer line clockwise and any other list the opposite way, whichever way the list itself
// runs. A single vertex gives one line without length, which appendBuilt drops, so the contour
// stays empty.
std::shared_ptr<GBVector> GBVector::makeWithVertexes(const KRVVertexes& vertexes,
                                                     const std::shared_ptr<GBArea>& area,
                                                     const pf::AffineTransform* transform)
{
    auto vector = makeWithArea(area);
    const double scale = vector->areaScale();
    const double margin = scale * GBMarginPerScale, tolerance = scale * GBPointTolerancePerScale;
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(vertexes.shape());
    // Decided by identity: the list counts as the outer line only if it is the very object its
    // polygon holds. A list with no polygon is treated like a hole.
    const bool outline = polygon && polygon->outLine().get() == &vertexes;
    const std::vector<KRVPoint>& p = vertexes.vertexes();
    const long n = static_cast<long>(p.size());
    if (n == 0)
        return vector;
    // A clockwise hole gives true == false, so it is read backwards; a counter-clockwise hole
    // gives false == false and is read as stored.
    const bool forward = vertexes.isClockwise() == outline;
    vector->m_curves.reserve(static_cast<std::size_t>(n));
    const auto line = [&](KRVPoint a, KRVPoint b) {
        const KRVPoint points[2] = {a, b};
        vector->appendBuilt(GBSegment::make(points, GBSegment::Line, transform), margin, tolerance);
    };
    if (forward) {
        for (long i = 0; i + 1 < n; ++i)
            line(p[i], p[i + 1]);
        line(p[n - 1], p[0]);
    } else {
        // With four vertices the lines are 3-2, 2-1, 1-0 and then the closing 0-3.
        for (long i = n - 1; i >= 1; --i)
            line(p[i], p[i - 1]);
        line(p[0], p[n - 1]);
    }
    return vector;
}

// Follows the same direction rule as makeWithVertexes: the spline's own outer curve runs
// clockwise, any other the opposite way. Control point 1 of an anchor is the handle on its
// arriving side and control point 2 the one on its leaving side.
std::shared_ptr<GBVector> GBVector::makeWithCurves(const KRVCurves* curves,
                                                   const std::shared_ptr<GBArea>& area,
                                                   const pf::AffineTransform* transform)
{
    auto vector = makeWithArea(area);
    if (!curves || curves->count() == 0)
        return vector;
    const double scale = vector->areaScale();
    const double margin = scale * GBMarginPerScale, tolerance = scale * GBPointTolerancePerScale;
    const auto spline = std::dynamic_pointer_cast<KRVSpline>(curves->shape());
    const bool outline = spline && spline->outCurve().get() == curves;
    const bool forward = curves->isClockwise() == outline;
    const KRVAnchorArray& a = curves->curves();
    const long n = static_cast<long>(a.size());
    vector->m_curves.reserve(static_cast<std::size_t>(n));
    const auto piece = [&](KRVPoint p0, KRVPoint p1, KRVPoint p2, KRVPoint p3) {
        const KRVBezierSegment c{p0, p1, p2, p3};
        // A cubic that is straight within the tolerance goes in as a line through its ends, so it
        // is later cut as a line and is subject to the length check in appendBuilt.
        if (KRVCurveIsStraight(c, gbStraightTolerance)) {
            const KRVPoint ends[2] = {p0, p3};
            vector->appendBuilt(GBSegment::make(ends, GBSegment::Line, transform), margin,
                                tolerance);
        } else {
            vector->appendBuilt(GBSegment::make(c, GBSegment::Curve, transform), margin, tolerance);
        }
    };
    if (forward) {
        for (long i = 1; i < n; ++i)
            piece(a[i - 1]->curveToPoint(), a[i - 1]->control2Point(), a[i]->control1Point(),
                  a[i]->curveToPoint());
        piece(a[n - 1]->curveToPoint(), a[n - 1]->control2Point(), a[0]->control1Point(),
              a[0]->curveToPoint());
    } else {
        // Read backwards, the handles change roles: a piece leaves anchor i by its control point 1
        // and reaches anchor i - 1 by that one's control point 2.
        for (long i = n - 1; i >= 1; --i)
            piece(a[i]->curveToPoint(), a[i]->control1Point(), a[i - 1]->control2Point(),
                  a[i - 1]->curveToPoint());
        piece(a[0]->curveToPoint(), a[0]->control1Point(), a[n - 1]->control2Point(),
              a[n - 1]->curveToPoint());
    }
    return vector;
}

std::shared_ptr<GBVector> GBVector::makeWithBezierPath(const pf::BezierPath* path,
                                                       const std::shared_ptr<GBArea>& area,
                                                       const pf::AffineTransform* transform)
{
    auto vector = makeWithArea(area);
    if (!path || path->isEmpty())
        return vector;
    const double scale = vector->areaScale();
    const double margin = scale * GBMarginPerScale, tolerance = scale * GBPointTolerancePerScale;
    KRVPoint current, start;
    const auto add = [&](std::span<const KRVPoint> points, long type) {
        vector->appendBuilt(GBSegment::make(points, type, transform), margin, tolerance);
    };
    for (long i = 0; i < path->elementCount(); ++i) {
        std::array<QPointF, 3> e;
        switch (path->elementAtIndex(i, e)) {
        case pf::BezierPath::ElementType::MoveTo:
            current = start = gbPointOf(e[0]);
            break;
        case pf::BezierPath::ElementType::LineTo: {
            const KRVPoint points[2] = {current, gbPointOf(e[0])};
            add(points, GBSegment::Line);
            // Back at the start the contour is complete. The break below leaves only the switch,
            // so the index is pushed past the end to stop the loop; a close element that follows
            // is then not read and adds no second closing line.
            if (KRVEqualPoints(points[1], start))
                i = path->elementCount();
            current = points[1];
            break;
        }
        case pf::BezierPath::ElementType::CurveTo: {
            // Path elements give the two handles first and the end last, the order a segment keeps
            // its points in.
            const KRVPoint points[4] = {current, gbPointOf(e[0]), gbPointOf(e[1]), gbPointOf(e[2])};
            add(points, GBSegment::Curve);
            if (KRVEqualPoints(points[3], start))
                i = path->elementCount();
            current = points[3];
            break;
        }
        case pf::BezierPath::ElementType::ClosePath: {
            // The contour is the first subpath: what follows its close belongs to another.
            const KRVPoint points[2] = {current, start};
            add(points, GBSegment::Line);
            i = path->elementCount();
            break;
        }
        }
    }
    // A path does not say whether it is an outline or a hole, so the direction is settled from the
    // segments once they are all there.
    if (!vector->isClockwise())
        vector->reverse();
    return vector;
}

// Samples a cubic into ten pieces of three points each: start, middle and end. Piece k covers the
// parameters from k/10 to (k + 1)/10, so its index leads back to a stretch of the parent curve.
// The contour gets no area, which is why the scale is passed in.
std::shared_ptr<GBVector> GBVector::makeWithGBSegment(const std::shared_ptr<GBSegment>& curve,
                                                      double scale,
                                                      const pf::AffineTransform* transform)
{
    auto vector = std::make_shared<GBVector>();
    if (!curve)
        return vector;
    vector->m_myParent = curve;
    const double margin = scale * GBMarginPerScale;
    const auto& c = curve->ptr();
    KRVPoint previous = KRVCurvePointAtParameter(c, 0);
    unsigned long index = 0;
    // The bound is 0.95 because 0.1 added ten times falls just short of 1 in doubles: a test
    // against 1 would let an eleventh piece through, past the end of the curve.
    for (double t = 0; t < 0.95; t += 0.1) {
        const KRVPoint points[3] = {previous, KRVCurvePointAtParameter(c, t + 0.05),
                                    KRVCurvePointAtParameter(c, t + 0.1)};
        auto piece = GBSegment::make(points, GBSegment::SamplePiece, transform);
        piece->setMyIndex(index++);
        piece->makeBoundsWithMargin(margin);
        vector->appendSegment(piece);
        previous = piece->p2();
    }
    return vector;
}

std::shared_ptr<GBVector> GBVector::makeWithArea(const std::shared_ptr<GBArea>& area)
{
    auto vector = std::make_shared<GBVector>();
    vector->m_myArea = area;
    return vector;
}

// The segments are copied and the copies point to the new contour, while the area and the parent
// are shared. Indexes gathered for removal are not carried over.
std::shared_ptr<GBVector> GBVector::copy() const
{
    auto vector = std::make_shared<GBVector>();
    vector->m_myArea = m_myArea;
    vector->m_hasCross = m_hasCross;
    vector->m_myParent = m_myParent;
    for (const auto& s : m_curves)
        vector->appendSegment(s->copy());
    return vector;
}

QString GBVector::description() const
{
    QStringList parts;
    for (const auto& s : m_curves) {
        QStringList points;
        // Neither a curve nor a line means a sampled piece, which has three points.
        const int n = s->lineType() == GBSegment::Curve ? 4 : s->isLine() ? 2 : 3;
        for (int i = 0; i < n; ++i)
            points << QStringLiteral("{%1, %2}").arg(s->ptr()[i].x).arg(s->ptr()[i].y);
        parts << QStringLiteral("%1: %2").arg(s->lineType()).arg(points.join(u' '));
    }
    return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(", ")));
}

// The hint is believed only if that slot holds this very segment, so a stale one costs a linear
// search and cannot give a wrong index. The search then stores the slot it found, which makes the
// next look-up direct. A segment of another contour gives KRVNotFound.
unsigned long GBVector::indexOfSegment(const GBSegment& s) const
{
    const unsigned long hint = s.slotHint();
    if (hint < m_curves.size() && m_curves[hint].get() == &s)
        return hint;
    const auto it = std::find_if(m_curves.begin(), m_curves.end(),
                                 [&](const auto& c) { return c.get() == &s; });
    if (it == m_curves.end())
        return KRVNotFound;
    const auto index = static_cast<unsigned long>(it - m_curves.begin());
    s.setSlotHint(index);
    return index;
}

// The reference points into the ring itself: copy the pointer before doing anything that replaces
// or reorders the segments.
const std::shared_ptr<GBSegment>& GBVector::segmentAtIndex(unsigned long index) const
{
    if (index >= m_curves.size())
        throw KRVBooleanFailure("a contour was asked for a segment it does not have");
    return m_curves[index];
}

// Skips segments marked as removed, which still hold their slots; null means none is alive.
std::shared_ptr<GBSegment> GBVector::firstSegment() const
{
    for (const auto& s : m_curves) {
        if (s->alive())
            return s;
    }
    return nullptr;
}

unsigned long GBVector::countOfAliveSegments() const
{
    return std::count_if(m_curves.begin(), m_curves.end(),
                         [](const auto& s) { return s->alive(); });
}

namespace {
// Appends s's pieces between crossings, or s itself (copied or moved over as given) when it
// crosses nothing; cutting a segment asks its contour and area, never the other segments.
template <class Segment> void gbAppendPieces(Segment&& s, GBVector::SegmentArray& pieces)
{
    // Most segments cross nothing and stand for themselves.
    if (s->edgeCount() == 0 && !s->hasPassPoints() &&
        (s->isLine() || s->lineType() == GBSegment::Curve)) {
        // Given an rvalue this empties the caller's slot; given a const pointer it shares the
        // segment.
        pieces.push_back(std::forward<Segment>(s));
        return;
    }
    // The segment is not moved on this path, so if cutting throws, the caller's slot still holds
    // it. A type other than line or curve gives no pieces and drops out of the result.
    const auto cut = s->adjustmentForCross();
    pieces.insert(pieces.end(), cut.begin(), cut.end());
}
} // namespace

// The ring keeps its segments, but the crossings used for cutting now name the new pieces as their
// segment. The ends are not joined as addjustSegments does.
void GBVector::adjustForCrossToArray(SegmentArray& pieces) const
{
    for (const auto& s : m_curves)
        gbAppendPieces(s, pieces);
}

// Cuts the whole ring in place. A square with one side crossed at 0.3 and 0.7 goes from four
// segments to six: that side gives three pieces and the others move over as they are.
void GBVector::addjustSegments()
{
    SegmentArray pieces;
    pieces.reserve(m_curves.size() + 8);
    // Declared outside the try so that the handler knows which slots have been moved from and
    // which still hold their segments.
    std::size_t done = 0;
    try {
        for (; done < m_curves.size(); ++done)
            gbAppendPieces(std::move(m_curves[done]), pieces);
    } catch (...) {
        // The contour stays a whole ring: cut as far as it got, the rest as it was.
        pieces.insert(pieces.end(), m_curves.begin() + std::ptrdiff_t(done), m_curves.end());
        m_curves = std::move(pieces);
        for (std::size_t i = 0; i < m_curves.size(); ++i)
            m_curves[i]->setSlotHint(i);
        throw;
    }
    // Needs the complete ring, since it compares the last piece with the first.
    GBSegment::joinPieces(pieces);
    m_curves = std::move(pieces);
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i]->setSlotHint(i);
}

// Nothing is erased, so indexes gathered earlier still name the same segments. Indexes past the
// end are passed over.
void GBVector::removeSegmentsWithIndexes(const pf::IndexSet& indexes)
{
    for (unsigned long i : indexes) {
        if (i < m_curves.size())
            m_curves[i]->setAlive(false);
    }
}

// Applies the gathered indexes in the same way, then empties the list so that they are not applied
// again to a later ring.
void GBVector::removeSegmentsAtIndexes()
{
    for (unsigned long i : m_removeIndexes) {
        if (i < m_curves.size())
            m_curves[i]->setAlive(false);
    }
    m_removeIndexes.clear();
}

bool GBVector::isClockwise() const
{
    return isClockwiseWithArray(m_curves);
}

// Sums the cross products of successive points, which is twice the signed area. With y upwards,
// (0,0), (0,1), (1,1), (1,0) gives 0 - 1 - 1 + 0 = -2, so clockwise. A curve is stood in for by
// three chords through its points at 0.33 and 0.66. A sum of 0 or fewer than two segments counts
// as not clockwise.
bool GBVector::isClockwiseWithArray(std::span<const std::shared_ptr<GBSegment>> segments)
{
    if (segments.size() < 2)
        return false;
    double sum = 0;
    const auto term = [&](KRVPoint a, KRVPoint b) { sum += a.x * b.y - a.y * b.x; };
    for (const auto& s : segments) {
        if (s->lineType() == GBSegment::Curve) {
            const KRVPoint b1 = s->pointAtPara(0.33), b2 = s->pointAtPara(0.66);
            term(s->p0(), b1);
            term(b1, b2);
            term(b2, s->p3());
        } else {
            term(s->p0(), s->p1());
        }
    }
    return sum < 0;
}

// Moves only the first edge of a segment, which is enough for a ring that has been cut, where a
// piece carries at most one.
void GBVector::reverse()
{
    const long n = static_cast<long>(m_curves.size());
    if (n == 0)
        return;
    // Each crossing edge sits at the end of a segment; once the direction changes that end
    // is the start of the segment after it, so the edge moves there.
    std::shared_ptr<GBEdge> kept;
    // Held back before the loop, whose first step gives this segment its neighbour's edge as well.
    // It belongs to segment 0, whose start, the end once reversed, is where the last segment
    // ended.
    if (m_curves[n - 1]->edgeCount() > 0)
        kept = m_curves[n - 1]->firstEdge();
    // Runs from the back so that a segment has passed on its own edge before it receives the one
    // from the segment before it; going forwards, firstEdge could pick up an edge that had just
    // been moved.
    for (long k = n - 1; k >= 1; --k) {
        GBSegment& s = *m_curves[k];
        GBSegment& previous = *m_curves[k - 1];
        s.reversePoints();
        if (previous.edgeCount() > 0) {
            const auto e = previous.firstEdge();
            s.addEdge(e);
            // Puts the new end exactly on the crossing, so that the edge and the segment agree to
            // the last bit.
            s.setEndPoint(e->cross());
            e->setMySeg(m_curves[k]);
            previous.deleteEdge(*e);
        }
    }
    m_curves[0]->reversePoints();
    if (kept) {
        m_curves[0]->addEdge(kept);
        kept->setMySeg(m_curves[0]);
        m_curves[n - 1]->deleteEdge(*kept);
    }
    std::reverse(m_curves.begin(), m_curves.end());
    // The walk looks segments up by their slots, which the reversal turned round.
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i]->setSlotHint(i);
}

// Gives up the ring order: neighbours in the array need no longer meet. Equal segments keep their
// order, and the slot hints go stale until indexOfSegment mends them.
void GBVector::sortingSegments()
{
    std::stable_sort(m_curves.begin(), m_curves.end(), [](const auto& a, const auto& b) {
        return KRVCompareGBSegmentsByTop(*a, *b);
    });
}

// True for an empty contour as well.
bool GBVector::linesVector() const
{
    return std::all_of(m_curves.begin(), m_curves.end(), [](const auto& s) { return s->isLine(); });
}

// An edge whose reference count is 0 does not count as a crossing.
bool GBVector::hasEdges() const
{
    return std::any_of(m_curves.begin(), m_curves.end(), [](const auto& s) {
        return s->edgeCount() > 0 && s->firstEdge()->refCount() != 0;
    });
}

// Takes only the start of each segment, so a curve comes out as the straight side between its
// ends.
std::shared_ptr<KRVVertexes> GBVector::krvVertexes() const
{
    auto vertexes = std::make_shared<KRVVertexes>();
    for (const auto& s : m_curves)
        vertexes->appendPoint(s->p0());
    vertexes->setIsPathClosed(true);
    return vertexes;
}

// Makes one anchor per segment, at its start. The segment sets that anchor's leaving handle, and
// its arriving handle is carried over to the next anchor; for a line both lie on the anchors
// themselves.
std::shared_ptr<KRVCurves> GBVector::krvCurves() const
{
    auto curves = std::make_shared<KRVCurves>();
    if (m_curves.empty()) {
        curves->setIsSmoothEnd(true);
        return curves;
    }
    const double tolerance =
        static_cast<double>(static_cast<float>(areaScale() * GBPointTolerancePerScale));
    // The anchors are gathered first and handed over at once.
    KRVAnchorArray anchors;
    anchors.reserve(m_curves.size());
    KRVPoint incoming{};
    bool first = true;
    for (const auto& segment : m_curves) {
        const GBSegment& s = *segment;
        auto& anchor = *anchors.emplace_back(std::make_shared<KRVAnchor>());
        anchor.setControl1Point(incoming);
        anchor.setCurveToPoint(s.p0());
        const KRVPoint before = incoming;
        if (s.lineType() == GBSegment::Curve) {
            anchor.setControl2Point(s.p1());
            incoming = s.p2();
        } else {
            anchor.setControl2Point(s.p0());
            incoming = s.p1();
        }
        // The first anchor is left out because its arriving handle comes from the last segment,
        // which has not been read yet.
        if (!first && !KRVPointsCollinearWithTolerance(tolerance, before, s.p0(), s.p1()))
            anchor.setIsBreak(true);
        first = false;
    }
    KRVAnchor& a0 = *anchors.front();
    // Closes the ring: the handle left over from the last segment belongs to the first anchor,
    // which can now be tested for a break too.
    a0.setControl1Point(incoming);
    if (!KRVPointsCollinearWithTolerance(tolerance, incoming, a0.curveToPoint(),
                                         a0.control2Point()))
        a0.setIsBreak(true);
    curves->setCurves(std::move(anchors));
    curves->setIsSmoothEnd(true);
    return curves;
}

// Drops segments whose start lies in line with the starts on either side, and returns how many
// went. Starts at (0,0), (1,0), (2,0), (2,2), (0,2) lose the second and give 1. Three segments or
// fewer are left alone.
long GBVector::getOffUselessSeg()
{
    const long n = static_cast<long>(m_curves.size());
    if (n <= 3)
        return 0;
    const double tolerance = areaScale() * 0.005;
    // Marks are gathered first and applied afterwards, so each test sees the ring as it was and
    // the indexes do not shift.
    std::vector<bool> marked(n, false);
    const auto test = [&](long a, long b, long c) {
        if (KRVPointsCollinearWithTolerance(tolerance, m_curves[a]->p0(), m_curves[b]->p0(),
                                            m_curves[c]->p0()))
            marked[b] = true;
    };
    for (long i = 0; i + 2 < n; ++i)
        test(i, i + 1, i + 2);
    // The last two triples wrap round the end and test the last start and the first.
    test(n - 2, n - 1, 0);
    test(n - 1, 0, 1);
    SegmentArray kept;
    for (long i = 0; i < n; ++i) {
        if (!marked[i])
            kept.push_back(m_curves[i]);
    }
    const long removed = n - static_cast<long>(kept.size());
    m_curves = std::move(kept);
    return removed;
}

// An empty contour adds nothing to the path, not even a move. curveToPoint takes the end first and
// then the handles, hence p3 before p1 and p2.
void GBVector::contentsToBezier(pf::BezierPath& path) const
{
    if (m_curves.empty())
        return;
    const auto q = [](KRVPoint p) { return QPointF(p.x, p.y); };
    path.moveToPoint(q(m_curves.front()->p0()));
    for (std::size_t i = 0; i + 1 < m_curves.size(); ++i) {
        const GBSegment& s = *m_curves[i];
        if (s.isLine())
            path.lineToPoint(q(s.p1()));
        else if (s.lineType() == GBSegment::Curve)
            path.curveToPoint(q(s.p3()), q(s.p1()), q(s.p2()));
    }
    path.closePath();
}
