/*
 * Checks a balloon: a leader whose last vertex is the centre of a circle, with the text centred in
 * it. The tests give the vertices, set the radius and text without recording undo, then compare
 * paths, hits and text placement with numbers worked out by hand. The leader has to stop on the
 * circle, so the radius affects the leader path, the hit test and the bounds alike. Transforms,
 * drags and changes to the text's attachment are checked together with the undo step that takes
 * them back.
 */
#include "LeaderTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/AffineTransform.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using annotationtest::BalloonInSection;
using annotationtest::expectRectNear;

namespace {

// The last point a path reaches.
QPointF balloonPathEnd(const pf::BezierPath& path)
{
    // A path without a current point gives NaN, which fails every EXPECT_NEAR, so an empty path
    // cannot pass as an end at the origin.
    return path.currentPoint().value_or(QPointF(qQNaN(), qQNaN()));
}

} // namespace

TEST(Balloon, ANewBalloonCentresTheUsersTextInACircleOfTen)
{
    KRVBalloon balloon;
    EXPECT_EQ(balloon.radius(), 10);
    EXPECT_TRUE(balloon.isNumberString());
    EXPECT_EQ(balloon.stringPlacement(), 5u);
    EXPECT_TRUE(balloon.isFollowingLine());
    EXPECT_EQ(balloon.distance(), 0);

    // The first call returns a maker and the second runs it; the cast then proves that the maker
    // builds a balloon style.
    const auto style = std::dynamic_pointer_cast<KRVBalloonStyle>(balloon.styleClass()());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->styleName(), QStringLiteral("default"));
    EXPECT_EQ(style->arrow1Scale(), 1.0f);
    EXPECT_EQ(style->arrow1StyleCode(), 6);
    EXPECT_EQ(style->arrow1Position(), 1);
}

TEST(Balloon, TheLeaderEndsOnTheCircleAndTheTextSitsOnTheCentre)
{
    // The centre is (20, 0). With radius 5 the leader stops at x = 15 and the circle spans 15 to
    // 25, so the whole path covers x from 0 to 25 and y from -5 to 5.
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    fixture.quietly([](KRVBalloon& balloon) { balloon.setRadius(5); });
    KRVBalloon& balloon = *fixture.shape;

    const std::optional<pf::BezierPath> path = balloon.dimensionPath();
    ASSERT_TRUE(path);
    expectRectNear(path->bounds(), 0, -5, 25, 10);
    const std::optional<pf::BezierPath> leader = balloon.strokePath();
    ASSERT_TRUE(leader);
    expectRectNear(leader->bounds(), 0, 0, 15, 0);
    const std::optional<pf::BezierPath> circle = balloon.circlePath();
    ASSERT_TRUE(circle);
    expectRectNear(circle->bounds(), 15, -5, 10, 10);

    NSPoint origin;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    double angle = -1;
    balloon.transformPoint(origin, angle);
    EXPECT_EQ(origin.x, 20);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(angle, 0);
    // The 4 by 2 text gets its corner at minus half its size, (-2, -1), so its middle is on the
    // centre although arrangement 8 is passed.
    const NSPoint corner = balloon.drawPointFromDistance(0, {4, 2}, 8);
    EXPECT_EQ(corner.x, -2);
    EXPECT_EQ(corner.y, -1);
}

// A balloon's text is centred on the circle and upright whatever its own angle; let off its
// leader it stays so: its origin is the centre, its angle 0, its placement kept.
TEST(Balloon, LetOffItsLeaderTheTextStaysCentredOnTheCircle)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    // The angle of 30 has no effect while the text follows the leader. Once free, the text would
    // be drawn at its own angle, so letting it off must set that angle to 0 to keep the text where
    // it was.
    fixture.quietly([](KRVBalloon& balloon) {
        balloon.setNumberString(QStringLiteral("12"));
        balloon.setStringAngle(30);
    });
    KRVBalloon& balloon = *fixture.shape;
    const KRVRect drawn = balloon.currentStringBounds();
    // With empty bounds the comparison of the drawn and the free text would say nothing.
    ASSERT_GT(drawn.size.width, 0);

    balloon.setIsFollowingLineKeepingText(false);
    EXPECT_FALSE(balloon.isFollowingLine());
    EXPECT_NEAR(balloon.numOrigin().x, 20, 1e-9);
    EXPECT_NEAR(balloon.numOrigin().y, 0, 1e-9);
    EXPECT_EQ(balloon.stringAngle(), 0);
    EXPECT_EQ(balloon.stringPlacement(), 5u);
    // Origin and size are both compared, so neither a shift nor a turn of the text goes unnoticed.
    const KRVRect free = balloon.currentStringBounds();
    EXPECT_NEAR(free.origin.x, drawn.origin.x, 1e-9);
    EXPECT_NEAR(free.origin.y, drawn.origin.y, 1e-9);
    EXPECT_NEAR(free.size.width, drawn.size.width, 1e-9);
    EXPECT_NEAR(free.size.height, drawn.size.height, 1e-9);

    fixture.undoStep();
    EXPECT_TRUE(balloon.isFollowingLine());
    EXPECT_EQ(balloon.stringPlacement(), 5u) << "Undo keeps the text centred";
    // The old angle comes back although it was not visible, so undo restores the stored value and
    // not only the look.
    EXPECT_EQ(balloon.stringAngle(), 30);
}

TEST(Balloon, TheLeaderEndWhenTheLastVertexButOneLiesInTheCircle)
{
    struct Row {
        const char* name;
        KRVPoint p, c;
        QPointF end;
    };
    // In the first row the centre is only D = 2 from P with r = 5, so the end on the circle is at
    // 2 - 5 = -3, behind P. In the second the two points coincide and give no direction; the end
    // is then taken straight below, at 4 - 5 = -1.
    const Row rows[] = {
        {"inside: r − D behind P", {0, 0, 0}, {2, 0, 0}, {-3, 0}},
        {"on the centre: r below P", {4, 4, 0}, {4, 4, 0}, {4, -1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BalloonInSection fixture({row.p, row.c});
        fixture.quietly([](KRVBalloon& balloon) { balloon.setRadius(5); });
        // The shape's own leader and the one its style builds from the same vertices and radius
        // must end at the same point.
        for (const std::optional<pf::BezierPath>& leader :
             {fixture.shape->strokePath(),
              fixture.style->strokePathFromPoints(fixture.shape->vertexes().get(), 5)}) {
            ASSERT_TRUE(leader);
            EXPECT_NEAR(balloonPathEnd(*leader).x(), row.end.x(), 1e-6);
            EXPECT_NEAR(balloonPathEnd(*leader).y(), row.end.y(), 1e-6);
        }
    }
}

TEST(Balloon, AClickHitsInsideTheCircleOrNearTheLeader)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    fixture.quietly([](KRVBalloon& balloon) { balloon.setRadius(5); });
    KRVBalloon& balloon = *fixture.shape;
    struct Row {
        const char* name;
        KRVPoint point;
        bool hit;
    };
    // A point counts as inside only if it is nearer to the centre than the radius of 5; at exactly
    // 5 the circle gives no hit. The tolerance of 0.1 belongs to the leader alone. That is why
    // (25, 0) misses while (15, 0), just as far from the centre, is hit as the leader's end.
    const Row rows[] = {
        {"strictly inside", {20, 4.9, 0}, true},
        {"on the edge, far from the leader", {25, 0, 0}, false},
        {"on the edge at the top", {20, 5, 0}, false},
        {"just outside", {20, 5.0001, 0}, false},
        {"on the leader", {7, 0.05, 0}, true},
        {"on the edge where the leader meets it", {15, 0, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(balloon.isUnderPoint(row.point, 0.1), row.hit);
    }
}

TEST(Balloon, ScalingScalesTheRadiusByTheStretchAlongXAndTheTextWithIt)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    fixture.quietly([](KRVBalloon& balloon) { balloon.setRadius(5); });
    KRVBalloon& balloon = *fixture.shape;
    const double font = balloon.fontSize();
    pf::AffineTransform stretch;
    // Stretches x by 2 and leaves y alone. The radius follows x, from 5 to 10, so the circle stays
    // a circle, and the text size and arrow scale take the same factor. The centre moves from (20,
    // 0) to (40, 0).
    stretch.scaleXBy(2, 1);
    balloon.transformate(stretch, 0);
    EXPECT_NEAR(balloon.radius(), 10, 1e-9);
    EXPECT_NEAR(balloon.fontSize(), 2 * font, 1e-9);
    EXPECT_NEAR(fixture.style->arrow1Scale(), 2, 1e-6);
    shapetest::expectPointNear(fixture.points()[1], 40, 0);

    // Radius, text size, arrow scale and vertices go back in a single step; the radius returns to
    // 5 and not to 10, because the quiet setting was not recorded.
    fixture.undoStep();
    EXPECT_EQ(balloon.radius(), 5);
    EXPECT_EQ(balloon.fontSize(), font);
    EXPECT_EQ(fixture.style->arrow1Scale(), 1.0f);
    shapetest::expectPointNear(fixture.points()[1], 20, 0);

    // A radius of 0 stays 0 when stretched, and the ratio of new to old radius has no value there,
    // so the text must keep its size.
    fixture.quietly([](KRVBalloon& b) { b.setRadius(0); });
    balloon.transformate(stretch, 0);
    EXPECT_EQ(balloon.radius(), 0);
    EXPECT_EQ(balloon.fontSize(), font) << "no radius, no stretch";
}

TEST(Balloon, DraggingTheCentreTurnsTheTextAngle)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(10, 0)});
    // Nob 10 is the circle's centre. The string angle follows the leader's direction from (0, 0)
    // to the last pointer position (10, 10), which is 45 degrees.
    fixture.drag(10, {KRVMakePoint(10, 5), KRVMakePoint(10, 10)});
    shapetest::expectPointNear(fixture.points()[1], 10, 10);
    EXPECT_NEAR(fixture.shape->stringAngle(), 45, 1e-9);
    EXPECT_EQ(fixture.shape->nobAtInnerPoint(KRVMakePoint(10, 10), 2), 10u);
    // The moved vertex and the angle that followed it must come back together.
    fixture.undoStep();
    shapetest::expectPointNear(fixture.points()[1], 10, 0);
    EXPECT_EQ(fixture.shape->stringAngle(), 0);
}

TEST(Balloon, AFlatnessChangeDropsTheCachedCircle)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    // The circle has to be cached already, or the check after the notification would pass without
    // anything being dropped.
    ASSERT_TRUE(fixture.style->dimePath());
    pf::NotificationCenter::defaultCenter().post(KRVDefaultFlatnessDidChangeNotification);
    EXPECT_FALSE(fixture.style->dimePath());
}

TEST(Balloon, SetRadiusRegistersOnlyAChange)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    // 10 is the radius a new balloon has, so this sets the same value and must leave nothing to
    // undo.
    fixture.shape->setRadius(10);
    EXPECT_FALSE(fixture.stepRecorded());
    fixture.shape->setRadius(4);
    ASSERT_TRUE(fixture.stepRecorded());
    fixture.undoStep();
    EXPECT_EQ(fixture.shape->radius(), 10);
}

TEST(Balloon, KeyedFormAndCopies)
{
    BalloonInSection fixture({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    fixture.quietly([&fixture](KRVBalloon& balloon) {
        balloon.setRadius(6.5);
        balloon.setNumberString(QStringLiteral("3"));
        fixture.style->setArrow1StyleCode(2);
    });
    QString error;
    const auto read = annotationtest::keyedRoundTrip<KRVBalloon>(fixture.shape, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->radius(), 6.5);
    ASSERT_EQ(read->vertexes()->vertexes().size(), 2u);
    // The vertex list refers back to its shape, and after reading that must be the new balloon,
    // not the one written.
    EXPECT_EQ(read->vertexes()->shape(), read);
    ASSERT_TRUE(read->styleAs<KRVBalloonStyle>());
    EXPECT_EQ(read->styleAs<KRVBalloonStyle>()->arrow1StyleCode(), 2);
    EXPECT_EQ(read->styleAs<KRVBalloonStyle>()->arrow1Scale(), 1.0f);

    const auto copy = std::dynamic_pointer_cast<KRVBalloon>(fixture.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->radius(), 6.5);
    // A copy needs its own vertices and style, since shared ones would let an edit of the copy
    // change the original. The style's link back must name the copy as well.
    EXPECT_NE(copy->vertexes(), fixture.shape->vertexes());
    EXPECT_NE(copy->dimensionStyle(), fixture.shape->dimensionStyle());
    EXPECT_EQ(copy->dimensionStyle()->dimension(), copy);
}

namespace {

// A balloon written without its radius key.
class BalloonWithoutRadius : public KRVBalloon {
public:
    // Goes straight to the leader's encoder and skips the balloon's, so the radius key is not
    // written.
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // The leader's keys alone.
        KRVLeaderShape::encodeWithCoder(coder);
    }
};

} // namespace

// The radius is always written: a balloon without it is damaged, not one of no circle.
TEST(Balloon, ABalloonReadWithoutARadiusIsRefused)
{
    auto written = std::make_shared<BalloonWithoutRadius>();
    // A complete leader of two vertices, so that the radius is the only thing that can be refused.
    written->vertexes()->vertexes() = {KRVMakePoint(0, 0), KRVMakePoint(20, 0)};
    QString error;
    EXPECT_FALSE(annotationtest::keyedRoundTrip<KRVBalloon>(written, &error));
    // The text names the key, which ties the failure to the radius and not to some other error in
    // reading.
    EXPECT_EQ(error, QStringLiteral("a balloon has no \"balloon_radius\""));
}
