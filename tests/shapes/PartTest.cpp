/*
 * Checks how a part places a shared definition on the sheet through a position, an angle in
 * degrees and two ratios, from which its corners, bounds and transforms follow. The tests build a
 * placed part, change it through a setter, a move or a transform, and compare the result with
 * sheet coordinates worked out by hand, often after Undo and Redo as well. Where a position is set
 * or a definition grows, the tests call makeRealBounds before reading bounds; after transformate,
 * moveBySize, copy and Undo they read them directly. The coding tests at the end write parts to
 * keyed archives, both sound and forged, and read them back through registered classes.
 */
#include "PartTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVHatchItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVStoreRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using parttest::definitionOf;
using parttest::PlacedPart;
using parttest::TurnedDoor;
using shapetest::expectPointNear;
using shapetest::expectRectNear;

namespace {

// Fields stand in the order of the brace lists below: {100, 50, 90, 2, 1} is position (100, 50),
// 90 degrees, twice as long and as high as defined.
struct PlacementValues {
    double x, y, angle;
    float ratioX, ratioY;
};

// The tolerance governs position and angle only. The ratios are single precision and keep a fixed
// 1e-6, so even a tolerance of 0 demands exact values for the first three alone.
void expectPlacement(const KRVPart& part, const PlacementValues& v, double tolerance = 1e-9)
{
    EXPECT_NEAR(part.position_x(), v.x, tolerance);
    EXPECT_NEAR(part.position_y(), v.y, tolerance);
    EXPECT_NEAR(part.angle(), v.angle, tolerance);
    EXPECT_NEAR(part.ratio_x(), v.ratioX, 1e-6);
    EXPECT_NEAR(part.ratio_y(), v.ratioY, 1e-6);
}

} // namespace

// The door's definition has bounds (10, 20, 40 × 30) and is placed at (100, 50), turned by 90
// degrees with ratios 2 and 1. Its width of 40 becomes 80 and runs upwards to (100, 130); its
// height of 30 runs to the left, to x = 70. The corners therefore keep the definition's order
// while the bounds start at (70, 50).
TEST(Part, CornersAreThePlacedDefinitionBounds)
{
    TurnedDoor door;
    ASSERT_EQ(door.item->realBoundsOfPartItem(), (KRVRect{{10, 20, 0}, {40, 30}}));
    expectPointNear(door.part->pAt0(), 100, 50);
    expectPointNear(door.part->pAt1(), 100, 130);
    expectPointNear(door.part->pAt2(), 70, 50);
    expectPointNear(door.part->pAt3(), 70, 130);
    expectRectNear(door.part->realBounds(), 70, 50, 30, 80);

    // The placement takes the definition's corners onto the part's.
    const pf::AffineTransform& regular = door.part->regularTransform();
    // The definition's lower left corner, not its origin, lands on the part's position: (10, 20)
    // goes to (100, 50). A definition whose bounds start away from (0, 0) depends on this.
    expectPointNear(KRVTransformPoint(regular, KRVMakePoint(10, 20)), 100, 50);
    expectPointNear(KRVTransformPoint(regular, KRVMakePoint(50, 20)), 100, 130);
    expectPointNear(KRVTransformPoint(regular, KRVMakePoint(10, 50)), 70, 50);
    ASSERT_TRUE(door.part->invertTransform());
    // Backwards, the far corner (70, 130) must give the definition's far corner (50, 50), that is
    // (10 + 40, 20 + 30).
    expectPointNear(KRVTransformPoint(*door.part->invertTransform(), KRVMakePoint(70, 130)), 50,
                    50);
}

// Colours and hatches belong to the shapes inside the definition. The setters inherited from the
// shape must leave a part unchanged and, since nothing changed, must register no undo step either.
TEST(Part, APartHasNoFillHatchOrLineAttributesOfItsOwn)
{
    TurnedDoor door;
    EXPECT_EQ(door.part->gFlags(), KRVShape::newShapeFlags & 0x45ffffffu);
    EXPECT_FALSE(door.part->canDrawFill());
    EXPECT_FALSE(door.part->drawsHatch());
    EXPECT_FALSE(door.part->canHasShadow());

    door.part->setFillColor(pf::Color::redColor());
    door.part->setHatchItem(std::make_shared<KRVHatchItem>());
    EXPECT_EQ(door.part->fillColor(), KRVFill());
    EXPECT_FALSE(door.part->hatchItem());
    EXPECT_FALSE(door.stepRecorded());
}

// A part keeps no matrix as its source of truth here: whatever affine transform is applied has to
// be expressed again as position, angle and ratios. Each row starts from a new door at {100, 50,
// 90, 2, 1}.
TEST(Part, TransformsComeBackAsPlacementValues)
{
    const auto translation = [] {
        pf::AffineTransform t;
        t.translateXBy(5, -3);
        return t;
    };
    const auto rotation = [] {
        pf::AffineTransform t;
        t.rotateByDegrees(30);
        return t;
    };
    const auto scaling = [] {
        pf::AffineTransform t;
        t.scaleBy(2);
        return t;
    };
    const auto mirror = [] {
        pf::AffineTransform t;
        t.scaleXBy(1, -1);
        return t;
    };
    // The cosine and sine of the 30 degree turn, used to work out the expected position: (100, 50)
    // goes to (100c - 50s, 100s + 50c), and the angle from 90 to 120.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const struct {
        const char* name;
        std::function<pf::AffineTransform()> transform;
        PlacementValues expected;
    } rows[] = {
        {"a move moves the position", translation, {105, 47, 90, 2, 1}},
        {"a turn turns position and angle",
         rotation,
         {100 * c - 50 * s, 100 * s + 50 * c, 120, 2, 1}},
        {"a scale scales position and ratios", scaling, {200, 100, 90, 4, 2}},
        // Mirrored across its length, the part keeps its angle and turns its x ratio over.
        {"a mirror stays a mirror", mirror, {100, -50, 90, -2, 1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TurnedDoor door;
        door.part->transformate(row.transform(), KRVTransformModeGeneral);
        expectPlacement(*door.part, row.expected);

        // Undo puts the very values back, bounds included.
        ASSERT_TRUE(door.stepRecorded());
        // Undo is compared with tolerance 0, so the position and angle must be the stored ones;
        // applying an inverse transform could leave rounding errors behind.
        door.undo().undo();
        expectPlacement(*door.part, {100, 50, 90, 2, 1}, 0);
        expectRectNear(door.part->realBounds(), 70, 50, 30, 80);
        door.undo().redo();
        expectPlacement(*door.part, row.expected);
    }
}

namespace {

// The reflection across the line through a and b.
pf::AffineTransform mirrorAcross(KRVPoint a, KRVPoint b)
{
    // The points a and b must differ: with a length of 0 the direction would be a division by zero
    // and the whole matrix no number.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double c = (b.x - a.x) / length, s = (b.y - a.y) / length;
    // With (c, s) as the line's direction this is the reflection about a parallel line through the
    // origin. For the vertical x = 400 the direction is (0, 1), which gives x factor -1 and y
    // factor 1.
    pf::AffineTransformStruct m{c * c - s * s, 2 * c * s, 2 * c * s, s * s - c * c, 0, 0};
    // The translation is chosen so that a maps onto itself, which puts the reflection on the line.
    // For x = 400 it is 400 - (-400) = 800, so x becomes 800 - x and the hinge's 2 to 42 becomes
    // 758 to 798.
    m.tX = a.x - (m.m11 * a.x + m.m21 * a.y);
    m.tY = a.y - (m.m12 * a.x + m.m22 * a.y);
    return pf::AffineTransform(m);
}

// A hinge's outline as Make Part leaves it in place: a leaf (2, 80, 8 × 40) and a knuckle
// (7, 82.5, 35 × 35), a definition of bounds (2, 80, 40 × 40) placed at its own corner.
struct Hinge : PlacedPart {
    // The leaf covers x 2 to 10 and y 80 to 120, the knuckle x 7 to 42 and y 82.5 to 117.5;
    // together they span 2 to 42 and 80 to 120. Placed at its own corner without turn or scale,
    // the definition's points start out at their own coordinates on the sheet.
    Hinge()
        : PlacedPart(definitionOf({{{2, 80, 0}, {8, 40}}, {{7, 82.5, 0}, {35, 35}}}), {2, 80, 0})
    {
    }
};

// The placement and the bounds, exactly.
std::vector<double> placementRecord(const KRVPart& part)
{
    // Compared with EXPECT_EQ as a whole vector, so a single value off by rounding fails. That is
    // wanted for Undo and Redo, which must restore records rather than compute them again.
    const KRVRect& b = part.realBounds();
    return {part.position_x(), part.position_y(), part.angle(), part.ratio_x(), part.ratio_y(),
            b.origin.x,        b.origin.y,        b.size.width, b.size.height};
}

} // namespace

// Regression: a mirror came back as a turn: the hinge mirrored across x = 400 lay at angle 180,
// its bounds (758, 40) rather than (758, 80); across y = 360 at (2, 640) rather than (2, 600).
TEST(Part, AMirroredPartPlacesEachPointWhereTheMirrorTakesIt)
{
    // A mirror can be written in two ways, with one ratio or the other negative and angles 180
    // degrees apart. Across the 30 degree line the width direction goes from 0 to 60 degrees and
    // the height from 90 to -30, so angle 60 with y ratio -1 fits; the other form, -120 with x
    // ratio -1, is further from the starting 0.
    const struct {
        const char* name;
        KRVPoint a, b;
        // The angle and the ratios: the one whose sign changes is the one that keeps the angle
        // nearest to what it was.
        double angle;
        float ratioX, ratioY;
        // Left empty for the slanted lines, whose rows are checked through their points alone.
        KRVRect bounds;
    } rows[] = {
        {"across the vertical x = 400",
         {400, 0, 0},
         {400, 500, 0},
         0,
         -1,
         1,
         {{758, 80, 0}, {40, 40}}},
        {"across the level y = 360",
         {0, 360, 0},
         {-100, 360, 0},
         0,
         1,
         -1,
         {{2, 600, 0}, {40, 40}}},
        {"across a line at 30 degrees", {0, 0, 0}, {86.6025403784, 50, 0}, 60, 1, -1, {}},
        {"across a line at 120 degrees", {400, 0, 0}, {350, 86.6025403784, 0}, 60, -1, 1, {}},
    };
    for (const auto& row : rows) {
        // Mirroring the group must do to its part exactly what mirroring the part itself does, so
        // both runs share all the expectations.
        for (const bool grouped : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (grouped ? ", in a group" : ""));
            Hinge hinge;
            // A copy, not a reference: the part's own transform changes with the mirror, and the
            // expected points below need the one from before it.
            const pf::AffineTransform before = hinge.part->regularTransform();
            const pf::AffineTransform mirror = mirrorAcross(row.a, row.b);
            auto group = std::make_shared<KRVGroup>();
            if (grouped) {
                // Grouping is only preparation. With registration paused it leaves no undo step,
                // so the undo further down takes back the mirror and nothing else.
                const pf::UndoRegistrationPause pause(&hinge.undo());
                group->setSectionItem(hinge.section);
                group->addChild(hinge.part);
                group->makeRealBounds();
            }
            // Taken after the grouping and before the mirror, as this is the state that Undo has
            // to bring back.
            const std::vector<double> unchanged = placementRecord(*hinge.part);
            if (grouped)
                group->transformate(mirror, KRVTransformModeMirroring);
            else
                hinge.part->transformate(mirror, KRVTransformModeMirroring);

            EXPECT_NEAR(hinge.part->angle(), row.angle, 1e-9);
            EXPECT_NEAR(hinge.part->ratio_x(), row.ratioX, 1e-6);
            EXPECT_NEAR(hinge.part->ratio_y(), row.ratioY, 1e-6);
            if (row.bounds.size.width > 0)
                expectRectNear(hinge.part->realBounds(), row.bounds.origin.x, row.bounds.origin.y,
                               40, 40);
            // Drawn, snapped and hit through the placement: each point of the definition lies
            // where the mirror takes it.
            for (const KRVPoint q : {KRVMakePoint(2, 80), KRVMakePoint(42, 80),
                                     KRVMakePoint(2, 120), KRVMakePoint(10, 100)}) {
                // The old placement is applied first and the mirror second; in the other order the
                // mirror would act on definition coordinates. Three of the points are corners not
                // on one line, which settles the whole affine map.
                const KRVPoint want = KRVTransformPoint(mirror, KRVTransformPoint(before, q));
                const KRVPoint got = KRVTransformPoint(hinge.part->regularTransform(), q);
                EXPECT_NEAR(got.x, want.x, 1e-5);
                EXPECT_NEAR(got.y, want.y, 1e-5);
            }
            // (22, 100) is the centre of the definition's bounds. A range of 0 makes the hit
            // depend on the mirrored placement alone, which has to invert correctly with a
            // negative ratio.
            const KRVPoint middle =
                KRVTransformPoint(mirror, KRVTransformPoint(before, KRVMakePoint(22, 100)));
            EXPECT_TRUE(hinge.part->isUnderPoint(middle, 0));

            // A second mirror across the same line gives the hinge back; Undo and Redo, twice,
            // the records before and after.
            const std::vector<double> mirrored = placementRecord(*hinge.part);
            ASSERT_TRUE(hinge.stepRecorded());
            // The second pass shows that undoing and redoing do not wear the records down. Each
            // pass ends on a redo, so the part is mirrored again when the second mirror follows.
            for (int pass = 0; pass < 2; ++pass) {
                hinge.undo().undo();
                EXPECT_EQ(placementRecord(*hinge.part), unchanged);
                hinge.undo().redo();
                EXPECT_EQ(placementRecord(*hinge.part), mirrored);
            }
            hinge.part->transformate(mirror, KRVTransformModeMirroring);
            // Both ratios negative with the angle 180 degrees off would place the points just as
            // well, so the signs are checked apart from the points.
            EXPECT_GT(hinge.part->ratio_x(), 0);
            EXPECT_GT(hinge.part->ratio_y(), 0);
            for (const KRVPoint q : {KRVMakePoint(2, 80), KRVMakePoint(42, 120)}) {
                const KRVPoint want = KRVTransformPoint(before, q);
                const KRVPoint got = KRVTransformPoint(hinge.part->regularTransform(), q);
                EXPECT_NEAR(got.x, want.x, 1e-5);
                EXPECT_NEAR(got.y, want.y, 1e-5);
            }
        }
    }
}

// Regression: a definition of no width or height divided by its side, and a part turned
// afterwards lost its ratio to infinity or NaN.
TEST(Part, AFlatDefinitionKeepsItsRatios)
{
    // A side of length 0 tells nothing about its ratio or direction after a transform. The
    // horizontal line still gives x ratio 60 / 40 = 1.5, and its y ratio has to stay at 3. The
    // vertical line's height side turns from 90 to 180 degrees, and taking off the right angle
    // between the sides gives 90.
    const struct {
        const char* name;
        KRVRect definition;
        PlacementValues expected;
    } rows[] = {
        {"a horizontal line keeps its y ratio", {{0, 0, 0}, {40, 0}}, {-0.0, 0, 90, 1.5, 3}},
        {"a vertical line takes its angle from its height side",
         {{0, 0, 0}, {0, 40}},
         {0, 0, 90, 1.5, 3}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedPart placed(definitionOf({row.definition}), {}, 0, 1.5, 3);
        pf::AffineTransform turn;
        turn.rotateByDegrees(90);
        placed.part->transformate(turn, KRVTransformModeRotation);
        expectPlacement(*placed.part, row.expected);
        // A bad ratio would spread to the corners, so these are checked for infinity and NaN as
        // well.
        for (const KRVPoint& p : placed.part->p()) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }

    // Without any definition nothing is placed: every corner lies at the position.
    PlacedPart empty(nullptr, {3, 4, 0}, 30, 2, 2);
    // The angle of 30 and the ratios of 2 have nothing to act on, so the bounds shrink to a point
    // of no size at (3, 4).
    for (const KRVPoint& p : empty.part->p())
        expectPointNear(p, 3, 4);
    expectRectNear(empty.part->realBounds(), 3, 4, 0, 0);
}

// Covers three things in turn on one door: a position set and undone, values that are not finite
// and must leave the old ones standing, and a change of definition undone.
TEST(Part, SettersRegisterTheirInverseAndRefuseNonFiniteValues)
{
    TurnedDoor door;
    door.part->setPosition_x(10);
    door.part->makeRealBounds();
    ASSERT_TRUE(door.stepRecorded());
    door.undo().undo();
    EXPECT_EQ(door.part->position_x(), 100);
    // No makeRealBounds comes between the undo and this check: undoing has to bring the bounds
    // back along with the position.
    expectRectNear(door.part->realBounds(), 70, 50, 30, 80);

    door.part->setAngle(std::numeric_limits<double>::quiet_NaN());
    door.part->setRatio_x(std::numeric_limits<float>::infinity());
    EXPECT_EQ(door.part->angle(), 90);
    EXPECT_EQ(door.part->ratio_x(), 2);

    const auto other = definitionOf({{{0, 0, 0}, {5, 5}}});
    door.part->setPartItem(other);
    ASSERT_TRUE(door.stepRecorded());
    door.undo().undo();
    EXPECT_EQ(door.part->partItem(), door.item);
}

// Moving by (-10, 5) shifts position and bounds alike, from (100, 50) to (90, 55) and from (70,
// 50) to (60, 55), without a separate call to renew the bounds.
TEST(Part, MoveBySizeMovesThePosition)
{
    TurnedDoor door;
    door.part->moveBySize({-10, 5});
    expectPlacement(*door.part, {90, 55, 90, 2, 1});
    expectRectNear(door.part->realBounds(), 60, 55, 30, 80);
    ASSERT_TRUE(door.stepRecorded());
    door.undo().undo();
    expectRectNear(door.part->realBounds(), 70, 50, 30, 80);
}

// A part is hit by its placed bounds, here 40 × 10, and not by the shapes inside. The edges count
// as inside, and the range does not widen the bounds: a point 1 outside misses even with a range
// of 100.
TEST(Part, AClickInsideThePlacedBoundsHits)
{
    // Two shapes with empty space between them.
    PlacedPart placed(definitionOf({{{0, 0, 0}, {10, 10}}, {{30, 0, 0}, {10, 10}}}));
    const struct {
        const char* name;
        KRVPoint point;
        double range;
        bool hit;
    } rows[] = {
        {"on a shape", {5, 5, 0}, 0, true},
        {"between the shapes", {20, 5, 0}, 0, true},
        {"on the far corner", {40, 10, 0}, 0, true},
        {"outside, whatever the range", {41, 5, 0}, 100, false},
        {"below", {20, -0.5, 0}, 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(placed.part->isUnderPoint(row.point, row.range), row.hit);
        QVariantMap record;
        EXPECT_EQ(placed.part->isElementUnderPoint(row.point, row.range, record), row.hit);
        if (row.hit) {
            // The record names the part as a whole object, not the shape of the definition under
            // the point. After a miss it has to stay empty.
            EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeObject);
            EXPECT_EQ(pf::objectFromVariant<KRVPart>(record.value(KRVElementObjectKey)),
                      placed.part);
        } else {
            EXPECT_TRUE(record.isEmpty());
        }
    }
}

// A copy shares its definition with the original rather than duplicating it. It comes with bounds
// and section already set, and making it registers no undo step.
TEST(Part, ACopyPlacesTheSameDefinition)
{
    TurnedDoor door;
    const auto copy = std::dynamic_pointer_cast<KRVPart>(door.part->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->partItem(), door.item);
    expectPlacement(*copy, {100, 50, 90, 2, 1}, 0);
    EXPECT_EQ(copy->realBounds(), door.part->realBounds());
    EXPECT_EQ(copy->sectionItem(), door.section);
    EXPECT_FALSE(door.stepRecorded());

    // Growing the definition grows both placements.
    auto wider = std::make_shared<KRVRectangle>();
    wider->setIsChild(true);
    door.item->addShape(wider);
    // The definition's bounds grow from 40 to 60 in width. At ratio 2 that makes 120 along the
    // turned side, so the height on the sheet goes from 80 to 120 while the position stays.
    wider->setRectangle({{10, 20, 0}, {60, 30}});
    door.part->makeRealBounds();
    copy->makeRealBounds();
    expectRectNear(copy->realBounds(), 70, 50, 30, 120);
    EXPECT_EQ(copy->realBounds(), door.part->realBounds());
    // The name shown comes from the definition, which has been given none here.
    EXPECT_EQ(copy->itemName(), QStringLiteral("untitled"));
}

// The order of the keys is the layout of the record: values are appended and read back in that
// order, so reordering or inserting a key changes what an existing record means.
TEST(Part, StoreRecordCarriesThePlacement)
{
    EXPECT_EQ(KRVPart::keysForStoreProperties(),
              (QStringList{"partItem", "position_x", "position_y", "angle", "ratio_x", "ratio_y"}));
    EXPECT_EQ(KRVPart::keysForCopyProperties(), KRVPart::keysForStoreProperties());

    TurnedDoor door;
    QVariantList record;
    KRVAppendStoreValues(*door.part, KRVPart::keysForStoreProperties(), record);
    ASSERT_EQ(record.size(), 6);
    auto read = std::make_shared<KRVPart>();
    qsizetype position = 0;
    QString error;
    ASSERT_TRUE(
        KRVReadStoreValues(*read, KRVPart::keysForStoreProperties(), record, position, error))
        << error.toStdString();
    // The record holds no corners or bounds, so they have to be worked out after the six values
    // are in.
    read->makeRealBounds();
    EXPECT_EQ(read->partItem(), door.item);
    expectPlacement(*read, {100, 50, 90, 2, 1}, 0);
    EXPECT_EQ(read->realBounds(), door.part->realBounds());
}

// The search goes down through parts nested in definitions, and only downwards: the outer
// definition places the inner one, not the reverse. An unrelated definition and null are both not
// found.
TEST(Part, HasPartItemFindsNestedPlacements)
{
    const auto inner = definitionOf({{{0, 0, 0}, {5, 5}}});
    const auto outer = definitionOf({{{0, 0, 0}, {5, 5}}});
    auto nested = std::make_shared<KRVPart>();
    nested->setIsChild(true);
    nested->setPartItem(inner);
    outer->addShape(nested);
    PlacedPart placed(outer);

    EXPECT_TRUE(placed.part->hasPartItem(outer));
    EXPECT_TRUE(placed.part->hasPartItem(inner));
    EXPECT_TRUE(outer->hasPartItem(inner));
    EXPECT_FALSE(inner->hasPartItem(outer));
    EXPECT_FALSE(placed.part->hasPartItem(definitionOf({})));
    EXPECT_FALSE(placed.part->hasPartItem(nullptr));
}

namespace {

// The reader creates objects by the class names in the archive, so it needs each shape class
// registered before it decodes.
pf::CodingClasses partCodingClasses()
{
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    return classes;
}

// The definition written unconditionally beside the part, as the document's definitions are.
QByteArray archivedWithDefinition(const std::shared_ptr<KRVPart>& part,
                                  const std::shared_ptr<KRVPartItem>& item)
{
    // A part refers to its definition only conditionally, so the reference survives only if the
    // definition itself is written too. Passing null for the item gives an archive in which the
    // part stands alone.
    pf::KeyedArchiver archiver;
    if (item)
        archiver.encodeObject(item, QStringLiteral("item"));
    archiver.encodeObject(part, QStringLiteral("part"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// Writes whatever it is given under the part's class name.
class ForgedPart : public pf::Coding {
public:
    explicit ForgedPart(std::function<void(pf::KeyedArchiver&)> write) : m_write(std::move(write))
    {
    }
    // Archived under the part's name, the forged object is read back as a real KRVPart, so the
    // part's own decoding meets the forged keys.
    QString classNameForCoder() const override { return KRVPart::className(); }
    // The four points and the line width item (none) every shape writes, then the part's keys
    // as given.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // Four points at 24 bytes each make the 96 bytes. The keys shared by all shapes have to be
        // sound, or reading could fail before it reaches the part's own.
        coder.encodeBytes(QByteArray(96, '\0'), QStringLiteral("points"));
        coder.encodeConditionalObject(std::shared_ptr<const pf::Coding>(),
                                      QStringLiteral("lineWidthCode"));
        m_write(coder);
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
};

// Reads the keys a part wrote, as the part's class.
class PartKeyProbe : public pf::Coding {
public:
    // Registered in place of KRVPart, this class receives the keys a real part wrote and can look
    // at their spelling.
    QString classNameForCoder() const override { return KRVPart::className(); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver& coder) override
    {
        hasCapitalKey = coder.containsValueForKey(QStringLiteral("Part_y_ratio"));
        hasLowerKey = coder.containsValueForKey(QStringLiteral("part_y_ratio"));
        yRatio = coder.decodeDouble(QStringLiteral("Part_y_ratio"));
    }
    bool hasCapitalKey = false;
    bool hasLowerKey = false;
    double yRatio = 0;
};

} // namespace

// Both objects are decoded from one archive, and the part must point to the very definition
// decoded beside it, not to an equal copy.
TEST(PartCoding, APartComesBackPlacingTheDocumentsDefinition)
{
    TurnedDoor door;
    door.item->setPartName(QStringLiteral("door"));
    pf::KeyedUnarchiver reader(archivedWithDefinition(door.part, door.item), partCodingClasses());
    const auto item = reader.decodeObjectOfClass<KRVPartItem>(QStringLiteral("item"));
    const auto part = reader.decodeObjectOfClass<KRVPart>(QStringLiteral("part"));
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_TRUE(item && part);
    EXPECT_EQ(part->partItem(), item);
    EXPECT_EQ(part->itemName(), QStringLiteral("door"));
    expectPlacement(*part, {100, 50, 90, 2, 1}, 0);
    EXPECT_EQ(part->gFlags(), door.part->gFlags());
    // Read without a call to makeRealBounds: a decoded part has to have its bounds ready.
    expectRectNear(part->realBounds(), 70, 50, 30, 80);

    // Written alone, the part names no definition: the document's definitions are not its to
    // write.
    pf::KeyedUnarchiver alone(archivedWithDefinition(door.part, nullptr), partCodingClasses());
    const auto orphan = alone.decodeObjectOfClass<KRVPart>(QStringLiteral("part"));
    ASSERT_TRUE(orphan);
    EXPECT_FALSE(orphan->partItem());
}

TEST(PartCoding, TheYRatioIsStoredUnderACapitalP)
{
    TurnedDoor door;
    // 1.25 is exact in single and double precision, so the value read back can be compared with
    // EXPECT_EQ.
    door.part->setRatio_y(1.25f);
    pf::CodingClasses probeClasses;
    probeClasses.add<PartKeyProbe>(KRVPart::className());
    pf::KeyedUnarchiver probe(archivedWithDefinition(door.part, nullptr), probeClasses);
    const auto keys = probe.decodeObjectOfClass<PartKeyProbe>(QStringLiteral("part"));
    ASSERT_TRUE(keys);
    EXPECT_TRUE(keys->hasCapitalKey);
    EXPECT_FALSE(keys->hasLowerKey);
    EXPECT_EQ(keys->yRatio, 1.25);

    // A ratio under the lower-case spelling is not the one the writer always writes: the part
    // is refused rather than read with its starting ratio.
    const auto forged = std::make_shared<ForgedPart>([](pf::KeyedArchiver& coder) {
        coder.encodeDouble(1, QStringLiteral("part_x_position"));
        coder.encodeDouble(2, QStringLiteral("part_y_position"));
        coder.encodeDouble(0, QStringLiteral("part_angle"));
        coder.encodeDouble(3, QStringLiteral("part_x_ratio"));
        // Apart from the first letter of this key the placement values are complete, so the
        // expected message can only be about the y ratio.
        coder.encodeDouble(4, QStringLiteral("part_y_ratio"));
    });
    pf::KeyedArchiver archiver;
    archiver.encodeObject(forged, QStringLiteral("part"));
    pf::KeyedUnarchiver reader(archiver.finishEncoding(), partCodingClasses());
    reader.decodeObjectOfClass<KRVPart>(QStringLiteral("part"));
    EXPECT_EQ(reader.errorString(), QStringLiteral("a part has no \"Part_y_ratio\""));
}

// Each row damages one key and leaves the other five sound, so the error has to come from that
// key. The told text need only occur within the message.
TEST(PartCoding, MalformedValuesAreRefused)
{
    // Each row's value in place of a sound one, among the keys a writer always writes.
    const struct {
        const char* name;
        const char* key;
        // 1e300 is a finite double but far beyond the largest float of about 3.4e38, so narrowing
        // it to a ratio would give infinity. It has to be refused although it is a number.
        QVariant value;
        const char* told;
    } rows[] = {
        {"an angle that is no number", "part_angle", std::numeric_limits<double>::quiet_NaN(),
         "part_angle of a part is no finite number"},
        {"a ratio beyond single precision", "part_x_ratio", 1e300,
         "part_x_ratio of a part is no finite number"},
        {"a definition that is text", "part_item", QStringLiteral("door"), "part_item"},
        {"a position that is text", "part_x_position", QStringLiteral("12"), "part_x_position"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString damaged = QLatin1String(row.key);
        const QVariant value = row.value;
        // The damaged key and its value are captured by copy, as the forged part keeps this
        // function and calls it only when the archiver encodes it.
        const auto write = [damaged, value](pf::KeyedArchiver& coder) {
            for (const char* key : {"part_x_position", "part_y_position", "part_angle",
                                    "part_x_ratio", "Part_y_ratio", "part_item"}) {
                if (damaged != QLatin1String(key)) {
                    if (QLatin1String(key) != QLatin1String("part_item"))
                        coder.encodeDouble(1, QLatin1String(key));
                    else
                        coder.encodeConditionalObject(std::shared_ptr<const pf::Coding>(),
                                                      QLatin1String(key));
                } else if (value.typeId() == QMetaType::Double) {
                    coder.encodeDouble(value.toDouble(), damaged);
                } else {
                    // Text goes in as an object, which puts the wrong kind of value under a key
                    // where a number or a definition is expected.
                    coder.encodeObject(value, damaged);
                }
            }
        };
        pf::KeyedArchiver archiver;
        archiver.encodeObject(std::make_shared<ForgedPart>(write), QStringLiteral("part"));
        pf::KeyedUnarchiver reader(archiver.finishEncoding(), partCodingClasses());
        const auto part = reader.decodeObjectOfClass<KRVPart>(QStringLiteral("part"));
        EXPECT_TRUE(reader.errorString().contains(QLatin1String(row.told)))
            << reader.errorString().toStdString();
        // After an error the reader may return a part or none. If there is one, the refused value
        // must not have reached its corners.
        if (part) {
            for (const KRVPoint& p : part->p())
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
}
