/*
 * Keeps the points of one contour piece and answers questions about it: places and directions on
 * it, its box, its neighbours in the contour and the crossings found on it. A crossing of two
 * segments enters through recordPair, which makes one edge for each side, links the two as
 * partners and files each in its segment's list, sorted by parameter. Before that, hasCrossingNear
 * may look over both segments and their neighbours for the same crossing. Tolerances come from the
 * scale of the area, reached through the contour, so a segment needs both before crossings can be
 * recorded on it.
 */
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBSegmentPool.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSampleCache.h"
#include "boolean/gb/GBVector.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVCurveSampling.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace {
// The points a segment of the type takes, the rest zero. Each slot is written once (a
// segment is made for every vertex of an outline, and clearing the array first costs as
// much as filling it).
std::array<KRVPoint, 4> gbSegmentPoints(std::span<const KRVPoint> points, long lineType,
                                        const pf::AffineTransform* transform)
{
    const std::size_t wanted = lineType == GBSegment::Curve  ? 4
                               : lineType == GBSegment::Line ? 2
                                                             : 3;
    // A span longer than the type needs is cut off and a shorter one is never read past its end: a
    // line given four points keeps two, a cubic given three gets a zero fourth point.
    const std::size_t n = std::min(wanted, points.size());
    std::array<KRVPoint, 4> p;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= n)
            p[i] = KRVPoint{0, 0, 0};
        else
            p[i] = transform ? KRVTransformPoint(*transform, points[i]) : points[i];
    }
    return p;
}
} // namespace

GBSegment::GBSegment(std::span<const KRVPoint> points, long lineType,
                     const pf::AffineTransform* transform)
    : m_p(gbSegmentPoints(points, lineType, transform)), m_lineType(lineType)
{
}

std::shared_ptr<GBSegment> GBSegment::make(std::span<const KRVPoint> points, long lineType,
                                           const pf::AffineTransform* transform)
{
    // The object and its reference counts share one allocation, taken from the pool. Owning the
    // segment through a shared pointer from the start is what lets recordPair call
    // shared_from_this.
    return std::allocate_shared<GBSegment>(GBSegmentPool<GBSegment>(), points, lineType, transform);
}

std::shared_ptr<GBSegment> GBSegment::copy() const
{
    auto s = make(m_p, m_lineType);
    // make keeps only the points the type takes, so for a line it has zeroed p2 and p3; assigning
    // the whole array brings back whatever those slots held.
    s->m_p = m_p;
    s->m_bounds = m_bounds;
    s->m_myVector = m_myVector;
    s->m_vectorRaw = m_vectorRaw;
    s->m_myIndex = m_myIndex;
    s->m_alive = m_alive;
    return s;
}

void GBSegment::reversePoints()
{
    // Only the points turn round: edges already filed keep their parameters, which then count from
    // the other end. A sample piece leaves p2 where it is.
    if (m_lineType == Curve) {
        std::swap(m_p[0], m_p[3]);
        std::swap(m_p[1], m_p[2]);
    } else {
        std::swap(m_p[0], m_p[1]);
    }
}

std::shared_ptr<GBVector> GBSegment::vectorChecked() const
{
    auto vector = m_myVector.lock();
    if (!vector)
        throw KRVBooleanFailure("a segment has lost its contour");
    return vector;
}

GBVector& GBSegment::vectorRef() const
{
    // The raw pointer says nothing about whether the contour still exists, so the weak link is
    // asked first. No share is taken, so the reference is good only while something else holds the
    // contour.
    if (!m_vectorRaw || m_myVector.expired())
        throw KRVBooleanFailure("a segment has lost its contour");
    return *m_vectorRaw;
}

std::shared_ptr<GBArea> GBSegment::areaChecked() const
{
    auto area = vectorRef().myArea();
    if (!area)
        throw KRVBooleanFailure("a contour has lost its area");
    return area;
}

double GBSegment::scale() const
{
    return areaChecked()->scaleFactor();
}

KRVPoint GBSegment::pointAtPara(double t) const
{
    if (m_lineType == Curve)
        return KRVCurvePointAtParameter(m_p, t);
    return {m_p[0].x + (m_p[1].x - m_p[0].x) * t, m_p[0].y + (m_p[1].y - m_p[0].y) * t, 0};
}

double GBSegment::tangentAtPara(double t) const
{
    if (m_lineType == Curve)
        return KRVCurveTangentAngle(m_p, t);
    return std::atan2(m_p[1].y - m_p[0].y, m_p[1].x - m_p[0].x);
}

KRVPoint GBSegment::middle() const
{
    if (m_lineType == Curve)
        return KRVCurvePointAtParameter(m_p, 0.5);
    // On a sample piece this is the middle between its first two points, not the middle of the
    // whole piece.
    return KRVMidPoint(m_p[0], m_p[1]);
}

namespace {
KRVRect boxOfPoints(std::span<const KRVPoint> points)
{
    // Starts from the first point, so the span must hold at least one.
    double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const KRVPoint& p : points.subspan(1)) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{x0, y0, 0}, {x1 - x0, y1 - y0}};
}

// The tight box of one cubic, as the platform's path reports it.
KRVRect boxOfCurve(std::span<const KRVPoint, 4> c)
{
    pf::BezierPath path;
    path.moveToPoint({c[0].x, c[0].y});
    // The path takes the end point first and the two control points after it, hence the order 3,
    // 1, 2.
    path.curveToPoint({c[3].x, c[3].y}, {c[1].x, c[1].y}, {c[2].x, c[2].y});
    const QRectF r = path.bounds();
    return {{r.x(), r.y(), 0}, {r.width(), r.height()}};
}

} // namespace

bool GBSegment::placedApartFrom(double para, KRVPoint cross) const
{
    return !KRVEqualPointsWithTolerance(static_cast<float>(scale() * GBPointTolerancePerScale),
                                        pointAtPara(para), cross);
}

void GBSegment::makeBoundsWithMargin(double m)
{
    KRVRect box;
    if (m_lineType == Curve)
        box = boxOfCurve(m_p);
    else if (m_lineType == Line)
        box = boxOfPoints(std::span(m_p).first(2));
    else
        box = boxOfPoints(std::span(m_p).first(3));
    // A negative inset grows the box: with m = 0.5, a box 10 wide becomes 11 wide.
    m_bounds = KRVInsetRect(box, -m, -m);
}

std::shared_ptr<GBSegment> GBSegment::neighbourSegment(const GBSegment& s, bool forward) const
{
    const GBVector* vector = &vectorRef();
    const unsigned long i = vector->indexOfSegment(s);
    if (i == KRVNotFound)
        throw KRVBooleanFailure("a segment is no longer in its contour");
    const unsigned long n = vector->countOfSegments();
    // Wraps at both ends: with n = 4, forward from 3 gives 0 and back from 0 gives 3. Dead
    // segments are returned too, unlike in liveNeighbour.
    return vector->segmentAtIndex(forward ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1));
}

std::shared_ptr<GBSegment> GBSegment::nextSegment(const GBSegment& s) const
{
    return neighbourSegment(s, true);
}

std::shared_ptr<GBSegment> GBSegment::beforeSegment(const GBSegment& s) const
{
    return neighbourSegment(s, false);
}

std::shared_ptr<GBSegment> GBSegment::liveNeighbour(bool forward) const
{
    // One lap at most: a contour without a live segment would otherwise be walked for ever.
    const GBVector* vector = &vectorRef();
    unsigned long i = vector->indexOfSegment(*this);
    if (i == KRVNotFound)
        throw KRVBooleanFailure("a segment is no longer in its contour");
    const auto& curves = vector->curves();
    const unsigned long n = curves.size();
    // The n-th step lands on the start again: with n = 3 and i = 1, forward visits 2, 0, 1. That
    // is how a segment that is the only live one comes to be its own neighbour.
    for (unsigned long steps = 1; steps <= n; ++steps) {
        i = forward ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
        if (curves[i]->alive())
            return curves[i];
    }
    throw KRVBooleanFailure("a contour has no live segment");
}

std::shared_ptr<GBSegment> GBSegment::next() const
{
    return liveNeighbour(true);
}

std::shared_ptr<GBSegment> GBSegment::before() const
{
    return liveNeighbour(false);
}

void GBSegment::addPassPoint(KRVPoint p)
{
    // Of points that agree within the tolerance only the first is kept, so the line is not cut
    // twice at one corner.
    const float tolerance = static_cast<float>(scale() * GBPointTolerancePerScale);
    for (const KRVPoint q : m_passPoints) {
        if (KRVEqualPointsWithTolerance(tolerance, p, q))
            return;
    }
    m_passPoints.push_back(p);
}

void GBSegment::addEdge(const std::shared_ptr<GBEdge>& edge)
{
    m_edges.push_back(edge);
    if (m_edges.size() > 1)
        sortEdges();
}

void GBSegment::sortEdges()
{
    // Stable, so edges with equal parameters stay in the order they had. A parameter changed after
    // filing needs a new sort, because firstEdge and lastEdge simply take the ends of the list.
    std::stable_sort(m_edges.begin(), m_edges.end(),
                     [](const auto& a, const auto& b) { return a->para() < b->para(); });
}

void GBSegment::removeEdge(GBEdge& edge)
{
    // The edge stays in the list with a count of zero and its partner's count is untouched.
    // Stopping at zero keeps an unsigned count from wrapping round.
    if (edge.refCount() > 0)
        edge.setRefCount(edge.refCount() - 1);
}

void GBSegment::deleteEdge(const GBEdge& edge)
{
    const auto it = std::find_if(m_edges.begin(), m_edges.end(),
                                 [&](const auto& e) { return e.get() == &edge; });
    if (it != m_edges.end())
        m_edges.erase(it);
}

std::shared_ptr<GBEdge> GBSegment::edgeAtPara(double x) const
{
    if (m_edges.empty())
        return nullptr;
    // On a long line a thousandth of its length is many point tolerances: a crossing that
    // far from a vertex is no meeting of the vertex.
    double reach = 0.001;
    // Uses the unchecked link, so a line without a contour or area falls back to 0.001 instead of
    // throwing. Other types leave the scale at 0 and so keep 0.001 as well.
    const auto vector = m_lineType == Line ? myVector() : nullptr;
    const auto area = vector ? vector->myArea() : nullptr;
    const double scale = area ? area->scaleFactor() : 0;
    const double length = KRVDistanceBetweenPoints(m_p[0], m_p[1]);
    // Turns the point tolerance into a parameter distance. With scale 1, a line of length 100 gets
    // 0.002 / 100 = 0.00002, while one of length 1 would get 0.002 and stays at 0.001.
    if (scale > 0 && length > 0)
        reach = std::min(reach, scale * GBPointTolerancePerScale / length);
    // Gives the first edge within reach in list order, not the closest, and also one whose passes
    // are used up.
    for (const auto& e : m_edges) {
        if (std::abs(e->para() - x) < reach)
            return e;
    }
    return nullptr;
}

std::shared_ptr<GBEdge> GBSegment::firstEdge() const
{
    if (m_edges.empty())
        throw KRVBooleanFailure("a segment without crossings was asked for its first one");
    return m_edges.front();
}

std::shared_ptr<GBEdge> GBSegment::lastEdge() const
{
    return m_edges.empty() ? nullptr : m_edges.back();
}

unsigned long GBSegment::liveEdgeCount() const
{
    return std::count_if(m_edges.begin(), m_edges.end(),
                         [](const auto& e) { return e->refCount() != 0; });
}

bool GBSegment::isMyArea(const GBArea& area) const
{
    return areaChecked().get() == &area;
}

bool GBSegment::isContainP(KRVPoint p) const
{
    return areaChecked()->isContainsPoint(p);
}

bool GBSegment::isParallelTo(const GBSegment& other, bool reverse) const
{
    return KRVCurvePiecesCoincide(m_p, m_lineType != Line, other.m_p, other.m_lineType != Line,
                                  reverse);
}

int GBSegment::nextClockwise(const GBSegment& other, bool reverse) const
{
    const auto n = next();
    const auto m = other.next();
    const KRVPoint a = n->p0();
    // A line's direction shows at its far end, but a curve may have bent away by then, so a point
    // a tenth of the way along stands for it. The turn is measured from this segment's next piece
    // alone, so the other's next piece should start at the same vertex.
    const KRVPoint b = n->isLine() ? n->p1() : n->pointAtPara(0.1);
    const KRVPoint c = m->isLine() ? m->p1() : m->pointAtPara(0.1);
    const int o = KRVOrientationOfPoints(a, b, c);
    return reverse ? -o : o;
}

double GBSegment::newCurve(std::span<const KRVPoint, 4> curve, KRVPoint p)
{
    const KRVRect box = boxOfCurve(curve);
    const double t0 = KRVBezierNearestParameter(curve, p);
    bool ok = true;
    // Solves along the longer side of the box, where the coordinate tells places on the curve
    // apart better: a box 10 wide and 2 high is solved for x, a square one for y. The nearest
    // parameter is only the starting value.
    const double t = box.size.width > box.size.height ? KRVBezierParameterForX(curve, ok, p.x, t0)
                                                      : KRVBezierParameterForY(curve, ok, p.y, t0);
    return ok ? t : -1;
}

bool GBSegment::recordPair(GBSegment& other, double myPara, double otherPara, KRVPoint cross,
                           unsigned long long refCount, bool seenBefore)
{
    const bool approximate =
        placedApartFrom(myPara, cross) || other.placedApartFrom(otherPara, cross);
    // The approximate flag must be known by now, since it decides how far away an earlier crossing
    // still counts as this one.
    if (seenBefore && hasCrossingNear(other, cross, approximate))
        return false;
    auto mine = std::make_shared<GBEdge>(cross, shared_from_this());
    auto theirs = std::make_shared<GBEdge>(cross, other.shared_from_this());
    // The parameters have to be set before addEdge, which sorts by them.
    mine->setPara(myPara);
    theirs->setPara(otherPara);
    mine->setRefCount(refCount);
    theirs->setRefCount(refCount);
    mine->setPlacedApart(approximate);
    theirs->setPlacedApart(approximate);
    GBEdge::link(mine, theirs);
    addEdge(mine);
    other.addEdge(theirs);
    // Crossings found beside a meeting go onto neighbouring pieces, not only onto the pair
    // the crossing pass was testing: the contours are marked here.
    vectorChecked()->setHasCross(true);
    other.vectorChecked()->setHasCross(true);
    return true;
}

bool GBSegment::hasCrossingNear(const GBSegment& other, KRVPoint p, bool approximate) const
{
    // One crossing, one pair. Where the vertices of two finely divided outlines lie closer
    // than the point tolerance, the same crossing is seen once as two ends that meet and
    // again inside a neighbouring segment; the walk would turn twice there. An end point
    // taken to lie on a cubic may miss it by up to the wide tolerance of that test, so the
    // crossing the search finds just past that vertex is the same one when either of the
    // two was placed so; two crossings the search refined both are the same one only
    // within the point tolerance.
    const double pointTolerance = scale() * GBPointTolerancePerScale;
    // Neighbours are the live ones, so dead pieces between are stepped over. In a contour with a
    // single live segment the same one appears more than once, which only repeats a test.
    const std::shared_ptr<const GBSegment> mine[] = {shared_from_this(), before(), next()};
    const std::shared_ptr<const GBSegment> theirs[] = {other.shared_from_this(), other.before(),
                                                       other.next()};
    for (const auto& m : mine) {
        for (const auto& e : m->edges()) {
            const auto partner = e->partner();
            const auto segment = partner ? partner->mySeg() : nullptr;
            // A crossing with some unrelated part of the other contour does not count, however
            // near it lies.
            if (!segment ||
                std::find(std::begin(theirs), std::end(theirs), segment) == std::end(theirs))
                continue;
            // One crossing placed apart is enough to widen the test, be it the new one or either
            // side of the recorded pair. With scale 1, crossings 0.01 apart are then the same
            // (limit 0.02), but two when all were refined (limit 0.002).
            const bool wide = approximate || m->placedApartFrom(e->para(), e->cross()) ||
                              segment->placedApartFrom(partner->para(), e->cross());
            const double tolerance = wide ? scale() * GBOnCubicTolerancePerScale : pointTolerance;
            if (KRVEqualPointsWithTolerance(static_cast<float>(tolerance), e->cross(), p))
                return true;
        }
    }
    return false;
}

bool GBSegment::hasPairAt(const GBSegment& other, double para, double otherPara) const
{
    // Both parameters must agree, because two segments may cross more than once and an edge here
    // may have its partner on another segment. The limit is a fixed 0.001, not narrowed for long
    // lines as in edgeAtPara.
    for (const auto& e : m_edges) {
        if (std::abs(e->para() - para) >= 0.001)
            continue;
        const auto partner = e->partner();
        if (partner && partner->mySeg().get() == &other &&
            std::abs(partner->para() - otherPara) < 0.001)
            return true;
    }
    return false;
}

bool KRVCompareGBSegmentsByTop(const GBSegment& a, const GBSegment& b) noexcept
{
    // Compares the stored boxes, margin included, so they must be made before sorting. The
    // comparison is exact on purpose: with a tolerance, "equal" would not carry over from one pair
    // to the next, and a sort relies on that. Equal boxes give false both ways.
    if (a.maxY() != b.maxY())
        return a.maxY() > b.maxY();
    return a.maxX() > b.maxX();
}
