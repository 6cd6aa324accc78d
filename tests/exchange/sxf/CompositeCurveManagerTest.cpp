#include "SxfImportSupport.h"

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "exchange/sxf/KRVCompositeCurveManager.h"
#include "exchange/sxf/KRVSxfCurvePaths.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVManagerClasses.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

using namespace sxfimport;

namespace {

Ellipse_Arc_StructDF halfEllipse(double from, double to)
{
    Ellipse_Arc_StructDF arc{};
    arc.layer = arc.color = arc.type = arc.line_width = 1;
    arc.radius_x = 20;
    arc.radius_y = 10;
    arc.direction = 0;
    arc.start_angle = from;
    arc.end_angle = to;
    return arc;
}

Arc_StructDF quarterArc()
{
    Arc_StructDF arc{};
    arc.layer = arc.color = arc.type = arc.line_width = 1;
    arc.center_x = 10;
    arc.radius = 10;
    arc.direction = 0;
    arc.start_angle = 0;
    arc.end_angle = 90;
    return arc;
}

} // namespace

TEST(CompositeCurveManager, AFreshManagerAnswersEveryPositionWithTheDefaults)
{
    const KRVCompositeCurveManager manager;
    EXPECT_EQ(manager.count(), 1) << "the placeholder at position 0";
    for (const long i : {-1L, 0L, 1L, 5L}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(manager.isCurvesAtIndex(i));
        EXPECT_EQ(manager.strokeColorCodeAtIndex(i), -1);
        EXPECT_EQ(manager.dashCodeAtIndex(i), -1);
        EXPECT_EQ(manager.lineWidthCodeAtIndex(i), -1);
        EXPECT_FALSE(manager.canStrokeAtIndex(i));
        EXPECT_FALSE(manager.bezierPathAtIndex(i));
        EXPECT_FALSE(manager.createVertexesAtIndex(i));
        EXPECT_FALSE(manager.createCurvesAtIndex(i));
    }
}

TEST(CompositeCurveManager, AClosedPolylineBecomesAClosedPointListWithTheCurvesStroke)
{
    Drawing d;
    d.addCurves({curve({feature("POLYLINE", polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}))})});
    const auto manager = d.general->compositeCurveManager();
    EXPECT_FALSE(manager->isCurvesAtIndex(1));
    EXPECT_EQ(manager->strokeColorCodeAtIndex(1), 2);
    EXPECT_TRUE(manager->canStrokeAtIndex(1));
    const auto vertexes = manager->createVertexesAtIndex(1);
    ASSERT_TRUE(vertexes);
    EXPECT_TRUE(vertexes->isPathClosed());
    expectPoints(vertexes->vertexes(), {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(vertexes->strokeColor(), pf::Color::redColor());
    ASSERT_TRUE(vertexes->lineWidthItem());
    EXPECT_EQ(vertexes->lineWidthItem()->lineWidthCode(), 1);
    EXPECT_TRUE(vertexes->dashItem());
    EXPECT_TRUE(vertexes->canDrawStroke());
    EXPECT_FALSE(manager->createVertexesAtIndex(2)) << "no such curve";
}

TEST(CompositeCurveManager, PiecesThatContinueJoinIntoOneClosedList)
{
    Drawing d;
    d.addCurves({curve({feature("POLYLINE", polyline({{0, 0}, {10, 0}})),
                        feature("POLYLINE", polyline({{10, 0}, {10, 10}})),
                        feature("POLYLINE", polyline({{10, 10}, {0, 0}}))})});
    const auto vertexes = d.general->compositeCurveManager()->createVertexesAtIndex(1);
    ASSERT_TRUE(vertexes);
    EXPECT_TRUE(vertexes->isPathClosed());
    expectPoints(vertexes->vertexes(), {{0, 0}, {10, 0}, {10, 10}});
}

TEST(CompositeCurveManager, AnArcOrSplinePieceMakesTheCurveOneOfCurves)
{
    Drawing d;
    d.addCurves(
        {curve({feature("POLYLINE", polyline({{0, 0}, {10, 0}}))}),
         curve({feature("POLYLINE", polyline({{0, 0}, {20, 0}})), feature("ARC", quarterArc()),
                feature("POLYLINE", polyline({{10, 10}, {0, 0}}))}),
         curve({feature("SPLINE", spline({{0, 0}, {1, 1}, {2, 1}, {3, 0}}, 1))})});
    const auto manager = d.general->compositeCurveManager();
    EXPECT_FALSE(manager->isCurvesAtIndex(1));
    EXPECT_TRUE(manager->isCurvesAtIndex(2));
    EXPECT_TRUE(manager->isCurvesAtIndex(3));
    pf::IndexSet plain;
    plain.addIndex(1);
    EXPECT_FALSE(manager->hasCurveAtIndexSet(plain));
    pf::IndexSet mixed = plain;
    mixed.addIndex(3);
    EXPECT_TRUE(manager->hasCurveAtIndexSet(mixed));
    const auto curves = manager->createCurvesAtIndex(2);
    ASSERT_TRUE(curves);
    EXPECT_TRUE(curves->isPathClosed() || curves->isSmoothEnd());
    EXPECT_EQ(curves->strokeColor(), pf::Color::redColor());
}

// An ellipse arc piece used to be dropped, leaving a gap in the boundary of the area.
TEST(CompositeCurveManager, EllipseArcPiecesCloseTheBoundaryTheyBelongTo)
{
    Drawing d;
    d.addCurves({curve({feature("ELLIPSE_ARC", halfEllipse(0, 180)),
                        feature("ELLIPSE_ARC", halfEllipse(180, 360))})});
    const auto manager = d.general->compositeCurveManager();
    EXPECT_TRUE(manager->isCurvesAtIndex(1));
    const auto curves = manager->createCurvesAtIndex(1);
    ASSERT_TRUE(curves);
    EXPECT_TRUE(curves->isPathClosed() || curves->isSmoothEnd()) << "a closed curve list";
    const KRVRect bounds = curves->KRVBounds();
    EXPECT_NEAR(bounds.origin.x, -20, 1e-6);
    EXPECT_NEAR(bounds.origin.y, -10, 1e-6);
    EXPECT_NEAR(bounds.size.width, 40, 1e-6);
    EXPECT_NEAR(bounds.size.height, 20, 1e-6);
    const pf::BezierPath path = KRVEllipseArcPathFromSXFStruct(halfEllipse(0, 180));
    ASSERT_FALSE(path.isEmpty());
}

TEST(CompositeCurveManager, PiecesOfOtherKindsAddNothing)
{
    KRVCompositeCurveManager manager;
    manager.setNewDic();
    manager.appendPiece(feature("LINE", Line_StructDF{1, 1, 1, 1, 0, 0, 5, 5}));
    manager.appendPiece(sxf::Feature{"ARC", sxf::FeatureRecord(Line_StructDF{})});
    EXPECT_TRUE(manager.bezierPathAtIndex(1)->isEmpty());
    EXPECT_FALSE(manager.isCurvesAtIndex(1));
    EXPECT_FALSE(manager.createVertexesAtIndex(1)) << "a curve without a path";
}

TEST(CompositeCurveManager, BothArchivesHoldOnlyTheClassNameAndReadBackEmpty)
{
    Drawing d;
    d.addCurves({curve({feature("POLYLINE", polyline({{0, 0}, {10, 0}, {0, 0}}))})});
    const auto manager = d.general->compositeCurveManager();
    ASSERT_EQ(manager->count(), 2);
    EXPECT_EQ(manager->arrayOfArchiveManager(), QVariantList{"KRVCompositeCurveManager"});

    const auto reader = KRVManagerReaderForClassName("KRVCompositeCurveManager");
    ASSERT_TRUE(reader);
    const auto other = KRVGeneralManager::make();
    QString error;
    const auto read = reader(manager->arrayOfArchiveManager(), other, error);
    ASSERT_TRUE(read);
    EXPECT_EQ(other->compositeCurveManager(), read);
    EXPECT_EQ(read->general(), other);
    EXPECT_EQ(other->compositeCurveManager()->count(), 1);

    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(d.general),
                          QStringLiteral("root"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto decoded = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("root"));
    ASSERT_TRUE(decoded) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(decoded->compositeCurveManager());
    EXPECT_EQ(decoded->compositeCurveManager()->general(), decoded);
    EXPECT_EQ(decoded->compositeCurveManager()->count(), 1);

    const QVariantList managers = d.general->arrayOfArchiveManagers();
    const auto again = KRVGeneralManager::make();
    ASSERT_TRUE(again->unArchiveManagersFromArray(managers, nullptr, error)) << error.toStdString();
    ASSERT_TRUE(again->compositeCurveManager());
    EXPECT_EQ(again->compositeCurveManager()->count(), 1);
}
