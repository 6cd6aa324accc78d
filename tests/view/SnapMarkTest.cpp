/*
 * Checks how a snap mark turns a searched point into a snapped one, and what it remembers,
 * repaints and erases on the way. Most tests place probe shapes in a SnapDocument, search through
 * d.snap with a mask, then compare the answer with the state of d.mark() and the repaints
 * collected by d.view. That state carries over from one search to the next: the shown mark, its
 * old rect and the base points used for extensions. The order of the snaps therefore matters, and
 * the repaint list is cleared before a step whose repaints are counted.
 */
#include "SnapTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "view/KRVGrid.h"
#include "view/KRVSnappedPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using geometry_test::isNoPoint;
using geometry_test::pointsNear;
using geometry_test::rectsNear;
using namespace snaptest;

::testing::AssertionResult nearWithinMicrometre(const char* aText, const char* bText, KRVPoint a,
                                                KRVPoint b)
{
    // EXPECT_PRED_FORMAT2 passes the two expression texts before the two values, hence the
    // parameter order. The tolerance is fixed here because that macro has no room for a fifth
    // argument.
    return pointsNear(aText, bText, a, b, 1e-6);
}

KRVRect boundsAround(double x, double y)
{
    return KRVSquareRectAroundPoint(KRVMakePoint(x, y), 2);
}

// The display rect of a plain mark at the point, as the mark computes it.
NSRect markRect(const SnapDocument& d, const KRVSnapMark& mark, KRVPoint point)
{
    // The inset passes through float before it is used, so a size that float cannot hold exactly
    // gives a slightly different rect than the plain double would.
    const double side = KRVWidenedFloat(static_cast<float>(mark.insetForDrawindMark()));
    return d.section->convertRectToDisplayFromInner(KRVSquareRectAroundPoint(point, side));
}

// The mark size comes from the user defaults. Tests run in parallel processes that share the
// settings file, so they never write it: a size a test needs is registered in its own
// process, and taken back afterwards.
class SnapMarkSizeDefault : public ::testing::Test {
protected:
    // An invalid QVariant stands for "no default". This also runs after a test that registered
    // nothing or stopped at a failed ASSERT, so a size cannot leak into the next test of the
    // process.
    void TearDown() override { defaults().registerDefaults({{key(), QVariant()}}); }
    static pf::UserDefaults& defaults() { return pf::UserDefaults::standardUserDefaults(); }
    static QString key() { return QStringLiteral("snapMarkSize"); }
};

using SnapMark = SnapMarkSizeDefault;

// A zero mask counts as snapping switched off: the shape is still within reach of the point, yet
// the point comes back as given and the shown mark goes away.
TEST_F(SnapMark, ZeroMaskAnswersThePointAndErasesTheMark)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(1, 1), KRVSnapKindCorner, KRVSnapMaskCorner));
    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner), KRVMakePoint(1, 1));
    ASSERT_TRUE(d.mark().isSnapped());
    // Taken before the erasing search, because the expected repaint is built from the rect of the
    // mark that was still shown.
    const NSRect shown = d.mark().oldRect();
    d.view.repaints.clear();

    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 0.5), 0), KRVMakePoint(0.5, 0.5));
    EXPECT_FALSE(d.mark().isSnapped());
    // A negative inset grows the rect, so the repaint covers the old mark with an extra margin of
    // one inset on each side.
    const double inset = d.mark().insetForDrawindMark();
    ASSERT_EQ(d.view.repaints.size(), 1u);
    EXPECT_EQ(d.view.repaints[0], KRVInsetDisplayRect(shown, -inset, -inset));
}

// The search still asks the shape once without a window controller, but with mask 0 instead of
// failing on the null controller.
TEST_F(SnapMark, WithoutWindowTheMaskIsZero)
{
    SnapDocument d;
    std::vector<quint64> masks;
    d.place(boundsAround(0, 0), [&masks](ProbeShape&, KRVRect, quint64 mask, KRVSnapReceiver&) {
        masks.push_back(mask);
        return false;
    });
    // The window keeps a non-zero selected mask on purpose. Since snappedPointAtPoint takes no
    // mask argument, a recorded 0 shows that the window's mask was not reached.
    d.general->setDrawWindowController(nullptr);
    d.window.setSelectedSnapMask(KRVSnapMaskCorner);
    EXPECT_EQ(d.mark().snappedPointAtPoint(KRVMakePoint(0, 0), d.view), KRVMakePoint(0, 0));
    EXPECT_EQ(masks, std::vector<quint64>{0});
}

TEST_F(SnapMark, RangeIsThreeScreenPointsAtTheZoomAndScale)
{
    SnapDocument d;
    d.section->setScaleFactor(100);
    d.section->setTransform();
    d.section->tabViewItem()->setZoomFactor(2);
    auto shape = d.place(boundsAround(0, 0));
    d.snap(KRVMakePoint(10, 20), KRVSnapMaskCorner);
    ASSERT_EQ(shape->askedRanges.size(), 1u);
    // The side is 3 * 100 / 2 = 150, three screen points at scale 100 and zoom 2. Half of it is
    // 75, so the square around (10, 20) starts at (-65, -55).
    EXPECT_EQ(shape->askedRanges[0], (KRVRect{{-65, -55, 0}, {150, 150}}));

    // The mark's own range, for extension snapping, is the same square.
    d.place(boundsAround(300, 300),
            snapsTo(KRVMakePoint(300, 300), KRVSnapKindCorner, KRVSnapMaskCorner));
    // This snap makes (300, 300) the base point that the extension search in the next step needs.
    EXPECT_EQ(d.snap(KRVMakePoint(300, 300), KRVSnapMaskCorner), KRVMakePoint(300, 300));
    // x = 370 is 70 away from the base point, inside the half side of 75, so the point moves onto
    // the vertical line through the base and keeps its y of 1000.
    EXPECT_EQ(d.snap(KRVMakePoint(370, 1000), KRVSnapMaskExtension), KRVMakePoint(300, 1000));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindExtension1);
}

TEST_F(SnapMark, ShapeKindsOneToFiveAreMarked)
{
    // The search mask stays KRVSnapMaskCorner for each kind, so the kind that ends up on the mark
    // is the one the shape reported and is not derived from the mask.
    for (const quint64 kind : {KRVSnapKindCorner, KRVSnapKindMiddle, KRVSnapKindCrossing,
                               KRVSnapKindCenter, KRVSnapKindOnLine}) {
        SCOPED_TRACE(kind);
        SnapDocument d;
        d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(1, 0.5), kind, KRVSnapMaskCorner));
        EXPECT_EQ(d.snap(KRVMakePoint(0, 0), KRVSnapMaskCorner), KRVMakePoint(1, 0.5));
        EXPECT_TRUE(d.mark().isSnapped());
        EXPECT_EQ(d.mark().snappedPoints().currentType(), kind);
        EXPECT_EQ(d.mark().snappedPoints().currentSnappedPoint(), KRVMakePoint(1, 0.5));
        // A search that ends in a snap leaves no recorded elements behind, just as one answered by
        // the grid does.
        EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);
    }
}

// A shape may claim success and still deliver no usable kind. The search must then answer the
// original point, show nothing and repaint nothing.
TEST_F(SnapMark, OtherKindsFromAShapeGiveThePointUnchangedAndNoMark)
{
    for (const quint64 kind : {KRVSnapKindHighlight, KRVSnapKindNone, quint64(7)}) {
        SCOPED_TRACE(kind);
        SnapDocument d;
        d.place(boundsAround(0, 0),
                [kind](ProbeShape& shape, KRVRect range, quint64, KRVSnapReceiver& mark) {
                    // The shape records itself first so that there is an element to drop;
                    // otherwise the final count of 0 would prove nothing.
                    mark.snappedObject(&shape, nullptr, nullptr, 0, 0, range, KRVSnappedTypeLine);
                    if (kind != KRVSnapKindNone)
                        mark.setSnappedPoint(KRVNoPoint, kind);
                    // For KRVSnapKindNone this reports success without any call to
                    // setSnappedPoint, the case of a shape that says it snapped but sets no point.
                    return true;
                });
        EXPECT_EQ(d.snap(KRVMakePoint(0.25, 0), KRVSnapMaskCorner), KRVMakePoint(0.25, 0));
        EXPECT_FALSE(d.mark().isSnapped());
        EXPECT_TRUE(d.view.repaints.empty());
        EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);
    }
}

// A grid answer leaves the mark state alone, unlike a zero mask, which erases it. A mark that is
// already shown keeps its rect, its kind and its place on screen.
TEST_F(SnapMark, GridAloneShowsNoMarkAndKeepsAnEarlierOne)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(1, 1), KRVSnapKindCorner, KRVSnapMaskCorner));
    EXPECT_EQ(d.snap(KRVMakePoint(5, 5), KRVSnapMaskGrid), KRVMakePoint(5, 5));
    EXPECT_FALSE(d.mark().isSnapped());
    EXPECT_TRUE(d.view.repaints.empty());

    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner), KRVMakePoint(1, 1));
    // The old rect is the reference for the later comparison: a grid answer may neither move the
    // remembered rect nor ask for a repaint.
    const NSRect shown = d.mark().oldRect();
    d.view.repaints.clear();
    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskGrid), KRVMakePoint(0.5, 0.5));
    EXPECT_TRUE(d.mark().isSnapped());
    EXPECT_EQ(d.mark().oldRect(), shown);
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindCorner);
    EXPECT_TRUE(d.view.repaints.empty());
}

// The crossing bit makes the search ask the shape, which records its segment. One segment has
// nothing to cross, so the grid bit supplies the answer while a record exists.
TEST_F(SnapMark, GridAnswerDropsTheRecordedElements)
{
    SnapDocument d;
    auto shape =
        d.place(boundsAround(0, 0), recordsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0)));
    EXPECT_EQ(d.snap(KRVMakePoint(0, 0.5), KRVSnapMaskCrossing | KRVSnapMaskGrid),
              KRVMakePoint(0, 0.5));
    EXPECT_EQ(shape->askedRanges.size(), 1u);
    // The record would point at a shape that may be deleted before the next search.
    EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);
    EXPECT_EQ(d.mark().snappedStack().snappedShape1().object, nullptr);
}

// The undo of the shape recorded in a grid-answered search must not leave a record behind:
// the next search elsewhere would cross its elements with a shape that is gone.
TEST_F(SnapMark, GridAnswerForgetsAShapeThatUndoRemovesBeforeTheNextSearch)
{
    // The first search reaches just the shape near the origin, and the second just the one near x
    // = 50. A crossing between them could come about only through a record left over from the
    // first search.
    SnapDocument d;
    // Both segments pass through (50, 0.5); only the kept one lies near the second search.
    auto kept =
        d.place(boundsAround(50, 0), recordsSegment(KRVMakePoint(50, -10), KRVMakePoint(50, 10),
                                                    KRVMakePoint(50, 0.25)));
    // Each placement is closed as its own undo group, so the single undo below removes the second
    // shape and leaves this one in place.
    d.undo().endEventGroup();
    // No nearest point of its own, so that the grid answers the first search.
    auto undone =
        d.place(boundsAround(0, 0), recordsSegment(KRVMakePoint(-10, 0.5), KRVMakePoint(100, 0.5)));
    d.undo().endEventGroup();

    d.snap(KRVMakePoint(0, 0.5), KRVSnapMaskCrossing | KRVSnapMaskOnLine | KRVSnapMaskGrid);
    ASSERT_EQ(undone->askedRanges.size(), 1u);
    ASSERT_FALSE(d.mark().isSnapped());
    // The counter is read before the undo and compared after the second search: the removed shape
    // must not be asked for a surface point again.
    const int surfaceAskedBefore = undone->surfaceAsked;
    d.undo().undo();
    ASSERT_TRUE(d.section->shapeManager()
                    ->selectShapesCrossOverRect(boundsAround(0, 0), 0xC0000000)
                    .empty());

    // The search range reaches 1.5 to each side, so (50, 0.5) lies inside it. A stale record would
    // therefore yield that crossing instead of (50, 0.25).
    const KRVPoint snapped =
        d.snap(KRVMakePoint(50, 0.25), KRVSnapMaskCrossing | KRVSnapMaskOnLine | KRVSnapMaskGrid);
    // No crossing with the removed segment at (50, 0.5): the kept shape's own nearest point.
    EXPECT_EQ(snapped, KRVMakePoint(50, 0.25));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindOnLine);
    EXPECT_EQ(undone->askedRanges.size(), 1u);
    EXPECT_EQ(undone->surfaceAsked, surfaceAskedBefore);
    EXPECT_EQ(kept->surfaceAsked, 1);
}

// The grid answers through the tab of the view the search runs in.
TEST_F(SnapMark, GridAnswersTheGridPointOfTheTab)
{
    struct Row {
        const char* name;
        bool shown;
        bool onlyInSheet;
        KRVPoint point;
        KRVPoint expected;
    };
    const std::vector<Row> rows{
        {"hidden grid: the point unchanged", false, false, KRVMakePoint(12, 17),
         KRVMakePoint(12, 17)},
        {"shown grid: its nearest point", true, false, KRVMakePoint(12, 17), KRVMakePoint(10, 20)},
        {"shown in the sheet only, off the paper: unchanged", true, true, KRVMakePoint(1e7, 1e7),
         KRVMakePoint(1e7, 1e7)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        const auto& grid = d.section->tabViewItem()->grid();
        grid->setShowGrid(row.shown);
        grid->setShowOnlyInSheet(row.onlyInSheet);
        // With a spacing of 10, (12, 17) goes to the nearest multiple on each axis, which is (10,
        // 20).
        grid->setSpacing(10);
        EXPECT_PRED_FORMAT2(nearWithinMicrometre, d.snap(row.point, KRVSnapMaskGrid), row.expected);
        EXPECT_FALSE(d.mark().isSnapped());
    }
}

TEST_F(SnapMark, SamePointTwiceRepaintsTheMarkRectNewPointTheUnion)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(1, 1), KRVSnapKindCorner, KRVSnapMaskCorner));
    d.place(boundsAround(20, 20),
            snapsTo(KRVMakePoint(20, 20), KRVSnapKindCorner, KRVSnapMaskCorner));
    // Both expected rects are worked out before any snap, from the mark's inset at the current
    // zoom, which does not change during the test.
    const NSRect first = markRect(d, d.mark(), KRVMakePoint(1, 1));
    const NSRect second = markRect(d, d.mark(), KRVMakePoint(20, 20));

    d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner);
    ASSERT_EQ(d.view.repaints.size(), 1u);
    EXPECT_PRED_FORMAT2(rectsNear, d.view.repaints[0], first);
    EXPECT_PRED_FORMAT2(rectsNear, d.mark().oldRect(), first);

    d.view.repaints.clear();
    // The cursor moved but the snapped point is again (1, 1). One repaint is still expected, and
    // it covers no more than the mark itself.
    d.snap(KRVMakePoint(0.6, 0.5), KRVSnapMaskCorner);
    ASSERT_EQ(d.view.repaints.size(), 1u);
    EXPECT_PRED_FORMAT2(rectsNear, d.view.repaints[0], first);

    d.view.repaints.clear();
    d.snap(KRVMakePoint(20.5, 20), KRVSnapMaskCorner);
    ASSERT_EQ(d.view.repaints.size(), 1u);
    // The union is needed because the old mark must vanish from (1, 1) in the same repaint that
    // shows the new one at (20, 20).
    EXPECT_PRED_FORMAT2(rectsNear, d.view.repaints[0], KRVUnionOfNSRects(first, second));
    EXPECT_PRED_FORMAT2(rectsNear, d.mark().oldRect(), second);
    // The newest snapped point becomes p1 and the one before it moves to p2.
    EXPECT_EQ(d.mark().snappedPoints().p1(), KRVMakePoint(20, 20));
    EXPECT_EQ(d.mark().snappedPoints().p2(), KRVMakePoint(1, 1));
}

TEST_F(SnapMark, ReturningToTheBasePointRepaintsTheExtensionGuideAway)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(1, 1), KRVSnapKindCorner, KRVSnapMaskCorner));
    d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner);
    // x = 1.2 is within 1.5 of the base point's x, so the answer lies on the vertical through (1,
    // 1). The old rect now has to span the guide as well as the mark.
    EXPECT_EQ(d.snap(KRVMakePoint(1.2, 50), KRVSnapMaskExtension), KRVMakePoint(1, 50));
    const NSRect guide = d.mark().oldRect();
    d.view.repaints.clear();

    // The base point is still (1, 1), so this looks like a repeated snap to the same point.
    // Repainting just the small mark rect would leave the long guide on screen.
    d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner);
    ASSERT_EQ(d.view.repaints.size(), 1u);
    EXPECT_TRUE(KRVDisplayRectContainsRect(d.view.repaints[0], guide));
    EXPECT_PRED_FORMAT2(rectsNear, d.mark().oldRect(), markRect(d, d.mark(), KRVMakePoint(1, 1)));
}

// Both segments are within range, 0.4 and 0.6 away from the point, and being parallel they have no
// crossing. The answer is the nearest point reported by the shape placed first.
TEST_F(SnapMark, NearestPointOnTheFirstElementRecorded)
{
    SnapDocument d;
    d.place(boundsAround(0, 0),
            recordsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0), KRVMakePoint(0.25, 0)));
    d.place(boundsAround(0, 0),
            recordsSegment(KRVMakePoint(-10, 1), KRVMakePoint(10, 1), KRVMakePoint(0.25, 1)));
    EXPECT_EQ(d.snap(KRVMakePoint(0.25, 0.4), KRVSnapMaskOnLine), KRVMakePoint(0.25, 0));
    EXPECT_TRUE(d.mark().isSnapped());
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindOnLine);
    EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);

    // Crossings alone do not snap onto the element.
    EXPECT_EQ(d.snap(KRVMakePoint(0.25, 0.4), KRVSnapMaskCrossing), KRVMakePoint(0.25, 0.4));
    EXPECT_FALSE(d.mark().isSnapped());
}

// The segment is recorded but the shape has no nearest point to offer, so the search ends with the
// unchanged point, no mark and an empty stack.
TEST_F(SnapMark, ElementWithoutSurfacePointFallsThrough)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), recordsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0)));
    EXPECT_EQ(d.snap(KRVMakePoint(0.25, 0.4), KRVSnapMaskOnLine), KRVMakePoint(0.25, 0.4));
    EXPECT_FALSE(d.mark().isSnapped());
    EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);
}

TEST_F(SnapMark, SegmentsOfTwoShapesCrossInsideTheRange)
{
    SnapDocument d;
    d.place(KRVRect{{-10, 0, 0}, {20, 0}},
            recordsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0)));
    // These bounds start at x = 0 and so overlap both search ranges below. The second search thus
    // fails because the crossing is out of range, not because the shape is.
    d.place(KRVRect{{0, -10, 0}, {2, 20}},
            recordsSegment(KRVMakePoint(1, -10), KRVMakePoint(1, 10)));
    // The range around the origin runs from -1.5 to 1.5, which includes the crossing at x = 1.
    EXPECT_EQ(d.snap(KRVMakePoint(0, 0), KRVSnapMaskCrossing), KRVMakePoint(1, 0));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindCrossing);
    EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);

    // The range [-2.001, 0.999] ends just before the crossing at x = 1.
    EXPECT_EQ(d.snap(KRVMakePoint(-0.501, 0), KRVSnapMaskCrossing), KRVMakePoint(-0.501, 0));
    EXPECT_FALSE(d.mark().isSnapped());
}

// The two edges share the corner (0, 0), which is inside the search range. Elements recorded for
// the same shape must not be paired, or each corner would count as a crossing.
TEST_F(SnapMark, TwoEdgesOfOneShapeDoNotCross)
{
    SnapDocument d;
    d.place(boundsAround(0, 0),
            [](ProbeShape& shape, KRVRect range, quint64, KRVSnapReceiver& mark) {
                // Four points are passed although a line uses two, because recording copies four.
                // The unused ones are filled with KRVNoPoint.
                const std::array<KRVPoint, 4> bottom{KRVMakePoint(0, 0), KRVMakePoint(10, 0),
                                                     KRVNoPoint, KRVNoPoint};
                const std::array<KRVPoint, 4> left{KRVMakePoint(0, 10), KRVMakePoint(0, 0),
                                                   KRVNoPoint, KRVNoPoint};
                for (const auto* edge : {&bottom, &left}) {
                    const KRVPoint crossing = mark.snappedObject(&shape, nullptr, edge->data(), 0,
                                                                 0, range, KRVSnappedTypeLine);
                    // A crossing returned for either edge would be reported as a snap, so a wrong
                    // pairing shows up as the answer (0, 0) instead of the unchanged point.
                    if (!KRVEqualPoints(crossing, KRVNoPoint)) {
                        mark.setSnappedPoint(crossing, KRVSnapKindCrossing);
                        return true;
                    }
                }
                return false;
            });
    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCrossing), KRVMakePoint(0.5, 0.5));
    EXPECT_FALSE(d.mark().isSnapped());
}

TEST_F(SnapMark, RecordingKeepsTheRangeAndCopiesThePoints)
{
    SnapDocument d;
    auto shape = ProbeShape::make({});
    const KRVRect range{{1, 2, 0}, {3, 3}};
    std::array<KRVPoint, 4> points{KRVMakePoint(1, 1), KRVMakePoint(2, 2), KRVMakePoint(3, 3),
                                   KRVMakePoint(4, 4)};
    // The first element recorded has no partner to cross, so the call returns no point but still
    // keeps the element.
    EXPECT_TRUE(
        isNoPoint(d.mark().snappedObject(shape.get(), nullptr, points.data(), 7, 0.5, range, 8)));
    // Changing the caller's array afterwards shows that the record holds its own copy and does not
    // depend on the array's lifetime.
    points[0] = KRVMakePoint(-1, -1);
    const KRVSnappedShape& kept = d.mark().snappedStack().snappedShape1();
    EXPECT_EQ(d.mark().snapRange(), range);
    EXPECT_EQ(kept.object, shape.get());
    EXPECT_EQ(kept.p[0], KRVMakePoint(1, 1));
    EXPECT_EQ(kept.p[3], KRVMakePoint(4, 4));
    EXPECT_EQ(kept.index, 7u);
    EXPECT_EQ(kept.para, 0.5);
    EXPECT_EQ(kept.objType, 8u);

    // The stack is emptied so that the next record is again the one read through snappedShape1.
    // Null points must then give KRVNoPoint in each slot, not the values of the earlier record.
    d.mark().snappedStack().clearSnappedShapes();
    d.mark().snappedObject(shape.get(), nullptr, nullptr, 0, 0, range, 2);
    for (const KRVPoint& p : d.mark().snappedStack().snappedShape1().p)
        EXPECT_TRUE(isNoPoint(p));
}

TEST_F(SnapMark, ExtensionSnappingAfterTwoSnaps)
{
    SnapDocument d;
    d.place(boundsAround(0, 0), snapsTo(KRVMakePoint(0, 0), KRVSnapKindCorner, KRVSnapMaskCorner));
    d.place(boundsAround(100, 50),
            snapsTo(KRVMakePoint(100, 50), KRVSnapKindCorner, KRVSnapMaskCorner));
    d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner);
    d.snap(KRVMakePoint(100.5, 50.5), KRVSnapMaskCorner);

    const quint64 mask = KRVSnapMaskCorner | KRVSnapMaskExtension;
    // The base points are (100, 50) and (0, 0). The x of 0.5 is close to the second and the y of
    // 49.5 close to the first, so the lines through them cross at (0, 50).
    EXPECT_EQ(d.snap(KRVMakePoint(0.5, 49.5), mask), KRVMakePoint(0, 50));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindBaseCross);
    EXPECT_EQ(d.mark().snappedPoints().exPoint(), KRVMakePoint(0, 50));
    // Here only the x of the newest base point is near, 0.2 away, so the result is a plain
    // extension above (100, 50).
    EXPECT_EQ(d.snap(KRVMakePoint(100.2, 300), mask), KRVMakePoint(100, 300));
    EXPECT_EQ(d.mark().snappedPoints().currentType(), KRVSnapKindExtension1);
    // Extension marks do not move the base points.
    EXPECT_EQ(d.mark().snappedPoints().p1(), KRVMakePoint(100, 50));
    EXPECT_EQ(d.mark().snappedPoints().p2(), KRVMakePoint(0, 0));

    // A new tool starts without base points.
    pf::NotificationCenter::defaultCenter().post(KRVCurrentCommandDidChangeNotification);
    // The same point gave (100, 300) before the notification. Now there is no base point to extend
    // from, so it comes back unchanged.
    EXPECT_EQ(d.snap(KRVMakePoint(100.2, 300), mask), KRVMakePoint(100.2, 300));
    EXPECT_FALSE(d.mark().isSnapped());
}

TEST_F(SnapMark, ErasingTheMark)
{
    SnapDocument d;
    auto shape = d.place(boundsAround(0, 0),
                         snapsTo(KRVMakePoint(1, 1), KRVSnapKindCorner, KRVSnapMaskCorner));
    const double inset = d.mark().insetForDrawindMark();
    const auto grown = [inset](NSRect r) { return KRVInsetDisplayRect(r, -inset, -inset); };

    // With no mark shown, erasing is a no-op and asks for no repaint.
    d.mark().eraseSnapMarkIfNeeded();
    EXPECT_TRUE(d.view.repaints.empty());

    struct Row {
        const char* name;
        std::function<void(KRVSnapMark&)> erase;
        // Receives the rect of the mark as it was shown before erasing; rows that erase by shapes
        // or by a given rect ignore it.
        std::function<NSRect(NSRect shown)> repainted;
    };
    // This shape lies far from the snapped point and serves only to widen the union of drawing
    // bounds.
    auto other = d.place(KRVRect{{30, 40, 0}, {10, 5}});
    const Row rows[] = {
        {"the last mark", [](KRVSnapMark& m) { m.eraseSnapMarkIfNeeded(); },
         [&](NSRect shown) { return grown(shown); }},
        {"an empty shape list: the last mark",
         [](KRVSnapMark& m) { m.eraseSnapMarkIfNeededWithShapes({}); },
         [&](NSRect shown) { return grown(shown); }},
        {"shapes: the union of their drawing bounds",
         [&](KRVSnapMark& m) {
             m.eraseSnapMarkIfNeededWithShapes({shape, other});
         },
         [&](NSRect) {
             return grown(KRVUnionOfNSRects(shape->drawingBounds(), other->drawingBounds()));
         }},
        {"a rect",
         [](KRVSnapMark& m) {
             m.eraseSnapMarkIfNeededWithRect({{1, 2}, {3, 4}});
         },
         [&](NSRect) {
             return grown({{1, 2}, {3, 4}});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a mark on screen again, since the row before it has erased its own.
        d.snap(KRVMakePoint(0.5, 0.5), KRVSnapMaskCorner);
        ASSERT_TRUE(d.mark().isSnapped());
        const NSRect shown = d.mark().oldRect();
        d.view.repaints.clear();
        row.erase(d.mark());
        EXPECT_FALSE(d.mark().isSnapped());
        ASSERT_EQ(d.view.repaints.size(), 1u);
        EXPECT_PRED_FORMAT2(rectsNear, d.view.repaints[0], row.repainted(shown));
        d.view.repaints.clear();
        // The second call passes the same arguments yet must not repaint: what decides is whether
        // a mark is shown, not the shapes or rect given.
        row.erase(d.mark());
        EXPECT_TRUE(d.view.repaints.empty());
    }
}

TEST_F(SnapMark, InsetFollowsTheMarkSizeZoomAndScale)
{
    if (defaults().objectForKey(key()).isValid())
        GTEST_SKIP() << "the test settings hold a snapMarkSize of their own";
    SnapDocument d;
    // The result fits half the mark size plus 1, times scale over zoom. Size 12 gives 6 + 1 = 7,
    // and at scale 100 and zoom 2 that becomes 7 * 50 = 350.
    EXPECT_DOUBLE_EQ(d.mark().insetForDrawindMark(), 7);
    d.section->setScaleFactor(100);
    d.section->tabViewItem()->setZoomFactor(2);
    EXPECT_DOUBLE_EQ(d.mark().insetForDrawindMark(), 350);
    defaults().registerDefaults({{key(), 20.0f}});
    // Size 20 gives (10 + 1) * 50 = 550. The existing mark picks up the new default, so the size
    // is not fixed when the mark is created.
    EXPECT_DOUBLE_EQ(d.mark().insetForDrawindMark(), 550);
}

TEST_F(SnapMark, AngleSnapping)
{
    SnapDocument d;
    const KRVPoint origin = KRVMakePoint(0, 0);
    // A point whose direction from the origin is computed as 7.5 degrees exactly or just over.
    KRVPoint at7_5 = KRVMakePoint(10, 10 * std::tan(KRVRadiansFromDegrees(7.5)));
    // Rounding in tan can put the computed angle just below 7.5, which would snap to the
    // horizontal. Raising y by the smallest possible steps moves it onto the tie, which goes to
    // the upper ray.
    while (KRVAngleOfLine(origin, at7_5) < 7.5)
        at7_5.y = std::nextafter(at7_5.y, HUGE_VAL);
    // Guards the test itself: the nudged point must still be practically at 7.5 degrees, not well
    // inside the 15 degree side.
    ASSERT_LT(KRVAngleOfLine(origin, at7_5), 7.5 + 1e-9);
    // These are the tangents of 15 and 30 degrees. The second also serves the 60 degree ray, where
    // y is kept and x = y * tan(30).
    const double t15 = 0.267949192;
    const double t30 = 0.577350269;
    struct Row {
        const char* name;
        KRVPoint start, end, expected;
    };
    // Rays lie every 15 degrees. Near the horizontal x is kept and y recomputed; beyond 45 degrees
    // y is kept instead, so (10, 11) at 47.7 degrees becomes (11, 11), not (10, 10).
    const Row rows[] = {
        {"7.5 degrees snaps to the 15 degree ray", origin, at7_5, KRVMakePoint(10, 10 * t15)},
        {"7.4 degrees snaps to the horizontal", origin,
         KRVMakePoint(10, 10 * std::tan(KRVRadiansFromDegrees(7.4))), KRVMakePoint(10, 0)},
        {"45 degrees stays", origin, KRVMakePoint(10, 10), KRVMakePoint(10, 10)},
        {"47.7 degrees keeps e.y", origin, KRVMakePoint(10, 11), KRVMakePoint(11, 11)},
        {"60 degrees", origin, KRVMakePoint(5, 10), KRVMakePoint(10 * t30, 10)},
        {"vertical", origin, KRVMakePoint(0.5, 10), KRVMakePoint(0, 10)},
        {"132.3 degrees keeps e.y", origin, KRVMakePoint(-10, 11), KRVMakePoint(-11, 11)},
        {"185.7 degrees", origin, KRVMakePoint(-10, -1), KRVMakePoint(-10, 0)},
        {"227.7 degrees keeps e.y", origin, KRVMakePoint(-10, -11), KRVMakePoint(-11, -11)},
        {"315 degrees", origin, KRVMakePoint(10, -10), KRVMakePoint(10, -10)},
        {"356 degrees", origin, KRVMakePoint(10, -0.7), KRVMakePoint(10, 0)},
        {"from another start", KRVMakePoint(5, 5), KRVMakePoint(15, 6), KRVMakePoint(15, 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_PRED_FORMAT2(pointsNear, d.mark().snapOnAngle(row.start, row.end), row.expected);
    }
}

TEST_F(SnapMark, DiagonalSnapping)
{
    SnapDocument d;
    const KRVRect square{{0, 0, 0}, {10, 10}};
    struct Row {
        const char* name;
        KRVRect rect;
        KRVPoint start, end, expected;
    };
    // The end point is projected onto the diagonal that leaves the start corner: (10, 0) from (0,
    // 0) lands on (5, 5). An end behind the corner, such as (-10, 0), would project to (-5, -5)
    // and is mirrored to (5, 5).
    const Row rows[] = {
        {"from the minimum corner", square, KRVMakePoint(0, 0), KRVMakePoint(10, 0),
         KRVMakePoint(5, 5)},
        {"from the top left corner", square, KRVMakePoint(0, 10), KRVMakePoint(0, 0),
         KRVMakePoint(5, 5)},
        {"from the maximum corner", square, KRVMakePoint(10, 10), KRVMakePoint(10, 0),
         KRVMakePoint(5, 5)},
        {"from no corner: the bottom right one", square, KRVMakePoint(3, 3), KRVMakePoint(0, 0),
         KRVMakePoint(5, 5)},
        {"always on the side of the opposite corner", square, KRVMakePoint(0, 0),
         KRVMakePoint(-10, 0), KRVMakePoint(5, 5)},
        {"on the perpendicular at the corner", square, KRVMakePoint(0, 0), KRVMakePoint(-3, 3),
         KRVMakePoint(0, 0)},
        {"on the perpendicular of a long rect", KRVRect{{0, 0, 0}, {30, 10}}, KRVMakePoint(0, 0),
         KRVMakePoint(-1, 3), KRVMakePoint(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVPoint snapped = d.mark().snapOnRect(row.rect, row.start, row.end);
        // On the perpendicular the projection has length zero, where a division by that length
        // would give NaN. Finiteness is checked on its own so that such a result is reported
        // clearly.
        EXPECT_TRUE(std::isfinite(snapped.x) && std::isfinite(snapped.y));
        EXPECT_PRED_FORMAT2(nearWithinMicrometre, snapped, row.expected);
    }
}

} // namespace
