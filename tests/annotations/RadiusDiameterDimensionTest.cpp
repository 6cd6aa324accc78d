/*
 * Checks radius and diameter dimensions: their lines, arrowheads, text direction, handles,
 * snapping, transforms and storage, with two tests at the end that take in other measuring
 * dimensions too. The fixtures apply settings through set, which pauses undo and then makes the
 * bounds, so tests can count only the steps they cause themselves. Geometry is derived from
 * centre, angle and radius or diameter, with gaps and overshoots taken from the attached style.
 * The stored forms are checked by three routes: a keyed archive, key-value coding and a flat list
 * of record values.
 */
#include "MeasuringDimensionSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "annotations/KRVDiameterDimension.h"
#include "annotations/KRVRadiusDimension.h"
#include "annotations/KRVStraightDimension.h"
#include "platform/AffineTransform.h"
#include "platform/EventPump.h"
#include "shapes/KRVStoreRecord.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

using annotationtest::linePoints;
using shapetest::expectPointNear;

namespace {

// Centre (0, 0), radius 10, angle 0.
struct RadiusFixture : annotationtest::KindInSection<KRVRadiusDimension> {
    // Going through set keeps the radius off the undo stack and leaves the bounds made, so each
    // test starts ready to draw and to pick.
    RadiusFixture()
    {
        set([](KRVRadiusDimension& d, KRVDimensionStyle&) { d.setRadius(10); });
    }
};

// Centre (0, 0), diameter 20, angle 0.
struct DiameterFixture : annotationtest::KindInSection<KRVDiameterDimension> {
    DiameterFixture()
    {
        set([](KRVDiameterDimension& d, KRVDimensionStyle&) { d.setDiameter(20); });
    }
};

} // namespace

TEST(RadiusDimension, LineFromTheSpaceToTheCornerPastTheCircle)
{
    RadiusFixture fixture;
    KRVRadiusDimension& d = *fixture.dimension;
    // With no space at the centre and a corner of 2, the line runs from 0 to 10 + 2 = 12. The
    // distance follows the drawn line, while the text still gives the radius, 10.
    fixture.set([](KRVRadiusDimension&, KRVDimensionStyle& s) { s.setCorner1(2); });
    std::vector<KRVPoint> line = linePoints(d.dimensionPath());
    ASSERT_EQ(line.size(), 2u);
    expectPointNear(line[0], 0, 0);
    expectPointNear(line[1], 12, 0);
    EXPECT_DOUBLE_EQ(d.distance(), 12);
    EXPECT_EQ(d.dimensionString(), QStringLiteral("10"));
    EXPECT_FALSE(d.supportPaths());
    // A radius has no second arrowhead. The code passed in must remain 7, which shows that the
    // call does not write to it.
    int code = 7;
    EXPECT_FALSE(d.arrow2pathWithCode(code, 1));
    EXPECT_EQ(code, 7);

    // A negative space starts the line on the far side of the centre.
    fixture.set([](KRVRadiusDimension&, KRVDimensionStyle& s) { s.setSpace1(-3); });
    line = linePoints(d.dimensionPath());
    ASSERT_EQ(line.size(), 2u);
    expectPointNear(line[0], -3, 0);
    expectPointNear(line[1], 12, 0);
    // The line now runs from -3 to 12, so its length is 15.
    EXPECT_DOUBLE_EQ(d.distance(), 15);
}

TEST(RadiusDimension, ArrowheadOnTheCircleInsideOrOutside)
{
    // The tip sits on the circle at (10, 0) either way. Position 1 lays the body towards the
    // centre, at 180 degrees, and position 2 lays it outwards, at 0.
    for (const auto& [position, body] : {std::pair{1, 180.0}, std::pair{2, 0.0}}) {
        SCOPED_TRACE(position);
        RadiusFixture fixture;
        fixture.set([position](KRVRadiusDimension&, KRVDimensionStyle& s) {
            s.setArrow1Position(position);
        });
        int code = -1;
        annotationtest::expectArrowhead(fixture.dimension->arrow1pathWithCode(code, 1),
                                        KRVMakePoint(10, 0), body, *fixture.style, 1);
    }
    RadiusFixture creating;
    // While the shape is still being created there is no arrowhead, and here the code is reset to
    // 0, unlike in the call for the missing second arrowhead.
    creating.dimension->setShapeCondition(KRVShapeConditionCreating);
    int code = 3;
    EXPECT_FALSE(creating.dimension->arrow1pathWithCode(code, 1));
    EXPECT_EQ(code, 0);
}

TEST(RadiusDimension, FollowingTextTurnsPast90)
{
    struct Case {
        double angle, direction;
        bool fromArc;
    };
    // Text that would read upside down is turned by 180 degrees, and the sum is not reduced: 270
    // becomes 450, not 90. The limits differ: exactly 90 stays as it is, while exactly 270 turns.
    for (const Case& c :
         {Case{135, 315, true}, Case{90, 90, false}, Case{270, 450, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.angle);
        RadiusFixture fixture;
        fixture.set([&c](KRVRadiusDimension& d, KRVDimensionStyle& s) {
            d.setAngle(c.angle);
            s.setSpace1(1);
        });
        NSPoint origin{};
        double direction = 0;
        fixture.dimension->transformPoint(origin, direction);
        EXPECT_DOUBLE_EQ(direction, c.direction);
        // Turned text runs back from the arc, so it starts at radius 10; otherwise it starts at
        // the style's space, 1 from the centre.
        const KRVPoint expected = KRVPointAtDistanceAndAngle(c.fromArc ? 10 : 1, c.angle, {});
        expectPointNear(KRVMakePoint(origin.x, origin.y), expected.x, expected.y);
    }
}

TEST(RadiusDimension, ArcHandleTurnsAboutTheCentreAndShiftSnapsTo15Degrees)
{
    RadiusFixture fixture;
    KRVRadiusDimension& d = *fixture.dimension;
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(10, 0), 1), 1u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0, 0), 1), KRVNobNone) << "the centre has no nob";
    // The pointer is 30 from the centre, yet only its direction is used: the angle becomes 90 and
    // the radius stays 10.
    fixture.drag(1, {KRVMakePoint(0, 30)});
    EXPECT_NEAR(d.angle(), 90, 1e-5);
    EXPECT_DOUBLE_EQ(d.radius(), 10);

    RadiusFixture shifted;
    // From the centre to (10, 3) is about 16.7 degrees, and the nearest multiple of 15 is 15.
    shifted.drag(1, {KRVMakePoint(10, 3)}, pf::ShiftKeyMask);
    EXPECT_NEAR(shifted.dimension->angle(), 15, 1e-6);
}

TEST(RadiusDimension, CentreSetterAlwaysRegistersTheRadiusOnlyOnAChange)
{
    RadiusFixture fixture;
    // The unchanged radius has to be tried first: stepRecorded asks whether anything can be
    // undone, so a step from the centre setter would hide the answer. Setting the same centre
    // again does register one.
    fixture.dimension->setRadius(10);
    EXPECT_FALSE(fixture.stepRecorded());
    fixture.dimension->setCenterOPoint(KRVMakePoint(0, 0));
    EXPECT_TRUE(fixture.stepRecorded());
}

TEST(RadiusDimension, SnapsToCentreThenArcPointThenTheLine)
{
    RadiusFixture fixture;
    KRVRadiusDimension& d = *fixture.dimension;
    annotationtest::RecordingSnapReceiver mark;
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1),
                                     KRVSnapMaskCorner, mark));
    expectPointNear(mark.snappedPoint, 0, 0);
    annotationtest::RecordingSnapReceiver line;
    // The probe lies 0.3 above the line and away from its ends. The receiver answers with no
    // point, yet the call must still report a find and hand over the line's points.
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(5, 0.3), 1),
                                     KRVSnapMaskHighlight, line));
    ASSERT_EQ(line.records.size(), 1u);
    // The recorded points are passed on to find the place on the line, which is (5, 0), directly
    // below the middle of the probe.
    expectPointNear(d.surfaceSnappedPoint({nullptr, nullptr, line.records[0], 0, 0, 1}), 5, 0);
}

// The style's lengths are full-size and grow with the shape (before, a radius dimension
// scaled by 2 halved them).
TEST(RadiusDimension, ScalingScalesTheStyleByNewOverOld)
{
    RadiusFixture fixture;
    fixture.set([](KRVRadiusDimension&, KRVDimensionStyle& s) {
        s.setSpace1(1);
        s.setCorner1(3);
    });
    pf::AffineTransform twice;
    twice.scaleBy(2);
    // The factor is the new radius over the old, 20 / 10 = 2, and it applies to space, corner and
    // arrowhead alike. The arrowhead's 0.64 means that it began at 0.32.
    fixture.dimension->transformate(twice, 0);
    EXPECT_NEAR(fixture.dimension->radius(), 20, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 2);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 6);
    EXPECT_FLOAT_EQ(fixture.style->arrow1Scale(), 0.64f);
    pf::AffineTransform half;
    half.scaleBy(0.5);
    // Halving must give the first values back, which would not happen if the quotient were taken
    // the other way round.
    fixture.dimension->transformate(half, 0);
    EXPECT_NEAR(fixture.dimension->radius(), 10, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 1);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 3);
}

TEST(RadiusDimension, TransformTurnsAFreeTextAndLeavesAnUnsetOriginUnset)
{
    RadiusFixture fixture;
    pf::AffineTransform turn;
    turn.rotateByDegrees(90);
    fixture.dimension->transformate(turn, 0);
    EXPECT_NEAR(fixture.dimension->angle(), 90, 1e-5);
    // An unset text origin is a marker, not a place. If it were transformed like a coordinate it
    // would stop being recognised as unset, and the text would seem to have been placed by hand.
    EXPECT_FALSE(KRVIsFoundPoint(fixture.dimension->numOrigin()));

    RadiusFixture free;
    free.set([](KRVRadiusDimension& d, KRVDimensionStyle&) {
        d.setIsFollowingLine(false);
        d.setNumOrigin(KRVMakePoint(5, 5));
        d.setStringAngle(10);
    });
    free.dimension->transformate(turn, 0);
    // A text that does not follow the line turns with the shape: (5, 5) goes to (-5, 5), and its
    // own angle from 10 to 100.
    expectPointNear(free.dimension->numOrigin(), -5, 5);
    EXPECT_NEAR(free.dimension->stringAngle(), 100, 1e-5);
}

TEST(RadiusDimension, KeyedRoundTrip)
{
    RadiusFixture fixture;
    fixture.set([](KRVRadiusDimension& d, KRVDimensionStyle& s) {
        d.setCenterOPoint(KRVMakePoint(-2, 7));
        d.setAngle(33);
        s.setCorner1(1.25f);
    });
    const auto read = fixture.roundTrip();
    // Stops the test when nothing was read, since the checks below would otherwise use a null
    // pointer.
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->radius(), 10);
    EXPECT_DOUBLE_EQ(read->angle(), 33);
    expectPointNear(read->centerOPoint(), -2, 7);
    ASSERT_TRUE(read->radiusStyle());
    EXPECT_FLOAT_EQ(read->radiusStyle()->corner1(), 1.25f);
}

TEST(DiameterDimension, LineThroughTheCentreWithBothArrowheads)
{
    DiameterFixture fixture;
    KRVDiameterDimension& d = *fixture.dimension;
    // The two overshoots differ so that swapped ends would show: the first end reaches 10 + 2 = 12
    // and the second -(10 + 3) = -13. The distance stays 20, as here the overshoots are not
    // counted, unlike the radius dimension's corner.
    fixture.set([](KRVDiameterDimension&, KRVDimensionStyle& s) {
        s.setCorner1(2);
        s.setCorner2(3);
    });
    const std::vector<KRVPoint> line = linePoints(d.dimensionPath());
    ASSERT_EQ(line.size(), 2u);
    expectPointNear(line[0], -13, 0);
    expectPointNear(line[1], 12, 0);
    EXPECT_DOUBLE_EQ(d.distance(), 20);
    EXPECT_EQ(d.dimensionString(), QStringLiteral("20"));
    // The arrowheads mirror each other. Inside, each body points to the centre, 180 at (10, 0) and
    // 0 at (-10, 0); outside, the two directions change places.
    for (const auto& [position, body1, body2] :
         {std::tuple{1, 180.0, 0.0}, std::tuple{2, 0.0, 180.0}}) {
        SCOPED_TRACE(position);
        DiameterFixture placed;
        placed.set([position](KRVDiameterDimension&, KRVDimensionStyle& s) {
            s.setArrow1Position(position);
            s.setArrow2Position(position);
        });
        int code = -1;
        annotationtest::expectArrowhead(placed.dimension->arrow1pathWithCode(code, 1),
                                        KRVMakePoint(10, 0), body1, *placed.style, 1);
        annotationtest::expectArrowhead(placed.dimension->arrow2pathWithCode(code, 1),
                                        KRVMakePoint(-10, 0), body2, *placed.style, 2);
    }
}

TEST(DiameterDimension, FollowingTextSpansTheCircleReadingLeftToRight)
{
    DiameterFixture fixture;
    // At 200 degrees the text is turned, giving 200 + 180 = 380 without reduction, and it starts
    // at the first arc point. The level case below starts at the opposite one, so the text crosses
    // the circle from left to right in both.
    fixture.set([](KRVDiameterDimension& d, KRVDimensionStyle&) { d.setAngle(200); });
    NSPoint origin{};
    double direction = 0;
    fixture.dimension->transformPoint(origin, direction);
    EXPECT_DOUBLE_EQ(direction, 380);
    const KRVPoint a = fixture.dimension->firstArcPoint();
    expectPointNear(KRVMakePoint(origin.x, origin.y), a.x, a.y);

    DiameterFixture level;
    level.dimension->transformPoint(origin, direction);
    EXPECT_DOUBLE_EQ(direction, 0);
    expectPointNear(KRVMakePoint(origin.x, origin.y), -10, 0);
}

// Both turn their text round by the line's direction on the sheet, the section's turn added.
TEST(RadiusDiameterDimension, FollowingTextTurnsByItsDirectionOnTheSheet)
{
    struct Row {
        double sheet, angle;
        bool turned;
    };
    // The sum of sheet and angle decides, and it turns the text above 90 and up to 270: 90 + 1 =
    // 91 and 90 + 180 = 270 turn, while 90 + 0 = 90, 90 + 181 = 271, 90 + 270 = 360 and -45 + 100
    // = 55 do not.
    const Row rows[] = {{90, 270, false}, {90, 0, false},   {90, 1, true},
                        {90, 180, true},  {90, 181, false}, {-45, 100, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sheet " << row.sheet << ", angle " << row.angle);
        NSPoint origin{};
        double direction = 0;
        RadiusFixture radius;
        // The sheet's turn is set before the dimension's values, so the bounds made by set already
        // take it into account.
        radius.section->setAngle(row.sheet);
        radius.set([&row](KRVRadiusDimension& d, KRVDimensionStyle&) { d.setAngle(row.angle); });
        radius.dimension->transformPoint(origin, direction);
        // The sheet's angle only decides whether to turn; the direction returned stays in the
        // section's own frame and does not include it.
        EXPECT_DOUBLE_EQ(direction, row.angle + (row.turned ? 180 : 0));
        const KRVPoint arc = radius.dimension->arcPoint();
        if (row.turned)
            expectPointNear(KRVMakePoint(origin.x, origin.y), arc.x, arc.y);

        DiameterFixture diameter;
        diameter.section->setAngle(row.sheet);
        diameter.set(
            [&row](KRVDiameterDimension& d, KRVDimensionStyle&) { d.setAngle(row.angle); });
        diameter.dimension->transformPoint(origin, direction);
        EXPECT_DOUBLE_EQ(direction, row.angle + (row.turned ? 180 : 0));
        const KRVPoint from =
            row.turned ? diameter.dimension->firstArcPoint() : diameter.dimension->secondArcPoint();
        expectPointNear(KRVMakePoint(origin.x, origin.y), from.x, from.y);
    }
}

TEST(DiameterDimension, EitherArcHandleTurnsTheLine)
{
    DiameterFixture fixture;
    KRVDiameterDimension& d = *fixture.dimension;
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(10, 0), 1), 1u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(-10, 0), 1), 2u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0, 0), 1), KRVNobNone);
    // The second handle lies opposite the first, so dragging it to 30 degrees sets the line's
    // angle to 30 + 180 = 210. The pointer's distance of 15 leaves the diameter unchanged.
    fixture.drag(2, {KRVPointAtDistanceAndAngle(15, 30, {})});
    EXPECT_NEAR(d.angle(), 210, 1e-5);
    EXPECT_DOUBLE_EQ(d.diameter(), 20);
}

TEST(DiameterDimension, CentreIsNeverASnapPoint)
{
    DiameterFixture fixture;
    KRVDiameterDimension& d = *fixture.dimension;
    annotationtest::RecordingSnapReceiver mark;
    // With the same probe and mask a radius dimension does find its centre. Here the ends on the
    // circle are the corner points, as the next call shows for the second one.
    EXPECT_FALSE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1),
                                      KRVSnapMaskCorner, mark));
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(-10, 0), 1),
                                     KRVSnapMaskCorner, mark));
    expectPointNear(mark.snappedPoint, -10, 0);
}

TEST(DiameterDimension, CentreSetterRegistersOnlyAChange)
{
    DiameterFixture fixture;
    // In contrast to the radius dimension, setting the centre it already has leaves no step.
    fixture.dimension->setCenterOPoint(KRVMakePoint(0, 0));
    EXPECT_FALSE(fixture.stepRecorded());
    fixture.dimension->setCenterOPoint(KRVMakePoint(1, 0));
    EXPECT_TRUE(fixture.stepRecorded());
    // The stepRecorded call above has closed the event group, so the change is a complete step by
    // the time it is undone.
    fixture.undo().undo();
    expectPointNear(fixture.dimension->centerOPoint(), 0, 0);
}

TEST(DiameterDimension, ScalingScalesTheStyleByNewOverOld)
{
    DiameterFixture fixture;
    fixture.set([](KRVDiameterDimension&, KRVDimensionStyle& s) {
        s.setCorner2(3);
        s.setExtra1(1);
    });
    pf::AffineTransform twice;
    twice.scaleBy(2);
    // The diameter goes from 20 to 40, so the style's lengths double: corner 3 to 6 and extra 1 to
    // 2.
    fixture.dimension->transformate(twice, 0);
    EXPECT_NEAR(fixture.dimension->diameter(), 40, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->corner2(), 6);
    EXPECT_FLOAT_EQ(fixture.style->extra1(), 2);
    pf::AffineTransform half;
    half.scaleBy(0.5);
    fixture.dimension->transformate(half, 0);
    EXPECT_NEAR(fixture.dimension->diameter(), 20, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->corner2(), 3);
}

TEST(DiameterDimension, KeyedRoundTrip)
{
    DiameterFixture fixture;
    fixture.set([](KRVDiameterDimension& d, KRVDimensionStyle&) {
        d.setCenterOPoint(KRVMakePoint(4, -1));
        d.setAngle(45);
    });
    const auto read = fixture.roundTrip();
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->diameter(), 20);
    EXPECT_DOUBLE_EQ(read->angle(), 45);
    expectPointNear(read->centerOPoint(), 4, -1);
    // The style is a separate object that the dimension refers to, so its return is checked apart
    // from the plain values.
    EXPECT_TRUE(read->diameterStyle());
}

namespace {

// The store keys carry every kind's values through key-value coding onto a new shape.
template <class Dimension, class Fill>
void expectStoreKeysCarryTheValues(const QStringList& keys, Fill fill)
{
    annotationtest::KindInSection<Dimension> from;
    from.set(fill);
    // The receiving dimension keeps its initial values, so each key has to bring its own value
    // across.
    annotationtest::KindInSection<Dimension> to;
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const QVariant value = from.dimension->valueForKey(key);
        EXPECT_TRUE(value.isValid());
        to.dimension->setValueForKey(value, key);
        // Reading the key back from the target shows that the setter and getter behind it agree,
        // with no loss on the way through the variant.
        EXPECT_EQ(to.dimension->valueForKey(key), value);
    }
}

} // namespace

TEST(MeasuringDimensions, StoreKeysCarryTheValuesThroughKeyValueCoding)
{
    // The values are unlike one another, so that a key wired to the wrong property has a good
    // chance of being noticed.
    expectStoreKeysCarryTheValues<KRVStraightDimension>(
        KRVStraightDimension::keysForStoreProperties(),
        [](KRVStraightDimension& d, KRVDimensionStyle&) {
            d.setPoint1(KRVMakePoint(100, 0));
            d.setDistance(100);
            d.setAngle(12);
            d.setSquare(80);
        });
    expectStoreKeysCarryTheValues<KRVAngleDimension>(KRVAngleDimension::keysForStoreProperties(),
                                                     [](KRVAngleDimension& d, KRVDimensionStyle&) {
                                                         d.setRadius(3);
                                                         d.setStartAngle(10);
                                                         d.setAngle(20);
                                                         d.setCenterOPoint(KRVMakePoint(1, 2));
                                                     });
    expectStoreKeysCarryTheValues<KRVRadiusDimension>(
        KRVRadiusDimension::keysForStoreProperties(),
        [](KRVRadiusDimension& d, KRVDimensionStyle&) {
            d.setRadius(3);
            d.setAngle(20);
            d.setCenterOPoint(KRVMakePoint(1, 2));
        });
    expectStoreKeysCarryTheValues<KRVDiameterDimension>(
        KRVDiameterDimension::keysForCopyProperties(),
        [](KRVDiameterDimension& d, KRVDimensionStyle&) {
            d.setDiameter(3);
            d.setAngle(20);
            d.setCenterOPoint(KRVMakePoint(1, 2));
        });
}

namespace {

// A dimension of the kind moved and turned, its record's store values written and read into a
// new one: the four base points come back.
template <class Dimension, class Fill> void expectBasePointsComeBackFromTheRecord(Fill fill)
{
    annotationtest::KindInSection<Dimension> from;
    from.set(fill);
    // Moving and turning takes the base points away from where the plain settings put them, so
    // points left at the origin or at their first place cannot pass.
    from.dimension->moveBySize({22.424203718418582, 27.114630131059002});
    pf::AffineTransform turn;
    turn.rotateByDegrees(30);
    from.dimension->transformate(turn, 0);
    // The record is a flat list without names, so the base class's keys come first and the kind's
    // own second, and the same order must be used for writing and reading.
    const QStringList levels[] = {KRVDimension::keysForStoreProperties(),
                                  Dimension::keysForStoreProperties()};
    QVariantList values;
    for (const QStringList& keys : levels)
        KRVAppendStoreValues(*from.dimension, keys, values);

    annotationtest::KindInSection<Dimension> to;
    // The reading position is shared by both calls: the second level carries on where the first
    // one stopped.
    qsizetype position = 0;
    QString error;
    for (const QStringList& keys : levels)
        ASSERT_TRUE(KRVReadStoreValues(*to.dimension, keys, values, position, error))
            << error.toStdString();
    // The record holds no base points for these kinds, so they have to be worked out from the
    // values just read before the comparison.
    to.dimension->makeRealBounds();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const KRVPoint was = from.dimension->p()[i];
        expectPointNear(to.dimension->p()[i], was.x, was.y, 1e-6);
    }
}

} // namespace

// The fault: an angle dimension moved into a part item came back from the property-list form
// with its four base points at the origin. Moving had carried them along, and the record of a
// radius, diameter or angle dimension has no room for them; they follow the dimension's values.
TEST(MeasuringDimensions, CircleAndAngleDimensionsComeBackFromTheirRecordsWithTheirBasePoints)
{
    {
        SCOPED_TRACE("angle");
        expectBasePointsComeBackFromTheRecord<KRVAngleDimension>(
            [](KRVAngleDimension& d, KRVDimensionStyle&) {
                d.setCenterOPoint(KRVMakePoint(1, 2));
                d.setRadius(12.5);
                d.setStartAngle(10);
                d.setAngle(70);
            });
    }
    {
        SCOPED_TRACE("radius");
        expectBasePointsComeBackFromTheRecord<KRVRadiusDimension>(
            [](KRVRadiusDimension& d, KRVDimensionStyle&) {
                d.setCenterOPoint(KRVMakePoint(1, 2));
                d.setRadius(12.5);
                d.setAngle(20);
            });
    }
    {
        // A diameter of 25 is the same circle as the radius of 12.5 above, so both kinds are tried
        // on equal geometry.
        SCOPED_TRACE("diameter");
        expectBasePointsComeBackFromTheRecord<KRVDiameterDimension>(
            [](KRVDiameterDimension& d, KRVDimensionStyle&) {
                d.setCenterOPoint(KRVMakePoint(1, 2));
                d.setDiameter(25);
                d.setAngle(20);
            });
    }
}
