#pragma once

#include "ShapeTestSupport.h"

#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace polygontest {

// A point list of the points, closed or open, in no shape.
inline std::shared_ptr<KRVVertexes> vertexes(const std::vector<KRVPoint>& points,
                                             bool closed = true)
{
    auto line = std::make_shared<KRVVertexes>();
    line->vertexes() = points;
    line->setIsPathClosed(closed);
    return line;
}

// The axis-parallel square ring with the corner and side, counter-clockwise (y up) unless
// told otherwise.
inline std::vector<KRVPoint> square(double x, double y, double side, bool clockwise = false)
{
    std::vector<KRVPoint> points{KRVMakePoint(x, y), KRVMakePoint(x + side, y),
                                 KRVMakePoint(x + side, y + side), KRVMakePoint(x, y + side)};
    if (clockwise)
        std::swap(points[1], points[3]);
    return points;
}

// A polygon in a section of a document, so that its lists and setters register undo; built
// with registration paused, so that the first undo step is the test's own.
struct PlacedPolygon : SectionDocument {
    std::shared_ptr<KRVPolygon> shape = std::make_shared<KRVPolygon>();

    PlacedPolygon(const std::vector<KRVPoint>& outline, bool closed,
                  const std::vector<std::vector<KRVPoint>>& holes = {})
    {
        shape->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        shape->setOutLine(vertexes(outline, closed));
        for (const std::vector<KRVPoint>& hole : holes)
            shape->addInsideLine(vertexes(hole, true));
        shape->makeRealBounds();
    }

    // Closes the step and tells whether there is one.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }

    const std::vector<KRVPoint>& outlinePoints() const { return shape->outLine()->vertexes(); }
    const std::vector<KRVPoint>& holePoints(std::size_t i) const
    {
        return shape->insideLines()->at(i)->vertexes();
    }
};

// The 10 × 10 square at the origin with the 2 × 2 hole at (4, 4).
inline PlacedPolygon squareWithHole()
{
    return PlacedPolygon(square(0, 0, 10), true, {square(4, 4, 2)});
}

inline void expectPointsNear(const std::vector<KRVPoint>& actual,
                             const std::vector<KRVPoint>& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        shapetest::expectPointNear(actual[i], expected[i].x, expected[i].y, tolerance);
    }
}

} // namespace polygontest
