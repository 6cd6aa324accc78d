#pragma once

#include "boolean/BooleanAreaSupport.h"
#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <cmath>
#include <memory>
#include <vector>

namespace gbtest {

inline std::shared_ptr<KRVVertexes> pointList(const std::vector<KRVPoint>& points)
{
    auto list = std::make_shared<KRVVertexes>();
    list->vertexes() = points;
    list->setIsPathClosed(true);
    return list;
}

inline std::shared_ptr<KRVPolygon> polygon(const std::vector<KRVPoint>& outline,
                                           const std::vector<std::vector<KRVPoint>>& holes = {})
{
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(pointList(outline));
    for (const auto& hole : holes)
        shape->addInsideLine(pointList(hole));
    return shape;
}

// Counter-clockwise (y up) corners of the axis-parallel rectangle.
inline std::vector<KRVPoint> rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// A regular n-gon on the circle, counter-clockwise, its first vertex turned by phase steps.
inline std::vector<KRVPoint> circle(double cx, double cy, double r, int n, double phase = 0)
{
    std::vector<KRVPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + phase) / n;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
    }
    return points;
}

// An anchor whose handles lie on its point (a corner) unless given.
inline std::shared_ptr<KRVAnchor> anchor(KRVPoint p, KRVPoint in, KRVPoint out)
{
    auto a = std::make_shared<KRVAnchor>();
    a->setCurveToPoint(p);
    a->setControl1Point(in);
    a->setControl2Point(out);
    return a;
}

inline std::shared_ptr<KRVSpline> spline(const std::vector<std::shared_ptr<KRVAnchor>>& anchors)
{
    auto shape = std::make_shared<KRVSpline>();
    auto curves = std::make_shared<KRVCurves>();
    for (const auto& a : anchors)
        curves->appendAnchor(a);
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    shape->setOutCurve(curves);
    return shape;
}

// An area without a source, for the segment-level tests.
inline std::shared_ptr<GBArea> bareArea(long opType, double scale = 1)
{
    auto area = std::make_shared<GBArea>();
    area->setScaleFactor(scale);
    area->setOpType(opType);
    return area;
}

// A contour of the area holding the pieces in order (lines of two points, cubics of four),
// with the bounds a built contour gives; the contour joins the area's contours.
inline std::shared_ptr<GBVector> chain(const std::shared_ptr<GBArea>& area,
                                       const std::vector<std::vector<KRVPoint>>& pieces)
{
    auto vector = GBVector::makeWithArea(area);
    for (const auto& p : pieces) {
        auto s = GBSegment::make(p, p.size() == 4 ? GBSegment::Curve : GBSegment::Line);
        s->makeBoundsWithMargin(area->scaleFactor() * 0.001);
        vector->appendSegment(s);
    }
    auto vectors = area->vectors();
    vectors.push_back(vector);
    area->setVectors(vectors);
    return vector;
}

// All edges on the area's segments.
inline std::vector<std::shared_ptr<GBEdge>> edgesOf(const GBArea& area)
{
    std::vector<std::shared_ptr<GBEdge>> edges;
    for (const auto& v : area.vectors())
        for (const auto& s : v->curves())
            edges.insert(edges.end(), s->edges().begin(), s->edges().end());
    return edges;
}

// The crossing pass of two areas, as the operation runs it.
inline void crossingPass(const GBArea& a, const GBArea& b)
{
    const auto sb = b.sortedCurves();
    GBArea::newCheckCrossCurveArray(a.sortedCurves(), &sb);
}

// The area the rings read out of an area enclose: outlines clockwise count, holes
// counter-clockwise subtract.
inline double netArea(const GBArea& area)
{
    return boolean_test::netArea(area.krvCurvesArray());
}

enum class Op { Union, Intersect, Subtract };

// a op b; for Subtract the receiver is the cutter: the result is b − a.
inline std::shared_ptr<GBArea> operate(const std::shared_ptr<KRVShape>& a,
                                       const std::shared_ptr<KRVShape>& b, Op op,
                                       bool curve = false)
{
    auto areaA = GBArea::makeWithShape(a, 1);
    auto areaB = GBArea::makeWithShape(b, 1);
    switch (op) {
    case Op::Union:
        areaA->addBooleanOperation(*areaB, curve);
        break;
    case Op::Intersect:
        areaA->intersectBooleanOperation(*areaB, curve);
        break;
    case Op::Subtract:
        areaA->subtractBooleanOperation(*areaB, curve);
        break;
    }
    return areaA;
}

inline double areaOf(const std::shared_ptr<KRVShape>& shape)
{
    return netArea(*GBArea::makeWithShape(shape, 1));
}

// A circle of four cubics, clockwise or not as the builder decides.
inline std::shared_ptr<KRVShape> cubicCircle(double cx, double cy, double r)
{
    const double k = 0.5522847498 * r;
    return spline({anchor({cx + r, cy, 0}, {cx + r, cy - k, 0}, {cx + r, cy + k, 0}),
                   anchor({cx, cy + r, 0}, {cx + k, cy + r, 0}, {cx - k, cy + r, 0}),
                   anchor({cx - r, cy, 0}, {cx - r, cy + k, 0}, {cx - r, cy - k, 0}),
                   anchor({cx, cy - r, 0}, {cx - k, cy - r, 0}, {cx + k, cy - r, 0})});
}

} // namespace gbtest
