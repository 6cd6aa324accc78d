/*
 * Checks how a polygon's handles are found under the pointer, given cursor rectangles, drawn and
 * dragged. An open outline of two vertexes is treated as a line with one handle on each end, while
 * closed rings answer with the eight handles of their bounding box. The drag tests send scripted
 * pointer positions through the shape's resizing, then compare vertexes and bounds and undo the
 * result. Positions after a drag are compared within 1e-6, positions after an undo exactly.
 */
#include "PolygonTestSupport.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using polygontest::expectPointsNear;
using polygontest::PlacedPolygon;
using polygontest::square;

namespace {

// A polygon in a section, its handles dragged as the view does it.
struct PolygonDragging : PlacedPolygon {
    shapetest::SheetView view;

    // The base is built before the view member, so the section already exists when the view takes
    // it.
    PolygonDragging(const std::vector<KRVPoint>& outline, bool closed,
                    const std::vector<std::vector<KRVPoint>>& holes = {})
        : PlacedPolygon(outline, closed, holes), view(section)
    {
    }

    // The points are the successive pointer positions in section coordinates, and the last is
    // where the handle is let go.
    void drag(unsigned long nob, const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
    {
        shapetest::resizeByScriptedDrag(*shape, *section, view, nob, sectionPoints, modifiers);
    }
};

// Handle 9 belongs to vertex 0 of a line and handle 10 to vertex 1.
constexpr unsigned long polygonLineStartNob = 9;
constexpr unsigned long polygonLineEndNob = 10;

} // namespace

TEST(PolygonLineHandles, EndHandleUnderThePointVertexZeroFirst)
{
    // The second argument is the side of the square handle, so 2 reaches 1 each way: (0.9, 0.9)
    // lies inside the start square and (10, -1) just on the border of the end square, which
    // counts. With 10 both squares reach the middle at (5, 0), and the start wins the tie.
    PlacedPolygon line({KRVMakePoint(0, 0), KRVMakePoint(10, 0)}, false);
    EXPECT_EQ(line.shape->nobAtInnerPoint(KRVMakePoint(0.9, 0.9), 2), polygonLineStartNob);
    EXPECT_EQ(line.shape->nobAtInnerPoint(KRVMakePoint(10, -1), 2), polygonLineEndNob) << "edge";
    EXPECT_EQ(line.shape->nobAtInnerPoint(KRVMakePoint(5, 0), 2), KRVNobNone);
    EXPECT_EQ(line.shape->nobAtInnerPoint(KRVMakePoint(5, 0), 10), polygonLineStartNob) << "both";

    // Any other polygon has the base's eight handles on its bounds.
    PlacedPolygon ring(square(0, 0, 10), true);
    EXPECT_EQ(ring.shape->nobAtInnerPoint(KRVMakePoint(0.5, 9.5), 2), KRVNobMinXMaxY);
    EXPECT_EQ(ring.shape->addCursorRectWithReal(2).size(), 8);
}

TEST(PolygonLineHandles, CursorRectsAreTheEndSquaresInDisplayCoordinates)
{
    // Each expected square has side 2 and its vertex in the centre, so (1, 2) gives the origin (0,
    // 1) and (10, 5) gives (9, 4), before the section converts them to display coordinates.
    PlacedPolygon line({KRVMakePoint(1, 2), KRVMakePoint(10, 5)}, false);
    const QList<NSRect> rects = line.shape->addCursorRectWithReal(2);
    ASSERT_EQ(rects.size(), 2);
    const NSRect first = line.section->convertRectToDisplayFromInner({{0, 1, 0}, {2, 2}});
    const NSRect second = line.section->convertRectToDisplayFromInner({{9, 4, 0}, {2, 2}});
    EXPECT_EQ(rects[0].origin.x, first.origin.x);
    EXPECT_EQ(rects[0].origin.y, first.origin.y);
    EXPECT_EQ(rects[0].size.width, first.size.width);
    EXPECT_EQ(rects[1].origin.x, second.origin.x);
    EXPECT_EQ(rects[1].origin.y, second.origin.y);
}

TEST(PolygonLineHandles, ALineShowsItsEndsAnAreaItsBoxAndNothingWhileEditing)
{
    const QColor handle = KRVHandleColor().toQColor();
    const auto render = [](KRVPolygon& polygon) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        // The graphics scope lives in its own block so that drawing has ended before the image is
        // returned.
        image.fill(Qt::white);
        {
            pf::GraphicsContext::Scope scope(image);
            polygon.drawHandlesWithReal(4);
        }
        return image;
    };
    // Image rows run downwards from y = 39.
    const auto pixel = [](const QImage& image, double x, double y) {
        // Flips y, since the scope draws upwards: (10.5, 10.5) reads column 10 of row 29.
        return image.pixelColor(static_cast<int>(std::floor(x)),
                                39 - static_cast<int>(std::floor(y)));
    };
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "normal");
        // With handles of side 4 the line's squares cover 8 to 12 about its start and 28 to 32 by
        // 18 to 22 about its end. The point (29.5, 10.5) is near the lower right corner of the
        // line's bounds, where only a box handle would paint.
        PlacedPolygon line({KRVMakePoint(10, 10), KRVMakePoint(30, 20)}, false);
        PlacedPolygon ring(square(10, 10, 20), true);
        if (editing) {
            line.shape->setShapeCondition(KRVShapeConditionEditing);
            ring.shape->setShapeCondition(KRVShapeConditionEditing);
        }
        const QImage lineImage = render(*line.shape);
        // One comparison serves both passes: the handle colour has to be there normally and absent
        // while editing.
        EXPECT_EQ(pixel(lineImage, 10.5, 10.5) == handle, !editing);
        EXPECT_EQ(pixel(lineImage, 29.5, 19.5) == handle, !editing);
        EXPECT_EQ(pixel(lineImage, 29.5, 10.5), QColor(Qt::white)) << "no box corner";

        const QImage ringImage = render(*ring.shape);
        EXPECT_EQ(pixel(ringImage, 10.5, 10.5) == handle, !editing);
        EXPECT_EQ(pixel(ringImage, 20, 29.5) == handle, !editing) << "an edge middle too";
    }
}

TEST(PolygonLineDrag, TheEndFollowsThePointerAndTheKeysAtTheReleaseSetIt)
{
    struct Row {
        const char* name;
        unsigned long nob;
        std::vector<KRVPoint> through;
        quint64 modifiers;
        std::vector<KRVPoint> after;
    };
    const KRVPoint start = KRVMakePoint(1, 1), end = KRVMakePoint(10, 1);
    // Control keeps the fixed end's x and Option its y, so the pointer at (3, 7) gives (1, 7) or
    // (3, 1) against the end at (1, 1). With Shift the pointer at (11, 2) is about 5.7 degrees up
    // from (1, 1), which rounds to 0. The end lands at (11, 1), not at the pointer's full distance
    // of about 10.05.
    const Row rows[] = {
        {"end handle",
         polygonLineEndNob,
         {KRVMakePoint(6, 3), KRVMakePoint(7, 9)},
         0,
         {start, KRVMakePoint(7, 9)}},
        {"start handle", polygonLineStartNob, {KRVMakePoint(4, 6)}, 0, {KRVMakePoint(4, 6), end}},
        {"Control: vertical through the fixed end",
         polygonLineEndNob,
         {KRVMakePoint(3, 7)},
         pf::ControlKeyMask,
         {start, KRVMakePoint(1, 7)}},
        {"Option: horizontal through the fixed end",
         polygonLineEndNob,
         {KRVMakePoint(3, 7)},
         pf::AlternateKeyMask,
         {start, KRVMakePoint(3, 1)}},
        {"Control before Option",
         polygonLineStartNob,
         {KRVMakePoint(3, 7)},
         pf::ControlKeyMask | pf::AlternateKeyMask,
         {KRVMakePoint(10, 7), end}},
        {"Shift: 15-degree steps",
         polygonLineEndNob,
         {KRVMakePoint(11, 2)},
         pf::ShiftKeyMask,
         {start, KRVMakePoint(11, 1)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PolygonDragging dragging({start, end}, false);
        dragging.drag(row.nob, row.through, row.modifiers);
        expectPointsNear(dragging.outlinePoints(), row.after, 1e-6);
        // The bounds must follow whichever end moved: the start dragged to (4, 6) leaves a box at
        // (4, 1) of 6 × 5.
        const KRVRect box = KRVRectFromPoints(row.after[0], row.after[1]);
        shapetest::expectRectNear(dragging.shape->realBounds(), box.origin.x, box.origin.y,
                                  box.size.width, box.size.height, 1e-6);

        ASSERT_TRUE(dragging.stepRecorded());
        dragging.undo().undo();
        EXPECT_EQ(dragging.outlinePoints(), (std::vector<KRVPoint>{start, end}))
            << "the whole drag is one step";
    }
}

TEST(PolygonLineDrag, ShiftKeepsTheLineAtMultiplesOf15Degrees)
{
    PolygonDragging dragging({KRVMakePoint(0, 0), KRVMakePoint(10, 0)}, false);
    // Both positions lie near 44 degrees, so 45 is the nearest step. Only the angle is checked,
    // not the length.
    dragging.drag(polygonLineEndNob, {KRVMakePoint(5, 4.8), KRVMakePoint(8, 7.6)},
                  pf::ShiftKeyMask);
    const double angle = dragging.shape->angleAtLine();
    EXPECT_NEAR(angle, 45, 1e-6);
}

TEST(PolygonLineDrag, OtherPolygonsAreScaledByTheBoxHandles)
{
    PolygonDragging dragging(square(0, 0, 10), true, {square(4, 4, 2)});
    // Dragging the upper right corner from (10, 10) to (20, 20) doubles everything about the
    // opposite corner (0, 0). The hole scales with the outline, from (4, 4) with side 2 to (8, 8)
    // with side 4, and one undo has to restore both lists.
    dragging.drag(KRVNobMaxXMaxY, {KRVMakePoint(20, 20)});
    expectPointsNear(dragging.outlinePoints(), square(0, 0, 20), 1e-6);
    expectPointsNear(dragging.holePoints(0), square(8, 8, 4), 1e-6);
    ASSERT_TRUE(dragging.stepRecorded());
    dragging.undo().undo();
    EXPECT_EQ(dragging.outlinePoints(), square(0, 0, 10));
    EXPECT_EQ(dragging.holePoints(0), square(4, 4, 2));
}
