/*
 * Checks the rectangles a shape reports and what depends on them. realBounds() comes from the
 * outline in the section's coordinates and bounds() is its place in the view; drawingBounds() and
 * realDrawingBounds() add a margin for the shadow or the line. PlacedBox supplies a box of 30 by
 * 15 at (10, 20) in a section, and growth() measures margins side by side. After the outline
 * changes, makeRealBounds() has to run before the rectangles are read again. The last tests cover
 * redraw areas and the dropping of cached paths.
 */
#include "ShapeTestSupport.h"

#include "geometry/KRVRectGeometry.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShadowValue.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <QSignalSpy>

using shapetest::BoxShape;

namespace {

// How far each side of `outer` lies beyond `inner`: left, bottom, right, top.
std::array<double, 4> growth(NSRect inner, NSRect outer)
{
    // A positive number means that the outer rectangle is larger on that side. With an inner span
    // of 10 to 40 and an outer one of 4 to 46, left is 10 - 4 = 6 and right is 4 + 42 - 10 - 30 =
    // 6.
    return {inner.origin.x - outer.origin.x, inner.origin.y - outer.origin.y,
            outer.origin.x + outer.size.width - inner.origin.x - inner.size.width,
            outer.origin.y + outer.size.height - inner.origin.y - inner.size.height};
}

// dx is expected both left and right, dy both below and above, so a margin on one side only fails.
void expectGrowth(NSRect inner, NSRect outer, double dx, double dy)
{
    const auto sides = growth(inner, outer);
    EXPECT_NEAR(sides[0], dx, 1e-9);
    EXPECT_NEAR(sides[1], dy, 1e-9);
    EXPECT_NEAR(sides[2], dx, 1e-9);
    EXPECT_NEAR(sides[3], dy, 1e-9);
}

struct PlacedBox : SectionDocument {
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(10, 20, 30, 15));

    PlacedBox()
    {
        // The section is set first because bounds() is zero for a shape outside one.
        shape->setSectionItem(section);
        shape->makeRealBounds();
    }
};

// A curved shape: it drops its cached outline when the default flatness changes.
class CurvedBox : public BoxShape {
public:
    CurvedBox() { observeDefaultFlatness(); }
};

} // namespace

TEST(ShapeBounds, RealBoundsComeFromTheOutline)
{
    PlacedBox placed;
    EXPECT_EQ(placed.shape->realBounds(), (KRVRect{{10, 20, 0}, {30, 15}}));
    EXPECT_EQ(placed.shape->deltaWidth(), 30);
    EXPECT_EQ(placed.shape->deltaHeight(), 15);
    EXPECT_EQ(placed.shape->bounds(),
              placed.section->convertRectToDisplayFromInner(placed.shape->realBounds()));

    const auto empty = BoxShape::make();
    // Bounds and a path are put in place first, so the checks prove that makeRealBounds() clears
    // them and does not merely find them empty.
    empty->setRealBounds({{1, 2, 0}, {3, 4}});
    empty->setDrawPath(pf::BezierPath());
    empty->makeRealBounds();
    EXPECT_EQ(empty->realBounds(), KRVRect()) << "no outline, zero bounds";
    EXPECT_FALSE(empty->drawPath()) << "and the caches are dropped";
    EXPECT_EQ(empty->bounds(), NSRect()) << "outside a section";
}

// The bounds are where the outline lies in the section, turned sheet or not; the view's
// bounds cover the outline as the sheet turns it. (Bounds turned about their centre missed a
// flat shape on a quarter-turned sheet altogether.)
TEST(ShapeBounds, OnATurnedSectionTheBoundsStayTheOutlinesAndTheViewsCoverItTurned)
{
    PlacedBox placed;
    for (const double angle : {30.0, 90.0}) {
        SCOPED_TRACE(angle);
        // The order matters: the new angle goes into the transform, and the shape's bounds are
        // made again only after that.
        placed.section->setAngle(angle);
        placed.section->setTransform();
        placed.shape->makeRealBounds();
        // The real bounds lie in the section's own coordinates, so turning the sheet must not
        // change them.
        EXPECT_EQ(placed.shape->realBounds(), (KRVRect{{10, 20, 0}, {30, 15}}));
        KRVPoint corners[4];
        int i = 0;
        // These are the outline's corners, x at 10 and 10 + 30, y at 20 and 20 + 15. Each is
        // converted on its own, and the rectangle around the four results is what bounds() has to
        // match.
        for (const KRVPoint p :
             {KRVPoint{10, 20, 0}, KRVPoint{40, 20, 0}, KRVPoint{10, 35, 0}, KRVPoint{40, 35, 0}}) {
            const NSPoint shown = placed.section->convertPointToDisplayFromInner(p);
            corners[i++] = {shown.x, shown.y, 0};
        }
        EXPECT_TRUE(geometry_test::rectsNear("bounds", "turned corners", placed.shape->bounds(),
                                             KRVRectToNSRect(KRVBoundsOfPoints(corners, 4)), 1e-6));
    }
}

TEST(ShapeBounds, DrawingBoundsGrowByShadowOrByLine)
{
    PlacedBox placed;
    const NSRect bounds = placed.shape->bounds();

    placed.shape->setHasShadow(true);
    placed.shape->shadowValue()->setShadowSize({-3, 5});
    placed.shape->shadowValue()->setShadowBlurRadius(2);
    // Opposite sides grow alike although the shadow falls to one side: the width of -3 gives 6
    // both left and right, and the height of 5 gives 8 both below and above.
    expectGrowth(bounds, placed.shape->drawingBounds(), 6, 8);

    // Without a shadow: 4 / zoom plus half the line width in points.
    placed.shape->setHasShadow(false);
    expectGrowth(bounds, placed.shape->drawingBounds(), 4, 4);
    auto width = std::make_shared<KRVLineWidthItem>();
    // 25.4 / 72 millimetres is one point, so at zoom 2 the margin is 4 / 2 + 1 / 2 = 2.5. The
    // rectangle taken at the start still serves for comparison, as only the margin follows the
    // zoom.
    width->setLineWidth(25.4 / 72);
    placed.shape->setLineWidthItem(width);
    placed.section->tabViewItem()->setZoomFactor(2);
    expectGrowth(bounds, placed.shape->drawingBounds(), 2.5, 2.5);
}

TEST(ShapeBounds, RealDrawingBoundsGrowByHalfTheStroke)
{
    PlacedBox placed;
    placed.section->setScaleFactor(10);
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(0.5);
    placed.shape->setLineWidthItem(width);
    const KRVRect real = placed.shape->realBounds();

    // Without a window, and with real line widths off, the hairline margin: 10 × 0.3 / 2.
    EXPECT_EQ(placed.shape->realDrawingBounds(), KRVInsetRect(real, -1.5, -1.5));
    KRVDrawWindowController window;
    placed.general->setDrawWindowController(&window);
    EXPECT_EQ(placed.shape->realDrawingBounds(), KRVInsetRect(real, -1.5, -1.5));
    // With real line widths on, the shape's own 0.5 replaces the hairline: 10 × 0.5 / 2 = 2.5.
    window.setIsActualLineWidth(true);
    EXPECT_EQ(placed.shape->realDrawingBounds(), KRVInsetRect(real, -2.5, -2.5));

    // Without a stroke colour no line is drawn, so there is no margin to add.
    placed.shape->setStrokeColor(std::nullopt);
    EXPECT_EQ(placed.shape->realDrawingBounds(), real);
    // The window is declared after the document and is destroyed before it, so the document must
    // let go of the pointer first.
    placed.general->setDrawWindowController(nullptr);
}

TEST(ShapeBounds, ABoundsChangeRedrawsTheOldAndTheNewArea)
{
    PlacedBox placed;
    // The spy is made after the shape has been placed, so requests from the set-up are not
    // counted.
    QSignalSpy redraws(placed.section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect);
    const NSRect first = placed.shape->drawingBounds();
    placed.shape->didChangeBounds();
    ASSERT_EQ(redraws.count(), 1);
    EXPECT_EQ(redraws.at(0).at(0).value<NSRect>(), first) << "nothing was drawn before";

    // Moves two opposite corners 100 to the right, which makes the old and new areas lie apart.
    // One request must cover both: it starts at the first area's origin and ends at the second's
    // right edge.
    placed.shape->setPAt0(KRVMakePoint(110, 20));
    placed.shape->setPAt2(KRVMakePoint(140, 35));
    placed.shape->makeRealBounds();
    const NSRect second = placed.shape->drawingBounds();
    placed.shape->didChangeBounds();
    ASSERT_EQ(redraws.count(), 2);
    const NSRect both = redraws.at(1).at(0).value<NSRect>();
    EXPECT_EQ(both.origin, first.origin);
    EXPECT_DOUBLE_EQ(both.origin.x + both.size.width, second.origin.x + second.size.width);

    // didChange() is for changes that leave the bounds alone, so it asks only for the current
    // area.
    placed.shape->didChange();
    EXPECT_EQ(redraws.at(2).at(0).value<NSRect>(), second);
}

TEST(ShapeBounds, CachesDropWithTheBounds)
{
    PlacedBox placed;
    placed.shape->setDrawPath(pf::BezierPath());
    placed.shape->setHatchPaths({nullptr});
    // Drops the cached path and leaves the bounds as the unchanged outline gives them, rather than
    // clearing them too.
    placed.shape->receiveCoordinateValueDidChange();
    EXPECT_FALSE(placed.shape->drawPath());
    EXPECT_EQ(placed.shape->realBounds(), (KRVRect{{10, 20, 0}, {30, 15}}));
}

TEST(ShapeBounds, CurvedShapesDropTheirOutlineWhenTheFlatnessChanges)
{
    const auto curved = std::make_shared<CurvedBox>();
    const auto straight = BoxShape::make();
    curved->setDrawPath(pf::BezierPath());
    straight->setDrawPath(pf::BezierPath());
    // Only the shape that called observeDefaultFlatness() reacts. Straight edges look the same at
    // any flatness, so the plain box keeps its path.
    pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification);
    EXPECT_FALSE(curved->drawPath());
    EXPECT_TRUE(straight->drawPath());
}
