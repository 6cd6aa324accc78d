#include "CurvesTestSupport.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "scripting/KRVScriptCommand.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

QVariantList coordinateList(std::initializer_list<double> values)
{
    QVariantList list;
    for (const double v : values)
        list << v;
    return list;
}

} // namespace

TEST(CoordinateLists, AnchorListsRoundTripOpenAndClosedWithACurve)
{
    const auto make = [] {
        auto curves = std::make_shared<KRVCurves>();
        curves->appendAnchor(anchor({0, 0}, {0, 0}, {1, 1}));
        curves->appendAnchor(anchor({2, 1}, {3, 0}, {4, -1}));
        curves->appendAnchor(anchor({5, 1}, {6, 0}, {7, -1}));
        return curves;
    };
    struct Row {
        const char* name;
        bool closed;
        long numbers;
        unsigned long anchorsBack;
    } rows[] = {
        {"open", false, 7, 3},
        {"closed with a curve", true, 10, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto curves = make();
        curves->setIsSmoothEnd(row.closed);
        const QVariantList xs = curves->coordinatesAtX(true);
        const QVariantList ys = curves->coordinatesAtX(false);
        EXPECT_EQ(xs.size(), row.numbers);
        EXPECT_EQ(ys.size(), row.numbers);

        KRVCurves back;
        ASSERT_TRUE(back.setScriptingAnchorsFromxCoordinate(xs, ys));
        ASSERT_EQ(back.count(), row.anchorsBack);
        for (unsigned long i = 0; i < curves->count(); ++i) {
            SCOPED_TRACE(i);
            expectPoint(back.anchorAtIndex(i)->curveToPoint(),
                        curves->anchorAtIndex(i)->curveToPoint());
        }
        expectPoint(back.anchorAtIndex(1)->control1Point(), KRVMakePoint(2, 1));
        expectPoint(back.anchorAtIndex(1)->control2Point(), KRVMakePoint(4, -1));
        if (row.closed)
            expectPoint(back.anchorAtIndex(3)->curveToPoint(), KRVMakePoint(0, 0));
    }

    // One anchor: its point and outgoing control point.
    KRVCurves one;
    one.appendAnchor(anchor({0, 0}, {1, 2}, {3, 4}));
    EXPECT_EQ(one.coordinatesAtX(true), coordinateList({1, 3}));
    KRVCurves oneBack;
    ASSERT_TRUE(
        oneBack.setScriptingAnchorsFromxCoordinate(coordinateList({1, 3}), coordinateList({2, 4})));
    ASSERT_EQ(oneBack.count(), 1u);
    expectPoint(oneBack.anchorAtIndex(0)->control2Point(), KRVMakePoint(3, 4));
    EXPECT_TRUE(KRVCurves().coordinatesAtX(true).isEmpty());
}

TEST(CoordinateLists, ListsOutsideTheFormAreRefusedWholeWithoutReadingPastThem)
{
    struct Row {
        const char* name;
        QVariantList xs;
        QVariantList ys;
    } rows[] = {
        {"a y list shorter than the x list", coordinateList({0, 1, 2, 3, 4, 5, 6}),
         coordinateList({0, 1, 2})},
        {"one number", coordinateList({1}), coordinateList({1})},
        {"three numbers", coordinateList({1, 2, 3}), coordinateList({1, 2, 3})},
        {"five numbers", coordinateList({1, 2, 3, 4, 5}), coordinateList({1, 2, 3, 4, 5})},
        {"eight numbers", coordinateList({1, 2, 3, 4, 5, 6, 7, 8}),
         coordinateList({1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVScriptCommand command(QStringLiteral("make"));
        KRVScriptCommand::RunningScope running(command);
        KRVCurves curves;
        EXPECT_FALSE(curves.setScriptingAnchorsFromxCoordinate(row.xs, row.ys));
        EXPECT_EQ(curves.count(), 0u);
        EXPECT_EQ(command.scriptErrorNumber(), -10008);
    }

    KRVScriptCommand command(QStringLiteral("make"));
    KRVScriptCommand::RunningScope running(command);
    KRVVertexes vertexes;
    EXPECT_FALSE(
        vertexes.setScriptingPointsFromxCoordinate(coordinateList({1, 2, 3}), coordinateList({1})));
    EXPECT_EQ(vertexes.count(), 0u);
    EXPECT_EQ(command.scriptErrorNumber(), -10008);
    EXPECT_TRUE(
        vertexes.setScriptingPointsFromxCoordinate(coordinateList({1, 2}), coordinateList({3, 4})));
    ASSERT_EQ(vertexes.count(), 2u);
    expectPoint(vertexes.pointAtIndex(1), KRVMakePoint(2, 4));
}
