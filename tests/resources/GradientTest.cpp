/*
 * Exercises a gradient that is edited as a list of stops and then drawn, compared, copied and
 * archived. Most tests start from make() or gradientWithStops(), change the gradient through its
 * setters and read back what it derives: cgGradientRef() with a midpoint between neighbouring
 * stops, gradient() with the plain stops, and gradientImage() with a 26 by 26 thumbnail. These
 * results are cached, so several tests turn on which changes clear the caches and which leave
 * them. A stop points back to its gradient through oGradient(), and that link has to be set for a
 * change on the stop to reach the right caches. The archive tests follow a gradient into a
 * 16-element array or its data form and back, where real numbers shrink to single precision.
 */
#include "app/KRVAppDelegate.h"
#include "platform/ImageIO.h"
#include "platform/PropertyList.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVGradientValue.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <functional>
#include <limits>

namespace {

// setStops() takes the place of the black and white pair that make() puts in, so the result holds
// exactly the given stops, in the given order, unsorted. An empty list leaves a gradient without
// stops.
std::shared_ptr<KRVGradient> gradientWithStops(const QList<KRVGradient::Stop>& stops)
{
    auto gradient = KRVGradient::make();
    gradient->setStops(stops);
    return gradient;
}

// Compares one component at a time with a tolerance, because midpoint colours are computed from
// their neighbours and may carry rounding. A failure also shows which component is off.
void expectColorNear(const pf::Color& actual, const pf::Color& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.redComponent(), expected.redComponent(), tol);
    EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), tol);
    EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), tol);
    EXPECT_NEAR(actual.alphaComponent(), expected.alphaComponent(), tol);
}

// The sides differ, 4 by 3, so a swap of width and height would show after an archive round trip.
// Pixel (0, 0) is blue as 0 % 2 is 0, and (1, 0) is red as 1 % 2 is 1; the TIFF test reads the
// latter.
QImage checkerTile()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

} // namespace

// A stop made on its own has no owner. Whoever puts it into a gradient has to call setOGradient().
TEST(GradientValue, DefaultsAndMadeWithColourAndLocation)
{
    const KRVGradientValue plain;
    EXPECT_EQ(plain.gColor(), pf::Color::blackColor());
    EXPECT_EQ(plain.location(), 0);
    EXPECT_EQ(plain.ratio(), 0.5);
    const auto made = KRVGradientValue::gradientWithColor(pf::Color::redColor(), 0.3);
    EXPECT_EQ(made->gColor(), pf::Color::redColor());
    EXPECT_EQ(made->location(), 0.3);
    EXPECT_EQ(made->ratio(), 0.5);
    EXPECT_FALSE(made->oGradient());
}

// The owner is compared as a shared pointer, so each stop must lead back to this very gradient and
// not to an equal one. hasAlpha() is false because both default colours are opaque.
TEST(Gradient, NewGradientIsBlackToWhiteLinearWithItselfAsOwner)
{
    const auto gradient = KRVGradient::make();
    ASSERT_EQ(gradient->countOfValues(), 2);
    EXPECT_EQ(gradient->values()[0]->gColor(), pf::Color::blackColor());
    EXPECT_EQ(gradient->values()[0]->location(), 0);
    EXPECT_EQ(gradient->values()[1]->gColor(), pf::Color::whiteColor());
    EXPECT_EQ(gradient->values()[1]->location(), 1);
    for (const auto& value : gradient->values()) {
        EXPECT_EQ(value->oGradient(), gradient);
        EXPECT_EQ(value->ratio(), 0.5);
    }
    EXPECT_EQ(gradient->gradientType(), 0u);
    EXPECT_EQ(gradient->linerAngle(), 0);
    EXPECT_EQ(gradient->gradientAlpha(), 1);
    EXPECT_EQ(gradient->rPosition(), NSPoint());
    EXPECT_EQ(gradient->patternScale(), 1);
    EXPECT_EQ(gradient->patternRotation(), 0);
    EXPECT_EQ(gradient->patternAlpha(), 1);
    EXPECT_FALSE(gradient->patternOverlapped());
    EXPECT_FALSE(gradient->isDetail());
    EXPECT_TRUE(gradient->patternImage().isNull());
    EXPECT_EQ(gradient->option(), 0);
    EXPECT_EQ(gradient->times(), 0);
    EXPECT_FALSE(gradient->hasAlpha());
}

// Two stops give three drawn stops: the extra one lies at 0 + 0.5 * (1 - 0) = 0.5 and has the
// average of both colours.
TEST(Gradient, DrawnStopsOfTheDefaultGradientAreBlackGreyWhite)
{
    const auto gradient = KRVGradient::make();
    const KRVGradient::ColorStops& stops = gradient->cgGradientRef();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].location, 0);
    expectColorNear(stops[0].color, pf::Color::blackColor());
    EXPECT_EQ(stops[1].location, 0.5);
    expectColorNear(stops[1].color, pf::Color(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(stops[2].location, 1);
    expectColorNear(stops[2].color, pf::Color::whiteColor());
}

// A midpoint lies at a + ratio * (b - a), with the ratio taken from the left stop of the pair. For
// 0.6 and 1.0 with ratio 0.25 that is 0.6 + 0.25 * 0.4 = 0.7. So n stops give 2n - 1 drawn stops,
// except that no stops give none, and the last stop's ratio has no gap to act on.
TEST(Gradient, MidpointStopSitsAtTheRatioOfTheGap)
{
    struct Row {
        const char* name;
        QList<KRVGradient::Stop> stops;
        QList<double> locations;
    };
    const Row rows[] = {
        {"ratio 0.2 moves the half-way point to 20 %",
         {{pf::Color::blackColor(), 0, 0.2}, {pf::Color::whiteColor(), 1}},
         {0, 0.2, 1}},
        {"three stops give five, the last ratio unused",
         {{pf::Color::redColor(), 0.2, 0.5},
          {pf::Color::greenColor(), 0.6, 0.25},
          {pf::Color::blueColor(), 1.0, 0.9}},
         {0.2, 0.4, 0.6, 0.7, 1.0}},
        {"one stop is one drawn stop", {{pf::Color::redColor(), 0.4, 0.1}}, {0.4}},
        {"no stops draw none", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto gradient = gradientWithStops(row.stops);
        const KRVGradient::ColorStops& stops = gradient->cgGradientRef();
        ASSERT_EQ(stops.size(), row.locations.size());
        // The small tolerance allows for rounding in sums such as 0.2 + 0.5 * 0.4. The sizes were
        // asserted before, so the index is valid in both lists.
        for (qsizetype i = 0; i < stops.size(); ++i)
            EXPECT_NEAR(stops[i].location, row.locations[i], 1e-15) << i;
    }
    const auto three = gradientWithStops(rows[1].stops);
    // The ratio moves a midpoint but does not change its colour. Drawn stop 3 sits a quarter of
    // the way from green to blue, yet its colour is still the even mix (0, 0.5, 0.5).
    expectColorNear(three->cgGradientRef()[1].color, pf::Color(0.5, 0.5, 0, 1));
    expectColorNear(three->cgGradientRef()[3].color, pf::Color(0, 0.5, 0.5, 1));
}

// gradient() leaves ratios out: the 0.2 on the red stop has no effect on the result. ColorStop
// takes the location first and the colour second, the other way round from Stop.
TEST(Gradient, PlainStopsHaveNoMidpoints)
{
    const auto gradient =
        gradientWithStops({{pf::Color::redColor(), 0.1, 0.2}, {pf::Color::blueColor(), 0.9}});
    const KRVGradient::ColorStops& stops = gradient->gradient();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0], (KRVGradient::ColorStop{0.1, pf::Color::redColor()}));
    EXPECT_EQ(stops[1], (KRVGradient::ColorStop{0.9, pf::Color::blueColor()}));
}

// A cleared cache can't be seen directly, so each row makes it visible. The cache is filled from
// two stops, four stops are slipped in behind it, and then the row's change runs. If the next read
// still gives three drawn stops, the old cache survived; another count means it was rebuilt from
// the new list.
TEST(Gradient, StopChangesDropTheDrawnStopsAndThePatternImageDoesNot)
{
    struct Row {
        const char* name;
        std::function<void(KRVGradient&)> change;
        // True when the change must clear the drawn stops. A new setter that affects drawing
        // belongs in this table with true, or stale colours could stay on screen unnoticed.
        bool drops;
    };
    // The row that sets the same stop colour shows that setGColor() clears without first checking
    // whether the value differs.
    const Row rows[] = {
        {"stop location", [](KRVGradient& g) { g.values()[0]->setLocation(0.1); }, true},
        {"stop ratio", [](KRVGradient& g) { g.values()[0]->setRatio(0.3); }, true},
        {"same stop colour",
         [](KRVGradient& g) { g.values()[0]->setGColor(g.values()[0]->gColor()); }, true},
        {"stop colour text",
         [](KRVGradient& g) { g.values()[1]->setGColorValue("( 1.00, 0.00, 0.00, 1.00 )"); }, true},
        {"type", [](KRVGradient& g) { g.setGradientType(1); }, true},
        {"angle", [](KRVGradient& g) { g.setLinerAngle(30); }, true},
        {"alpha", [](KRVGradient& g) { g.setGradientAlpha(0.5); }, true},
        {"centre", [](KRVGradient& g) { g.setRPositionX(0.5); }, true},
        {"pattern scale", [](KRVGradient& g) { g.setPatternScale(2); }, true},
        {"pattern rotation", [](KRVGradient& g) { g.setPatternRotation(2); }, true},
        {"pattern alpha", [](KRVGradient& g) { g.setPatternAlpha(0.2); }, true},
        {"overlap", [](KRVGradient& g) { g.setPatternOverlapped(true); }, true},
        {"inserted stop",
         [](KRVGradient& g) {
             // The new stop has no owner here, so the clearing has to come from the list operation
             // itself and not from the stop. The same holds for the replaced stop below.
             g.insertObjectInValuesAtIndex(
                 KRVGradientValue::gradientWithColor(pf::Color::redColor(), 0.5), 1);
         },
         true},
        {"removed stop", [](KRVGradient& g) { g.removeObjectFromValuesAtIndex(0); }, true},
        {"replaced stop",
         [](KRVGradient& g) {
             g.replaceObjectInValuesAtIndex(
                 0, KRVGradientValue::gradientWithColor(pf::Color::redColor(), 0));
         },
         true},
        {"pattern image", [](KRVGradient& g) { g.setPatternImage(checkerTile()); }, false},
        {"detail", [](KRVGradient& g) { g.setIsDetail(true); }, false},
        {"start point",
         [](KRVGradient& g) {
             g.setSPoint({1, 2});
         },
         false},
        {"option", [](KRVGradient& g) { g.setOption(3); }, false},
        {"sorting", [](KRVGradient& g) { g.sortGradientValues(); }, false},
        {"a stop list as a whole", [](KRVGradient& g) { g.setValues(g.values()); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto gradient = KRVGradient::make();
        ASSERT_EQ(gradient->cgGradientRef().size(), 3);
        // Four stops put in place without clearing: the cache still holds the old three
        // drawn stops until something clears it.
        KRVGradient::Values four;
        // Rows that change a stop reach the gradient's cache through the owner link, so it is set
        // by hand before the list goes in. Without it, setLocation() or setRatio() would have no
        // gradient to tell.
        for (double location : {0.0, 0.25, 0.5, 1.0}) {
            four.append(KRVGradientValue::gradientWithColor(pf::Color::redColor(), location));
            four.last()->setOGradient(gradient);
        }
        gradient->setValues(four);
        // Confirms that setValues() left the old cache in place. If it cleared, every row would
        // look as if its change had done so.
        ASSERT_EQ(gradient->cgGradientRef().size(), 3);
        row.change(*gradient);
        // A rebuild gives 7 drawn stops from the four, 9 after the insertion and 5 after the
        // removal. None of these is 3, so the count tells a rebuilt cache from a kept one.
        EXPECT_EQ(gradient->cgGradientRef().size() != 3, row.drops);
    }
}

// A QImage's cacheKey() stays the same for copies that share its data and differs for a newly made
// image. That makes it a way to tell a kept thumbnail from a redrawn one without comparing pixels.
TEST(Gradient, CachesAreBuiltOnceAndClearedByStopChanges)
{
    const auto gradient = KRVGradient::make();
    const QImage thumbnail = gradient->gradientImage();
    EXPECT_EQ(thumbnail.size(), QSize(26, 26));
    // Kept while nothing changes: the same image comes back.
    EXPECT_EQ(gradient->gradientImage().cacheKey(), thumbnail.cacheKey());
    const KRVGradient::ColorStops* drawn = &gradient->cgGradientRef();
    EXPECT_EQ(&gradient->cgGradientRef(), drawn);

    // A stop move is seen by the next build.
    gradient->values()[0]->setRatio(0.25);
    // The midpoint is now 0 + 0.25 * (1 - 0), which binary floating point holds exactly, so no
    // tolerance is needed.
    EXPECT_EQ(gradient->cgGradientRef()[1].location, 0.25);
    EXPECT_NE(gradient->gradientImage().cacheKey(), thumbnail.cacheKey())
        << "a colour gradient's thumbnail goes with its plain stops";

    // The pattern image does not clear: the old drawn stops stay.
    gradient->setPatternImage(checkerTile());
    EXPECT_EQ(gradient->cgGradientRef()[1].location, 0.25);
    gradient->values()[0]->setRatio(0.75);
    EXPECT_EQ(gradient->cgGradientRef()[1].location, 0.75);
}

// A pattern's thumbnail follows different rules from a colour gradient's. setPatternScale() clears
// the drawn stops, as the table above shows, but the thumbnail made from the pattern image stays
// the same image.
TEST(Gradient, PatternThumbnailSurvivesClearingTheCaches)
{
    const auto gradient = KRVGradient::make();
    gradient->setGradientType(KRVGradient::Pattern);
    gradient->setPatternImage(checkerTile());
    // The key is taken after both the type and the image are set, so it belongs to the pattern's
    // thumbnail and not to that of the default linear gradient.
    const qint64 key = gradient->gradientImage().cacheKey();
    gradient->clearCacheValue();
    EXPECT_EQ(gradient->gradientImage().cacheKey(), key);
    gradient->setPatternScale(3);
    EXPECT_EQ(gradient->gradientImage().cacheKey(), key);
}

// Columns and rows run from 0 to 25, so 13 is next to the middle. The limits leave room because a
// pixel's centre is not at the very end of the ramp: the leftmost centre lies about 0.5 / 26, or
// 0.02, along it, which is near 5 of 255 and not 0.
TEST(Gradient, ThumbnailShowsTheKind)
{
    const auto linear = KRVGradient::make();
    const QImage image = linear->gradientImage();
    // Black on the left, white on the right.
    EXPECT_LT(qRed(image.pixel(0, 13)), 30);
    EXPECT_GT(qRed(image.pixel(25, 13)), 225);

    const auto radial = KRVGradient::make();
    radial->setGradientType(KRVGradient::Radial);
    const QImage round = radial->gradientImage();
    // The first stop is drawn at the centre and the last one outwards, so the middle is black and
    // the corner is close to white.
    EXPECT_LT(qRed(round.pixel(13, 13)), 30);
    EXPECT_GT(qRed(round.pixel(0, 0)), 200);

    const auto pattern = KRVGradient::make();
    pattern->setGradientType(KRVGradient::Pattern);
    EXPECT_EQ(qAlpha(pattern->gradientImage().pixel(13, 13)), 0) << "no image, blank";
    // setGradientType() takes a number that matches no known kind. Drawing must then give a
    // transparent thumbnail, not fail or fall back to a linear ramp.
    pattern->setGradientType(7);
    EXPECT_EQ(qAlpha(pattern->gradientImage().pixel(13, 13)), 0) << "other kinds, blank";
}

// Sets fields well away from their defaults, so that one the copy fails to carry over can be told
// from one it copied. The later checks separate what is copied, such as option, from what starts
// afresh, such as times.
TEST(Gradient, StopsOfACopyBelongToTheCopy)
{
    const auto source = KRVGradient::make();
    source->setGradientType(KRVGradient::Radial);
    source->setRPosition({0.5, -0.5});
    source->setPatternImage(checkerTile());
    source->setIsDetail(true);
    source->setSPoint({1, 2});
    source->setEPoint({3, 4});
    source->setSRadius(5);
    source->setERadius(6);
    source->setOption(9);
    source->setTimes(4);
    source->setSvgName("g1");
    // The manager is a local object and the gradient is given only its address, so the copy is
    // expected to hold that same address and not a manager of its own.
    KRVGradientManager manager;
    source->setManager(&manager);

    const auto copy = source->copy();
    ASSERT_EQ(copy->countOfValues(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        // The stops must be new objects owned by the copy. Shared stops would let an edit of one
        // gradient alter the other and clear the wrong caches.
        EXPECT_NE(copy->values()[i], source->values()[i]);
        EXPECT_EQ(copy->values()[i]->oGradient(), copy);
    }
    EXPECT_TRUE(copy->isEqualTo(*source));
    EXPECT_EQ(copy->manager(), &manager);
    EXPECT_EQ(copy->patternImage(), source->patternImage());
    EXPECT_EQ(copy->sRadius(), 5);
    EXPECT_EQ(copy->eRadius(), 6);
    EXPECT_EQ(copy->option(), 9);
    EXPECT_EQ(copy->times(), 0) << "transient";
    EXPECT_TRUE(copy->svgName().isEmpty()) << "transient";

    // Changing a stop of the copy leaves the source's caches alone.
    const KRVGradient::ColorStops* sourceStops = &source->cgGradientRef();
    // The location is kept as a number, because sourceStops points into storage that belongs to
    // the source and could change with a rebuild.
    const double sourceMid = (*sourceStops)[1].location;
    copy->values()[0]->setRatio(0.1);
    EXPECT_EQ(source->cgGradientRef()[1].location, sourceMid);
    EXPECT_NEAR(copy->cgGradientRef()[1].location, 0.1, 1e-15);
}

// Both coordinates are limited to -1 to 1, and setting one leaves the other as it was: 3 becomes 1
// and -7 becomes -1 while y stays at 0.75.
TEST(Gradient, RelativeCentreCoordinatesAreClamped)
{
    const auto gradient = KRVGradient::make();
    gradient->setRPosition({0.25, 0.75});
    gradient->setRPositionX(3);
    EXPECT_EQ(gradient->rPosition(), (NSPoint{1, 0.75}));
    gradient->setRPositionX(-7);
    EXPECT_EQ(gradient->rPosition(), (NSPoint{-1, 0.75}));
    gradient->setRPositionY(-0.5);
    EXPECT_EQ(gradient->rPosition(), (NSPoint{-1, -0.5}));
    gradient->setRPositionY(2);
    EXPECT_EQ(gradient->rPositionY(), 1);
}

// The stops are given from the highest location to the lowest, so list order and location order
// differ until sortGradientValues() runs.
TEST(Gradient, StopListOperations)
{
    const auto gradient = gradientWithStops({{pf::Color::whiteColor(), 1.0},
                                             {pf::Color::redColor(), 0.50000001},
                                             {pf::Color(0, 0, 0, 0.5), 0}});
    // The search allows a small difference, so 0.5 finds the stop at 0.50000001, while 0.51 is too
    // far away. The result is the position in the list as it stands, not in sorted order.
    EXPECT_EQ(gradient->indexOfObjectWithLocation(0.5), 1);
    EXPECT_EQ(gradient->indexOfObjectWithLocation(0.51), KRVNotFound);
    EXPECT_EQ(gradient->indexOfObjectWithLocation(0), 2) << "0 matches only 0";
    EXPECT_EQ(gradient->indexOfObjectWithLocation(1e-30), KRVNotFound);
    // One stop that is not opaque is enough, here the black one with alpha 0.5.
    EXPECT_TRUE(gradient->hasAlpha());
    // First means first in the list: white at location 1.0 is returned although the black stop at
    // 0 has the lowest location.
    EXPECT_EQ(gradient->firstColor(), pf::Color::whiteColor());

    gradient->sortGradientValues();
    // Sorting is by rising location, and the colours move with their stops, as the next check
    // shows.
    EXPECT_EQ(gradient->giveLocations(), (QList<double>{0, 0.50000001, 1.0}));
    EXPECT_EQ(gradient->colorArray(),
              (QList<pf::Color>{pf::Color(0, 0, 0, 0.5), pf::Color::redColor(),
                                pf::Color::whiteColor()}));

    // Out of range and null are ignored.
    gradient->insertObjectInValuesAtIndex(nullptr, 0);
    // With three stops, insertion accepts 0 to 3, where 3 appends, while removal, replacement and
    // reading accept 0 to 2. That is why 3 is ignored by the next calls but works for the
    // insertion further down.
    gradient->insertObjectInValuesAtIndex(std::make_shared<KRVGradientValue>(), 4);
    gradient->insertObjectInValuesAtIndex(std::make_shared<KRVGradientValue>(), -1);
    gradient->removeObjectFromValuesAtIndex(3);
    gradient->replaceObjectInValuesAtIndex(3, std::make_shared<KRVGradientValue>());
    EXPECT_EQ(gradient->countOfValues(), 3);
    EXPECT_FALSE(gradient->objectInValuesAtIndex(3));
    gradient->insertObjectInValuesAtIndex(std::make_shared<KRVGradientValue>(), 3);
    EXPECT_EQ(gradient->countOfValues(), 4);
    // The mutators leave the owner to the caller.
    EXPECT_FALSE(gradient->objectInValuesAtIndex(3)->oGradient());
}

// Stops are compared pair by pair in list order until the shorter list ends, whichever side it is
// on. The red stop comes last in its list although its location is 0.5, so it is the one without a
// partner.
TEST(GradientEquality, OnlyTheShorterStopListIsCompared)
{
    const auto two = KRVGradient::make();
    const auto three = gradientWithStops(
        {{pf::Color::blackColor(), 0}, {pf::Color::whiteColor(), 1}, {pf::Color::redColor(), 0.5}});
    EXPECT_TRUE(two->isEqualTo(*three));
    EXPECT_TRUE(three->isEqualTo(*two));
    const auto other =
        gradientWithStops({{pf::Color::blackColor(), 0}, {pf::Color::redColor(), 1}});
    // The locations agree, but the second pair has white against red, so one differing colour is
    // enough.
    EXPECT_FALSE(two->isEqualTo(*other));
    // The ratio is not compared.
    const auto ratio =
        gradientWithStops({{pf::Color::blackColor(), 0, 0.1}, {pf::Color::whiteColor(), 1}});
    EXPECT_TRUE(two->isEqualTo(*ratio));
}

// The kind decides which fields count, and each row has one gradient changed by receiver and the
// other by other. Fields that a kind does not use may differ without making the two unequal.
TEST(GradientEquality, ByKind)
{
    struct Row {
        const char* name;
        // Applied to the gradient on which isEqualTo() is called. The sides can't be swapped
        // freely, since the detail flag is read from this one alone.
        std::function<void(KRVGradient&)> receiver;
        std::function<void(KRVGradient&)> other;
        bool equal;
    };
    const auto none = [](KRVGradient&) {};
    const Row rows[] = {
        {"defaults", none, none, true},
        {"types differ", none, [](KRVGradient& g) { g.setGradientType(1); }, false},
        {"same negative angle", [](KRVGradient& g) { g.setLinerAngle(-30); },
         [](KRVGradient& g) { g.setLinerAngle(-30); }, false},
        {"angle 0 against a tiny angle", none, [](KRVGradient& g) { g.setLinerAngle(1e-30); },
         false},
        {"angle within float epsilon", [](KRVGradient& g) { g.setLinerAngle(90); },
         [](KRVGradient& g) { g.setLinerAngle(90 * (1 + 1e-8)); }, true},
        {"alpha differs", none, [](KRVGradient& g) { g.setGradientAlpha(0.5); }, false},
        {"linear detail compares points and option, not angle",
         [](KRVGradient& g) {
             g.setIsDetail(true);
             g.setSPoint({1, 2});
         },
         [](KRVGradient& g) {
             // This side has no detail flag and an angle of 45 against 0, yet the two are equal:
             // the receiver's flag switches the comparison from the angle to the points.
             g.setSPoint({1, 2});
             g.setLinerAngle(45);
         },
         true},
        {"linear detail with another option", [](KRVGradient& g) { g.setIsDetail(true); },
         [](KRVGradient& g) { g.setOption(1); }, false},
        {"only the receiver's detail flag counts", none,
         [](KRVGradient& g) {
             // The reverse case: the receiver has no flag, so the angles are compared, both 0, and
             // the start point (5, 5) is not looked at.
             g.setIsDetail(true);
             g.setSPoint({5, 5});
         },
         true},
        {"radial centres", [](KRVGradient& g) { g.setGradientType(1); },
         [](KRVGradient& g) {
             // A radial gradient without detail is compared by its relative centre, here (0, 0)
             // against (0.5, 0).
             g.setGradientType(1);
             g.setRPosition({0.5, 0});
         },
         false},
        {"radial ignores angle", [](KRVGradient& g) { g.setGradientType(1); },
         [](KRVGradient& g) {
             g.setGradientType(1);
             g.setLinerAngle(40);
         },
         true},
        {"radial detail radii",
         [](KRVGradient& g) {
             g.setGradientType(1);
             g.setIsDetail(true);
             g.setSRadius(2);
             g.setERadius(4);
         },
         [](KRVGradient& g) {
             // The start radii match, so the end radii alone, 4 against 4.5, make the two unequal.
             g.setGradientType(1);
             g.setSRadius(2);
             g.setERadius(4.5);
         },
         false},
        {"patterns with other images",
         [](KRVGradient& g) {
             g.setGradientType(2);
             g.setPatternImage(checkerTile());
         },
         [](KRVGradient& g) {
             // The images differ in size, 4 by 3 against 2 by 2, and still count as equal, so
             // equality can't be used to notice a changed pattern image.
             g.setGradientType(2);
             g.setPatternImage(QImage(2, 2, QImage::Format_ARGB32));
         },
         true},
        {"patterns with another overlap", [](KRVGradient& g) { g.setGradientType(2); },
         [](KRVGradient& g) {
             g.setGradientType(2);
             g.setPatternOverlapped(true);
         },
         false},
        {"patterns with another scale", [](KRVGradient& g) { g.setGradientType(2); },
         [](KRVGradient& g) {
             // The scale is compared exactly: a difference of 1e-9 is enough, whereas the angle
             // above tolerates a relative difference of 1e-8.
             g.setGradientType(2);
             g.setPatternScale(1 + 1e-9);
         },
         false},
        {"other kinds compare their stops only", [](KRVGradient& g) { g.setGradientType(5); },
         [](KRVGradient& g) {
             g.setGradientType(5);
             g.setLinerAngle(10);
             g.setRPosition({1, 1});
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = KRVGradient::make();
        const auto b = KRVGradient::make();
        row.receiver(*a);
        row.other(*b);
        EXPECT_EQ(a->isEqualTo(*b), row.equal);
    }
}

// An empty fill, a plain colour and a fill with a null gradient pointer are all unequal and must
// not crash. Two separately made gradients are equal as fills, since content is compared and not
// identity.
TEST(GradientEquality, AsAFill)
{
    const auto gradient = KRVGradient::make();
    EXPECT_FALSE(gradient->isEqualToColor(KRVFill()));
    EXPECT_FALSE(gradient->isEqualToColor(KRVFill(pf::Color::blackColor())));
    EXPECT_FALSE(gradient->isEqualToColor(KRVFill(std::shared_ptr<KRVGradient>())));
    EXPECT_TRUE(gradient->isEqualToColor(KRVFill(KRVGradient::make())));
}

TEST(GradientArchive, SixteenElementsWithFloatsAndTheNotFoundMarker)
{
    const auto gradient = KRVGradient::make();
    // 0.1 has no exact float form; stored as one it becomes about 0.1000000015. That is why the
    // script below wants a value within 1e-7 of 0.1 but not equal to it.
    gradient->setLinerAngle(0.1);
    const QVariantList array = gradient->arrayOfArchiveGradient();
    ASSERT_EQ(array.size(), 16);
    EXPECT_EQ(array[2].typeId(), QMetaType::Float);
    EXPECT_EQ(array[3].typeId(), QMetaType::Float);
    EXPECT_EQ(array[4].toString(), QStringLiteral("{0, 0}"));
    // Without a pattern image, element 5 holds a marker, the largest signed 64-bit number, instead
    // of being left out. Readers find fields by position, so a missing element would shift all
    // those after it.
    EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(array[5]));
    EXPECT_EQ(array[9].typeId(), QMetaType::Bool);
    // Element 0 is the list of stops, and a stop is an array of colour text, location and ratio.
    // The text has two decimals per component, so finer colour steps are not kept.
    const QVariantList stop = array[0].toList().at(0).toList();
    ASSERT_EQ(stop.size(), 3);
    EXPECT_EQ(stop[0].toString(), QStringLiteral("( 0.00, 0.00, 0.00, 1.00 )"));
    EXPECT_EQ(stop[1].typeId(), QMetaType::Float);

    // Python's plistlib reads the data form: reals, the marker, booleans, strings.
    EXPECT_TRUE(tralm::test::plistlibAccepts(gradient->gradientData(), QStringLiteral(R"(
assert len(a) == 16, a
assert a[0][1][0] == '( 1.00, 1.00, 1.00, 1.00 )', a[0]
assert a[0][1][1] == 1.0 and a[0][0][2] == 0.5, a[0]
assert a[1] == 0
assert abs(a[2] - 0.1) < 1e-7 and a[2] != 0.1, a[2]
assert a[4] == '{0, 0}' and a[11] == '{0, 0}' and a[12] == '{0, 0}'
assert a[5] == 2**63 - 1, a[5]
assert a[9] is False and a[10] is False
assert a[15] == 0
)")));
}

// Fields get different values, many of them with no exact float form, so both a mix-up of
// positions and a missing conversion would show. The expected numbers are therefore written as
// double(0.1f) and not 0.1.
TEST(GradientArchive, RoundTripKeepsEverythingToSinglePrecision)
{
    const auto source = gradientWithStops(
        {{pf::Color(0.1, 0.2, 0.3, 0.4), 0.1, 0.3}, {pf::Color::whiteColor(), 0.9, 0.7}});
    source->setGradientType(1);
    source->setLinerAngle(33.3);
    source->setGradientAlpha(0.7);
    source->setRPosition({0.25, -0.5});
    source->setPatternScale(1.1);
    source->setPatternRotation(12.3);
    source->setPatternAlpha(0.3);
    source->setPatternOverlapped(true);
    source->setIsDetail(true);
    source->setSPoint({1.5, -2.25});
    source->setEPoint({10, 20});
    source->setSRadius(0.1);
    source->setERadius(7.7);
    source->setOption(-3);

    KRVGradientManager manager;
    const auto back =
        KRVGradient::unArchiveGradientFromArray(source->arrayOfArchiveGradient(), &manager);
    EXPECT_EQ(back->manager(), &manager);
    ASSERT_EQ(back->countOfValues(), 2);
    EXPECT_EQ(back->values()[0]->oGradient(), back);
    EXPECT_EQ(back->values()[0]->location(), double(0.1f));
    EXPECT_EQ(back->values()[0]->ratio(), double(0.3f));
    EXPECT_EQ(back->values()[1]->ratio(), double(0.7f));
    EXPECT_EQ(back->gradientType(), 1u);
    EXPECT_EQ(back->linerAngle(), double(33.3f));
    // Proves that the value really was narrowed: 33.3 comes back as about 33.2999992.
    EXPECT_NE(back->linerAngle(), 33.3);
    EXPECT_EQ(back->gradientAlpha(), double(0.7f));
    EXPECT_EQ(back->rPosition(), (NSPoint{0.25, -0.5}));
    EXPECT_EQ(back->patternScale(), double(1.1f));
    EXPECT_EQ(back->patternRotation(), double(12.3f));
    EXPECT_EQ(back->patternAlpha(), double(0.3f));
    EXPECT_TRUE(back->patternOverlapped());
    EXPECT_TRUE(back->isDetail());
    // Points travel as text, and these coordinates have exact binary forms, so they come back
    // unchanged.
    EXPECT_EQ(back->sPoint(), (NSPoint{1.5, -2.25}));
    EXPECT_EQ(back->ePoint(), (NSPoint{10, 20}));
    EXPECT_EQ(back->sRadius(), double(0.1f));
    EXPECT_EQ(back->eRadius(), double(7.7f));
    EXPECT_EQ(back->option(), -3);
    EXPECT_TRUE(back->patternImage().isNull());
}

// Covers both steps: element 5 must hold bytes with one of the two TIFF byte-order marks, and
// reading them back must give the same size and colour. gradientFromData() takes no manager and
// uses the one of the shared app delegate.
TEST(GradientArchive, PatternImageTravelsAsTiff)
{
    const auto source = KRVGradient::make();
    source->setGradientType(2);
    source->setPatternImage(checkerTile());
    const QVariantList array = source->arrayOfArchiveGradient();
    ASSERT_EQ(array[5].typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(array[5].toByteArray().startsWith("II*") || array[5].toByteArray().startsWith("MM"))
        << "TIFF data";
    const auto back = KRVGradient::gradientFromData(source->gradientData());
    ASSERT_FALSE(back->patternImage().isNull());
    EXPECT_EQ(back->patternImage().size(), QSize(4, 3));
    EXPECT_EQ(back->patternImage().pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back->manager(), &KRVAppDelegate::sharedAppDelegate().gradientManager());
}

// Each row starts from a proper archive and changes element 5 alone, so a missing image can only
// come from that element. A null manager is accepted when reading.
TEST(GradientArchive, ElementFiveGivesAnImageOnlyAsData)
{
    struct Row {
        const char* name;
        QVariant element;
    };
    const Row rows[] = {
        {"the marker", KRVArchiveNotFoundMarker()},
        {"a string", QStringLiteral("picture")},
        {"a number", qint64(5)},
        {"data that is no image", QByteArray("not an image")},
        // A few hundred bytes that would decode wider than outside pictures may be.
        {"a picture beyond the decoding bounds",
         [] {
             // One pixel over the limit on one side and a single pixel high, so the picture breaks
             // the bound while its data stays small.
             QImage wide(pf::maxDecodedImageSide + 1, 1, QImage::Format_RGB32);
             wide.fill(Qt::white);
             QString error;
             return pf::pngData(wide, error);
         }()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariantList array = KRVGradient::make()->arrayOfArchiveGradient();
        array[5] = row.element;
        EXPECT_TRUE(
            KRVGradient::unArchiveGradientFromArray(array, nullptr)->patternImage().isNull());
    }
}

// Only the ending is fixed here; the part before it may change without failing this test.
TEST(GradientArchive, DragTypeEndsInTralmGradient)
{
    EXPECT_TRUE(KRVGradient::dragType().endsWith(QStringLiteral("tralm-gradient")));
}

// A stop without a third element gets the usual ratio 0.5 and not 0, which would put the midpoint
// on top of the stop. The location 0.25 is exact as a float, so it can be compared directly.
TEST(GradientArchive, TwoElementStopsKeepRatioOneHalf)
{
    const auto stop = KRVGradientValue::unArchiveGradientValueFromArray(
        {QStringLiteral("( 1.00, 0.00, 0.00, 1.00 )"), 0.25f});
    EXPECT_EQ(stop->gColor(), pf::Color::redColor());
    EXPECT_EQ(stop->location(), 0.25);
    EXPECT_EQ(stop->ratio(), 0.5);
}

// The inputs are empty data, bytes that are no property list, and a valid property list whose root
// is not an array. The result is a usable object but not a default gradient: it lacks the black
// and white pair, and its alpha and pattern scale are 0 instead of 1.
TEST(GradientArchive, UnreadableDataGivesAGradientWithoutStopsAndZeroes)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("garbage"),
                                   tralm::test::binaryPlist(QStringLiteral("a string"))}) {
        const auto gradient = KRVGradient::gradientFromData(data);
        EXPECT_EQ(gradient->countOfValues(), 0);
        EXPECT_EQ(gradient->gradientAlpha(), 0);
        EXPECT_EQ(gradient->patternScale(), 0);
        EXPECT_EQ(gradient->rPosition(), NSPoint());
        EXPECT_TRUE(gradient->patternImage().isNull());
        EXPECT_FALSE(gradient->hasAlpha());
        EXPECT_TRUE(gradient->cgGradientRef().isEmpty());
    }
}

// In the stop list, an entry that is not an array is skipped, so one stop remains of two. Numbers
// given as text are still read, "0.75" as a location and "1" as the type, and elements beyond the
// end of the array become 0 or false.
TEST(GradientArchive, ShortArraysAndWrongKindsReadAsNil)
{
    const auto gradient = KRVGradient::unArchiveGradientFromArray(
        {QVariant(QVariantList{QStringLiteral("not a stop"),
                               QVariant(QVariantList{QStringLiteral("( 0.00, 1.00, 0.00, 1.00 )"),
                                                     QStringLiteral("0.75")})}),
         QStringLiteral("1")},
        nullptr);
    ASSERT_EQ(gradient->countOfValues(), 1);
    EXPECT_EQ(gradient->values()[0]->gColor(), pf::Color::greenColor());
    EXPECT_EQ(gradient->values()[0]->location(), 0.75);
    EXPECT_EQ(gradient->gradientType(), 1u);
    EXPECT_EQ(gradient->linerAngle(), 0);
    EXPECT_FALSE(gradient->patternOverlapped());
}

TEST(GradientArchive, NonFiniteNumbersInTheDataDoNotCrashDrawing)
{
    QVariantList array = KRVGradient::make()->arrayOfArchiveGradient();
    // Element 2 is the linear angle. Together with the infinite stop location below, it puts
    // values that are not finite into both the stops and the direction.
    array[2] = std::numeric_limits<float>::quiet_NaN();
    array[0] = QVariantList{QVariant(
        QVariantList{QStringLiteral("( 1, 0, 0, 1 )"), std::numeric_limits<float>::infinity()})};
    const auto gradient = KRVGradient::unArchiveGradientFromArray(array, nullptr);
    // A single stop has no gap to its right, so no midpoint is computed. The thumbnail call that
    // follows only has to return; its pixels are not checked.
    EXPECT_EQ(gradient->cgGradientRef().size(), 1);
    (void)gradient->gradientImage();
}
