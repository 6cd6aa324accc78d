#include "PolygonTestSupport.h"

#include "commands/core/KRVCommandViewController.h"

#include <gtest/gtest.h>

#include <cmath>

using polygontest::PlacedPolygon;
using polygontest::square;

namespace {

// Offsets with mitred corners, as the command panel gives them at first.
struct PolygonOffsetting : PlacedPolygon {
    PolygonOffsetting(const std::vector<KRVPoint>& outline, bool closed,
                      const std::vector<std::vector<KRVPoint>>& holes = {})
        : PlacedPolygon(outline, closed, holes)
    {
        KRVCommandViewController::sharedCommandViewController().resetValues();
        const pf::UndoRegistrationPause pause(&undo());
        shape->setStrokeColor(pf::Color::redColor());
        if (shape->hasInside())
            shape->insideLines()->front()->setStrokeColor(pf::Color::blueColor());
    }
};

// A 10 × 10 square whose inside is a 6 × 6 cavity opening upwards through a gap 1 wide: the
// outline runs counter-clockwise round the outside and clockwise round the cavity.
// A 10 × 10 square with a 6 × 6 cavity open to the top through a mouth 0.8 wide; the two
// sides of the top and of the cavity's roof lie at different heights, so that the offset's
// edges cross instead of running along each other.
std::vector<KRVPoint> polygonSquareWithNarrowMouth()
{
    return {KRVMakePoint(0, 0),     KRVMakePoint(10, 0),    KRVMakePoint(10, 10),
            KRVMakePoint(5.4, 10),  KRVMakePoint(5.4, 8),   KRVMakePoint(8, 8),
            KRVMakePoint(8, 2),     KRVMakePoint(2, 2),     KRVMakePoint(2, 8.4),
            KRVMakePoint(4.6, 8.4), KRVMakePoint(4.6, 9.5), KRVMakePoint(0, 9.5)};
}

} // namespace

TEST(PolygonOffset, ThePickedSideDecidesWhicheverWayOutlineAndHoleRun)
{
    struct Row {
        const char* name;
        bool outlineClockwise;
        bool holeClockwise;
        KRVPoint side;
        KRVRect outline;
        KRVRect hole;
    };
    const KRVPoint material = KRVMakePoint(1.5, 1.5), outside = KRVMakePoint(20, 20);
    const KRVRect shrunk{{1, 1, 0}, {8, 8}}, grown{{-1, -1, 0}, {12, 12}};
    const KRVRect holeGrown{{2, 2, 0}, {6, 6}}, holeShrunk{{4, 4, 0}, {2, 2}};
    const Row rows[] = {
        {"material, both anticlockwise", false, false, material, shrunk, holeGrown},
        {"material, hole clockwise", false, true, material, shrunk, holeGrown},
        {"material, outline clockwise", true, false, material, shrunk, holeGrown},
        {"outside, both anticlockwise", false, false, outside, grown, holeShrunk},
        {"outside, hole clockwise", false, true, outside, grown, holeShrunk},
        {"in the hole, outline clockwise", true, true, KRVMakePoint(5, 5), grown, holeShrunk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PolygonOffsetting placed(square(0, 0, 10, row.outlineClockwise), true,
                                 {square(3, 3, 4, row.holeClockwise)});
        const std::shared_ptr<KRVVertexes> oldOutline = placed.shape->outLine();
        ASSERT_TRUE(placed.shape->offsetTransformate(1, row.side));

        const std::shared_ptr<KRVVertexes> outline = placed.shape->outLine();
        ASSERT_NE(outline, oldOutline);
        shapetest::expectRectNear(outline->KRVBounds(), row.outline.origin.x, row.outline.origin.y,
                                  row.outline.size.width, row.outline.size.height, 1e-6);
        EXPECT_EQ(outline->count(), 4u);
        EXPECT_EQ(placed.shape->realBounds(), outline->KRVBounds());
        // Regression: the overlap removal hands the hole's ring back with the cut-off loops,
        // and taking both made every hole twice.
        ASSERT_TRUE(placed.shape->hasInside());
        ASSERT_EQ(placed.shape->insideLines()->size(), 1u);
        const std::shared_ptr<KRVVertexes> hole = placed.shape->insideLines()->at(0);
        shapetest::expectRectNear(hole->KRVBounds(), row.hole.origin.x, row.hole.origin.y,
                                  row.hole.size.width, row.hole.size.height, 1e-6);
        EXPECT_EQ(hole->isClockwise(), row.holeClockwise) << "the hole keeps its direction";

        // Each new list takes the attributes and closure of the list it replaces, and the
        // polygon as its shape.
        for (const std::shared_ptr<KRVVertexes>& line : {outline, hole}) {
            EXPECT_TRUE(line->isPathClosed());
            EXPECT_EQ(line->shape(), placed.shape);
        }
        EXPECT_EQ(outline->strokeColor(), pf::Color::redColor());
        EXPECT_EQ(hole->strokeColor(), pf::Color::blueColor());
        // The outline is replaced undoably, the holes are not.
        ASSERT_TRUE(placed.stepRecorded());
        placed.undo().undo();
        EXPECT_EQ(placed.shape->outLine(), oldOutline);
    }
}

TEST(PolygonOffset, AnOpenLineIsOffsetToThePickedSide)
{
    for (const double y : {3.0, -3.0}) {
        SCOPED_TRACE(y);
        PolygonOffsetting placed({KRVMakePoint(0, 0), KRVMakePoint(10, 0)}, false);
        ASSERT_TRUE(placed.shape->offsetTransformate(1, KRVMakePoint(5, y)));
        const std::shared_ptr<KRVVertexes> line = placed.shape->outLine();
        EXPECT_FALSE(line->isPathClosed());
        ASSERT_GE(line->count(), 2u);
        for (const KRVPoint& p : line->vertexes())
            EXPECT_NEAR(p.y, y > 0 ? 1 : -1, 1e-9);
        EXPECT_FALSE(placed.shape->insideLines().has_value() && placed.shape->hasInside());
    }
}

TEST(PolygonOffset, ALoopCutOffByTheOverlapBecomesAHole)
{
    // Grown by 1 the mouth closes: the outline keeps the outer loop and the cavity, shrunk by
    // 1 on every side, is left as a hole with the attributes of the new outline. The
    // channel where the grown walls overlap is dropped.
    PolygonOffsetting placed(polygonSquareWithNarrowMouth(), true);
    ASSERT_TRUE(placed.shape->offsetTransformate(1, KRVMakePoint(20, 20)));
    shapetest::expectRectNear(placed.shape->outLine()->KRVBounds(), -1, -1, 12, 12, 1e-6);
    EXPECT_EQ(placed.shape->outLine()->count(), 6u);
    ASSERT_TRUE(placed.shape->hasInside());
    ASSERT_EQ(placed.shape->insideLines()->size(), 1u);
    const std::shared_ptr<KRVVertexes> hole = placed.shape->insideLines()->at(0);
    shapetest::expectRectNear(hole->KRVBounds(), 3, 3, 4, 4.4, 1e-6);
    EXPECT_TRUE(hole->isPathClosed());
    EXPECT_EQ(hole->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(hole->shape(), placed.shape);
    // The notch of the mouth's two top heights (5.4 × 0.5) off the outer square, and the
    // cavity with the step of its two roof heights (1.4 × 0.4).
    EXPECT_NEAR(placed.shape->areaOfShape(), (144 - 2.7) - (16 + 0.56), 1e-6);
}

TEST(PolygonOffset, DegenerateOutlinesGiveFinitePointsOrNoOffset)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> outline;
        bool closed;
    };
    const Row rows[] = {
        {"ring without area", {KRVMakePoint(0, 0), KRVMakePoint(5, 0), KRVMakePoint(10, 0)}, true},
        {"closed line", {KRVMakePoint(0, 0), KRVMakePoint(10, 0)}, true},
        {"all points alike", {KRVMakePoint(1, 1), KRVMakePoint(1, 1), KRVMakePoint(1, 1)}, true},
        {"open line doubling back",
         {KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(0, 0)},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PolygonOffsetting placed(row.outline, row.closed);
        const std::shared_ptr<KRVVertexes> before = placed.shape->outLine();
        if (!placed.shape->offsetTransformate(1, KRVMakePoint(5, 3))) {
            EXPECT_EQ(placed.shape->outLine(), before) << "no offset changes nothing";
            continue;
        }
        ASSERT_GE(placed.outlinePoints().size(), 2u);
        for (const KRVPoint& p : placed.outlinePoints()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_LT(std::abs(p.x) + std::abs(p.y), 100);
        }
    }
}
