#include "CreationTestSupport.h"
#include "commands/create/KRVCreateInsulatorByMouseCommand.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using creationtest::CreationDocument;
using InsulatorCommand = KRVCreateInsulatorByMouseCommand;

struct InsulatorTool {
    InsulatorTool(double height, double pitch, double radius, long index)
    {
        InsulatorCommand::setInsulatorHeight(height);
        InsulatorCommand::setInsulatorPitch(pitch);
        InsulatorCommand::setInsulatorRadius(radius);
        InsulatorCommand::setInsulatorIndex(index);
    }
    // A band from the start to the end, and its wave; none when nothing was added.
    std::shared_ptr<KRVSpline> draw(KRVPoint start, KRVPoint end)
    {
        doc.move(end);
        doc.click(end);
        doc.run(*tool, start);
        return creationtest::onlyShape<KRVSpline>(doc);
    }

    creationtest::PanelValuesKept kept{"insHeight", "insPitch", "insRadius", "insulatorIndex"};
    CreationDocument doc;
    std::shared_ptr<InsulatorCommand> tool = std::make_shared<InsulatorCommand>();
};

KRVPoint pointAt(const KRVSpline& wave, unsigned long i)
{
    return wave.outCurve()->anchorAtIndex(i)->curveToPoint();
}

TEST(InsulatorToolTest, TheWaveTouchesTheEdgesWithArcsJoinedByTangents)
{
    // The picked points on the second edge: the wave's frame is the section's.
    InsulatorTool fixture(50, 10, 8, 2);
    const auto wave = fixture.draw({0, 0, 0}, {100, 0, 0});
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->shapeCondition(), 32u);
    EXPECT_FALSE(wave->outCurve()->isPathClosed());
    const KRVCurves& curve = *wave->outCurve();
    ASSERT_GE(curve.count(), 4u);
    // B0 on the second edge, B3 where the arc about (0, R) leaves toward circle B, B4 where
    // the tangent reaches circle B about (P, H - R), B7 on the first edge.
    const KRVPoint touch = pointAt(*wave, 0), leave = pointAt(*wave, 1), arrive = pointAt(*wave, 2),
                   top = pointAt(*wave, 3);
    expectPoint(touch, {0, 0, 0});
    expectPoint(top, {10, 50, 0});
    const KRVPoint a{0, 8, 0}, b{10, 42, 0};
    EXPECT_NEAR(KRVDistanceBetweenPoints(leave, a), 8, 1e-9);
    EXPECT_NEAR(KRVDistanceBetweenPoints(arrive, b), 8, 1e-9);
    // The straight piece is square to both radii: a crossing tangent.
    const double dx = arrive.x - leave.x, dy = arrive.y - leave.y;
    EXPECT_NEAR(dx * (leave.x - a.x) + dy * (leave.y - a.y), 0, 1e-6);
    EXPECT_NEAR(dx * (arrive.x - b.x) + dy * (arrive.y - b.y), 0, 1e-6);
    // With 50, 10 and 8 each arc sweeps about 100.4 degrees.
    EXPECT_NEAR(KRVNormalizeAngle(KRVAngleOfLine(a, leave) - 270), 100.4, 0.1);
}

TEST(InsulatorToolTest, EveryPitchAlongTheBandAddsAHalfPeriod)
{
    const struct {
        const char* name;
        long index;
        KRVPoint end;
        unsigned long halfPeriods;
        KRVPoint first, last;
    } rows[] = {
        {"100 long: 11 half-periods ending 10 beyond, on the first edge",
         2,
         {100, 0, 0},
         11,
         {0, 0, 0},
         {110, 50, 0}},
        {"shorter than the pitch: one, from the second edge to the first",
         2,
         {5, 0, 0},
         1,
         {0, 0, 0},
         {10, 50, 0}},
        {"20 long: three, the last ending on the first edge again",
         2,
         {20, 0, 0},
         3,
         {0, 0, 0},
         {30, 50, 0}},
        {"picked on the first edge: the wave still starts on the second, below",
         0,
         {100, 0, 0},
         11,
         {0, -50, 0},
         {110, 0, 0}},
        {"drawn upwards: the wave turns with the band",
         2,
         {0, 100, 0},
         11,
         {0, 0, 0},
         {-50, 110, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InsulatorTool fixture(50, 10, 8, row.index);
        // Straight from the band's edges: a band drawn on the screen is only as long as the
        // display's rounding lets it be, and a whole number of pitches is where the count
        // steps.
        fixture.tool->setOriginPoint({0, 0, 0});
        fixture.tool->setDoubleLineEachPointsFromCurPoint(row.end, row.index);
        KRVSpline wave;
        ASSERT_TRUE(fixture.tool->appendCurvesToSpline(wave));
        const KRVCurves& curve = *wave.outCurve();
        ASSERT_EQ(curve.count(), 1 + 3 * row.halfPeriods);
        expectPoint(pointAt(wave, 0), row.first);
        expectPoint(pointAt(wave, curve.lastIndex()), row.last);
    }
}

// Regression: the pitch need only be above 0, and a tiny one asked for hundreds of millions
// of half-periods: the program hung.
TEST(InsulatorToolTest, AWaveOfTooManyHalfPeriodsIsRefused)
{
    InsulatorTool fixture(50, 0.001, 0.0005, 1);
    commandtest::BeepCounter beeps;
    EXPECT_FALSE(fixture.draw({0, 0, 0}, {1000, 0, 0}));
    EXPECT_EQ(beeps.beeps, 1);
    creationtest::expectEnding(fixture.doc, pf::CursorStack::depth(), false);
}

TEST(InsulatorToolTest, ABandWithoutSizeAddsNothing)
{
    InsulatorTool fixture(50, 10, 8, 1);
    EXPECT_FALSE(fixture.draw({0, 0, 0}, {0, 0, 0}));
    creationtest::expectEnding(fixture.doc, pf::CursorStack::depth(), false);
}

TEST(InsulatorToolTest, TheFieldsRefuseValuesThatGiveNoWave)
{
    const struct {
        const char* name;
        const char* key;
        const char* typed;
        double height, pitch, radius; // before typing
        bool accepted;
    } rows[] = {
        {"a radius equal to the pitch", "insRadius", "10", 50, 10, 8, true},
        {"a radius above the pitch", "insRadius", "10.1", 50, 10, 8, false},
        {"circles too close for a crossing tangent", "insHeight", "30", 50, 10, 10, false},
        {"a height of 0", "insHeight", "0", 50, 10, 8, false},
        {"a height above 10000", "insHeight", "10001", 50, 10, 8, false},
        {"a height of 10000", "insHeight", "10000", 50, 10, 8, true},
        {"a pitch above 5000", "insPitch", "5001", 50, 10, 8, false},
        {"a negative radius", "insRadius", "-1", 50, 10, 8, false},
        {"too large for a double", "insPitch", nullptr, 50, 10, 8, false},
    };
    creationtest::PanelValuesKept kept{"insHeight", "insPitch", "insRadius"};
    const auto tool = std::make_shared<InsulatorCommand>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        InsulatorCommand::setInsulatorHeight(row.height);
        InsulatorCommand::setInsulatorPitch(row.pitch);
        InsulatorCommand::setInsulatorRadius(row.radius);
        const QString key = QString::fromLatin1(row.key);
        KRVRealTextField* field = creationtest::panelField(tool, key);
        ASSERT_TRUE(field);
        const double before =
            KRVCommandViewController::sharedCommandViewController().doubleForKey(key);
        // No text stands for digits a double cannot hold.
        field->setText(row.typed ? QLatin1String(row.typed) : QString(400, u'9'));
        EXPECT_EQ(field->textShouldEndEditing(), row.accepted);
        const double after =
            KRVCommandViewController::sharedCommandViewController().doubleForKey(key);
        if (row.accepted)
            EXPECT_EQ(after, field->doubleValue());
        else
            EXPECT_EQ(after, before);
    }
}

} // namespace
