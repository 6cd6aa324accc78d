/*
 * Checks an angle dimension against numbers worked out by hand: its arc and support lines,
 * arrowheads, text frame, dragging, snapping, transforms, undo and keyed form. Tests place a
 * dimension in a section, change it and its style through `set`, then read paths, angles or bounds
 * back. Angles are in degrees, counter-clockwise from the x axis with y upwards, so the start is
 * the clockwise end of the arc. Radius, start and sweep belong to the dimension, while gaps,
 * overshoots, corners and arrow positions belong to its style, which is why `set` hands over both.
 */
#include "MeasuringDimensionSupport.h"

#include "annotations/KRVAngleDimension.h"
#include "platform/AffineTransform.h"
#include "platform/NotificationCenter.h"
#include "view/KRVSnapMark.h"
#include "view/KRVSnappedPoints.h"

#include <cmath>
#include <functional>

using annotationtest::linePoints;
using shapetest::expectPointNear;

namespace {

// Centre (0, 0), radius 10, from 30 degrees sweeping 60.
struct AngleFixture : annotationtest::KindInSection<KRVAngleDimension> {
    // The arc therefore runs from (8.660254, 5) at 30 degrees to (0, 10) at 90. Later `set` calls
    // in a test build on these values and replace only what they name.
    AngleFixture()
    {
        set([](KRVAngleDimension& d, KRVDimensionStyle&) {
            d.setRadius(10);
            d.setStartAngle(30);
            d.setAngle(60);
        });
    }
    // Dereferences without a check, so it relies on the dimension having an angle style.
    KRVAngleDimensionStyle& angleStyle() { return *dimension->angleStyle(); }
};

// The limits are given as on paper, y upwards. QRectF calls its smallest y `top`, so `bottom` is
// compared with `box.top()` and `top` with `box.bottom()`.
void expectArcBounds(const std::optional<pf::BezierPath>& arc, double left, double bottom,
                     double right, double top)
{
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(arc.has_value());
    const QRectF box = arc->bounds();
    EXPECT_NEAR(box.left(), left, 1e-3);
    EXPECT_NEAR(box.top(), bottom, 1e-3);
    EXPECT_NEAR(box.right(), right, 1e-3);
    EXPECT_NEAR(box.bottom(), top, 1e-3);
}

} // namespace

TEST(AngleDimension, ArcSupportLinesAndCorners)
{
    AngleFixture fixture;
    KRVAngleDimension& d = *fixture.dimension;
    // 10 · cos 30 = 8.660254 and 10 · sin 30 = 5; the end lies at 30 + 60 = 90 degrees.
    expectPointNear(d.startArcPoint(), 8.660254, 5, 1e-6);
    expectPointNear(d.endArcPoint(), 0, 10, 1e-9);
    EXPECT_EQ(d.distance(), 0);
    EXPECT_EQ(d.dimensionString(), QStringLiteral("60"));
    // Support line 2 (start) first, then support line 1 (end).
    const std::vector<KRVPoint> supports = linePoints(d.supportPaths());
    // Two lines of two points each: indices 0 and 1 are the start line, 2 and 3 the end line, each
    // running from the centre outwards.
    ASSERT_EQ(supports.size(), 4u);
    expectPointNear(supports[0], 0, 0);
    expectPointNear(supports[1], 8.660254, 5, 1e-6);
    expectPointNear(supports[3], 0, 10);
    // Counter-clockwise from 30 to 90 degrees.
    expectArcBounds(d.dimensionPath(), 0, 5, 8.660254, 10);

    fixture.set([](KRVAngleDimension&, KRVDimensionStyle& s) {
        s.setCorner1(static_cast<float>(2 * M_PI));
        s.setCorner2(static_cast<float>(2 * M_PI));
        s.setSpace1(3);
        s.setExtra1(2);
    });
    // The corners are stored as floats, so 2π is already rounded and the tolerance is wider than
    // for pure double results.
    EXPECT_NEAR(fixture.angleStyle().corner1Angle(), 36, 1e-4);
    EXPECT_NEAR(fixture.angleStyle().corner2Angle(), 36, 1e-4);
    // From 354 through 0 and 90 to 126 degrees.
    const double r = 10;
    // The left and bottom limits come from the two arc ends, about -5.88 and -1.05. The right and
    // top limits are the full radius, because the longer arc passes through 0 and 90 degrees.
    expectArcBounds(d.dimensionPath(), r * std::cos(126 * M_PI / 180),
                    r * std::sin(354 * M_PI / 180), r, r);
    const std::vector<KRVPoint> longer = linePoints(d.supportPaths());
    ASSERT_EQ(longer.size(), 4u);
    // The gap of 3 moves the inner end away from the centre, and the overshoot of 2 carries the
    // outer end past the arc to 10 + 2 = 12.
    expectPointNear(longer[2], 0, 3);
    expectPointNear(longer[3], 0, 12);
}

// A radius of 0 (an end handle dragged onto the centre, itself a snap point) gives the
// corners no angle: before, they came out infinite or NaN and the angle normalisation of the
// arc never returned.
TEST(AngleDimension, RadiusZeroWithCornersBuildsAnArcAndReturns)
{
    AngleFixture fixture;
    fixture.set([](KRVAngleDimension& d, KRVDimensionStyle& s) {
        s.setCorner1(2);
        s.setCorner2(2);
        d.setRadius(0);
    });
    EXPECT_EQ(fixture.angleStyle().corner1Angle(), 0);
    EXPECT_EQ(fixture.angleStyle().corner2Angle(), 0);
    EXPECT_TRUE(fixture.dimension->dimensionPath().has_value());
    // The second corner keeps its length of 2 here, so the negative radius is still combined with
    // a nonzero corner when the bounds are made below.
    fixture.set([](KRVAngleDimension& d, KRVDimensionStyle& s) {
        s.setCorner1(0);
        d.setRadius(-5);
    });
    EXPECT_EQ(fixture.angleStyle().corner1Angle(), 0);
    // The radius is above 0 but so small that 2 / 1e-320 overflows a double to infinity. A test
    // for zero alone would let that through; the expected angle is 0.
    EXPECT_EQ(KRVAngleDimensionStyle::cornerAngle(2, 1e-320), 0);
    // Has no expectation of its own: the point is that the call returns for a radius of -5.
    fixture.dimension->makeRealBounds();
}

TEST(AngleDimension, ArrowheadsLieAlongTheTangent)
{
    struct Case {
        int position;
        double arrow1Body, arrow2Body;
    };
    // Arrow 1 sits at the end of the arc, arrow 2 at its start. With position 1 the bodies lie
    // over the arc: at 90 degrees the way back along the tangent is direction 0, and at 30 degrees
    // the way forward is 30 + 90 = 120. Position 2 turns both by 180, to 180 and 300, so the
    // bodies lie outside the sweep.
    for (const Case& c : {Case{1, 0, 120}, Case{2, 180, 300}}) {
        SCOPED_TRACE(c.position);
        AngleFixture fixture;
        fixture.set([&c](KRVAngleDimension&, KRVDimensionStyle& s) {
            s.setArrow1Position(c.position);
            s.setArrow2Position(c.position);
        });
        int code = -1;
        annotationtest::expectArrowhead(fixture.dimension->arrow1pathWithCode(code, 1),
                                        KRVMakePoint(0, 10), c.arrow1Body, *fixture.style, 1);
        annotationtest::expectArrowhead(fixture.dimension->arrow2pathWithCode(code, 1),
                                        fixture.dimension->startArcPoint(), c.arrow2Body,
                                        *fixture.style, 2);
    }
    AngleFixture resizing;
    // While the shape is being resized no arrowhead is built. The code starts at 5 so that the 0
    // read afterwards must have been written by the call.
    resizing.dimension->setShapeCondition(KRVShapeConditionResizing);
    int code = 5;
    EXPECT_FALSE(resizing.dimension->arrow1pathWithCode(code, 1));
    EXPECT_EQ(code, 0);
}

TEST(AngleDimension, FollowingTextStandsUprightOnTheArrangementsRadius)
{
    struct Case {
        double start, sweep;
        int arrangement;
        double direction;
    };
    // The arrangement picks the anchor on the arc: 2 and 8 the middle, 1 the end, 3 and 0 the
    // start. In the upper half the text direction is the anchor angle less 90, so 30 + 30 = 60
    // gives -30. In the lower half it is less 270, so 200 + 20 = 220 gives -50 and the text is not
    // upside down.
    for (const Case& c : {Case{30, 60, 2, -30}, Case{200, 40, 8, -50}, Case{30, 60, 1, 0},
                          Case{30, 60, 3, -60}, Case{30, 60, 0, -60}}) {
        SCOPED_TRACE(c.arrangement);
        AngleFixture fixture;
        fixture.set([&c](KRVAngleDimension& d, KRVDimensionStyle&) {
            d.setStartAngle(c.start);
            d.setAngle(c.sweep);
            d.setStringArrangement(c.arrangement);
        });
        // Starts away from zero so that the zeros expected below prove the call wrote the origin,
        // which is the arc's centre.
        NSPoint origin{1, 1};
        double direction = 0;
        fixture.dimension->transformPoint(origin, direction);
        EXPECT_DOUBLE_EQ(direction, c.direction);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
    }
    // Arrangement 2 centres the text on the radius, just inside the arc; in the lower half
    // (start 200, arrangement 8) the frame's y axis points to the centre.
    AngleFixture upper;
    upper.set([](KRVAngleDimension& d, KRVDimensionStyle&) { d.setStringArrangement(2); });
    // The text is 4 wide and 2 high. Its corner is half the width to the left, at -2, and one text
    // height below the radius, at 8, so its upper edge touches the arc.
    const NSPoint inside = upper.dimension->drawPointFromDistance(0, {4, 2}, 2);
    EXPECT_DOUBLE_EQ(inside.x, -2);
    EXPECT_DOUBLE_EQ(inside.y, 10 - 2);
    AngleFixture lower;
    lower.set([](KRVAngleDimension& d, KRVDimensionStyle&) {
        d.setStartAngle(200);
        d.setAngle(40);
    });
    // With y pointing to the centre, the arc's middle lies at y = -10. Text that starts there and
    // grows upwards therefore lies inside the arc.
    const NSPoint above = lower.dimension->drawPointFromDistance(0, {4, 2}, 8);
    EXPECT_DOUBLE_EQ(above.y, -10);
}

// Which half the text's anchor points into is read on the sheet: on a sheet turned by 90
// degrees an anchor at 135 in the section points down the paper, and the frame turns round.
TEST(AngleDimension, TheTextsHalfIsReadOnTheSheet)
{
    struct Row {
        double sheet, start;
        bool upper;
    };
    // Arrangement 3 anchors the text at the start of the arc.
    for (const Row& row : {Row{0, 135, true}, Row{90, 135, false}, Row{90, 45, true},
                           Row{90, 280, true}, Row{-90, 45, false}, Row{-90, 200, true}}) {
        SCOPED_TRACE(testing::Message() << "sheet " << row.sheet << ", start " << row.start);
        AngleFixture fixture;
        // The half comes from sheet angle plus anchor angle: 90 + 135 = 225 is in the lower half,
        // 90 + 280 = 370 is the same as 10 and in the upper, and -90 + 45 = -45 is in the lower.
        fixture.section->setAngle(row.sheet);
        fixture.set([&row](KRVAngleDimension& d, KRVDimensionStyle&) {
            d.setStartAngle(row.start);
            d.setStringArrangement(3);
        });
        NSPoint origin{};
        double direction = 0;
        fixture.dimension->transformPoint(origin, direction);
        // The direction itself stays in section coordinates: the sheet's angle chooses between 90
        // and 270 but is not added to the result.
        EXPECT_DOUBLE_EQ(direction, row.start - (row.upper ? 90 : 270));
        // Arrangement 9, above the arc as read: outside it in the upper half, inside below.
        const NSPoint corner = fixture.dimension->drawPointFromDistance(0, {4, 2}, 9);
        EXPECT_DOUBLE_EQ(corner.y, row.upper ? 10 : -10);
    }
}

// A sheet turned or scaled under a dimension, as its edit sheet or a script does, lays the
// text out again: the dimension then equals one made on the changed sheet. Turned by 90, the
// text used to keep its place from the unturned sheet, far outside the arc, and the bounds
// with it.
TEST(AngleDimension, ASheetChangedUnderItLaysTheTextOutAsOneMadeOnIt)
{
    struct Row {
        const char* name;
        std::function<void(KRVSectionItem&)> change;
    };
    const Row rows[] = {
        {"turned by 90", [](KRVSectionItem& section) { section.setAngle(90); }},
        {"scaled to 1/50", [](KRVSectionItem& section) { section.setScaleFactor(50); }},
    };
    // Shared by both dimensions, so they differ only in whether the sheet was changed before or
    // after these settings.
    const auto make = [](KRVAngleDimension& d, KRVDimensionStyle&) {
        d.setRadius(30);
        d.setStartAngle(135);
        d.setAngle(60);
        d.setStrSpaceHeight(2);
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        annotationtest::KindInSection<KRVAngleDimension> changed;
        changed.set(make);
        // Taken while the sheet is still unchanged, for the check below that the change has an
        // effect.
        const KRVRect before = changed.dimension->realBounds();
        row.change(*changed.section);
        // Posted with the changed section as its object, after the change, so that a dimension
        // laid out on the old sheet works out its text anew.
        pf::NotificationCenter::defaultCenter().post(KRVCoordinateValueDidChangeNotification,
                                                     pf::ObjectId(changed.section.get()));

        annotationtest::KindInSection<KRVAngleDimension> fresh;
        // Here the sheet changes first and the dimension is set afterwards, so its layout never
        // saw the old sheet.
        row.change(*fresh.section);
        fresh.set(make);
        // Guards the two comparisons that follow: if the change left the bounds alone, equal
        // results would prove nothing.
        EXPECT_NE(fresh.dimension->realBounds(), before) << "the change moves the text";
        EXPECT_EQ(changed.dimension->realBounds(), fresh.dimension->realBounds());
        EXPECT_EQ(changed.dimension->currentStringRect(), fresh.dimension->currentStringRect());
    }
}

TEST(AngleDimension, EndHandlesSetTheRadiusOnly)
{
    AngleFixture fixture;
    KRVAngleDimension& d = *fixture.dimension;
    // The arc's ends answer as nob 1 at the start and nob 3 at the end. The centre can be snapped
    // to but not dragged.
    EXPECT_EQ(d.nobAtInnerPoint(d.startArcPoint(), 1), 1u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0, 10), 1), 3u);
    EXPECT_EQ(d.nobAtInnerPoint(KRVMakePoint(0, 0), 1), KRVNobNone) << "the centre has no nob";
    // Only the last pointer position counts: (15, 0) is 15 from the centre, so the radius is 15,
    // not the 20 of the point passed on the way. The pointer ends at 0 degrees, yet start and
    // sweep keep their values.
    fixture.drag(1, {KRVMakePoint(0, 20), KRVMakePoint(15, 0)});
    EXPECT_NEAR(d.radius(), 15, 1e-9);
    EXPECT_DOUBLE_EQ(d.startAngle(), 30);
    EXPECT_DOUBLE_EQ(d.angle(), 60);
    AngleFixture other;
    // Nob 2 is not an end handle, so a pointer 20 away from the centre leaves the radius at 10.
    other.drag(2, {KRVMakePoint(0, 20)});
    EXPECT_NEAR(other.dimension->radius(), 10, 1e-9);
    // Onto the centre: radius 0, and the dimension still draws and bounds.
    AngleFixture collapsed;
    // A nonzero corner makes the collapse meaningful, since turning its length into an angle
    // divides by the radius.
    collapsed.set([](KRVAngleDimension&, KRVDimensionStyle& s) { s.setCorner1(2); });
    collapsed.drag(3, {KRVMakePoint(0, 0)});
    EXPECT_NEAR(collapsed.dimension->radius(), 0, 1e-9);
}

TEST(AngleDimension, SnapsToCentreAndEndsAndOnlyToSupportLinesThatAreOn)
{
    AngleFixture fixture;
    KRVAngleDimension& d = *fixture.dimension;
    annotationtest::RecordingSnapReceiver mark;
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1),
                                     KRVSnapMaskCorner, mark));
    expectPointNear(mark.snappedPoint, 0, 0);

    fixture.set([](KRVAngleDimension&, KRVDimensionStyle& s) { s.setIsSupportLine2(false); });
    annotationtest::RecordingSnapReceiver onStart;
    const KRVPoint alongStart = KRVPointAtDistanceAndAngle(5, 30, KRVMakePoint(0, 0));
    EXPECT_FALSE(d.snappedPointAtRect(KRVSquareRectAroundPoint(alongStart, 1), KRVSnapMaskHighlight,
                                      onStart));
    annotationtest::RecordingSnapReceiver onEnd;
    // The query is centred 0.2 beside the vertical end line; the recorded point lies on the line
    // itself, at (0, 5).
    EXPECT_TRUE(d.snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0.2, 5), 1),
                                     KRVSnapMaskHighlight, onEnd));
    ASSERT_EQ(onEnd.records.size(), 1u);
    expectPointNear(onEnd.records[0][3], 0, 5);
}

TEST(AngleDimension, MirrorKeepsTheArcCounterClockwise)
{
    AngleFixture fixture;
    KRVAngleDimension& d = *fixture.dimension;
    fixture.set([](KRVAngleDimension&, KRVDimensionStyle& s) { s.setSpace1(2); });
    pf::AffineTransform mirror;
    // Flips y, which sends the ends at 30 and 90 degrees to 330 and 270. The sweep has to stay
    // counter-clockwise, so the old end becomes the new start: 270 with a sweep of 60, rather than
    // 330 with -60.
    mirror.scaleXBy(1, -1);
    d.transformate(mirror, 0);
    EXPECT_NEAR(d.startAngle(), 270, 1e-9);
    EXPECT_NEAR(d.angle(), 60, 1e-9);
    EXPECT_NEAR(d.radius(), 10, 1e-9);
    // A mirror has a stretch of 1, so the gap must neither change nor turn negative.
    EXPECT_FLOAT_EQ(fixture.style->space1(), 2);
    // Undo works on closed groups, so the group holding the transform is ended first.
    fixture.undo().endEventGroup();
    fixture.undo().undo();
    EXPECT_NEAR(d.startAngle(), 30, 1e-9);
    EXPECT_NEAR(d.angle(), 60, 1e-9);
}

// The style's lengths are full-size and grow with the shape (before, an angle dimension
// scaled by 2 halved them).
TEST(AngleDimension, ScalingScalesTheStyleByNewOverOld)
{
    AngleFixture fixture;
    fixture.set([](KRVAngleDimension&, KRVDimensionStyle& s) {
        s.setSpace1(1);
        s.setCorner1(3);
        s.setExtra1(2);
    });
    // The radius goes from 10 to 20, so the style's lengths are multiplied by 20 / 10 = 2. The
    // arrow scale, which was not set above, doubles as well.
    pf::AffineTransform twice;
    twice.scaleBy(2);
    fixture.dimension->transformate(twice, 0);
    EXPECT_NEAR(fixture.dimension->radius(), 20, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 2);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 6);
    EXPECT_FLOAT_EQ(fixture.style->extra1(), 4);
    EXPECT_FLOAT_EQ(fixture.style->arrow1Scale(), 0.64f);
    // Scaling back gives 10 / 20 = 0.5 and has to restore the first lengths; an inverted ratio
    // would fail in both directions.
    pf::AffineTransform half;
    half.scaleBy(0.5);
    fixture.dimension->transformate(half, 0);
    EXPECT_NEAR(fixture.dimension->radius(), 10, 1e-9);
    EXPECT_FLOAT_EQ(fixture.style->space1(), 1);
    EXPECT_FLOAT_EQ(fixture.style->corner1(), 3);
}

TEST(AngleDimension, MovingMovesCentreAndTextOriginWithUndo)
{
    AngleFixture fixture;
    fixture.set([](KRVAngleDimension& d, KRVDimensionStyle&) {
        // Off its line the text has an origin of its own, which must move by the same (5, -1) as
        // the centre: (1, 2) becomes (6, 1).
        d.setIsFollowingLine(false);
        d.setNumOrigin(KRVMakePoint(1, 2));
    });
    fixture.dimension->moveBySize({5, -1});
    expectPointNear(fixture.dimension->centerOPoint(), 5, -1);
    expectPointNear(fixture.dimension->numOrigin(), 6, 1);
    fixture.undo().endEventGroup();
    fixture.undo().undo();
    expectPointNear(fixture.dimension->centerOPoint(), 0, 0);
}

TEST(AngleDimension, FlatnessChangeRebuildsTheArc)
{
    AngleFixture fixture;
    // Asking for the path fills the style's cache. Both ASSERTs are needed, because an empty cache
    // here would let the check after the notification pass for no reason.
    ASSERT_TRUE(fixture.dimension->dimensionPath());
    ASSERT_TRUE(fixture.style->dimePath());
    pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification);
    EXPECT_FALSE(fixture.style->dimePath()) << "the cached arc is dropped";
    // The arc is built again on demand, not by the notification.
    EXPECT_TRUE(fixture.dimension->dimensionPath());
}

TEST(AngleDimension, KeyedRoundTripAndAMissingCentre)
{
    AngleFixture fixture;
    fixture.set([](KRVAngleDimension& d, KRVDimensionStyle& s) {
        // The z of 5 is checked separately below, since the point comparison is given only x and
        // y.
        d.setCenterOPoint(KRVPoint{3, 4, 5});
        s.setExtra2(1.5f);
    });
    const std::shared_ptr<KRVAngleDimension> read = fixture.roundTrip();
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->radius(), 10);
    EXPECT_DOUBLE_EQ(read->startAngle(), 30);
    EXPECT_DOUBLE_EQ(read->angle(), 60);
    expectPointNear(read->centerOPoint(), 3, 4);
    EXPECT_EQ(read->centerOPoint().z, 5);
    ASSERT_TRUE(read->angleStyle());
    EXPECT_FLOAT_EQ(read->angleStyle()->extra2(), 1.5f);

    // The centre is always written: without its key the dimension is refused, not read
    // about the origin.
    pf::KeyedArchiver archiver;
    struct WithoutCentre : KRVAngleDimension {
        // Calls the encoder of KRVDimension directly and so skips that of KRVAngleDimension, then
        // writes the other three keys by hand. The centre is the only thing left out.
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            KRVDimension::encodeWithCoder(coder);
            coder.encodeDouble(radius(), QStringLiteral("aDim_radius"));
            coder.encodeDouble(startAngle(), QStringLiteral("aDim_startAngle"));
            coder.encodeDouble(angle(), QStringLiteral("aDim_angle"));
        }
    };
    const auto written = std::make_shared<WithoutCentre>();
    written->setRadius(4);
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(written),
                          QStringLiteral("shape"));
    pf::CodingClasses classes;
    // The class table is filled before the unarchiver gets it, so that the shape can be found by
    // its class.
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    // The decoded object is ignored; the refusal is read from the error text, which names the
    // absent key.
    unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape"));
    EXPECT_EQ(unarchiver.errorString(),
              QStringLiteral("an angle dimension has no \"aDim_centerPoint\""));
}
