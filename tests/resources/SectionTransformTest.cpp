/*
 * Checks the mapping between the view, in points, and a section's sheet, in millimetres. Going
 * inward, a point is taken relative to the origin, scaled by the ratios, turned by minus the angle
 * and moved by the position; going outward undoes this, after rounding the inner values to single
 * precision. Setters only store the placement, so the tests call setTransform before they convert,
 * except where the stale mapping is itself the point. Tolerances are drawn from this: very tight
 * inward, about a float step on the way back.
 */
#include "SectionFixtures.h"

#include "../geometry/GeometryTestSupport.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

::testing::AssertionResult pointsNear(const char* aText, const char* bText, const char*, KRVPoint a,
                                      KRVPoint b, double tolerance)
{
    // EXPECT_PRED_FORMAT3 hands over the source text of all three arguments, while the shared
    // helper takes the text of the points alone, so that of the tolerance is dropped.
    return geometry_test::pointsNear(aText, bText, a, b, tolerance);
}

TEST(SectionTransform, DefaultMappingPutsSeventyTwoPointsAtOneInch)
{
    const auto section = KRVSectionItem::make();
    // The point lies 72 points right of the default origin: 72 × 0.35277777777778 gives
    // 25.400000000000162, the digits the exact comparisons rely on. The z of 7 is not carried
    // over.
    const KRVPoint inner = section->convertPointToInnerFromDisplay({16456, 16384, 7});
    EXPECT_EQ(inner.x, 25.400000000000162);
    EXPECT_EQ(inner.y, 0);
    EXPECT_EQ(inner.z, 0);
    EXPECT_EQ(section->convertLengthToInnerFromDisplay(72), 25.400000000000162);
    // This length comes back in single precision, so the slight excess in the millimetres per
    // point is rounded away and 72 is met exactly.
    EXPECT_EQ(section->convertLengthToDisplayFromInner(25.4), 72.0f);
    EXPECT_EQ(section->convertPointToDisplayFromInner({0, 0, 0}), (NSPoint{16384, 16384}));
}

TEST(SectionTransform, InnerValuesAreRoundedToSinglePrecisionBeforeDisplay)
{
    const auto section = KRVSectionItem::make();
    // Millimetres per point, 25.4 / 72 cut to 14 digits. It must have just these digits, since the
    // expected values below are compared to the last bit.
    const double k = 0.35277777777778;
    // 0.1 draws as 0.10000000149011612, the float nearest to it.
    const NSPoint display = section->convertPointToDisplayFromInner({0.1, 0, 0});
    // std::fma rounds once, after both the product and the sum; a separate multiplication and
    // addition could differ in the last bit.
    EXPECT_EQ(display.x, std::fma(1 / k, 0.10000000149011612, 16384));
    // Shows that the rounding to float is visible at all: it shifts the result by about 4e-9,
    // while doubles near 16384 are some 4e-12 apart.
    EXPECT_NE(display.x, std::fma(1 / k, 0.1, 16384));
    // A size has no origin to add, so the expected value is the bare product with the reciprocal.
    const NSSize size = section->convertSizeToDisplayFromInner({0.1, 0.1});
    EXPECT_EQ(size.width, 0.10000000149011612 * (1 / k));
}

TEST(SectionTransform, RatioScalesOnlyAfterTheTransformIsRebuilt)
{
    SectionDocument d;
    KRVSectionItem& section = *d.section;
    section.setRatio_x(100);
    // scaleRatio and scaleFactor follow the new ratio at once, while conversions keep the old
    // mapping until setTransform, so between the two calls they disagree.
    EXPECT_EQ(section.scaleRatio(), 0.01f);
    EXPECT_EQ(section.scaleFactor(), 100.0);
    EXPECT_EQ(section.convertPointToInnerFromDisplay({16456, 16384, 0}).x, 25.400000000000162);

    section.setTransform();
    // The same 72 points are now 25.4 × 100 = 2540 mm.
    EXPECT_PRED_FORMAT3(pointsNear, section.convertPointToInnerFromDisplay({16456, 16384, 0}),
                        (KRVPoint{2540, 0, 0}), 1e-9);
    // The y axis keeps its own ratio.
    EXPECT_EQ(section.convertSizeToInnerFromDisplay({72, 72}).height, 25.400000000000162);
}

TEST(SectionTransform, QuarterTurnRoundTripsWithinSinglePrecision)
{
    const auto section = KRVSectionItem::make();
    section->setAngle(90);
    section->setTransform();
    const KRVPoint inner = section->convertPointToInnerFromDisplay({16456, 16384, 0});
    // The offset of 72 points along x becomes (25.4, 0) mm, and turning it by minus 90 degrees
    // gives (0, -25.4). A wrong sign of the angle would show as +25.4.
    EXPECT_PRED_FORMAT3(pointsNear, inner, (KRVPoint{0, -25.4, 0}), 1e-12);
    const NSPoint back = section->convertPointToDisplayFromInner(inner);
    // The inner point is rounded to a float on the way back: at most half a float step of
    // 25.4 (1e-6 mm, 3e-6 points) off.
    EXPECT_NEAR(back.x, 16456, 5e-6);
    EXPECT_NEAR(back.y, 16384, 5e-6);
}

TEST(SectionTransform, EveryPartOfThePlacementMapsBothWays)
{
    struct Row {
        const char* name;
        NSPoint origin;
        double positionX, positionY, angle;
        float ratioX, ratioY;
    };
    const Row rows[] = {
        {"default", {16384, 16384}, 0, 0, 0, 1, 1},
        {"moved origin", {100, -50}, 0, 0, 0, 1, 1},
        {"position in paper millimetres", {16384, 16384}, 10, -3, 0, 100, 50},
        {"turned sheet", {16384, 16384}, 0, 0, 30, 1, 1},
        {"all together", {2000, 3000}, 12.5, 7.25, -135, 200, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto section = KRVSectionItem::make();
        section->setOriginPoint(row.origin);
        section->setPositionX(row.positionX);
        section->setPositionY(row.positionY);
        section->setAngle(row.angle);
        section->setRatio_x(row.ratioX);
        section->setRatio_y(row.ratioY);
        section->setTransform();

        // Straight from the definition: R(-a) · S · (p - origin) - position × ratio.
        const double k = 0.35277777777778;
        // The sheet is turned by the angle, so going inward turns by its negative, in radians.
        const double a = -row.angle * M_PI / 180;
        const KRVPoint display{row.origin.x + 300, row.origin.y - 120, 0};
        // Scaling comes before turning. In the row at ratios 100 and 50, sx is 300 × 100 × k =
        // 10583.3 and sy is -120 × 50 × k = -2116.7. Less the positions 10 × 100 and -3 × 50, the
        // expected point is (9583.3, -1966.7).
        const double sx = 300 * row.ratioX * k, sy = -120 * row.ratioY * k;
        const KRVPoint expected{std::cos(a) * sx - std::sin(a) * sy - row.positionX * row.ratioX,
                                std::sin(a) * sx + std::cos(a) * sy - row.positionY * row.ratioY,
                                0};
        const KRVPoint inner = section->convertPointToInnerFromDisplay(display);
        // Inner coordinates grow with the ratio and so do their rounding errors, hence the scaled
        // tolerance.
        EXPECT_PRED_FORMAT3(pointsNear, inner, expected, 1e-9 * row.ratioX);
        const NSPoint back = section->convertPointToDisplayFromInner(inner);
        // Much looser than inward: at ratio 200 an inner value of some 20000 mm is rounded to a
        // float step of about 0.002 mm before it is mapped back.
        EXPECT_NEAR(back.x, display.x, 1e-3);
        EXPECT_NEAR(back.y, display.y, 1e-3);

        // The position moves the sheet on the paper: (10, 0) at ratio 100 is 1000 mm.
        const KRVPoint atOrigin =
            section->convertPointToInnerFromDisplay({row.origin.x, row.origin.y, 0});
        // At the origin the scaled and turned part is zero and only the position term is left. The
        // length is compared, so this holds at any angle; for 10 and -3 at ratios 100 and 50 it is
        // hypot(1000, 150).
        EXPECT_NEAR(std::hypot(atOrigin.x, atOrigin.y),
                    std::hypot(row.positionX * row.ratioX, row.positionY * row.ratioY), 1e-9);
    }
}

TEST(SectionTransform, SizesAndPathsUseTheirOwnParts)
{
    const auto section = KRVSectionItem::make();
    section->setAngle(90);
    section->setRatio_x(2);
    section->setTransform();
    // A size is scaled, never turned.
    const KRVSize size = section->convertSizeToInnerFromDisplay({72, 36});
    EXPECT_NEAR(size.width, 50.8, 1e-12);
    EXPECT_NEAR(size.height, 12.7, 1e-12);

    pf::BezierPath path;
    // The last point is the section's origin, which maps to 0 whatever the angle and ratio, so the
    // path can be checked by its current point alone.
    path.moveToPoint({16456, 16384});
    path.lineToPoint({16384, 16384});
    const pf::BezierPath inner = section->convertPathToInnerFromDisplay(path);
    EXPECT_EQ(*path.currentPoint(), QPointF(16384, 16384)); // the argument is left alone
    EXPECT_NEAR(inner.currentPoint()->x(), 0, 1e-9);
    const pf::BezierPath back = section->convertPathToDisplayFromInner(inner);
    EXPECT_NEAR(back.currentPoint()->x(), 16384, 1e-9);
}

// A rect between a turned sheet and the view is the rect that covers it turned: the bounds
// of its four corners converted one by one. Unturned, it is the converted origin with the
// converted size, to the last bit.
TEST(SectionTransform, ARectBecomesTheBoundsOfItsTurnedCorners)
{
    struct Row {
        double angle;
        float ratio;
    };
    const Row rows[] = {{0, 1}, {0, 500}, {90, 1}, {90, 500}, {30, 1}, {30, 500}, {-135, 2}};
    // A z other than 0 shows that the converted rect drops it. The width and height differ, so
    // swapping them would be noticed.
    const KRVRect display{{16456, 16300, 5}, {72, 36}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.angle << " degrees at 1:" << row.ratio);
        const auto section = KRVSectionItem::make();
        section->setAngle(row.angle);
        section->setRatio_x(row.ratio);
        section->setRatio_y(row.ratio);
        section->setTransform();

        const KRVPoint corners[] = {
            display.origin,
            {display.origin.x + display.size.width, display.origin.y, 0},
            {display.origin.x, display.origin.y + display.size.height, 0},
            {display.origin.x + display.size.width, display.origin.y + display.size.height, 0}};
        KRVPoint innerCorners[4];
        for (int i = 0; i < 4; ++i)
            innerCorners[i] = section->convertPointToInnerFromDisplay(corners[i]);
        // Converting only the origin and size would be wrong once the sheet is turned, as another
        // corner may then be the lowest or leftmost.
        const KRVRect inner = section->convertRectToInnerFromDisplay(display);
        EXPECT_TRUE(geometry_test::rectsNear("rect", "corners", inner,
                                             KRVBoundsOfPoints(innerCorners, 4), 1e-9 * row.ratio));
        EXPECT_EQ(inner.origin.z, 0);

        // The corners are taken back one by one as well, to tell the error of the points from the
        // growth of the covering rect checked further down.
        KRVPoint shownCorners[4];
        for (int i = 0; i < 4; ++i) {
            const NSPoint p = section->convertPointToDisplayFromInner(innerCorners[i]);
            shownCorners[i] = {p.x, p.y, 0};
        }
        const NSRect back = section->convertRectToDisplayFromInner(inner);
        // Inner values pass through single precision on the way to the view.
        const double floatStep = 1e-5;
        if (row.angle == 0) {
            // Exact equality: an unturned rect must not pick up rounding from being rebuilt out of
            // its corners.
            EXPECT_EQ(inner.origin, section->convertPointToInnerFromDisplay(display.origin));
            EXPECT_EQ(inner.size, section->convertSizeToInnerFromDisplay(display.size));
            EXPECT_EQ(back.origin, section->convertPointToDisplayFromInner(inner.origin));
            EXPECT_EQ(back.size, section->convertSizeToDisplayFromInner(inner.size));
        }
        // Holds for 0 and 90 degrees. For -135 fmod gives -45, so that row and the 30 degree ones
        // take the other branch.
        if (std::fmod(row.angle, 90) == 0) {
            // A quarter turn lies a rect on a rect: there and back gives the rect again.
            EXPECT_TRUE(geometry_test::rectsNear("back", "display", back, KRVRectToNSRect(display),
                                                 floatStep));
        } else {
            // Otherwise the way back covers the turned cover: larger, about the same centre.
            const NSRect shown = KRVRectToNSRect(KRVBoundsOfPoints(shownCorners, 4));
            EXPECT_TRUE(geometry_test::rectsNear("corners back", "display", shown,
                                                 KRVRectToNSRect(display), floatStep));
            // At 30 degrees the 72 by 36 rect needs a cover of about 80.4 by 67.2 points, and
            // turning that back needs a width of 103.2. Converting to and fro thus enlarges a rect
            // each time.
            EXPECT_GT(back.size.width, display.size.width + 1);
            EXPECT_NEAR(back.origin.x + back.size.width / 2,
                        display.origin.x + display.size.width / 2, floatStep);
        }
    }
}

TEST(SectionTransform, ZeroRatioLeavesNoDisplayMappingButNeverFails)
{
    const auto section = KRVSectionItem::make();
    section->setRatio_x(0);
    // A zero x ratio flattens the sheet onto a line, and such a transform has no inverse. The
    // display transform becomes the identity, so converted points stay finite instead of turning
    // into infinity or NaN.
    section->setTransform();
    EXPECT_EQ(section->convertPointToInnerFromDisplay({16456, 16400, 0}).x, 0);
    EXPECT_TRUE(section->toDisplayTransform().isIdentity());
    const NSPoint display = section->convertPointToDisplayFromInner({1, 2, 0});
    EXPECT_TRUE(std::isfinite(display.x) && std::isfinite(display.y));
    // The scale is the reciprocal of the x ratio, so here it is infinite; code that uses it must
    // be ready for that.
    EXPECT_TRUE(std::isinf(section->scaleRatio()));
}

TEST(SectionTransform, ScaleFactorIsTheXRatioInSinglePrecision)
{
    const auto section = KRVSectionItem::make();
    // Sets the x ratio, which is a float, so the double 0.1 is rounded on the way in and reads
    // back as 0.10000000149011612.
    section->setScaleFactor(0.1);
    EXPECT_EQ(section->ratio_x(), 0.1f);
    EXPECT_EQ(section->scaleFactor(), 0.10000000149011612);
    // Without change mark or rebuilt transform.
    EXPECT_EQ(section->convertLengthToInnerFromDisplay(72), 25.400000000000162);
}

} // namespace
