/*
 * Checks an ellipse arc from its drawn path to its stored forms: stroke and sector, hits,
 * snapping, undo, transforms, copying, archives, store records and pixels. The angles are
 * parameters of the ellipse in its own axes, and with the direction they choose the part that is
 * drawn, hit and snapped to. Helpers build free arcs for geometry and arcs in a section where undo
 * matters. Many tests compare the ends of the path rather than the angles, as this shows where the
 * arc really lies.
 */
#include "ShapeTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVEllipseArc.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"
#include "shapes/KRVStoreRecord.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QtMath>

#include <array>
#include <cmath>
#include <limits>

namespace {

// Angles are in degrees: start and end count from the rectangle's own axis, and angle turns the
// whole rectangle.
std::shared_ptr<KRVEllipseArc> ellipseArc(KRVRect rect, double start, double end,
                                          bool clockwise = false, double angle = 0)
{
    auto shape = std::make_shared<KRVEllipseArc>();
    shape->setRectangle(rect);
    shape->setRotationAngle(angle);
    shape->setStartAngle(start);
    shape->setEndAngle(end);
    shape->setClockwise(clockwise);
    return shape;
}

// The first and last points of a path.
std::array<KRVPoint, 2> ellipseArcPathEnds(const pf::BezierPath& path)
{
    // Room for the three points of a curve element. The first point is copied out before the array
    // is used again for the last element; the path must have at least one element.
    std::array<QPointF, 3> points;
    path.elementAtIndex(0, points);
    const KRVPoint first = KRVPointFromQPointF(points[0]);
    const pf::BezierPath::ElementType last = path.elementAtIndex(path.elementCount() - 1, points);
    // A curve element lists its two control points before its end point, so the end is at index 2;
    // other elements have their point at index 0.
    const QPointF end = last == pf::BezierPath::ElementType::CurveTo ? points[2] : points[0];
    return {first, KRVPointFromQPointF(end)};
}

// An ellipse arc in a section, so that its setters register undo.
struct PlacedEllipseArc : SectionDocument {
    std::shared_ptr<KRVEllipseArc> shape = std::make_shared<KRVEllipseArc>();

    PlacedEllipseArc(KRVRect rect, double start, double end, bool clockwise = false)
    {
        shape->setSectionItem(section);
        // Keeps the initial values out of the undo history, so that a step found later was made by
        // the test itself.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle(rect);
        shape->setStartAngle(start);
        shape->setEndAngle(end);
        shape->setClockwise(clockwise);
    }

    // Closes the open event group and tells whether there is anything to undo. It does not tell
    // which call recorded it, so a check for false works only while the history is still empty.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Stands in for a tool while snapping: it keeps the last point and kind it was told and counts the
// objects offered, without settling on a point of its own.
class EllipseArcSnapRecorder : public KRVSnapReceiver {
public:
    void setSnappedPoint(KRVPoint point, quint64 type) override
    {
        snapped = point;
        kind = type;
    }
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint*, unsigned long, double,
                           KRVRect, unsigned long) override
    {
        // Counts the offer and returns no point, so a snap that succeeds in these tests was
        // reported through setSnappedPoint.
        ++recorded;
        return KRVNoPoint;
    }
    // Sets the eight low bits, so the highlight snap, which has to be asked for, is on for this
    // receiver.
    quint64 highlightType() const override { return 0xFF; }

    KRVPoint snapped = KRVNoPoint;
    quint64 kind = 0;
    int recorded = 0;
};

pf::CodingClasses ellipseArcCodingClasses()
{
    // Maps the class name in the archive to the class to build. A subclass that writes itself
    // under the same name is therefore read as a plain KRVEllipseArc.
    pf::CodingClasses classes;
    classes.add<KRVEllipseArc>(KRVEllipseArc::className());
    return classes;
}

// Writes the shape to bytes and reads a new one from them. Errors are reported without stopping,
// as a fatal gtest assertion needs a function that returns void, so callers must check the result
// for null.
std::shared_ptr<KRVEllipseArc> ellipseArcThroughArchive(const std::shared_ptr<KRVEllipseArc>& shape)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::KeyedUnarchiver unarchiver(data, ellipseArcCodingClasses());
    auto read = unarchiver.decodeObjectOfClass<KRVEllipseArc>(QStringLiteral("shape"));
    EXPECT_TRUE(unarchiver.errorString().isEmpty()) << unarchiver.errorString().toStdString();
    return read;
}

// Centred on the origin with semi-axes 20 and 10, so the point of parameter t is (20 cos t, 10 sin
// t). The unequal axes make a mix-up of parameter and direction visible.
const KRVRect ellipseArcFlatRect{{-20, -10, 0}, {40, 20}};

} // namespace

TEST(EllipseArc, NewArcIsTheWholeEllipseWithoutFillAndIsNeverHit)
{
    auto shape = std::make_shared<KRVEllipseArc>();
    shape->setRectangle(ellipseArcFlatRect);
    // Angles not set are a state of their own: the stroke and the length are those of the whole
    // ellipse, but there is no sector to fill and the area is 0.
    EXPECT_FALSE(shape->anglesAreSet());
    EXPECT_FALSE(shape->fillPath());
    const QRectF bounds = shape->strokePath().bounds();
    EXPECT_NEAR(bounds.width(), 40, 1e-9);
    EXPECT_NEAR(bounds.height(), 20, 1e-9);
    EXPECT_EQ(shape->areaOfShape(), 0);
    KRVCircle whole;
    whole.setRectangle(ellipseArcFlatRect);
    EXPECT_DOUBLE_EQ(shape->lengthOfShape(), whole.lengthOfShape());
    // The point (20, 0) lies exactly on the stroked outline, so the miss comes from the missing
    // angles and not from the distance.
    EXPECT_FALSE(shape->isUnderPoint(KRVMakePoint(20, 0), 1));
}

TEST(EllipseArc, StrokeRunsFromStartToEndParameterAndFillIsTheSector)
{
    const auto shape = ellipseArc({{0, 0, 0}, {40, 20}}, 0, 90);
    const auto ends = ellipseArcPathEnds(shape->strokePath());
    // The centre is (20, 10), so parameter 0 lies at (20 + 20, 10) and parameter 90 at (20, 10 +
    // 10).
    shapetest::expectPointNear(ends[0], 40, 10, 1e-9);
    shapetest::expectPointNear(ends[1], 20, 20, 1e-9);

    const auto fill = shape->fillPath();
    ASSERT_TRUE(fill);
    const auto fillEnds = ellipseArcPathEnds(*fill);
    // The sector leaves from the centre and comes back to it, while the stroke has the arc alone.
    shapetest::expectPointNear(fillEnds[0], 20, 10, 1e-9);
    shapetest::expectPointNear(fillEnds[1], 20, 10, 1e-9);

    // A quarter of the ellipse of semi-axes 20 and 10, measured on the paths flattened with
    // flatness 0.1, whose chords cut a little off.
    EXPECT_NEAR(shape->areaOfShape(), M_PI * 20 * 10 / 4, 1.0);
    // Chords lie inside a convex curve, so the flattened area stays below the exact 157.08 while
    // differing from it by less than 1.
    EXPECT_LT(shape->areaOfShape(), M_PI * 20 * 10 / 4);
    EXPECT_NEAR(shape->lengthOfShape(), 24.22, 0.05);
    EXPECT_EQ(shape->realBounds(), shape->rectangle()) << "bounds are the whole rectangle's";
}

TEST(EllipseArc, AngleIsAParameterNotADirection)
{
    // On the flat ellipse the point of parameter 45 lies at the direction atan(10 / 20).
    const auto shape = ellipseArc(ellipseArcFlatRect, 0, 45);
    const KRVPoint end = ellipseArcPathEnds(shape->strokePath())[1];
    shapetest::expectPointNear(end, 20 * M_SQRT1_2, 10 * M_SQRT1_2, 1e-9);
    EXPECT_NEAR(KRVAngleOfLine(KRVMakePoint(0, 0), end), qRadiansToDegrees(std::atan(0.5)), 1e-9);

    // The arc ends at parameter 50. The point seen at 45° has parameter 63.4 and is past that end;
    // if angles were taken as directions it would wrongly be hit.
    const auto fifty = ellipseArc(ellipseArcFlatRect, 0, 50);
    const KRVPoint atParameter45 = KRVMakePoint(20 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4));
    // The point of the ellipse seen at the direction 45 has parameter atan(2) ≈ 63.4.
    const double t = std::atan(2.0);
    const KRVPoint atDirection45 = KRVMakePoint(20 * std::cos(t), 10 * std::sin(t));
    EXPECT_NEAR(KRVAngleOfLine(KRVMakePoint(0, 0), atDirection45), 45, 1e-9);
    EXPECT_TRUE(fifty->isUnderPoint(atParameter45, 0.01));
    EXPECT_FALSE(fifty->isUnderPoint(atDirection45, 0.01));
}

TEST(EllipseArc, OnlyTheArcIsHit)
{
    struct Row {
        const char* name;
        std::shared_ptr<KRVEllipseArc> shape;
        KRVPoint point;
        bool hit;
    };
    // The equal angles are tried clockwise too, where 30 to 30 must not be taken for a full turn.
    // Turned by 90°, the end of the quarter moves from (0, 10) to (-10, 0). The flat arc from 0 to
    // 90 runs from x = 20 to x = 0, so x = 10 is on it and x = -10 is not. A NaN coordinate has to
    // give a plain miss.
    const Row rows[] = {
        {"inside the sweep", ellipseArc(ellipseArcFlatRect, 0, 90), KRVMakePoint(0, 10), true},
        {"the start", ellipseArc(ellipseArcFlatRect, 0, 90), KRVMakePoint(20, 0), true},
        {"the missing part", ellipseArc(ellipseArcFlatRect, 0, 90), KRVMakePoint(-20, 0), false},
        {"the centre", ellipseArc(ellipseArcFlatRect, 0, 90), KRVMakePoint(0, 0), false},
        {"clockwise covers the rest", ellipseArc(ellipseArcFlatRect, 0, 90, true),
         KRVMakePoint(-20, 0), true},
        {"clockwise misses the quarter", ellipseArc(ellipseArcFlatRect, 0, 90, true),
         KRVMakePoint(20 * M_SQRT1_2, 10 * M_SQRT1_2), false},
        {"a start below 0 sweeps through 0", ellipseArc(ellipseArcFlatRect, -90, 90),
         KRVMakePoint(0, -10), true},
        {"a start below 0 misses the far side", ellipseArc(ellipseArcFlatRect, -90, 90),
         KRVMakePoint(-20, 0), false},
        {"0 to 360 is the whole ellipse", ellipseArc(ellipseArcFlatRect, 0, 360),
         KRVMakePoint(-20, 0), true},
        {"equal angles sweep nothing", ellipseArc(ellipseArcFlatRect, 30, 30, true),
         KRVMakePoint(-20, 0), false},
        {"a turned arc along its own axes", ellipseArc(ellipseArcFlatRect, 0, 90, false, 90),
         KRVMakePoint(-10, 0), true},
        {"a flat arc on its line", ellipseArc({{-20, 0, 0}, {40, 0}}, 0, 90),
         KRVMakePoint(10, 0.05), true},
        {"a flat arc off its half", ellipseArc({{-20, 0, 0}, {40, 0}}, 0, 90), KRVMakePoint(-10, 0),
         false},
        {"a point that is no number", ellipseArc(ellipseArcFlatRect, 0, 360),
         KRVMakePoint(std::numeric_limits<double>::quiet_NaN(), 0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.shape->isUnderPoint(row.point, 0.1), row.hit);
    }
}

TEST(EllipseArc, RectCrossingTakesTheBoxOfTheDrawnArc)
{
    const auto shape = ellipseArc(ellipseArcFlatRect, 0, 90);
    // The box of this quarter runs from (0, 0) to (20, 10). The rectangle from (5, 5) to (7, 7)
    // lies within it without touching the curve, whose height at x = 5 is about 9.7, so it is the
    // box that decides.
    EXPECT_TRUE(shape->isElementOverRect({{5, 5, 0}, {2, 2}}));
    EXPECT_FALSE(shape->isElementOverRect({{-15, -5, 0}, {2, 2}}))
        << "inside the rectangle, outside the arc's box";
    // From 0 to 180 the flat arc covers its whole line. The box has height 0, and an overlap test
    // that takes such a box for empty would miss it.
    const auto flat = ellipseArc({{-20, 0, 0}, {40, 0}}, 0, 180);
    EXPECT_TRUE(flat->isElementOverRect({{0, 0, 0}, {1, 1}})) << "a box without height";
}

TEST(EllipseArc, AngleSettersAreUndoableAndUndoDrawsTheArcItRestores)
{
    PlacedEllipseArc placed(ellipseArcFlatRect, 0, 90);
    // Both paths are built before the change, so the checks after undo would catch a path kept
    // from another state.
    const auto before = ellipseArcPathEnds(placed.shape->strokePath());
    ASSERT_TRUE(placed.shape->fillPath());

    // Both setters fall in one event group, so the single undo below must take back the end angle
    // and the direction together.
    placed.shape->setEndAngle(180);
    placed.shape->setClockwise(true);
    ASSERT_TRUE(placed.stepRecorded());
    const auto changed = ellipseArcPathEnds(placed.shape->strokePath());
    shapetest::expectPointNear(changed[1], -20, 0, 1e-9);

    placed.undo().undo();
    EXPECT_EQ(placed.shape->endAngle(), 90);
    EXPECT_FALSE(placed.shape->clockwise());
    const auto undone = ellipseArcPathEnds(placed.shape->strokePath());
    shapetest::expectPointNear(undone[1], before[1].x, before[1].y, 1e-9);
    const auto undoneFill = ellipseArcPathEnds(*placed.shape->fillPath());
    // The quarter's sector starts at x = 0, while one still drawn for the changed arc would reach
    // x = -20.
    EXPECT_NEAR(placed.shape->fillPath()->bounds().left(), 0, 1e-9)
        << "the sector of the quarter again";
    shapetest::expectPointNear(undoneFill[0], 0, 0, 1e-9);

    placed.undo().redo();
    shapetest::expectPointNear(ellipseArcPathEnds(placed.shape->strokePath())[1], -20, 0, 1e-9);
}

TEST(EllipseArc, EqualValuesRegisterNothingAndAnglesThatAreNoNumberAreRefused)
{
    PlacedEllipseArc placed(ellipseArcFlatRect, 0, 90);
    // Setting the value already held must not leave an empty undo step for the user.
    placed.shape->setStartAngle(0);
    placed.shape->setClockwise(false);
    EXPECT_FALSE(placed.stepRecorded());

    // NaN compares unequal even to itself, so a check for equal values alone would let it through.
    // A refused angle leaves both the value and the history as they were.
    placed.shape->setStartAngle(std::numeric_limits<double>::quiet_NaN());
    placed.shape->setEndAngle(std::numeric_limits<double>::infinity());
    EXPECT_EQ(placed.shape->startAngle(), 0);
    EXPECT_EQ(placed.shape->endAngle(), 90);
    EXPECT_FALSE(placed.stepRecorded());
}

TEST(EllipseArc, TransformsKeepTheArcOnTheMappedPartOfTheEllipse)
{
    struct Row {
        const char* name;
        pf::AffineTransform transform;
        double start, end;
        bool clockwise;
    };
    pf::AffineTransform mirrorX;
    mirrorX.scaleXBy(-1, 1);
    pf::AffineTransform mirrorY;
    mirrorY.scaleXBy(1, -1);
    pf::AffineTransform quarter;
    quarter.rotateByDegrees(90);
    pf::AffineTransform half;
    half.rotateByDegrees(180);
    // A mirroring reverses the direction and a turn keeps it. After the quarter turn the start
    // (20, 0) is at (0, 20), which is parameter 90 of an ellipse 20 wide and 40 high: the turn
    // shows in the angles, not only in a rotation of the old rectangle.
    const Row rows[] = {
        {"mirrored across the vertical axis", mirrorX, 180, 90, true},
        {"mirrored across the horizontal axis", mirrorY, 0, 270, true},
        {"a quarter turn", quarter, 90, 180, false},
        {"a half turn", half, 180, 270, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shape = ellipseArc(ellipseArcFlatRect, 0, 90);
        const auto ends = ellipseArcPathEnds(shape->strokePath());
        shape->transformate(row.transform, KRVTransformModeGeneral);
        const auto mapped = ellipseArcPathEnds(shape->strokePath());
        // The ends of the path before the transform are mapped directly and serve as the truth;
        // the angles alone could agree while the rectangle is wrong.
        const KRVPoint start = KRVTransformPoint(row.transform, ends[0]);
        const KRVPoint end = KRVTransformPoint(row.transform, ends[1]);
        shapetest::expectPointNear(mapped[0], start.x, start.y, 1e-6);
        shapetest::expectPointNear(mapped[1], end.x, end.y, 1e-6);
        // Mirrorings and turns keep lengths, so another length would mean that the complement of
        // the arc is drawn between the right ends.
        EXPECT_NEAR(shape->lengthOfShape(), ellipseArc(ellipseArcFlatRect, 0, 90)->lengthOfShape(),
                    1e-6);
        EXPECT_NEAR(shape->startAngle(), row.start, 1e-9);
        EXPECT_NEAR(shape->endAngle(), row.end, 1e-9);
        EXPECT_EQ(shape->clockwise(), row.clockwise);
    }
}

TEST(EllipseArc, TransformKeepsAWholeEllipseAndAnglesNotSet)
{
    pf::AffineTransform turn;
    turn.rotateByDegrees(30);
    // 0 and 360 are the same direction. Were the two angles reduced to one turn after the mapping,
    // the sweep would be empty, so the length is compared with that of the whole ellipse.
    const auto whole = ellipseArc(ellipseArcFlatRect, 0, 360);
    whole->transformate(turn, KRVTransformModeRotation);
    EXPECT_NEAR(whole->lengthOfShape(), ellipseArc(ellipseArcFlatRect, 0, 360)->lengthOfShape(),
                1e-6);

    auto unset = std::make_shared<KRVEllipseArc>();
    unset->setRectangle(ellipseArcFlatRect);
    pf::AffineTransform mirror;
    mirror.scaleXBy(-1, 1);
    unset->transformate(mirror, KRVTransformModeMirroring);
    // An arc without angles must not gain any by being mapped, as it would then become fillable
    // and open to hits.
    EXPECT_FALSE(unset->anglesAreSet());
}

TEST(EllipseArc, UndoOfAFlatteningTransformRestoresTheVeryGeometry)
{
    PlacedEllipseArc placed({{1, 2, 0}, {40, 20}}, 30, 100, true);
    const KRVFourPoints points = placed.shape->p();
    pf::AffineTransform flatten;
    // A factor of 0 makes the transform singular, so no inverse can bring the height back. Undo
    // must restore stored values, which is why the comparisons below are exact.
    flatten.scaleXBy(-1, 0);
    placed.shape->transformate(flatten, KRVTransformModeScaling);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.shape->rectangle(), (KRVRect{{1, 2, 0}, {40, 20}}));
    EXPECT_EQ(placed.shape->rotationAngle(), 0);
    EXPECT_EQ(placed.shape->p(), points);
    EXPECT_EQ(placed.shape->startAngle(), 30);
    EXPECT_EQ(placed.shape->endAngle(), 100);
    EXPECT_TRUE(placed.shape->clockwise());
    // The point is (21, 2), the bottom of the ellipse about (21, 12). Clockwise from 30 to 100
    // leaves out just the part between those angles, so 270 is covered.
    EXPECT_TRUE(
        placed.shape->isUnderPoint(KRVPointAtDistanceAndAngle(10, 270, KRVMakePoint(21, 12)), 0.01))
        << "the clockwise arc from 30 to 100 is drawn again";

    placed.undo().redo();
    EXPECT_NEAR(placed.shape->rectHeight(), 0, 1e-9);
}

TEST(EllipseArc, SnappingOffersOnlyTheArc)
{
    // A circle-shaped arc over the upper half.
    const auto shape = ellipseArc({{-10, -10, 0}, {20, 20}}, 0, 180);
    double parameter = -1;
    // The parameter counts turns of the whole ellipse, not of the arc: the top is at 90 / 360 =
    // 0.25, although it is the middle of this half.
    EXPECT_EQ(shape->snappedPointAtRectParameter(KRVSquareRectAroundPoint(KRVMakePoint(0, 10), 1),
                                                 parameter),
              1u);
    EXPECT_DOUBLE_EQ(parameter, 0.25);
    EXPECT_EQ(shape->snappedPointAtRectParameter(KRVSquareRectAroundPoint(KRVMakePoint(0, -10), 1),
                                                 parameter),
              KRVNotFound);

    EllipseArcSnapRecorder onArc;
    EXPECT_TRUE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 10), 1),
                                          KRVSnapMaskHighlight, onArc));
    EXPECT_EQ(onArc.kind, 12u);
    EllipseArcSnapRecorder offArc;
    // At (0, -10) lies the part left out. It must not even be offered for crossings, or other
    // shapes could snap to a curve that is not drawn.
    EXPECT_FALSE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, -10), 1),
                                           KRVSnapMaskHighlight | KRVSnapMaskCrossing, offArc));
    EXPECT_EQ(offArc.recorded, 0);

    EllipseArcSnapRecorder centre;
    // The centre can still be snapped to, although it lies off the arc.
    EXPECT_TRUE(shape->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(0, 0), 1),
                                          KRVSnapMaskCenter, centre));
    EXPECT_EQ(centre.kind, 4u);
    EXPECT_TRUE(KRVEqualPoints(shape->surfaceSnappedPoint(KRVSnappedShape{}), KRVNoPoint));
}

TEST(EllipseArc, CopyAndKeyLists)
{
    // Storing names the rotation rotationAngleValue, while copying and editing use rotationAngle,
    // so the lists cannot be swapped for one another.
    EXPECT_EQ(KRVEllipseArc::keysForStoreProperties(),
              (QStringList{"rectangleValue", "rotationAngleValue", "clockwiseValue", "startAngle",
                           "endAngle"}));
    EXPECT_EQ(KRVEllipseArc::keysForCopyProperties(),
              (QStringList{"rectangleValue", "rotationAngle", "clockwiseValue", "startAngle",
                           "endAngle"}));
    EXPECT_EQ(KRVEllipseArc::keysForEditProperties(),
              (QStringList{"rectWidth", "rectHeight", "rotationAngle", "startAngle", "endAngle",
                           "clockwise"}));
    // Each key in the three lists must be known to the property table, as a list could otherwise
    // name a property that the shape does not have.
    KRVEllipseArc probe;
    for (const QStringList& keys :
         {KRVEllipseArc::keysForStoreProperties(), KRVEllipseArc::keysForCopyProperties(),
          KRVEllipseArc::keysForEditProperties()})
        for (const QString& key : keys)
            EXPECT_TRUE(probe.propertyTable().containsKey(key)) << key.toStdString();

    PlacedEllipseArc placed(ellipseArcFlatRect, 15, 200, true);
    {
        // The rotation is set with undo paused, so the last check of this test speaks about
        // copying alone.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setRotationAngle(20);
    }
    const auto copy = std::dynamic_pointer_cast<KRVEllipseArc>(placed.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->startAngle(), 15);
    EXPECT_EQ(copy->endAngle(), 200);
    EXPECT_TRUE(copy->clockwise());
    EXPECT_EQ(copy->rotationAngle(), 20);
    EXPECT_EQ(copy->rectangle(), ellipseArcFlatRect);
    EXPECT_FALSE(placed.stepRecorded()) << "copying registers nothing";
}

TEST(EllipseArc, KeyedFormKeepsAnglesAndDirection)
{
    const auto shape = ellipseArc(ellipseArcFlatRect, 15, 200, true, 25);
    const auto read = ellipseArcThroughArchive(shape);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startAngle(), 15);
    EXPECT_EQ(read->endAngle(), 200);
    EXPECT_TRUE(read->clockwise());
    EXPECT_EQ(read->rotationAngle(), 25);
    EXPECT_EQ(read->rectangle(), ellipseArcFlatRect);
    EXPECT_EQ(read->classHierarchyForCoder().first(), QStringLiteral("KRVEllipseArc"));

    // The state without angles must survive the archive too; read back as 0 and 0, the arc would
    // lose its whole outline.
    auto unset = std::make_shared<KRVEllipseArc>();
    unset->setRectangle(ellipseArcFlatRect);
    const auto readUnset = ellipseArcThroughArchive(unset);
    ASSERT_TRUE(readUnset);
    EXPECT_FALSE(readUnset->anglesAreSet());
}

TEST(EllipseArc, KeyedFormWithoutTheArcKeysReadsAnglesZeroCounterClockwise)
{
    // The form of before: the rectangle's keys only; and a file holding angles that are no
    // numbers.
    class OldEllipseArc : public KRVEllipseArc {
    public:
        explicit OldEllipseArc(bool withBadAngles) : m_withBadAngles(withBadAngles) {}
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            // Calls the circle's method directly and so skips the one of KRVEllipseArc, which
            // would write the arc's keys.
            KRVCircle::encodeWithCoder(coder);
            if (m_withBadAngles) {
                coder.encodeDouble(std::numeric_limits<double>::quiet_NaN(),
                                   QStringLiteral("eArc_startAngle"));
                coder.encodeDouble(std::numeric_limits<double>::infinity(),
                                   QStringLiteral("eArc_endAngle"));
            }
        }

    private:
        bool m_withBadAngles;
    };
    for (const bool bad : {false, true}) {
        SCOPED_TRACE(bad ? "angles that are no numbers" : "no arc keys");
        auto old = std::make_shared<OldEllipseArc>(bad);
        old->setRectangle(ellipseArcFlatRect);
        // Values far from the defaults: if any of them reached the archive, the zeros and the
        // direction expected below would show it.
        old->setStartAngle(15);
        old->setEndAngle(200);
        old->setClockwise(true);
        const auto read = ellipseArcThroughArchive(old);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->startAngle(), 0);
        EXPECT_EQ(read->endAngle(), 0);
        EXPECT_FALSE(read->clockwise());
        EXPECT_EQ(read->rectangle(), ellipseArcFlatRect);
    }
}

TEST(EllipseArc, DrawsTheSectorFilledAndOnlyTheArcStroked)
{
    // Two pixels a millimetre, y up: the ellipse of 50 by 30 mm about (35, 25) mm, its upper
    // right quarter filled red and stroked blue.
    PlacedEllipseArc placed({{10, 10, 0}, {50, 30}}, 0, 90);
    auto width = std::make_shared<KRVLineWidthItem>();
    // The stroke is 1 mm wide, half of it on each side of the curve, so around the top at y = 40
    // it covers 39.5 to 40.5 and the sample at 39.8 falls within it.
    width->setLineWidth(1);
    placed.shape->setLineWidthItem(width);
    placed.shape->setStrokeColor(pf::Color::blueColor());
    placed.shape->setFillColor(pf::Color::redColor());
    placed.shape->makeRealBounds();

    // At two pixels a millimetre the sheet shown is 80 by 60 mm, enough for the rectangle up to
    // (60, 40).
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        const shapetest::SheetView view(placed.section, false);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(2, 2));
        placed.shape->drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1.0f);
    }
    const auto at = [&image](double xMm, double yMm) {
        // Rows of a QImage count from the top while y in the drawing goes up, so the row is turned
        // round: y = 30 mm is row 120 − 1 − 60 = 59.
        return image.pixelColor(int(xMm * 2), image.height() - 1 - int(yMm * 2));
    };
    EXPECT_EQ(at(45, 30), QColor(Qt::red)) << "inside the sector";
    EXPECT_EQ(at(25, 20), QColor(Qt::white)) << "the opposite quarter";
    EXPECT_EQ(at(10.5, 25), QColor(Qt::white)) << "where the rest of the ellipse would run";
    EXPECT_EQ(at(35, 39.8), QColor(Qt::blue)) << "the top of the arc";
}

TEST(EllipseArc, StoreRecordHoldsTheRectanglesValuesThenTheArcs)
{
    const auto shape = ellipseArc(ellipseArcFlatRect, 15, 200, true, 25);
    QVariantList record;
    KRVAppendStoreValues(*shape, KRVRectangle::keysForStoreProperties(), record);
    KRVAppendStoreValues(*shape, KRVEllipseArc::keysForStoreProperties(), record);
    // The arc's list has five keys and the rectangle's the other four. The rectangle and the
    // rotation are named in the arc's list again, so the record holds them twice.
    ASSERT_EQ(record.size(), 9);

    auto read = std::make_shared<KRVEllipseArc>();
    // Both reads share the position: the second goes on where the first stopped, so the lists must
    // be read in the order in which they were appended.
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*read, KRVRectangle::keysForStoreProperties(), record, position, error));
    ASSERT_TRUE(
        KRVReadStoreValues(*read, KRVEllipseArc::keysForStoreProperties(), record, position, error))
        << error.toStdString();
    EXPECT_EQ(read->startAngle(), 15);
    EXPECT_EQ(read->endAngle(), 200);
    EXPECT_TRUE(read->clockwise());
    EXPECT_EQ(read->rotationAngle(), 25);
    EXPECT_EQ(read->rectangle(), ellipseArcFlatRect);
}
