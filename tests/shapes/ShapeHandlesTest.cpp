/*
 * Checks the eight handles of a shape's bounding box: which one lies under a point, where their
 * cursor rects fall, when they are drawn, and how dragging one turns into scale factors. The
 * handle squares lie inside the box, flush with its edges, and are numbered from 1, while the list
 * of cursor rects is indexed from 0. Hit testing, cursor rects and drawing work from the real
 * bounds, so makeRealBounds comes before them. The last two tests call static functions that need
 * no shape and report through reference arguments.
 */
#include "ShapeTestSupport.h"

#include "platform/GraphicsContext.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"

#include <QImage>

using shapetest::BoxShape;

TEST(ShapeHandles, HandleUnderPointTestsInNumberOrder)
{
    struct Row {
        const char* name;
        NSRect box;
        KRVPoint point;
        unsigned long nob;
    };
    // With squares of side 4, the top left one spans x from 0 to 4 and y from 46 to 50. It holds
    // (1, 49) but not (4, 49), since the maximum edge is left out.
    const NSRect box{{0, 0}, {100, 50}};
    // Only 2 wide, so squares of side 4 cannot lie side by side and the order of testing decides.
    const NSRect narrow{{0, 0}, {2, 50}}; // the squares of 1 and 5 overlap
    const Row rows[] = {
        {"corner min x, max y", box, KRVMakePoint(1, 49), KRVNobMinXMaxY},
        {"corner max x, max y", box, KRVMakePoint(99, 49), KRVNobMaxXMaxY},
        {"corner min x, min y", box, KRVMakePoint(1, 1), KRVNobMinXMinY},
        {"corner max x, min y", box, KRVMakePoint(99, 1), KRVNobMaxXMinY},
        {"middle of the top edge", box, KRVMakePoint(50, 49), KRVNobMidXMaxY},
        {"middle of the left edge", box, KRVMakePoint(1, 25), KRVNobMinXMidY},
        {"middle of the right edge", box, KRVMakePoint(99, 25), KRVNobMaxXMidY},
        {"middle of the bottom edge", box, KRVMakePoint(50, 1), KRVNobMidXMinY},
        {"the centre of a big box", box, KRVMakePoint(50, 25), KRVNobNone},
        {"outside the box", box, KRVMakePoint(-1, -1), KRVNobNone},
        {"the maximum edge of a square is not in it", box, KRVMakePoint(4, 49), KRVNobNone},
        {"overlapping squares: the lower number wins", narrow, KRVMakePoint(1, 49), KRVNobMinXMaxY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVShape::nobInRect(row.box, row.point, 4), row.nob);
    }

    // The member function takes the box from the shape's real bounds and must agree with the
    // static one above.
    const auto shape = BoxShape::make(QRectF(0, 0, 100, 50));
    shape->makeRealBounds();
    EXPECT_EQ(shape->nobAtInnerPoint(KRVMakePoint(99, 1), 4), KRVNobMaxXMinY);
}

TEST(ShapeHandles, CursorRectsAreEightEvenWithoutASection)
{
    // Without a section there is no conversion to display points, yet the list keeps its eight
    // entries, so indexing by handle number stays valid.
    const auto loose = BoxShape::make(QRectF(0, 0, 10, 10));
    loose->makeRealBounds();
    const QList<NSRect> zero = loose->addCursorRectWithReal(1);
    ASSERT_EQ(zero.size(), 8);
    for (const NSRect& rect : zero)
        EXPECT_EQ(rect, NSRect{});

    SectionDocument document;
    const auto placed = BoxShape::make(QRectF(0, 0, 10, 10));
    placed->setSectionItem(document.section);
    placed->makeRealBounds();
    const QList<NSRect> rects = placed->addCursorRectWithReal(1);
    ASSERT_EQ(rects.size(), 8);
    // Handle 2 is the corner at maximum x and y: a square of side 1 that ends at (10, 10) starts
    // at (9, 9).
    const NSRect expected =
        document.section->convertRectToDisplayFromInner({{9, 9, 0}, {1, 1}}); // handle 2
    EXPECT_EQ(rects[1], expected);

    // The transform acts on inner coordinates, before the conversion to display points: 9 + 100
    // gives the 109 expected below.
    pf::AffineTransform shift;
    shift.translateXBy(100, 0);
    const QList<NSRect> moved =
        placed->addCursorRectInRect(KRVRectToNSRect(placed->realBounds()), 1, &shift);
    EXPECT_EQ(moved[1], document.section->convertRectToDisplayFromInner({{109, 9, 0}, {1, 1}}));
}

TEST(ShapeHandles, HandlesAreDrawnOnlyWhenVisibleAndNotEditing)
{
    struct Row {
        const char* name;
        bool visible;
        quint32 condition;
        bool drawn;
    };
    const Row rows[] = {
        {"a visible shape", true, KRVShapeConditionNormal, true},
        {"a shape being edited", true, KRVShapeConditionEditing, false},
        {"an invisible shape", false, KRVShapeConditionNormal, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = BoxShape::make(QRectF(0, 0, 40, 40));
        shape->makeRealBounds();
        shape->setVisible(row.visible);
        shape->setShapeCondition(row.condition);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The scope closes before any pixel is read, so the painting on the image is over by
            // then.
            pf::GraphicsContext::Scope scope(image);
            shape->drawHandlesWithReal(4);
        }
        // Handle 3 sits at the bottom-left corner; y-up, so at the image's last rows.
        EXPECT_EQ(image.pixelColor(1, 38) == KRVHandleColor().toQColor(), row.drawn);
        EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white)) << "no handle in the middle";
        // The middle of the bottom edge has a handle for hit testing, but only corners get a drawn
        // square.
        EXPECT_EQ(image.pixelColor(20, 38), QColor(Qt::white)) << "edge handles are not drawn";
    }
}

TEST(ShapeHandles, ScaleStepFollowsTheDraggedPoint)
{
    // Starting values that no correct result here equals, so a factor left unwritten would show.
    double sx = 7;
    double sy = 7;
    int quadrant = 1;
    const KRVRect box{{0, 0, 0}, {10, 10}};
    // Each factor is the distance from the anchor over the box's side: 20 / 10 = 2 and 15 / 10 =
    // 1.5.
    ASSERT_TRUE(
        KRVShape::resizeRect(box, sx, sy, KRVMakePoint(0, 0), KRVMakePoint(20, 15), quadrant));
    EXPECT_DOUBLE_EQ(sx, 2);
    EXPECT_DOUBLE_EQ(sy, 1.5);
    EXPECT_EQ(quadrant, 1);

    // Level with the anchor on one axis: skipped, outputs untouched.
    EXPECT_FALSE(
        KRVShape::resizeRect(box, sx, sy, KRVMakePoint(0, 0), KRVMakePoint(20, 0), quadrant));
    EXPECT_DOUBLE_EQ(sx, 2);
}

TEST(ShapeHandles, CrossingTheAnchorFlipsOneFactorOnceAndMovesTheQuadrant)
{
    // Quadrants as the rows use them: 1 is right and above the anchor, -1 left and above, 2 right
    // and below, -2 left and below. The sign tells left from right and the magnitude above from
    // below.
    struct Row {
        const char* name;
        double dx, dy;
        int quadrant;
        double expectDx, expectDy;
        int expectQuadrant;
        bool changed;
    };
    const Row rows[] = {
        {"right and above, handle there", 3, 4, 1, 3, 4, 1, false},
        {"left and below, handle there", -3, -4, -2, 3, 4, -2, false},
        {"crosses to the left", -3, 4, 1, -3, 4, -1, true},
        {"crosses back to the right", 3, 4, -1, -3, 4, 1, true},
        {"crosses downwards", 3, -4, 1, 3, -4, 2, true},
        {"crosses upwards", 3, 4, 2, 3, -4, 1, true},
        {"crosses both ways", -3, -4, 1, -3, -4, -2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double dx = row.dx;
        double dy = row.dy;
        int quadrant = row.quadrant;
        // The resulting sign is relative to the side the handle was on. From quadrant 1, (-3, 4)
        // stays negative in x and moves to -1. A further step that stays on the new side comes out
        // positive, as (-3, -4) in quadrant -2 gives (3, 4), so the shape is mirrored once and not
        // at every step.
        EXPECT_EQ(KRVShape::changeQuadrantToDeltaX(dx, dy, quadrant), row.changed);
        EXPECT_DOUBLE_EQ(dx, row.expectDx);
        EXPECT_DOUBLE_EQ(dy, row.expectDy);
        EXPECT_EQ(quadrant, row.expectQuadrant);
    }
}
