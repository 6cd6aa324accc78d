#include "platform/AffineTransform.h"
#include "platform/BezierPath.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

using pf::AffineTransform;

using tralm::test::expectNear;

// Each operation goes in front of the transform built so far: the last call
// is the first to touch the point.
TEST(AffineTransform, OperationsApplyToPointsInReverseOrderOfCalls)
{
    struct Row {
        const char* name;
        std::function<void(AffineTransform&)> build;
        QPointF in;
        QPointF out;
    };
    const Row rows[] = {
        {"translate then rotate: rotated first",
         [](AffineTransform& t) {
             t.translateXBy(10, 0);
             t.rotateByDegrees(90);
         },
         {1, 0},
         {10, 1}},
        {"rotate then translate: translated first",
         [](AffineTransform& t) {
             t.rotateByDegrees(90);
             t.translateXBy(10, 0);
         },
         {1, 0},
         {0, 11}},
        {"translate, rotate, scale: a symbol placed at (10, 20)",
         [](AffineTransform& t) {
             t.translateXBy(10, 20);
             t.rotateByDegrees(90);
             t.scaleXBy(2, 1);
         },
         {1, 0},
         {10, 22}},
        {"radians as degrees",
         [](AffineTransform& t) { t.rotateByRadians(std::numbers::pi / 2); },
         {1, 0},
         {0, 1}},
        {"uniform scale", [](AffineTransform& t) { t.scaleBy(3); }, {1, -2}, {3, -6}},
        {"append puts the other transform after",
         [](AffineTransform& t) {
             t.translateXBy(10, 0);
             AffineTransform r;
             r.rotateByDegrees(90);
             t.appendTransform(r);
         },
         {1, 0},
         {0, 11}},
        {"prepend puts the other transform first",
         [](AffineTransform& t) {
             t.translateXBy(10, 0);
             AffineTransform r;
             r.rotateByDegrees(90);
             t.prependTransform(r);
         },
         {1, 0},
         {10, 1}},
        {"about a point: translate by A, scale, translate by -A",
         [](AffineTransform& t) {
             AffineTransform to, scale, back;
             to.translateXBy(-5, -5);
             scale.scaleXBy(2, 3);
             back.translateXBy(5, 5);
             t.appendTransform(to);
             t.appendTransform(scale);
             t.appendTransform(back);
         },
         {6, 6},
         {7, 8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AffineTransform t;
        row.build(t);
        expectNear(t.transformPoint(row.in), row.out);
        // Qt's transform gives the same map.
        expectNear(t.toQTransform().map(row.in), row.out);
        EXPECT_EQ(AffineTransform::fromQTransform(t.toQTransform()), t);
    }
}

TEST(AffineTransform, InvertRoundTripsAndRefusesSingular)
{
    AffineTransform t;
    t.translateXBy(3, -7);
    t.rotateByDegrees(33);
    t.scaleXBy(2, -0.5);
    AffineTransform inverse = t;
    ASSERT_TRUE(inverse.invert());
    for (QPointF p : {QPointF(0, 0), QPointF(1, 2), QPointF(-40, 1e3)}) {
        expectNear(inverse.transformPoint(t.transformPoint(p)), p, 1e-9);
        expectNear(t.transformPoint(inverse.transformPoint(p)), p, 1e-9);
    }
    AffineTransform both = t;
    both.appendTransform(inverse);
    const pf::AffineTransformStruct s = both.transformStruct();
    EXPECT_NEAR(s.m11, 1, 1e-12);
    EXPECT_NEAR(s.m12, 0, 1e-12);
    EXPECT_NEAR(s.m21, 0, 1e-12);
    EXPECT_NEAR(s.m22, 1, 1e-12);
    EXPECT_NEAR(s.tX, 0, 1e-12);
    EXPECT_NEAR(s.tY, 0, 1e-12);

    AffineTransform flat;
    flat.translateXBy(1, 2);
    flat.scaleXBy(0, 1);
    const AffineTransform before = flat;
    EXPECT_FALSE(flat.invert());
    EXPECT_EQ(flat, before);
}

TEST(AffineTransform, SizesIgnoreTranslation)
{
    AffineTransform t;
    t.translateXBy(100, 100);
    t.rotateByDegrees(90);
    t.scaleBy(2);
    const QSizeF s = t.transformSize({2, 1});
    EXPECT_NEAR(s.width(), -2, 1e-12);
    EXPECT_NEAR(s.height(), 4, 1e-12);
}

TEST(AffineTransform, StructIsTheIdentityByDefaultAndRoundTrips)
{
    AffineTransform t;
    EXPECT_TRUE(t.isIdentity());
    EXPECT_EQ(t.transformStruct(), (pf::AffineTransformStruct{1, 0, 0, 1, 0, 0}));
    const pf::AffineTransformStruct s{0, 1, -1, 0, 5, 6};
    t.setTransformStruct(s);
    EXPECT_EQ(t.transformStruct(), s);
    expectNear(t.transformPoint({1, 0}), {5, 7});
}

TEST(AffineTransform, TransformsEveryPointOfAPathIntoANewPath)
{
    const pf::BezierPath oval = pf::BezierPath::bezierPathWithOvalInRect({0, 0, 2, 2});
    AffineTransform t;
    t.translateXBy(10, 0);
    const pf::BezierPath moved = t.transformBezierPath(oval);
    ASSERT_EQ(moved.elementCount(), oval.elementCount());
    EXPECT_EQ(moved.controlPointBounds(), QRectF(10, 0, 2, 2));
    EXPECT_EQ(oval.controlPointBounds(), QRectF(0, 0, 2, 2));
}

} // namespace
