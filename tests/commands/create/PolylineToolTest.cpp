#include "CreationTestSupport.h"
#include "commands/create/KRVCreatePolygonByMouseCommand.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/CursorStack.h"
#include "shapes/KRVPolygon.h"
#include "view/KRVCursor.h"

#include <gtest/gtest.h>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

struct PolylineTool {
    CreationDocument doc;
    std::shared_ptr<KRVCreatePolygonByMouseCommand> tool =
        std::make_shared<KRVCreatePolygonByMouseCommand>();

    void chooseOnRightClick(const QString& key)
    {
        creationtest::chooseOnRightClick(doc, *tool, key);
    }
    std::vector<KRVPoint> outlineWhileCreating() const
    {
        std::vector<KRVPoint> points;
        if (!doc.drawing.creating || doc.drawing.creating->empty())
            return points;
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(doc.drawing.creating->front());
        for (unsigned long i = 0; polygon && i < polygon->outLine()->count(); ++i)
            points.push_back(polygon->outLine()->pointAtIndex(i));
        return points;
    }
};

TEST(PolylineToolTest, ClicksFixPointsAndTheOutlineEndsOpenOrClosed)
{
    const struct {
        const char* name;
        std::function<void(PolylineTool&)> gesture;
        std::vector<KRVPoint> points; // empty: nothing is added
        bool closed;
    } rows[] = {
        {"click, click, click and a double click end it open",
         [](PolylineTool& t) {
             t.doc.move({20, 0, 0});
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.clickCounted({20, 20, 0}, 1);
             t.doc.doubleClick({0, 20, 0});
         },
         {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}},
         false},
        {"a click in the close square after two points closes a triangle",
         [](PolylineTool& t) {
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.clickCounted({20, 20, 0}, 1);
             t.doc.move({0.5, -0.5, 0});
             t.doc.clickCounted({0.5, -0.5, 0}, 1);
         },
         {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}},
         true},
        {"a click in the close square after one point adds a point",
         [](PolylineTool& t) {
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.clickCounted({1, 1, 0}, 1);
             t.doc.doubleClick({0, 20, 0});
         },
         {{0, 0, 0}, {20, 0, 0}, {1, 1, 0}, {0, 20, 0}},
         false},
        {"Return finishes nothing",
         [](PolylineTool& t) {
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.returnKey();
             t.doc.move({20, 20, 0});
             t.doc.doubleClick({20, 20, 0});
         },
         {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}},
         false},
        {"finish from the context menu ends it open without the rubber point",
         [](PolylineTool& t) {
             t.chooseOnRightClick(QStringLiteral("finish"));
             t.doc.clickCounted({20, 0, 0}, 1);
             t.doc.clickCounted({20, 20, 0}, 1);
             t.doc.move({0, 20, 0});
             t.doc.queue(EventType::RightMouseDown, {0, 20, 0});
         },
         {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}},
         false},
        {"finish with only the start fixed adds nothing, wherever the mouse was",
         [](PolylineTool& t) {
             t.chooseOnRightClick(QStringLiteral("finish"));
             t.doc.move({20, 20, 0});
             t.doc.queue(EventType::RightMouseDown, {20, 20, 0});
         },
         {},
         false},
        {"a double click at the start adds nothing",
         [](PolylineTool& t) {
             t.doc.doubleClick({0, 0, 0});
         },
         {},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PolylineTool fixture;
        const int cursors = pf::CursorStack::depth();
        row.gesture(fixture);
        fixture.doc.run(*fixture.tool, {0, 0, 0});

        if (!creationtest::expectEnding(fixture.doc, cursors, !row.points.empty()))
            continue;
        const auto polygon = creationtest::onlyShape<KRVPolygon>(fixture.doc);
        ASSERT_TRUE(polygon);
        ASSERT_EQ(polygon->outLine()->count(), row.points.size());
        for (unsigned long i = 0; i < row.points.size(); ++i)
            expectPoint(polygon->outLine()->pointAtIndex(i), row.points[i]);
        EXPECT_EQ(polygon->outLine()->isPathClosed(), row.closed);
        EXPECT_EQ(polygon->shapeCondition(), 32u);
        EXPECT_EQ(fixture.doc.undoSteps(), 1);
    }
}

TEST(PolylineToolTest, ShiftTurnsEachPointAboutThePreviousFixedOne)
{
    PolylineTool fixture;
    CreationDocument& doc = fixture.doc;
    const KRVPoint previous{20, 0, 0};
    const KRVPoint mouse{30, 9, 0};
    const KRVPoint aboutPrevious = doc.drawing.snapMark()->snapOnAngle(previous, mouse);
    const KRVPoint aboutStart = doc.drawing.snapMark()->snapOnAngle({0, 0, 0}, mouse);
    ASSERT_GT(KRVDistanceBetweenPoints(aboutPrevious, aboutStart), 0.1);
    doc.clickCounted(previous, 1);
    doc.clickCounted(mouse, 1, pf::ShiftKeyMask);
    doc.doubleClick({0, 30, 0});
    doc.run(*fixture.tool, {0, 0, 0});

    const auto polygon = creationtest::onlyShape<KRVPolygon>(doc);
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->outLine()->count(), 4u);
    expectPoint(polygon->outLine()->pointAtIndex(2), aboutPrevious);
}

TEST(PolylineToolTest, RemovingThePointBeforeDragsThePreviousFixedPoint)
{
    PolylineTool fixture;
    CreationDocument& doc = fixture.doc;
    fixture.chooseOnRightClick(QStringLiteral("remove just before point"));
    std::vector<KRVPoint> afterMove;
    doc.clickCounted({20, 0, 0}, 1);
    doc.clickCounted({20, 20, 0}, 1);
    doc.queue(EventType::RightMouseDown, {20, 20, 0});
    doc.move({5, 5, 0});
    doc.during([&] { afterMove = fixture.outlineWhileCreating(); });
    doc.doubleClick({5, 5, 0});
    doc.run(*fixture.tool, {0, 0, 0});

    // The rubber line runs from the point before the last fixed one.
    ASSERT_EQ(afterMove.size(), 3u);
    expectPoint(afterMove[1], {20, 0, 0});
    expectPoint(afterMove[2], {5, 5, 0});
    const auto polygon = creationtest::onlyShape<KRVPolygon>(doc);
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->outLine()->count(), 3u);
    // Between runs there is nothing to remove from.
    fixture.tool->removeJustBeforePoint();
    EXPECT_EQ(polygon->outLine()->count(), 3u);
}

TEST(PolylineToolTest, TheCloseCursorShowsInsideTheSquareOnceTwoPointsAreFixed)
{
    PolylineTool fixture;
    CreationDocument& doc = fixture.doc;
    const int cursors = pf::CursorStack::depth();
    // Per recorded move: cursors pushed since the start, and whether the top one is the
    // close cursor.
    std::vector<std::pair<int, bool>> seen;
    const auto record = [&] {
        doc.during([&] {
            const auto current = pf::CursorStack::currentCursor();
            seen.emplace_back(pf::CursorStack::depth() - cursors,
                              current && pf::CursorStack::isSameCursor(
                                             *current, KRVCursor::creationOnSnapCursor()));
        });
    };
    doc.clickCounted({20, 0, 0}, 1);
    doc.move({0.5, 0.5, 0}); // one point fixed: no close cursor
    record();
    doc.clickCounted({20, 20, 0}, 1);
    doc.move({0.5, 0.5, 0});
    record();
    doc.move({0.6, 0.5, 0}); // still inside: pushed once only
    record();
    doc.move({10, 10, 0});
    record();
    doc.move({0.5, 0.5, 0});
    record();
    doc.clickCounted({0.5, 0.5, 0}, 1);
    doc.run(*fixture.tool, {0, 0, 0});

    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{
                        {0, false}, {1, true}, {1, true}, {0, false}, {1, true}}));
    // The closing click leaves the stack as it found it.
    EXPECT_EQ(pf::CursorStack::depth(), cursors);
    const auto polygon = creationtest::onlyShape<KRVPolygon>(doc);
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
}

TEST(PolylineToolTest, TheCloseSquareIsFiveScreenPointsWideEdgesIncluded)
{
    const struct {
        const char* name;
        double scale, zoom, side;
    } rows[] = {
        {"full size at 100 %", 1, 1, 5},
        {"1:100 at 400 %", 100, 4, 125},
        {"1:3 at 300 %: the quotient in single precision", 1.0 / 3, 3, 5 * double(float(1.0 / 9))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const KRVRect square =
            KRVCreatePolygonByMouseCommand::closeRectAroundPoint({10, 20, 0}, row.scale, row.zoom);
        EXPECT_DOUBLE_EQ(square.size.width, row.side);
        EXPECT_DOUBLE_EQ(square.size.height, row.side);
        EXPECT_DOUBLE_EQ(square.origin.x + row.side / 2, 10);
        EXPECT_DOUBLE_EQ(square.origin.y + row.side / 2, 20);
    }
}

} // namespace
