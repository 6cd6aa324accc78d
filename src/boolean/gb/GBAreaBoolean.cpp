#include "boolean/HalfWayAlong.h"
#include "boolean/KRVBooleanFailure.h"
#include "boolean/RingUntangle.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBCellMask.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "geometry/KRVLineParameters.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/IndexSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>

namespace {
constexpr double gbResultMarginPerScale = 0.001;
constexpr KRVPoint gbFarPoint{1e54, 1e54, 0};
constexpr double gbStartTolerance = 1e-5;
// The sine of the largest angle between two pieces that run along each other.
constexpr double gbAlongSine = 0.05;
// Directions from a meeting closer than this (radians) are one: a piece coming in along
// the way through the meeting.
constexpr double gbAlongAngle = 1e-9;

unsigned long gbSegmentCount(const GBArea& area)
{
    unsigned long n = 0;
    for (const auto& v : area.vectors())
        n += v->countOfSegments();
    return n;
}

enum class GBCoincidence { None, Same, Opposite };

bool gbSegmentsCoincide(const GBSegment& a, const GBSegment& b, bool reversed, float tolerance)
{
    if (a.lineType() != b.lineType())
        return false;
    const int n = a.isLine() ? 2 : 4;
    for (int i = 0; i < n; ++i) {
        if (!KRVEqualPointsWithTolerance(tolerance, a.ptr()[i], b.ptr()[reversed ? n - 1 - i : i]))
            return false;
    }
    return true;
}

// The corners of a ring of straight pieces, from its lowest leftmost one round: a point
// within the tolerance of the line from the last corner to the next point, and between
// them, is no corner (the same outline drawn with a point more on a side).
std::vector<KRVPoint> gbCornersOf(const GBVector& v, float tolerance)
{
    const auto& pieces = v.curves();
    const std::size_t n = pieces.size();
    std::size_t first = 0;
    for (std::size_t k = 1; k < n; ++k) {
        const KRVPoint p = pieces[k]->p0(), q = pieces[first]->p0();
        if (p.x < q.x || (p.x == q.x && p.y < q.y))
            first = k;
    }
    std::vector<KRVPoint> corners{pieces[first]->p0()};
    for (std::size_t i = 1; i < n; ++i) {
        const KRVPoint p = pieces[(first + i) % n]->p0();
        const KRVPoint next = pieces[(first + i + 1) % n]->p0();
        const KRVPoint last = corners.back();
        const double length = KRVDistanceBetweenPoints(last, next);
        const bool between = (p.x - last.x) * (next.x - p.x) + (p.y - last.y) * (next.y - p.y) >= 0;
        if (length > 0 && between &&
            std::abs(KRVCrossProductOfPoints(last, next, p)) <= tolerance * length)
            continue;
        corners.push_back(p);
    }
    return corners;
}

// Whether two rings of straight pieces have the same corners, run the same way or the other
// way round, whichever each begins with.
GBCoincidence gbSameCorners(const GBVector& v, const GBVector& w, float tolerance)
{
    const std::vector<KRVPoint> a = gbCornersOf(v, tolerance), b = gbCornersOf(w, tolerance);
    const std::size_t n = a.size();
    if (n < 3 || b.size() != n)
        return GBCoincidence::None;
    const auto equal = [&](KRVPoint p, KRVPoint q) {
        return KRVEqualPointsWithTolerance(tolerance, p, q);
    };
    for (std::size_t k = 0; k < n; ++k) {
        if (!equal(b[k], a[0]))
            continue;
        std::size_t i = 1;
        while (i < n && equal(a[i], b[(k + i) % n]))
            ++i;
        if (i == n)
            return GBCoincidence::Same;
        i = 1;
        while (i < n && equal(a[i], b[(k + n - i) % n]))
            ++i;
        if (i == n)
            return GBCoincidence::Opposite;
    }
    return GBCoincidence::None;
}

// Whether two contours are the same ring of segments, run the same way or the other way
// round, whichever segment each begins with; rings of straight pieces, whatever points they
// have along their sides.
GBCoincidence gbCoincidence(const GBVector& v, const GBVector& w, float tolerance)
{
    if (v.linesVector() && w.linesVector())
        return gbSameCorners(v, w, tolerance);
    const auto& a = v.curves();
    const auto& b = w.curves();
    const std::size_t n = a.size();
    if (n == 0 || b.size() != n)
        return GBCoincidence::None;
    const KRVPoint start = a.front()->p0();
    for (std::size_t k = 0; k < n; ++k) {
        if (KRVEqualPointsWithTolerance(tolerance, b[k]->p0(), start)) {
            std::size_t i = 0;
            while (i < n && gbSegmentsCoincide(*a[i], *b[(k + i) % n], false, tolerance))
                ++i;
            if (i == n)
                return GBCoincidence::Same;
        }
        if (KRVEqualPointsWithTolerance(tolerance, b[k]->endPoint(), start)) {
            std::size_t i = 0;
            while (i < n && gbSegmentsCoincide(*a[i], *b[(k + n - i) % n], true, tolerance))
                ++i;
            if (i == n)
                return GBCoincidence::Opposite;
        }
    }
    return GBCoincidence::None;
}

// Whether the ring is nowhere wider than `narrow`: its area is at most a quarter of its
// length round times that width.
bool gbRingIsSliver(const std::vector<KRVPoint>& ring, double narrow)
{
    double twiceArea = 0, round = 0;
    const KRVPoint origin = ring.front();
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const KRVPoint a = ring[i], b = ring[(i + 1) % ring.size()];
        twiceArea += (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
        round += KRVDistanceBetweenPoints(a, b);
    }
    return std::abs(twiceArea) / 2 <= narrow * round / 4;
}

// Whether the ring the pieces make is a sliver. Where outlines run within the tolerance of
// each other, the walk leaves such slivers between them, and which side of the other
// outline their pieces lie on is a matter of rounding.
bool gbIsSliver(const std::vector<const GBSegment*>& pieces, double narrow)
{
    std::vector<KRVPoint> ring;
    ring.reserve(pieces.size());
    for (const GBSegment* s : pieces)
        ring.push_back(s->p0());
    return gbRingIsSliver(ring, narrow);
}

// Every piece of an answer's outline lies on the side of the other operand the operation
// keeps: union keeps what lies outside it, intersection what lies inside, a subtraction the
// cutter's pieces inside the argument and the argument's outside the cutter. Where a
// crossing too shallow to tell from a touch was passed as one, or not found at all, the walk
// goes on along the wrong side, round a whole contour, say. Judged at a few of its pieces
// clear of the other outline, such a walk fails the operation rather than give that answer.
void gbRequireWantedPieces(const std::vector<const GBSegment*>& taken, const GBArea& area,
                           const GBArea& other, long gbType)
{
    if (gbIsSliver(taken, area.scaleFactor() * GBPointTolerancePerScale / 2))
        return;
    constexpr std::size_t samples = 8;
    for (std::size_t k = 0; k < samples && k < taken.size(); ++k) {
        const GBSegment& piece = *taken[k * taken.size() / std::min(samples, taken.size())];
        const KRVPoint middle = piece.pointFromPara(0.5);
        const bool mine = piece.isMyArea(area);
        const GBArea& judge = mine ? other : area;
        if (!judge.isClearOfOutline(middle))
            continue;
        const bool inside = gbType == GBArea::Intersect || (gbType == GBArea::Subtract && mine);
        if (judge.isContainsPoint(middle) != inside)
            throw KRVBooleanFailure("the outlines cross where only touches were found");
    }
}

// Adds a traced ring to the result, split where it crosses itself when `untangle` (where
// the outlines came within the tolerance of each other, a walk can take pieces of both that
// cross by less), less the slivers turned the other way round.
void gbPushUntangled(GBArea::VectorArray& result, const std::shared_ptr<GBVector>& traced,
                     bool untangle, const std::shared_ptr<GBArea>& area)
{
    if (!untangle || !traced->linesVector()) {
        result.push_back(traced);
        return;
    }
    std::vector<KRVPoint> ring;
    ring.reserve(traced->curves().size());
    for (const auto& s : traced->curves())
        ring.push_back(s->p0());
    const auto loops = untangledLoops(ring, GBPointTolerancePerScale * area->scaleFactor());
    if (loops.size() == 1 && loops.front().size() == ring.size()) {
        result.push_back(traced);
        return;
    }
    for (const auto& loop : loops) {
        auto vector = GBVector::makeWithArea(area);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const KRVPoint points[2] = {loop[i], loop[(i + 1) % loop.size()]};
            auto piece = GBSegment::make(points, GBSegment::Line);
            piece->makeBoundsWithMargin(area->scaleFactor() * gbResultMarginPerScale);
            vector->appendSegment(std::move(piece));
        }
        result.push_back(std::move(vector));
    }
}

// The point half way along the way that begins with piece, up to the next meeting with the
// other contour, by the pieces' chords. A meeting the walk has used up ends the way as well.
KRVPoint gbPointOnWay(const GBSegment& piece)
{
    return halfWayAlong(
        piece,
        [](const GBSegment& s) {
            return s.edges().empty() ? s.next() : std::shared_ptr<GBSegment>();
        },
        [](const GBSegment& s) { return KRVDistanceBetweenPoints(s.p0(), s.endPoint()); },
        [](const GBSegment& s, double t) { return s.pointFromPara(t); });
}
} // namespace

void GBArea::requireFresh(GBArea& b)
{
    // A spent area holds split contours and used crossings; tracing it again would give
    // garbage rather than an answer.
    if (m_spent || b.m_spent || this == &b)
        throw KRVBooleanFailure("an outline took part in an operation before");
    m_spent = true;
    b.m_spent = true;
}

bool GBArea::cutPinchedTips()
{
    const double tolerance = m_scaleFactor * GBPointTolerancePerScale;
    // Whether a crossing lies on the part of the side beyond the vertex, apart from the
    // vertex's own meeting.
    const auto metBeyond = [&](const GBSegment& side, KRVPoint vertex, double foot, bool after) {
        for (const auto& e : side.edges()) {
            if ((after ? e->para() > foot : e->para() < foot) &&
                !(KRVDistanceBetweenPoints(e->cross(), vertex) <= tolerance))
                return true;
        }
        return false;
    };
    bool cut = false;
    for (const Pinch& pinch : m_pinches) {
        GBSegment& in = *pinch.in;
        GBSegment& out = *pinch.out;
        const KRVPoint v = pinch.vertex;
        const auto vector = in.myVector();
        if (!vector || out.myVector() != vector)
            continue;
        // The lines between the two sides; none may meet anything (a tip cut already
        // leaves none in its place).
        std::vector<const GBSegment*> between;
        bool quiet = true;
        for (auto at = in.nextSegment(in); at.get() != &out; at = at->nextSegment(*at)) {
            if (!at->isLine() || !at->edges().empty() || at.get() == &in ||
                between.size() >= gbPinchedTipLines) {
                quiet = false;
                break;
            }
            between.push_back(at.get());
        }
        // The vertex lies on both sides, off their ends (one that meets the corner itself
        // has its meeting there; a tip cut already ends at it).
        double t = 0;
        if (!quiet || !in.holdsPoint(t, v) || !out.holdsPoint(t, v) ||
            KRVDistanceBetweenPoints(in.p1(), v) <= tolerance ||
            KRVDistanceBetweenPoints(out.p0(), v) <= tolerance)
            continue;
        const double footIn = in.paraOfFoot(v), footOut = out.paraOfFoot(v);
        if (!(footIn > 0 && footIn < 1 && footOut > 0 && footOut < 1) ||
            metBeyond(in, v, footIn, true) || metBeyond(out, v, footOut, false))
            continue;
        // The tip beyond the vertex, closed there, is no wider than the two sides may lie
        // apart at the vertex.
        std::vector<KRVPoint> tip{in.pointAtPara(footIn), in.p1()};
        for (const GBSegment* line : between)
            tip.push_back(line->p1());
        tip.push_back(out.pointAtPara(footOut));
        if (!gbRingIsSliver(tip, 2 * std::numbers::sqrt2 * tolerance))
            continue;
        in.setP1(v);
        out.setP0(v);
        for (GBSegment* side : {&in, &out})
            side->makeBoundsWithMargin(m_scaleFactor * GBMarginPerScale);
        if (!between.empty()) {
            SegmentArray kept;
            for (const auto& c : vector->curves()) {
                if (std::find(between.begin(), between.end(), c.get()) == between.end())
                    kept.push_back(c);
            }
            vector->setCurves(std::move(kept));
        }
        cut = true;
    }
    m_pinches.clear();
    return cut;
}

void GBArea::addBooleanOperation(GBArea& b, bool curve)
{
    VectorArray result;
    addOperation(b, result, curve);
    m_vectors = std::move(result);
}

void GBArea::subtractBooleanOperation(GBArea& b, bool curve)
{
    VectorArray result;
    subtractOperation(b, result, curve);
    m_vectors = std::move(result);
}

void GBArea::intersectBooleanOperation(GBArea& b, bool curve)
{
    VectorArray result;
    intersectOperation(b, result, curve);
    m_vectors = std::move(result);
}

void GBArea::cutoffBooleanOperation(GBArea& cut, bool curve)
{
    VectorArray result;
    cutoffOperation(cut, result, curve);
    m_vectors = std::move(result);
}

void GBArea::addOperation(GBArea& b, VectorArray& result, bool curve)
{
    runOperation(b, result, curve, Add, Keep::Outside, Keep::Outside);
}

void GBArea::subtractOperation(GBArea& b, VectorArray& result, bool curve)
{
    runOperation(b, result, curve, Subtract, Keep::Inside, Keep::Outside);
}

void GBArea::intersectOperation(GBArea& b, VectorArray& result, bool curve)
{
    runOperation(b, result, curve, Intersect, Keep::Inside, Keep::Inside);
}

void GBArea::runOperation(GBArea& b, VectorArray& result, bool curve, long gbType, Keep keepOfMine,
                          Keep keepOfOther)
{
    requireFresh(b);
    m_opType = gbType;
    b.m_opType = gbType;
    // A contour that is also a contour of the other operand (a shape taken with itself, an
    // island that fills a hole exactly) has no crossing to walk from and no inside test
    // that holds on it: it stays once where both areas lie on the same side of it, as the
    // walk sees them (a subtraction runs the cutter's contours the other way), and goes
    // where they lie on either side. Valid operands cross such a ring with no other of
    // their contours, so it takes no part in the crossing pass either.
    const float tolerance = static_cast<float>(m_scaleFactor * GBPointTolerancePerScale);
    // The box of every contour, read in one pass: two contours whose boxes differ are not the
    // same ring, and a segment that lies wholly outside the box of the other operand's
    // segments meets none of them (it is left out of the crossing pass before the sort).
    struct Box {
        double minX = std::numeric_limits<double>::infinity(), minY = minX;
        double maxX = -minX, maxY = -minX;
        void add(const Box& o)
        {
            minX = std::min(minX, o.minX);
            minY = std::min(minY, o.minY);
            maxX = std::max(maxX, o.maxX);
            maxY = std::max(maxY, o.maxY);
        }
        bool meets(const GBSegment& s) const
        {
            return s.maxX() >= minX && s.minX() <= maxX && s.maxY() >= minY && s.minY() <= maxY;
        }
        bool near(const Box& o, double d) const
        {
            return std::abs(minX - o.minX) <= d && std::abs(minY - o.minY) <= d &&
                   std::abs(maxX - o.maxX) <= d && std::abs(maxY - o.maxY) <= d;
        }
    };
    const auto boxesOf = [](const GBArea& area) {
        std::vector<Box> boxes;
        for (const auto& v : area.m_vectors) {
            Box& box = boxes.emplace_back();
            for (const auto& s : v->curves())
                box.add({s->minX(), s->minY(), s->maxX(), s->maxY()});
        }
        return boxes;
    };
    const std::vector<Box> boxesA = boxesOf(*this), boxesB = boxesOf(b);
    std::unordered_set<const GBVector*> paired;
    std::unordered_set<const GBVector*> keptOnce;
    for (std::size_t i = 0; i < m_vectors.size(); ++i) {
        const auto& v = m_vectors[i];
        for (std::size_t j = 0; j < b.m_vectors.size(); ++j) {
            const auto& w = b.m_vectors[j];
            if (paired.contains(w.get()) || !boxesA[i].near(boxesB[j], 2.0 * tolerance))
                continue;
            const GBCoincidence c = gbCoincidence(*v, *w, tolerance);
            if (c == GBCoincidence::None)
                continue;
            paired.insert(v.get());
            paired.insert(w.get());
            if ((c == GBCoincidence::Same) != (gbType == Subtract))
                keptOnce.insert(v.get());
            break;
        }
    }
    // The sorted lists hold the unsplit segments; they go before the splitting so that a
    // crossing left on no piece points at nothing.
    const auto crossingPass = [&] {
        const auto boxOf = [&](const GBArea& area, const std::vector<Box>& boxes) {
            Box box;
            for (std::size_t i = 0; i < area.m_vectors.size(); ++i) {
                if (!paired.contains(area.m_vectors[i].get()))
                    box.add(boxes[i]);
            }
            return box;
        };
        const auto unpaired = [&](const GBArea& area, const Box& other) {
            std::vector<const GBSegment*> all;
            for (const auto& v : area.m_vectors) {
                if (paired.contains(v.get()))
                    continue;
                for (const auto& s : v->curves()) {
                    if (other.meets(*s))
                        all.push_back(s.get());
                }
            }
            return all;
        };
        const auto near = [](std::vector<const GBSegment*>& segments, const GBCellMask& other) {
            std::erase_if(segments, [&](const GBSegment* s) { return !other.mayMeet(*s); });
        };
        // Each segment is held once more only if it may meet one of the other's.
        const auto sorted = [](const std::vector<const GBSegment*>& segments) {
            SegmentArray all;
            all.reserve(segments.size());
            for (const GBSegment* s : segments)
                all.push_back(std::const_pointer_cast<GBSegment>(s->shared_from_this()));
            sortByTop(all);
            return all;
        };
        const Box boxA = boxOf(*this, boxesA), boxB = boxOf(b, boxesB);
        std::vector<const GBSegment*> nearA = unpaired(*this, boxB), nearB = unpaired(b, boxA);
        near(nearA, GBCellMask(nearB));
        near(nearB, GBCellMask(nearA));
        const SegmentArray sa = sorted(nearA);
        const SegmentArray sb = sorted(nearB);
        newCheckCrossCurveArray(sa, &sb);
    };
    crossingPass();
    // A vertex within the tolerance of both sides of a thin tip of the other's contour meets
    // it on one side only, and the walk runs down the tip past its other meeting. The tip is
    // cut at the vertex (it is narrower than twice the tolerance there) and the pass is run
    // again on the outlines so mended.
    if (cutPinchedTips() | b.cutPinchedTips()) {
        for (const GBArea* area :
             {static_cast<const GBArea*>(this), static_cast<const GBArea*>(&b)}) {
            for (const auto& v : area->m_vectors) {
                v->setHasCross(false);
                for (const auto& s : v->curves())
                    s->clearCrossings();
            }
        }
        crossingPass();
        m_pinches.clear();
        b.m_pinches.clear();
    }
    for (const auto& v : m_vectors) {
        v->addjustSegments();
        if (gbType == Subtract)
            v->reverse();
    }
    for (const auto& v : b.m_vectors)
        v->addjustSegments();
    VectorArray traced;
    booleanOperation(*this, traced, gbType, curve, &b);
    // A contour whose crossings all turned out to be touches was walked past, not along:
    // it stands whole in the result or not at all, like one that crosses nothing.
    const auto self = shared_from_this();
    const auto copyIntoResult = [&](const GBVector& v) {
        auto c = v.copy();
        // The result belongs to this area, whichever operand the contour came from, and
        // the walk has marked the original's segments dead.
        c->setMyArea(self);
        for (const auto& s : c->curves())
            s->setAlive(true);
        result.push_back(std::move(c));
    };
    const auto keepCopy = [&](const GBVector& v, const GBArea& judge, Keep keep) {
        if ((v.hasCross() && m_tracedContours.contains(&v)) || v.countOfSegments() == 0)
            return;
        if (paired.contains(&v)) {
            if (keptOnce.contains(&v))
                copyIntoResult(v);
            return;
        }
        // A contour walked past is wholly inside the other operand or wholly outside it.
        // One that is both crossed the other's outline where the search found only touches
        // (at crossings too shallow to tell from them): kept or left out whole, it would
        // give a plainly wrong answer.
        if (judge.straddlesVector(v))
            throw KRVBooleanFailure("the outlines cross where only touches were found");
        if (judge.isInsideVector(v) == (keep == Keep::Inside))
            copyIntoResult(v);
    };
    for (const auto& v : m_vectors)
        keepCopy(*v, b, keepOfMine);
    for (const auto& v : b.m_vectors)
        keepCopy(*v, *this, keepOfOther);
    result.insert(result.end(), traced.begin(), traced.end());
}

void GBArea::cutoffOperation(GBArea& cut, VectorArray& result, bool curve)
{
    requireFresh(cut);
    m_opType = Intersect;
    cut.m_opType = Cutoff;
    {
        const SegmentArray sa = sortedCurves();
        newCheckCrossCurveArray(sa, nullptr);
        checkCrossInVectors(sa, cut);
    }
    // A contour the line misses lies wholly on one side and goes into the pieces as it is;
    // the result builder nests it in the piece around it.
    const auto self = shared_from_this();
    for (const auto& v : m_vectors) {
        v->addjustSegments();
        if (!v->hasCross() && v->countOfSegments() > 0) {
            auto c = v->copy();
            c->setMyArea(self);
            result.push_back(std::move(c));
        }
    }
    booleanOperation(*this, result, Cutoff, curve, &cut);
}

void GBArea::checkCrossInVectors(const SegmentArray& a, GBArea& cut)
{
    const double y = cut.m_yCod;
    std::vector<GBSegment::CutCrossing> crossings;
    for (const auto& s : a) {
        if (!(s->minY() < y && y < s->maxY()))
            continue;
        auto found = s->newCheckCrossWithArea(cut);
        if (found.empty())
            continue;
        s->vectorChecked()->setHasCross(true);
        crossings.insert(crossings.end(), found.begin(), found.end());
    }
    if (crossings.empty())
        return;
    // Along the line the crossings of every contour alternate between into the area and
    // out of it. Outlines run clockwise and holes counter-clockwise, so the area lies to the
    // right of a contour: a contour that runs up across the line is inside to its right
    // (larger x), one that runs down to its left, up to the next crossing that way.
    std::stable_sort(crossings.begin(), crossings.end(), [](const auto& p, const auto& q) {
        return p.edge->cross().x < q.edge->cross().x;
    });
    // Each crossing gets a contour of the cut area of two line pieces: one that ends at it,
    // whose edge is the partner of the crossing's (the walk turns onto it there), and the
    // stretch of the line inside the area to the next crossing, whose edge names that
    // crossing's segment (the walk turns back onto the contour there).
    const auto self = cut.shared_from_this();
    const std::size_t n = crossings.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& from = crossings[i];
        const std::size_t j = from.upward ? i + 1 : i - 1;
        if (from.upward ? j >= n : i == 0)
            throw KRVBooleanFailure("a crossing of the cut line has no other end inside the area");
        const auto& to = crossings[j];
        const KRVPoint x = from.edge->cross(), end = to.edge->cross();
        auto line = GBVector::makeWithArea(self);
        const KRVPoint into[2] = {end, x};
        const KRVPoint along[2] = {x, end};
        auto turnIn = GBSegment::make(into, GBSegment::Line);
        auto stretch = GBSegment::make(along, GBSegment::Line);
        for (const auto& piece : {turnIn, stretch}) {
            piece->makeBoundsWithMargin(0);
            line->appendSegment(piece);
        }
        auto partner = std::make_shared<GBEdge>(x, turnIn);
        partner->setPara(1);
        GBEdge::link(from.edge, partner);
        turnIn->addEdge(partner);
        auto out = std::make_shared<GBEdge>(end, stretch);
        out->setPara(1);
        out->setPartner(to.edge);
        stretch->addEdge(out);
        line->setHasCross(true);
        cut.m_vectors.push_back(std::move(line));
    }
}

bool GBArea::equalPoints(KRVPoint a, KRVPoint b) const
{
    return KRVEqualPointsWithTolerance(static_cast<float>(m_scaleFactor * GBPointTolerancePerScale),
                                       a, b);
}

bool GBArea::hasStarted(KRVPoint start)
{
    return !KRVEqualPointsWithDoubleTolerance(gbStartTolerance, start, gbFarPoint);
}

void GBArea::curveOfSegment(const GBSegment& s, GBVector& vector, bool curve) const
{
    std::shared_ptr<GBSegment> piece;
    if (curve) {
        const KRVPoint points[4] = {s.p0(), s.isLine() ? s.p0() : s.p1(),
                                    s.isLine() ? s.p1() : s.p2(), s.endPoint()};
        piece = GBSegment::make(points, GBSegment::Curve);
    } else {
        const KRVPoint points[2] = {s.p0(), s.endPoint()};
        piece = GBSegment::make(points, GBSegment::Line);
    }
    piece->makeBoundsWithMargin(m_scaleFactor * gbResultMarginPerScale);
    vector.appendSegment(std::move(piece));
    // A walk takes long runs from one contour: the set is asked only when the contour changes.
    const GBVector* from = &s.vectorRef();
    if (from != m_lastTraced) {
        m_tracedContours.insert(from);
        m_lastTraced = from;
    }
}

void GBArea::endOfSegment(GBSegment& s, GBVector& vector, bool curve) const
{
    GBVector& own = s.vectorRef();
    own.addIndex(own.indexOfSegment(s));
    if (s.edgeCount() > 0)
        s.removeEdge(*s.firstEdge());
    curveOfSegment(s, vector, curve);
}

void GBArea::adjustmentCurCv(GBSegment& s)
{
    if (s.edgeCount() > 0) {
        const auto e = s.firstEdge();
        s.removeEdge(*e);
        const auto partner = e->partnerChecked();
        partner->mySegChecked()->removeEdge(*partner);
    }
    GBVector& own = s.vectorRef();
    own.addIndex(own.indexOfSegment(s));
}

void GBArea::moveOfSegment(GBSegment& s, GBSegment* before, GBVector*)
{
    for (GBSegment* x : {&s, before}) {
        if (x && !x->edges().empty())
            x->removeEdge(*x->firstEdge());
    }
}

void GBArea::booleanOperation(GBArea& area, VectorArray& result, long gbType, bool curve,
                              const GBArea* other)
{
    // Crossings that do not fit together could lead a started walk round a cycle that
    // never meets its start again; no consistent walk takes this many steps.
    const unsigned long bound =
        4 * (gbSegmentCount(area) + (other ? gbSegmentCount(*other) : 0)) + 16;
    const VectorArray contours = area.m_vectors;
    // Crossings away from the vertices are judged from the pieces' directions, which no
    // rounding turns. Where the crossing pass found a vertex within the tolerance of the
    // other outline, outlines may run within the tolerance of each other: a crossing at a
    // shallow angle can pass as a touch there, or go unrecorded where the tolerance moves the
    // vertex onto the line, and a ring can take pieces of both outlines that cross by less
    // than the tolerance: each traced ring is checked, and untangled.
    const bool judgePieces =
        other && gbType != Cutoff && (area.hadVertexMeeting() || other->hadVertexMeeting());
    area.m_tracedContours.clear();
    area.m_lastTraced = nullptr;
    const auto self = area.shared_from_this();
    // The pieces earlier walks took die with this area's contours as each walk closes; the
    // other's stay in their contours (marked as traced), and a walk must not take one again:
    // where a crossing counted twice would start a second walk onto one, it is passed, and a
    // started walk led onto one finds no way back.
    for (const auto& v : contours) {
        // Segments only die during the walk, so the search for the first live one goes on
        // from where the last one ended (a pass per result contour would otherwise scan the
        // whole contour each time).
        std::size_t firstAlive = 0;
        const auto& segments = v->curves();
        // A walk that has not started passes a segment without crossings without doing
        // anything but noting it. A segment's crossings are only ever used up, never added,
        // so the live segments from the first one up to firstCrossed, which have none, are
        // passed over: each walk begins at firstCrossed, and the stretch before it is taken
        // out with the walked segments when a walk comes round without starting. (Pieces that
        // no result takes would otherwise be passed again by the walk of every result
        // contour.)
        std::size_t firstCrossed = 0;
        // Where the last walk started: the walk before it passed every crossing from
        // firstCrossed up to there without starting, so the next walk looks on from there
        // (it comes round to them when nothing after starts). Looking from firstCrossed each
        // time passed a long stretch of such crossings again for every result contour.
        std::size_t resume = 0;
        const auto killPassed = [&] {
            for (std::size_t i = firstAlive; i < firstCrossed; ++i)
                segments[i]->setAlive(false);
        };
        for (;;) {
            while (firstAlive < segments.size() && !segments[firstAlive]->alive())
                ++firstAlive;
            if (firstAlive == segments.size())
                break;
            firstCrossed = std::max(firstCrossed, firstAlive);
            while (firstCrossed < segments.size() &&
                   (!segments[firstCrossed]->alive() || segments[firstCrossed]->edgeCount() == 0))
                ++firstCrossed;
            if (firstCrossed == segments.size()) {
                // Nothing left to start from: the walk would come round without starting.
                killPassed();
                break;
            }
            auto traced = GBVector::makeWithArea(self);
            const bool resumed = resume > firstCrossed && resume < segments.size();
            auto s = segments[resumed ? resume : firstCrossed];
            if (!s->alive())
                s = s->next();
            // The walk has come round without starting when it is back where it began.
            const GBSegment* const first = resumed ? s.get() : segments[firstAlive].get();
            KRVPoint start = gbFarPoint;
            // The two pieces that end at the crossing the walk started from: the walk is
            // back when it reaches the end of either. Pieces near the start that only lie
            // within the point tolerance of it (a vertex beside the crossing) are passed.
            const GBSegment* startPieces[2] = {nullptr, nullptr};
            // A touch may be passed twice: a walk that comes back to it on a piece from
            // which the crossing turns elsewhere than where the walk left it goes on.
            std::shared_ptr<GBSegment> startOut;
            bool startIsTouch = false;
            const auto leavesElsewhere = [&](const GBSegment& x) {
                if (!startIsTouch || x.edgeCount() == 0)
                    return false;
                const auto t = x.firstEdge()->partnerChecked()->mySegChecked();
                const long d = area.clockwiseCross(x, *t, gbType, curve);
                return (d == -1 ? t->next() : x.next()) != startOut;
            };
            pf::IndexSet walked;
            // The pieces the walk took, judged when it closes (where judgePieces).
            std::vector<const GBSegment*> taken;
            std::vector<GBSegment*> lapPieces;
            for (unsigned long steps = 0;; ++steps) {
                if (steps > bound)
                    throw KRVBooleanFailure("the walk along the crossings found no way back");
                if ((s.get() == startPieces[0] || s.get() == startPieces[1]) &&
                    !leavesElsewhere(*s)) {
                    // Both pieces end at the crossing; crossings that do not fit together
                    // may lead back to one of them from elsewhere.
                    if (!area.equalPoints(start, s->endPoint()))
                        throw KRVBooleanFailure("the walk along the crossings found no way back");
                    area.endOfSegment(*s, *traced, curve);
                    for (GBSegment* piece : lapPieces)
                        piece->setTracedByWalk();
                    s->setTracedByWalk();
                    if (judgePieces) {
                        taken.push_back(s.get());
                        gbRequireWantedPieces(taken, area, *other, gbType);
                    }
                    if (traced->countOfSegments() > (traced->linesVector() ? 2u : 1u))
                        gbPushUntangled(result, traced, judgePieces, self);
                    for (const auto& w : contours)
                        w->removeSegmentsAtIndexes();
                    break;
                }
                const bool started = hasStarted(start);
                if (started) {
                    area.curveOfSegment(*s, *traced, curve);
                    lapPieces.push_back(s.get());
                    if (judgePieces)
                        taken.push_back(s.get());
                }
                if (s->edgeCount() > 0) {
                    const auto t = s->firstEdge()->partnerChecked()->mySegChecked();
                    long d = area.clockwiseCross(*s, *t, gbType, curve);
                    // A crossing counted twice (a vertex of one contour on the other's edge)
                    // keeps a pass after the lap through it has taken the way on: a walk that
                    // would start there finds that piece gone and passes it instead.
                    if (d != 0 && !started) {
                        const GBSegment& way = d == -1 ? *t : *s;
                        const auto on = way.next();
                        if (!area.equalPoints(way.endPoint(), on->p0()) || on->tracedByWalk())
                            d = 0;
                    }
                    if (started)
                        adjustmentCurCv(*s);
                    else
                        walked.addIndex(v->indexOfSegment(*s));
                    std::shared_ptr<GBSegment> left;
                    if (d != 0 && !started) {
                        startPieces[0] = s.get();
                        startPieces[1] = t.get();
                        resume = v->indexOfSegment(*s);
                    }
                    if (d == -1) {
                        left = s;
                        s = t;
                    }
                    if (d != 0 && !started) {
                        start = s->endPoint();
                        startOut = s->next();
                        startIsTouch = s->firstEdge()->refCount() > 1;
                        moveOfSegment(*s, left.get(), traced.get());
                    }
                } else if (started) {
                    adjustmentCurCv(*s);
                } else {
                    walked.addIndex(v->indexOfSegment(*s));
                }
                const auto n = s->next();
                // A started walk that finds the piece after this one already taken by another
                // result contour has been led there by crossings judged one way at one end
                // and the other way at the other: what it traced so far is not an outline.
                if (hasStarted(start) &&
                    (!area.equalPoints(s->endPoint(), n->p0()) || n->tracedByWalk()))
                    throw KRVBooleanFailure("the walk along the crossings found no way back");
                if (!hasStarted(start) && n.get() == first) {
                    v->removeSegmentsWithIndexes(walked);
                    killPassed();
                    break;
                }
                s = n;
            }
        }
    }
}

long GBArea::clockwiseCross(const GBSegment& s, const GBSegment& t, long gbType, bool) const
{
    if (s.lineType() == GBSegment::Curve && t.lineType() == GBSegment::Curve)
        return clockwiseCrossCurveWithCurve(s, t, gbType);
    if (s.isLine() && t.isLine())
        return clockwiseCrossLineWithLine(s, t, gbType);
    if (s.isLine())
        return clockwiseCrossLineWithCurve(s, t, gbType);
    return clockwiseCrossCurveWithLine(s, t, gbType);
}

long GBArea::clockwiseCrossLineWithLine(const GBSegment& s, const GBSegment& t, long gbType) const
{
    if (gbType == Cutoff)
        return -1;
    const auto sn = s.next();
    const auto tn = t.next();
    const float tolerance = static_cast<float>(s.scale() * GBPointTolerancePerScale);
    const auto eq = [&](KRVPoint a, KRVPoint b) {
        return KRVEqualPointsWithTolerance(tolerance, a, b);
    };
    const auto in = [&](KRVPoint p) { return t.isContainP(p); };
    const auto ori = [](KRVPoint a, KRVPoint b, KRVPoint c) {
        return static_cast<long>(KRVOrientationOfPoints(a, b, c));
    };
    // Two pieces run along each other when their ends meet and they point the same way:
    // pieces shorter than the point tolerance meet at both ends wherever they point.
    const auto along = [&](KRVPoint a0, KRVPoint a1, KRVPoint b0, KRVPoint b1) {
        if (!eq(a0, b0) || !eq(a1, b1))
            return false;
        const double ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
        return ax * bx + ay * by > 0 &&
               std::abs(ax * by - ay * bx) <= gbAlongSine * std::hypot(ax, ay) * std::hypot(bx, by);
    };
    const bool mine = s.isMyArea(*this);
    // Which way on belongs to the result, by where each way lies half way to its next
    // meeting (union keeps what lies outside the other operand, intersection what lies
    // inside, a subtraction the cutter's pieces inside the other operand and the other's
    // outside the cutter): 1 stay, -1 go over, 0 no answer (the two ways do not part before
    // then, or both or neither belong).
    const auto byPlace = [&]() -> long {
        const auto keptInside = [&](bool ofMine) {
            return gbType == Intersect || (gbType == Subtract && ofMine);
        };
        const KRVPoint onMine = gbPointOnWay(*sn), onTheirs = gbPointOnWay(*tn);
        if (KRVDistanceBetweenPoints(onMine, onTheirs) > 2 * tolerance) {
            const bool stay = t.isContainP(onMine) == keptInside(mine);
            if (stay != (s.isContainP(onTheirs) == keptInside(!mine)))
                return stay ? 1 : -1;
        }
        return 0;
    };
    // Both ways on run along each other up to a point where no meeting chooses the way: a
    // corner moved onto the other's line, a touch union and intersection leave unrecorded.
    // The way is chosen here: by place, else by which piece after the stretch lies on the
    // outer side (the inner for an intersection).
    const auto chooseAfterRun = [&]() -> long {
        if (const long d = byPlace())
            return d;
        const auto sAfter = sn->next(), tAfter = tn->next();
        if (eq(sAfter->p1(), tAfter->p1()))
            return 1;
        if (gbType == Add)
            return ori(tn->p1(), tAfter->p1(), sAfter->p1());
        return -ori(sn->p0(), tAfter->p1(), sAfter->p1());
    };
    // The incoming pieces coincide.
    if (along(s.p0(), s.p1(), t.p0(), t.p1())) {
        if (gbType != Subtract) {
            if (eq(sn->p1(), tn->p1()) && sn->edgeCount() == 0)
                return chooseAfterRun();
            // Where the ways part at a shallow angle, the pieces' ends tell little: a piece
            // within the tolerance long, or a corner moved onto the other's line.
            if (const long d = eq(sn->p1(), tn->p1()) ? 0 : byPlace())
                return d;
        }
        if (gbType == Add)
            return eq(sn->p1(), tn->p1()) ? 0 : ori(t.p1(), tn->p1(), sn->p1());
        if (gbType == Intersect)
            return eq(sn->p1(), tn->p1()) ? 0 : -ori(s.p0(), tn->p1(), sn->p1());
        // A subtraction too: where the ways part clearly, their places tell.
        if (const long d = byPlace())
            return d;
        return ori(s.p0(), sn->p1(), tn->p1());
    }
    // s lies on the other's outgoing piece reversed.
    if (along(s.p0(), s.p1(), tn->p1(), tn->p0())) {
        if (gbType == Add)
            return eq(sn->p1(), t.p0()) || in(sn->middle()) ? 0 : 1;
        return 0;
    }
    // s's outgoing piece lies on the other's incoming one reversed.
    if (along(sn->p0(), sn->p1(), t.p1(), t.p0())) {
        if (gbType == Add)
            return in(s.middle()) ? 0 : -1;
        if (gbType == Intersect)
            return in(s.middle()) ? -1 : 0;
        return mine ? (in(s.middle()) ? -1 : 0) : -1;
    }
    // The outgoing pieces coincide: the way is chosen where they part.
    if (along(sn->p0(), sn->p1(), tn->p0(), tn->p1())) {
        if (gbType == Subtract)
            return 0;
        return sn->edgeCount() > 0 ? 1 : chooseAfterRun();
    }
    // The side of this contour the other comes from: 1 on the left of the way through the
    // meeting, the turn from the way on round to the way back, -1 on the right. At a corner
    // that is not the side of s's line: a piece coming in beyond the line may still come
    // from within the corner. Where it comes along either way, the side it leaves to tells,
    // the other way round: it passes across.
    const KRVPoint at = s.p1();
    const auto angleTo = [&](KRVPoint p) { return std::atan2(p.y - at.y, p.x - at.x); };
    const double back = angleTo(s.p0()), on = angleTo(sn->p1());
    const auto sideOf = [&](KRVPoint p) {
        return -long(KRVSideOfCorner(back, on, angleTo(p), gbAlongAngle));
    };
    const long side = sideOf(t.p0()) != 0 ? sideOf(t.p0()) : -sideOf(tn->p1());
    // The other contour comes from and returns to the same side: it only touches, and
    // passing it is no turn and no start. The sides are read at the crossing itself, so
    // that pieces far shorter than the point tolerance (a vertex of one contour beside a
    // vertex of the other) tell them as well as long ones.
    if (!GBSegment::passesAcross(s.endPoint(), s, 1, *sn, t, 1, *tn, 0))
        return 0;
    if (gbType == Add)
        return side;
    if (gbType == Intersect)
        return -side;
    return mine ? (insideOther(s, t) ? -1 : 1) : -1;
}

long GBArea::clockwiseCrossCurveWithCurve(const GBSegment& s, const GBSegment& t, long gbType) const
{
    return clockwiseCrossByPieces(s, t, gbType, true);
}

long GBArea::clockwiseCrossLineWithCurve(const GBSegment& s, const GBSegment& t, long gbType) const
{
    return clockwiseCrossByPieces(s, t, gbType, false);
}

long GBArea::clockwiseCrossCurveWithLine(const GBSegment& s, const GBSegment& t, long gbType) const
{
    return clockwiseCrossByPieces(s, t, gbType, false);
}

long GBArea::clockwiseCrossByPieces(const GBSegment& s, const GBSegment& t, long gbType,
                                    bool twoCurves) const
{
    if (gbType == Cutoff)
        return -1;
    const auto sn = s.next();
    const auto tn = t.next();
    const float tolerance = static_cast<float>(s.scale() * GBPointTolerancePerScale);
    const auto eq = [&](KRVPoint a, KRVPoint b) {
        return KRVEqualPointsWithTolerance(tolerance, a, b);
    };
    const auto in = [&](KRVPoint p) { return t.isContainP(p); };
    const auto ori = [](KRVPoint a, KRVPoint b, KRVPoint c) {
        return static_cast<long>(KRVOrientationOfPoints(a, b, c));
    };
    const bool mine = s.isMyArea(*this);
    // Two pieces run along each other when they coincide and also leave the crossing the
    // same way: short pieces lie within the coincidence tolerance of each other wherever
    // they point.
    const KRVPoint x = s.endPoint();
    const double distance = GBSegment::meetingDistance({&s, sn.get(), &t, tn.get()});
    const auto way = [&](const GBSegment& piece, bool backward) {
        const KRVPoint p = GBSegment::pointAlong(piece, backward ? 1 : 0, backward, distance);
        return std::atan2(p.y - x.y, p.x - x.x);
    };
    // (Pieces that coincide within a hundredth of their length may still bound a lens a few
    // tolerances wide, between two crossings close together: their middles tell.)
    const auto along = [&](const GBSegment& a, bool aBack, const GBSegment& b, bool bBack) {
        return a.isParallelTo(b, aBack != bBack) &&
               std::abs(std::remainder(way(a, aBack) - way(b, bBack), 2 * M_PI)) <
                   std::asin(gbAlongSine) &&
               KRVDistanceBetweenPoints(a.pointAtPara(0.5), b.pointAtPara(0.5)) < 2 * tolerance;
    };
    const auto q4 = [&] { return along(*sn, false, *tn, false); };
    const auto q3 = [&] { return along(*sn, false, t, true); };
    const auto subtractInside = [&]() -> long { return mine ? (in(s.middle()) ? -1 : 0) : -1; };
    // The incoming pieces run along each other.
    if (along(s, true, t, true)) {
        if (gbType == Subtract)
            return s.nextClockwise(t, false);
        if (gbType == Add && twoCurves)
            return eq(sn->endPoint(), tn->endPoint())
                       ? 0
                       : ori(s.endPoint(), tn->pointAtPara(0.1), sn->pointAtPara(0.1));
        if (q4())
            return 0;
        return s.nextClockwise(t, gbType == Add);
    }
    // s runs back along the other's outgoing piece.
    if (along(s, true, *tn, false)) {
        if (gbType == Subtract)
            return 0;
        if (twoCurves && gbType == Add ? eq(sn->endPoint(), t.p0()) : q3())
            return 0;
        return in(sn->middle()) ? 0 : 1;
    }
    // s's outgoing piece runs back along the other's incoming one.
    if (q3()) {
        if (gbType == Add)
            return in(s.middle()) ? 0 : -1;
        if (gbType == Intersect)
            return in(s.middle()) ? -1 : 0;
        return subtractInside();
    }
    if (q4())
        return gbType == Subtract ? 0 : 1;
    const bool inside = insideOther(s, t, true);
    if (gbType == Add)
        return inside ? 1 : -1;
    if (gbType == Intersect)
        return inside ? -1 : 1;
    return mine ? (inside ? -1 : 0) : -1;
}

bool GBArea::insideOther(const GBSegment& s, const GBSegment& t, bool byPlaceWhereMoved) const
{
    // A piece whose end was moved onto the meeting (a corner taken to lie on the other's
    // curve, up to its wide tolerance away) runs along the other up to it, and the side read
    // there could come out either way: where the piece lies, clear of the other outline,
    // tells.
    if (byPlaceWhereMoved && s.firstEdge()->placedApart())
        if (const auto area = t.vectorChecked()->myArea())
            if (const auto placed = area->sideOfPiece(s))
                return *placed;
    // Read at the crossing from the other contour's pieces around it, which leave its area
    // to their right; a subtraction runs this area's contours the other way.
    const bool inside = GBSegment::liesInside(s.endPoint(), s, 1, true, t, *t.next());
    return m_opType == Subtract && t.isMyArea(*this) ? !inside : inside;
}
