#include "boolean/gb/GBSegment.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSampleCache.h"
#include "boolean/gb/GBVector.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVBezierParameter.h"
#include "geometry/KRVCrossNewton.h"
#include "geometry/KRVCurveSampling.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSegmentCrossings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

// The crossing search between the segments of two areas and the classification of what
// happens where the end of one segment lies on another. A crossing at a vertex belongs to
// the segment that ends there (parameter 1), never to the one that starts there, and a vertex
// that already has an edge at 1 has been handled.

namespace {
constexpr double gbParameterTolerance = 0.001;
// How far along curved pieces their way from a meeting point is read, as a fraction of the
// shortest piece: near enough for the curve's bend not to turn it, far enough for two
// curves that share a tangent there to part.
constexpr double gbCurvedMeetingFraction = 0.002;
// How far (in parameter) from a corner on the other's cubic, or from a shallow crossing, the
// search for crossings beside it starts, on both cubics.
constexpr double gbBesideSearchSteps[] = {0.02, 0.05, 0.1};
// The sine of the largest angle at which two cubics crossing may cross again close by, in a
// lens thinner than the chords of the crossing search stray from them.
constexpr double gbLensSine = 0.3;
constexpr double gbOnLineAngle = 0.0005;
// The sine of the largest angle between lines that run nearly along each other, and of the
// largest turn between lines of a path whose side is read by the nearest.
constexpr double gbGentleTurnSine = 0.05;
constexpr unsigned long gbLineNewtonSteps = 10;
constexpr unsigned long gbCurveNewtonSteps = 30;
// The cut line of a cut-off: how close to it a point lies on it (relative to its height),
// how finely a cubic is sampled for its crossings, and how far from an end its side is
// read.
constexpr double gbOnCutLine = 1e-12;
constexpr int gbCutSamples = 32;
constexpr double gbCutSideStep = 1e-4;

bool gbNear(double a, double b, double tolerance) noexcept
{
    return std::abs(a - b) < tolerance;
}

// a - b brought into (-pi, pi], so that directions on both sides of the -x axis compare.
double gbAngleGap(double a, double b) noexcept
{
    double d = std::remainder(a - b, 2 * KRVPi);
    if (d <= -KRVPi)
        d += 2 * KRVPi;
    return d;
}

// Whether every point of the cubic (t in 0 … 1) lies farther than d from p. Between the
// points at tenths the curve strays from their chord by at most h² / 8 times its largest
// second derivative (h = 1/10), which is six times the larger second difference of its
// control points: a point farther than d plus that from every chord is farther than d from
// the curve.
bool gbCubicFartherThan(std::span<const KRVPoint, 4> c, KRVPoint p, double d) noexcept
{
    const auto norm = [](double x, double y) { return std::hypot(x, y); };
    const double bend = std::max(norm(c[2].x - 2 * c[1].x + c[0].x, c[2].y - 2 * c[1].y + c[0].y),
                                 norm(c[3].x - 2 * c[2].x + c[1].x, c[3].y - 2 * c[2].y + c[1].y));
    const double reach = d + 6 * bend / (10.0 * 10.0 * 8.0);
    const double reach2 = reach * reach;
    KRVPoint a = c[0];
    for (int i = 1; i <= 10; ++i) {
        const KRVPoint b = KRVCurvePointAtParameter(c, i / 10.0);
        const double dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
        const double length2 = dx * dx + dy * dy;
        const double u = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
        const double ex = px - u * dx, ey = py - u * dy;
        if (ex * ex + ey * ey <= reach2)
            return false;
        a = b;
    }
    return true;
}

// Cuts of the working copy of a cubic (the first four slots hold it).
using GBCurveCopy = std::array<KRVPoint, 7>;

GBCurveCopy gbCurveCopy(const std::array<KRVPoint, 4>& p)
{
    return {p[0], p[1], p[2], p[3], KRVPoint{}, KRVPoint{}, KRVPoint{}};
}

void gbKeepFrom(GBCurveCopy& c, double t)
{
    if (std::abs(t) < 0.005 || !(t > 0 && t < 1))
        return;
    if (KRVSplitCurveAtParameter(c, t))
        std::copy(c.begin() + 3, c.end(), c.begin());
}

void gbKeepUpTo(GBCurveCopy& c, double t)
{
    if (t > 0 && t < 1)
        KRVSplitCurveAtParameter(c, t);
}

bool gbPiecesCoincide(const GBCurveCopy& a, const GBCurveCopy& b, bool reversed)
{
    return KRVCurvePiecesCoincide(std::span(a).first(4), true, std::span(b).first(4), true,
                                  reversed);
}
} // namespace

// A point a short way from the meeting point along a piece: back from para `from` when
// `backward`, on from it otherwise; at most `distance` away (the control polygon is no
// shorter than the curve), and never beyond the piece's ends.
KRVPoint GBSegment::pointAlong(const GBSegment& s, double from, bool backward, double distance)
{
    const auto& p = s.ptr();
    double length = KRVDistanceBetweenPoints(p[0], s.endPoint());
    if (!s.isLine())
        length = KRVDistanceBetweenPoints(p[0], p[1]) + KRVDistanceBetweenPoints(p[1], p[2]) +
                 KRVDistanceBetweenPoints(p[2], p[3]);
    const double room = backward ? from : 1 - from;
    const double u = length > 0 ? std::min(distance / length, room / 2) : room / 2;
    return s.pointAtPara(backward ? from - u : from + u);
}

// Where the directions of two meeting contours agree, the turn codes and the tangents
// cannot tell a crossing from a touch: two circles that touch have the same tangent where
// they meet and yet neither passes to the other side. Points a short way along the four
// pieces can: the second contour (in on `sIn` at `sAt`, out on `sOut` at `sOutAt`)
// crosses the first (in on `rIn` at `rAt`, out on `rOut` at 0) when its two stretches lie
// on either side of the first's path through the meeting point m. Pieces that run along
// each other (their stretches point the same way) count as a crossing, as the walk's
// decisions expect of an overlap.
bool GBSegment::passesAcross(KRVPoint m, const GBSegment& rIn, double rAt, const GBSegment& rOut,
                             const GBSegment& sIn, double sAt, const GBSegment& sOut, double sOutAt)
{
    const double distance = meetingDistance({&rIn, &rOut, &sIn, &sOut});
    if (!(distance > 0))
        return true;
    const auto angle = [&](KRVPoint p) { return std::atan2(p.y - m.y, p.x - m.x); };
    const double a = angle(pointAlong(rIn, rAt, true, distance));
    const double b = angle(pointAlong(rOut, 0, false, distance));
    const double c = angle(pointAlong(sIn, sAt, true, distance));
    const double d = angle(pointAlong(sOut, sOutAt, false, distance));
    constexpr double same = 1e-7;
    for (double x : {c, d}) {
        for (double y : {a, b}) {
            if (std::abs(gbAngleGap(x, y)) < same)
                return true;
        }
    }
    // Counter-clockwise turn from b, in [0, 2π).
    const auto turn = [&](double x) {
        const double g = std::fmod(x - b + 4 * KRVPi, 2 * KRVPi);
        return g;
    };
    const double limit = turn(a);
    return (turn(c) < limit) != (turn(d) < limit);
}

// Whether s's end lies on the other segment: such a meeting has been classified as a
// crossing or a touch by the end-point test, which runs first, and a touch that the
// operation does not record must not come back as a crossing found by the search.
bool gbEndLiesOn(const GBSegment& s, const GBSegment& other)
{
    double t = 0;
    return other.isPoint(t, s.endPoint()) && t > -gbParameterTolerance &&
           t < 1 + gbParameterTolerance;
}

double GBSegment::meetingDistance(std::initializer_list<const GBSegment*> pieces)
{
    double shortest = std::numeric_limits<double>::infinity();
    bool curved = false;
    for (const GBSegment* s : pieces) {
        shortest = std::min(shortest, KRVDistanceBetweenPoints(s->p0(), s->endPoint()));
        curved = curved || !s->isLine();
    }
    // A curve points the same way as at the meeting point only near it. A line points the
    // same way all along, and is read half-way along: a vertex within the tolerance of the
    // other contour takes over the crossings of its lines near it, and at a shallow angle
    // such a crossing lies several tolerances from the vertex. Read closer, the tolerance
    // by which the meeting point may sit off the other line outweighs the angle between
    // the lines.
    return curved ? shortest * gbCurvedMeetingFraction : std::numeric_limits<double>::infinity();
}

bool GBSegment::liesInside(KRVPoint m, const GBSegment& piece, double at, bool backward,
                           const GBSegment& otherIn, const GBSegment& otherOut)
{
    const double distance = meetingDistance({&piece, &otherIn, &otherOut});
    if (!(distance > 0))
        return false;
    const auto angle = [&](KRVPoint p) { return std::atan2(p.y - m.y, p.x - m.x); };
    const double x = angle(pointAlong(piece, at, backward, distance));
    const double back = angle(pointAlong(otherIn, 1, true, distance));
    const double out = angle(pointAlong(otherOut, 0, false, distance));
    // The area lies to the right of its contour: clockwise from the way out to the way in.
    const auto clockwise = [&](double y) { return std::fmod(out - y + 4 * KRVPi, 2 * KRVPi); };
    const double g = clockwise(x);
    return g > 0 && g < clockwise(back);
}

bool GBSegment::newCheckCross(GBSegment& other)
{
    if (m_lineType == Line)
        return other.isLine() ? newCheckLineCrossWithLine(other)
                              : newCheckLineCrossWithCurve(other);
    if (m_lineType == Curve)
        return other.isLine() ? other.newCheckLineCrossWithCurve(*this)
                              : newCheckCurveCrossWithCurve(other);
    return false;
}

namespace {
// Which side of the cut line a point lies on: 1 above, -1 below, 0 on it.
int gbSideOfLine(KRVPoint p, double y)
{
    const double d = p.y - y;
    if (std::abs(d) <= gbOnCutLine * std::max(1.0, std::abs(y)))
        return 0;
    return d > 0 ? 1 : -1;
}

// The side a segment comes from as it reaches its end: the side of its last stretch, or,
// when it lies on the line, that of the segments before it.
int gbSideBeforeEnd(const GBSegment& s, double y)
{
    const unsigned long n = s.vectorChecked()->countOfSegments();
    std::shared_ptr<const GBSegment> x = s.shared_from_this();
    for (unsigned long i = 0; i <= n; ++i) {
        for (double t : {1 - gbCutSideStep, 0.5, 0.0}) {
            if (const int side = gbSideOfLine(x->pointAtPara(t), y))
                return side;
        }
        x = x->beforeSegment(*x);
    }
    return 0;
}

// The side a contour goes to from the start of s: s's first stretch, or, when s lies on
// the line, the segments after it.
int gbSideAfterStart(const GBSegment& s, double y)
{
    const unsigned long n = s.vectorChecked()->countOfSegments();
    std::shared_ptr<const GBSegment> x = s.shared_from_this();
    for (unsigned long i = 0; i <= n; ++i) {
        for (double t : {gbCutSideStep, 0.5, 1.0}) {
            if (const int side = gbSideOfLine(x->pointAtPara(t), y))
                return side;
        }
        x = x->nextSegment(*x);
    }
    return 0;
}

bool gbLiesOnLine(const GBSegment& s, double y)
{
    for (double t : {0.0, 0.5, 1.0}) {
        if (gbSideOfLine(s.pointAtPara(t), y) != 0)
            return false;
    }
    return true;
}
} // namespace

std::vector<GBSegment::CutCrossing> GBSegment::newCheckCrossWithArea(const GBArea& cut)
{
    std::vector<CutCrossing> found;
    if (m_lineType != Line && m_lineType != Curve)
        return found;
    const double y = cut.yCod();
    const auto record = [&](double t, int from, int to) {
        KRVPoint cross = t == 1 ? endPoint() : pointAtPara(t);
        cross.y = y;
        auto e = std::make_shared<GBEdge>(cross, shared_from_this());
        e->setPara(t);
        // Into the line on one side of it and out of it on the other.
        e->setRefCount(2);
        addEdge(e);
        found.push_back({e, from < to});
    };
    // Within the segment: sign changes between samples, refined by halving; a crossing at
    // either end is the vertex's.
    const int steps = m_lineType == Line ? 1 : gbCutSamples;
    double t0 = 0;
    int side0 = gbSideOfLine(m_p[0], y);
    for (int i = 1; i <= steps; ++i) {
        const double t1 = double(i) / steps;
        const int side1 = gbSideOfLine(pointAtPara(t1), y);
        if (side1 == 0)
            continue;
        if (side0 != 0 && side0 != side1) {
            double lo = t0, hi = t1;
            for (int k = 0; k < 60 && hi - lo > 1e-15; ++k) {
                const double mid = (lo + hi) / 2;
                (gbSideOfLine(pointAtPara(mid), y) == side0 ? lo : hi) = mid;
            }
            record((lo + hi) / 2, side0, side1);
        }
        t0 = t1;
        side0 = side1;
    }
    // At the end: when the contour leaves the line here for the other side than the one it
    // came from. Along a stretch on the line only its last vertex counts.
    if (gbSideOfLine(endPoint(), y) == 0) {
        const auto following = nextSegment(*this);
        if (!gbLiesOnLine(*following, y) && !edgeAtPara(1)) {
            const int from = gbSideBeforeEnd(*this, y);
            const int to = gbSideAfterStart(*following, y);
            if (from != 0 && to != 0 && from != to)
                record(1, from, to);
        }
    }
    return found;
}

namespace {
// The vertex at the end of `ending` lies on the other outline's segment s, but has its
// meeting already, with another segment of that outline. Where that one and s are the two
// sides of a corner, or of a tip of a few lines, the vertex lies within the tolerance
// of both sides of a thin tip there: the tip's area notes it, to cut the tip at the vertex.
void gbNotePinch(const GBSegment& ending, GBSegment& s)
{
    const auto met = ending.edgeAtPara(1);
    const auto partner = met ? met->partner() : nullptr;
    const auto x = partner ? partner->mySeg() : nullptr;
    if (!x || x.get() == &s || !x->isLine() || !s.isLine())
        return;
    const auto self = s.shared_from_this();
    // Whether `to` follows `from` after a few lines at most.
    const auto leadsTo = [](const std::shared_ptr<GBSegment>& from,
                            const std::shared_ptr<GBSegment>& to) {
        auto at = from->nextSegment(*from);
        for (int k = 0; k < gbPinchedTipLines && at->isLine(); ++k, at = at->nextSegment(*at)) {
            if (at == to)
                return true;
        }
        return false;
    };
    if (leadsTo(x, self))
        s.areaChecked()->notePinch(ending.endPoint(), x, self);
    else if (leadsTo(self, x))
        s.areaChecked()->notePinch(ending.endPoint(), self, x);
}
} // namespace

bool GBSegment::newCheckLineCrossWithLine(GBSegment& other)
{
    if (newCheckPointOnTheLine(other) > 0)
        return true;
    double sw[2];
    if (!KRVLineSegmentsCrossParameters(sw, KRVParallelSineTolerance, m_p[0], m_p[1], other.m_p[0],
                                        other.m_p[1]))
        return false;
    const double s = sw[0], w = sw[1];
    // A crossing that lies within the point tolerance of a vertex is the vertex's: the
    // vertex is taken to lie on the other line, and whether the contour passes there is
    // read from the pieces on both sides of it. A contour that dips across the other line
    // and back within the tolerance thus touches it, rather than crossing it twice with one
    // of the two crossings lost as the other's double.
    // Whether a vertex lies there is asked of the vertex and the other line alone (by the
    // same test as the end-point pass), not of the crossing point: the two lines that meet
    // at a vertex then agree on it, and a crossing near a vertex is never taken by one of
    // them as the vertex's and by the other as its own.
    // A start vertex's meeting goes to the segment before, which the two lines' crossing
    // need not lie on (at a shallow angle it can lie a whole piece away): it is met where the
    // vertex lies on the other line.
    const auto atVertex = [](KRVPoint vertex, const GBSegment& line) -> std::optional<double> {
        double t = 0;
        if (!line.holdsPoint(t, vertex))
            return std::nullopt;
        return t;
    };
    const auto myStart = atVertex(m_p[0], other);
    const bool myEnd = !myStart && atVertex(m_p[1], other);
    const auto otherStart = atVertex(other.m_p[0], *this);
    const bool otherEnd = !otherStart && atVertex(other.m_p[1], *this);
    if (myStart) {
        const auto previous = before();
        if (previous->edgeAtPara(1)) {
            gbNotePinch(*previous, other);
            return false;
        }
        if (otherStart)
            return false;
        return previous->newCreateEdgeOnTheLineWithSeg(other, *myStart);
    }
    if (otherStart) {
        const auto previous = other.before();
        if (previous->edgeAtPara(1)) {
            gbNotePinch(*previous, *this);
            return false;
        }
        return previous->newCreateEdgeOnTheLineWithSeg(*this, *otherStart);
    }
    if (myEnd) {
        if (edgeAtPara(1)) {
            gbNotePinch(*this, other);
            return false;
        }
        return newCreateEdgeOnTheLineWithSeg(other, w);
    }
    if (otherEnd) {
        if (other.edgeAtPara(1)) {
            gbNotePinch(other, *this);
            return false;
        }
        return other.newCreateEdgeOnTheLineWithSeg(*this, s);
    }
    // Two lines cross at most once, and one that lies near a vertex went to the vertex
    // above: a crossing here is new however near another it lies (a contour that dips
    // across a line and back crosses it twice close together).
    if (s > 0 && s <= 1 && w > 0 && w <= 1)
        return recordPair(other, s, w, pointFromPara(s), 1, false);
    return false;
}

bool GBSegment::newCheckLineCrossWithCurve(GBSegment& curve)
{
    const long k = newCheckPointOnTheLine(curve);
    const KRVPoint a = m_p[0];
    const KRVPoint d{m_p[1].x - m_p[0].x, m_p[1].y - m_p[0].y, 0};
    bool recorded = false;
    for (int i = 0; i < 20; ++i) {
        double out[2];
        if (!KRVCrossLineWithBezierChord(curve.m_p, out, i * 0.05, m_p[0], m_p[1]))
            continue;
        double uv[2] = {out[0], out[1]};
        if (!KRVCurveLineCrossNewton(curve.m_p, uv, gbLineNewtonSteps, m_p[0], m_p[1]))
            continue;
        double u = uv[0], v = uv[1];
        if (std::isnan(u) || std::isnan(v))
            continue;
        if (std::abs(u) < gbParameterTolerance || std::abs(v) < gbParameterTolerance)
            continue;
        KRVPoint point;
        if (gbNear(u, 1, gbParameterTolerance)) {
            if (curve.edgeAtPara(1) || curve.edgeAtPara(u) || gbEndLiesOn(curve, *this))
                continue;
            u = 1;
            point = curve.m_p[3];
        } else if (gbNear(v, 1, gbParameterTolerance)) {
            if (edgeAtPara(1) || edgeAtPara(v) || gbEndLiesOn(*this, curve))
                continue;
            v = 1;
            point = m_p[1];
        } else {
            if (u < 0 || u > 1 || v < 0 || v > 1 || edgeAtPara(v))
                continue;
            point = {a.x + v * d.x, a.y + v * d.y, 0};
        }
        if (recordPair(curve, v, u, point))
            recorded = true;
    }
    return k > 0 || recorded;
}

using GBSample = GBSegment::SampleCache::Sample;
using GBSamples = std::array<GBSample, 10>;

GBSegment::~GBSegment() = default;

namespace {

// The tenths, larger top first (then larger right side), as the sorted sample contour.
void gbSampleCurve(GBSamples& samples, const std::array<KRVPoint, 4>& c, double margin)
{
    KRVPoint previous = KRVCurvePointAtParameter(c, 0);
    unsigned long index = 0;
    for (double t = 0; t < 0.95; t += 0.1) {
        GBSample& sample = samples[index];
        sample.p = {previous, KRVCurvePointAtParameter(c, t + 0.05),
                    KRVCurvePointAtParameter(c, t + 0.1)};
        for (KRVPoint& q : sample.p)
            q.z = 0;
        sample.minX = sample.maxX = sample.p[0].x;
        sample.minY = sample.maxY = sample.p[0].y;
        for (int k = 1; k < 3; ++k) {
            sample.minX = std::min(sample.minX, sample.p[k].x);
            sample.maxX = std::max(sample.maxX, sample.p[k].x);
            sample.minY = std::min(sample.minY, sample.p[k].y);
            sample.maxY = std::max(sample.maxY, sample.p[k].y);
        }
        sample.minX -= margin;
        sample.minY -= margin;
        sample.maxX += margin;
        sample.maxY += margin;
        sample.index = index++;
        previous = sample.p[2];
    }
    // Ten items: a stable insertion sort of their keys, then each sample moved once.
    struct Key {
        double maxY, maxX;
        unsigned char index;
    };
    std::array<Key, 10> keys;
    for (unsigned char i = 0; i < 10; ++i)
        keys[i] = {samples[i].maxY, samples[i].maxX, i};
    const auto before = [](const Key& a, const Key& b) {
        return a.maxY != b.maxY ? a.maxY > b.maxY : a.maxX > b.maxX;
    };
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key x = keys[i];
        std::size_t j = i;
        for (; j > 0 && before(x, keys[j - 1]); --j)
            keys[j] = keys[j - 1];
        keys[j] = x;
    }
    const GBSamples unsorted = samples;
    for (std::size_t i = 0; i < keys.size(); ++i)
        samples[i] = unsorted[keys[i].index];
}
} // namespace

namespace {
// The way a cubic leaves its start (`atEnd` false) or its end, backwards: towards the first
// control point that is not the anchor itself.
KRVPoint gbWayFromEnd(std::span<const KRVPoint, 4> c, bool atEnd)
{
    const KRVPoint from = atEnd ? c[3] : c[0];
    for (int k = 1; k < 4; ++k) {
        const KRVPoint q = c[atEnd ? 3 - k : k];
        if (q.x != from.x || q.y != from.y)
            return {q.x - from.x, q.y - from.y, 0};
    }
    return {};
}
} // namespace

// Two cubics that share an end can cross again close to it: their first chords from there
// meet only at that end, and the chord search misses the crossing. Where the curves leave the
// end in one order and reach the chords' far ends in the other, they cross in between; the
// search looks from the chords' middles.
bool GBSegment::crossNearSharedEnds(GBSegment& other)
{
    const float tolerance = static_cast<float>(scale() * GBPointTolerancePerScale);
    const auto cross = [](KRVPoint u, KRVPoint v) { return u.x * v.y - u.y * v.x; };
    bool answer = false;
    for (const bool mineAtEnd : {false, true}) {
        for (const bool theirsAtEnd : {false, true}) {
            const KRVPoint m = mineAtEnd ? m_p[3] : m_p[0];
            if (!KRVEqualPointsWithTolerance(tolerance, m,
                                             theirsAtEnd ? other.m_p[3] : other.m_p[0]))
                continue;
            const double chord = 0.05;
            const double mineAt = mineAtEnd ? 1 - chord : chord;
            const double theirsAt = theirsAtEnd ? 1 - chord : chord;
            const KRVPoint a = pointAtPara(mineAt), b = other.pointAtPara(theirsAt);
            const double near =
                cross(gbWayFromEnd(m_p, mineAtEnd), gbWayFromEnd(other.m_p, theirsAtEnd));
            const double far = cross({a.x - m.x, a.y - m.y, 0}, {b.x - m.x, b.y - m.y, 0});
            if (near == 0 || far == 0 || (near > 0) == (far > 0))
                continue;
            double para[2] = {mineAtEnd ? 1 - chord / 2 : chord / 2,
                              theirsAtEnd ? 1 - chord / 2 : chord / 2};
            if (newCalcCross(*this, other, para))
                answer = true;
        }
    }
    return answer;
}

bool GBSegment::newCheckCurveCrossWithCurve(GBSegment& other)
{
    const long k = newCheckPointOnTheLine(other);
    bool answer = k >= 1;
    if (answer && checkParallel(other, k))
        return true;
    const double margin = scale() * GBMarginPerScale;
    const GBSamples& mine = samples(margin).samples;
    const GBSamples& theirs = other.samples(margin).samples;
    for (const GBSample& g : mine) {
        for (const GBSample& o : theirs) {
            if (o.maxY < g.minY)
                break;
            if (o.minY < g.maxY && o.maxX > g.minX && g.maxX > o.minX &&
                crossSampleChords(*this, g.p, g.index, other, o.p, o.index))
                answer = true;
        }
    }
    if (crossNearSharedEnds(other))
        answer = true;
    return answer;
}

const GBSegment::SampleCache& GBSegment::samples(double margin) const
{
    // A cubic meets several of the other operand's: it is sampled once, and again only
    // when its points have changed.
    const auto same = [&] {
        for (int k = 0; k < 4; ++k)
            if (m_sampleCache->from[k].x != m_p[k].x || m_sampleCache->from[k].y != m_p[k].y)
                return false;
        return m_sampleCache->margin == margin;
    };
    if (!m_sampleCache)
        m_sampleCache = std::make_unique<SampleCache>();
    else if (same())
        return *m_sampleCache;
    m_sampleCache->from = m_p;
    m_sampleCache->margin = margin;
    gbSampleCurve(m_sampleCache->samples, m_p, margin);
    return *m_sampleCache;
}

bool GBSegment::newCheckSegCrossWithSeg(GBSegment& other)
{
    const auto a = vectorChecked()->myParent();
    const auto b = other.vectorChecked()->myParent();
    if (!a || !b)
        throw KRVBooleanFailure("a sample piece has lost its curve");
    return crossSampleChords(*a, {m_p[0], m_p[1], m_p[2]}, m_myIndex, *b,
                             {other.m_p[0], other.m_p[1], other.m_p[2]}, other.m_myIndex);
}

bool GBSegment::crossSampleChords(GBSegment& a, const std::array<KRVPoint, 3>& mine,
                                  unsigned long i, GBSegment& b,
                                  const std::array<KRVPoint, 3>& theirs, unsigned long j)
{
    struct ChordPair {
        int mine, theirs;
    };
    constexpr ChordPair pairs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    bool answer = false;
    for (const ChordPair& pair : pairs) {
        double sw[2];
        if (!KRVLineSegmentsCrossParameters(sw, KRVParallelSineTolerance, mine[pair.mine],
                                            mine[pair.mine + 1], theirs[pair.theirs],
                                            theirs[pair.theirs + 1]))
            continue;
        // A crossing at the end of either cubic is its end point's, found by the end-point
        // test. (The far end of the other's first sample is no end: a crossing there was
        // lost when the two operands were taken the other way round.)
        if (pair.mine == 1 && pair.theirs == 1 &&
            ((i == 9 && gbNear(sw[0], 1, gbParameterTolerance)) ||
             (j == 9 && gbNear(sw[1], 1, gbParameterTolerance))))
            continue;
        // Newton starts where the chords cross, then from the chords' starts: from either
        // it can run to another crossing of the cubics close by (a shared end, the other
        // crossing of a thin lens) and miss the one the chords stand for.
        double atCross[2] = {0.1 * i + 0.05 * (pair.mine + sw[0]),
                             0.1 * j + 0.05 * (pair.theirs + sw[1])};
        double atStart[2] = {0.1 * i + 0.05 * pair.mine, 0.1 * j + 0.05 * pair.theirs};
        if (newCalcCross(a, b, atCross)) {
            answer = true;
            crossBesideCrossing(a, b, atCross[0], atCross[1]);
        } else if (newCalcCross(a, b, atStart)) {
            answer = true;
            crossBesideCrossing(a, b, atStart[0], atStart[1]);
        }
    }
    return answer;
}

namespace {
// How far from a crossing of cubics a touch at a corner taken to lie on one of them (up to
// the wide tolerance off it) is the same meeting seen twice, relative to the scale: where
// they cross at a few degrees, a corner that far off the cubic lies ten times as far from
// the crossing.
constexpr double gbTouchBesideCrossingPerScale = 10 * GBOnCubicTolerancePerScale;

// The segments whose edges may stand for a meeting near where a and b meet: the two and
// their neighbours, each once.
std::vector<GBSegment*> gbSegmentsAround(GBSegment& a, GBSegment& b)
{
    std::vector<GBSegment*> around;
    for (GBSegment* s : {&a, &b})
        for (GBSegment* x : {s, s->before().get(), s->next().get()})
            if (std::find(around.begin(), around.end(), x) == around.end())
                around.push_back(x);
    return around;
}

// Whether an edge is a touch at a corner taken to lie on the other's cubic.
bool gbIsTouchOffCubic(const GBEdge& e)
{
    return e.refCount() > 1 && e.placedApart();
}
} // namespace

// A corner that lies within the wide tolerance of the other's cubic but off it, with the
// cubic crossing the corner's pieces just beside it, is both a touch (its pieces on either
// side lie on one side of the cubic, read at the corner) and a crossing (found by the
// search): the same meeting seen twice. The walk would turn at the touch as well as at the
// crossing; the touch goes.
void GBSegment::dropTouchesBeside(GBSegment& a, GBSegment& b, KRVPoint cross)
{
    const double reach = a.scale() * gbTouchBesideCrossingPerScale;
    for (GBSegment* s : gbSegmentsAround(a, b)) {
        const EdgeArray edges = s->m_edges;
        for (const auto& e : edges) {
            if (!gbIsTouchOffCubic(*e) || !(KRVDistanceBetweenPoints(e->cross(), cross) < reach))
                continue;
            if (const auto partner = e->partner())
                if (const auto owner = partner->mySeg())
                    owner->deleteEdge(*partner);
            s->deleteEdge(*e);
        }
    }
}

bool GBSegment::hasCrossingBeside(GBSegment& a, GBSegment& b, KRVPoint p)
{
    const double reach = a.scale() * gbTouchBesideCrossingPerScale;
    for (GBSegment* s : gbSegmentsAround(a, b))
        for (const auto& e : s->m_edges)
            if (e->refCount() == 1 && KRVDistanceBetweenPoints(e->cross(), p) < reach)
                return true;
    return false;
}

namespace {
// The velocity of a segment at t, by a central difference.
KRVPoint gbVelocityAt(const GBSegment& s, double t)
{
    constexpr double h = 1e-4;
    const double lo = std::max(0.0, t - h), hi = std::min(1.0, t + h);
    const KRVPoint p = s.pointAtPara(lo), q = s.pointAtPara(hi);
    return {(q.x - p.x) / (hi - lo), (q.y - p.y) / (hi - lo), 0};
}
} // namespace

// Two cubics that cross at a shallow angle can cross again close by, leaving a lens too thin
// for the chords of the crossing search to show both ends of: Newton's method looks from a
// few points on either side of the crossing found, stepping along both cubics together.
void GBSegment::crossBesideCrossing(GBSegment& a, GBSegment& b, double t1, double t2)
{
    const KRVPoint u = gbVelocityAt(a, t1), v = gbVelocityAt(b, t2);
    const double lu = std::hypot(u.x, u.y), lv2 = v.x * v.x + v.y * v.y;
    if (!(lu > 0 && lv2 > 0))
        return;
    const double sine = std::abs(u.x * v.y - u.y * v.x) / (lu * std::sqrt(lv2));
    if (sine > gbLensSine)
        return;
    // How far b's parameter moves as a's moves by one, keeping beside it.
    const double rate = (u.x * v.x + u.y * v.y) / lv2;
    for (const double d : gbBesideSearchSteps) {
        for (const double side : {-1.0, 1.0}) {
            double para[2] = {std::clamp(t1 + side * d, 0.0, 1.0),
                              std::clamp(t2 + side * d * rate, 0.0, 1.0)};
            newCalcCross(a, b, para);
        }
    }
}

bool GBSegment::newCalcCross(GBSegment& a, GBSegment& b, std::span<double, 2> para)
{
    double t1 = para[0], t2 = para[1];
    if (!KRVCurveCurveCrossNewton(a.m_p, b.m_p, t1, t2, gbCurveNewtonSteps))
        return false;
    if (std::isnan(t1) || std::isnan(t2))
        return false;
    if (t1 < -gbParameterTolerance || t1 > 1 + gbParameterTolerance || t2 < -gbParameterTolerance ||
        t2 > 1 + gbParameterTolerance)
        return false;
    if (gbNear(t1, 1, gbParameterTolerance)) {
        if (a.edgeAtPara(1) || KRVIsNearlyEqual(t2, 0) || gbEndLiesOn(a, b))
            return false;
    } else if (gbNear(t2, 1, gbParameterTolerance)) {
        if (b.edgeAtPara(1) || KRVIsNearlyEqual(t1, 0) || gbEndLiesOn(b, a))
            return false;
    } else if (gbNear(t1, 0, gbParameterTolerance) || gbNear(t2, 0, gbParameterTolerance)) {
        return false;
    }
    // Neighbouring chord pairs converge on the same crossing (one that lies on a border
    // between sample pieces); it is recorded once.
    if (a.hasPairAt(b, t1, t2))
        return false;
    para[0] = t1;
    para[1] = t2;
    const KRVPoint cross = a.pointAtPara(t1);
    dropTouchesBeside(a, b, cross);
    return a.recordPair(b, t1, t2, cross);
}

long GBSegment::newCheckPointOnTheLine(GBSegment& other)
{
    const KRVPoint e1 = endPoint(), e2 = other.endPoint();
    const float tolerance = static_cast<float>(scale() * GBPointTolerancePerScale);
    if (KRVEqualPointsWithTolerance(tolerance, e1, e2) && newCreateEdgeOnTheLineWithSeg(other, 1.0))
        return 2;
    long r = 0;
    double t = 0;
    if (holdsPoint(t, e2) && !gbNear(t, 0, gbParameterTolerance))
        r = other.newCreateEdgeOnTheLineWithSeg(*this, t) ? 1 : 0;
    if (other.holdsPoint(t, e1) && !gbNear(t, 0, gbParameterTolerance) &&
        newCreateEdgeOnTheLineWithSeg(other, t))
        r = 1;
    return r;
}

bool GBSegment::holdsPoint(double& t, KRVPoint p) const
{
    if (m_lineType != Line)
        return KRVPointInRect(p, m_bounds) && isPoint(t, p);
    // A line holds the points within the point tolerance of it (in x and in y, so up to
    // its diagonal away): every crossing that lies that near a vertex makes the vertex one
    // of the line's points, and the two pieces that meet at the vertex find the same.
    const KRVPoint p0 = m_p[0], p1 = m_p[1];
    const double dx = p1.x - p0.x, dy = p1.y - p0.y, length = std::hypot(dx, dy);
    if (!(length > 0))
        return false;
    const double reach = scale() * GBPointTolerancePerScale;
    const double along = ((p.x - p0.x) * dx + (p.y - p0.y) * dy) / length;
    const double off = (dx * (p.y - p0.y) - dy * (p.x - p0.x)) / length;
    if (std::abs(off) >= reach || along <= -reach || along >= length + reach)
        return false;
    t = std::clamp(along / length, 0.0, 1.0);
    return true;
}

bool GBSegment::isPoint(double& t, KRVPoint p) const
{
    if (m_lineType == Line) {
        const KRVPoint p0 = m_p[0], p1 = m_p[1];
        if (KRVEqualPointsWithTolerance(KRVSingleMillimetre, p, p0)) {
            t = 0;
            return true;
        }
        if (KRVEqualPointsWithTolerance(KRVSingleMillimetre, p, p1)) {
            t = 1;
            return true;
        }
        const auto squared = [](KRVPoint a, KRVPoint b) {
            return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
        };
        double alpha, beta;
        if (squared(p, p0) < squared(p, p1)) {
            alpha = std::atan2(p1.y - p0.y, p1.x - p0.x);
            beta = std::atan2(p1.y - p.y, p1.x - p.x);
        } else {
            alpha = std::atan2(p0.y - p1.y, p0.x - p1.x);
            beta = std::atan2(p0.y - p.y, p0.x - p.x);
        }
        t = KRVDistanceBetweenPoints(p, p0) / KRVDistanceBetweenPoints(p1, p0);
        return std::abs(gbAngleGap(alpha, beta)) < gbOnLineAngle;
    }
    if (m_lineType != Curve)
        return false;
    const float tolerance = static_cast<float>(scale() * GBOnCubicTolerancePerScale);
    // The search below finds a point within the tolerance in x and in y, so within its
    // diagonal: a point the whole curve lies farther from than that is on no piece of it,
    // and most ends tested lie so (the answer's parameter is not read then).
    if (gbCubicFartherThan(m_p, p, 1.5 * tolerance))
        return false;
    const double t0 = KRVBezierNearestParameter(m_p, p);
    bool ok = true;
    const double tx = KRVBezierParameterForX(m_p, ok, p.x, t0);
    ok = true;
    const double ty = KRVBezierParameterForY(m_p, ok, p.y, t0);
    const KRVPoint pa = pointAtPara(tx), pb = pointAtPara(ty);
    KRVPoint q;
    if (KRVDistanceBetweenPoints(pb, p) > KRVDistanceBetweenPoints(pa, p)) {
        t = tx;
        q = pa;
    } else {
        t = ty;
        q = pb;
    }
    return KRVEqualPointsWithTolerance(tolerance, q, p);
}

namespace {
// Whether the corner where `in` ends and `out` begins lies on one side of the line and the
// far ends of the two pieces on the other (the corner touches the line from across it).
bool gbCornerLiesAcross(const GBSegment& in, const GBSegment& out, const GBSegment& line)
{
    const KRVPoint a = line.p0(), b = line.p1();
    const auto side = [&](KRVPoint p) {
        const double c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        return (c > 0) - (c < 0);
    };
    const int corner = side(in.endPoint());
    const int before = side(in.p0()), after = side(out.endPoint());
    return corner != 0 && before == after && before == -corner;
}

// Whether p lies within the tolerance of the line s, away from its ends: a vertex the
// tolerance puts on it. A point at an end of s is where the other contour turns.
bool gbOnLine(const GBSegment& s, KRVPoint p)
{
    double t = 0;
    const auto tolerance = static_cast<float>(s.scale() * GBPointTolerancePerScale);
    return s.holdsPoint(t, p) && !KRVEqualPointsWithTolerance(tolerance, p, s.p0()) &&
           !KRVEqualPointsWithTolerance(tolerance, p, s.endPoint());
}

// Whether the piece runs exactly along the line s: a shared stretch of edge, which the walk
// takes as such.
bool gbRunsExactlyAlong(const GBSegment& piece, const GBSegment& s)
{
    const double exact = 1e-9 * std::max(1.0, s.scale());
    return KRVDistanceFromPointToLine(piece.p0(), s.p0(), s.p1()) <= exact &&
           KRVDistanceFromPointToLine(piece.endPoint(), s.p0(), s.p1()) <= exact;
}

// Whether the contour through the vertex where `in` ends and `out` begins, on the line s,
// only touches the line over a stretch on it: neighbouring vertices within the tolerance of
// the line lie on it too, and the contour comes to the stretch from one side and leaves it
// for the same side. Judged at each vertex alone, a tip that dips across the line by less
// than the tolerance at two corners can cross it at one and touch it at the other, and the
// walk then finds no way back. False where the vertex has no neighbour on the line, or the
// contour passes across over the stretch: each vertex is then judged alone.
bool gbTouchesOverStretch(KRVPoint m, const GBSegment& in, const GBSegment& out, const GBSegment& s,
                          double x)
{
    if (!in.isLine() || !out.isLine() || !s.isLine() || gbRunsExactlyAlong(out, s) ||
        gbRunsExactlyAlong(in, s))
        return false;
    constexpr int longest = 16;
    const GBSegment* from = &in;
    for (int k = 0; k < longest && gbOnLine(s, from->p0()); ++k) {
        const GBSegment* before = from->before().get();
        if (!before->isLine() || before == &out || gbRunsExactlyAlong(*before, s))
            return false;
        from = before;
    }
    const GBSegment* to = &out;
    for (int k = 0; k < longest && gbOnLine(s, to->endPoint()); ++k) {
        const GBSegment* after = to->next().get();
        if (!after->isLine() || after == from || gbRunsExactlyAlong(*after, s))
            return false;
        to = after;
    }
    if (from == &in && to == &out)
        return false;
    return !GBSegment::passesAcross(m, *from, 1, *to, s, x, s, x);
}

// Whether the lines u and w point within gbGentleTurnSine of the same way (or of opposite
// ways, unless `sameWay`).
bool gbNearlyParallel(const GBSegment& u, const GBSegment& w, bool sameWay)
{
    const double ux = u.endPoint().x - u.p0().x, uy = u.endPoint().y - u.p0().y;
    const double wx = w.endPoint().x - w.p0().x, wy = w.endPoint().y - w.p0().y;
    const double cross = ux * wy - uy * wx, dot = ux * wx + uy * wy;
    return (dot > 0 || !sameWay) && std::abs(cross) <= gbGentleTurnSine * std::abs(dot);
}

// Which side of the other contour's path near the meeting the point lies on, by the nearest
// of the line s and the lines before and after it: 1 left, -1 right, 0 on it or where a
// curve is near. Read from s alone, a point beyond s's end is judged against s's line
// drawn on, which a curved outline's next pieces leave by more than two nearly coinciding
// outlines lie apart.
int gbSideOfPath(KRVPoint p, const GBSegment& s)
{
    const GBSegment* pieces[3] = {s.before().get(), &s, s.next().get()};
    for (const GBSegment* piece : pieces)
        if (!piece->isLine())
            return 0;
    // Only where the path turns a little at s's ends: beside a sharp corner the nearest line
    // does not tell the side.
    if (!gbNearlyParallel(*pieces[0], s, true) || !gbNearlyParallel(s, *pieces[2], true))
        return 0;
    double nearest = std::numeric_limits<double>::infinity();
    int side = 0;
    bool beyond = false;
    for (const GBSegment* piece : pieces) {
        const KRVPoint a = piece->p0(), b = piece->endPoint();
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        if (!(length2 > 0))
            continue;
        const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
        const double t = std::clamp(along, 0.0, 1.0);
        const double ox = p.x - (a.x + t * dx), oy = p.y - (a.y + t * dy);
        const double d = ox * ox + oy * oy;
        if (d < nearest) {
            nearest = d;
            const double c = dx * (p.y - a.y) - dy * (p.x - a.x);
            side = (c > 0) - (c < 0);
            beyond = (piece == pieces[0] && along < 0) || (piece == pieces[2] && along > 1);
        }
    }
    // A point whose foot falls past the lines read is judged as before, by the directions.
    return beyond ? 0 : side;
}
} // namespace

double GBSegment::paraOfFoot(KRVPoint p) const
{
    const KRVPoint a = m_p[0], b = m_p[1];
    const double dx = b.x - a.x, dy = b.y - a.y;
    return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
}

bool GBSegment::newCreateEdgeOnTheLineWithSeg(GBSegment& s, double x)
{
    areaChecked()->noteVertexMeeting();
    if (edgeAtPara(1)) {
        gbNotePinch(*this, s);
        return false;
    }
    const auto n1 = next();
    const auto n2 = s.next();
    const KRVPoint e = endPoint();
    // A meeting within the tolerance of the other's start is a meeting of the two vertices:
    // it goes to the end of the other's piece before, as it does when that pair is met first.
    if (x < 0.5 && KRVEqualPointsWithTolerance(
                       static_cast<float>(scale() * GBPointTolerancePerScale), e, s.p0())) {
        const auto previous = s.before();
        if (previous->edgeAtPara(1))
            return false;
        return newCreateEdgeOnTheLineWithSeg(*previous, 1.0);
    }
    if (!isLine() && !n1->isLine() && !s.isLine() && !gbNear(x, 1, gbParameterTolerance))
        crossBesideCorner(s, x);
    // The other contour crosses where its stretches before and after the meeting lie on
    // either side of this one's path through it (its end and the next piece's start).
    // Union and intersection record no touches: they move a corner that lies across the line
    // onto it. Where the contour only touches the line over a stretch of corners on it, each
    // of them is a touch, or a move at one and a crossing at the next would disagree.
    const long op = areaChecked()->opType();
    const bool movesCorners = op == GBArea::Add || op == GBArea::Intersect;
    bool crossing = false;
    if (gbNear(x, 1, gbParameterTolerance)) {
        crossing = passesAcross(e, *this, 1, *n1, s, 1, *n2, 0);
    } else if (!movesCorners || !gbTouchesOverStretch(e, *this, *n1, s, x)) {
        // Where the two outlines run nearly along each other, the contour crosses where the
        // middles of its two pieces lie on either side of the other's path, read against the
        // line nearest each where that path bends gently. Elsewhere the directions tell.
        const bool along = isLine() && n1->isLine() && s.isLine() &&
                           gbNearlyParallel(*this, s, false) && gbNearlyParallel(*n1, s, false);
        const int before = along ? gbSideOfPath(pointAtPara(0.5), s) : 0;
        const int after = before != 0 ? gbSideOfPath(n1->pointAtPara(0.5), s) : 0;
        crossing = before == 0 || after == 0 ? passesAcross(e, *this, 1, *n1, s, x, s, x)
                                             : before != after;
    }
    if (!crossing) {
        // A touch matters only where the walk may pass the point twice. A corner that lies
        // across the line within the tolerance would still lie on the wrong side of it in
        // the result: it is moved onto the line, and the line cut there, so that both pass
        // through the same point (moving the corner, not bending the line, keeps the areas).
        if (movesCorners) {
            const double foot = s.isLine() ? s.paraOfFoot(e) : -1;
            if (isLine() && n1->isLine() && foot > 0 && foot < 1 &&
                gbCornerLiesAcross(*this, *n1, s)) {
                const KRVPoint q = s.pointAtPara(foot);
                setEndPoint(q);
                n1->setP0(q);
                s.addPassPoint(q);
            }
            return false;
        }
    }
    // A corner off the cubic beside a crossing found already (the search above looked for
    // one) stands for that crossing, which lies where the two outlines really cross; taken
    // as a touch, it is that crossing seen twice.
    if (!s.isLine() && s.placedApartFrom(x, e) && hasCrossingBeside(*this, s, e))
        return false;
    return recordPair(s, 1, x, e, crossing ? 1 : 2);
}

// Around a corner (this segment's end) on the other's cubic s, at x on it, the cubic can dip
// across the corner's pieces and back, too shallowly for the chords of the crossing search
// to show it: Newton's method looks from a few points on either side.
void GBSegment::crossBesideCorner(GBSegment& s, double x)
{
    const auto n1 = next();
    for (const double d : gbBesideSearchSteps) {
        for (const double side : {-1.0, 1.0}) {
            const double u = std::clamp(x + side * d, 0.0, 1.0);
            double before[2] = {1 - d, u};
            newCalcCross(*this, s, before);
            double after[2] = {d, u};
            newCalcCross(*n1, s, after);
        }
    }
}

bool GBSegment::checkParallel(const GBSegment& other, long k) const
{
    GBCurveCopy cs = gbCurveCopy(m_p), co = gbCurveCopy(other.m_p);
    const float tolerance = static_cast<float>(scale() * GBPointTolerancePerScale);
    double t = 0;
    const auto inRange = [&] { return t >= 0 && t <= 1; };
    if (k == 2) {
        if (KRVEqualPointsWithTolerance(tolerance, m_p[0], other.m_p[0]))
            return gbPiecesCoincide(cs, co, false);
        if (isPoint(t, other.m_p[0]) && inRange()) {
            gbKeepFrom(cs, t);
            return gbPiecesCoincide(cs, co, false);
        }
        if (other.isPoint(t, m_p[0]) && inRange()) {
            gbKeepFrom(co, t);
            return gbPiecesCoincide(cs, co, false);
        }
        return false;
    }
    if (isPoint(t, other.m_p[0]) && inRange()) {
        if (const auto e = edgeAtPara(1)) {
            gbKeepFrom(cs, t);
            gbKeepUpTo(co, e->partnerChecked()->para());
            return gbPiecesCoincide(cs, co, false);
        }
        if (const auto e = other.edgeAtPara(1)) {
            gbKeepFrom(cs, t);
            gbKeepUpTo(cs, newCurve(std::span(cs).first<4>(), e->cross()));
            return gbPiecesCoincide(cs, co, e->partnerChecked()->para() <= t);
        }
    }
    if (other.isPoint(t, m_p[0]) && inRange()) {
        if (const auto e = other.edgeAtPara(1)) {
            gbKeepUpTo(cs, e->partnerChecked()->para());
            gbKeepFrom(co, t);
            return gbPiecesCoincide(cs, co, false);
        }
        if (const auto e = edgeAtPara(1)) {
            gbKeepFrom(co, t);
            gbKeepUpTo(co, newCurve(std::span(co).first<4>(), e->cross()));
            return gbPiecesCoincide(cs, co, e->partnerChecked()->para() <= t);
        }
    }
    return false;
}
