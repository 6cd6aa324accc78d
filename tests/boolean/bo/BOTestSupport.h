/*
 * Builds contours from ready-made segments, so that a test can choose its geometry without going
 * through a shape, and puts the static grid value back around it. contourOf wires area, contour
 * and segments together; expectPoint compares the results; cubicCircle supplies a closed curved
 * shape.
 */
#pragma once

#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/bo/BOVector.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace bo_test {

// Every test starts and ends on the grid value the program starts with.
class GridValueGuard {
public:
    GridValueGuard() { BOSegment::setGridValue(1.0); }
    // The destructor also runs when a failed ASSERT leaves the test early, so a changed grid value
    // does not reach the next test.
    ~GridValueGuard() { BOSegment::setGridValue(1.0); }
};

using Curve = std::array<KRVPoint, 4>;

// An area of the given scale with one contour that holds the segments in order.
struct Contour {
    std::shared_ptr<BOArea> area;
    std::shared_ptr<BOVector> vector;
};

// The margin of the bounds follows the scale: 0.001 for scale 1 and none for scale 0.
inline Contour contourOf(std::vector<std::shared_ptr<BOSegment>> segments, double scale = 1.0)
{
    Contour c{std::make_shared<BOArea>(scale), nullptr};
    c.vector = BOVector::withArea(c.area);
    // Owner and bounds are set before the list is moved into the contour, since it can't be relied
    // on afterwards.
    for (const auto& segment : segments) {
        segment->setMyVector(c.vector);
        segment->makeBoundsWithMargin(scale * 0.001);
    }
    c.vector->setCurves(std::move(segments));
    c.area->setVectors({c.vector});
    return c;
}

// A circle of four cubics, as a spline.
inline std::shared_ptr<KRVShape> cubicCircle(double cx, double cy, double r)
{
    // The usual control length for a quarter circle, about 0.5523 of the radius.
    const double k = 0.5522847498 * r;
    const auto at = [](KRVPoint p, KRVPoint in, KRVPoint out) {
        auto a = std::make_shared<KRVAnchor>();
        a->setCurveToPoint(p);
        a->setControl1Point(in);
        a->setControl2Point(out);
        return a;
    };
    auto curves = std::make_shared<KRVCurves>();
    curves->appendAnchor(at({cx + r, cy, 0}, {cx + r, cy - k, 0}, {cx + r, cy + k, 0}));
    curves->appendAnchor(at({cx, cy + r, 0}, {cx + k, cy + r, 0}, {cx - k, cy + r, 0}));
    curves->appendAnchor(at({cx - r, cy, 0}, {cx - r, cy + k, 0}, {cx - r, cy - k, 0}));
    curves->appendAnchor(at({cx, cy - r, 0}, {cx - k, cy - r, 0}, {cx + k, cy - r, 0}));
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    auto shape = std::make_shared<KRVSpline>();
    shape->setOutCurve(curves);
    return shape;
}

// Leaves z out of the comparison.
inline void expectPoint(KRVPoint actual, KRVPoint expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace bo_test
