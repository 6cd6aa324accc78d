#include "boolean/KRVGLOperationController.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Whether p lies within the tolerance of the box (a cheap test before a distance).
bool gbNearBox(KRVPoint p, double x0, double x1, double y0, double y1, double tolerance)
{
    return p.x >= x0 - tolerance && p.x <= x1 + tolerance && p.y >= y0 - tolerance &&
           p.y <= y1 + tolerance;
}

// How a point of one ring stands to another ring.
enum class KRVRingSide { Inside, Outside, OnBoundary };

// The sides of a long ring filed by height, so that a point meets only the sides level with
// it: those are all that its winding number and its nearness to the ring depend on.
class KRVRingBands {
public:
    KRVRingBands(const std::vector<KRVPoint>& ring, double tolerance)
    {
        const std::size_t n = ring.size();
        m_y0 = std::numeric_limits<double>::max();
        double y1 = std::numeric_limits<double>::lowest();
        for (const KRVPoint& p : ring) {
            m_y0 = std::min(m_y0, p.y);
            y1 = std::max(y1, p.y);
        }
        m_y0 -= tolerance;
        y1 += tolerance;
        const std::size_t count = std::max<std::size_t>(1, n / 4);
        m_step = (y1 - m_y0) / double(count);
        if (!(m_step > 0 && std::isfinite(m_step))) {
            m_step = std::numeric_limits<double>::infinity();
            m_bands.resize(1);
        } else {
            m_bands.resize(count);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const KRVPoint a = ring[i], b = ring[i + 1 == n ? 0 : i + 1];
            const std::size_t from = band(std::min(a.y, b.y) - tolerance);
            const std::size_t to = band(std::max(a.y, b.y) + tolerance);
            for (std::size_t k = from; k <= to; ++k)
                m_bands[k].push_back(static_cast<unsigned>(i));
        }
    }

    const std::vector<unsigned>& sidesAt(double y) const { return m_bands[band(y)]; }

private:
    std::size_t band(double y) const
    {
        const double k = std::floor((y - m_y0) / m_step);
        if (!(k > 0))
            return 0;
        return std::min(m_bands.size() - 1, static_cast<std::size_t>(std::min(k, 1e9)));
    }

    double m_y0 = 0;
    double m_step = 1;
    std::vector<std::vector<unsigned>> m_bands;
};

// Rings this long get their sides filed by height before points are tested against them.
constexpr std::size_t gbBandedRingSize = 64;

// The winding number (non-zero rule) of the ring about p and whether a side passes within
// the tolerance; the ring is taken as closed. With bands, only the sides level with p.
KRVRingSide gbSideOfVertexes(const std::vector<KRVPoint>& ring, KRVPoint p, double tolerance,
                             const KRVRingBands* bands = nullptr)
{
    const std::size_t n = ring.size();
    long winding = 0;
    const auto onSide = [&](std::size_t i) {
        const KRVPoint a = ring[i], b = ring[i + 1 == n ? 0 : i + 1];
        if (gbNearBox(p, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                      std::max(a.y, b.y), tolerance) &&
            KRVDistanceFromPointToSegment(p, a, b) <= tolerance)
            return true;
        const double left = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y) {
            if (b.y > p.y && left > 0)
                ++winding;
        } else if (b.y <= p.y && left < 0) {
            --winding;
        }
        return false;
    };
    if (bands) {
        for (unsigned i : bands->sidesAt(p.y)) {
            if (onSide(i))
                return KRVRingSide::OnBoundary;
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            if (onSide(i))
                return KRVRingSide::OnBoundary;
        }
    }
    return winding != 0 ? KRVRingSide::Inside : KRVRingSide::Outside;
}

// The distance from p to a cubic: the nearest of 32 samples, then narrowed down around it.
double gbDistanceToCubic(const KRVBezierSegment& c, KRVPoint p)
{
    const auto at = [&](double t) {
        return KRVDistanceBetweenPoints(KRVCurvePointAtParameter(c, t), p);
    };
    constexpr int samples = 32;
    int best = 0;
    double nearest = at(0);
    for (int i = 1; i <= samples; ++i) {
        const double d = at(double(i) / samples);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    double lo = std::max(0.0, double(best - 1) / samples);
    double hi = std::min(1.0, double(best + 1) / samples);
    for (int k = 0; k < 40; ++k) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        (at(m1) < at(m2) ? hi : lo) = at(m1) < at(m2) ? m2 : m1;
    }
    return std::min(nearest, at((lo + hi) / 2));
}

// The segments of a curve list as its path closes it: a curve back to the first anchor with
// isSmoothEnd, otherwise a straight line.
std::vector<KRVBezierSegment> gbSegmentsOfCurves(const KRVCurves& ring)
{
    const KRVAnchorArray& anchors = ring.curves();
    const std::size_t n = anchors.size();
    std::vector<KRVBezierSegment> segments;
    segments.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool closing = i + 1 == n;
        const KRVAnchor& from = *anchors[i];
        const KRVAnchor& to = *anchors[closing ? 0 : i + 1];
        if (closing && !ring.isSmoothEnd())
            segments.push_back(
                {from.curveToPoint(), from.curveToPoint(), to.curveToPoint(), to.curveToPoint()});
        else
            segments.push_back(KRVAnchorSegment::pointsOf(from, to));
    }
    return segments;
}

bool gbNearCurves(const KRVCurves& ring, KRVPoint p, double tolerance)
{
    for (const KRVBezierSegment& c : gbSegmentsOfCurves(ring)) {
        double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
        for (const KRVPoint& q : c) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        if (gbNearBox(p, x0, x1, y0, y1, tolerance) && gbDistanceToCubic(c, p) <= tolerance)
            return true;
    }
    return false;
}

KRVRingSide gbSideOfCurves(const KRVCurves& ring, KRVPoint p, double tolerance)
{
    if (gbNearCurves(ring, p, tolerance))
        return KRVRingSide::OnBoundary;
    return ring.isContainsPoint(p) ? KRVRingSide::Inside : KRVRingSide::Outside;
}

// The points of ring b against ring a: outside when one lies outside, inside when none does
// and one lies inside, undecided when every one lies on a's boundary.
template <class Points, class Side> KRVRingSide gbPointsSide(const Points& points, Side side)
{
    bool anyInside = false;
    for (const KRVPoint& p : points) {
        switch (side(p)) {
        case KRVRingSide::Outside:
            return KRVRingSide::Outside;
        case KRVRingSide::Inside:
            anyInside = true;
            break;
        case KRVRingSide::OnBoundary:
            break;
        }
    }
    return anyInside ? KRVRingSide::Inside : KRVRingSide::OnBoundary;
}

// Where along each piece of a ring whose corners all lie on another's boundary the pieces
// are tried: a hole touching its outline at every corner (a circle inscribed in a square, a
// diamond in it) still runs inside between them, while a twin runs along it everywhere.
constexpr std::array<double, 3> gbPieceSamples = {0.5, 0.25, 0.75};

// The corners first; when they are all on a's boundary, points along b's pieces (made only
// then) decide, and a ring that runs along a's boundary everywhere (its twin) is not inside.
template <class Pieces, class Side>
bool gbInsideByCornersThenPieces(const std::vector<KRVPoint>& corners, Pieces makePieces, Side side)
{
    const KRVRingSide byCorners = gbPointsSide(corners, side);
    if (byCorners != KRVRingSide::OnBoundary)
        return byCorners == KRVRingSide::Inside;
    const std::vector<KRVBezierSegment> pieces = makePieces();
    std::vector<KRVPoint> along;
    along.reserve(pieces.size() * gbPieceSamples.size());
    for (double t : gbPieceSamples)
        for (const KRVBezierSegment& c : pieces)
            along.push_back(KRVCurvePointAtParameter(c, t));
    return gbPointsSide(along, side) == KRVRingSide::Inside;
}

// Whether box a holds box b, edges included, with the boundary tolerance: a ring's bounds
// may pass a touching container's by rounding.
bool gbBoxHolds(KRVRect a, KRVRect b, double tolerance)
{
    return b.origin.x >= a.origin.x - tolerance && b.origin.y >= a.origin.y - tolerance &&
           b.origin.x + b.size.width <= a.origin.x + a.size.width + tolerance &&
           b.origin.y + b.size.height <= a.origin.y + a.size.height + tolerance;
}

bool gbContainsVertexes(const KRVVertexes& a, KRVRect boundsA, const KRVVertexes& b,
                        KRVRect boundsB, double tolerance, const KRVRingBands* bands = nullptr)
{
    if (!gbBoxHolds(boundsA, boundsB, tolerance))
        return false;
    const std::vector<KRVPoint>& corners = b.vertexes();
    const auto sides = [&] {
        std::vector<KRVBezierSegment> pieces;
        pieces.reserve(corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const KRVPoint from = corners[i], to = corners[i + 1 == corners.size() ? 0 : i + 1];
            pieces.push_back({from, from, to, to});
        }
        return pieces;
    };
    return gbInsideByCornersThenPieces(corners, sides, [&](KRVPoint p) {
        return gbSideOfVertexes(a.vertexes(), p, tolerance, bands);
    });
}

bool gbContainsCurves(const KRVCurves& a, KRVRect boundsA, const KRVCurves& b, KRVRect boundsB,
                      double tolerance)
{
    if (!gbBoxHolds(boundsA, boundsB, tolerance))
        return false;
    std::vector<KRVPoint> anchors;
    anchors.reserve(b.curves().size());
    for (const auto& anchor : b.curves())
        anchors.push_back(anchor->curveToPoint());
    return gbInsideByCornersThenPieces(
        anchors, [&] { return gbSegmentsOfCurves(b); },
        [&](KRVPoint p) { return gbSideOfCurves(a, p, tolerance); });
}

// What differs between polygons and splines: the ring, the shape and how one ring stands
// inside another.
struct KRVPolygonRings {
    using Ring = KRVVertexes;
    // A long ring that holds others has its sides filed once, when first tested.
    using Index = KRVRingBands;
    static KRVRect bounds(const Ring& ring) { return ring.KRVBounds(); }
    static bool contains(const Ring& a, KRVRect ba, const Ring& b, KRVRect bb, double tolerance,
                         std::unique_ptr<Index>& index)
    {
        if (!index && a.vertexes().size() >= gbBandedRingSize && gbBoxHolds(ba, bb, tolerance))
            index = std::make_unique<Index>(a.vertexes(), tolerance);
        return gbContainsVertexes(a, ba, b, bb, tolerance, index.get());
    }
    static std::shared_ptr<KRVShape> shapeWithOutline(const std::shared_ptr<Ring>& ring,
                                                      std::shared_ptr<KRVPolygon>& shape)
    {
        shape = std::make_shared<KRVPolygon>();
        shape->setOutLine(ring);
        return shape;
    }
    static void addHole(KRVPolygon& shape, const std::shared_ptr<Ring>& ring)
    {
        shape.addInsideLine(ring);
    }
    using Shape = KRVPolygon;
};

struct KRVSplineRings {
    using Ring = KRVCurves;
    struct Index {};
    static KRVRect bounds(const Ring& ring) { return ring.KRVBounds(); }
    static bool contains(const Ring& a, KRVRect ba, const Ring& b, KRVRect bb, double tolerance,
                         std::unique_ptr<Index>&)
    {
        return gbContainsCurves(a, ba, b, bb, tolerance);
    }
    static std::shared_ptr<KRVShape> shapeWithOutline(const std::shared_ptr<Ring>& ring,
                                                      std::shared_ptr<KRVSpline>& shape)
    {
        shape = std::make_shared<KRVSpline>();
        shape->setOutCurve(ring);
        return shape;
    }
    static void addHole(KRVSpline& shape, const std::shared_ptr<Ring>& ring)
    {
        shape.addInsideCurve(ring);
    }
    using Shape = KRVSpline;
};

// The containment tree of the rings and the shapes built from it.
template <class Rings> class KRVRingNesting {
public:
    using Ring = typename Rings::Ring;

    struct Entry {
        std::shared_ptr<Ring> parent;
        // Worked out once: the bounds come before every point test.
        KRVRect bounds;
        std::vector<std::shared_ptr<Entry>> children;
        std::unique_ptr<typename Rings::Index> index;
    };
    using EntryArray = std::vector<std::shared_ptr<Entry>>;

    explicit KRVRingNesting(double tolerance) : m_tolerance(tolerance) {}

    static std::shared_ptr<Entry> createDictWithObject(const std::shared_ptr<Ring>& ring)
    {
        return std::make_shared<Entry>(Entry{ring, Rings::bounds(*ring), {}, nullptr});
    }

    bool contains(Entry& a, const Entry& b) const
    {
        return Rings::contains(*a.parent, a.bounds, *b.parent, b.bounds, m_tolerance, a.index);
    }

    // Neither box holds the other when they do not meet: most pairs of a long list.
    static bool boxesMeet(const Entry& a, const Entry& b)
    {
        const KRVRect& p = a.bounds;
        const KRVRect& q = b.bounds;
        return !(p.origin.x + p.size.width < q.origin.x || q.origin.x + q.size.width < p.origin.x ||
                 p.origin.y + p.size.height < q.origin.y ||
                 q.origin.y + q.size.height < p.origin.y);
    }

    // The work list is consumed from its end: the last entry is filed into the first
    // earlier one that holds it, and takes every earlier one it holds; one that nothing holds
    // is built. The container test comes first, so of two rings that hold each other the
    // earlier takes the later.
    void prepareFromArray(EntryArray& work, KRVGLOperationController::ShapeArray& result) const
    {
        while (!work.empty()) {
            const std::shared_ptr<Entry> last = work.back();
            bool filed = false;
            for (std::size_t i = work.size() - 1; i-- > 0;) {
                const std::shared_ptr<Entry> e = work[i];
                if (!boxesMeet(*e, *last))
                    continue;
                if (contains(*e, *last)) {
                    cascadeTo(*e, last);
                    work.pop_back();
                    filed = true;
                    break;
                }
                if (contains(*last, *e)) {
                    cascadeTo(*last, e);
                    work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            if (!filed) {
                build(*last, result);
                work.pop_back();
            }
        }
    }

    // Files the entry into the container's tree: under the first child that holds it, or as
    // a child of its own that takes the children it holds.
    void cascadeTo(Entry& container, const std::shared_ptr<Entry>& entry) const
    {
        if (!contains(container, *entry))
            return;
        if (container.children.empty()) {
            container.children.push_back(entry);
            return;
        }
        for (const auto& child : container.children) {
            if (contains(*child, *entry)) {
                cascadeTo(*child, entry);
                return;
            }
        }
        EntryArray kept;
        for (const auto& child : container.children)
            (contains(*entry, *child) ? entry->children : kept).push_back(child);
        container.children = std::move(kept);
        container.children.push_back(entry);
    }

    // The entry's ring is the outline, its children the holes; what lies in a hole is built
    // on its own, before the shape around it.
    void build(const Entry& root, KRVGLOperationController::ShapeArray& result) const
    {
        std::shared_ptr<typename Rings::Shape> shape;
        Rings::shapeWithOutline(root.parent, shape);
        for (const auto& hole : root.children) {
            Rings::addHole(*shape, hole->parent);
            for (const auto& island : hole->children)
                build(*island, result);
        }
        shape->makeRealBounds();
        result.push_back(shape);
    }

private:
    double m_tolerance;
};

template <class Rings>
long gbCreateShapes(KRVGLOperationController::ShapeArray& result,
                    const std::vector<std::shared_ptr<typename Rings::Ring>>& rings,
                    double tolerance)
{
    using Nesting = KRVRingNesting<Rings>;
    typename Nesting::EntryArray work;
    {
        const pf::UndoRegistrationPause pause(KRVGLOperationController::undoManager());
        for (const auto& ring : rings) {
            if (ring)
                work.push_back(Nesting::createDictWithObject(ring));
        }
    }
    Nesting(tolerance).prepareFromArray(work, result);
    return 0;
}

KRVPoint gbPoint(QPointF p)
{
    return {p.x(), p.y(), 0};
}

// A corner anchor: both handles on its point.
std::shared_ptr<KRVAnchor> gbCornerAnchor(KRVPoint p)
{
    auto anchor = KRVAnchor::anchorWithPoint(p);
    anchor->setControl1Point(p);
    anchor->setControl2Point(p);
    return anchor;
}

} // namespace

KRVGLOperationController& KRVGLOperationController::sharedGLOperationController()
{
    static KRVGLOperationController shared;
    return shared;
}

pf::UndoManager* KRVGLOperationController::undoManager()
{
    const auto document = KRVDocumentController::sharedDocumentController().currentDocument();
    return document ? document->undoManager() : nullptr;
}

bool KRVGLOperationController::isContainsBounds(const KRVVertexes& a, const KRVVertexes& b,
                                                double boundaryTolerance)
{
    return gbContainsVertexes(a, a.KRVBounds(), b, b.KRVBounds(), boundaryTolerance);
}

bool KRVGLOperationController::isContainsBoundsAtCurves(const KRVCurves& a, const KRVCurves& b,
                                                        double boundaryTolerance)
{
    return gbContainsCurves(a, a.KRVBounds(), b, b.KRVBounds(), boundaryTolerance);
}

long KRVGLOperationController::createPolygons(ShapeArray& result, const VertexesArray& rings,
                                              double boundaryTolerance)
{
    return gbCreateShapes<KRVPolygonRings>(result, rings, boundaryTolerance);
}

long KRVGLOperationController::createSplines(ShapeArray& result, const CurvesArray& rings,
                                             double boundaryTolerance)
{
    return gbCreateShapes<KRVSplineRings>(result, rings, boundaryTolerance);
}

long KRVGLOperationController::createPolygonsFromBezierPath(ShapeArray& result,
                                                            const pf::BezierPath* path)
{
    if (!path)
        return -1;
    VertexesArray rings;
    {
        const pf::UndoRegistrationPause pause(undoManager());
        // No subpath yet: a start no point of a path takes.
        constexpr double noStart = 9.223372036854776e18;
        KRVPoint start{noStart, noStart, 0};
        std::shared_ptr<KRVVertexes> ring;
        const long count = path->elementCount();
        std::array<QPointF, 3> points{};
        for (long i = 0; i < count; ++i) {
            switch (path->elementAtIndex(i, points)) {
            case pf::BezierPath::ElementType::MoveTo:
                if (!rings.empty())
                    rings.back()->removeSamePoint();
                // A last lone move-to makes no ring.
                if (i + 1 == count) {
                    ring.reset();
                    break;
                }
                start = gbPoint(points[0]);
                ring = std::make_shared<KRVVertexes>();
                ring->appendPoint(start);
                rings.push_back(ring);
                break;
            case pf::BezierPath::ElementType::LineTo:
                if (!ring)
                    break;
                if (points[0].x() == start.x && points[0].y() == start.y)
                    ring->setIsPathClosed(true);
                else
                    ring->appendPoint(gbPoint(points[0]));
                break;
            case pf::BezierPath::ElementType::CurveTo:
                break;
            case pf::BezierPath::ElementType::ClosePath:
                if (ring)
                    ring->setIsPathClosed(true);
                break;
            }
        }
        if (!rings.empty())
            rings.back()->removeSamePoint();
    }
    return createPolygons(result, rings);
}

long KRVGLOperationController::createSplinesFromSVGBezierPath(ShapeArray& result,
                                                              const pf::BezierPath* path)
{
    if (!path)
        return -1;
    CurvesArray rings;
    {
        const pf::UndoRegistrationPause pause(undoManager());
        constexpr float startTolerance = 1e-4f;
        KRVPoint start{};
        std::shared_ptr<KRVCurves> ring;
        const long count = path->elementCount();
        std::array<QPointF, 3> points{};
        for (long i = 0; i < count; ++i) {
            const auto type = path->elementAtIndex(i, points);
            if (type == pf::BezierPath::ElementType::MoveTo) {
                if (i + 1 == count)
                    break;
                start = gbPoint(points[0]);
                ring = std::make_shared<KRVCurves>();
                ring->appendAnchor(gbCornerAnchor(start));
                rings.push_back(ring);
                continue;
            }
            // Elements before the first move-to belong to no ring.
            if (!ring)
                continue;
            switch (type) {
            case pf::BezierPath::ElementType::LineTo: {
                const KRVPoint p = gbPoint(points[0]);
                if (KRVEqualPointsWithTolerance(startTolerance, p, start)) {
                    ring->setIsSmoothEnd(true);
                    break;
                }
                ring->curves().back()->setIsBreak(true);
                ring->appendAnchor(gbCornerAnchor(p));
                break;
            }
            case pf::BezierPath::ElementType::CurveTo: {
                const KRVPoint c1 = gbPoint(points[0]), c2 = gbPoint(points[1]),
                               end = gbPoint(points[2]);
                ring->curves().back()->setControl2Point(c1);
                if (KRVEqualPointsWithTolerance(startTolerance, end, start)) {
                    ring->curves().front()->setControl1Point(c2);
                    ring->setIsSmoothEnd(true);
                    break;
                }
                auto anchor = KRVAnchor::anchorWithPoint(end);
                anchor->setControl1Point(c2);
                anchor->setControl2Point(end);
                ring->appendAnchor(anchor);
                break;
            }
            case pf::BezierPath::ElementType::ClosePath:
                ring->setIsPathClosed(true);
                break;
            case pf::BezierPath::ElementType::MoveTo:
                break;
            }
        }
    }
    return createSplines(result, rings);
}

long KRVGLOperationController::createSplinesFromGlyphPath(ShapeArray& result,
                                                          const pf::BezierPath& path)
{
    CurvesArray rings;
    KRVPoint start{}, current{};
    std::shared_ptr<KRVCurves> ring;
    const long count = path.elementCount();
    std::array<QPointF, 3> points{};
    for (long i = 0; i < count; ++i) {
        const auto type = path.elementAtIndex(i, points);
        if (type == pf::BezierPath::ElementType::MoveTo) {
            start = current = gbPoint(points[0]);
            ring = std::make_shared<KRVCurves>();
            ring->appendAnchor(gbCornerAnchor(start));
            continue;
        }
        if (!ring)
            continue;
        switch (type) {
        case pf::BezierPath::ElementType::LineTo:
            current = gbPoint(points[0]);
            ring->appendAnchor(gbCornerAnchor(current));
            break;
        case pf::BezierPath::ElementType::CurveTo: {
            const KRVPoint c1 = gbPoint(points[0]), c2 = gbPoint(points[1]);
            current = gbPoint(points[2]);
            ring->curves().back()->setControl2Point(c1);
            if (KRVEqualPoints(current, start)) {
                ring->curves().front()->setControl1Point(c2);
                ring->setIsSmoothEnd(true);
                break;
            }
            auto anchor = KRVAnchor::anchorWithPoint(current);
            anchor->setControl1Point(c2);
            anchor->setControl2Point(current);
            ring->appendAnchor(anchor);
            break;
        }
        case pf::BezierPath::ElementType::ClosePath:
            // A close carries no point: where the outline stands decides how it closes.
            if (KRVEqualPoints(current, start))
                ring->setIsSmoothEnd(true);
            else
                ring->setIsPathClosed(true);
            rings.push_back(ring);
            // A close ends the subpath; anything after it up to a move-to draws from its start.
            ring.reset();
            current = start;
            break;
        case pf::BezierPath::ElementType::MoveTo:
            break;
        }
    }
    return createSplines(result, rings);
}

long KRVGLOperationController::createPolygonsFromGlyphPath(ShapeArray& result,
                                                           const pf::BezierPath& path,
                                                           double flatness)
{
    // Flattened with the flatness given, not through the process-wide default, which other
    // drawing code reads.
    const pf::BezierPath flat = path.bezierPathByFlatteningPath(flatness);
    VertexesArray rings;
    KRVPoint start{};
    std::shared_ptr<KRVVertexes> ring;
    const long count = flat.elementCount();
    std::array<QPointF, 3> points{};
    for (long i = 0; i < count; ++i) {
        switch (flat.elementAtIndex(i, points)) {
        case pf::BezierPath::ElementType::MoveTo:
            start = gbPoint(points[0]);
            ring = std::make_shared<KRVVertexes>();
            ring->appendPoint(start);
            break;
        case pf::BezierPath::ElementType::LineTo:
            if (!ring)
                break;
            if (KRVEqualPoints(gbPoint(points[0]), start))
                ring->setIsPathClosed(true);
            else
                ring->appendPoint(gbPoint(points[0]));
            break;
        case pf::BezierPath::ElementType::CurveTo:
            break;
        case pf::BezierPath::ElementType::ClosePath:
            if (!ring)
                break;
            ring->setIsPathClosed(true);
            rings.push_back(ring);
            ring.reset();
            break;
        }
    }
    return createPolygons(result, rings);
}
