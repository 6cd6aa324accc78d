#include "GeometryTestSupport.h"

#include "geometry/KRVTransformHelpers.h"

#include <cmath>

namespace {

pf::AffineTransform translation(double dx, double dy)
{
    pf::AffineTransform t;
    t.translateXBy(dx, dy);
    return t;
}

pf::AffineTransform rotation(double degrees)
{
    pf::AffineTransform t;
    t.rotateByDegrees(degrees);
    return t;
}

TEST(TransformRecords, PointsLoseZAndSizesIgnoreTranslation)
{
    const pf::AffineTransform t = translation(10, 0);
    EXPECT_EQ(KRVTransformPoint(t, {1, 1, 7}), (KRVPoint{11, 1, 0}));
    EXPECT_EQ(KRVTransformSize(t, {2, 3}), (KRVSize{2, 3}));
    EXPECT_EQ(KRVTransformRect(t, {{1, 1, 7}, {2, 3}}), (KRVRect{{11, 1, 0}, {2, 3}}));
    // Not normalised: a quarter turn gives a negative width.
    const KRVRect turned = KRVTransformRect(rotation(90), {{0, 0, 0}, {4, 2}});
    EXPECT_NEAR(turned.size.width, -2, 1e-12);
    EXPECT_NEAR(turned.size.height, 4, 1e-12);
}

TEST(TransformRecords, PlatformRectKeepsItsCentre)
{
    const NSRect r = KRVTransformNSRect(rotation(90), {{0, 0}, {4, 2}});
    EXPECT_NEAR(r.size.width, -2, 1e-6);
    EXPECT_NEAR(r.size.height, 4, 1e-6);
    EXPECT_NEAR(r.origin.x + r.size.width * 0.5, -1, 1e-6);
    EXPECT_NEAR(r.origin.y + r.size.height * 0.5, 2, 1e-6);
}

TEST(CornersOfTransformedRectInRect, NoneSomeOrAll)
{
    const KRVRect frame{{0, 0, 0}, {10, 10}};
    const pf::AffineTransform identity;
    EXPECT_EQ(KRVCornersOfTransformedRectInRect(identity, frame, {{2, 2, 0}, {3, 3}}), 2);
    EXPECT_EQ(KRVCornersOfTransformedRectInRect(identity, frame, {{8, 2, 0}, {4, 3}}), 1);
    EXPECT_EQ(KRVCornersOfTransformedRectInRect(identity, frame, {{20, 2, 0}, {4, 3}}), 0);
    EXPECT_EQ(KRVCornersOfTransformedRectInRect(translation(18, 0), frame, {{-16, 2, 0}, {4, 3}}),
              2);
}

TEST(BoundsOfRotatedRect, TurnsAboutTheGivenCentre)
{
    EXPECT_RECT_NEAR(KRVBoundsOfRotatedRect(90, {{0, 0, 0}, {2, 1}}, {0, 0}),
                     (KRVRect{{-1, 0, 0}, {1, 2}}));
    // About (10, 0): the rect's corner (0, 0) goes to (10, -10).
    EXPECT_RECT_NEAR(KRVBoundsOfRotatedRect(90, {{0, 0, 0}, {2, 1}}, {10, 0}),
                     (KRVRect{{9, -10, 0}, {1, 2}}));
    EXPECT_RECT_NEAR(KRVBoundsOfRotatedNSRect(180, {1, 1}, {{0, 0}, {2, 1}}),
                     (NSRect{{0, 1}, {2, 1}}));
    EXPECT_EQ(KRVBoundsOfRotatedRect(30, {{0, 0, 5}, {2, 1}}, {0, 0}).origin.z, 0);
}

TEST(TransformFromCenter, TurnsALittleOverThreeDegreesAboutTheCentre)
{
    const pf::AffineTransform turn = KRVTransformFromCenter({10, 5, 0});
    EXPECT_POINT_NEAR(KRVTransformPoint(turn, {10, 5, 0}), (KRVPoint{10, 5, 0}));
    // Degrees, not radians: (20, 5) turns by about 3.14 degrees, not half round.
    const double radians = 3.141596 / 180 * 3.14159265358979323846;
    EXPECT_POINT_NEAR(KRVTransformPoint(turn, {20, 5, 0}),
                      (KRVPoint{10 + 10 * std::cos(radians), 5 + 10 * std::sin(radians), 0}));
}

} // namespace
