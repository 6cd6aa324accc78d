#include "curves/KRVCurves.h"

#include "CurvesTestSupport.h"
#include "platform/GraphicsContext.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace curves_test;

// Handles drawn into a 40 × 20 image, one unit a pixel, y up; the colour at a model point.
class EditHandles : public ::testing::Test {
protected:
    void SetUp() override
    {
        curves = cornerCurves({{10, 10, 0}, {30, 10, 0}});
        curves->selectedIndexes().addIndex(0);
        owner = Owner::make();
        owner->handleStyle = {pf::Color::redColor(), pf::Color::whiteColor(),
                              NSRect{{-4, -4}, {8, 8}}, 1};
        image.fill(Qt::gray);
    }
    void draw()
    {
        pf::GraphicsContext::Scope scope(image);
        curves->drawEditHandlesInView(nullptr, owner.get());
    }
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }

    std::shared_ptr<KRVCurves> curves;
    std::shared_ptr<Owner> owner;
    QImage image{40, 20, QImage::Format_ARGB32_Premultiplied};
};

TEST_F(EditHandles, SelectedAnchorsAreFilledWithTheStrokeColour)
{
    owner->adopt(curves);
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::red)) << "selected";
    EXPECT_EQ(at(30, 10), QColor(Qt::white)) << "not selected";
    EXPECT_EQ(at(26, 10), QColor(Qt::red)) << "the frame, inside the square";
    EXPECT_EQ(at(25, 10), QColor(Qt::gray)) << "outside the square";
    EXPECT_EQ(at(20, 10), QColor(Qt::gray)) << "nothing between the anchors";
}

TEST_F(EditHandles, NothingWithoutAnOwnerOrASquare)
{
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::gray));
    owner->adopt(curves);
    owner->handleStyle.square = {};
    draw();
    EXPECT_EQ(at(10, 10), QColor(Qt::gray));
}

} // namespace
