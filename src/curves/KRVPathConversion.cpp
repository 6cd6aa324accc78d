/*
 * Turns Bezier paths into the program's own outlines: boxed point lists, vertex lists and anchor
 * curves. Each conversion is one pass over the path's elements, and the variants differ in whether
 * curves are flattened first, how closing is recognised and what a later move means. The
 * flattening variants go through a temporary change of the class-wide default flatness. The point
 * and vertex conversions compare coordinates exactly, whereas the anchor conversion allows a small
 * tolerance.
 */
#include "curves/KRVPathConversion.h"

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVValueBoxing.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

using ElementType = pf::BezierPath::ElementType;
using ElementPoints = std::array<QPointF, 3>;

// Two points within this (single precision, strict, in x and in y) are one point to the
// anchor conversion.
constexpr float nearTolerance = 0.01f;

// Exact on purpose of the closing tests: a run that ends a hair away from the start counts as
// open.
bool sameCoordinates(KRVPoint a, KRVPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// The class-wide default flatness set for the lifetime of the guard, the remembered value
// put back at its end.
class DefaultFlatnessScope {
public:
    // The old default is read in the initialiser, before the body replaces it; swapping the two
    // would lose it.
    explicit DefaultFlatnessScope(double flatness) : m_remembered(pf::BezierPath::defaultFlatness())
    {
        pf::BezierPath::setDefaultFlatness(flatness);
    }
    ~DefaultFlatnessScope() { pf::BezierPath::setDefaultFlatness(m_remembered); }
    // A copy would put the remembered value back a second time, possibly over a newer setting.
    DefaultFlatnessScope(const DefaultFlatnessScope&) = delete;
    DefaultFlatnessScope& operator=(const DefaultFlatnessScope&) = delete;

private:
    double m_remembered;
};

pf::BezierPath flattened(const pf::BezierPath& path, double flatness)
{
    // The flattening call takes no flatness and works from the class-wide default, so the guard
    // must live until the result is built. Other code that reads the default meanwhile sees this
    // value too.
    const DefaultFlatnessScope scope(flatness);
    return path.bezierPathByFlatteningPath();
}

// The points of the elements, boxed: a move's and a line's point, a curve's three points,
// the first point for a close; with stopAtReturn, up to a line that returns exactly to the
// first point.
QVariantList elementPoints(const pf::BezierPath& path, bool stopAtReturn)
{
    QVariantList points;
    KRVPoint start;
    ElementPoints e;
    for (long i = 0; i < path.elementCount(); ++i) {
        switch (path.elementAtIndex(i, e)) {
        case ElementType::MoveTo:
            // Later moves do not change the start, so a close in a later subpath also appends the
            // first point of the whole path.
            if (i == 0)
                start = KRVPointFromQPointF(e[0]);
            points.append(KRVValueWithPoint(KRVPointFromQPointF(e[0])));
            break;
        case ElementType::LineTo:
            points.append(KRVValueWithPoint(KRVPointFromQPointF(e[0])));
            // Tested after appending, so the repeated start is the list's last point: (0,0),
            // (4,0), (4,4), (0,0) gives four points. Elements after the return are dropped.
            if (stopAtReturn && sameCoordinates(KRVPointFromQPointF(e[0]), start))
                return points;
            break;
        case ElementType::CurveTo:
            for (QPointF p : e)
                points.append(KRVValueWithPoint(KRVPointFromQPointF(p)));
            break;
        case ElementType::ClosePath:
            points.append(KRVValueWithPoint(start));
            break;
        }
    }
    return points;
}

} // namespace

QVariantList KRVConversionToPoints(const pf::BezierPath& path)
{
    // Curves stay unflattened here, so their control points stand in the list beside the points on
    // the path.
    return elementPoints(path, false);
}

QVariantList KRVConversionToPointsWithFlatness(const pf::BezierPath& path, double flatness)
{
    return elementPoints(flattened(path, flatness), true);
}

std::shared_ptr<KRVVertexes> KRVConversionToVertexesWithFlatness(const pf::BezierPath& path,
                                                                 double flatness)
{
    const pf::BezierPath flat = flattened(path, flatness);
    auto vertexes = std::make_shared<KRVVertexes>();
    // The start, the last point appended and the point reached but not yet appended, which
    // the next line drops when it lies on the straight run from the last appended point.
    KRVPoint start, last;
    // Example: for (0,0), (5,0), (10,0), (10,10), (0,0), the move appends (0,0); (5,0) waits and
    // is replaced by (10,0), which lies on the same line; (10,10) turns off, so (10,0) is
    // appended; the return appends (10,10) and closes. Three vertexes remain.
    std::optional<KRVPoint> pending;
    const auto appendPending = [&] {
        if (pending)
            vertexes->appendPoint(*pending);
        pending.reset();
    };
    ElementPoints e;
    for (long i = 0; i < flat.elementCount(); ++i) {
        const ElementType type = flat.elementAtIndex(i, e);
        const KRVPoint c = KRVPointFromQPointF(e[0]);
        switch (type) {
        case ElementType::MoveTo:
            if (i == 0)
                start = c;
            // A later subpath: the run before ends with its pending point, and a new run
            // starts at the move.
            appendPending();
            vertexes->appendPoint(c);
            last = c;
            break;
        case ElementType::LineTo:
            // The closing point is not appended again, since the closed flag stands for it; the
            // waiting point before it still has to be.
            if (sameCoordinates(c, start)) {
                appendPending();
                vertexes->setIsPathClosed(true);
                return vertexes;
            }
            // Measured from the last appended point, not from a dropped one. When the run bends,
            // the waiting point is its corner and becomes the base of the next run.
            if (pending && !KRVNSPointsCollinear(KRVPointToNSPoint(c), KRVPointToNSPoint(*pending),
                                                 KRVPointToNSPoint(last), flatness)) {
                vertexes->appendPoint(*pending);
                last = *pending;
            }
            pending = c;
            break;
        // Flattening has replaced the curves by lines, so there is nothing to do.
        case ElementType::CurveTo:
            break;
        case ElementType::ClosePath:
            appendPending();
            vertexes->setIsPathClosed(true);
            return vertexes;
        }
    }
    // An open path's end point is still waiting at this time and would otherwise be lost.
    appendPending();
    return vertexes;
}

std::shared_ptr<KRVVertexes> KRVConversionToVertexesOfCompositeCurvePath(const pf::BezierPath& path)
{
    auto vertexes = std::make_shared<KRVVertexes>();
    // No start seen yet: the platform-point no-point value, which no path coordinate equals.
    KRVPoint start = KRVMakePoint(KRVNoNSPoint.x, KRVNoNSPoint.y);
    bool started = false;
    ElementPoints e;
    for (long i = 0; i < path.elementCount(); ++i) {
        const ElementType type = path.elementAtIndex(i, e);
        const KRVPoint c = KRVPointFromQPointF(e[0]);
        switch (type) {
        case ElementType::MoveTo:
            if (sameCoordinates(c, start)) {
                vertexes->setIsPathClosed(true);
                return vertexes;
            }
            // Later moves add no vertex, so pieces that each begin with a move are joined into one
            // list. A move or line back to the start closes it and ends the pass.
            if (!started) {
                vertexes->appendPoint(c);
                start = c;
                started = true;
            }
            break;
        case ElementType::LineTo:
            if (sameCoordinates(c, start)) {
                vertexes->setIsPathClosed(true);
                return vertexes;
            }
            vertexes->appendPoint(c);
            break;
        case ElementType::CurveTo:
            // Both control points and the end are appended as plain vertexes. The end is not
            // compared with the start, so a curve returning there leaves that point in the list.
            for (QPointF p : e)
                vertexes->appendPoint(KRVPointFromQPointF(p));
            break;
        case ElementType::ClosePath:
            vertexes->setIsPathClosed(true);
            break;
        }
    }
    return vertexes;
}

std::shared_ptr<KRVCurves> KRVConversionToCurvesOfCompositeCurvePath(const pf::BezierPath& path)
{
    auto curves = std::make_shared<KRVCurves>();
    const auto isNear = [](KRVPoint a, KRVPoint b) {
        return KRVEqualPointsWithTolerance(nearTolerance, a, b);
    };
    KRVPoint first = KRVNoPoint, last = KRVNoPoint;
    const auto count = static_cast<std::uint32_t>(path.elementCount());
    ElementPoints e;
    for (std::uint32_t i = 0; i < count; ++i) {
        switch (path.elementAtIndex(i, e)) {
        case ElementType::MoveTo: {
            const KRVPoint c = KRVPointFromQPointF(e[0]);
            // A final move draws nothing and would leave a stray anchor. A move close to the point
            // just reached, say 10.005 after 10, merely continues the outline and would double its
            // anchor.
            if (i + 1 == count || isNear(c, last))
                break;
            // KRVNoPoint in last means that nothing has been reached yet, so first stays the start
            // of the first subpath and closing is judged against it.
            if (KRVEqualPoints(last, KRVNoPoint))
                first = c;
            last = c;
            curves->appendAnchor(KRVAnchor::anchorWithPoint(c));
            break;
        }
        case ElementType::LineTo: {
            const KRVPoint c = KRVPointFromQPointF(e[0]);
            last = c;
            // Returning to the first anchor sets the flag instead of adding a duplicate, and ends
            // the conversion.
            if (isNear(c, first)) {
                curves->setIsPathClosed(true);
                return curves;
            }
            curves->appendAnchor(KRVAnchor::anchorWithPoint(c));
            break;
        }
        case ElementType::CurveTo: {
            const KRVPoint control1 = KRVPointFromQPointF(e[0]),
                           control2 = KRVPointFromQPointF(e[1]), end = KRVPointFromQPointF(e[2]);
            last = end;
            // The curve's first control point belongs to the anchor it leaves, its second to the
            // one it reaches. The null tests below cover a curve with no anchor before it.
            const std::shared_ptr<KRVAnchor> previous = curves->anchorAtIndex(curves->lastIndex());
            if (isNear(end, first)) {
                // The curve closes the outline onto the first anchor.
                if (previous)
                    previous->setControl2Point(control1);
                if (const std::shared_ptr<KRVAnchor> head = curves->anchorAtIndex(0))
                    head->setControl1Point(control2);
                // No anchor is added for the end: a circle of one move and four curves yields four
                // anchors, the last curve only filling in handles.
                curves->setIsSmoothEnd(true);
                return curves;
            }
            if (previous) {
                previous->setControl2Point(control1);
                // Must follow the setting of control point 2, since it checks whether both handles
                // and the anchor lie on one line. Handles at (-1,0) and (1,0) around (0,0) do;
                // with (0,1) as the second they do not, and the anchor becomes a break.
                if (KRVOrientationOfPoints(previous->control1Point(), previous->control2Point(),
                                           previous->curveToPoint()) != 0)
                    previous->setIsBreak(true);
            }
            auto anchor = std::make_shared<KRVAnchor>();
            anchor->setControl1Point(control2);
            anchor->setCurveToPoint(end);
            // The outgoing handle rests on the anchor until a following curve moves it; before a
            // line it stays there.
            anchor->setControl2Point(end);
            curves->appendAnchor(anchor);
            break;
        }
        case ElementType::ClosePath:
            curves->setIsPathClosed(true);
            break;
        }
    }
    return curves;
}
