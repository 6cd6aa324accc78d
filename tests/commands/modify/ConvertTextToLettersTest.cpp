#include "commands/modify/KRVConvertTextToLettersCommand.h"

#include "../core/CommandTestSupport.h"
#include "annotations/KRVLetter.h"
#include "annotations/TextAreaTestSupport.h"
#include "curves/KRVCurves.h"
#include "resources/KRVHatchItem.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <cmath>

using annotationtest::richText;
using annotationtest::TextAreaInSection;

TEST(ConvertTextToLetters, GroupOfTheFrameAndOneLetterALine)
{
    TextAreaInSection fixture({{0, 0, 0}, {100, 100}},
                              richText({{QStringLiteral("ab\ncd\nef"), "Osaka", 12}}));
    const auto layer = fixture.addLayers({"L"})[0];
    auto hatch = std::make_shared<KRVHatchItem>();
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setLayerItem(layer);
        fixture.area->setStrokeColor(pf::Color::redColor());
        fixture.area->setCanDrawStroke(true);
        fixture.area->setFillColor(pf::Color::blackColor());
        fixture.area->setHatchItem(hatch);
    }

    const auto group = KRVConvertTextToLettersCommand().convertGroupFromText(*fixture.area);
    ASSERT_EQ(group->children().size(), 4u);
    const auto frame = std::dynamic_pointer_cast<KRVPolygon>(group->children()[0]);
    ASSERT_TRUE(frame) << "a square frame is a polygon";
    EXPECT_EQ(frame->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(frame->fillColor(), KRVFill(pf::Color::blackColor()));
    EXPECT_EQ(frame->hatchItem(), hatch);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(std::dynamic_pointer_cast<KRVLetter>(group->children()[i]));
    EXPECT_EQ(group->layerItem(), layer);
    EXPECT_EQ(group->sectionItem(), fixture.section);
    EXPECT_TRUE(fixture.section->shapes().empty()) << "the group joins no drawing";
    EXPECT_FALSE(fixture.stepRecorded()) << "the document's undo is left alone";
}

TEST(ConvertTextToLetters, FrameOnlyWhenStrokedAndRoundedBySectionScale)
{
    struct Row {
        const char* name;
        bool stroked;
        double radius;
        std::size_t children;
        bool spline;
    };
    const Row rows[] = {
        {"no stroke colour: the letters alone", false, 0, 0, false},
        {"an empty stroked frame", true, 0, 1, false},
        {"a rounded frame", true, 2, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, {400, 300}});
        fixture.section->setScaleFactor(50);
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setStrokeColor(row.stroked ? std::optional(pf::Color::blackColor())
                                                 : std::nullopt);
        fixture.area->setRadiusOfX(row.radius);
        // The frame is rounded by the x radius alone.
        fixture.area->setRadiusOfY(row.radius * 3);
        const auto group = KRVConvertTextToLettersCommand().convertGroupFromText(*fixture.area);
        ASSERT_EQ(group->children().size(), row.children);
        if (row.spline) {
            const auto spline = std::dynamic_pointer_cast<KRVSpline>(group->children()[0]);
            ASSERT_TRUE(spline);
            // Corners of radius 2 × 50 (not 2): the straight bottom edge starts 100 in.
            bool cornerEnd = false;
            for (const auto& anchor : spline->outCurve()->curves()) {
                const KRVPoint p = anchor->curveToPoint();
                cornerEnd |= std::abs(p.x - 100) < 1e-6 && std::abs(p.y) < 1e-6;
            }
            EXPECT_TRUE(cornerEnd);
        }
    }
}

TEST(ConvertTextToLetters, TheToolReplacesTheTextAreaInOneUndoStep)
{
    TextAreaInSection fixture({{0, 0, 0}, {100, 100}},
                              richText({{QStringLiteral("ab\ncd"), "Osaka", 12}}));
    const auto layer = fixture.addLayers({"L"})[0];
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setLayerItem(layer);
        fixture.area->setStrokeColor(std::nullopt);
        fixture.section->shapeManager()->addShape(fixture.area);
    }
    fixture.undo().removeAllActions();
    commandtest::RecordingView view(fixture.section);
    view.selectManager()->replaceSelectedShapes({fixture.area});
    KRVConvertTextToLettersCommand tool;
    tool.actionCommandWithEvent(nullptr, &view);
    fixture.undo().endEventGroup();

    const auto* onLayer = fixture.section->shapeManager()->shapesAtLayerItem(layer.get());
    ASSERT_TRUE(onLayer);
    ASSERT_EQ(onLayer->size(), 1u);
    const auto group = std::dynamic_pointer_cast<KRVGroup>(onLayer->front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->children().size(), 2u) << "no frame: one letter a line";

    fixture.undo().undo();
    EXPECT_FALSE(fixture.undo().canUndo()) << "one step";
    ASSERT_EQ(onLayer->size(), 1u);
    EXPECT_EQ(onLayer->front(), fixture.area);
}
