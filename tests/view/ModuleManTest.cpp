#include "platform/GraphicsContext.h"
#include "view/KRVModuleMan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ModuleMan, FadesWithTheShareOfTheVisibleHeightItFills)
{
    // A 10 by 20 image at scale 10 is drawn 10 by 20 points.
    QImage image(10, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const KRVModuleMan overlay(image);
    const struct {
        const char* name;
        double visibleHeight;
        bool drawn;
        float fraction;
    } rows[] = {
        {"q = 0.4 is off", 8, false, 0},
        {"q = 1.2 at 0.35", 24, true, 0.35f},
        {"q = 2.4 at 0.7", 48, true, 0.7f},
        {"q above 2.4 stays at 0.7", 200, true, 0.7f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto placement =
            overlay.placementInVisibleRect({{0, 0}, {100, row.visibleHeight}}, 10);
        ASSERT_EQ(placement.has_value(), row.drawn);
        if (placement) {
            EXPECT_FLOAT_EQ(placement->fraction, row.fraction);
            EXPECT_DOUBLE_EQ(placement->destination.size.width, 10);
            EXPECT_DOUBLE_EQ(placement->destination.size.height, 20);
            EXPECT_DOUBLE_EQ(placement->destination.origin.x, 45);
            EXPECT_DOUBLE_EQ(placement->destination.origin.y, row.visibleHeight / 2 - 10);
        }
    }
    EXPECT_FALSE(overlay.placementInVisibleRect({{0, 0}, {100, 48}}, 0));
    EXPECT_FALSE(overlay.placementInVisibleRect({{0, 0}, {100, 48}}, std::nan("")));
    EXPECT_FALSE(KRVModuleMan(QImage()).placementInVisibleRect({{0, 0}, {100, 48}}, 10));
}

TEST(ModuleMan, PaintsCentredAtItsOpacity)
{
    QImage image(10, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const KRVModuleMan overlay(image);
    QImage canvas(100, 48, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        pf::GraphicsContext::Scope scope(canvas);
        overlay.drawInViewWithVisibleRect({{0, 0}, {100, 48}}, 10);
    }
    // Black at 0.7 over white in the middle, white beside it.
    EXPECT_NEAR(QColor(canvas.pixel(50, 24)).red(), 255 * 0.3, 2);
    EXPECT_EQ(QColor(canvas.pixel(10, 24)), QColor(Qt::white));
}

} // namespace
