/*
 * Holds one line or cubic curve of a contour in two forms: the points as given (m_op) and the same
 * points rounded to a shared grid (m_p). Measuring mostly reads the rounded form, while cutting
 * starts from the given one. A change of points must be followed by new pole points and a stale
 * mark on the implicit form. Crossings are attached with addEdge, which keeps them in parameter
 * order; adjustmentWithEdges then cuts the segment at them and hands them over to the pieces.
 * Neighbours are found through the contour the segment belongs to.
 */
#include "boolean/bo/BOSegment.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/bo/BOMath.h"
#include "boolean/bo/BOVector.h"
#include "boolean/gb/GBSegmentPool.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineParameters.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// One value for all segments; the grid step is a thousandth of it.
double s_gridValue = 1.0;
// Counts the changes of the grid value: grid points rounded under another setting are not
// taken over.
std::uint64_t s_gridSetting = 0;

// The answers of the measures that have nothing to measure.
constexpr double segmentNoDistance = 100;
constexpr double segmentNoNearing = 100000;

// A parameter that rounds, to three places, into [0, 1].
bool isUsableParameter(double t)
{
    // The rounding lets a parameter stray slightly past an end: 1.0004 becomes 1 and passes,
    // 1.0006 becomes 1.001 and fails. NaN fails both comparisons.
    const double rounded = std::round(t * 1000) / 1000;
    return rounded >= 0 && rounded <= 1;
}

// A Bezier curve is never longer than its control polygon, so a polygon below the grid step proves
// that the curve is below it too.
double controlPolygonLength(std::span<const KRVPoint, 4> p)
{
    return KRVDistanceBetweenPoints(p[0], p[1]) + KRVDistanceBetweenPoints(p[1], p[2]) +
           KRVDistanceBetweenPoints(p[2], p[3]);
}

// Ascending, with values that are not numbers after all others, so that a broken crossing
// cannot upset the sort.
bool orderedBefore(double a, double b)
{
    return !std::isnan(a) && (std::isnan(b) || a < b);
}

// The same step gridPoint rounds to, so a piece shorter than this could collapse to one grid
// point.
double segmentGridStep()
{
    return 0.001 * s_gridValue;
}

} // namespace

double BOSegment::gridValue() noexcept
{
    return s_gridValue;
}

// Points already rounded are not touched; the new setting number marks them as stale. Setting the
// same value again keeps the number, so existing grid points stay reusable.
void BOSegment::setGridValue(double value)
{
    if (!std::isfinite(value) || value <= 0)
        throw KRVBooleanFailure("the grid value of the boolean engine must be a positive number");
    if (value != s_gridValue)
        ++s_gridSetting;
    s_gridValue = value;
}

namespace {
// std::round (halves away from zero, the sign of a zero kept) without the library call, which
// every segment made pays four times. Beyond 2^52 every double is whole already.
double roundHalfAway(double v) noexcept
{
    // The negated test also sends NaN this way. The cast below is defined only for values that fit
    // a 64-bit integer.
    if (!(std::abs(v) < 0x1p52))
        return std::round(v);
    // The cast cuts towards zero, so the part left over has the sign of v: -2.5 gives -2 and -0.5,
    // and the correction makes it -3.
    const double whole = static_cast<double>(static_cast<std::int64_t>(v));
    const double part = v - whole; // exact: both share v's binade or whole is 0
    // Added as numbers rather than chosen by branches, which the fractions mispredict half the
    // time.
    const double rounded =
        whole + static_cast<double>(part >= 0.5) - static_cast<double>(part <= -0.5);
    // Restores the sign where the sum is a plain zero: -0.3 gives 0 here and must return -0, as
    // std::round does.
    return std::copysign(rounded, v);
}
} // namespace

KRVPoint BOSegment::gridPoint(KRVPoint p) noexcept
{
    // Grid steps in one unit. With a grid value of 1, 1.2346 becomes 1234.6, then 1235, then
    // 1.235; with a value of 2 the step is 0.002.
    const double k = 1000 / s_gridValue;
    return {roundHalfAway(p.x * k) / k, roundHalfAway(p.y * k) / k, 0};
}

// The constructor indexes the points without a check, so the type and the count are settled here
// first. Points beyond the needed two or four are ignored. Ownership by shared_ptr matters as
// well: adjustmentWithEdges calls shared_from_this.
std::shared_ptr<BOSegment> BOSegment::make(std::span<const KRVPoint> points, std::uint64_t segType)
{
    const std::size_t needed = segType == CurveType ? 4 : 2;
    if (segType != CurveType && segType != LineType)
        throw KRVBooleanFailure("a boolean segment is a line or a cubic curve");
    if (points.size() < needed)
        throw KRVBooleanFailure("too few points for a boolean segment");
    // An operation makes and drops tens of thousands of segments of one size: they come from
    // the segment pool rather than the general heap.
    return std::allocate_shared<BOSegment>(GBSegmentPool<BOSegment>(), MadeHere{}, points, segType);
}

std::shared_ptr<BOSegment> BOSegment::makeLine(KRVPoint start, KRVPoint end)
{
    const std::array<KRVPoint, 2> points{start, end};
    return make(points, LineType);
}

std::shared_ptr<BOSegment> BOSegment::makeCurve(std::span<const KRVPoint, 4> points)
{
    return make(points, CurveType);
}

// Skips the rounding and stamps the grid points with the current setting. The caller must
// therefore pass points that were rounded under that setting, which chord checks before it comes
// here.
std::shared_ptr<BOSegment> BOSegment::makeLineOnGrid(KRVPoint start, KRVPoint end,
                                                     KRVPoint gridStart, KRVPoint gridEnd)
{
    return std::allocate_shared<BOSegment>(GBSegmentPool<BOSegment>(), MadeHere{}, start, end,
                                           gridStart, gridEnd);
}

// The straight line between the ends. Its grid ends are taken over while the setting is unchanged;
// otherwise they are rounded again from the given points. The contour is not passed on.
std::shared_ptr<BOSegment> BOSegment::chord() const
{
    if (m_gridSetting != s_gridSetting)
        return makeLine(m_op[0], m_op[3]);
    return makeLineOnGrid(m_op[0], m_op[3], m_p[0], m_p[3]);
}

BOSegment::BOSegment(MadeHere, std::span<const KRVPoint> points, std::uint64_t segType)
    : m_segType(static_cast<std::uint8_t>(segType))
{
    m_op[0] = points[0];
    m_op[1] = points[1];
    if (isCurve()) {
        m_op[2] = points[2];
        m_op[3] = points[3];
    } else {
        m_op[2] = m_op[3] = points[1];
    }
    // The order matters: the poles are evaluated on the rounded points, so these must exist first.
    roundToGrid();
    makePolePoints();
    setCoefficient();
}

BOSegment::BOSegment(MadeHere, KRVPoint start, KRVPoint end, KRVPoint gridStart, KRVPoint gridEnd)
    : m_gridSetting(s_gridSetting), m_p{gridStart, gridEnd, gridEnd, gridEnd}, m_op{start, end, end,
                                                                                    end}
{
}

BOSegment::~BOSegment() = default;

// Starts from m_op each time, so repeated calls do not add up rounding errors, and records the
// setting that chord later compares.
void BOSegment::roundToGrid() noexcept
{
    m_gridSetting = s_gridSetting;
    if (isCurve()) {
        for (std::size_t i = 0; i < 4; ++i)
            m_p[i] = gridPoint(m_op[i]);
        return;
    }
    // A line's inner points are its end.
    m_p[0] = gridPoint(m_op[0]);
    m_p[1] = m_p[2] = m_p[3] = gridPoint(m_op[3]);
}

// Built from the grid points, so that the poles belong to them, and only then given the original
// points. Crossings are not carried over: the copy starts without edges.
std::shared_ptr<BOSegment> BOSegment::copy() const
{
    const std::array<KRVPoint, 4> grid =
        isCurve() ? m_p : std::array{m_p[0], m_p[3], m_p[3], m_p[3]};
    auto segment = make(grid, m_segType);
    segment->m_bounds = m_bounds;
    segment->takeContourOf(*this);
    segment->m_op = m_op;
    segment->m_alive = m_alive;
    // Rounded afresh from grid points, which are on the grid of their own setting only.
    segment->m_gridSetting = m_gridSetting;
    return segment;
}

// The given points are transformed and the grid points derived from them, so the result lies on
// the grid again. m_bounds is not recomputed here.
void BOSegment::transformWithTransform(const pf::AffineTransform& transform)
{
    for (KRVPoint& p : m_op)
        p = KRVTransformPoint(transform, p);
    roundToGrid();
    makePolePoints();
    setCoefficient();
}

// Both forms are turned round together so that they keep describing one segment. For a line the
// inner points must be set to the new end again. A pole at parameter 0.2 now belongs at 0.8, which
// is why the poles are made anew.
void BOSegment::reverse()
{
    for (auto* points : {&m_op, &m_p}) {
        std::swap((*points)[0], (*points)[3]);
        if (isCurve())
            std::swap((*points)[1], (*points)[2]);
        else
            (*points)[1] = (*points)[2] = (*points)[3];
    }
    makePolePoints();
    setCoefficient();
}

void BOSegment::setMyVector(const std::weak_ptr<BOVector>& vector, BOVector* raw) noexcept
{
    m_myVector = vector;
    m_vector = raw;
}

// Copies both references to the contour together, so that they keep naming the same one.
void BOSegment::takeContourOf(const BOSegment& segment) noexcept
{
    m_myVector = segment.m_myVector;
    m_vector = segment.m_vector;
}

// For callers that cannot go on without a contour. Those that can, such as scale and isContainP,
// test the pointer themselves and answer 0 or false.
const BOVector& BOSegment::contour() const
{
    const BOVector* vector = myVectorPointer();
    if (!vector)
        throw KRVBooleanFailure("rudo");
    return *vector;
}

// Without a contour the scale is 0, which makes the tolerances of isEqualTo and the piece margin
// of splitAtEdges 0 too.
double BOSegment::scale() const
{
    const BOVector* vector = myVectorPointer();
    return vector ? vector->scale() : 0;
}

bool BOSegment::isMyArea(const BOArea* area) const
{
    const BOVector* vector = myVectorPointer();
    // The test of area keeps a contour without an area from matching a null argument.
    return vector && area && vector->myAreaPointer() == area;
}

void BOSegment::noteNearMeeting(const BOSegment& other) const
{
    for (const BOSegment* s : {this, &other})
        if (const BOVector* vector = s->myVectorPointer())
            if (const BOArea* area = vector->myAreaPointer())
                area->noteNearMeeting();
}

bool BOSegment::isContainP(KRVPoint p) const
{
    const BOVector* vector = myVectorPointer();
    const BOArea* area = vector ? vector->myAreaPointer() : nullptr;
    return area && area->isContainsPoint(p);
}

// Evaluated on the rounded points, like paraAtPoint and tangentAtPara. The twins named original
// read m_op instead. A line gives the same tangent angle for every t.
KRVPoint BOSegment::pointAtPara(double t) const noexcept
{
    if (isCurve())
        return KRVCurvePointAtParameter(m_p, t);
    return KRVPointAtRatio(t, m_p[0], m_p[3]);
}

KRVPoint BOSegment::originalPointAtPara(double t) const noexcept
{
    if (isCurve())
        return KRVCurvePointAtParameter(m_op, t);
    return KRVPointAtRatio(t, m_op[0], m_op[3]);
}

double BOSegment::paraAtPoint(KRVPoint p) const noexcept
{
    if (isCurve())
        return KRVBezierInverseParameter(m_p, p);
    return KRVParameterOfPointOnLine(m_p[0], m_p[3], p);
}

double BOSegment::tangentAtPara(double t) const noexcept
{
    if (isCurve())
        return BOMath::tangentAtBezierPointer(m_p, t);
    return std::atan2(m_p[3].y - m_p[0].y, m_p[3].x - m_p[0].x);
}

double BOSegment::originalTangentAtPara(double t) const noexcept
{
    if (isCurve())
        return BOMath::tangentAtBezierPointer(m_op, t);
    return std::atan2(m_op[3].y - m_op[0].y, m_op[3].x - m_op[0].x);
}

double BOSegment::length() const noexcept
{
    double sum = 0;
    KRVPoint previous = pointAtPara(0);
    // Adds up twenty chords. The limit lies a little above 1 because repeated adding of 0.05 may
    // overshoot 1 by a rounding error, and the last chord would then be lost. A curve comes out no
    // longer than it is, apart from rounding.
    for (double t = 0.05; t < 1.001; t += 0.05) {
        const KRVPoint current = pointAtPara(t);
        sum += KRVDistanceBetweenPoints(previous, current);
        previous = current;
    }
    return sum;
}

double BOSegment::distanceFromPoint(KRVPoint p) const noexcept
{
    if (isCurve()) {
        bool ok = true;
        const double t = KRVBezierFootParameter(m_p, ok, p);
        return ok ? KRVDistanceBetweenPoints(p, pointAtPara(t)) : segmentNoDistance;
    }
    // Measured to the endless line through the ends, not to the stretch between them: a point far
    // past an end can still have distance 0. Callers that care about the ends must compare them
    // separately, as isEqualTo does.
    const BOCoefficient line = lineCoefficient();
    const double norm = std::hypot(line.x, line.y);
    if (!(norm > 0))
        return segmentNoDistance;
    return std::abs(coeffyAtPoint(p)) / norm;
}

double BOSegment::nearingAtPoint(KRVPoint p) const noexcept
{
    if (isCurve()) {
        // On the curve, one parameter gives both p.x and p.y. The answer is the smallest gap
        // between a parameter found from x and one found from y: 0.3 and 0.7 against 0.32 give
        // 0.02. If either side has no usable root, the large fallback stays.
        std::array<double, 3> tx{}, ty{};
        const int nx = KRVBezierRootsForX(true, m_p, tx, p.x);
        const int ny = KRVBezierRootsForY(true, m_p, ty, p.y);
        double best = segmentNoNearing;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                if (isUsableParameter(tx[i]) && isUsableParameter(ty[j]))
                    best = std::min(best, std::abs(tx[i] - ty[j]));
        return best;
    }
    // Along the longer axis the parameter is well defined also for a horizontal or vertical
    // line; across, the distance from the line over its length stands for the gap.
    const double dx = m_p[3].x - m_p[0].x, dy = m_p[3].y - m_p[0].y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
        return segmentNoNearing;
    const double t = std::abs(dx) >= std::abs(dy) ? (p.x - m_p[0].x) / dx : (p.y - m_p[0].y) / dy;
    if (!isUsableParameter(t))
        return segmentNoNearing;
    // The implicit value is the distance times the length, so it is divided by the length twice:
    // distance 0.5 on a line of length 10 gives 5 / 100 = 0.05, comparable with a parameter gap.
    return std::abs(coeffyAtPoint(p)) / (length * length);
}

// Only marks the implicit form as stale; curveCoefficient works it out at the next request. It has
// to be called after every change of m_p. A line has no stored form to mark.
void BOSegment::setCoefficient() noexcept
{
    if (m_curve)
        m_curve->coeffyMade = false;
}

// The counterpart of the placement new in makePolePoints: the memory came from the pool, so a
// plain delete would return it to the wrong place.
void BOSegment::DropCurveForm::operator()(CurveForm* form) const noexcept
{
    form->~CurveForm();
    GBSegmentPool<CurveForm>().deallocate(form, 1);
}

const BOCoefficient& BOSegment::curveCoefficient() const noexcept
{
    // For curves only: a line has no CurveForm, and this would follow a null pointer. For a curve
    // the constructor has already made one through makePolePoints.
    CurveForm& form = *m_curve;
    if (!form.coeffyMade) {
        form.coeffy = KRVBezierImplicitCoefficients(m_p);
        form.coeffyMade = true;
    }
    return form.coeffy;
}

// Zero on the line or implicit curve, with the sign telling the side. The value is not a distance:
// distanceFromPoint has to divide a line's by the norm first.
double BOSegment::coeffyAtPoint(KRVPoint p) const noexcept
{
    if (isCurve())
        return KRVImplicitValue(curveCoefficient(), p);
    const BOCoefficient f = lineCoefficient();
    return f.x * p.x + f.y * p.y + f.c;
}

std::size_t BOSegment::makePolePoints()
{
    if (!isCurve())
        return 0;
    // The form is allocated once and refilled on later calls, so the count has to start from 0
    // again.
    if (!m_curve)
        m_curve.reset(new (GBSegmentPool<CurveForm>().allocate(1)) CurveForm());
    auto& poles = m_curve->polePoints;
    std::size_t& made = m_curve->poleCount;
    made = 0;
    // One pass for each axis direction. Between neighbouring poles x and y each run one way only,
    // which is what boundsFrom relies on.
    for (const auto& [a, b] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}}) {
        double parameters[2] = {-1, -1};
        const int answer =
            KRVBezierParallelTangentParameters(m_p, parameters[0], parameters[1], a, b);
        // An answer of 1 means two parameters and 0 means one; other answers mean none. Parameters
        // outside [0, 1] are dropped below, since they lie off the segment.
        const int count = answer == 1 ? 2 : answer == 0 ? 1 : 0;
        for (int i = 0; i < count; ++i) {
            const double t = parameters[i];
            if (t >= 0 && t <= 1 && made < poles.size())
                poles[made++] = {t, BOMath::xCoordinateFromBezierPointer(m_p, t),
                                 BOMath::yCoordinateFromBezierPointer(m_p, t)};
        }
    }
    return made;
}

// The extremes of a stretch lie at its ends or at poles within it, so these points are enough.
// With poles at 0.1 and 0.5, the stretch from 0.2 to 0.6 takes in only the second and count
// becomes 3. t0 must not exceed t1, or no pole is taken in.
KRVRect BOSegment::boundsFrom(double t0, double t1, long& count) const noexcept
{
    std::array<KRVPoint, 6> points{pointAtPara(t0), pointAtPara(t1)};
    count = 2;
    for (const PolePoint& pole : polePoints())
        if (pole.t >= t0 && pole.t <= t1 && count < 6)
            points[count++] = {pole.x, pole.y, 0};
    return KRVBoundsOfPoints(points.data(), static_cast<unsigned int>(count));
}

void BOSegment::makeBoundsWithMargin(double margin) noexcept
{
    if (!isCurve()) {
        // A line's box is its ends'.
        const double left = std::min(m_p[0].x, m_p[3].x), bottom = std::min(m_p[0].y, m_p[3].y);
        // The margin counts twice in the size because the origin has moved out by one: x from 1 to
        // 4 with margin 0.5 gives left 0.5 and width 4.
        m_bounds = {left - margin, bottom - margin,
                    std::max(m_p[0].x, m_p[3].x) - left + 2 * margin,
                    std::max(m_p[0].y, m_p[3].y) - bottom + 2 * margin};
        return;
    }
    long count = 0;
    setBounds(KRVInsetRect(boundsFrom(0, 1, count), -margin, -margin));
}

bool BOSegment::isEqualTo(const BOSegment& other, bool reverse) const noexcept
{
    // The tolerances follow the scale of this segment's contour, not the other's. At scale 1 the
    // ends may differ by 0.002, the middles by 0.004 and the control points by 0.05.
    const double s = scale();
    const float tolEnd = static_cast<float>(0.002 * s);
    const float tolCtrl = static_cast<float>(0.05 * s);
    const auto sameEnds = [reverse](const BOSegment& a, const BOSegment& b, float tolerance) {
        if (reverse)
            return KRVEqualPointsWithTolerance(tolerance, a.m_p[0], b.m_p[3]) &&
                   KRVEqualPointsWithTolerance(tolerance, a.m_p[3], b.m_p[0]);
        return KRVEqualPointsWithTolerance(tolerance, a.m_p[0], b.m_p[0]) &&
               KRVEqualPointsWithTolerance(tolerance, a.m_p[3], b.m_p[3]);
    };

    if (m_segType == other.m_segType) {
        if (!sameEnds(*this, other, tolEnd))
            return false;
        if (!isCurve())
            return true;
        // Control points that agree roughly leave the curves up to that far apart: a thin
        // lens between two crossings near a shared tangent is no shared piece, and their
        // middles tell it.
        if (!KRVEqualPointsWithTolerance(2 * tolEnd, pointAtPara(0.5), other.pointAtPara(0.5)))
            return false;
        if (reverse)
            return KRVEqualPointsWithTolerance(tolCtrl, m_p[1], other.m_p[2]) &&
                   KRVEqualPointsWithTolerance(tolCtrl, m_p[2], other.m_p[1]);
        return KRVEqualPointsWithTolerance(tolCtrl, m_p[1], other.m_p[1]) &&
               KRVEqualPointsWithTolerance(tolCtrl, m_p[2], other.m_p[2]);
    }

    // A line can equal a curve that is flat enough: four points of the curve must lie within 0.01
    // of it, whatever the scale. As that distance is to the endless line, the ends are compared as
    // well.
    const BOSegment& line = isCurve() ? other : *this;
    const BOSegment& curve = isCurve() ? *this : other;
    for (const double t : {0.0, 0.33, 0.66, 1.0})
        if (!(line.distanceFromPoint(curve.pointAtPara(t)) < 0.01))
            return false;
    return sameEnds(line, curve, tolCtrl);
}

bool BOSegment::isParallelTo(const BOSegment& other) const noexcept
{
    if (isCurve())
        return KRVCoefficientsProportional(coeffy(), other.coeffy(), 0.96, 1.042);
    if (m_segType != LineType)
        return false;
    // Signed distances: a segment that crosses the line with its ends at equal distances on
    // both sides is not on it.
    const BOCoefficient line = lineCoefficient();
    const double norm = std::hypot(line.x, line.y);
    if (!(norm > 0))
        return false;
    const double d0 = coeffyAtPoint(other.m_p[0]) / norm;
    const double d3 = coeffyAtPoint(other.m_p[3]) / norm;
    // The drift of the distance over the other's length. Over length 10, distances 0 and 0.0005
    // give 0.00005 and pass; 0 and 0.002 give 0.0002 and fail. A constant offset passes too. If
    // the other's ends coincide, 0 / 0 is NaN and the answer is false.
    return std::abs(d0 - d3) / KRVDistanceBetweenPoints(other.m_p[0], other.m_p[3]) < 1e-4;
}

std::size_t BOSegment::indexInContour(const BOVector& vector, const BOSegment& segment) const
{
    const long index = vector.indexOfSegment(segment);
    // Checked before the cast, which would turn a negative index into a huge one.
    if (index == KRVNotFound)
        throw KRVBooleanFailure("rudo");
    return static_cast<std::size_t>(index);
}

// Wraps round from the last segment to the first, and does not look at alive. The walks that skip
// dead segments are next and before.
std::shared_ptr<BOSegment> BOSegment::nextSegment(const BOSegment& segment) const
{
    const BOVector& vector = contour();
    const std::size_t i = indexInContour(vector, segment);
    return vector.segmentAtIndex(i + 1 == vector.countOfSegments() ? 0 : i + 1);
}

std::shared_ptr<BOSegment> BOSegment::beforeSegment(const BOSegment& segment) const
{
    const BOVector& vector = contour();
    const std::size_t i = indexInContour(vector, segment);
    return vector.segmentAtIndex(i == 0 ? vector.countOfSegments() - 1 : i - 1);
}

std::shared_ptr<BOSegment> BOSegment::nextAlive(bool forwards) const
{
    // Bounded by the contour's length: a contour without an alive segment fails instead of
    // walking round for ever.
    const BOVector& vector = contour();
    const std::size_t n = vector.countOfSegments();
    std::size_t i = indexInContour(vector, *this);
    // The last of the n steps comes back to the starting segment, so a segment that is the only
    // one alive is its own neighbour.
    for (std::size_t step = 0; step < n; ++step) {
        i = forwards ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
        const auto& segment = vector.segmentAtIndex(i);
        if (segment->alive())
            return segment;
    }
    throw KRVBooleanFailure("rudo");
}

std::shared_ptr<BOSegment> BOSegment::next() const
{
    return nextAlive(true);
}

std::shared_ptr<BOSegment> BOSegment::before() const
{
    return nextAlive(false);
}

// The list is made with the first crossing and sorted again after each further one, because
// splitAtEdges walks it in order. Crossings with equal parameters keep the order in which they
// were added.
void BOSegment::addEdge(const std::shared_ptr<BOEdge>& edge)
{
    if (!m_edges)
        m_edges = std::make_unique<std::vector<std::shared_ptr<BOEdge>>>();
    m_edges->push_back(edge);
    if (m_edges->size() > 1)
        sortEdges();
}

const std::vector<std::shared_ptr<BOEdge>>& BOSegment::noEdges() noexcept
{
    static const std::vector<std::shared_ptr<BOEdge>> none;
    return none;
}

void BOSegment::sortEdges()
{
    if (!m_edges)
        return;
    std::stable_sort(m_edges->begin(), m_edges->end(), [](const auto& a, const auto& b) {
        return orderedBefore(a->para(), b->para());
    });
}

// Replaces the parameter order until sortEdges runs again, which the next addEdge brings about if
// it leaves more than one edge.
void BOSegment::sortEdgesByXCod()
{
    if (!m_edges)
        return;
    std::stable_sort(m_edges->begin(), m_edges->end(), [](const auto& a, const auto& b) {
        return orderedBefore(a->cross().x, b->cross().x);
    });
}

// Lowers the count, not below 0, and leaves the edge in the list; firstCountingEdge and
// countingEdges pass over it once the count is 0. deleteEdge is the one that takes it out.
void BOSegment::removeEdge(BOEdge& edge) noexcept
{
    if (edge.refCount() > 0)
        edge.setRefCount(edge.refCount() - 1);
}

void BOSegment::deleteEdge(const BOEdge& edge)
{
    if (m_edges)
        std::erase_if(*m_edges, [&](const auto& e) { return e.get() == &edge; });
}

std::shared_ptr<BOEdge> BOSegment::firstEdge() const
{
    return edges().empty() ? nullptr : edges().front();
}

std::shared_ptr<BOEdge> BOSegment::lastEdge() const
{
    return edges().empty() ? nullptr : edges().back();
}

std::shared_ptr<BOEdge> BOSegment::firstCountingEdge() const
{
    const auto& all = edges();
    const auto found =
        std::find_if(all.begin(), all.end(), [](const auto& e) { return e->refCount() != 0; });
    return found == all.end() ? nullptr : *found;
}

long BOSegment::countingEdges() const noexcept
{
    const auto& all = edges();
    return std::count_if(all.begin(), all.end(), [](const auto& e) { return e->refCount() != 0; });
}

std::shared_ptr<BOSegment> BOSegment::makePiece(std::span<const KRVPoint> points,
                                                double margin) const
{
    auto piece = make(points, m_segType);
    piece->takeContourOf(*this);
    piece->makeBoundsWithMargin(margin);
    return piece;
}

namespace {
// Moves the crossing over to the piece by linking both ways. The segment being cut still lists it.
void endPieceWithEdge(const std::shared_ptr<BOSegment>& piece, const std::shared_ptr<BOEdge>& edge)
{
    piece->addEdge(edge);
    edge->setMySeg(piece);
}

// Where a crossing goes that falls on the near end of what is left: onto the piece that
// ends there, or, before any piece, to the contour.
void keepWithPieceBefore(std::vector<std::shared_ptr<BOSegment>>& pieces,
                         std::vector<std::shared_ptr<BOEdge>>& atStart,
                         const std::shared_ptr<BOEdge>& edge)
{
    if (pieces.empty())
        atStart.push_back(edge);
    else
        endPieceWithEdge(pieces.back(), edge);
}
} // namespace

std::vector<std::shared_ptr<BOSegment>>
BOSegment::adjustmentWithEdges(std::vector<std::shared_ptr<BOEdge>>& atStart) const
{
    // With nothing to cut, the segment itself is returned, not a copy, so changes to the result
    // change this segment.
    if (edgeCount() == 0)
        return {std::const_pointer_cast<BOSegment>(shared_from_this())};
    return isCurve() ? adjustmentWithEdgesInCurveType(atStart)
                     : adjustmentWithEdgesInLineType(atStart);
}

// For callers without a place for crossings at the very start: they go onto the first piece, which
// begins there. The list of pieces is never empty.
std::vector<std::shared_ptr<BOSegment>> BOSegment::adjustmentWithEdges() const
{
    std::vector<std::shared_ptr<BOEdge>> atStart;
    auto pieces = adjustmentWithEdges(atStart);
    for (const auto& edge : atStart)
        endPieceWithEdge(pieces.front(), edge);
    return pieces;
}

// Cuts from the start towards the end, so the edges must be in parameter order. The cutter
// shortens the caller's vector that rest refers to, and each call sees what the cuts before it
// left. A line from 0 to 10 with crossings at parameters 0, 0.4 and 1 puts the first into atStart
// and gives the pieces 0 to 4 and 4 to 10, ending with the second and third.
std::vector<std::shared_ptr<BOSegment>>
BOSegment::splitAtEdges(std::vector<std::shared_ptr<BOEdge>>& atStart, const Cutter& cut,
                        const std::vector<KRVPoint>& rest) const
{
    const double margin = scale() * 0.001;
    std::vector<std::shared_ptr<BOSegment>> pieces;
    bool finished = false;
    std::vector<KRVPoint> piece;
    for (const auto& edge : edges()) {
        // Once the end is reached nothing is left to cut, so later crossings join the last piece.
        if (finished) {
            endPieceWithEdge(pieces.back(), edge);
            continue;
        }
        switch (cut(*edge, piece)) {
        case CutPlace::FarEnd:
            pieces.push_back(makePiece(rest, margin));
            endPieceWithEdge(pieces.back(), edge);
            finished = true;
            break;
        case CutPlace::NearEnd:
            keepWithPieceBefore(pieces, atStart, edge);
            break;
        case CutPlace::Inside:
            pieces.push_back(makePiece(piece, margin));
            endPieceWithEdge(pieces.back(), edge);
            break;
        }
    }
    // What remains after the last cut is a piece as well; it has no crossing at its end.
    if (!finished)
        pieces.push_back(makePiece(rest, margin));
    return pieces;
}

std::vector<std::shared_ptr<BOSegment>>
BOSegment::adjustmentWithEdgesInLineType(std::vector<std::shared_ptr<BOEdge>>& atStart) const
{
    const double step = segmentGridStep();
    std::vector<KRVPoint> rest{m_op[0], m_op[3]};
    return splitAtEdges(
        atStart,
        [&](const BOEdge& edge, std::vector<KRVPoint>& piece) {
            // The parameter refers to the whole line, so the point is taken from m_op and not from
            // what is left.
            const KRVPoint p = originalPointAtPara(edge.para());
            // Tested before the near end, so a line shorter than the step becomes one piece. The
            // negated comparison sends a NaN point here too.
            if (!(KRVDistanceBetweenPoints(p, rest[1]) >= step))
                return CutPlace::FarEnd;
            if (KRVDistanceBetweenPoints(rest[0], p) < step)
                return CutPlace::NearEnd;
            piece = {rest[0], p};
            rest[0] = p;
            return CutPlace::Inside;
        },
        rest);
}

std::vector<std::shared_ptr<BOSegment>>
BOSegment::adjustmentWithEdgesInCurveType(std::vector<std::shared_ptr<BOEdge>>& atStart) const
{
    const double step = segmentGridStep();
    std::vector<KRVPoint> rest(m_op.begin(), m_op.end());
    bool whole = true; // nothing cut off yet: an edge's own para holds on what is left
    return splitAtEdges(
        atStart,
        [&](const BOEdge& edge, std::vector<KRVPoint>& piece) {
            const std::span<const KRVPoint, 4> left(rest.data(), 4);
            // After a cut the remainder runs from 0 to 1 again: cut at 0.5, a crossing at 0.75 of
            // the whole lies at 0.5 of the rest. Its parameter is therefore found again from the
            // crossing point.
            const double x = whole ? edge.para() : KRVBezierInverseParameter(left, edge.cross());
            std::array<KRVPoint, 7> halves{rest[0], rest[1], rest[2], rest[3]};
            // The seven points hold both halves, which share the point at index 3; that is why the
            // second span starts there.
            const bool split = KRVSplitCurveAtParameter(halves, x);
            const std::span<const KRVPoint, 4> first(halves.data(), 4),
                second(halves.data() + 3, 4);
            // A refused split lies within single-precision epsilon of an end; so does a half
            // shorter than the grid step.
            if (split ? controlPolygonLength(second) < step : !(x <= 0.5))
                return CutPlace::FarEnd;
            if (split ? controlPolygonLength(first) < step : x <= 0.5)
                return CutPlace::NearEnd;
            piece.assign(first.begin(), first.end());
            rest.assign(second.begin(), second.end());
            whole = false;
            return CutPlace::Inside;
        },
        rest);
}

void BOSegment::addjustForCutoff(std::vector<std::shared_ptr<BOSegment>>& pieces)
{
    if (edgeCount() == 0)
        return;
    // The pieces are laid from left to right, each starting where the one before it ended, so the
    // order by x is needed here and not the one by parameter.
    sortEdgesByXCod();
    KRVPoint start{0, 0, 0};
    for (const auto& edge : edges()) {
        auto piece = makeLine(start, edge->cross());
        piece->takeContourOf(*this);
        endPieceWithEdge(piece, edge);
        pieces.push_back(piece);
        start = edge->cross();
    }
    // Runs on 100 units to the right of the last crossing and ends in a new edge. Crossings at x 3
    // and 7 give pieces from 0 to 3, 3 to 7 and 7 to 107.
    const KRVPoint end{start.x + 100, start.y, 0};
    auto last = makeLine(start, end);
    last->takeContourOf(*this);
    last->addEdge(std::make_shared<BOEdge>(end, last));
    pieces.push_back(last);
}
