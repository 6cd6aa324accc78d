/*
 * Writes a shape or path as two parallel texts, one of its x coordinates and one of its y
 * coordinates. KRVPathStringWithIsFlat picks the way by the shape's class: polygons, splines and
 * rectangles are gathered as rings, which joinedPathTexts runs once per axis through a ring
 * writer, while circles and arcs go through their Bezier path and KRVPathStringFromBezierPath.
 * Both axes take the same steps in the same order, so the n-th entry of one text belongs to the
 * n-th of the other. Shapes with no form or nothing to write give nullopt.
 */
#include "boolean/KRVGLPathString.h"

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/BezierPath.h"
#include "platform/NumberText.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"

#include <array>
#include <vector>

namespace {

enum class PathStringAxis { X, Y };

double coordinateAlong(PathStringAxis axis, KRVPoint p)
{
    return axis == PathStringAxis::X ? p.x : p.y;
}

QString pathNumber(double v)
{
    return pf::formatFixed(v);
}

// Two controls and an end on one axis; the start is not written, since it is the end of the
// segment before.
QString pathBracket(double c1, double c2, double end)
{
    return QLatin1Char('[') + pathNumber(c1) + QLatin1Char(',') + pathNumber(c2) +
           QLatin1Char(',') + pathNumber(end) + QLatin1Char(']');
}

// One closed ring of points: the first coordinate, then per further point its coordinate
// (flat) or a bracket from the point before (curved), then the segment back to the first.
QString pathRingText(const std::vector<KRVPoint>& points, PathStringAxis axis, bool isFlat)
{
    // The ring must hold a point, since front is read at once; the callers leave empty rings out.
    QString text = QLatin1Char('(') + pathNumber(coordinateAlong(axis, points.front()));
    for (std::size_t i = 1; i < points.size(); ++i) {
        text += QLatin1Char(',');
        text += isFlat ? pathNumber(coordinateAlong(axis, points[i]))
                       : pathBracket(coordinateAlong(axis, points[i - 1]),
                                     coordinateAlong(axis, points[i]),
                                     coordinateAlong(axis, points[i]));
    }
    // Corners (0,0), (10,0), (10,10), (0,10) give the x text "(0,10,10,0)" when flat, with no
    // segment back to the first, and "(0,[0,10,10],[10,10,10],[10,0,0],[0,0,0])" when curved,
    // decimals left out here.
    if (!isFlat) {
        const double first = coordinateAlong(axis, points.front());
        text += QLatin1Char(',') + pathBracket(coordinateAlong(axis, points.back()), first, first);
    }
    return text + QLatin1Char(')');
}

QString pathCurvesText(const KRVCurves& curves, PathStringAxis axis)
{
    const KRVAnchorArray& anchors = curves.curves();
    QString text =
        QLatin1Char('(') + pathNumber(coordinateAlong(axis, anchors.front()->curveToPoint()));
    // A segment leaves anchor i-1 by its second control and reaches anchor i by its first, so each
    // bracket draws on two anchors.
    for (std::size_t i = 1; i < anchors.size(); ++i) {
        text +=
            QLatin1Char(',') + pathBracket(coordinateAlong(axis, anchors[i - 1]->control2Point()),
                                           coordinateAlong(axis, anchors[i]->control1Point()),
                                           coordinateAlong(axis, anchors[i]->curveToPoint()));
    }
    const KRVAnchor &first = *anchors.front(), &last = *anchors.back();
    // Asked before isPathClosed: a smooth end closes with the anchors' own controls, a plain
    // closed path with a straight segment, and an open one gets no closing bracket.
    if (curves.isSmoothEnd()) {
        text += QLatin1Char(',') + pathBracket(coordinateAlong(axis, last.control2Point()),
                                               coordinateAlong(axis, first.control1Point()),
                                               coordinateAlong(axis, first.curveToPoint()));
    } else if (curves.isPathClosed()) {
        text += QLatin1Char(',') + pathBracket(coordinateAlong(axis, last.curveToPoint()),
                                               coordinateAlong(axis, first.curveToPoint()),
                                               coordinateAlong(axis, first.curveToPoint()));
    }
    return text + QLatin1Char(')');
}

template <class Ring>
std::optional<QString> joinedPathTexts(const std::vector<Ring>& rings, const auto& ringOfAxis)
{
    QStringList x, y;
    // Both texts are filled in one pass, so subpath k is the same ring in x and in y.
    for (const Ring& ring : rings) {
        x.append(ringOfAxis(ring, PathStringAxis::X));
        y.append(ringOfAxis(ring, PathStringAxis::Y));
    }
    if (x.isEmpty())
        return std::nullopt;
    return QLatin1Char('{') + x.join(QLatin1Char(',')) + QStringLiteral("} {") +
           y.join(QLatin1Char(',')) + QStringLiteral("};");
}

std::optional<QString> polygonPathText(const KRVPolygon& polygon, bool isFlat)
{
    std::vector<const std::vector<KRVPoint>*> rings;
    if (polygon.outLine() && !polygon.outLine()->vertexes().empty())
        rings.push_back(&polygon.outLine()->vertexes());
    // Holes alone make no form: without an outline the answer is nullopt. The outline stands
    // first, the holes after it.
    if (rings.empty())
        return std::nullopt;
    if (polygon.hasInside()) {
        for (const auto& hole : *polygon.insideLines()) {
            if (hole && !hole->vertexes().empty())
                rings.push_back(&hole->vertexes());
        }
    }
    return joinedPathTexts(rings, [isFlat](const std::vector<KRVPoint>* ring, PathStringAxis axis) {
        return pathRingText(*ring, axis, isFlat);
    });
}

std::optional<QString> splinePathText(const KRVSpline& spline)
{
    std::vector<const KRVCurves*> rings;
    const std::shared_ptr<KRVCurves> outline = spline.outCurve();
    if (!outline || outline->curves().empty())
        return std::nullopt;
    rings.push_back(outline.get());
    for (const auto& hole : spline.insideCurves()) {
        if (hole && !hole->curves().empty())
            rings.push_back(hole.get());
    }
    return joinedPathTexts(rings, [](const KRVCurves* ring, PathStringAxis axis) {
        return pathCurvesText(*ring, axis);
    });
}

std::optional<QString> rectanglePathText(const KRVRectangle& rectangle, bool isFlat)
{
    const KRVFourPoints& p = rectangle.p();
    const std::vector<KRVPoint> corners{p[0], p[1], p[2], p[3]};
    // The ring is a pointer to the local corners, which is enough because the text is finished
    // before the return.
    return joinedPathTexts(std::vector{&corners},
                           [isFlat](const std::vector<KRVPoint>* ring, PathStringAxis axis) {
                               return pathRingText(*ring, axis, isFlat);
                           });
}

} // namespace

std::optional<QString> KRVPathStringFromBezierPath(const pf::BezierPath& path)
{
    QString x, y;
    std::array<QPointF, 3> points{};
    for (long i = 0; i < path.elementCount(); ++i) {
        const auto type = path.elementAtIndex(i, points);
        switch (type) {
        case pf::BezierPath::ElementType::MoveTo:
            // Each piece ends in a comma that is replaced later: here the one closing the previous
            // subpath becomes "),", and after the loop the last one becomes ")". Move (1,2), line
            // (3,4), move (5,6) takes x from "(1," through "(1,3," and "(1,3),(5," to "(1,3),(5)".
            for (QString* text : {&x, &y}) {
                if (!text->isEmpty())
                    text->replace(text->size() - 1, 1, QStringLiteral("),"));
            }
            x += QLatin1Char('(') + pathNumber(points[0].x()) + QLatin1Char(',');
            y += QLatin1Char('(') + pathNumber(points[0].y()) + QLatin1Char(',');
            break;
        case pf::BezierPath::ElementType::LineTo:
            // Before the first move-to there is no open subpath to add to, and the element is
            // skipped. x and y grow together, so asking x is enough.
            if (x.isEmpty())
                break;
            x += pathNumber(points[0].x()) + QLatin1Char(',');
            y += pathNumber(points[0].y()) + QLatin1Char(',');
            break;
        case pf::BezierPath::ElementType::CurveTo:
            if (x.isEmpty())
                break;
            x += pathBracket(points[0].x(), points[1].x(), points[2].x()) + QLatin1Char(',');
            y += pathBracket(points[0].y(), points[1].y(), points[2].y()) + QLatin1Char(',');
            break;
        // Closing writes nothing, so an open and a closed path with the same other elements give
        // the same text.
        case pf::BezierPath::ElementType::ClosePath:
            break;
        }
    }
    if (x.isEmpty())
        return std::nullopt;
    x.back() = QLatin1Char(')');
    y.back() = QLatin1Char(')');
    return QLatin1Char('{') + x + QStringLiteral("} {") + y + QStringLiteral("};");
}

std::optional<QString> KRVPathStringWithIsFlat(const KRVShape& shape, bool isFlat)
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape))
        return polygonPathText(*polygon, isFlat);
    if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape))
        return splinePathText(*spline);
    // An ellipse arc is a kind of circle and a circle a kind of rectangle: the most derived
    // class is asked first.
    if (auto* ellipseArc = dynamic_cast<const KRVEllipseArc*>(&shape))
        return KRVPathStringFromBezierPath(const_cast<KRVEllipseArc*>(ellipseArc)->glPath());
    if (const auto* arc = dynamic_cast<const KRVArc*>(&shape))
        return KRVPathStringFromBezierPath(arc->glPath());
    if (auto* circle = dynamic_cast<const KRVCircle*>(&shape)) {
        const std::optional<pf::BezierPath> path =
            const_cast<KRVCircle*>(circle)->bezierPathWithRatio(1.0f);
        return path ? KRVPathStringFromBezierPath(*path) : std::nullopt;
    }
    // Left to last for rectangles that are none of the kinds above: asked earlier, it would also
    // match a circle and send it as its four corners.
    if (const auto* rectangle = dynamic_cast<const KRVRectangle*>(&shape))
        return rectanglePathText(*rectangle, isFlat);
    return std::nullopt;
}
