#include "curves/KRVCurves.h"
#include "curves/KRVOffsetManager.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveFitting.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace {

// Points sampled on each curved piece to fit its offset: t = 0, 0.05, … 1.
constexpr int offsetSampleCount = 21;
// A fitted offset piece is good enough when no sample lies further from it than this many
// millimetres per unit of the section's scale: on paper the offset of a curve keeps within a
// ten-thousandth of a millimetre of the true one.
constexpr double offsetFitTolerance = 5e-5;
// Step of the search for the parameter of least bend at which a piece is split.
constexpr double leastBendStep = 0.05;
// A piece is split at most this often (a 4096th of its parameter range): where the
// original turns back on itself the offset jumps by twice the distance, which no cubic
// fits however short it is made.
constexpr int maximumOffsetSplitDepth = 12;
// Shares of the distance: offset ends closer than the second are joined where their end
// tangents cross (or, where those do not cross near them, as one point when closer than the
// first and halfway between them otherwise); ends further apart are joined by a corner piece.
constexpr double joinedEndsShare = 0.01;
constexpr double meetingEndsShare = 0.5;
// Chords per piece of the side test.
constexpr int sideTestChords = 5;

// What every piece and corner of one curve offset shares.
struct CurveOffsetSide {
    double radius = 0;
    bool left = true;
    double sideAngle = 90;
    // The section's scale; one that is not a positive number counts as 1.
    double scale = 1;
};

CurveOffsetSide curveOffsetSide(const KRVOffsetManager& manager)
{
    CurveOffsetSide side;
    side.radius = manager.offsetDistance();
    side.left = manager.isOffsetLeft();
    side.sideAngle = manager.offsetSideAngle();
    side.scale = manager.toleranceScale();
    return side;
}

// The direction of travel (radians) at t. Where a control point lies on its end point the
// derivative vanishes at that end; the curve then leaves towards the next control point that
// does not, and the offset must be made across that direction, not across an arbitrary one.
double offsetTangentRadians(std::span<const KRVPoint, 4> piece, double t)
{
    const auto towards = [](KRVPoint from, KRVPoint to) {
        return std::atan2(to.y - from.y, to.x - from.x);
    };
    if (t == 0 && KRVEqualPoints(piece[0], piece[1]))
        return towards(piece[0], KRVEqualPoints(piece[0], piece[2]) ? piece[3] : piece[2]);
    if (t == 1 && KRVEqualPoints(piece[3], piece[2]))
        return towards(KRVEqualPoints(piece[3], piece[1]) ? piece[0] : piece[1], piece[3]);
    return KRVCurveTangentAngle(piece, t);
}

// The offset of a straight piece: every point moved by the one vector across its chord, at
// full precision, so that the piece lies on the line parallel to its original at the whole
// distance. (A direction rounded to the axes, as line angles are within 1e-5, would tilt a
// long edge's offset.) False for a piece whose ends coincide.
bool offsetStraightPiece(std::span<const KRVPoint, 4> piece, const CurveOffsetSide& side,
                         std::array<KRVPoint, 4>& made)
{
    const double dx = piece[3].x - piece[0].x, dy = piece[3].y - piece[0].y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length))
        return false;
    const double across = (side.left ? side.radius : -side.radius) / length;
    for (std::size_t i = 0; i < 4; ++i)
        made[i] = {piece[i].x - dy * across, piece[i].y + dx * across, 0};
    return true;
}

struct Direction {
    double x = 0, y = 0;
};

// The unit direction from `from` towards the first of the points that is not on it; none
// when all are.
std::optional<Direction> directionTowards(KRVPoint from, std::initializer_list<KRVPoint> points)
{
    for (const KRVPoint& p : points) {
        if (KRVEqualPoints(p, from))
            continue;
        const double dx = p.x - from.x, dy = p.y - from.y, length = std::hypot(dx, dy);
        return Direction{dx / length, dy / length};
    }
    return std::nullopt;
}

// Offset ends a little apart, where the original bends a little (as along an arc flattened
// into chords): the piece before is drawn out or cut back along its end tangent, and the
// piece after along its start tangent, to where the two tangents cross. Each keeps its end
// direction, and a straight piece stays on its own offset line: parallel to its original at
// the whole distance, which the meeting halfway that this replaces was not. `before` holds
// the first point, controls and end of the piece before; `after` the start, controls and
// end of the piece after. False, changing nothing, where the tangents do not cross near the
// ends: they run (nearly) parallel, a piece has no direction there, or the crossing lies
// further than the gap from an end or would cut a piece back past half its length.
bool joinAlongTangents(std::span<KRVPoint, 4> before, std::span<KRVPoint, 4> after, double gap)
{
    const KRVPoint end = before[3], start = after[0];
    const std::optional<Direction> arriving =
        directionTowards(end, {before[2], before[1], before[0]});
    const std::optional<Direction> leaving =
        directionTowards(start, {after[1], after[2], after[3]});
    if (!arriving || !leaving)
        return false;
    // The arrival runs into end, the departure out of start.
    const Direction t1{-arriving->x, -arriving->y}, t2 = *leaving;
    const double denominator = t1.x * t2.y - t1.y * t2.x;
    if (std::abs(denominator) < 1e-12)
        return false;
    const double dx = start.x - end.x, dy = start.y - end.y;
    const double u = (dx * t2.y - dy * t2.x) / denominator;
    const double w = (dx * t1.y - dy * t1.x) / denominator;
    const double beforeLength = KRVDistanceBetweenPoints(before[0], end);
    const double afterLength = KRVDistanceBetweenPoints(start, after[3]);
    if (!(std::abs(u) <= gap && std::abs(w) <= gap) || -u > 0.5 * beforeLength ||
        w > 0.5 * afterLength)
        return false;
    const KRVPoint meeting{end.x + u * t1.x, end.y + u * t1.y, 0};
    before[2] = {before[2].x + meeting.x - end.x, before[2].y + meeting.y - end.y, 0};
    before[3] = meeting;
    after[1] = {after[1].x + meeting.x - start.x, after[1].y + meeting.y - start.y, 0};
    after[0] = meeting;
    return true;
}

// How far the samples lie from the fitted piece: each from the nearest point of the piece
// about its own parameter (a few Newton steps from there). The fit's own answer compares
// points at equal parameters, and so also counts a fit that runs a little ahead of the
// samples along the very same curve; at the precision an offset is held to, that alone would
// split arcs into a great many pieces.
double distanceOfSamplesFromPiece(std::span<const KRVPoint, 4> piece,
                                  std::span<const KRVPoint, offsetSampleCount> samples)
{
    double largest = 0;
    for (int k = 0; k < offsetSampleCount; ++k) {
        const KRVPoint& s = samples[std::size_t(k)];
        double t = k / double(offsetSampleCount - 1);
        for (int step = 0; step < 4; ++step) {
            const KRVPoint b = KRVCurvePointAtParameter(piece, t);
            const KRVPoint d1 = KRVCurveDerivativeAtParameter(piece, t);
            const KRVPoint d2 = KRVCurveSecondDerivativeAtParameter(piece, t);
            const double ex = b.x - s.x, ey = b.y - s.y;
            const double slope = d1.x * d1.x + d1.y * d1.y + ex * d2.x + ey * d2.y;
            if (!(slope > 0))
                break;
            t = std::clamp(t - (ex * d1.x + ey * d1.y) / slope, 0.0, 1.0);
        }
        largest =
            std::max(largest, KRVDistanceBetweenPoints(s, KRVCurvePointAtParameter(piece, t)));
    }
    return largest;
}

bool isZeroLengthPiece(const KRVBezierSegment& piece)
{
    return KRVEqualPoints(piece[0], piece[1]) && KRVEqualPoints(piece[0], piece[2]) &&
           KRVEqualPoints(piece[0], piece[3]);
}

void offsetOnePiece(const KRVCurves& curves, KRVOffsetManager& manager, const CurveOffsetSide& side,
                    std::vector<KRVPoint>& points, std::span<KRVPoint, 7> piece, int depth)
{
    const std::span<KRVPoint, 4> guide = piece.first<4>();
    std::array<KRVPoint, 4> made;
    const bool straight = KRVPointsCollinear(side.scale, piece[0], piece[1], piece[2]) &&
                          KRVPointsCollinear(side.scale, piece[3], piece[2], piece[1]);
    if (straight) {
        if (!offsetStraightPiece(guide, side, made)) {
            // Ends that coincide: across the direction the line angle gives them.
            const double a = KRVNormalizeAngle(KRVAngleOfLine(piece[0], piece[3]) + side.sideAngle);
            for (std::size_t i = 0; i < 4; ++i)
                made[i] = KRVPointAtDistanceAndAngle(side.radius, a, piece[i]);
        }
    } else {
        std::array<KRVPoint, offsetSampleCount> samples;
        for (int k = 0; k < offsetSampleCount; ++k) {
            const double t = k / double(offsetSampleCount - 1);
            const double a = KRVNormalizeAngle(
                offsetTangentRadians(guide, t) * KRVDegreesPerRadian + side.sideAngle);
            samples[k] =
                KRVPointAtDistanceAndAngle(side.radius, a, KRVCurvePointAtParameter(guide, t));
        }
        // The fit moves a control that lies on its end point off it; it works on a copy, so
        // that a split below cuts the piece itself and not a changed one.
        std::array<KRVPoint, 4> fitted{piece[0], piece[1], piece[2], piece[3]};
        KRVFitCurveToPoints(fitted, samples, made);
        const double deviation = distanceOfSamplesFromPiece(made, samples);
        if (deviation > offsetFitTolerance * side.scale && depth < maximumOffsetSplitDepth) {
            // At the parameter of least bend when it lies in the middle half, otherwise in the
            // middle: on an arc the least bend is anywhere, and a split near an end leaves
            // the rest to fit no better, up to the depth where splitting stops.
            double t = 0.5;
            if (!KRVCurveParameterOfLeastBend(guide, t, leastBendStep) || t < 0.25 || t > 0.75)
                t = 0.5;
            if (KRVSplitCurveAtParameter(piece, t)) {
                const std::array<KRVPoint, 4> second{piece[3], piece[4], piece[5], piece[6]};
                offsetOnePiece(curves, manager, side, points, piece, depth + 1);
                std::copy(second.begin(), second.end(), piece.begin());
                offsetOnePiece(curves, manager, side, points, piece, depth + 1);
                return;
            }
        }
    }
    if (points.size() > 3)
        curves.makeCornerWithManager(manager, piece[0], points.back(), made[0], made.data(),
                                     points);
    points.insert(points.end(), made.begin(), made.end());
}

// An anchor of the offset: point and controls, marked where an inner corner was recorded
// for the point's index, smooth only where its controls lie in line with it.
std::shared_ptr<KRVAnchor> makeOffsetAnchor(const KRVOffsetManager& manager, double scale,
                                            KRVPoint control1, KRVPoint point, KRVPoint control2,
                                            std::size_t pointIndex)
{
    auto anchor = KRVAnchor::anchorWithPoint(point);
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    const KRVPoint original = manager.originalPointAtIndex(long(pointIndex));
    if (!KRVEqualPoints(original, KRVNoPoint)) {
        anchor->setIsCross(true);
        anchor->setOriginalPoint(original);
    }
    anchor->setIsBreak(!KRVPointsCollinear(scale, control1, point, control2));
    return anchor;
}

} // namespace

bool KRVCurves::offsetCurvesWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors) const
{
    const CurveOffsetSide side = curveOffsetSide(manager);
    const std::size_t n = m_curves.size();
    if (n < 2 || !std::isfinite(side.radius))
        return true;

    std::vector<KRVPoint> points;
    points.reserve(8 * n);
    const std::size_t pieces = m_isSmoothEnd ? n : n - 1;
    for (std::size_t k = 0; k < pieces; ++k) {
        const KRVBezierSegment segment =
            KRVAnchorSegment::pointsOf(*m_curves[k], *m_curves[k + 1 == n ? 0 : k + 1]);
        // A piece without length (an anchor repeated, or a last anchor on the first of a
        // closed outline) has no direction to offset across; its neighbours meet without it.
        if (isZeroLengthPiece(segment))
            continue;
        std::array<KRVPoint, 7> buffer{segment[0], segment[1], segment[2], segment[3]};
        offsetCurvesWithManager(manager, points, buffer);
    }
    if (points.empty())
        return true;
    if (m_isSmoothEnd)
        makeCornerWithManager(manager, m_curves[0]->curveToPoint(), points.back(), points.front(),
                              nullptr, points);

    // The flat chain (first point, then control 1, control 2 and end of every cubic) into
    // anchors. A closed chain ends on (or near) its first point: that end is dropped and its
    // control goes to the first anchor.
    const std::size_t m = points.size() - 1;
    const std::size_t firstNew = anchors.size();
    std::size_t i = 0;
    while (i < m) {
        if (i == 0) {
            anchors.push_back(
                makeOffsetAnchor(manager, side.scale, points[0], points[0], points[1], 0));
            i = 2;
        } else if (m - i > 2) {
            anchors.push_back(makeOffsetAnchor(manager, side.scale, points[i], points[i + 1],
                                               points[i + 2], i + 1));
            i += 3;
        } else if (m_isSmoothEnd) {
            // The first anchor keeps the smoothness it was made with.
            anchors[firstNew]->setControl1Point(points[i]);
            break;
        } else {
            anchors.push_back(makeOffsetAnchor(manager, side.scale, points[i], points[i + 1],
                                               points[i + 1], i + 1));
            break;
        }
    }
    return true;
}

void KRVCurves::offsetCurvesWithManager(KRVOffsetManager& manager, std::vector<KRVPoint>& points,
                                        std::span<KRVPoint, 7> piece) const
{
    const CurveOffsetSide side = curveOffsetSide(manager);
    if (!std::isfinite(side.radius))
        return;
    offsetOnePiece(*this, manager, side, points, piece, 0);
}

void KRVCurves::makeCornerWithManager(KRVOffsetManager& manager, KRVPoint center, KRVPoint start,
                                      KRVPoint end, KRVPoint* nextPiece,
                                      std::vector<KRVPoint>& points) const
{
    if (points.empty())
        return;
    const CurveOffsetSide side = curveOffsetSide(manager);
    const double gap = KRVDistanceBetweenPoints(start, end);
    // Ends that meet exactly are one point at any distance, a zero one included.
    const bool touching = gap < joinedEndsShare * side.radius || gap == 0;
    if (touching || gap < meetingEndsShare * side.radius) {
        const std::size_t n = points.size();
        if (!nextPiece) {
            // The closing join: the last piece and the first, on whose start the closed
            // list ends.
            if (gap > 0 && n >= 8)
                joinAlongTangents(std::span<KRVPoint, 4>(points.data() + n - 4, 4),
                                  std::span<KRVPoint, 4>(points.data(), 4), gap);
            return;
        }
        if (gap > 0 && n >= 4 &&
            joinAlongTangents(std::span<KRVPoint, 4>(points.data() + n - 4, 4),
                              std::span<KRVPoint, 4>(nextPiece, 4), gap)) {
            points.pop_back();
            return;
        }
        if (touching) {
            points.pop_back();
            return;
        }
        if (n >= 2) {
            // Both pieces bend to the middle of the gap, each keeping its end direction.
            const double dx = (end.x - start.x) / 2, dy = (end.y - start.y) / 2;
            KRVPoint& control = points[points.size() - 2];
            control = {control.x + dx, control.y + dy, 0};
            for (int i = 0; i < 2; ++i) {
                nextPiece[i].x -= dx;
                nextPiece[i].y -= dy;
            }
            points.pop_back();
        }
        return;
    }

    std::array<KRVPoint, 5> corner;
    std::size_t made = 0;
    if (KRVAngleBetweenRays(side.left ? 1 : 0, start, center, end) < 180) {
        unsigned long type = manager.cornerType();
        // A corner type the offset does not know joins as a bevel: appending nothing would
        // leave the chain a point short of its cubics.
        if (type != KRVMiterCorner && type != KRVRoundCorner)
            type = KRVBevelCorner;
        KRVMakeOffsetCornerCurve(corner, type, side.left, side.radius, center, start, end);
        made = type == KRVMiterCorner ? 5 : 2;
    } else {
        // The offset pieces overlap here: a short bevel bridges them and the overlap removal
        // cuts the loop it closes, finding it by the recorded index of start.
        manager.setIndex(long(points.size() - 1), center);
        KRVMakeOffsetCornerCurve(corner, KRVBevelCorner, side.left, side.radius, center, start,
                                 end);
        made = 2;
    }
    points.insert(points.end(), corner.begin(), corner.begin() + long(made));
    if (!nextPiece)
        points.push_back(points.front());
}

bool KRVCurves::isLeftSideThePoint(KRVPoint p) const
{
    const std::size_t n = m_curves.size();
    if (n < 2)
        return false;
    double nearest = std::numeric_limits<double>::infinity();
    KRVPoint chordStart, chordEnd;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const KRVBezierSegment piece = KRVAnchorSegment::pointsOf(*m_curves[k], *m_curves[k + 1]);
        KRVPoint from = piece[0];
        for (int i = 1; i <= sideTestChords; ++i) {
            const KRVPoint to = KRVCurvePointAtParameter(piece, i / double(sideTestChords));
            const double d = KRVDistanceFromPointToSegment(p, from, to);
            if (d < nearest) {
                nearest = d;
                chordStart = from;
                chordEnd = to;
            }
            from = to;
        }
    }
    return KRVOrientationOfPoints(chordStart, chordEnd, p) == 1;
}
