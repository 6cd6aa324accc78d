#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVSectionItem.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace curves_test;

// Handles drawn into a 40 × 20 image, one unit a pixel, y up; the colour at a model point.
// At a quarter zoom the section gives handles of 8.47 units framed 1.6 wide, black frames
// filled white on the default white sheet.
class EditHandles : public ::testing::Test {
protected:
    void SetUp() override
    {
        curves = cornerCurves({{10, 10, 0}, {30, 10, 0}});
        curves->selectedIndexes().addIndex(0);
        document.section->tabViewItem()->setZoomFactor(0.25);
        owner = Owner::make(&document);
        image.fill(Qt::gray);
    }
    void draw()
    {
        pf::GraphicsContext::Scope scope(image);
        curves->drawEditHandlesInView(nullptr, owner.get());
    }
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }

    SectionDocument document;
    std::shared_ptr<KRVCurves> curves;
    std::shared_ptr<Owner> owner;
    QImage image{40, 20, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(EditHandles, SelectedAnchorsAreFilledWithTheStrokeColour)
{
    owner->adopt(curves);
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::black)) << "selected";
    EXPECT_EQ(at(30, 10), QColor(Qt::white)) << "not selected";
    EXPECT_EQ(at(26, 10), QColor(Qt::black)) << "the frame, inside the square";
    EXPECT_EQ(at(24, 10), QColor(Qt::gray)) << "outside the square";
    EXPECT_EQ(at(20, 10), QColor(Qt::gray)) << "nothing between the anchors";
}

TEST_F(EditHandles, NothingWithoutAShapeInASection)
{
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::gray));
    const auto outside = Owner::make();
    outside->adopt(curves);
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::gray));
}

// The look the section gives: frames stand out from the sheets' background, a shape being
// created is filled in the frame colour, the layout sheet is always black on white, and
// the square follows the section's scale and the tab's zoom.
TEST_F(EditHandles, StyleFollowsViewZoomAndCondition)
{
    const KRVEditHandleStyle style = document.section->editHandleStyle(nullptr, owner.get());
    EXPECT_EQ(style.strokeColor, pf::Color::blackColor());
    EXPECT_EQ(style.fillColor, pf::Color::whiteColor());
    const double side = KRVWidenedFloat(static_cast<float>(2.11666666666668 * 4));
    EXPECT_EQ(style.square, (NSRect{{-side / 2, -side / 2}, {side, side}}));

    owner->setShapeCondition(KRVShapeConditionCreating);
    EXPECT_EQ(document.section->editHandleStyle(nullptr, owner.get()).fillColor,
              pf::Color::blackColor());

    const KRVEditHandleStyle none = document.section->editHandleStyle(nullptr, nullptr);
    EXPECT_FALSE(none.strokeColor);
    EXPECT_EQ(none.square, NSRect());
}

} // namespace
