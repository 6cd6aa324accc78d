/*
 * Checks the arithmetic of KRVClipView: the mapping between view points and viewport pixels, the
 * limits on its origin, scaling, autoscrolling and the scroll bar ranges. The tests start from
 * clipOf, which sets viewport, zoom and origin in that order, and then compare exact numbers. The
 * expected limits rest on a document 32768 units wide and high.
 */
#include "view/KRVClipView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Scales before it sets the origin, since scaling divides the origin: set first, {100, 50} at zoom
// 2 would become {50, 25}.
KRVClipView clipOf(QSize viewport, double zoom, NSPoint origin)
{
    KRVClipView clip;
    clip.setViewportSize(viewport);
    clip.scaleUnitSquare(zoom);
    clip.setBoundsOrigin(origin);
    return clip;
}

TEST(ClipView, PointsLandOnPixelsYUpAndBack)
{
    const KRVClipView clip = clipOf({400, 300}, 2, {100, 50});
    // (x − ox)·z, H − (y − oy)·z
    EXPECT_EQ(clip.viewportPointFromView({110, 60}), QPointF(20, 280));
    const NSPoint back = clip.viewPointFromViewport({20, 280});
    EXPECT_DOUBLE_EQ(back.x, 110);
    EXPECT_DOUBLE_EQ(back.y, 60);
    EXPECT_EQ(clip.viewportRectFromView({{100, 50}, {200, 150}}), QRectF(0, 0, 400, 300));
    const NSRect visible = clip.documentVisibleRect();
    EXPECT_EQ(visible, (NSRect{{100, 50}, {200, 150}}));
}

TEST(ClipView, OriginStaysInsideTheDocument)
{
    struct Row {
        const char* name;
        double zoom;
        NSPoint asked;
        NSPoint kept;
    };
    // The furthest origin is 32768 less the visible size, which is the viewport divided by the
    // zoom: 400 / 4 = 100 and 300 / 4 = 75. NaN and infinity both give 0, not the far edge.
    const Row rows[] = {
        {"inside", 1, {100, 200}, {100, 200}},
        {"below zero", 1, {-5, -1}, {0, 0}},
        {"past the far edge", 1, {40000, 32768}, {32768 - 400, 32768 - 300}},
        {"past the far edge zoomed in", 4, {40000, 40000}, {32768 - 100, 32768 - 75}},
        {"document smaller than the viewport", 0.001, {10, 10}, {0, 0}},
        {"not a number", 1, {NAN, INFINITY}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVClipView clip = clipOf({400, 300}, row.zoom, row.asked);
        EXPECT_DOUBLE_EQ(clip.boundsOrigin().x, row.kept.x);
        EXPECT_DOUBLE_EQ(clip.boundsOrigin().y, row.kept.y);
    }
}

TEST(ClipView, ScalingDividesTheOriginSoAShiftedOriginKeepsItsPoint)
{
    KRVClipView clip = clipOf({400, 300}, 1, {1000, 2000});
    const NSPoint q{1100, 2100};
    const QPointF before = clip.viewportPointFromView(q);
    // Moving the origin by (f − 1)·q first, as a pinch does, keeps q on its pixel.
    clip.setBoundsOrigin({1000 + 0.5 * q.x, 2000 + 0.5 * q.y});
    clip.scaleUnitSquare(1.5);
    EXPECT_DOUBLE_EQ(clip.zoom(), 1.5);
    const QPointF after = clip.viewportPointFromView(q);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);

    for (const double bad : {0.0, -1.0, double(NAN), double(INFINITY), 1e-320}) {
        SCOPED_TRACE(bad);
        clip.scaleUnitSquare(bad);
        EXPECT_DOUBLE_EQ(clip.zoom(), 1.5);
    }
}

TEST(ClipView, TranslatingAndAutoscrolling)
{
    KRVClipView clip = clipOf({400, 300}, 2, {100, 100});
    // The delta is in view units and is subtracted: 100 − (−14) = 114, whatever the zoom.
    clip.translateOriginToPoint({-14, 0});
    EXPECT_EQ(clip.boundsOrigin(), (NSPoint{114, 100}));

    // Visible: x 114 to 314, y 100 to 250.
    EXPECT_FALSE(clip.autoscroll({200, 200}));
    // The point lies 10 past the right edge at 314 and 10 below the bottom at 100, so the origin
    // moves by just that much.
    EXPECT_TRUE(clip.autoscroll({324, 90}));
    EXPECT_EQ(clip.boundsOrigin(), (NSPoint{124, 90}));
}

TEST(ClipView, ScrollRangesFollowTheZoomAndFitAnInt)
{
    KRVClipView clip = clipOf({400, 300}, 1000, {0, 0});
    EXPECT_EQ(clip.horizontalMaximum(), 32768000 - 400);
    EXPECT_EQ(clip.verticalMaximum(), 32768000 - 300);
    // The vertical bar counts from the top: the lower-left corner is its end.
    EXPECT_EQ(clip.horizontalValue(), 0);
    EXPECT_EQ(clip.verticalValue(), clip.verticalMaximum());
    clip.setVerticalValue(0);
    EXPECT_NEAR(clip.documentVisibleRect().origin.y + clip.documentVisibleRect().size.height, 32768,
                1e-6);
    clip.setHorizontalValue(400);
    EXPECT_NEAR(clip.boundsOrigin().x, 0.4, 1e-12);

    // 32768 · 1e6 exceeds an int, so the range stops where maximum plus the 400 pixel page is
    // INT_MAX.
    const KRVClipView huge = clipOf({400, 300}, 1e6, {0, 0});
    EXPECT_EQ(huge.horizontalMaximum(), INT_MAX - 400);
}

} // namespace
