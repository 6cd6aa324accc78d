/*
 * Combines two operands of closed shapes piece by piece on an engine that takes one pair at a
 * time. regionOf first unites each operand's shapes into separate pieces, then resultOf composes
 * unions, differences and intersections of those pieces, with run as the one place where the
 * engine is called. A piece starts as a source shape and is marked built once it comes from the
 * engine's rings; asBuilt converts whatever is still a source before shapes are handed out.
 * Subtractions also record in m_tookAway whether any area was lost, which decides if "sub" has a
 * result.
 */
#include "boolean/KRVBooleanRegions.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/KRVBooleanOperands.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/bo/BOArea.h"
#include "boolean/gb/GBArea.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVBezierCurve.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <cmath>

namespace {

// The area the rings enclose, outlines counted and holes taken away (the engines run an
// outline clockwise and a hole the other way), exactly on their cubics. Each ring is measured
// from its own first point, so that a drawing far from the origin loses no digits; from
// there a straight close adds nothing.
double netAreaOfRings(const std::vector<std::shared_ptr<KRVCurves>>& rings)
{
    double twice = 0;
    for (const auto& ring : rings) {
        if (!ring || ring->count() < 2)
            continue;
        const KRVPoint origin = ring->curves().front()->curveToPoint();
        const unsigned long segments = ring->segmentCount(KRVSegmentClosing::SmoothEnd);
        for (unsigned long i = 0; i < segments; ++i) {
            KRVBezierSegment curve = ring->segmentAt(i).points();
            for (KRVPoint& p : curve)
                p = {p.x - origin.x, p.y - origin.y, 0};
            twice += KRVCurveSweptArea(curve);
        }
    }
    // The sum is twice the area, with outlines negative, hence the sign and the half: a 10 by 10
    // outline with a 4 by 4 hole sums to -200 + 32 = -168 and returns 84.
    return -twice / 2;
}

} // namespace

template <class Area>
KRVBooleanRegions<Area>::KRVBooleanRegions(double scale, bool curve, double tolerance)
    : m_scale(scale), m_curve(curve), m_tolerance(tolerance)
{
}

template <class Area>
std::shared_ptr<Area> KRVBooleanRegions<Area>::areaOf(const std::shared_ptr<KRVShape>& shape) const
{
    if (dynamic_cast<const KRVPolygon*>(shape.get()) || dynamic_cast<const KRVSpline*>(shape.get()))
        return Area::makeWithShape(shape, m_scale);
    const std::optional<pf::BezierPath> path = KRVBezierPathForGB(*shape);
    if (!path)
        throw KRVBooleanFailure("a shape gives no outline to combine");
    return Area::makeWithBezierPath(*path, m_scale);
}

template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::built(const Area& area) const
{
    KRVGLOperationController& builder = KRVGLOperationController::sharedGLOperationController();
    ShapeArray shapes;
    // The builder gets all rings of the area in one call, so that holes are nested among them. The
    // new pieces carry no sources; a caller that needs them sets them.
    if (m_curve)
        builder.createSplines(shapes, area.krvCurvesArray(), m_tolerance);
    else
        builder.createPolygons(shapes, area.krvVertexesArray(), m_tolerance);
    Region region;
    region.reserve(shapes.size());
    for (auto& shape : shapes)
        region.push_back({std::move(shape), true});
    return region;
}

template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::asBuilt(const Piece& piece) const
{
    if (piece.built)
        return {piece};
    // No operation runs here: the source's own rings go straight to the builder. If they make
    // several pieces, each takes the full source list.
    Region made = built(*areaOf(piece.shape));
    for (Piece& each : made)
        each.sources = piece.sources;
    return made;
}

template <class Area>
typename KRVBooleanRegions<Area>::ShapeArray
KRVBooleanRegions<Area>::shapesOf(const Region& region) const
{
    ShapeArray shapes;
    for (const Piece& piece : region)
        for (const Piece& made : asBuilt(piece))
            shapes.push_back(made.shape);
    return shapes;
}

template <class Area> bool KRVBooleanRegions<Area>::meet(const Piece& a, const Piece& b) const
{
    const KRVRect p = a.shape->realBounds(), q = b.shape->realBounds();
    const double t = m_tolerance;
    // Only bounds are compared, so true means that the engine must decide. With a tolerance of
    // 0.1, a box ending at x = 10 meets one starting at 10.05 but not one starting at 10.2.
    return !(
        p.origin.x + p.size.width + t < q.origin.x || q.origin.x + q.size.width + t < p.origin.x ||
        p.origin.y + p.size.height + t < q.origin.y || q.origin.y + q.size.height + t < p.origin.y);
}

template <class Area>
typename KRVBooleanRegions<Area>::Region
KRVBooleanRegions<Area>::run(Operation operation, const Piece& x, const Piece& y)
{
    const auto a = areaOf(x.shape), b = areaOf(y.shape);
    switch (operation) {
    case Operation::Add:
        a->addBooleanOperation(*b, m_curve);
        break;
    case Operation::Intersect:
        a->intersectBooleanOperation(*b, m_curve);
        break;
    case Operation::Subtract: {
        // y is what gets cut, though x receives the result, so the area before comes from b and
        // the area after from a.
        const double before = netAreaOfRings(b->krvCurvesArray());
        a->subtractBooleanOperation(*b, m_curve);
        // Less than a square of the point tolerance is the rounding of an outline that was
        // only touched.
        const double lost = before - netAreaOfRings(a->krvCurvesArray());
        // The second limit covers rounding on large areas: with a tolerance of 0.01 and an area of
        // 1e10, the limit is 0.01 rather than 0.0001. The flag is only raised here, so one real
        // cut among many runs is enough.
        if (lost > std::max(m_tolerance * m_tolerance, std::abs(before) * 1e-12))
            m_tookAway = true;
        break;
    }
    }
    return built(*a);
}

template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::regionOf(const ShapeArray& shapes)
{
    if (shapes.size() == 1)
        return {Piece{shapes.front(), false, {0}}};
    Region region;
    // The first shape meets an empty region and is simply built, so with several shapes every
    // piece in the region is a built one.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        region = unionWith(std::move(region), Piece{shapes[i], false, {i}});
    return region;
}

// The pieces do not overlap, so the added one, grown by those it overlaps, never reaches one
// it passed by.
template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::unionWith(Region pieces,
                                                                            const Piece& added)
{
    Piece merged = added;
    Region rest;
    for (const Piece& piece : pieces) {
        // The bounds shortcut is for built pieces; a source piece goes through the engine even
        // when it lies apart.
        if (piece.built && !meet(piece, merged)) {
            rest.push_back(piece);
            continue;
        }
        Region joined = run(Operation::Add, piece, merged);
        if (joined.size() == 1) {
            std::vector<std::size_t> sources = piece.sources;
            sources.insert(sources.end(), merged.sources.begin(), merged.sources.end());
            // Sorting keeps the earliest shape in front, which the cut of a group relies on to
            // choose a look: {1} joined with {0, 2} gives {0, 1, 2}.
            std::sort(sources.begin(), sources.end());
            merged = std::move(joined.front());
            merged.sources = std::move(sources);
            continue;
        }
        // Apart, or one in a hole of the other: both stay as they are.
        for (Piece& kept : asBuilt(piece))
            rest.push_back(std::move(kept));
    }
    for (Piece& kept : asBuilt(merged))
        rest.push_back(std::move(kept));
    return rest;
}

template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::difference(Region pieces,
                                                                             const Region& cutters)
{
    for (const Piece& cutter : cutters) {
        Region rest;
        for (const Piece& piece : pieces) {
            // A source piece is run even against a distant cutter, so what enters the rest is
            // built.
            if (piece.built && !meet(piece, cutter)) {
                rest.push_back(piece);
                continue;
            }
            for (Piece& made : run(Operation::Subtract, cutter, piece))
                rest.push_back(std::move(made));
        }
        // The next cutter works on what this one left, so a bar crossed by two cutters can end as
        // three pieces.
        pieces = std::move(rest);
    }
    return pieces;
}

// Pieces of one operand do not overlap, so neither do the pieces of their intersections.
template <class Area>
typename KRVBooleanRegions<Area>::Region KRVBooleanRegions<Area>::intersection(const Region& a,
                                                                               const Region& b)
{
    Region common;
    for (const Piece& p : a)
        for (const Piece& q : b)
            if (meet(p, q))
                for (Piece& made : run(Operation::Intersect, p, q))
                    common.push_back(std::move(made));
    return common;
}

template <class Area>
typename KRVBooleanRegions<Area>::ShapeArray
KRVBooleanRegions<Area>::resultOf(const QString& type, const ShapeArray& a, const ShapeArray& b)
{
    m_tookAway = false;
    const Region first = regionOf(a), second = regionOf(b);
    std::vector<Region> groups;
    if (type == QLatin1String("add")) {
        Region united = first;
        for (const Piece& piece : second)
            united = unionWith(std::move(united), piece);
        groups.push_back(std::move(united));
    } else if (type == QLatin1String("sub")) {
        Region rest = difference(second, first);
        // The flag is read only after difference has run every cutter; if it is still false, the
        // result stays empty.
        if (m_tookAway)
            groups.push_back(std::move(rest));
    } else if (type == QLatin1String("int")) {
        groups.push_back(intersection(first, second));
    } else if (type == QLatin1String("exc") || type == QLatin1String("div")) {
        // Two 10 by 10 squares overlapping by 5 by 10 give 50 and 50 here, and "div" adds the
        // overlap of 50 as a third group. An unknown type leaves the groups empty.
        groups.push_back(difference(second, first));
        groups.push_back(difference(first, second));
        if (type == QLatin1String("div"))
            groups.push_back(intersection(first, second));
    }
    ShapeArray shapes;
    for (const Region& group : groups)
        for (const auto& shape : shapesOf(group))
            shapes.push_back(shape);
    return shapes;
}

template <class Area>
std::vector<KRVUnitedPiece> KRVBooleanRegions<Area>::unionOf(const ShapeArray& shapes)
{
    std::vector<KRVUnitedPiece> pieces;
    for (const Piece& piece : regionOf(shapes))
        for (Piece& made : asBuilt(piece))
            pieces.push_back({std::move(made.shape), std::move(made.sources)});
    return pieces;
}

// The member bodies are visible only in this file, so each engine needs its instantiation here to
// match the extern declaration in the header.
template class KRVBooleanRegions<GBArea>;
template class KRVBooleanRegions<BOArea>;
