#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/bo/BOMath.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOVector.h"
#include "geometry/KRVBezierImplicit.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVCrossNewton.h"
#include "geometry/KRVLineParameters.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTolerances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

// Two grid end points meet within this (single precision), whatever the scale.
constexpr float boEndTolerance = 0.0012f;
// How far from a meeting of a corner with the inside of a line (mm, on the grid) the
// crossings lie that the meeting stands for.
constexpr double boMeetingReach = 4 * boEndTolerance;
// Parameter gap under which an end point lies on a parallel segment.
constexpr double boNearingTolerance = 0.001;
// A line crossing at or below this parameter belongs to the segment before.
constexpr double boStartParameter = 1e-4;
// Tangent directions this close (radians) count as one.
constexpr double boAngleTolerance = 4e-4;
// An end entry takes the place of a found crossing this close to it in parameter.
constexpr double boEndEntryReach = 0.004;
// Where along the other's curves on either side of a shared anchor the side is read, when
// both pass through it along the same tangent.
constexpr double boTangentCrossingOff = 0.75;
// Where the crossing kind looks just before and after a meeting point.
constexpr double boBefore = 0.9998, boAfter = 0.0002;
// Leaves of the divide and conquer: two cubics, and a cubic against the cutting line.
constexpr double boLeafWidth = 0.05, boCutLeafWidth = 0.02;
constexpr unsigned long boNewtonSteps = 30;

// Directions are equal modulo a full turn: pi and -pi are one direction.
bool boSameAngle(double a, double b)
{
    return std::abs(std::remainder(a - b, 2 * KRVPi)) < boAngleTolerance;
}

void boLinkEdges(const std::shared_ptr<BOEdge>& a, const std::shared_ptr<BOEdge>& b)
{
    a->setPartner(b);
    b->setPartner(a);
}

// The signed curvature of a segment where it starts or ends, as it runs; not a number where
// its control point sits on that end and the direction there is undefined.
double boCurvatureAt(std::span<const KRVPoint, 4> p, bool atEnd)
{
    const KRVPoint d = atEnd ? KRVPoint{p[3].x - p[2].x, p[3].y - p[2].y, 0}
                             : KRVPoint{p[1].x - p[0].x, p[1].y - p[0].y, 0};
    const KRVPoint dd =
        atEnd ? KRVPoint{p[3].x - 2 * p[2].x + p[1].x, p[3].y - 2 * p[2].y + p[1].y, 0}
              : KRVPoint{p[2].x - 2 * p[1].x + p[0].x, p[2].y - 2 * p[1].y + p[0].y, 0};
    const double speed = std::hypot(d.x, d.y);
    if (speed == 0)
        return std::nan("");
    // B' = 3 d and B'' = 6 dd: the curvature |B' x B''| / |B'|^3 is 2/3 (d x dd) / |d|^3.
    return 2.0 / 3.0 * (d.x * dd.y - d.y * dd.x) / (speed * speed * speed);
}

// Whether two pieces running through a shared point along the same tangent, `in` and `out`
// of one outline and `otherIn` and `otherOut` of the other, cross there: beside the point the
// other lies to one side where it bends more and to the other where it bends less. Not known
// where the bends are (nearly) equal on either side.
std::optional<bool> boCrossesByBend(const BOSegment& in, const BOSegment& out,
                                    const BOSegment& otherIn, const BOSegment& otherOut)
{
    const auto bend = [](const BOSegment& s, bool atEnd) {
        return s.isCurve() ? boCurvatureAt(s.ptr(), atEnd) : 0.0;
    };
    const auto apart = [](double mine, double other) -> std::optional<int> {
        const double d = other - mine;
        if (!(std::abs(d) > 1e-3 * (std::abs(mine) + std::abs(other)) + 1e-9))
            return std::nullopt;
        return d > 0 ? 1 : -1;
    };
    const auto before = apart(bend(in, true), bend(otherIn, true));
    const auto after = apart(bend(out, false), bend(otherOut, false));
    if (!before || !after)
        return std::nullopt;
    return *before != *after;
}

double boCrossOfLines(KRVPoint a0, KRVPoint a1, KRVPoint q)
{
    return (a1.x - a0.x) * (q.y - a0.y) - (a1.y - a0.y) * (q.x - a0.x);
}

} // namespace

bool BOSegment::checkCross(BOSegment& other)
{
    BOCrossEntries entries;
    crossWithSeg(other, entries);
    if (entries.empty())
        return false;
    const auto self = shared_from_this();
    const auto them = other.shared_from_this();
    for (const BOCrossEntry& e : entries) {
        KRVPoint mine, theirs;
        if (KRVEqualDoubles(e.me, 1)) {
            mine = theirs = originalPointAtPara(e.me);
        } else if (KRVEqualDoubles(e.you, 1)) {
            mine = theirs = other.originalPointAtPara(e.you);
        } else {
            mine = originalPointAtPara(e.me);
            theirs = other.originalPointAtPara(e.you);
        }
        auto a = std::make_shared<BOEdge>(mine, self);
        auto b = std::make_shared<BOEdge>(theirs, them);
        a->setPara(e.me);
        b->setPara(e.you);
        a->setCrossType(static_cast<std::uint64_t>(e.crossType));
        b->setCrossType(static_cast<std::uint64_t>(e.crossType));
        boLinkEdges(a, b);
        // A touch is passed twice by the walk, once along each contour.
        if (e.crossType == 2) {
            a->setRefCount(2);
            b->setRefCount(2);
        }
        addEdge(a);
        other.addEdge(b);
    }
    return true;
}

long BOSegment::crossWithSeg(const BOSegment& other, BOCrossEntries& entries) const
{
    if (m_segType == LineType && other.m_segType == CurveType)
        return static_cast<long>(other.checkCrossWithSeg(*this, entries, true));
    return static_cast<long>(checkCrossWithSeg(other, entries, false));
}

void BOSegment::changeParasAtArray(BOCrossEntries& entries)
{
    for (BOCrossEntry& e : entries)
        std::swap(e.me, e.you);
}

namespace {
// The parameter on a at which point lies inside a (not at a's own ends), or nothing.
std::optional<double> boPointOnInside(const BOSegment& a, KRVPoint point)
{
    const double t = a.paraAtPoint(point);
    if (!(t > boStartParameter && t < 1))
        return std::nullopt;
    if (KRVEqualPointsWithTolerance(boEndTolerance, a.ptr()[3], point) ||
        KRVEqualPointsWithTolerance(boEndTolerance, a.ptr()[0], point))
        return std::nullopt;
    if (!KRVEqualPointsWithTolerance(boEndTolerance, a.pointAtPara(t), point))
        return std::nullopt;
    return t;
}

// The parameter on a at which b's end point lies inside a, or nothing. Where a's start lies
// on b's inside as well, the two corners sit within the tolerance of each other's sides
// about the one place the outlines cross: the segment before a finds that crossing where
// its end lies on b, and found here as well it would count twice. (Unless b's start lies
// on that segment too: then it leaves the meeting to this pair.)
std::optional<double> boEndOnInside(const BOSegment& a, const BOSegment& b)
{
    const auto t = boPointOnInside(a, b.ptr()[3]);
    if (t && boPointOnInside(b, a.ptr()[0])) {
        const auto before = a.myVector() ? a.before() : nullptr;
        if (!before || !boPointOnInside(*before, b.ptr()[0]))
            return std::nullopt;
    }
    return t;
}

// Whether a's start lies on b (at one of b's ends or on its inside, within the end
// tolerance), as the segment before a finds its end there and records the meeting. A crossing
// of straight a close to its start (under its start parameter, which on a long segment is
// many tolerances) belongs to that meeting only so: a start a little farther off b crosses it
// a little way on, and no other pair finds that.
bool boStartOn(const BOSegment& a, const BOSegment& b)
{
    const KRVPoint start = a.ptr()[0];
    return KRVEqualPointsWithTolerance(boEndTolerance, b.ptr()[3], start) ||
           KRVEqualPointsWithTolerance(boEndTolerance, b.ptr()[0], start) ||
           boPointOnInside(b, start).has_value();
}

// Whether the crossing at cross belongs to the meeting of a's start with b, as the segment
// before a finds it: on b's end or on its start (found with b's segment before), or on its
// inside, which stands for the crossings within boMeetingReach of it (see
// checkCrossTypeWithSeg).
bool boStartMeets(const BOSegment& a, const BOSegment& b, KRVPoint cross)
{
    const KRVPoint start = a.ptr()[0];
    if (KRVEqualPointsWithTolerance(boEndTolerance, b.ptr()[3], start) ||
        KRVEqualPointsWithTolerance(boEndTolerance, b.ptr()[0], start))
        return true;
    const double t = b.paraAtPoint(start);
    return t > boStartParameter && t < 1 &&
           KRVEqualPointsWithTolerance(boEndTolerance, b.pointAtPara(t), start) &&
           KRVDistanceBetweenPoints(start, cross) < boMeetingReach;
}
} // namespace

unsigned long BOSegment::checkCrossWithSeg(const BOSegment& other, BOCrossEntries& entries,
                                           bool swap) const
{
    const auto finish = [&] {
        if (swap)
            changeParasAtArray(entries);
        return entries.size();
    };
    if (isParallelTo(other)) {
        if (std::abs(nearingAtPoint(other.m_p[3])) < boNearingTolerance) {
            noteNearMeeting(other);
            if (const auto e = checkDegemeracyCrossWithSeg(other))
                entries.push_back(*e);
        }
        if (std::abs(other.nearingAtPoint(m_p[3])) < boNearingTolerance) {
            noteNearMeeting(other);
            if (auto e = other.checkDegemeracyCrossWithSeg(*this)) {
                std::swap(e->me, e->you);
                entries.push_back(*e);
            }
        }
        return finish();
    }

    // A meeting at an end point: the two ends together, or the end of one on the inside of
    // the other (a corner lying on an edge gives no straddle of either segment).
    // Two lines that meet at an end meet nowhere else; two curves can cross again farther
    // on (circles touching at an anchor, one bending more, cross on either side of it).
    const bool bothLines = m_segType != CurveType && other.m_segType != CurveType;
    std::optional<BOCrossEntry> endEntry, endTouch;
    const auto atEnd = [&](long k, double me, double you) {
        if (k == -1)
            endTouch = BOCrossEntry{me, you, k};
        else
            endEntry = BOCrossEntry{me, you, k};
    };
    if (KRVEqualPointsWithTolerance(boEndTolerance, m_p[3], other.m_p[3])) {
        atEnd(checkCrossTypeWithSeg(other, 1.0), 1.0, 1.0);
    } else if (const auto t = boEndOnInside(*this, other)) {
        noteNearMeeting(other);
        atEnd(checkCrossTypeWithSeg(other, *t), *t, 1.0);
    } else if (const auto u = boEndOnInside(other, *this)) {
        noteNearMeeting(other);
        atEnd(other.checkCrossTypeWithSeg(*this, *u), 1.0, *u);
    }
    if (endTouch && bothLines)
        return finish();
    if (endEntry && bothLines) {
        entries.push_back(*endEntry);
        // A corner on the other's inside stands only for the crossings near it: two lines
        // that cross farther off, at a small angle, cross there as well.
        if (endEntry->me != 1.0 || endEntry->you != 1.0) {
            BOCrossEntries crossing;
            checkLinesCrossWithSeg(other, crossing);
            const KRVPoint corner = endEntry->me == 1.0 ? m_p[3] : other.m_p[3];
            for (const BOCrossEntry& e : crossing)
                if (KRVDistanceBetweenPoints(pointAtPara(e.me), corner) >= boMeetingReach)
                    entries.push_back(e);
        }
        return finish();
    }

    if (bothLines)
        checkLinesCrossWithSeg(other, entries);
    else if (m_segType == CurveType && other.m_segType != CurveType)
        checkCurveAndLineCrossWithSeg(other, entries);
    else
        divideConquer(entries, 0, 1, other, 0, 1);
    // As between lines, a meeting at the start of either segment belongs to the segment that
    // ends there: found here too, a touch of two curves at their anchors would cross. A
    // curve's start within the end tolerance of the other is such a meeting, however far
    // along its parameter the search places it.
    const auto atStart = [](const BOSegment& s, const BOSegment& o, double t) {
        if (!s.isCurve() && !o.isCurve())
            return t <= boStartParameter && boStartOn(s, o);
        return t <= boStartParameter ||
               (s.isCurve() &&
                KRVEqualPointsWithTolerance(boEndTolerance, s.pointAtPara(t), s.m_p[0]));
    };
    std::erase_if(entries, [&](const BOCrossEntry& e) {
        return atStart(*this, other, e.me) || atStart(other, *this, e.you) ||
               (endTouch && KRVEqualDoublesWithTolerance(e.me, endTouch->me, boEndEntryReach) &&
                KRVEqualDoublesWithTolerance(e.you, endTouch->you, boEndEntryReach));
    });

    if (endEntry) {
        // The search may have found the same meeting again, a little off.
        auto found = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (KRVEqualDoublesWithTolerance(it->me, endEntry->me, boEndEntryReach) &&
                KRVEqualDoublesWithTolerance(it->you, endEntry->you, boEndEntryReach))
                found = it;
        if (found != entries.end())
            *found = *endEntry;
        else
            entries.push_back(*endEntry);
    }
    return finish();
}

std::optional<BOCrossEntry> BOSegment::checkDegemeracyCrossWithSeg(const BOSegment& other) const
{
    if (!other.myVector())
        return std::nullopt;
    const auto after = other.next();
    // The way on leaves this line at its start; or, where the other's corner lies on this
    // segment's inside, within the reach over which the crossing search leaves a crossing of
    // it to this meeting (boStartMeets): found by neither, the contours would cross there
    // unseen.
    const auto leavesWithinReach = [&] {
        const KRVPoint corner = other.m_p[3];
        if (isCurve() || after->isCurve() ||
            KRVEqualPointsWithTolerance(boEndTolerance, m_p[3], corner) ||
            KRVEqualPointsWithTolerance(boEndTolerance, m_p[0], corner) ||
            !KRVEqualPointsWithTolerance(boEndTolerance, pointAtPara(paraAtPoint(corner)), corner))
            return false;
        const double length = KRVDistanceBetweenPoints(after->m_p[0], after->m_p[3]);
        if (!(length > 0))
            return false;
        const KRVPoint reached = after->pointAtPara(std::min(1.0, boMeetingReach / length));
        return boCrossOfLines(m_p[0], m_p[3], after->m_p[0]) *
                   boCrossOfLines(m_p[0], m_p[3], reached) <
               0;
    };
    if (!(paraOfCrossWithSeg(*after, 0, 0.0002) < boStartParameter) && !leavesWithinReach())
        return std::nullopt;
    const double t = paraAtPoint(other.m_p[3]);
    if (!(t > boStartParameter))
        return std::nullopt;
    // The nearing test lets a point a thousandth of the length past the end count as on the
    // line: on a long segment that is well beyond the end tolerance, where the two corners
    // do not meet at all.
    if (t > 1 && !KRVEqualPointsWithTolerance(boEndTolerance, m_p[3], other.m_p[3]))
        return std::nullopt;
    const long k = checkCrossTypeWithSeg(other, t);
    if (k == -1)
        return std::nullopt;
    return BOCrossEntry{t, 1.0, k};
}

long BOSegment::checkCrossTypeWithSeg(const BOSegment& other, double t) const
{
    const auto otherNext = other.next();
    double aIn, bOut, cIn, cOut;
    if (t == 1.0) {
        aIn = other.tangentAtPara(1);
        bOut = otherNext->tangentAtPara(0);
        cIn = tangentAtPara(1);
        cOut = next()->tangentAtPara(0);
    } else {
        aIn = other.tangentAtPara(boBefore);
        bOut = otherNext->tangentAtPara(boAfter);
        cIn = cOut = tangentAtPara(t);
    }
    const auto kindOf = [&](const BOSegment& s) { return s.m_segType != m_segType ? 1L : 0L; };
    if (boSameAngle(cIn, aIn) && boSameAngle(cOut, bOut)) {
        // Two curves through a shared anchor along the same tangent: one can bend more on one
        // side of it and less on the other, and cross there. Their bends at the anchor tell;
        // where those agree, points of the other a quarter of its curves off on either side,
        // inside this area or not. (Read off the anchor alone, a crossing close beyond it can
        // put both points on one side.)
        if (t == 1.0 && (isCurve() || next()->isCurve()) && other.isCurve() &&
            otherNext->isCurve()) {
            const auto byBend = boCrossesByBend(*this, *next(), other, *otherNext);
            if (byBend ? *byBend
                       : isContainP(other.pointAtPara(boTangentCrossingOff)) !=
                             isContainP(otherNext->pointAtPara(1 - boTangentCrossingOff)))
                return 1;
        }
        return -1;
    }
    if (boSameAngle(cIn, KRVOppositeAngle(bOut)) && boSameAngle(cOut, KRVOppositeAngle(aIn)))
        return -1;
    if (boSameAngle(aIn, cIn) || boSameAngle(aIn, KRVOppositeAngle(cIn)))
        return kindOf(other);
    if (boSameAngle(bOut, cIn) || boSameAngle(bOut, KRVOppositeAngle(cIn)))
        return kindOf(*otherNext);
    // At the corners of two outlines whose pieces on one side also end together, those
    // pieces run along each other as the tolerance merges their ends: a crossing between
    // them is one of the far meeting's, as the crossing search leaves it.
    if (t == 1.0 && !isCurve() && !other.isCurve() && !otherNext->isCurve()) {
        const auto nextOfMine = next();
        if (KRVEqualPointsWithTolerance(boEndTolerance, other.m_p[0], m_p[0]))
            return kindOf(other);
        if (!nextOfMine->isCurve() &&
            KRVEqualPointsWithTolerance(boEndTolerance, otherNext->m_p[3], nextOfMine->m_p[3]))
            return kindOf(*otherNext);
    }
    // The other outline crosses when its way in and its way out lie on different sides of
    // this one's corner (a straight side where the meeting is inside this segment). A line is
    // seen from the meeting towards a point of it a little way off (at the corners of two
    // outlines, towards its far end): beside the meeting a point that lies within the
    // tolerance of this segment, but not on it, would put both ways on its own side. The
    // crossings of a side with this segment nearer than that point are the ones the meeting
    // stands for; the crossing search leaves them out.
    const KRVPoint at = pointAtPara(t);
    const KRVPoint corner = other.m_p[3];
    const auto towards = [&](const BOSegment& s, bool far, double tangentThere) {
        KRVPoint q = far ? s.m_p[0] : s.m_p[3];
        const double length = KRVDistanceBetweenPoints(q, corner);
        if (t != 1.0 && length > boMeetingReach)
            q = KRVPointAtRatio(boMeetingReach / length, corner, q);
        if (s.isCurve() || KRVEqualPointsWithTolerance(boEndTolerance, q, at))
            return tangentThere;
        return std::atan2(q.y - at.y, q.x - at.x);
    };
    const double back = KRVOppositeAngle(cIn);
    const int from =
        KRVSideOfCorner(back, cOut, towards(other, true, KRVOppositeAngle(aIn)), boAngleTolerance);
    const int to = KRVSideOfCorner(back, cOut, towards(*otherNext, false, bOut), boAngleTolerance);
    if (from == 0)
        return kindOf(other);
    if (to == 0)
        return kindOf(*otherNext);
    return from != to ? 1 : 2;
}

double BOSegment::paraOfCrossWithSeg(const BOSegment& s, double t0, double t1) const
{
    // The side of this segment a point lies on. For a line, measured from its start: the
    // line's own equation, with its constant term rounded, leaves a point that lies on a
    // level or upright line a rounding off it, which then never starts on it.
    const auto side = [&](KRVPoint q) {
        return isCurve() ? coeffyAtPoint(q) : boCrossOfLines(m_p[0], m_p[3], q);
    };
    // A segment that starts on this curve leaves it there: the crossing is its start.
    if (side(s.pointAtPara(t0)) == 0)
        return t0;
    double lo = t0, hi = t1;
    for (int i = 0; i < 40 && std::abs(lo - hi) >= 1e-12; ++i) {
        const double mid = (lo + hi) / 2;
        if (side(s.pointAtPara(lo)) * side(s.pointAtPara(mid)) < 0)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}

void BOSegment::checkLinesCrossWithSeg(const BOSegment& other, BOCrossEntries& entries) const
{
    const KRVPoint a0 = m_p[0], a1 = m_p[3], b0 = other.m_p[0], b1 = other.m_p[3];
    const double sideB0 = boCrossOfLines(a0, a1, b0), sideB1 = boCrossOfLines(a0, a1, b1);
    const double sideA0 = boCrossOfLines(b0, b1, a0), sideA1 = boCrossOfLines(b0, b1, a1);
    if (!(sideB0 * sideB1 < 0) || !(sideA0 * sideA1 < 0))
        return;
    // The parameters come from the same grid lines as the straddle test: measured on the
    // original points, a grid crossing can fall "behind" a nearly upright or level line by
    // the rounding alone and be lost.
    const double m = sideA0 / (sideA0 - sideA1);
    const double y = sideB0 / (sideB0 - sideB1);
    // A start point within the tolerance of the other segment is where the segments before
    // meet it: they record the crossing at that point, and found here as well it would count
    // twice.
    const KRVPoint cross = pointAtPara(m);
    if ((m > boStartParameter || !boStartOn(*this, other)) &&
        (y > boStartParameter || !boStartOn(other, *this)) && !boStartMeets(*this, other, cross) &&
        !boStartMeets(other, *this, cross))
        entries.push_back({m, y, 1});
}

void BOSegment::checkCurveAndLineCrossWithSeg(const BOSegment& line, BOCrossEntries& entries) const
{
    std::array<double, 3> s{};
    const int n = KRVBezierLineCrossParameters(m_p, s, line.m_p[0], line.m_p[3]);
    // A meeting at the start of either segment belongs to the segment that ends there, which
    // records it as its end: found here too, the one crossing would count twice.
    for (int i = 0; i < n; ++i) {
        if (!(s[i] > boStartParameter && s[i] < 1))
            continue;
        const KRVPoint p = line.pointAtPara(s[i]);
        const double u = paraAtPoint(p);
        // The implicit curve of a cubic has branches beyond the cubic itself (close beside it
        // where a handle is drawn in onto its anchor): a root there is no crossing.
        if (u > boStartParameter && u < 1 &&
            KRVEqualPointsWithTolerance(boEndTolerance, pointAtPara(u), p))
            entries.push_back({u, s[i], 1});
    }
}

namespace {
void boAddCrossing(BOCrossEntries& entries, BOCrossEntry entry)
{
    for (const BOCrossEntry& e : entries)
        if (std::abs(e.me - entry.me) < 1e-7 && std::abs(e.you - entry.you) < 1e-7)
            return;
    entries.push_back(entry);
}
} // namespace

namespace {

// What the divide and conquer asks of one of the two cubics, kept for the stretches of its
// halving tree (the root 1, the halves of node n 2n and 2n + 1) down to the leaves: each
// stretch meets several of the other's, and each leaf several leaves, so that the box of a
// stretch and the other's implicit values at its ends are worked out once a pair. Stretches
// below the depth kept are worked out afresh.
class BOHalvingTree {
public:
    BOHalvingTree(const BOSegment& curve, const BOSegment& other) : m_curve(curve), m_other(other)
    {
    }

    KRVRect box(unsigned node, double t0, double t1)
    {
        long count = 0;
        if (node >= nodeCount)
            return m_curve.boundsFrom(t0, t1, count);
        if (!(m_boxMade >> node & 1)) {
            m_boxes[node].rect = m_curve.boundsFrom(t0, t1, count);
            m_boxMade |= std::uint64_t(1) << node;
        }
        return m_boxes[node].rect;
    }

    // Whether the stretch starts and ends strictly on opposite sides of the other's curve.
    bool straddles(unsigned node, double t0, double t1)
    {
        return valueAt(node, 0, t0) * valueAt(node, 1, t1) < 0;
    }

private:
    static constexpr unsigned nodeCount = 64;

    double valueAt(unsigned node, unsigned end, double t)
    {
        if (node >= nodeCount)
            return m_other.coeffyAtPoint(m_curve.pointAtPara(t));
        if (!(m_valueMade[end] >> node & 1)) {
            m_values[2 * node + end] = m_other.coeffyAtPoint(m_curve.pointAtPara(t));
            m_valueMade[end] |= std::uint64_t(1) << node;
        }
        return m_values[2 * node + end];
    }

    // Left unset until made: a pair uses few of them.
    union BoxSlot {
        BoxSlot() {}
        KRVRect rect;
    };

    const BOSegment& m_curve;
    const BOSegment& m_other;
    std::uint64_t m_boxMade = 0;
    std::array<std::uint64_t, 2> m_valueMade{};
    std::array<BoxSlot, nodeCount> m_boxes;
    std::array<double, 2 * nodeCount> m_values;
};

// The stretches [t0, t1] of a (node na of its tree) and [u0, u1] of b (node nb), with their
// boxes.
void boDivideConquer(BOCrossEntries& entries, BOHalvingTree& ta, unsigned na, double t0, double t1,
                     BOHalvingTree& tb, unsigned nb, double u0, double u1, const BOSegment& a,
                     const BOSegment& b)
{
    const bool meet = KRVRectsOverlapOrTouch(ta.box(na, t0, t1), tb.box(nb, u0, u1));
    if (std::abs(t1 - t0) < boLeafWidth && std::abs(u1 - u0) < boLeafWidth) {
        // Each starts and ends strictly on opposite sides of the other's implicit curve.
        const bool straddle = tb.straddles(nb, u0, u1) && ta.straddles(na, t0, t1);
        // Where a handle is drawn in onto its anchor, another branch of one implicit curve
        // runs close beside the other cubic, and a stretch that crosses both keeps its sign:
        // a leaf whose boxes meet is refined all the same, and kept when it converges inside.
        if (!straddle && !meet)
            return;
        double u = (t0 + t1) / 2, v = (u0 + u1) / 2;
        if (!KRVCurveCurveCrossNewton(a.opr(), b.opr(), u, v, boNewtonSteps))
            return;
        if (!straddle && !(u >= t0 && u <= t1 && v >= u0 && v <= u1))
            return;
        boAddCrossing(entries, {u, v, 1});
        return;
    }
    if (!meet)
        return;
    const double tm = (t0 + t1) / 2, um = (u0 + u1) / 2;
    boDivideConquer(entries, ta, 2 * na, t0, tm, tb, 2 * nb, u0, um, a, b);
    boDivideConquer(entries, ta, 2 * na, t0, tm, tb, 2 * nb + 1, um, u1, a, b);
    boDivideConquer(entries, ta, 2 * na + 1, tm, t1, tb, 2 * nb, u0, um, a, b);
    boDivideConquer(entries, ta, 2 * na + 1, tm, t1, tb, 2 * nb + 1, um, u1, a, b);
}

double boPolygonLength(std::span<const KRVPoint, 4> p)
{
    return KRVDistanceBetweenPoints(p[0], p[1]) + KRVDistanceBetweenPoints(p[1], p[2]) +
           KRVDistanceBetweenPoints(p[2], p[3]);
}

// Whether the control points of a lie wholly on one side of the band about b's chord that
// holds b's control points, farther off than margin: each cubic lies in the hull of its
// control points, so the two cannot meet.
bool boOutsideFatLine(std::span<const KRVPoint, 4> a, std::span<const KRVPoint, 4> b, double margin)
{
    const double dx = b[3].x - b[0].x, dy = b[3].y - b[0].y;
    const double length = std::hypot(dx, dy);
    if (!(length > margin))
        return false;
    const auto distance = [&](KRVPoint p) {
        return (dx * (p.y - b[0].y) - dy * (p.x - b[0].x)) / length;
    };
    const double d1 = distance(b[1]), d2 = distance(b[2]);
    const double low = std::min({0.0, d1, d2}) - margin, high = std::max({0.0, d1, d2}) + margin;
    bool below = true, above = true;
    for (const KRVPoint& p : a) {
        const double d = distance(p);
        below = below && d < low;
        above = above && d > high;
    }
    return below || above;
}

} // namespace

void BOSegment::divideConquer(BOCrossEntries& entries, double t0, double t1, const BOSegment& other,
                              double u0, double u1) const
{
    // Every crossing the search keeps is a root Newton's method finds on the original points:
    // cubics whose hulls lie apart have none. The margin keeps the points where the two come
    // closest farther apart than any point Newton's steps could settle at (its steps stop
    // below 1e-8 of the parameter, and a cubic moves at most three times its control
    // polygon's length per unit of it).
    const double margin = 1e-6 * (1 + boPolygonLength(opr()) + boPolygonLength(other.opr()));
    if (boOutsideFatLine(opr(), other.opr(), margin) ||
        boOutsideFatLine(other.opr(), opr(), margin))
        return;
    BOHalvingTree mine(*this, other), theirs(other, *this);
    boDivideConquer(entries, mine, 1, t0, t1, theirs, 1, u0, u1, *this, other);
}

bool BOSegment::checkCutoffCrossWithArea(const BOArea& cut)
{
    if (cut.vectors().empty())
        return false;
    const auto line = cut.vectors().front()->firstSegment();
    if (!line)
        return false;
    const double y = cut.yCod();
    const auto self = shared_from_this();
    const auto record = [&](double t) {
        const KRVPoint p = originalPointAtPara(t);
        auto mine = std::make_shared<BOEdge>(p, self);
        auto theirs = std::make_shared<BOEdge>(p, line);
        mine->setPara(t);
        mine->setRefCount(2);
        theirs->setRefCount(2);
        boLinkEdges(mine, theirs);
        addEdge(mine);
        line->addEdge(theirs);
    };
    if (isCurve()) {
        std::vector<double> cuts;
        divideConquerAtYCod(cuts, 0, 1, y);
        // As for a line, a cubic crosses from the line at its start but not up to it at its
        // end (the next segment starts there); neighbouring leaves find one root twice.
        std::sort(cuts.begin(), cuts.end());
        double last = -1;
        bool any = false;
        for (const double t : cuts) {
            if (t >= 1 - boStartParameter || t - last < boStartParameter)
                continue;
            record(t);
            last = t;
            any = true;
        }
        return any;
    }
    const double x = (y - m_p[0].y) / (m_p[3].y - m_p[0].y);
    if (!(x >= 0 && x < 1))
        return false;
    record(x);
    return true;
}

void BOSegment::divideConquerAtYCod(std::vector<double>& cuts, double t0, double t1, double y) const
{
    long count = 0;
    const KRVRect r = boundsFrom(t0, t1, count);
    if (y < r.origin.y || y > r.origin.y + r.size.height)
        return;
    if (std::abs(t1 - t0) < boCutLeafWidth) {
        bool ok = true;
        const double t = KRVBezierParameterForY(m_op, ok, y, (t0 + t1) / 2);
        if (ok)
            cuts.push_back(t);
        return;
    }
    const double tm = (t0 + t1) / 2;
    divideConquerAtYCod(cuts, t0, tm, y);
    divideConquerAtYCod(cuts, tm, t1, y);
}

long BOSegment::clockwiseWithSeg(const BOSegment& other, long boType,
                                 const BOSegment* arriving) const
{
    if (boType != 1 && boType != 0 && boType != -1)
        return boType;
    const KRVPoint o = m_p[0];
    const double mineAngle = tangentAtPara(0.01), otherAngle = other.tangentAtPara(0.01);
    const KRVPoint pb = KRVPointAtAngleFromPoint(otherAngle, 10, o);
    const KRVPoint pa = KRVPointAtAngleFromPoint(mineAngle, 10, o);
    const bool same = KRVEqualPointsWithTolerance(0.01f, pb, pa);
    if (same) {
        if (boType == 1)
            return isCurve() && !other.isCurve() ? -1 : 1;
        return !isCurve() && other.isCurve() ? -1 : 1;
    }
    long turn = KRVOrientationOfPoints(o, pb, pa);
    if (arriving && turn != 0) {
        // Seen from the way in, the two ways out are ordered by how far they turn; their
        // smaller angle holds the way back only when one turns sharply left and the other
        // sharply right, and then the order is the other way round.
        const double back = KRVOppositeAngle(arriving->tangentAtPara(boBefore));
        const double span = std::remainder(mineAngle - otherAngle, 2 * KRVPi);
        const double toBack = std::remainder(back - otherAngle, 2 * KRVPi);
        if ((span > 0 && toBack > 0 && toBack < span) || (span < 0 && toBack < 0 && toBack > span))
            turn = -turn;
    }
    return boType == 1 ? turn : -turn;
}
