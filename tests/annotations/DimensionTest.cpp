#include "DimensionTestSupport.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <gtest/gtest.h>

using annotationtest::DimensionInSection;
using annotationtest::LineDimension;

namespace {

void expectNearRect(KRVRect actual, KRVRect expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// The dimension with a measured text of 20 × 5 (the size cache stands in for the font).
void giveTextSize(KRVDimension& dimension, KRVSize size = {20, 5})
{
    dimension.clearCacheStringRect();
    dimension.setCurrentStringSize(size);
}

} // namespace

TEST(Dimension, NewDimensionHasTheDefaults)
{
    const LineDimension dimension;
    EXPECT_EQ(dimension.stringArrangement(), 8);
    EXPECT_TRUE(dimension.isFollowingLine());
    EXPECT_FALSE(dimension.isNumberString());
    EXPECT_TRUE(dimension.gFlags() & KRVShape::isDimensionFlag);
    EXPECT_FALSE(dimension.drawsHatch());
    EXPECT_FALSE(dimension.canDrawFill());
    EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), KRVNoPoint));
    EXPECT_FALSE(dimension.dimensionStyle());
    EXPECT_TRUE(dimension.isDisplayString());
}

TEST(Dimension, FollowingTextSitsAtItsArrangement)
{
    struct Row {
        const char* name;
        int arrangement;
        double spaceWidth;
        double spaceHeight;
        NSPoint corner;
    };
    // Section scale factor 100: the spacings are paper lengths.
    const Row rows[] = {
        {"8: centred above", 8, 0, 0, {40, 0}},
        {"1: before end 1, below", 1, 2, 0, {-220, -5}},
        {"5: across the line, the gap unused", 5, 0, 3, {40, -2}},
        {"9: past end 2, above", 9, 1, 1, {200, 100}},
        {"0: past end 2, below", 0, 1, 1, {200, -105}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionInSection fixture(100);
        LineDimension& dimension = *fixture.dimension;
        {
            const pf::UndoRegistrationPause pause(&fixture.undo());
            dimension.setStringArrangement(row.arrangement);
            dimension.setStrSpaceWidth(row.spaceWidth);
            dimension.setStrSpaceHeight(row.spaceHeight);
        }
        giveTextSize(dimension);
        const KRVRect r = dimension.currentStringRect();
        EXPECT_DOUBLE_EQ(r.origin.x, row.corner.x);
        EXPECT_DOUBLE_EQ(r.origin.y, row.corner.y);
        EXPECT_EQ(r.size.width, 20);
        EXPECT_EQ(r.size.height, 5);
    }
}

TEST(Dimension, SpacingsCountZeroWithoutASection)
{
    LineDimension dimension;
    dimension.setPAt1({100, 0, 0});
    dimension.setStrSpaceWidth(2);
    const NSPoint corner = dimension.drawPointFromDistance(100, {20, 5}, 1);
    EXPECT_EQ(corner.x, -20);
}

TEST(Dimension, SwitchingToUserTextTakesTheMeasuredTextOnce)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    EXPECT_EQ(dimension.currentString(), QStringLiteral("100"));
    dimension.setIsNumberString(true);
    EXPECT_EQ(dimension.numberString(), QStringLiteral("100"));
    EXPECT_EQ(dimension.currentString(), QStringLiteral("100"));

    dimension.setNumberString(QStringLiteral("typed"));
    dimension.setIsNumberString(false);
    dimension.setIsNumberString(true);
    EXPECT_EQ(dimension.numberString(), QStringLiteral("typed")) << "the user's text stays";

    fixture.undo().endEventGroup();
    fixture.undo().undo();
    EXPECT_FALSE(dimension.isNumberString());
    EXPECT_TRUE(dimension.numberString().isNull()) << "one undo takes back the copied text";
}

TEST(Dimension, SettingTheSameOrAnEqualUserText)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    const QString text = QStringLiteral("R5");
    dimension.setNumberString(text);
    fixture.undo().endEventGroup();
    fixture.undo().removeAllActions();

    dimension.setNumberString(dimension.numberString());
    dimension.setNumberString(QString(text.constData(), text.size()));
    EXPECT_FALSE(fixture.stepRecorded());
    EXPECT_EQ(dimension.numberString(), text);
}

TEST(Dimension, FollowingOnSetsPlacementOne)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setIsFollowingLine(false);
        dimension.setStringPlacement(5);
    }
    dimension.setIsFollowingLine(true);
    EXPECT_EQ(dimension.stringPlacement(), 1u);
    fixture.undoStep();
    EXPECT_EQ(dimension.stringPlacement(), 5u);
    EXPECT_FALSE(dimension.isFollowingLine());
}

// Let off its line, a text keeps the place and turn it is drawn at, whatever its placement
// code, and Undo puts it back on its line in one step.
TEST(Dimension, LetOffItsLineTheTextStaysWhereItIsDrawnAndUndoIsOneStep)
{
    struct Row {
        const char* name;
        KRVPoint end2;
        int arrangement;
        unsigned long placement;
    };
    const Row rows[] = {
        {"along x, above, anchored at its corner", {100, 0, 0}, 8, 1},
        {"turned up, before end 1, anchored at its centre", {0, 100, 0}, 4, 5},
        {"slanting, past end 2 below, anchored top right", {60, -80, 0}, 3, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionInSection fixture(10);
        LineDimension& dimension = *fixture.dimension;
        {
            const pf::UndoRegistrationPause pause(&fixture.undo());
            dimension.setPAt0({10, 10, 0});
            dimension.setPAt1(row.end2);
            dimension.setStringArrangement(row.arrangement);
            dimension.setStrSpaceWidth(1);
            dimension.setStringPlacement(row.placement);
            dimension.setStringAngle(33);
        }
        giveTextSize(dimension);
        const KRVRect following = dimension.currentStringBounds();

        dimension.setIsFollowingLineKeepingText(false);
        EXPECT_FALSE(dimension.isFollowingLine());
        EXPECT_EQ(dimension.stringPlacement(), row.placement);
        giveTextSize(dimension);
        expectNearRect(dimension.currentStringBounds(), following, 1e-4);

        fixture.undoStep();
        EXPECT_FALSE(fixture.undo().canUndo()) << "one step";
        EXPECT_TRUE(dimension.isFollowingLine());
        EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), KRVNoPoint));
        EXPECT_EQ(dimension.stringAngle(), 33);
        EXPECT_EQ(dimension.stringPlacement(), row.placement);

        fixture.undo().redo();
        EXPECT_FALSE(dimension.isFollowingLine());
        EXPECT_EQ(dimension.stringPlacement(), row.placement);
        giveTextSize(dimension);
        expectNearRect(dimension.currentStringBounds(), following, 1e-4);
    }
}

TEST(Dimension, BoundsGrowByOneAndTakeTheTextOnlyWhenShown)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    const pf::UndoRegistrationPause pause(&fixture.undo());
    dimension.setShapeCondition(KRVShapeConditionCreating);
    dimension.setIsDisplayString(false);
    giveTextSize(dimension);
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{0, 0, 0}, {101, 1}});

    dimension.setIsDisplayString(true);
    giveTextSize(dimension);
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{0, 0, 0}, {101, 5}});
}

TEST(Dimension, ArrowheadsEnterTheBoundsOnlyWhenPlaced)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    const pf::UndoRegistrationPause pause(&fixture.undo());
    dimension.setIsDisplayString(false);
    // Arrowheads of half width 1.25 × 0.32 on both ends.
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{0, -0.4, 0}, {101, 1.8}}, 1e-6);

    for (const quint32 condition :
         {KRVShapeConditionCreating, KRVShapeConditionEditing, KRVShapeConditionResizing}) {
        SCOPED_TRACE(condition);
        dimension.setShapeCondition(condition);
        dimension.makeRealBounds();
        expectNearRect(dimension.realBounds(), {{0, 0, 0}, {101, 1}});
    }

    dimension.setShapeCondition(KRVShapeConditionNormal);
    fixture.style->setArrow1Position(0);
    fixture.style->setArrow2Position(0);
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{0, 0, 0}, {101, 1}});
}

// Regression: a free text whose origin was never set lay at (1e54, 1e54) and stretched the
// bounds (and every redraw rect) to it.
TEST(Dimension, FreeTextWithoutAnOriginStaysOutOfBoundsAndHits)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    const pf::UndoRegistrationPause pause(&fixture.undo());
    dimension.setShapeCondition(KRVShapeConditionCreating);
    dimension.setIsFollowingLine(false);
    giveTextSize(dimension);
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{0, 0, 0}, {101, 1}});
    EXPECT_FALSE(dimension.isStringRectUnderPoint(KRVNoPoint, 1));

    dimension.moveBySize({5, 5});
    EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), KRVNoPoint)) << "unset stays unset";

    dimension.setNumOrigin({50, 20, 0});
    giveTextSize(dimension);
    dimension.makeRealBounds();
    expectNearRect(dimension.realBounds(), {{5, 5, 0}, {101, 20}});
    EXPECT_TRUE(dimension.isStringRectUnderPoint({60, 22, 0}, 0));
}

TEST(Dimension, ScalingAFreeTextScalesItsFont)
{
    struct Row {
        const char* name;
        double textWidth;
        double fontSize;
    };
    const Row rows[] = {
        {"doubled", 20, 16},
        {"zero width keeps the size", 0, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionInSection fixture;
        LineDimension& dimension = *fixture.dimension;
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setIsFollowingLine(false);
        dimension.setNumOrigin({10, 10, 0});
        dimension.setStringAngle(30);
        giveTextSize(dimension, {row.textWidth, 5});
        pf::AffineTransform transform;
        transform.translateXBy(10, 10);
        transform.scaleBy(2);
        transform.translateXBy(-10, -10);
        dimension.transformate(transform, KRVTransformModeScaling);
        EXPECT_NEAR(dimension.fontSize(), row.fontSize, 1e-5);
        if (row.textWidth != 0) {
            EXPECT_NEAR(dimension.stringAngle(), 30, 1e-5);
        }
        EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), {10, 10, 0}));
    }
}

TEST(Dimension, FollowingTextIsNotScaledByTheBase)
{
    DimensionInSection fixture;
    pf::AffineTransform transform;
    transform.scaleBy(2);
    fixture.dimension->transformate(transform, KRVTransformModeScaling);
    EXPECT_EQ(fixture.dimension->fontSize(), 8);
}

TEST(Dimension, MovingWholeMovesASetTextOrigin)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setNumOrigin({30, 30, 2});
    }
    EXPECT_EQ(dimension.moveElementBySize({5, 0}, {{-10, -10, 0}, {200, 200}}),
              KRVMoveElementWhole);
    EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), {35, 30, 0}));
    EXPECT_EQ(dimension.numOrigin().z, 2);
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {105, 0, 0}));
    fixture.undoStep();
    EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), {30, 30, 0}));
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {100, 0, 0}));
}

TEST(Dimension, MovingPartMovesThePointsInTheRect)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setNumOrigin({30, 30, 0});
    }
    EXPECT_EQ(dimension.moveElementBySize({0, 10}, {{90, -5, 0}, {20, 10}}), KRVMoveElementPart);
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {100, 10, 0}));
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[0], {0, 0, 0}));
    EXPECT_TRUE(KRVEqualPoints(dimension.numOrigin(), {30, 30, 0})) << "the text stays";
    fixture.undoStep();
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {100, 0, 0}));
    fixture.undo().redo();
    EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {100, 10, 0}));
}

// Regression: an element move registered its undo even when nothing moved, and the undo moved
// whatever lay in the shifted rect then.
TEST(Dimension, ElementMoveUndoTouchesOnlyTheMovedPoints)
{
    {
        SCOPED_TRACE("a rect catching no point leaves no undo");
        DimensionInSection fixture;
        EXPECT_EQ(fixture.dimension->moveElementBySize({5, 5}, {{40, 40, 0}, {5, 5}}),
                  KRVMoveElementNone);
        EXPECT_FALSE(fixture.stepRecorded());
    }
    {
        SCOPED_TRACE("an unmoved point inside the shifted rect stays put on undo");
        DimensionInSection fixture;
        LineDimension& dimension = *fixture.dimension;
        // End 1 at (0, 0) is caught and moves to (100, 0)… which end 2 already holds; the
        // shifted rect then covers end 2 as well, which never moved.
        ASSERT_EQ(dimension.moveElementBySize({100, 0}, {{-5, -5, 0}, {10, 10}}),
                  KRVMoveElementPart);
        fixture.undoStep();
        EXPECT_TRUE(KRVEqualPoints(dimension.p()[0], {0, 0, 0}));
        EXPECT_TRUE(KRVEqualPoints(dimension.p()[1], {100, 0, 0}));
    }
}

TEST(Dimension, UndoingASpacingRecomputesTheText)
{
    DimensionInSection fixture(1);
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setStringArrangement(9);
    }
    giveTextSize(dimension);
    ASSERT_EQ(dimension.currentStringRect().origin.x, 100);
    dimension.setStrSpaceWidth(4);
    EXPECT_EQ(dimension.currentStringRect().origin.x, 100) << "the change leaves the cache";
    dimension.clearCacheStringRect();
    EXPECT_EQ(dimension.currentStringRect().origin.x, 104);
    fixture.undoStep();
    EXPECT_EQ(dimension.strSpaceWidth(), 0);
    const KRVRect r = dimension.currentStringRect();
    if (r.size.width != 0) {
        EXPECT_EQ(r.origin.x, 100);
    }
}

TEST(Dimension, CopyHasItsOwnStyle)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setNumberString(QStringLiteral("A"));
        dimension.setNumOrigin({1, 2, 0});
        dimension.setStrSpaceHeight(3);
        fixture.style->setSpace1(9);
    }
    const auto copy = std::dynamic_pointer_cast<LineDimension>(dimension.copy());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->dimensionStyle());
    EXPECT_NE(copy->dimensionStyle(), fixture.style);
    EXPECT_EQ(copy->dimensionStyle()->dimension(), copy);
    EXPECT_EQ(fixture.style->dimension().get(), &dimension);
    EXPECT_EQ(copy->styleAs<KRVDimensionStyle>()->space1(), 9.0f);
    EXPECT_EQ(copy->numberString(), QStringLiteral("A"));
    EXPECT_TRUE(KRVEqualPoints(copy->numOrigin(), {1, 2, 0}));
    EXPECT_EQ(copy->strSpaceHeight(), 3);
    EXPECT_FALSE(fixture.stepRecorded());
}

TEST(Dimension, KeyedFormKeepsTextStyleAndFlags)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        dimension.setStringArrangement(3);
        dimension.setIsFollowingLine(false);
        dimension.setIsNumberString(true);
        dimension.setNumberString(QStringLiteral("φ20"));
        dimension.setNumOrigin({4, 5, 6});
        dimension.setStrSpaceWidth(1.5);
        dimension.setStrSpaceHeight(0.25);
        fixture.style->setExtra1(2);
    }
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(fixture.dimension),
                          QStringLiteral("shape"));
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    classes.add<LineDimension>(LineDimension::className());
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto read = std::dynamic_pointer_cast<LineDimension>(
        unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape")));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_EQ(read->stringArrangement(), 3);
    EXPECT_FALSE(read->isFollowingLine());
    EXPECT_TRUE(read->isNumberString());
    EXPECT_EQ(read->numberString(), QStringLiteral("φ20"));
    EXPECT_TRUE(KRVEqualPoints(read->numOrigin(), {4, 5, 6}));
    EXPECT_EQ(read->numOrigin().z, 6);
    EXPECT_EQ(read->strSpaceWidth(), 1.5);
    EXPECT_EQ(read->strSpaceHeight(), 0.25);
    EXPECT_TRUE(read->gFlags() & KRVShape::isDimensionFlag);
    ASSERT_TRUE(read->dimensionStyle());
    EXPECT_EQ(read->styleAs<KRVDimensionStyle>()->extra1(), 2.0f);
    EXPECT_EQ(read->dimensionStyle()->dimension(), read);
}

TEST(Dimension, NilFromABoundFieldChangesNothing)
{
    DimensionInSection fixture;
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.dimension->setStrSpaceWidth(3);
        fixture.style->setSpace1(4);
    }
    fixture.dimension->setValueForKey(QVariant(), QStringLiteral("strSpaceWidth"));
    fixture.style->setValueForKey(QVariant(), QStringLiteral("space1Value"));
    EXPECT_EQ(fixture.dimension->strSpaceWidth(), 3);
    EXPECT_EQ(fixture.style->space1(), 4.0f);
    EXPECT_FALSE(fixture.stepRecorded());
}

TEST(Dimension, HitsTheLineAndTheText)
{
    DimensionInSection fixture;
    LineDimension& dimension = *fixture.dimension;
    giveTextSize(dimension);
    QVariantMap record;
    EXPECT_TRUE(dimension.isElementUnderPoint({50, 0.5, 0}, 1, record));
    EXPECT_EQ(record.value(QStringLiteral("shapeType")).toInt(), 32);
    EXPECT_TRUE(dimension.isUnderPoint({45, 3, 0}, 0)) << "inside the text";
    EXPECT_FALSE(dimension.isUnderPoint({45, 30, 0}, 1));
    EXPECT_TRUE(dimension.isElementOverRect({{38, 2, 0}, {4, 1}})) << "across the text's edge";
    EXPECT_FALSE(dimension.isElementOverRect({{42, 20, 0}, {1, 1}}));
}
