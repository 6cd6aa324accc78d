/*
 * Exercises the straight dimension, from building its lines, arrowheads and text frame to
 * dragging, transforming, snapping, undo and archiving. Its geometry is held as two measured
 * points, point2 on the dimension line, a distance and an angle; point3 follows from the last
 * three. One rule runs through the editing tests: point0, point1 and point2 keep the orientation
 * -1, and an edit that would reverse it swaps the measured points instead. Lengths such as gaps
 * and overhangs come from the style, which points back at its dimension. Most tests start from one
 * fixture and adjust it through set, which leaves no undo step behind.
 */
#include "MeasuringDimensionSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/AffineTransform.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

using annotationtest::linePoints;
using shapetest::expectPointNear;

namespace {

// Measured points (0, 0) and (100, 0), the dimension line from (0, -10), distance 100,
// angle 0.
struct StraightFixture : annotationtest::KindInSection<KRVStraightDimension> {
    StraightFixture()
    {
        set([](KRVStraightDimension& d, KRVDimensionStyle&) {
            d.setPoint0(KRVMakePoint(0, 0));
            d.setPoint1(KRVMakePoint(100, 0));
            d.setPoint2(KRVMakePoint(0, -10));
            d.setDistance(100);
            d.setAngle(0);
        });
    }
    KRVStraightDimensionStyle& straight() { return *dimension->straightStyle(); }
};

} // namespace

TEST(StraightDimension, SupportLinesAndDimensionLineFromTheStyle)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    // point3 is point2 carried 100 along angle 0, so it was never set by the fixture.
    expectPointNear(d.point3(), 100, -10);
    EXPECT_EQ(KRVOrientationOfPoints(d.point0(), d.point1(), d.point2()), -1);
    fixture.set([](KRVStraightDimension&, KRVDimensionStyle& s) {
        s.setSpace1(1);
        s.setSpace2(1);
        s.setExtra1(2);
        s.setExtra2(2);
    });
    // Support line 1 first, then support line 2.
    const std::vector<KRVPoint> supports = linePoints(d.supportPaths());
    ASSERT_EQ(supports.size(), 4u);
    expectPointNear(supports[0], 100, -1);
    expectPointNear(supports[1], 100, -12);
    expectPointNear(supports[2], 0, -1);
    expectPointNear(supports[3], 0, -12);
    const std::vector<KRVPoint> line = linePoints(d.dimensionPath());
    ASSERT_EQ(line.size(), 2u);
    expectPointNear(line[0], 0, -10);
    expectPointNear(line[1], 100, -10);

    fixture.set([](KRVStraightDimension&, KRVDimensionStyle& s) {
        // The corners lengthen the dimension line beyond its ends, corner2 at point2 and corner1
        // at point3. The line therefore runs from 0 - 3 = -3 to 100 + 4 = 104, and the different
        // values show which end is which.
        s.setCorner2(3);
        s.setCorner1(4);
    });
    const std::vector<KRVPoint> longer = linePoints(d.dimensionPath());
    ASSERT_EQ(longer.size(), 2u);
    expectPointNear(longer[0], -3, -10);
    expectPointNear(longer[1], 104, -10);
    KRVPoint ends[2];
    // The points computed directly from the style must agree with the ends of the drawn path,
    // overhangs included.
    EXPECT_EQ(fixture.straight().dimensionPointsFromPoints(d.p(), ends, 100, 0), 1u);
    expectPointNear(ends[0], -3, -10);
    expectPointNear(ends[1], 104, -10);
    // The text is the measured distance of 100, not the drawn length of 107.
    EXPECT_EQ(d.dimensionString(), QStringLiteral("100"));
    // The measured points count for the bounds though the support lines stop short of them.
    EXPECT_TRUE(KRVPointInRect(d.point0(), d.realBounds()));
    EXPECT_TRUE(KRVPointInRect(d.point1(), d.realBounds()));
}

// With both support lines off the result is null and not an empty path, and the style keeps no
// path either, so callers must test the result before using it.
TEST(StraightDimension, BothSupportLinesOffGiveNoPathAndNoCache)
{
    StraightFixture fixture;
    fixture.set([](KRVStraightDimension&, KRVDimensionStyle& s) {
        s.setIsSupportLine1(false);
        s.setIsSupportLine2(false);
    });
    EXPECT_FALSE(fixture.dimension->supportPaths());
    EXPECT_FALSE(fixture.style->suppoPath());
    EXPECT_FALSE(fixture.dimension->support1Path());
}

// Arrow 1 sits at point3 and arrow 2 at point2. Position 1 lays the bodies inward along the line,
// at 180 degrees from (100, -10) and 0 degrees from (0, -10); position 2 turns both outward.
// Position 0 gives no arrowhead at all.
TEST(StraightDimension, ArrowheadsLieByTheirPosition)
{
    struct Case {
        int position;
        double arrow1Body, arrow2Body;
    };
    for (const Case& c : {Case{1, 180, 0}, Case{2, 0, 180}}) {
        SCOPED_TRACE(c.position);
        StraightFixture fixture;
        fixture.set([&c](KRVStraightDimension&, KRVDimensionStyle& s) {
            s.setArrow1Position(c.position);
            s.setArrow2Position(c.position);
        });
        // It starts at -1, so the later check for 2 proves that the call fills in the code.
        int code = -1;
        annotationtest::expectArrowhead(fixture.dimension->arrow1pathWithCode(code, 1),
                                        KRVMakePoint(100, -10), c.arrow1Body, *fixture.style, 1);
        EXPECT_EQ(code, 2) << "style code 6 is filled with the stroke colour";
        annotationtest::expectArrowhead(fixture.dimension->arrow2pathWithCode(code, 1),
                                        KRVMakePoint(0, -10), c.arrow2Body, *fixture.style, 2);
    }
    StraightFixture none;
    none.set([](KRVStraightDimension&, KRVDimensionStyle& s) { s.setArrow1Position(0); });
    int code = 0;
    EXPECT_FALSE(none.dimension->arrow1pathWithCode(code, 1));
}

// The text starts at point2 with the angle plus 360, or, when turned, at point3 with the angle
// plus 180. The limits lie half a degree or more past 90 and 270, so lines that are upright but
// for a small error do not flip: 90.5 gives 90.5 + 360 = 450.5 unturned, and 270.5 gives 270.5 +
// 180 = 450.5 turned.
TEST(StraightDimension, FollowingTextFrameTurnsPast90And270AndAHalf)
{
    struct Case {
        double angle;
        double direction;
        bool fromPoint3;
    };
    for (const Case& c : {Case{0, 360, false}, Case{180, 360, true}, Case{90.5, 450.5, false},
                          Case{270.5, 450.5, true}, Case{271, 631, false}}) {
        SCOPED_TRACE(c.angle);
        StraightFixture fixture;
        fixture.set([&c](KRVStraightDimension& d, KRVDimensionStyle&) { d.setAngle(c.angle); });
        NSPoint origin{};
        double direction = 0;
        fixture.dimension->transformPoint(origin, direction);
        EXPECT_DOUBLE_EQ(direction, c.direction);
        const KRVPoint expected =
            c.fromPoint3 ? fixture.dimension->point3() : fixture.dimension->point2();
        expectPointNear(KRVMakePoint(origin.x, origin.y), expected.x, expected.y);
    }
}

// The text is turned round by the direction its line has on the sheet, the section's turn
// added: it reads from the bottom or the right of the paper however the sheet lies. Drawn
// left to right on a sheet turned by 90 degrees, a dimension lies at about 270 in the section.
TEST(StraightDimension, FollowingTextTurnsByItsDirectionOnTheSheet)
{
    struct Row {
        double sheet, angle;
        bool turned;
    };
    // The decision uses sheet plus angle, brought into one full turn. Sheet 90 with angle 1 makes
    // 91 and turns, while 90 with 0.5 makes 90.5 and does not; 90 with 180.5 makes 270.5 and still
    // turns. Sheet 450 with 270 makes 720, which counts as 0.
    const Row rows[] = {
        {0, 0, false},     {0, 180, true},     {0, 270.5, true}, {0, 271, false},
        {90, 270, false},  {90, 260, false},   {90, 0.5, false}, {90, 1, true},
        {90, 180.5, true}, {90, 181, false},   {-90, 90, false}, {-90, 181, true},
        {30, 90, true},    {30, 250, false},   {180, 0, true},   {180, 180, false},
        {450, 270, false}, {-270, 271, false}, {90, 630, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sheet " << row.sheet << ", angle " << row.angle);
        StraightFixture fixture;
        fixture.section->setAngle(row.sheet);
        fixture.set([&row](KRVStraightDimension& d, KRVDimensionStyle&) { d.setAngle(row.angle); });
        NSPoint origin{};
        double direction = 0;
        fixture.dimension->transformPoint(origin, direction);
        // The sheet's angle decides about the turn but is not part of the returned direction,
        // which stays relative to the section.
        EXPECT_DOUBLE_EQ(direction, row.angle + (row.turned ? 180 : 360));
        const KRVPoint expected =
            row.turned ? fixture.dimension->point3() : fixture.dimension->point2();
        expectPointNear(KRVMakePoint(origin.x, origin.y), expected.x, expected.y);
    }

    // A text placed by hand keeps the angle typed, on any sheet.
    StraightFixture free;
    free.section->setAngle(90);
    free.set([](KRVStraightDimension& d, KRVDimensionStyle&) {
        d.setAngle(270);
        d.setIsFollowingLine(false);
        d.setNumOrigin({5, 6, 0});
        d.setStringAngle(180);
    });
    NSPoint origin{};
    double direction = 0;
    free.dimension->transformPoint(origin, direction);
    // The typed 180 comes back as it is, without the 360 or 180 that a following text gets. Had
    // the text followed the line here, the direction would be 270 + 360 = 630.
    EXPECT_EQ(direction, 180);
    EXPECT_EQ(origin.x, 5);
}

// Dragging nob 1 counts along the dimension line for the distance: from x = -20 to 100 is 120, and
// the 5 in y does not enter. point2 slides along with the measured point while point3 stays put.
TEST(StraightDimensionDrag, MeasuredPointSlidesItsEndAndSwapsPastTheOtherSupportLine)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    fixture.drag(1, {KRVMakePoint(-20, 5)});
    EXPECT_DOUBLE_EQ(d.distance(), 120);
    expectPointNear(d.point0(), -20, 5);
    expectPointNear(d.point2(), -20, -10);
    expectPointNear(d.point3(), 100, -10);
    EXPECT_TRUE(fixture.stepRecorded());

    StraightFixture swapping;
    KRVStraightDimension& s = *swapping.dimension;
    // Moving past x = 100 would reverse the order of the points, so they swap: the fixed point
    // becomes point0, the dragged one point1, and the distance is 150 - 100 = 50.
    swapping.drag(1, {KRVMakePoint(150, 0)});
    expectPointNear(s.point0(), 100, 0);
    expectPointNear(s.point1(), 150, 0);
    expectPointNear(s.point2(), 100, -10);
    EXPECT_NEAR(s.distance(), 50, 1e-9);
    EXPECT_EQ(KRVOrientationOfPoints(s.point0(), s.point1(), s.point2()), -1);
    // The drag goes on as the second measured point.
    StraightFixture continuing;
    // The second position must go to point1, since the swap gave the dragged point that place. If
    // the drag still moved point0, the fixed end at 100 would be lost; instead the distance grows
    // to 160 - 100 = 60.
    continuing.drag(1, {KRVMakePoint(150, 0), KRVMakePoint(160, 0)});
    expectPointNear(continuing.dimension->point1(), 160, 0);
    expectPointNear(continuing.dimension->point0(), 100, 0);
    EXPECT_NEAR(continuing.dimension->distance(), 60, 1e-9);
}

// A line end moves the whole dimension line parallel to itself, so only the offset across it
// counts: dragging to (50, -30) puts point2 at (0, -30) and ignores the 50.
TEST(StraightDimensionDrag, LineEndMovesTheLineParallelAndSwapsAcrossTheMeasuredPoints)
{
    StraightFixture below;
    below.drag(3, {KRVMakePoint(50, -30)});
    expectPointNear(below.dimension->point2(), 0, -30);
    EXPECT_DOUBLE_EQ(below.dimension->distance(), 100);
    EXPECT_DOUBLE_EQ(below.dimension->angle(), 0);

    StraightFixture above;
    KRVStraightDimension& d = *above.dimension;
    // y = 20 lies on the other side of the measured points. To keep the orientation at -1 they
    // swap, the angle becomes 180, and point2 now lies above the new point0, at x = 100.
    above.drag(3, {KRVMakePoint(50, 20)});
    expectPointNear(d.point0(), 100, 0);
    expectPointNear(d.point1(), 0, 0);
    EXPECT_DOUBLE_EQ(d.angle(), 180);
    expectPointNear(d.point2(), 100, 20);
    expectPointNear(d.point3(), 0, 20);
    EXPECT_EQ(KRVOrientationOfPoints(d.point0(), d.point1(), d.point2()), -1);
    // Undo takes the whole drag back.
    above.undo().endEventGroup();
    above.undo().undo();
    expectPointNear(d.point0(), 0, 0);
    expectPointNear(d.point2(), 0, -10);
    EXPECT_DOUBLE_EQ(d.angle(), 0);
}

TEST(StraightDimension, ElementMoveStretchesTheLineAlongItsDirection)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    // The rectangle spans x 95 to 105 and y -15 to 5, so it holds point1 and point3 but neither
    // point0 nor point2. Points inside it move and the others stay.
    const KRVRect aroundPoints1And3{{95, -15, 0}, {10, 20}};
    EXPECT_EQ(d.moveElementBySize({0, 5}, aroundPoints1And3), KRVMoveElementPart);
    // One end rose by 5 over a length of 100, so the distance becomes √(100² + 5²), about 100.125,
    // while the angle keeps its old value.
    EXPECT_NEAR(d.distance(), std::hypot(100.0, 5.0), 1e-9);
    EXPECT_DOUBLE_EQ(d.angle(), 0);
    expectPointNear(d.point1(), 100, 5);
    fixture.undo().endEventGroup();
    fixture.undo().undo();
    EXPECT_DOUBLE_EQ(d.distance(), 100);
    expectPointNear(d.point1(), 100, 0);

    // A rectangle that holds none of the points reports that nothing moved and leaves the shape
    // alone; one that holds them all moves the dimension as a whole, so its distance would not
    // change.
    EXPECT_EQ(d.moveElementBySize({0, 5}, KRVRect{{500, 500, 0}, {1, 1}}), KRVMoveElementNone);
    EXPECT_DOUBLE_EQ(d.distance(), 100);
    EXPECT_EQ(d.moveElementBySize({0, 5}, KRVRect{{-1000, -1000, 0}, {2000, 2000}}),
              KRVMoveElementWhole);
    expectPointNear(d.point2(), 0, -5);
}

// Mirroring in x sends the measured points to 0 and -100 and reverses their orientation. Swapping
// them restores it: point0 is the image of the old point1, and point2 the image of the old point3.
// The angle stays 0, where it would be 180 without the swap.
TEST(StraightDimension, MirrorKeepsThePointsClockwise)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    pf::AffineTransform mirror;
    mirror.scaleXBy(-1, 1);
    d.transformate(mirror, 0);
    expectPointNear(d.point0(), -100, 0);
    expectPointNear(d.point1(), 0, 0);
    expectPointNear(d.point2(), -100, -10);
    EXPECT_NEAR(d.angle(), 0, 1e-9);
    EXPECT_NEAR(d.distance(), 100, 1e-9);
}

// The style's lengths are full-size: they grow with the shape.
TEST(StraightDimension, ScalingScalesTheStyleByNewOverOld)
{
    StraightFixture fixture;
    fixture.set([](KRVStraightDimension&, KRVDimensionStyle& s) {
        s.setSpace1(1);
        s.setCorner1(3);
        s.setExtra2(2);
    });
    pf::AffineTransform twice;
    twice.scaleBy(2);
    // The style's factor is the new distance over the old, 200 / 100 = 2, so a space of 1 becomes
    // 2 and a corner of 3 becomes 6. Halving afterwards gives 100 / 200 = 0.5 and brings them
    // back.
    fixture.dimension->transformate(twice, 0);
    EXPECT_NEAR(fixture.dimension->distance(), 200, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 2);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 6);
    EXPECT_FLOAT_EQ(fixture.style->extra2(), 4);
    EXPECT_FLOAT_EQ(fixture.style->arrow1Scale(), 0.64f);
    pf::AffineTransform half;
    half.scaleBy(0.5);
    fixture.dimension->transformate(half, 0);
    EXPECT_NEAR(fixture.dimension->distance(), 100, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 1);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 3);
}

// Regression: the undo mapped the dimension back through the inverse transform, which brought
// its style's lengths back only as near as single precision gets from 0.3 and its points as
// near as the round trip allowed. Undo and Redo now give the stored states exactly.
TEST(StraightDimension, ATransformIsUndoneAndRedoneToTheVeryValues)
{
    StraightFixture fixture;
    fixture.set([](KRVStraightDimension& d, KRVDimensionStyle& s) {
        // 1.1, 0.7, 40.1 and 12.3 have no exact binary form, so an undo that recalculated them
        // could differ in the last bits, and comparing the archived bytes would show it.
        s.setSpace1(1.1f);
        s.setExtra2(0.7f);
        d.setIsFollowingLine(false);
        d.setNumOrigin({40.1, 12.3, 0});
    });
    const QByteArray before = fixture.archived();
    pf::AffineTransform transform;
    transform.rotateByDegrees(17);
    transform.scaleXBy(0.3, 0.3);
    fixture.dimension->transformate(transform, KRVTransformModeScaling);
    ASSERT_TRUE(fixture.stepRecorded());
    const QByteArray after = fixture.archived();
    // Without this check a transform that changed nothing would pass the loop below.
    ASSERT_NE(after, before);
    // The second round makes sure that undo and redo do not alter the states they hold.
    for (int round = 0; round < 2; ++round) {
        fixture.undo().undo();
        EXPECT_EQ(fixture.archived(), before);
        fixture.undo().redo();
        EXPECT_EQ(fixture.archived(), after);
    }
}

// Regression: a scaled text kept the size measured at its old font, and with it the old box and
// bounds, until something else made it measure again.
TEST(StraightDimension, AScaledFreeTextIsMeasuredAtItsNewSize)
{
    StraightFixture fixture;
    fixture.set([](KRVStraightDimension& d, KRVDimensionStyle&) {
        d.setIsFollowingLine(false);
        d.setNumOrigin({40, 12, 0});
    });
    // Asking for the size before the transform fills the cache, which is the condition under which
    // an old size could survive.
    const double width = fixture.dimension->currentStringSize().width;
    ASSERT_GT(width, 0);
    pf::AffineTransform twice;
    twice.scaleBy(2);
    fixture.dimension->transformate(twice, KRVTransformModeScaling);
    // The ratio is only held to within 0.1, since text measured at a new font size need not scale
    // exactly.
    EXPECT_NEAR(fixture.dimension->currentStringSize().width / width, 2, 0.1);
    const KRVRect scaled = fixture.dimension->realBounds();
    // Measuring afresh must give the same bounds as the transform left, which shows that it had
    // already dropped the old size.
    fixture.dimension->clearCacheStringSize();
    fixture.dimension->makeRealBounds();
    EXPECT_EQ(fixture.dimension->realBounds(), scaled);
}

TEST(StraightDimension, SettersRegisterOnlyRealChanges)
{
    StraightFixture fixture;
    fixture.dimension->setDistance(100);
    // A shift of 1e-7 counts as the same point, so rounding noise from calculations does not fill
    // the undo list.
    fixture.dimension->setPoint0(KRVMakePoint(0, 1e-7));
    EXPECT_FALSE(fixture.stepRecorded());
    fixture.dimension->setSquare(45);
    EXPECT_TRUE(fixture.stepRecorded());
    fixture.undo().undo();
    EXPECT_DOUBLE_EQ(fixture.dimension->square(), 90);
}

// Corners are tried before lines. The first rectangle lies around point3 and gives a corner; the
// second, around (40, -10.5), holds no defining point, so the search goes on to the dimension
// line.
TEST(StraightDimension, SnapsToItsPointsAndThenItsLines)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    annotationtest::RecordingSnapReceiver mark;
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(100, -10), 2),
                                     KRVSnapMaskCorner, mark));
    EXPECT_EQ(mark.snappedType, KRVSnapKindCorner);
    expectPointNear(mark.snappedPoint, 100, -10);

    annotationtest::RecordingSnapReceiver onLine;
    const KRVRect nearLine = KRVSquareRectAroundPoint(KRVMakePoint(40, -10.5), 2);
    EXPECT_TRUE(d.snappedPointAtRect(nearLine, KRVSnapMaskCorner | KRVSnapMaskHighlight, onLine));
    EXPECT_EQ(onLine.snappedType, KRVSnapKindHighlight);
    ASSERT_EQ(onLine.records.size(), 1u);
    // The snapped point is the one on the line nearest the centre of the rectangle: x stays 40 and
    // y goes from -10.5 to -10.
    expectPointNear(onLine.records[0][3], 40, -10);

    annotationtest::RecordingSnapReceiver noHighlight;
    noHighlight.highlight = 0x1;
    EXPECT_FALSE(d.snappedPointAtRect(nearLine, KRVSnapMaskHighlight, noHighlight));
    // With this flag the shape refuses to snap even though both masks are given and the same
    // rectangle matched before.
    d.setIgnoreSnap(true);
    EXPECT_FALSE(d.snappedPointAtRect(nearLine, KRVSnapMaskCorner | KRVSnapMaskHighlight, mark));
}

// Nobs 1 to 4 stand for point0 to point3, and a point close enough to one of them hits it, as
// (0.2, 0.2) does for point0. Nob 11 is the origin of the text and exists once the text no longer
// follows the line, which brings the cursor rectangles to 4 + 1 = 5.
TEST(StraightDimension, HandlesAndNobs)
{
    StraightFixture fixture;
    KRVStraightDimension& d = *fixture.dimension;
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0.2, 0.2), 1), 1u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(100, 0), 1), 2u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0, -10), 1), 3u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(100, -10), 1), 4u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(50, 50), 1), KRVNobNone);
    fixture.set([](KRVStraightDimension& dim, KRVDimensionStyle&) {
        dim.setIsFollowingLine(false);
        dim.setNumOrigin(KRVMakePoint(50, 50));
    });
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(50, 50), 1), 11u);
    EXPECT_EQ(d.addCursorRectWithReal(1).size(), 5);
}

TEST(StraightDimension, KeyedRoundTripKeepsGeometryAndStyleKind)
{
    StraightFixture fixture;
    fixture.set([](KRVStraightDimension& d, KRVDimensionStyle& s) {
        d.setSquare(75);
        d.setPoint2(KRVPoint{0, -12, 3});
        s.setCorner1(4);
    });
    const std::shared_ptr<KRVStraightDimension> read = fixture.roundTrip();
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->distance(), 100);
    EXPECT_DOUBLE_EQ(read->angle(), 0);
    EXPECT_DOUBLE_EQ(read->square(), 75);
    expectPointNear(read->point1(), 100, 0);
    EXPECT_EQ(read->point2().z, 3);
    ASSERT_TRUE(read->straightStyle());
    EXPECT_FLOAT_EQ(read->straightStyle()->corner1(), 4);
    // The style's link to its dimension must lead to the decoded object; a link to any other
    // dimension would make style changes act on the wrong shape.
    EXPECT_EQ(read->straightStyle()->dimension(), read);

    // A copy has a style of its own kind pointing at the copy.
    const auto copy = std::dynamic_pointer_cast<KRVStraightDimension>(fixture.dimension->copy());
    ASSERT_TRUE(copy);
    EXPECT_DOUBLE_EQ(copy->square(), 75);
    ASSERT_TRUE(copy->straightStyle());
    // Sharing one style would let an edit of the copy change the original as well.
    EXPECT_NE(copy->straightStyle(), fixture.dimension->straightStyle());
    EXPECT_EQ(copy->straightStyle()->dimension(), copy);
}
