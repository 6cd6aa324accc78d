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

namespace {

// Points sampled on each curved piece to fit its offset: t = 0, 0.05, … 1.
constexpr int offsetSampleCount = 21;
// A fitted offset piece is good enough when no sample lies further from it than this share
// of the section's scale.
constexpr double offsetFitTolerance = 0.1;
// Step of the search for the parameter of least bend at which a piece is split.
constexpr double leastBendStep = 0.05;
// A piece is split at most this often (a 4096th of its parameter range): where the
// original turns back on itself the offset jumps by twice the distance, which no cubic
// fits however short it is made.
constexpr int maximumOffsetSplitDepth = 12;
// Shares of the distance: offset ends closer than the first are one point, ends closer than
// the second meet halfway, ends further apart are joined by a corner piece.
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
    if (KRVPointsCollinear(side.scale, piece[0], piece[1], piece[2]) &&
        KRVPointsCollinear(side.scale, piece[3], piece[2], piece[1])) {
        const double a = KRVNormalizeAngle(KRVAngleOfLine(piece[0], piece[3]) + side.sideAngle);
        for (std::size_t i = 0; i < 4; ++i)
            made[i] = KRVPointAtDistanceAndAngle(side.radius, a, piece[i]);
    } else {
        std::array<KRVPoint, offsetSampleCount> samples;
        for (int k = 0; k < offsetSampleCount; ++k) {
            const double t = k / double(offsetSampleCount - 1);
            const double a = KRVNormalizeAngle(
                offsetTangentRadians(guide, t) * KRVDegreesPerRadian + side.sideAngle);
            samples[k] =
                KRVPointAtDistanceAndAngle(side.radius, a, KRVCurvePointAtParameter(guide, t));
        }
        const double deviation = KRVFitCurveToPoints(guide, samples, made);
        if (deviation > offsetFitTolerance * side.scale && depth < maximumOffsetSplitDepth) {
            double t = 0.5;
            if (!KRVCurveParameterOfLeastBend(guide, t, leastBendStep))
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
    if (gap < joinedEndsShare * side.radius || gap == 0) {
        if (nextPiece)
            points.pop_back();
        return;
    }
    if (gap < meetingEndsShare * side.radius) {
        if (nextPiece && points.size() >= 2) {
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
