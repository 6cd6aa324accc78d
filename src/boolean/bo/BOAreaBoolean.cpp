#include "boolean/HalfWayAlong.h"
#include "boolean/KRVBooleanFailure.h"
#include "boolean/RingUntangle.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOVector.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVLineParameters.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTolerances.h"
#include "platform/IndexSet.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

constexpr KRVPoint boFarPoint{1e54, 1e54, 0};
constexpr double boWalkTolerancePerScale = 0.002;
// Directions this close (radians) run along each other.
constexpr double boSideTolerance = 4e-4;
// Pieces shorter than this (ten grid steps at scale 1) are too short for their way from a
// meeting to be read.
constexpr double boShortPiecePerScale = 0.01;
// Outlines meeting at an angle whose sine is above this (about 6 degrees) cross steeply
// enough for the directions of their pieces to tell the ways apart.
constexpr double boSteepSine = 0.1;

bool boIsFar(KRVPoint p)
{
    return KRVEqualPoints(p, boFarPoint);
}

unsigned long boSegmentCount(const BOArea& area)
{
    unsigned long n = 0;
    for (const auto& v : area.vectors())
        n += v->countOfSegments();
    return n;
}

unsigned long boEdgeCountOf(const BOArea& area)
{
    unsigned long n = 0;
    for (const auto& v : area.vectors())
        for (const auto& s : v->curves())
            n += static_cast<unsigned long>(s->edgeCount());
    return n;
}

void boMarkInOwnContour(const BOSegment& segment)
{
    BOVector* const own = segment.myVectorPointer();
    if (!own)
        throw KRVBooleanFailure("rudo");
    const long index = own->indexOfSegment(segment);
    if (index == KRVNotFound)
        throw KRVBooleanFailure("rudo");
    own->addIndex(static_cast<std::size_t>(index));
}

// A crossing the walk starts or turns at is done with on both sides, whatever its count: a
// kind taken from one segment's line alone can call a crossing at a corner a touch, and the
// pass it would have left starts a second, wrong lap there. So are the other meetings at the
// segment's end (a corner of the other touching there meets it with both its sides).
void boUseUpCrossing(const BOSegment& segment)
{
    for (const auto& edge : segment.edges()) {
        if (edge->refCount() == 0)
            continue;
        edge->setRefCount(0);
        if (const auto partner = edge->partner())
            partner->setRefCount(0);
    }
}

// Whether the middle of s lies exactly on one of the pieces: they run along each other there,
// and an inside test of that middle says nothing sure.
bool boMiddleOnAny(const BOSegment& s, std::initializer_list<const BOSegment*> pieces)
{
    const KRVPoint m = s.originalPointAtPara(0.5);
    const double onEdge = 1e-9 * std::max(1.0, s.scale());
    for (const BOSegment* piece : pieces)
        if (KRVDistanceFromPointToSegment(m, piece->opr()[0], piece->opr()[3]) < onEdge)
            return true;
    return false;
}

// Whether the straight piece `on`, leaving the meeting where the straight piece `in` ends,
// runs back along it: the two lie along each other from there, however long each is.
bool boRunsBack(const BOSegment& on, const BOSegment& in)
{
    if (on.isCurve() || in.isCurve())
        return false;
    const KRVPoint at = in.opr()[3], back = in.opr()[0], ahead = on.opr()[3];
    const double ux = back.x - at.x, uy = back.y - at.y, vx = ahead.x - at.x, vy = ahead.y - at.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    return lu > 0 && lv > 0 && ux * vx + uy * vy > 0 &&
           std::abs(ux * vy - uy * vx) <= 1e-9 * lu * lv;
}

// The point half way along the way that begins with piece (forwards), or ends with it
// (backwards), up to the next crossing, on the original points.
KRVPoint boPointOnWay(const BOSegment& piece, bool forwards = true)
{
    return halfWayAlong(
        piece,
        [&](const BOSegment& s) -> std::shared_ptr<BOSegment> {
            if (forwards && !s.edges().empty())
                return nullptr;
            auto further = forwards ? s.nextSegment(s) : s.beforeSegment(s);
            if (!forwards && !further->edges().empty())
                return nullptr;
            return further;
        },
        [](const BOSegment& s) { return KRVDistanceBetweenPoints(s.opr()[0], s.opr()[3]); },
        [&](const BOSegment& s, double t) { return s.originalPointAtPara(forwards ? t : 1 - t); });
}

// Whether the way along piece (on from it, or back to it) belongs to the result of `area`'s
// operation, by where it lies against the other operand (ofOther's): union keeps what lies
// outside it, intersection what lies inside, a subtraction the receiver's pieces inside the
// argument and the argument's outside the receiver.
bool boWayWanted(const BOArea& area, const BOSegment& piece, const BOSegment& ofOther,
                 std::int64_t boType, bool forwards = true)
{
    const bool inside =
        boType == BOArea::Intersect || (boType == BOArea::Subtract && piece.isMyArea(&area));
    return ofOther.isContainP(boPointOnWay(piece, forwards)) == inside;
}

// Whether the place of the way along piece says anything sure: the crossings' points, worked
// out on segments rounded to the grid, can lie a tolerance along the outlines from the true
// ones, and a point of a way between two crossings that close together can lie on either side
// of the other outline.
bool boWayPlaceSure(const BOSegment& piece, const BOSegment& ofOther, bool forwards = true)
{
    const BOVector* vector = ofOther.myVectorPointer();
    const BOArea* judge = vector ? vector->myAreaPointer() : nullptr;
    return !judge || !judge->isNearOutline(boPointOnWay(piece, forwards), 1);
}

// Whether the straight piece `on`, leaving a meeting along one contour, and the straight piece
// `in`, arriving there along the other, both run between that meeting and the next one: two
// pieces whose ends lie within the tolerance of each other enclose a lens no wider than it.
// Where outlines cross at a shallow angle, a corner of each on the other's edge can give a
// meeting on either side of the true crossing, with the pieces between crossing each other.
bool boThinLens(const BOSegment& on, const BOSegment& in)
{
    if (on.isCurve() || in.isCurve())
        return false;
    // Read on the points rather than on the contour's order: a lap that took the pieces
    // before `in` has removed them.
    for (const auto& edge : on.edges())
        if (const auto partner = edge->partner())
            if (const auto other = partner->mySeg())
                if (other->myVectorPointer() == in.myVectorPointer() &&
                    KRVEqualPoints(other->ptr()[3], in.ptr()[0]))
                    return true;
    return false;
}

} // namespace

// The direction choice at a meeting of straight pieces of polygons, from which of the two ways
// on belongs to the result: the piece on along this contour (la) or the one along the other
// (pa), each judged by whether a point of it lies inside the other operand. One of them: that
// way (1 stay, -1 go over); both or neither: no decision. Where crossings lie a grid step
// apart, at a corner or along an edge at a shallow angle, the directions at the meeting point
// and the crossing's place on the segments are off by the grid, but the pieces' original
// points lie where the sources have them. None for curves, and where a middle lies on the
// other contour's pieces (the contours run along each other there).
std::optional<long> BOArea::choiceByPlace(const BOSegment& l, const BOSegment& la,
                                          const BOSegment& p, const BOSegment& pa,
                                          std::int64_t boType, bool hasStarted) const
{
    if (l.isCurve() || la.isCurve() || p.isCurve() || pa.isCurve())
        return std::nullopt;
    // A crossing can sit a grid step or two from where the outlines truly cross, and where
    // they cross at a shallow angle that is many grid steps along them: a point a few
    // tolerances on from the meeting can lie on the wrong side of the other outline. Each way
    // is judged half way to the next crossing. Union keeps what lies outside the other
    // operand, intersection what lies inside; a subtraction keeps the receiver's pieces inside
    // the argument and the argument's outside the receiver.
    // A subtraction runs the receiver's contours the other way round, so that at a shallow
    // crossing the pieces between two meetings that stand for it can form a thin lens: whether
    // either lies inside the other outline says nothing sure, and neither belongs to the
    // result. The ways beyond the lens decide at the meeting on its far side.
    const bool lensOn = boType == Subtract && boThinLens(la, p);
    const bool lensIn = boType == Subtract && boThinLens(pa, l);
    const auto wanted = [&](const BOSegment& piece, const BOSegment& ofOther, bool forwards) {
        if (((&piece == &la || &piece == &p) && lensOn) ||
            ((&piece == &pa || &piece == &l) && lensIn))
            return false;
        return boWayWanted(*this, piece, ofOther, boType, forwards);
    };
    // The way on along this contour runs back along the other's way in: the two contours, as
    // walked, keep their areas on either side of it, and no result has it for an edge. Where
    // the other's way on belongs to the result, the walk goes over (the place where two
    // outlines that share a stretch of edge part, each way round).
    const bool onBack = boMiddleOnAny(la, {&p}) || boRunsBack(la, p);
    const bool otherBack = boMiddleOnAny(pa, {&l}) || boRunsBack(pa, l);
    if (!boMiddleOnAny(pa, {&l, &la}) && onBack && !boMiddleOnAny(la, {&pa}) && wanted(pa, l, true))
        return -1;
    // One contour's way on runs back along the other's way in, in part at least (a corner
    // lies on the other's piece in): the two pieces along each other keep their areas on
    // either side, and neither belongs to the result. The walk never goes over onto that
    // way back; a lap starts on along this contour only where both the way on and the
    // other's way in belong (the lap closes along that), and where the way on along this
    // contour runs back, none starts unless it goes over above.
    if (!hasStarted && otherBack && !boMiddleOnAny(pa, {&la}) && !onBack)
        return wanted(la, p, true) && wanted(p, l, false) ? 1 : 0;
    if (!hasStarted && onBack && !boMiddleOnAny(la, {&pa}) && !boMiddleOnAny(pa, {&l, &la}))
        return 0;
    if (boMiddleOnAny(pa, {&l, &la}) || boMiddleOnAny(la, {&p, &pa}))
        return std::nullopt;
    // Where two crossings stand for one true one, the piece between them on one contour can
    // belong to the result with no way into it: a lap started there would never come back.
    // (Pieces in that run along each other tell nothing by their place: where the contours
    // part, the ways on decide.)
    if (!hasStarted && !boMiddleOnAny(l, {&p}) && !wanted(l, p, false) && !wanted(p, l, false))
        return 0;
    const bool stay = wanted(la, p, true), over = wanted(pa, l, true);
    if (stay != over)
        return stay ? 1 : -1;
    // Where the ways' places say nothing sure and the outlines cross steeply inside both
    // segments, away from their corners, the directions decide. (At a corner lying on the
    // other's edge, or within twice the tolerance of the meeting, both ways on belonging to
    // the result is the sliver between corner and edge, which the laps below take apart.)
    const auto steep = [](double a, double b) { return std::abs(std::sin(a - b)) > boSteepSine; };
    const auto edge = l.firstCountingEdge();
    const auto partner = edge ? edge->partner() : nullptr;
    // A piece that short whose far end no crossing cut ends at a corner.
    const double near = 2 * BOPointTolerancePerScale * l.scale();
    const auto cornerNear = [&](const BOSegment& piece, bool in) {
        if (KRVDistanceBetweenPoints(piece.opr()[0], piece.opr()[3]) >= near)
            return false;
        return in ? piece.before()->edges().empty() : piece.edges().empty();
    };
    if (partner && edge->para() < 1 && partner->para() < 1 && !cornerNear(l, true) &&
        !cornerNear(p, true) && !cornerNear(la, false) && !cornerNear(pa, false) &&
        (!boWayPlaceSure(la, p) || !boWayPlaceSure(pa, l)) &&
        steep(l.originalTangentAtPara(0.9998), p.originalTangentAtPara(0.9998)) &&
        steep(la.originalTangentAtPara(0.0002), pa.originalTangentAtPara(0.0002)))
        return std::nullopt;
    // Both ways on belong to the result, and so does the way in along p: the result touches
    // itself here (a corner of one contour dips across the other's edge by less than the
    // tolerance, say). Each way in is joined to the way on next to it round the part of the
    // result on its right; passing on along both contours would join them across each other.
    if (!stay || !hasStarted || !wanted(p, l, false))
        return 0;
    const double back = KRVOppositeAngle(l.originalTangentAtPara(0.9998));
    const double out = la.originalTangentAtPara(0.0002);
    return KRVSideOfCorner(back, out, pa.originalTangentAtPara(0.0002), boSideTolerance) == 1
               ? OverAtTouch
               : 0;
}

namespace {

std::shared_ptr<BOSegment> boPartnerSegment(const BOSegment& segment)
{
    const auto edge = segment.firstCountingEdge();
    const auto partner = edge ? edge->partner() : nullptr;
    auto other = partner ? partner->mySeg() : nullptr;
    if (!other)
        throw KRVBooleanFailure("rudo");
    return other;
}

// The straight piece s of a copied contour, run from `from` to `to` instead.
std::shared_ptr<BOSegment> boLineMovedTo(const BOSegment& s, KRVPoint from, KRVPoint to)
{
    auto moved = BOSegment::makeLine(from, to);
    moved->setMyVector(s.myVector());
    moved->setAlive(true);
    moved->makeBoundsWithMargin(s.scale() * 0.001);
    return moved;
}

// Contours kept whole met the other operand's only where the walk passed them by, at points
// the tolerance merges: a corner of one that dips across the other's edge by less than the
// tolerance meets that edge at the corner's foot on it. Copied as they are, the two rings
// cross by the dip; each copy of `movers` is made to pass through the point the other ring
// has there, so that the rings touch rather than cross.
void boJoinWholeContoursAtTouches(
    const std::unordered_map<const BOVector*, std::shared_ptr<BOVector>>& copies,
    const std::vector<const BOVector*>& movers)
{
    for (const BOVector* source : movers) {
        const auto& pieces = source->curves();
        const std::size_t n = pieces.size();
        std::vector<std::shared_ptr<BOSegment>> curves = copies.at(source)->curves();
        if (n < 3 || curves.size() != n)
            continue;
        bool moved = false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            if (pieces[i]->isCurve() || pieces[j]->isCurve())
                continue;
            for (const auto& edge : pieces[i]->edges()) {
                const auto partner = edge->partner();
                const auto other = partner ? partner->mySeg() : nullptr;
                const auto otherContour = other ? other->myVector() : nullptr;
                if (!otherContour || !copies.contains(otherContour.get()))
                    continue;
                const KRVPoint to = other->opr()[3];
                if (KRVEqualPoints(to, curves[i]->opr()[3]))
                    break;
                curves[i] = boLineMovedTo(*curves[i], curves[i]->opr()[0], to);
                curves[j] = boLineMovedTo(*curves[j], to, curves[j]->opr()[3]);
                moved = true;
                break;
            }
        }
        if (moved)
            copies.at(source)->setCurves(std::move(curves));
    }
}

// The stretch of w after piece `from` up to and including piece `to`, when nothing on it but
// `to`'s end meets the other operand: its indexes, or none.
std::optional<std::vector<std::size_t>> boQuietStretch(const BOVector& w, const BOSegment& from,
                                                       const BOSegment& to)
{
    const long first = w.indexOfSegment(from), last = w.indexOfSegment(to);
    const std::size_t n = w.curves().size();
    if (first == KRVNotFound || last == KRVNotFound || first == last)
        return std::nullopt;
    std::vector<std::size_t> stretch;
    for (std::size_t i = (static_cast<std::size_t>(first) + 1) % n;; i = (i + 1) % n) {
        const BOSegment& s = *w.curves()[i];
        stretch.push_back(i);
        if (i == static_cast<std::size_t>(last))
            return s.edgeCount() == 1 ? std::optional(stretch) : std::nullopt;
        if (s.edgeCount() > 0 || s.isCurve() || stretch.size() > 16)
            return std::nullopt;
    }
}

// Whether the ring the stretch closes is no wider than `narrow`: its area is at most a
// quarter of its length round times that width.
bool boIsSliver(const BOVector& w, const std::vector<std::size_t>& stretch, double narrow)
{
    double twiceArea = 0, round = 0;
    const KRVPoint start = w.curves()[stretch.front()]->opr()[0];
    for (const std::size_t i : stretch) {
        const KRVPoint a = w.curves()[i]->opr()[0], b = w.curves()[i]->opr()[3];
        twiceArea += (a.x - start.x) * (b.y - start.y) - (b.x - start.x) * (a.y - start.y);
        round += KRVDistanceBetweenPoints(a, b);
    }
    round += KRVDistanceBetweenPoints(w.curves()[stretch.back()]->opr()[3], start);
    return std::abs(twiceArea) / 2 <= narrow * round / 4;
}

// Whether a traced ring of lines has no place in the answer:
// - It encloses less than half a grid cell: its points, rounded to the grid, lie along one
//   line. A sliver between two outlines that run closer together than the grid step comes
//   out so, and has no way round.
// - It is nowhere wider than half the point tolerance. Where outlines run within the
//   tolerance of each other for a stretch, the meetings along it leave such slivers between
//   them, and their way round is a matter of rounding: the answer may move by the tolerance.
//   (A tip that dips across an edge, its two crossings a little closer than the tolerance, is
//   wider and stays.)
// - It runs counter-clockwise, as a hole, and is nowhere wider than twice the tolerance (a
//   strip of even width, no wider than the tolerance): where two outlines run that close,
//   the meetings along them leave such strips between them turned the wrong way round, as
//   holes where there is no hole. Filling one moves the answer by the tolerance.
bool boRingHasNoPlace(const BOVector& ring)
{
    if (!ring.linesVector() || ring.curves().empty())
        return false;
    // The ring comes out as the segments' first points: a lap that joined a piece at a touch
    // skips the grid step between the piece's end and that point. The length round is bounded
    // without roots: a ring wider than a sliver by the rounding is no sliver, and most are far
    // wider.
    const auto& segments = ring.curves();
    const KRVPoint origin = segments.front()->ptr()[0];
    double twiceArea = 0, roundBound = 0;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const KRVPoint a = segments[i]->ptr()[0];
        const KRVPoint b = segments[(i + 1) % segments.size()]->ptr()[0];
        twiceArea += (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
        roundBound += std::abs(b.x - a.x) + std::abs(b.y - a.y);
    }
    const double step = 0.001 * BOSegment::gridValue();
    if (std::abs(twiceArea) < step * step)
        return true;
    const double narrow =
        BOPointTolerancePerScale * (twiceArea > 0 ? 2 : 0.5) * std::max(ring.scale(), 1e-9);
    if (std::abs(twiceArea) / 2 > (narrow / 4 + step) * roundBound)
        return false;
    std::vector<std::size_t> all(segments.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    return boIsSliver(ring, all, narrow);
}

// Every piece of an answer's outline is on the side of the other operand the operation keeps:
// union keeps what lies outside it, intersection what lies inside, a subtraction the
// receiver's pieces inside the argument and the argument's outside the receiver. A lap that
// passed meetings as touches where its contours in truth crossed takes pieces on the wrong
// side, round a whole contour, say, or along a strip between outlines a few tolerances apart
// the wrong way round. Judged at a few of the lap's pieces more than twice the tolerance from
// the other outline (as far as merging points moves a piece); such a lap fails the operation
// rather than give that answer.
void boRequireWantedPieces(const std::vector<BOSegment*>& taken, const BOArea& area,
                           const BOArea& other, std::int64_t boType)
{
    constexpr std::size_t samples = 8;
    for (std::size_t k = 0; k < samples && k < taken.size(); ++k) {
        const BOSegment& piece = *taken[k * taken.size() / std::min(samples, taken.size())];
        const KRVPoint middle = piece.originalPointAtPara(0.5);
        const bool mine = piece.isMyArea(&area);
        const BOArea& judge = mine ? other : area;
        if (judge.isNearOutline(middle, 2))
            continue;
        const bool inside = boType == BOArea::Intersect || (boType == BOArea::Subtract && mine);
        if (judge.isContainsPoint(middle) != inside)
            throw KRVBooleanFailure("the outlines cross where only touches were found");
    }
}

// Adds the loops as rings of lines to the result, but for those that have no place in it.
void boPushLoops(BOArea::VectorArray& result, const std::vector<std::vector<KRVPoint>>& loops,
                 const std::shared_ptr<BOArea>& area)
{
    for (const auto& loop : loops) {
        auto vector = BOVector::withArea(area);
        for (std::size_t i = 0; i < loop.size(); ++i)
            vector->appendSegment(BOSegment::makeLine(loop[i], loop[(i + 1) % loop.size()]),
                                  area->scaleFactor() * 0.001);
        if (boRingHasNoPlace(*vector))
            continue;
        result.push_back(std::move(vector));
    }
}

// Adds a traced ring to the result; one that passed a meeting (or any, where the outlines
// came within the tolerance) as split where it crosses itself, less the slivers turned the
// other way round and the loops that have no place in the answer.
void boPushUntangled(BOArea::VectorArray& result, const std::shared_ptr<BOVector>& traced,
                     bool passedMeeting, const std::shared_ptr<BOArea>& area)
{
    if (!passedMeeting || !traced->linesVector()) {
        result.push_back(traced);
        return;
    }
    std::vector<KRVPoint> ring;
    ring.reserve(traced->curves().size());
    for (const auto& s : traced->curves())
        ring.push_back(s->ptr()[0]);
    const auto loops = untangledLoops(
        ring, BOPointTolerancePerScale * std::max(traced->scale(), 1e-9), &BOSegment::gridPoint);
    if (loops.size() == 1 && loops.front().size() == ring.size()) {
        result.push_back(traced);
        return;
    }
    boPushLoops(result, loops, area);
}

// Where two laps took pieces of outlines that ran within the tolerance of each other, two
// rings of the answer can cross by a grid step, each simple: rings of one way round that
// cross another are joined there and split into simple loops.
void boUntangleBetweenRings(BOArea::VectorArray& traced, const std::shared_ptr<BOArea>& area)
{
    std::vector<bool> drop(traced.size(), false);
    BOArea::VectorArray loops;
    for (const bool clockwise : {true, false}) {
        std::vector<std::size_t> which;
        std::vector<std::vector<KRVPoint>> rings;
        for (std::size_t i = 0; i < traced.size(); ++i) {
            const BOVector& v = *traced[i];
            if (!v.linesVector() || v.countOfSegments() < 3 || v.isClockwise() != clockwise)
                continue;
            which.push_back(i);
            auto& ring = rings.emplace_back();
            ring.reserve(v.curves().size());
            for (const auto& s : v.curves())
                ring.push_back(s->ptr()[0]);
        }
        if (rings.size() < 2)
            continue;
        const auto untangled =
            untangledRings(rings, BOPointTolerancePerScale * std::max(area->scaleFactor(), 1e-9),
                           &BOSegment::gridPoint);
        for (const std::size_t r : untangled.replaced)
            drop[which[r]] = true;
        boPushLoops(loops, untangled.loops, area);
    }
    std::size_t k = 0;
    std::erase_if(traced, [&](const auto&) { return drop[k++]; });
    traced.insert(traced.end(), loops.begin(), loops.end());
}

// The pieces of w without the stretch, the piece after it begun where `in` ends; none when
// there is no such straight piece.
std::optional<std::vector<std::shared_ptr<BOSegment>>>
boWithoutStretch(const BOVector& w, const std::vector<std::size_t>& stretch, const BOSegment& in)
{
    const auto& old = w.curves();
    const auto inStretch = [&](std::size_t i) {
        return std::find(stretch.begin(), stretch.end(), i) != stretch.end();
    };
    const std::size_t after = (stretch.back() + 1) % old.size();
    if (inStretch(after) || old[after]->isCurve() || old[after].get() == &in)
        return std::nullopt;
    std::vector<std::shared_ptr<BOSegment>> curves;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (inStretch(i))
            continue;
        if (i != after) {
            curves.push_back(old[i]);
            continue;
        }
        auto joined = BOSegment::makeLine(in.opr()[3], old[i]->opr()[3]);
        joined->setMyVector(in.myVector());
        joined->makeBoundsWithMargin(old[i]->scale() * 0.001);
        for (const auto& e : old[i]->edges()) {
            joined->addEdge(e);
            e->setMySeg(joined);
        }
        curves.push_back(std::move(joined));
    }
    return curves;
}

// Two crossings on one end of a segment (closer along it than the grid step, so the split
// gave them one point) whose partners bound a stretch of one contour that meets nothing
// else: the stretch is a sliver narrower than the tolerance that crosses the segment and
// comes back (the thin tip of a corner, say). The walk takes one meeting at a time and cannot
// pass between the two; the sliver is cut off, and its way in touches the segment there.
void boCutSliversAtJoinedCrossings(const BOArea::VectorArray& contours)
{
    for (const auto& v : contours) {
        for (const auto& s : v->curves()) {
            if (s->edgeCount() < 2 || s->isCurve())
                continue;
            std::vector<std::shared_ptr<BOEdge>> counting;
            for (const auto& e : s->edges())
                if (e->refCount() > 0 && e->partner() && e->partner()->mySeg())
                    counting.push_back(e);
            for (std::size_t a = 0; a < counting.size(); ++a) {
                for (std::size_t b = 0; b < counting.size(); ++b) {
                    if (a == b || counting[a]->refCount() == 0 || counting[b]->refCount() == 0)
                        continue;
                    const auto in = counting[a]->partner()->mySeg();
                    const auto out = counting[b]->partner()->mySeg();
                    const auto w = in->myVector();
                    if (!w || w != out->myVector() || in->isCurve() || out->isCurve())
                        continue;
                    const double narrow = BOPointTolerancePerScale * std::max(s->scale(), 1e-9);
                    // Each partner's end was merged onto the segment's: the two may lie up to
                    // twice the tolerance apart.
                    const KRVPoint at = s->opr()[3];
                    if (!(KRVDistanceBetweenPoints(in->opr()[3], out->opr()[3]) < narrow) &&
                        !(KRVDistanceBetweenPoints(in->opr()[3], at) < narrow &&
                          KRVDistanceBetweenPoints(out->opr()[3], at) < narrow))
                        continue;
                    const auto stretch = boQuietStretch(*w, *in, *out);
                    if (!stretch || !boIsSliver(*w, *stretch, narrow))
                        continue;
                    auto curves = boWithoutStretch(*w, *stretch, *in);
                    if (!curves)
                        continue;
                    // The way out's crossing is gone; the way in now only touches.
                    const auto gone = counting[b];
                    gone->setRefCount(0);
                    gone->partner()->setRefCount(0);
                    s->deleteEdge(*gone);
                    for (const auto& e : {counting[a], counting[a]->partner()}) {
                        e->setRefCount(2);
                        e->setCrossType(2);
                    }
                    w->setCurves(std::move(*curves));
                }
            }
        }
    }
}
} // namespace

void BOArea::requireFresh(BOArea& other)
{
    // A spent area holds split contours and used crossings; walking it again would trace
    // garbage rather than fail.
    if (m_spent || other.m_spent || this == &other)
        throw KRVBooleanFailure("a boolean operand took part in an operation before");
    m_spent = true;
    other.m_spent = true;
}

void BOArea::addBooleanOperation(BOArea& other, bool curve)
{
    VectorArray result;
    addOperation(other, result, curve);
    m_vectors = std::move(result);
}

void BOArea::subtractBooleanOperation(BOArea& other, bool curve)
{
    VectorArray result;
    subtractOperation(other, result, curve);
    m_vectors = std::move(result);
}

void BOArea::intersectBooleanOperation(BOArea& other, bool curve)
{
    VectorArray result;
    intersectOperation(other, result, curve);
    m_vectors = std::move(result);
}

void BOArea::addOperation(BOArea& other, VectorArray& result, bool curve)
{
    runOperation(other, result, curve, Add, Keep::Outside, Keep::Outside);
}

void BOArea::subtractOperation(BOArea& other, VectorArray& result, bool curve)
{
    runOperation(other, result, curve, Subtract, Keep::Inside, Keep::Outside);
}

void BOArea::intersectOperation(BOArea& other, VectorArray& result, bool curve)
{
    runOperation(other, result, curve, Intersect, Keep::Inside, Keep::Inside);
}

void BOArea::runOperation(BOArea& other, VectorArray& result, bool curve, std::int64_t boType,
                          Keep keepOfMine, Keep keepOfOther)
{
    requireFresh(other);
    m_boType = boType;
    other.m_boType = boType;
    {
        const auto [mine, others] = sortedCurvesNear(*this, other);
        checkCrossCurveArray(mine, others);
    }
    for (const auto& v : m_vectors) {
        v->addjustSegments();
        if (boType == Subtract)
            v->reverse();
    }
    for (const auto& v : other.m_vectors)
        v->addjustSegments();
    boCutSliversAtJoinedCrossings(m_vectors);
    boCutSliversAtJoinedCrossings(other.m_vectors);

    VectorArray traced;
    booleanOperation(*this, traced, boType, curve, &other);
    if (hadNearMeeting() || other.hadNearMeeting())
        boUntangleBetweenRings(traced, shared_from_this());

    // A contour that crosses nothing, or whose meetings with the other were all passed by,
    // stands whole in the result or not at all.
    const auto self = shared_from_this();
    // A contour that runs along one of the other's all the way round is one edge of both: the
    // same way round it stays once (this area's copy), the other way round it goes.
    std::unordered_map<const BOVector*, std::shared_ptr<BOVector>> copies;
    std::vector<const BOVector*> movers;
    const auto keep = [&](const BOVector& v, const BOArea& judge, Keep rule, bool mine) {
        if (v.countOfSegments() == 0 || m_tracedContours.contains(&v))
            return;
        // A contour walked past is wholly inside the other operand or wholly outside it.
        // One that is both crossed the other's outline where the search found only touches
        // (at crossings too shallow to tell from them): kept or left out whole, it would
        // give a plainly wrong answer.
        if (judge.straddlesVector(v))
            throw KRVBooleanFailure("the outlines cross where only touches were found");
        const Place place = judge.placeOfVector(v);
        if (place == Place::AlongSameWay ? !mine
                                         : place == Place::AlongOtherWay ||
                                               (place == Place::Inside) != (rule == Keep::Inside))
            return;
        auto c = v.copy();
        c->setMyArea(self);
        c->setHasCross(false);
        for (const auto& s : c->curves())
            s->setAlive(true);
        if (mine)
            movers.push_back(&v);
        copies.emplace(&v, c);
        result.push_back(std::move(c));
    };
    for (const auto& v : m_vectors)
        keep(*v, other, keepOfMine, true);
    for (const auto& v : other.m_vectors)
        keep(*v, *this, keepOfOther, false);
    boJoinWholeContoursAtTouches(copies, movers);
    result.insert(result.end(), traced.begin(), traced.end());
}

void BOArea::booleanOperation(BOArea& area, VectorArray& result, std::int64_t boType, bool curve,
                              const BOArea* other)
{
    // Crossings that do not fit together could lead a started lap round a cycle that never
    // meets its start again; no consistent lap takes this many steps. Every lap either kills
    // segments or uses up a crossing, which bounds the laps.
    const unsigned long steps =
        4 * (boSegmentCount(area) + (other ? boSegmentCount(*other) : 0)) + 16;
    unsigned long laps = boSegmentCount(area) + boEdgeCountOf(area) + 16;
    const VectorArray contours = area.m_vectors;
    area.m_tracedContours.clear();
    const auto self = area.shared_from_this();
    // Where the outlines came within the tolerance of each other, a lap can take pieces of
    // both that cross by less even where it passed no meeting: then every lap is judged and
    // untangled.
    const bool untangleAll = other && (area.hadNearMeeting() || other->hadNearMeeting());
    // The ends, on the other contour's side, of the touches a lap passed or went over at,
    // with the point it left them from. The walk that comes to a touch gone over along the
    // other contour goes over too; from either kind it leaves from the same point as the
    // first lap, so that the rings meet there rather than cross by the grid step between the
    // contours' own points.
    struct Touch {
        KRVPoint from;
        bool over;
    };
    std::unordered_map<const BOEdge*, Touch> touches;
    // The pieces beyond a touch gone over: the other way through it goes on along them, and
    // where no crossing leads there (the outline's other part touches the first only there),
    // a lap starts from one. Held, so that no piece made later takes a freed one's place.
    std::vector<std::shared_ptr<BOSegment>> overStarts;
    // The pieces earlier laps took leave this area's contours; the other's stay there, for
    // the choices at the meetings beside them, and a lap led onto one of them again by
    // crossings judged one way at one end and the other way at the other finds no way back
    // rather than tracing it twice.
    const auto take = [&](BOSegment& s, std::vector<BOSegment*>& taken) {
        if (s.tracedByWalk())
            throw KRVBooleanFailure("the walk along the crossings found no way back");
        taken.push_back(&s);
    };
    const auto overStartAt = [&](const BOSegment* s) {
        return std::find_if(overStarts.begin(), overStarts.end(),
                            [&](const auto& o) { return o.get() == s; });
    };
    for (const auto& v : contours) {
        // Where the last lap started: no crossing before it along the contour starts a lap,
        // so the next lap looks on from there rather than running over them all again.
        std::shared_ptr<BOSegment> resume;
        while (v->firstSegment()) {
            if (laps-- == 0)
                throw KRVBooleanFailure("the walk along the crossings came to no end");
            auto traced = BOVector::withArea(self);
            auto l = resume ? (resume->alive() ? resume : resume->next()) : v->firstSegment();
            const auto first = l;
            KRVPoint mark = boFarPoint;
            // The two segments that end at the crossing the lap started from: it closes when
            // it arrives along either. A point within the tolerance of that crossing closes
            // nothing: the short piece a crossing beside a corner leaves ends there too.
            std::shared_ptr<BOSegment> markedIn, markedOther;
            const auto closes = [&](const BOSegment& s) {
                if (&s == markedIn.get() || &s == markedOther.get())
                    return true;
                return !boIsFar(mark) && s.edgeCount() > 0 && KRVEqualPoints(s.ptr()[3], mark);
            };
            bool started = false;
            // Whether the lap passed a meeting: there it may take pieces of both contours
            // that run within the tolerance of each other, and cross by less.
            bool passedMeeting = false;
            // The pieces the lap took; their contours hold them until the lap closes.
            std::vector<BOSegment*> taken;
            pf::IndexSet walked;
            // Where the next piece the lap takes begins, when not at its own first point.
            std::optional<KRVPoint> joinAt;
            // The first piece beyond a touch gone over that a lap yet to start passed.
            std::shared_ptr<BOSegment> overFound;
            for (unsigned long step = 0;; ++step) {
                if (step > steps)
                    throw KRVBooleanFailure("the walk along the crossings found no way back");
                if (boIsFar(mark) && !overFound && overStartAt(l.get()) != overStarts.end())
                    overFound = l;
                if (closes(*l)) {
                    boMarkInOwnContour(*l);
                    if (const auto e = l->firstCountingEdge())
                        BOSegment::removeEdge(*e);
                    take(*l, taken);
                    area.registerSegment(*l, *traced, curve, std::exchange(joinAt, {}));
                    for (BOSegment* piece : taken)
                        piece->setTracedByWalk();
                    if (traced->countOfSegments() > (traced->linesVector() ? 2u : 1u) &&
                        !boRingHasNoPlace(*traced)) {
                        // A sliver dropped here may run either way: only a ring that stays
                        // is judged.
                        if ((passedMeeting || untangleAll) && other)
                            boRequireWantedPieces(taken, area, *other, boType);
                        boPushUntangled(result, traced, passedMeeting || untangleAll, self);
                    }
                    for (const auto& w : contours)
                        w->removeSegmentsAtIndexes();
                    break;
                }
                if (!boIsFar(mark)) {
                    take(*l, taken);
                    area.registerSegment(*l, *traced, curve, std::exchange(joinAt, {}));
                }
                if (l->edgeCount() > 0) {
                    const auto p = boPartnerSegment(*l);
                    const auto touch = touches.find(l->firstCountingEdge().get());
                    const bool turned = touch != touches.end() && touch->second.over;
                    // A touch a started lap passed along one contour is passed along the other
                    // too: judged again from this side, both ways on may belong to the result
                    // (the outlines keep a sliver between them there) and the lap would go
                    // over onto the pieces the first lap took.
                    const bool passed = touch != touches.end() && !touch->second.over && started;
                    const long d = turned   ? -1
                                   : passed ? 0
                                            : area.clockwiseCross(*l, *p, boType, started);
                    if (touch != touches.end() && (turned || (d == 0 && started)))
                        joinAt = touch->second.from;
                    passedMeeting =
                        passedMeeting || (started && d == 0) || turned || d == OverAtTouch;
                    if (d == OverAtTouch) {
                        // Kept for the walk along p, which goes over the other way.
                        const auto edge = l->firstCountingEdge();
                        const auto partner = edge->partner();
                        edge->setRefCount(1);
                        partner->setRefCount(1);
                        touches.emplace(partner.get(), Touch{p->opr()[3], true});
                        overStarts.push_back(l->next());
                        boMarkInOwnContour(*l);
                        l = p->next();
                        continue;
                    }
                    if (boIsFar(mark)) {
                        walked.addIndex(static_cast<unsigned long>(v->indexOfSegment(*l)));
                    } else {
                        if (d != 0) {
                            boUseUpCrossing(*l);
                        } else {
                            const auto edge = l->firstCountingEdge();
                            adjustEdgeOfSegment(*l);
                            const auto partner = edge->partner();
                            if (partner && partner->refCount() > 0 && !joinAt)
                                touches.emplace(partner.get(), Touch{l->opr()[3], false});
                        }
                        boMarkInOwnContour(*l);
                    }
                    std::shared_ptr<BOSegment> left;
                    if (d == -1) {
                        left = l;
                        l = p;
                    }
                    if (d != 0 && boIsFar(mark)) {
                        resume = left ? left : l;
                        mark = l->ptr()[3];
                        markedIn = l;
                        markedOther = left ? left : p;
                        boUseUpCrossing(left ? *left : *l);
                        started = true;
                    }
                } else if (boIsFar(mark)) {
                    walked.addIndex(static_cast<unsigned long>(v->indexOfSegment(*l)));
                } else {
                    boMarkInOwnContour(*l);
                }
                const KRVPoint end = l->ptr()[3];
                l = l->next();
                // A started lap that finds the piece after this one taken by another lap (and
                // no touch to join it from) was led there by crossings judged one way at one
                // end and the other way at the other: what it traced is not an outline.
                if (!boIsFar(mark) && !joinAt && !area.equalPoints(end, l->ptr()[0]))
                    throw KRVBooleanFailure("the walk along the crossings found no way back");
                if (boIsFar(mark) && l == first) {
                    if (overFound && overFound->alive()) {
                        // No crossing starts a lap here: one starts beyond the touch.
                        overStarts.erase(overStartAt(overFound.get()));
                        l = resume = std::exchange(overFound, nullptr);
                        mark = l->ptr()[0];
                        started = true;
                        walked = pf::IndexSet{};
                        continue;
                    }
                    v->removeSegmentsWithIndexes(walked);
                    break;
                }
            }
        }
    }
}

long BOArea::clockwiseCross(const BOSegment& l, const BOSegment& p, std::int64_t boType,
                            bool hasStarted) const
{
    if (boType != Add && boType != Subtract && boType != Intersect)
        return -1;
    const auto la = l.next();
    const auto pa = p.next();
    // The other contour comes from and returns to one side of this one: it touches it here
    // and crosses nothing, so the walk passes on.
    if (const auto choice = choiceByPlace(l, *la, p, *pa, boType, hasStarted))
        return *choice;
    // Directions are read on the original points: pieces between crossings a grid step or two
    // apart turn by whole degrees when their ends are rounded.
    const double back = KRVOppositeAngle(l.originalTangentAtPara(0.9998));
    const double out = la->originalTangentAtPara(0.0002);
    const int from = KRVSideOfCorner(back, out, KRVOppositeAngle(p.originalTangentAtPara(0.9998)),
                                     boSideTolerance);
    const int to = KRVSideOfCorner(back, out, pa->originalTangentAtPara(0.0002), boSideTolerance);
    if (from != 0 && from == to)
        return 0;
    // Curves through a shared anchor along one tangent line, either way round (a subtraction
    // turns the cutter round): one of the other's ways runs along this contour's, the
    // directions tell little, and where the ways on lie does. So too where a curve crosses
    // the other a few grid steps from its anchor: the piece between is too short for its
    // way to be read.
    const double shortest = l.scale() * boShortPiecePerScale;
    const auto isShort = [&](const BOSegment& s) {
        return KRVDistanceBetweenPoints(s.opr()[0], s.opr()[3]) < shortest;
    };
    const bool shortPiece = isShort(l) || isShort(*la) || isShort(p) || isShort(*pa);
    if ((from == 0 || to == 0 || shortPiece) && (l.isCurve() || la->isCurve()) &&
        (p.isCurve() || pa->isCurve())) {
        const bool stay = boWayWanted(*this, *la, p, boType),
                   over = boWayWanted(*this, *pa, l, boType);
        if (stay != over)
            return stay ? 1 : -1;
    }
    // Union takes the same way as the other operations: where outlines rounded to the grid
    // meet again and again along each other, a rule of its own led each lap round its own
    // contour whole, giving both operands.
    return clockwiseCrossLine(l, p, boType);
}

long BOArea::clockwiseCrossLine(const BOSegment& l, const BOSegment& p, std::int64_t boType) const
{
    if (boType != Add && boType != Subtract && boType != Intersect)
        return -1;
    const auto la = l.next();
    const auto pa = p.next();
    const auto in = [&](const BOSegment& s) { return p.isContainP(s.pointAtPara(0.5)); };
    const auto turn = [&](std::int64_t k) { return la->clockwiseWithSeg(*pa, k, &l); };
    const bool outsEqual = la->isEqualTo(*pa, false);
    if (l.isEqualTo(p, false)) {
        if (boType == Subtract)
            return turn(Subtract);
        return outsEqual ? 0 : turn(boType);
    }
    if (l.isEqualTo(*pa, true)) {
        if (boType != Add)
            return 0;
        const double scale = l.scale();
        if (KRVEqualPointsWithTolerance(static_cast<float>(scale * boWalkTolerancePerScale),
                                        la->ptr()[3], p.ptr()[0]))
            return 0;
        return in(*la) ? 0 : 1;
    }
    if (la->isEqualTo(p, true)) {
        if (boType == Add)
            return in(l) ? 0 : -1;
        if (boType == Intersect)
            return in(l) ? -1 : 0;
        if (l.isMyArea(this))
            return in(l) ? -1 : 0;
        return -1;
    }
    if (outsEqual)
        return boType == Subtract ? 0 : 1;
    return turn(boType);
}

std::int64_t BOArea::cutoffBooleanOperation(BOArea& line, bool curve, bool open)
{
    m_boType = Cutoff;
    VectorArray result;
    const std::int64_t answer = open ? cutoffOperationOpendShape(line, result, curve)
                                     : cutoffOperation(line, result, curve);
    if (answer > 0)
        m_vectors = std::move(result);
    return answer;
}

std::int64_t BOArea::cutoffOperation(BOArea& line, VectorArray& result, bool curve)
{
    requireFresh(line);
    checkCrossInVectors(sortedCurves(), line);
    std::int64_t kept = 0;
    for (const auto& v : m_vectors) {
        v->addjustSegments();
        if (!v->hasCross()) {
            result.push_back(v);
            ++kept;
        }
    }
    const auto crossed = static_cast<std::int64_t>(m_vectors.size()) - kept;
    if (crossed == 0)
        return -1;
    line.m_vectors.front()->addjustSegmentsForCutoff();
    booleanOperationAtCutoff(*this, line, result, curve);
    return crossed;
}

std::int64_t BOArea::cutoffOperationOpendShape(BOArea& line, VectorArray& result, bool curve)
{
    requireFresh(line);
    if (m_vectors.empty())
        return -1;
    const auto& v = m_vectors.front();
    {
        SegmentArray segments;
        for (const auto& s : v->curves())
            segments.push_back(s.get());
        checkCrossInVectors(segments, line);
    }
    if (!v->hasCross())
        return -1;
    v->addjustSegments();
    const auto self = shared_from_this();
    const auto newRun = [&self] {
        auto run = BOVector::withArea(self);
        run->setIsOpend(true);
        return run;
    };
    auto run = newRun();
    std::int64_t crossings = 0;
    for (const auto& segment : v->curves()) {
        registerSegment(*segment, *run, curve);
        if (!segment->edges().empty()) {
            result.push_back(std::exchange(run, newRun()));
            ++crossings;
        }
    }
    if (run->countOfSegments() > 0)
        result.push_back(run);
    return crossings;
}

void BOArea::booleanOperationAtCutoff(BOArea& area, BOArea& line, VectorArray& result, bool curve)
{
    // Crossings that do not fit together could lead a lap round for ever; a consistent lap
    // passes each segment and each stretch of the line once.
    const unsigned long steps = 4 * (boSegmentCount(area) + boSegmentCount(line)) + 16;
    unsigned long laps = boSegmentCount(area) + 16;
    const VectorArray contours = area.m_vectors;
    const auto self = area.shared_from_this();
    for (const auto& v : contours) {
        if (!v->hasCross())
            continue;
        while (v->firstSegment()) {
            if (laps-- == 0)
                throw KRVBooleanFailure("the cut along the line came to no end");
            auto traced = BOVector::withArea(self);
            auto l = v->firstSegment();
            const auto first = l;
            KRVPoint mark = boFarPoint;
            pf::IndexSet walked;
            for (unsigned long step = 0;; ++step) {
                if (step > steps)
                    throw KRVBooleanFailure("the cut along the line found no way back");
                if (area.equalPoints(mark, l->ptr()[3])) {
                    boMarkInOwnContour(*l);
                    area.registerSegment(*l, *traced, curve);
                    result.push_back(traced);
                    for (const auto& w : contours)
                        w->removeSegmentsAtIndexes();
                    break;
                }
                const bool started = !boIsFar(mark);
                if (started) {
                    area.registerSegment(*l, *traced, curve);
                    boMarkInOwnContour(*l);
                }
                if (l->edgeCount() > 0) {
                    const auto stretch = line.cutoffRegisterSegment(*l, *traced, curve);
                    const auto arriving = boPartnerSegment(*stretch);
                    if (!started)
                        mark = l->ptr()[3];
                    l = arriving->next();
                } else {
                    if (!started)
                        walked.addIndex(static_cast<unsigned long>(v->indexOfSegment(*l)));
                    l = l->next();
                }
                // What is left of the contour lies off the line: nothing of it closes a piece.
                if (boIsFar(mark) && l == first) {
                    v->removeSegmentsWithIndexes(walked);
                    break;
                }
            }
        }
    }
}

std::shared_ptr<BOSegment> BOArea::cutoffRegisterSegment(const BOSegment& segment, BOVector& vector,
                                                         bool curve) const
{
    const auto here = boPartnerSegment(segment);
    const KRVPoint x = segment.ptr()[3];
    const double angle = segment.tangentAtPara(1);
    const KRVPoint ahead{x.x + 10 * std::cos(angle), x.y + 10 * std::sin(angle), 0};
    // The area lies on the right of the way its contours run, so the stretch inside it runs
    // from here to the neighbouring crossing on that side.
    std::shared_ptr<BOSegment> taken;
    KRVPoint y;
    for (const auto& neighbour : {here->next(), here->before()}) {
        if (neighbour == here)
            continue;
        const auto edge = neighbour->firstEdge();
        const KRVPoint cross = edge ? edge->cross() : KRVPoint{0, 0, 0};
        if (KRVOrientationOfPoints(x, ahead, cross) == -1) {
            taken = neighbour;
            y = cross;
            break;
        }
    }
    // The piece beyond the last crossing ends the line with a crossing of its own that no
    // contour arrives at: there is no way on from there.
    if (!taken || !taken->firstEdge() || !taken->firstEdge()->partner())
        throw KRVBooleanFailure("the cut found no crossing to close a piece with");
    const auto stretch = curve ? BOSegment::makeCurve(std::array<KRVPoint, 4>{x, x, y, y})
                               : BOSegment::makeLine(x, y);
    vector.appendSegment(stretch);
    return taken;
}

BOArea::Result BOArea::operate(const Operand& receiver, const Operand& argument,
                               std::int64_t boType, double gridValue, bool curve)
{
    if (boType != Add && boType != Subtract && boType != Intersect)
        throw KRVBooleanFailure("a boolean operation is add, subtract or intersect");
    // Every segment is rounded to the grid of the section's scale when it is made.
    BOSegment::setGridValue(gridValue);
    const auto make = [gridValue](const Operand& operand) {
        if (const auto* shape = std::get_if<std::shared_ptr<KRVShape>>(&operand))
            return makeWithShape(*shape, gridValue);
        return makeWithBezierPath(std::get<pf::BezierPath>(operand), gridValue);
    };
    const auto a = make(receiver);
    const auto b = make(argument);
    if (boType == Add)
        a->addBooleanOperation(*b, curve);
    else if (boType == Subtract)
        a->subtractBooleanOperation(*b, curve);
    else
        a->intersectBooleanOperation(*b, curve);
    Result result;
    if (curve)
        result.curves = a->krvCurvesArray();
    else
        result.vertexes = a->krvVertexesArray();
    return result;
}
