/*
 * Checks a rectangle shape's geometry, undo registration, cached outline, measurements, archiving,
 * offsetting and key tables. A shape is built either loose, with no section and so no undo, or
 * placed in a section of a document, where its setters register steps. The frame, angle and radii
 * are the state being set; corners, bounds, transforms and outline are derived from them and
 * compared with figures worked out by hand. Undo tests follow a fixed order: change the shape,
 * close the step, then undo and perhaps redo.
 */
#include "ShapeTestSupport.h"

#include "annotations/KRVText.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVRectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Goes through the public setters, so corners and bounds are already refreshed when the shape is
// returned. With no section set there is no undo manager to prepare, which suits tests that look
// at geometry alone.
std::shared_ptr<KRVRectangle> looseRectangle(KRVRect rect, double angle = 0)
{
    auto shape = std::make_shared<KRVRectangle>();
    shape->setRectangle(rect);
    shape->setRotationAngle(angle);
    return shape;
}

// A rectangle in a section of a document, so that its setters register undo.
struct PlacedRectangle : SectionDocument {
    std::shared_ptr<KRVRectangle> shape = std::make_shared<KRVRectangle>();

    // The default frame spans x 10 to 40 and y 20 to 60, with its centre at (25, 40). Tests that
    // take the default rely on these numbers in their expectations.
    explicit PlacedRectangle(KRVRect rect = {{10, 20, 0}, {30, 40}}, double angle = 0)
    {
        shape->setSectionItem(section);
        // The pause covers the two setters below and ends with the constructor. Without it the
        // set-up itself would leave a step, and stepRecorded() would answer true before the test
        // had changed anything.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle(rect);
        shape->setRotationAngle(angle);
    }

    // Closes the step and tells whether there is one.
    bool stepRecorded()
    {
        // Registrations collect in an open group until this call, so several setters called before
        // it are taken back by one undo(). Call it before undo() or redo() in a test.
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Returns the corners by value because the shape that computed them is gone when the function
// ends. They come in the shape's own order, p[0] to p[3], which the rebuild functions depend on.
KRVFourPoints turnedCorners(KRVRect rect, double angle)
{
    auto shape = looseRectangle(rect, angle);
    return shape->p();
}

// The reader finds the C++ type through the class name stored in the archive, so the name
// registered here has to be the one the shape writes.
pf::CodingClasses rectangleCodingClasses()
{
    pf::CodingClasses classes;
    classes.add<KRVRectangle>(KRVRectangle::className());
    return classes;
}

// Writes the shape under one key and reads it back under the same key. The checks inside are
// EXPECTs, which do not stop the test, so the result can still be null after a failed read;
// callers assert it before using it.
std::shared_ptr<KRVRectangle> rectangleThroughArchive(const std::shared_ptr<KRVRectangle>& shape)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    // The bytes are complete only once encoding is finished, so the error check comes after this
    // call and covers the whole write.
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::KeyedUnarchiver unarchiver(data, rectangleCodingClasses());
    auto read = unarchiver.decodeObjectOfClass<KRVRectangle>(QStringLiteral("shape"));
    EXPECT_TRUE(unarchiver.errorString().isEmpty()) << unarchiver.errorString().toStdString();
    return read;
}

} // namespace

TEST(RectangleModel, NewRectangleIsAnAreaWithEverythingZero)
{
    KRVRectangle shape;
    EXPECT_TRUE(shape.isArea());
    EXPECT_EQ(shape.rectangle(), KRVRect{});
    EXPECT_EQ(shape.rotationAngle(), 0);
    EXPECT_FALSE(shape.isRoundedRect());
    EXPECT_FALSE(shape.isCurved());
    // Compares the whole flag word, so a new rectangle that carried one extra flag would fail here
    // even if isArea() still held.
    EXPECT_EQ(shape.gFlags(), KRVShape::newShapeFlags | KRVShape::isAreaFlag);
}

TEST(RectangleModel, UnturnedCornersRunClockwiseFromTheMinimumCorner)
{
    // The step from p[0] to p[1] runs along the height and the one from p[1] to p[2] along the
    // width: (10, 20), (10, 60), (40, 60), (40, 20). Code that reads sides or angles from the
    // corners relies on this order.
    const auto shape = looseRectangle({{10, 20, 0}, {30, 40}});
    const KRVFourPoints& p = shape->p();
    shapetest::expectPointNear(p[0], 10, 20);
    shapetest::expectPointNear(p[1], 10, 60);
    shapetest::expectPointNear(p[2], 40, 60);
    shapetest::expectPointNear(p[3], 40, 20);
    EXPECT_EQ(shape->realBounds(), shape->rectangle());
    EXPECT_TRUE(shape->isClockWise());
}

TEST(RectangleModel, QuarterTurnKeepsTheCentre)
{
    // The turn is about the centre (25, 40). Corner p[0] lies at (-15, -20) from it; a quarter
    // turn makes that (20, -15), which gives (45, 25). The bounds become 40 wide and 30 high
    // around the same centre.
    const auto shape = looseRectangle({{10, 20, 0}, {30, 40}}, 90);
    const KRVFourPoints& p = shape->p();
    shapetest::expectPointNear(p[0], 45, 25);
    shapetest::expectPointNear(p[1], 5, 25);
    shapetest::expectPointNear(p[2], 5, 55);
    shapetest::expectPointNear(p[3], 45, 55);
    shapetest::expectRectNear(shape->realBounds(), 5, 25, 40, 30);
    // The transforms map the local frame onto the turned rectangle and back.
    shapetest::expectPointNear(KRVTransformPoint(shape->regularTransform(), KRVMakePoint(-15, -20)),
                               45, 25);
    shapetest::expectPointNear(KRVTransformPoint(shape->invertTransform(), KRVMakePoint(25, 40)), 0,
                               0);
}

// A rebuilt rectangle takes its angle from the edge whose direction lies in [0, 90). At 120
// degrees the edges point to 120, 210, 300 and 30, so 30 is chosen. That edge was a height, so
// width and height change places: 30 x 40 becomes 40 x 30, and the type reports the swap as 1.
TEST(RectangleModel, RebuildFromCornersTurnedBy120IsA30TurnWithSidesSwapped)
{
    // Both start at values the builder would not give here, so a result that was never written
    // shows up in the checks.
    double degrees = -1;
    unsigned long type = 99;
    const KRVRect rebuilt = KRVRectangle::rectangleFromPoints(
        turnedCorners({{10, 20, 0}, {30, 40}}, 120), degrees, type);
    EXPECT_NEAR(degrees, 30, 1e-4);
    EXPECT_EQ(type, 1u);
    shapetest::expectRectNear(rebuilt, 5, 25, 40, 30, 1e-5);
}

// An angle this close to 360 is snapped to exactly 0, not kept as 359.9995 or turned into a
// quarter with swapped sides. The snap moves a corner by about 25 x 0.0000087 = 0.0002, hence the
// wider tolerance of 1e-3 on the frame.
TEST(RectangleModel, RebuildFromCornersAlmostAWholeTurnIsUnturned)
{
    double degrees = -1;
    unsigned long type = 99;
    const KRVRect rebuilt = KRVRectangle::rectangleFromPoints(
        turnedCorners({{10, 20, 0}, {30, 40}}, 359.9995), degrees, type);
    EXPECT_EQ(degrees, 0);
    EXPECT_EQ(type, 0u);
    shapetest::expectRectNear(rebuilt, 10, 20, 30, 40, 1e-3);
}

// Four equal points have no edge to take a direction from. The type keeps the caller's value, so a
// caller must set it beforehand or test for the zero rect before reading it.
TEST(RectangleModel, RebuildFromCoincidentPointsIsTheZeroRectAndLeavesTheType)
{
    double degrees = -1;
    unsigned long type = 99;
    const KRVRect rebuilt = KRVRectangle::rectangleFromPoints({}, degrees, type);
    EXPECT_EQ(rebuilt, KRVRect{});
    EXPECT_EQ(type, 99u);
}

TEST(RectangleModel, RectangleFromTwoCornersOfATurnedRectangle)
{
    // The two opposite corners and the angle are enough: turned back by 30 degrees about their
    // midpoint, they are the corners (0, 0) and (8, 2) of the unturned frame.
    const KRVFourPoints p = turnedCorners({{0, 0, 0}, {8, 2}}, 30);
    const KRVRect rect = KRVRectangle::rectangleFromSPoint(p[0], p[2], 30);
    shapetest::expectRectNear(rect, 0, 0, 8, 2, 1e-9);
}

// The width grows from 10 to 20, so radiusOfX gains half of that growth: 1 + 5 = 6. The height
// stays 4, so radiusOfY stays 1. Frame and radii change in one step and have to come back
// together.
TEST(RectangleModel, ScalingGrowsTheRadiiByHalfTheGrowthAndUndoRestoresThem)
{
    PlacedRectangle placed({{0, 0, 0}, {10, 4}});
    {
        // The radii belong to the starting state. Registered, they would fall into the same open
        // group as the scaling, and the undo below would take them back to 0 instead of 1.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setRadiusOfX(1);
        placed.shape->setRadiusOfY(1);
    }
    pf::AffineTransform scale;
    scale.scaleXBy(2, 1);
    placed.shape->transformate(scale, KRVTransformModeScaling);
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 20, 4);
    EXPECT_DOUBLE_EQ(placed.shape->radiusOfX(), 6);
    EXPECT_DOUBLE_EQ(placed.shape->radiusOfY(), 1);
    ASSERT_TRUE(placed.stepRecorded());

    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 10, 4);
    EXPECT_DOUBLE_EQ(placed.shape->radiusOfX(), 1);
    EXPECT_DOUBLE_EQ(placed.shape->radiusOfY(), 1);
    // Undo has to refresh the derived corners as well as the frame; p[2] is the far corner and
    // would still be at (20, 4) if it did not.
    shapetest::expectPointNear(placed.shape->pAt2(), 10, 4);

    placed.undo().redo();
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 0, 20, 4);
    EXPECT_DOUBLE_EQ(placed.shape->radiusOfX(), 6);
}

// The width drops from 10 to 5, so the radius would become 1 - 2.5 = -1.5. It stops at 0, which
// also makes the shape count as square-cornered again.
TEST(RectangleModel, ShrinkingPastZeroRadiusSetsZero)
{
    const auto shape = looseRectangle({{0, 0, 0}, {10, 4}});
    shape->setRadiusOfX(1);
    pf::AffineTransform scale;
    scale.scaleXBy(0.5, 1);
    shape->transformate(scale, KRVTransformModeScaling);
    EXPECT_DOUBLE_EQ(shape->radiusOfX(), 0);
    EXPECT_DOUBLE_EQ(shape->radiusOfY(), 0);
    EXPECT_FALSE(shape->isRoundedRect());
}

// Only the mode differs from the scaling test: the same doubling of the width changes the frame
// but adds nothing to the radius. The mode passed in, not the matrix, decides whether radii
// follow.
TEST(RectangleModel, OtherModesLeaveTheRadii)
{
    const auto shape = looseRectangle({{0, 0, 0}, {10, 4}});
    shape->setRadiusOfX(1);
    pf::AffineTransform scale;
    scale.scaleXBy(2, 1);
    shape->transformate(scale, KRVTransformModeGeneral);
    shapetest::expectRectNear(shape->rectangle(), 0, 0, 20, 4);
    EXPECT_DOUBLE_EQ(shape->radiusOfX(), 1);
}

// Mirroring reverses the order of the corners, so the shape has to reorder them before it reads an
// angle. At 30 degrees the mirrored edges point to 150, 60, -30 and -120, and 60 is the one in [0,
// 90).
TEST(RectangleModel, MirrorKeepsClockwiseCornersAndAnAngleBelow90)
{
    for (const double angle : {0.0, 30.0, 75.0}) {
        const auto shape = looseRectangle({{10, 20, 0}, {30, 40}}, angle);
        const KRVPoint centre = KRVMidPoint(shape->pAt0(), shape->pAt2());
        pf::AffineTransform mirror;
        mirror.scaleXBy(-1, 1);
        shape->transformate(mirror, KRVTransformModeMirroring);
        EXPECT_TRUE(shape->isClockWise()) << angle;
        EXPECT_GE(shape->rotationAngle(), 0) << angle;
        EXPECT_LT(shape->rotationAngle(), 90) << angle;
        const KRVPoint mirrored = KRVMidPoint(shape->pAt0(), shape->pAt2());
        // The mirror negates x about the origin, so the centre goes from (25, 40) to (-25, 40).
        // Taking the midpoint of opposite corners works at whatever angle the rebuild picked.
        shapetest::expectPointNear(mirrored, -centre.x, centre.y, 1e-5);
        EXPECT_NEAR(shape->areaOfShape(), 1200, 1e-3) << angle;
    }
}

// The turn adds up to 100 + 20 = 120 degrees, which is rebuilt as 30 with the sides swapped, so
// the width becomes 40. Undo must restore the stored 100, not an equivalent angle below 90, so the
// old values are compared exactly.
TEST(RectangleModel, RotationRebuildsIntoAQuarterAndUndoRestoresTheAngleAsItWas)
{
    PlacedRectangle placed({{10, 20, 0}, {30, 40}}, 100);
    pf::AffineTransform turn;
    turn.rotateByDegrees(20);
    placed.shape->transformate(turn, KRVTransformModeRotation);
    EXPECT_NEAR(placed.shape->rotationAngle(), 30, 1e-4);
    EXPECT_NEAR(placed.shape->rectWidth(), 40, 1e-4);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.shape->rotationAngle(), 100);
    EXPECT_EQ(placed.shape->rectangle(), (KRVRect{{10, 20, 0}, {30, 40}}));
}

// Regression: a rebuilt rectangle's turn went through single precision, so four quarter turns
// left its frame a millionth of a millimetre off.
TEST(RectangleModel, FourQuarterTurnsGiveTheRectangleBackWhole)
{
    // The sides differ by only about 2 and the origin has many decimals, so both a missed side
    // swap and a loss of precision show up.
    const KRVRect frame{{2.331001402825569, -3.577876118, 0}, {40, 41.98}};
    for (const double angle : {0.0, 33.123456789, 71.5}) {
        SCOPED_TRACE(angle);
        PlacedRectangle placed(frame, angle);
        // The two translations around the rotation put the pivot away from the origin, so the
        // frame's position changes with every quarter and has to return through the arithmetic.
        pf::AffineTransform turn;
        turn.translateXBy(3, -4);
        turn.rotateByDegrees(90);
        turn.translateXBy(-3, 4);
        // Each quarter turn keeps the angle and swaps the sides, 40 x 41.98 to 41.98 x 40 and
        // back. Four of them make an even number of swaps, so both the sides and the angle must
        // end where they began.
        for (int quarter = 0; quarter < 4; ++quarter)
            placed.shape->transformate(turn, KRVTransformModeRotation);
        EXPECT_NEAR(placed.shape->rotationAngle(), angle, 1e-9);
        shapetest::expectRectNear(placed.shape->rectangle(), frame.origin.x, frame.origin.y,
                                  frame.size.width, frame.size.height, 1e-9);
    }
}

// A transform registers its undo whatever the shape's condition; the assertion on the condition
// makes sure this test really runs in the normal one.
TEST(RectangleModel, TransformRegistersItsUndoInTheNormalConditionToo)
{
    PlacedRectangle placed;
    ASSERT_EQ(placed.shape->shapeCondition(), KRVShapeConditionNormal);
    pf::AffineTransform move;
    move.translateXBy(5, 0);
    placed.shape->transformate(move, KRVTransformModeTranslation);
    shapetest::expectRectNear(placed.shape->rectangle(), 15, 20, 30, 40);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 10, 20, 30, 40);
}

// After the x scale of 0 the corners coincide in pairs: the width is 0 but the height of 40 still
// gives a direction. The old frame cannot be computed back from the line, so undo must rely on the
// values stored before the change.
TEST(RectangleModel, FlatteningTransformIsUndoneExactly)
{
    PlacedRectangle placed;
    pf::AffineTransform flatten;
    flatten.scaleXBy(0, 1);
    placed.shape->transformate(flatten, KRVTransformModeScaling);
    // A line, not the zero rect.
    shapetest::expectRectNear(placed.shape->rectangle(), 0, 20, 0, 40);
    EXPECT_EQ(placed.shape->rotationAngle(), 0);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 10, 20, 30, 40);
}

// A shear by 1, then a turn by 120: no edge of the mapped quad lies in [0, 90).
TEST(RectangleModel, StrongSkewKeepsCentreAreaAndBaseEdgeInsteadOfTheZeroRect)
{
    // The shear sends the edge directions 0 and 90 to 0 and 45, and the turn adds 120, giving 120,
    // 165, 300 and 345. That leaves the rebuild without an edge in its quarter.
    const auto shape = looseRectangle({{0, 0, 0}, {10, 10}});
    const double c = std::cos(KRVPi * 120 / 180);
    const double s = std::sin(KRVPi * 120 / 180);
    const double shear = 1;
    pf::AffineTransformStruct m;
    // The matrix is the product of both steps, with the shear applied to the point first. Its
    // determinant is 1, so the area of 100 survives, which is what the area check below rests on.
    m.m11 = c;
    m.m12 = s;
    m.m21 = c * shear - s;
    m.m22 = s * shear + c;
    m.tX = 7;
    m.tY = 3;
    const pf::AffineTransform skew(m);

    // The builder alone answers the zero rect for these points.
    KRVFourPoints mapped = shape->p();
    for (KRVPoint& point : mapped)
        point = KRVTransformPoint(skew, point);
    // The builder reads the corners in one sense of rotation. Swapping two opposite corners
    // reverses the order while keeping the same quad.
    if (KRVOrientationOfPoints(mapped[0], mapped[1], mapped[2]) >= 0)
        std::swap(mapped[0], mapped[2]);
    double degrees = 0;
    unsigned long type = 99;
    // This is the precondition of the test: if the builder could handle these points, the checks
    // below would say nothing about the fallback in transformate().
    ASSERT_EQ(KRVRectangle::rectangleFromPoints(mapped, degrees, type), KRVRect{});

    // An affine map takes the centre of a parallelogram to the centre of its image, so the mapped
    // (5, 5) is where the new rectangle must be centred.
    const KRVPoint centre = KRVTransformPoint(skew, KRVMakePoint(5, 5));
    shape->transformate(skew, KRVTransformModeGeneral);
    EXPECT_GT(shape->rectWidth(), 0);
    EXPECT_GT(shape->rectHeight(), 0);
    EXPECT_NEAR(shape->areaOfShape(), 100, 1e-6);
    EXPECT_GE(shape->rotationAngle(), 0);
    EXPECT_LT(shape->rotationAngle(), 90);
    shapetest::expectPointNear(KRVMidPoint(shape->pAt0(), shape->pAt2()), centre.x, centre.y, 1e-6);
}

// All four corners coincide, so no angle can be read from the mapped points. The origin goes from
// (3, 4) to (6, 8), and the 20 degrees are carried over from the shape itself.
TEST(RectangleModel, TransformOfAPointLikeRectangleKeepsItsAngleAndFollowsThePoint)
{
    const auto shape = looseRectangle({{3, 4, 0}, {0, 0}}, 20);
    pf::AffineTransform scale;
    scale.scaleXBy(2, 2);
    shape->transformate(scale, KRVTransformModeScaling);
    shapetest::expectRectNear(shape->rectangle(), 6, 8, 0, 0);
    EXPECT_EQ(shape->rotationAngle(), 20);
}

TEST(RectangleModel, EqualRectangleRegistersNoUndoButRefreshes)
{
    PlacedRectangle placed;
    // Setting the frame as text stores it but leaves corners and bounds at the old ones, and
    // registers no undo. A caller of this form has to refresh afterwards.
    placed.shape->setRectangleValue(QStringLiteral("{1, 2, 3, 4}"));
    EXPECT_NE(placed.shape->realBounds(), placed.shape->rectangle()) << "set without refresh";
    // The frame already has this value, so nothing is registered, but the refresh still runs. An
    // early return on equal values would leave the bounds stale after the text setter.
    placed.shape->setRectangle({{1, 2, 0}, {3, 4}});
    EXPECT_FALSE(placed.stepRecorded());
    EXPECT_EQ(placed.shape->realBounds(), (KRVRect{{1, 2, 0}, {3, 4}}));
    shapetest::expectPointNear(placed.shape->pAt2(), 4, 6);
}

// The four changes go into one open group, so a single undo() must restore all of them. The group
// is replayed as a whole, and a setter that did not register would keep its new value here.
TEST(RectangleModel, SettersRegisterTheirUndo)
{
    PlacedRectangle placed;
    placed.shape->setRectangle({{0, 0, 0}, {1, 1}});
    placed.shape->setRotationAngle(45);
    placed.shape->setRadiusOfX(0.25);
    placed.shape->setRadiusOfY(0.5);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.shape->rectangle(), (KRVRect{{10, 20, 0}, {30, 40}}));
    EXPECT_EQ(placed.shape->rotationAngle(), 0);
    EXPECT_EQ(placed.shape->radiusOfX(), 0);
    EXPECT_EQ(placed.shape->radiusOfY(), 0);
}

// Unlike setRectangle(), these setters do not compare with the old value first: setting 0 over 0
// is still a step.
TEST(RectangleModel, AngleAndRadiusSettersRegisterEvenWithoutChange)
{
    PlacedRectangle placed;
    placed.shape->setRotationAngle(0);
    EXPECT_TRUE(placed.stepRecorded());
    // A second document is needed because the first one already has a step, so canUndo() would be
    // true there whatever the radius setter did.
    PlacedRectangle other;
    other.shape->setRadiusOfX(0);
    EXPECT_TRUE(other.stepRecorded());
}

// The outline is kept after the first request. Both radii have to be set before corners are drawn
// round, and the rounded path then needs more elements than the four-sided one, which shows that
// it was built anew.
TEST(RectangleModel, RadiusChangeDropsTheCachedOutline)
{
    const auto shape = looseRectangle({{0, 0, 0}, {10, 10}});
    const auto sharp = shape->bezierPathWithRatio(1);
    ASSERT_TRUE(sharp);
    shape->setRadiusOfX(2);
    shape->setRadiusOfY(2);
    const auto round = shape->bezierPathWithRatio(1);
    ASSERT_TRUE(round);
    EXPECT_GT(round->elementCount(), sharp->elementCount());
}

TEST(RectangleModel, OutlineIsTheTurnedLocalRectangleAndIsCached)
{
    const auto shape = looseRectangle({{10, 20, 0}, {30, 40}}, 90);
    const auto path = shape->bezierPathWithRatio(1);
    ASSERT_TRUE(path);
    const QRectF bounds = path->bounds();
    EXPECT_NEAR(bounds.left(), 5, 1e-9);
    EXPECT_NEAR(bounds.top(), 25, 1e-9);
    EXPECT_NEAR(bounds.width(), 40, 1e-9);
    EXPECT_NEAR(bounds.height(), 30, 1e-9);
    // Asking for the outline fills the cache that drawPath() returns. A move changes the frame the
    // path was built from, so the cached path must go or the shape would be drawn at its old
    // place.
    ASSERT_TRUE(shape->drawPath());
    shape->moveBySize({1, 0});
    EXPECT_FALSE(shape->drawPath()) << "a move drops the cache";
}

TEST(RectangleModel, RoundedOnlyAnExactRectangleIsCurved)
{
    KRVRectangle shape;
    // One nonzero radius is enough for the flag, and NaN compares unequal to 0, so it passes the
    // same test.
    shape.setRadiusOfY(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(shape.isRoundedRect()) << "NaN counts as not 0";
    EXPECT_TRUE(shape.isCurved());

    // The rounded-corner rule for isCurved() applies to the exact class only. This subclass has a
    // nonzero radius too, yet it gets its answer from the flag, which is not set.
    struct Derived : KRVRectangle {};
    Derived derived;
    derived.setRadiusOfX(1);
    EXPECT_FALSE(derived.isCurved()) << "a subclass answers the flag";
}

// The length of an ellipse with half axes a and b, by the midpoint rule on its arc length
// (which converges fast on a smooth periodic integrand).
double ellipseLengthByIntegration(double a, double b)
{
    constexpr int steps = 20000;
    const double h = 2 * M_PI / steps;
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
        const double t = (i + 0.5) * h;
        sum += std::hypot(a * std::sin(t), b * std::cos(t)) * h;
    }
    return sum;
}

// The area and the length of what is drawn: 177 × 57 with corners of 6.5 is 10052.73 mm² with
// an outline of 456.84 mm, not 10089 and 468.
TEST(RectangleModel, AreaAndLengthCountTheCornersAsDrawn)
{
    const double w = 177, h = 57;
    // A rectangle of w × h whose corners are quarter ellipses of half axes rx and ry.
    const auto rounded = [&](double rx, double ry) {
        // Each corner box of rx x ry keeps a quarter ellipse, so four corners lose (4 - π) x rx x
        // ry: 36.27 at 6.5, and 10089 - 36.27 = 10052.73. The sides lose a radius at both ends, 52
        // in all, and gain one whole ellipse of 40.84: 468 - 52 + 40.84 = 456.84.
        return std::pair{w * h - (4 - M_PI) * rx * ry,
                         2 * (w + h) - 4 * (rx + ry) + ellipseLengthByIntegration(rx, ry)};
    };
    struct Row {
        const char* name;
        std::function<std::shared_ptr<KRVRectangle>()> make;
        std::pair<double, double> areaAndLength;
    };
    // The radii are stored as given, even when negative or too large. Clamping and the
    // square-corner cases apply when area and length are worked out: 40 counts as 28.5, half the
    // height of 57, and 100 as 88.5, half the width of 177.
    const auto rectangle = [&](double rx, double ry, double angle = 0) {
        auto shape = looseRectangle({{10, 20, 0}, {w, h}}, angle);
        shape->setRadiusOfX(rx);
        shape->setRadiusOfY(ry);
        return shape;
    };
    const Row rows[] = {
        {"square corners", [&] { return rectangle(0, 0); }, {w * h, 2 * (w + h)}},
        {"round corners",
         [&] { return rectangle(6.5, 6.5); },
         {w * h - (4 - M_PI) * 6.5 * 6.5, 2 * (w + h) - 8 * 6.5 + 2 * M_PI * 6.5}},
        {"elliptic corners", [&] { return rectangle(6.5, 3); }, rounded(6.5, 3)},
        {"one radius alone draws square corners",
         [&] { return rectangle(6.5, 0); },
         {w * h, 2 * (w + h)}},
        {"a negative radius draws square corners",
         [&] { return rectangle(6.5, -3); },
         {w * h, 2 * (w + h)}},
        {"a radius past half the height is clamped to it", [&] { return rectangle(40, 40); },
         rounded(40, 28.5)},
        // Both clamped: the outline is the ellipse inside the rectangle.
        {"both radii clamped",
         [&] { return rectangle(100, 40); },
         {M_PI * 88.5 * 28.5, ellipseLengthByIntegration(88.5, 28.5)}},
        {"turned", [&] { return rectangle(6.5, 3, 30); }, rounded(6.5, 3)},
        {"a picture, drawn square",
         [&] {
             // The radii are set here too, but a picture is drawn without them. Called through the
             // base pointer, area and length must still be those of the square frame.
             auto picture = std::make_shared<KRVImage>();
             picture->setRectangle({{10, 20, 0}, {w, h}});
             picture->setRadiusOfX(6.5);
             picture->setRadiusOfY(6.5);
             return std::shared_ptr<KRVRectangle>(picture);
         },
         {w * h, 2 * (w + h)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = row.make();
        // A turn changes neither figure, so the turned row expects the same numbers as the
        // unturned elliptic one.
        EXPECT_NEAR(shape->areaOfShape(), row.areaAndLength.first, 1e-9);
        EXPECT_NEAR(shape->lengthOfShape(), row.areaAndLength.second, 1e-8);
    }
    EXPECT_NEAR(rectangle(6.5, 6.5)->areaOfShape(), 10052.73, 0.005);
    EXPECT_NEAR(rectangle(6.5, 6.5)->lengthOfShape(), 456.84, 0.005);
}

// A text area's frame is rounded by radiusOfX times the section's scale, both ways.
TEST(RectangleModel, ATextFramesAreaAndLengthCountItsRoundCorners)
{
    SectionDocument doc;
    // With a scale of 2, the stored radius of 3.25 becomes a drawn radius of 6.5, so the expected
    // figures match those of a plain rectangle with radii of 6.5.
    doc.section->setScaleFactor(2);
    auto frame = std::make_shared<KRVText>();
    frame->setSectionItem(doc.section);
    const pf::UndoRegistrationPause pause(&doc.undo());
    frame->setRectangle({{0, 0, 0}, {177, 57}});
    frame->setRadiusOfX(3.25);
    // This value must have no effect: both directions of the corner follow radiusOfX. With
    // radiusOfX at 0 below, the corners are square although this one is still 1.
    frame->setRadiusOfY(1);
    EXPECT_NEAR(frame->areaOfShape(), 177 * 57 - (4 - M_PI) * 6.5 * 6.5, 1e-9);
    EXPECT_NEAR(frame->lengthOfShape(), 2 * (177 + 57) - 8 * 6.5 + 2 * M_PI * 6.5, 1e-9);
    frame->setRadiusOfX(0);
    EXPECT_EQ(frame->areaOfShape(), 177 * 57);
    EXPECT_EQ(frame->lengthOfShape(), 2 * (177 + 57));
}

// The text form writes six decimals for each number, whatever was passed in. The number form of
// the angle is single precision, so it returns the same float and the stored angle is that float
// widened to double.
TEST(RectangleModel, TextAndNumberForms)
{
    KRVRectangle shape;
    shape.setRectangleValue(QStringLiteral("{1.5, 2, 3, 4}"));
    EXPECT_EQ(shape.rectangleValue(), QStringLiteral("{1.500000, 2.000000, 3.000000, 4.000000}"));
    shape.setRotationAngleValue(12.3456789f);
    EXPECT_EQ(shape.rotationAngleValue(), 12.3456789f);
    EXPECT_EQ(shape.rotationAngle(), double(12.3456789f));
}

TEST(RectangleModel, MoveIsUndoable)
{
    PlacedRectangle placed;
    placed.shape->moveBySize({2, -3});
    shapetest::expectRectNear(placed.shape->rectangle(), 12, 17, 30, 40);
    shapetest::expectPointNear(placed.shape->pAt0(), 12, 17);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectRectNear(placed.shape->rectangle(), 10, 20, 30, 40);
}

// Regression: the copy list carries the frame as text of six decimals, and a copy (a group's
// member, a shape Ungroup gives back) came back at 1.234568.
TEST(RectangleModel, ACopyKeepsTheFrameWhole)
{
    // The origin has eight decimals, two more than the text form carries, so a copy that relied on
    // the text alone would differ in the exact comparison below.
    PlacedRectangle placed({{1.23456789, 2, 0}, {3, 4}}, 15);
    {
        // Radius setters register a step each time, so without the pause the last check would find
        // a step that did not come from copying.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setRadiusOfX(0.5);
        placed.shape->setRadiusOfY(0.75);
    }
    const auto copy = std::dynamic_pointer_cast<KRVRectangle>(placed.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->rectangle(), placed.shape->rectangle());
    EXPECT_EQ(copy->rotationAngle(), 15);
    EXPECT_EQ(copy->radiusOfX(), 0.5);
    EXPECT_EQ(copy->radiusOfY(), 0.75);
    EXPECT_EQ(copy->sectionItem(), placed.section);
    // The corners are compared exactly as well, so the copy must be refreshed after its frame and
    // angle are in place.
    EXPECT_EQ(copy->p(), placed.shape->p());
    EXPECT_FALSE(placed.stepRecorded()) << "copying registers nothing";
}

TEST(RectangleModel, KeyedFormKeepsTheCornerRadii)
{
    const auto shape = looseRectangle({{1, 2, 0}, {30, 40}}, 25);
    shape->setRadiusOfX(3);
    shape->setRadiusOfY(4.5);
    const auto read = rectangleThroughArchive(shape);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rectangle(), shape->rectangle());
    EXPECT_EQ(read->rotationAngle(), 25);
    EXPECT_EQ(read->radiusOfX(), 3);
    EXPECT_EQ(read->radiusOfY(), 4.5);
    EXPECT_TRUE(read->isArea());
    // Bounds and corners have to be usable straight after decoding, with no setter called on the
    // shape that was read.
    EXPECT_EQ(read->realBounds(), shape->realBounds());
    shapetest::expectPointNear(read->pAt1(), shape->pAt1().x, shape->pAt1().y);
}

TEST(RectangleModel, KeyedFormWithoutRadiusKeysReadsRadiiZero)
{
    const auto sharp = looseRectangle({{1, 2, 0}, {30, 40}});
    const auto read = rectangleThroughArchive(sharp);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->radiusOfX(), 0);
    EXPECT_EQ(read->radiusOfY(), 0);

    // One radius is left at 0 and the other set, so the two must be read independently: the value
    // 2 belongs to radiusOfY and must not spill into radiusOfX.
    const auto oneRadius = looseRectangle({{1, 2, 0}, {30, 40}});
    oneRadius->setRadiusOfY(2);
    const auto readOne = rectangleThroughArchive(oneRadius);
    ASSERT_TRUE(readOne);
    EXPECT_EQ(readOne->radiusOfX(), 0);
    EXPECT_EQ(readOne->radiusOfY(), 2);
}

TEST(RectangleModel, KeyedFormWithoutTheRadiusKeysAsOlderFilesHoldIt)
{
    // An archive written by the form of before: the base keys, "rectangle" and the angle.
    class OldRectangle : public KRVRectangle {
    public:
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            // Calls the base shape's encoder directly and so skips the rectangle's own, which
            // keeps the radius keys out of the archive.
            KRVShape::encodeWithCoder(coder);
            coder.encodeObject(rectangleValue(), QStringLiteral("rectangle"));
            coder.encodeDouble(rotationAngle(), QStringLiteral("rect_rotationAngle"));
        }
    };
    auto old = std::make_shared<OldRectangle>();
    old->setRectangle({{1, 2, 0}, {3, 4}});
    old->setRotationAngle(10);
    // The radius is set but not written by this encoder. Reading 0 therefore shows that a missing
    // key gives the default.
    old->setRadiusOfX(1);
    const auto read = rectangleThroughArchive(old);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rectangle(), (KRVRect{{1, 2, 0}, {3, 4}}));
    EXPECT_EQ(read->rotationAngle(), 10);
    EXPECT_EQ(read->radiusOfX(), 0);
}

TEST(RectangleModel, KeyedFormRefusesATurnOrRectangleThatIsNoNumber)
{
    // Written by hand: the archiver would write what the setters never let in.
    class DamagedRectangle : public KRVRectangle {
    public:
        // Plain members next to the inherited state: they go into the archive as they are, without
        // passing through the rectangle's setters.
        QString text;
        double angle = 0;
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            KRVShape::encodeWithCoder(coder);
            coder.encodeObject(text, QStringLiteral("rectangle"));
            coder.encodeDouble(angle, QStringLiteral("rect_rotationAngle"));
        }
    };
    const struct {
        const char* name;
        const char* rectangle;
        double angle;
    } rows[] = {
        {"turn", "{1, 2, 3, 4}", std::nan("")},
        {"infinite turn", "{1, 2, 3, 4}", INFINITY},
        {"width past the largest number", "{1, 2, 1e400, 4}", 0},
        {"origin past the largest number", "{-1e999, 2, 3, 4}", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto damaged = std::make_shared<DamagedRectangle>();
        damaged->text = QLatin1String(row.rectangle);
        damaged->angle = row.angle;
        pf::KeyedArchiver archiver;
        archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(damaged),
                              QStringLiteral("shape"));
        pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), rectangleCodingClasses());
        // The returned object is ignored because the refusal is reported through the reader's
        // error state.
        unarchiver.decodeObjectOfClass<KRVRectangle>(QStringLiteral("shape"));
        EXPECT_TRUE(unarchiver.hasError());
    }
}

TEST(RectangleModel, OutwardOffsetGrowsTheRoundedCorners)
{
    // The side point (20, 20) lies outside the frame, so every side moves out by 2 and the 10 x 10
    // square becomes 14 x 14. The radius of 3 grows to 5, but a radius of 0 stays 0, so square
    // corners are not rounded by an offset.
    const auto shape = looseRectangle({{0, 0, 0}, {10, 10}});
    shape->setRadiusOfY(3);
    EXPECT_TRUE(shape->offsetTransformate(2, KRVMakePoint(20, 20)));
    shapetest::expectRectNear(shape->rectangle(), -2, -2, 14, 14);
    EXPECT_EQ(shape->radiusOfX(), 0);
    EXPECT_EQ(shape->radiusOfY(), 5);
}

TEST(RectangleModel, InwardOffsetShrinksRadiiOnlyWhenBothExceedTheDistance)
{
    const auto shape = looseRectangle({{0, 0, 0}, {10, 10}});
    shape->setRadiusOfX(3);
    shape->setRadiusOfY(1);
    // The side point is now inside, so the offset goes inward. One radius of 1 does not exceed the
    // distance of 2, and so neither radius changes, not even the 3.
    EXPECT_TRUE(shape->offsetTransformate(2, KRVMakePoint(5, 5)));
    shapetest::expectRectNear(shape->rectangle(), 2, 2, 6, 6);
    EXPECT_EQ(shape->radiusOfX(), 3);
    EXPECT_EQ(shape->radiusOfY(), 1);

    // Now 3 and 2.5 both exceed the distance of 1, so both shrink by it, to 2 and 1.5.
    shape->setRadiusOfY(2.5);
    EXPECT_TRUE(shape->offsetTransformate(1, KRVMakePoint(5, 5)));
    EXPECT_EQ(shape->radiusOfX(), 2);
    EXPECT_EQ(shape->radiusOfY(), 1.5);
}

// The side point picks the direction and the sign of the distance can reverse it. Both sides
// change by twice the distance: outward by -9.5 leaves 30 - 19 = 11 by 20 - 19 = 1, while -10
// leaves a height of 0. An offset is made only if width and height stay above 0.
TEST(RectangleModel, OffsetThatWouldTurnItInsideOutIsRefused)
{
    // A 30 x 20 rectangle at the origin; the side point inside it or beside it.
    const KRVPoint inside = KRVMakePoint(15, 10);
    const KRVPoint outside = KRVMakePoint(-5, 10);
    struct Row {
        const char* name;
        double distance;
        KRVPoint side;
        bool made;
        KRVRect result;
    };
    const Row rows[] = {
        {"outward by -20 (the user's steps)", -20, outside, false, {}},
        {"outward by -1e9", -1e9, outside, false, {}},
        {"outward by -10 leaves no height", -10, outside, false, {}},
        {"inward by 10 leaves no height", 10, inside, false, {}},
        {"inward by 12", 12, inside, false, {}},
        {"inward by -1e9 grows it", -1e9, inside, true, {{-1e9, -1e9, 0}, {30 + 2e9, 20 + 2e9}}},
        {"outward by -9.5 keeps a sliver", -9.5, outside, true, {{9.5, 9.5, 0}, {11, 1}}},
        {"inward by 9.5 keeps a sliver", 9.5, inside, true, {{9.5, 9.5, 0}, {11, 1}}},
        {"outward by 5", 5, outside, true, {{-5, -5, 0}, {40, 30}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = looseRectangle({{0, 0, 0}, {30, 20}});
        EXPECT_EQ(shape->offsetTransformate(row.distance, row.side), row.made);
        // A refused offset must leave the frame untouched, so the caller can treat false as
        // "nothing happened".
        const KRVRect want = row.made ? row.result : KRVRect{{0, 0, 0}, {30, 20}};
        shapetest::expectRectNear(shape->rectangle(), want.origin.x, want.origin.y, want.size.width,
                                  want.size.height);
    }
}

// Outward by -5 shrinks the frame to 20 x 10, and the radii follow one by one: 8 - 5 = 3, while 3
// - 5 = -2 stops at 0. This differs from the inward case, where both radii must exceed the
// distance before either changes.
TEST(RectangleModel, OutwardOffsetByANegativeDistanceSquaresTheCornersAtMost)
{
    const auto shape = looseRectangle({{0, 0, 0}, {30, 20}});
    shape->setRadiusOfX(3);
    shape->setRadiusOfY(8);
    EXPECT_TRUE(shape->offsetTransformate(-5, KRVMakePoint(-5, 10)));
    shapetest::expectRectNear(shape->rectangle(), 5, 5, 20, 10);
    EXPECT_EQ(shape->radiusOfX(), 0);
    EXPECT_EQ(shape->radiusOfY(), 3);
}

TEST(RectangleModel, KeyListsAndPropertyTable)
{
    // The store list holds the angle in its single-precision form and the copy list in full
    // precision. The order is compared too, so adding a key in the middle fails here.
    EXPECT_EQ(KRVRectangle::keysForStoreProperties(),
              (QStringList{"rectangleValue", "rotationAngleValue", "radiusOfX", "radiusOfY"}));
    EXPECT_EQ(KRVRectangle::keysForCopyProperties(),
              (QStringList{"rectangleValue", "rotationAngle", "radiusOfX", "radiusOfY"}));
    EXPECT_EQ(KRVRectangle::keysForEditProperties(),
              (QStringList{"rectWidth", "rectHeight", "rotationAngle", "radiusOfX", "radiusOfY"}));

    KRVRectangle shape;
    const pf::PropertyTable& table = shape.propertyTable();
    // Lists and table are kept apart in the code, so a key may be listed without an accessor
    // behind it. The base shape's copy keys are included because a rectangle is copied through
    // them as well.
    for (const QStringList& keys :
         {KRVRectangle::keysForStoreProperties(), KRVRectangle::keysForCopyProperties(),
          KRVRectangle::keysForEditProperties(), KRVShape::keysForCopyProperties()})
        for (const QString& key : keys)
            EXPECT_TRUE(table.containsKey(key)) << key.toStdString();

    // The order matters: the text sets the whole frame to 3 x 4, then rectWidth replaces only the
    // width, giving 7.5 x 4. Reversed, the text would overwrite the width again.
    shape.setValueForKey(QStringLiteral("{1, 2, 3, 4}"), QStringLiteral("rectangleValue"));
    shape.setValueForKey(7.5, QStringLiteral("rectWidth"));
    shape.setValueForKey(2, QStringLiteral("radiusOfX"));
    EXPECT_EQ(shape.rectangle(), (KRVRect{{1, 2, 0}, {7.5, 4}}));
    EXPECT_EQ(shape.valueForKey(QStringLiteral("radiusOfX")).toDouble(), 2);
    EXPECT_EQ(shape.valueForKey(QStringLiteral("rectangleValue")).toString(),
              QStringLiteral("{1.000000, 2.000000, 7.500000, 4.000000}"));
}

// The chain runs from the class itself to the root, so a new class placed between these would
// change the expected list.
TEST(RectangleModel, CoderClassChainNamesTheRectangle)
{
    KRVRectangle shape;
    EXPECT_EQ(shape.classHierarchyForCoder(),
              (QStringList{"KRVRectangle", "KRVShape", "KRVScriptingObject", "NSObject"}));
}
