/*
 * Checks how two picked edges meeting at a corner are bevelled, hollowed or rounded, and which
 * picks and sizes are refused. The tests build the picks by hand and call the tool directly,
 * without mouse events. Type, distances and flatness reach the tool through the shared command
 * view controller, so values() has to come before treat(). Results are read from the outline
 * afterwards, along with undo and the number of beeps, which tells a refused corner from a size
 * that merely doesn't fit.
 */
#include "EditedShapeTestSupport.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVAddEdgeByMouseCommand.h"
#include "geometry/KRVPointGeometry.h"
#include "support/UserDefaultsGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Edge = KRVAddEdgeByMouseCommand::EdgeType;

// A document with the tool's values set and a way to pick two edges.
struct CornerDocument : editedtest::EditingDocument {
    // Writes to a controller shared by the whole process, so the values stay set until they are
    // written again. The first distance belongs to the edge picked first, the second to the other
    // one.
    void values(long type, double d1, double d2, double flatness = 0.1)
    {
        auto& panel = KRVCommandViewController::sharedCommandViewController();
        panel.setInteger(type, QStringLiteral("edgeType"));
        panel.setDouble(d1, QStringLiteral("edgeDistance1"));
        panel.setDouble(d2, QStringLiteral("edgeDistance2"));
        panel.setDouble(flatness, QStringLiteral("edgeFlatness"));
    }
    // Imitates a snapped line: the shape, the outline the edge lies on, and the two ends of the
    // edge. Rectangles pass a null outline; for polygons it tells the outer line from a hole. The
    // shape comes in as a raw pointer, so the caller must keep it alive until treat() has
    // returned.
    static KRVSnappedShape edge(KRVShape* shape, const KRVOutline* line, KRVPoint a, KRVPoint b)
    {
        KRVSnappedShape picked;
        picked.object = shape;
        picked.subObject = line;
        picked.objType = KRVSnappedTypeLine;
        picked.p[0] = a;
        picked.p[1] = b;
        return picked;
    }
    // The explicit group gathers the edits of one treatment, so a single undo takes them back
    // together. It is opened even if the tool then refuses, and such an empty group must not count
    // as something to undo.
    void treat(const KRVSnappedShape& first, const KRVSnappedShape& second)
    {
        undo().beginUndoGrouping();
        tool.addEdgeBetween(first, second, moving);
        undo().endUndoGrouping();
    }
    std::shared_ptr<KRVPolygon> square()
    {
        return addPolygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, true);
    }

    // Declared before the tool, so it is constructed earlier and destroyed later than the tool.
    tralm::test::UserDefaultsGuard defaults;
    KRVAddEdgeByMouseCommand tool;
};

// The bottom side and the left side of the square meeting at its first point.
KRVSnappedShape bottomOf(const KRVPolygon& square)
{
    // A pick takes a mutable shape, hence the cast. It is sound here because the squares are
    // created as non-const objects.
    return CornerDocument::edge(const_cast<KRVPolygon*>(&square), square.outLine().get(), {0, 0, 0},
                                {100, 0, 0});
}
// Runs from (0, 100) down to the origin, the direction in which the outline closes. The corner is
// thus the last point of this edge and the first of the bottom one.
KRVSnappedShape leftOf(const KRVPolygon& square)
{
    return CornerDocument::edge(const_cast<KRVPolygon*>(&square), square.outLine().get(),
                                {0, 100, 0}, {0, 0, 0});
}

// One NaN or infinite x or y is enough to fail; z is not looked at.
bool allFinite(const std::vector<KRVPoint>& points)
{
    for (const KRVPoint& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}

TEST(CornerTreatment, BevelAndHollowMeasureEachDistanceOnItsOwnEdge)
{
    const struct {
        const char* name;
        long type;
        bool bottomFirst;
        // The points that take the place of the corner (0, 0), in outline order. The outline
        // arrives down the left side and leaves along the bottom, so the point on the left comes
        // first whichever edge was picked first. With distances 10 and 20 and the bottom picked
        // first, that is (0, 20) and then (10, 0); picking the left first swaps the distances to
        // (0, 10) and (20, 0).
        std::vector<KRVPoint> replaced;
    } rows[] = {
        {"bevel, first edge along x", Edge::EdgeBevel, true, {{0, 20, 0}, {10, 0, 0}}},
        {"bevel dragged the other way", Edge::EdgeBevel, false, {{0, 10, 0}, {20, 0, 0}}},
        {"hollow cuts the rectangle of the legs out",
         Edge::EdgeHollow,
         true,
         {{0, 20, 0}, {10, 20, 0}, {10, 0, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CornerDocument doc;
        const auto square = doc.square();
        doc.values(row.type, 10, 20);
        if (row.bottomFirst)
            doc.treat(bottomOf(*square), leftOf(*square));
        else
            doc.treat(leftOf(*square), bottomOf(*square));
        std::vector<KRVPoint> expected = row.replaced;
        // The other three corners must follow untouched.
        for (const KRVPoint p : {KRVPoint{100, 0, 0}, {100, 100, 0}, {0, 100, 0}})
            expected.push_back(p);
        expectPoints(square->outLine()->vertexes(), expected);
        doc.undo().undo();
        expectPoints(square->outLine()->vertexes(),
                     {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    }
}

TEST(CornerTreatment, ARoundIsAnArcFromEdgeToEdgeBulgingToTheCorner)
{
    std::size_t coarse = 0;
    // The coarse flatness has to come first, because the second pass expects more points than the
    // first one left in coarse.
    for (const double flatness : {0.1, 0.001}) {
        SCOPED_TRACE(flatness);
        CornerDocument doc;
        const auto square = doc.square();
        doc.values(Edge::EdgeRound, 10, 0, flatness);
        doc.treat(bottomOf(*square), leftOf(*square));
        const std::vector<KRVPoint>& points = square->outLine()->vertexes();
        ASSERT_GT(points.size(), 5u);
        // The last three points are the untouched corners, so whatever precedes them is the arc.
        // With radius 10 it runs from (0, 10) to (10, 0) around the centre (10, 10).
        const std::size_t arc = points.size() - 3;
        expectPoint(points.front(), {0, 10, 0}, 1e-9);
        expectPoint(points[arc - 1], {10, 0, 0}, 1e-9);
        for (std::size_t i = 0; i < arc; ++i)
            // On the cubic pieces that stand for the arc, within their own error.
            EXPECT_NEAR(KRVDistanceBetweenPoints(points[i], {10, 10, 0}), 10, 0.01);
        // Tells the two possible bulges apart. Points on the chord have x + y = 10; the middle of
        // an arc toward the corner lies near (2.93, 2.93), a sum of about 5.9, while one bulging
        // inward would exceed 10.
        const KRVPoint middle = points[arc / 2];
        EXPECT_LT(middle.x + middle.y, 10) << "toward the corner";
        if (coarse) {
            EXPECT_GT(arc, coarse) << "a smaller flatness gives more points";
        }
        coarse = arc;
    }
}

TEST(CornerTreatment, ARectangleBecomesAPolygonInTheSameUndoStep)
{
    const struct {
        const char* name;
        long type;
        // Treating one corner leaves three of the four. A bevel adds 2 points for 5, a hollow adds
        // 3 for 6, and a round has to add at least 4 for 7.
        std::size_t least;
    } rows[] = {
        {"bevel", Edge::EdgeBevel, 5},
        {"hollow", Edge::EdgeHollow, 6},
        {"round", Edge::EdgeRound, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CornerDocument doc;
        const auto rectangle = doc.addRectangle({{0, 0, 0}, {50, 30}});
        doc.values(row.type, 5, 5);
        doc.treat(CornerDocument::edge(rectangle.get(), nullptr, {0, 0, 0}, {50, 0, 0}),
                  CornerDocument::edge(rectangle.get(), nullptr, {0, 30, 0}, {0, 0, 0}));
        const auto shapes = doc.section->shapes();
        ASSERT_EQ(shapes.size(), 1u);
        const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(shapes[0]);
        ASSERT_TRUE(polygon);
        EXPECT_TRUE(polygon->outLine()->isPathClosed());
        EXPECT_GE(polygon->outLine()->count(), row.least);
        // The number of points in a round depends on the flatness, so an exact count is demanded
        // just for the other two types.
        if (row.type != Edge::EdgeRound) {
            EXPECT_EQ(polygon->outLine()->count(), row.least);
        }
        EXPECT_EQ(polygon->layerItem(), rectangle->layerItem());
        doc.undo().undo();
        ASSERT_EQ(doc.section->shapes().size(), 1u);
        // Undo must put the original rectangle object back, not a polygon or a new rectangle of
        // the same size.
        EXPECT_EQ(doc.section->shapes()[0], rectangle);
    }
}

TEST(CornerTreatment, ACornerOfAHoleIsTreatedOnTheHole)
{
    CornerDocument doc;
    const auto polygon = doc.square();
    const auto hole = doc.addHole(*polygon, {{10, 10, 0}, {60, 10, 0}, {60, 60, 0}});
    // The treated corner is (60, 10). Going back 5 along the lower side gives (55, 10), going up 5
    // gives (60, 15), and the outer line keeps its 4 points.
    doc.values(Edge::EdgeBevel, 5, 5);
    doc.treat(CornerDocument::edge(polygon.get(), hole.get(), {10, 10, 0}, {60, 10, 0}),
              CornerDocument::edge(polygon.get(), hole.get(), {60, 10, 0}, {60, 60, 0}));
    EXPECT_EQ(polygon->outLine()->count(), 4u);
    expectPoints(hole->vertexes(), {{10, 10, 0}, {55, 10, 0}, {60, 15, 0}, {60, 60, 0}});
}

TEST(CornerTreatment, SizesThatDoNotFitChangeNothingSilently)
{
    CornerDocument doc;
    const auto rectangle = doc.addRectangle({{0, 0, 0}, {50, 30}});
    const auto square = doc.square();
    // Drops the steps left by building the shapes, so that canUndo() below speaks for the
    // treatments alone.
    doc.undo().removeAllActions();
    commandtest::BeepCounter beeps;
    // The bottom edge is exactly 100 long. A cut of 100 would land on the next corner, so the
    // limit itself is already refused; the second case asks for 60 on a side of 50.
    doc.values(Edge::EdgeBevel, 100, 5);
    doc.treat(bottomOf(*square), leftOf(*square));
    EXPECT_EQ(square->outLine()->count(), 4u) << "a distance equal to the edge";
    doc.values(Edge::EdgeBevel, 60, 5);
    doc.treat(CornerDocument::edge(rectangle.get(), nullptr, {0, 0, 0}, {50, 0, 0}),
              CornerDocument::edge(rectangle.get(), nullptr, {0, 30, 0}, {0, 0, 0}));
    EXPECT_EQ(doc.section->shapes()[0], rectangle) << "still the rectangle";
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(beeps.beeps, 0);
}

// These corners are refused with a beep. Folded back and straight lines have no usable angle for a
// round, and one edge picked twice forms no corner, even with its ends swapped.
TEST(CornerTreatment, CornersWithNoSoundAnswerBeepAndChangeNothing)
{
    struct Row {
        const char* name;
        std::vector<KRVPoint> line;
        long type;
        double size;
        KRVPoint a0, a1, b0, b1;
    };
    const Row rows[] = {
        {"folded back",
         {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
         Edge::EdgeRound,
         1,
         {0, 0, 0},
         {10, 0, 0},
         {10, 0, 0},
         {5, 0, 0}},
        {"straight",
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}},
         Edge::EdgeRound,
         1,
         {0, 0, 0},
         {10, 0, 0},
         {10, 0, 0},
         {20, 0, 0}},
        {"tangent points beyond the far ends",
         {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}},
         Edge::EdgeRound,
         0.6,
         {0, 0, 0},
         {10, 0, 0},
         {10, 0, 0},
         {0, 1, 0}},
        {"the same edge twice",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         Edge::EdgeBevel,
         1,
         {0, 0, 0},
         {10, 0, 0},
         {10, 0, 0},
         {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CornerDocument doc;
        auto polygon = std::make_shared<KRVPolygon>();
        for (const KRVPoint p : row.line)
            polygon->outLine()->appendPoint(p);
        polygon->setLayerItem(doc.layers[0]);
        polygon->setSectionItem(doc.section);
        doc.section->addShapes({polygon});
        doc.values(row.type, row.size, row.size);
        commandtest::BeepCounter beeps;
        const KRVOutline* line = polygon->outLine().get();
        doc.treat(CornerDocument::edge(polygon.get(), line, row.a0, row.a1),
                  CornerDocument::edge(polygon.get(), line, row.b0, row.b1));
        EXPECT_EQ(beeps.beeps, 1);
        expectPoints(polygon->outLine()->vertexes(), row.line);
        EXPECT_TRUE(allFinite(polygon->outLine()->vertexes()));
    }
}

TEST(CornerTreatment, EdgesOfDifferentShapesOrOppositeSidesBeep)
{
    CornerDocument doc;
    // The two lines touch at (10, 0), yet they are separate polygons. Sharing a point is not
    // enough, the edges must belong to one shape.
    const auto first = doc.addPolygon({{0, 0, 0}, {10, 0, 0}}, false);
    const auto second = doc.addPolygon({{10, 0, 0}, {10, 10, 0}}, false);
    const auto rectangle = doc.addRectangle({{20, 0, 0}, {50, 30}});
    doc.values(Edge::EdgeBevel, 2, 2);
    commandtest::BeepCounter beeps;
    doc.treat(CornerDocument::edge(first.get(), first->outLine().get(), {0, 0, 0}, {10, 0, 0}),
              CornerDocument::edge(second.get(), second->outLine().get(), {10, 0, 0}, {10, 10, 0}));
    EXPECT_EQ(beeps.beeps, 1) << "two separate lines";
    const auto bottom = CornerDocument::edge(rectangle.get(), nullptr, {20, 0, 0}, {70, 0, 0});
    // The sides at y = 0 and y = 30 have no common end. The counter is never reset, so the
    // expected number grows by one with each refusal.
    doc.treat(bottom, CornerDocument::edge(rectangle.get(), nullptr, {70, 30, 0}, {20, 30, 0}));
    EXPECT_EQ(beeps.beeps, 2) << "opposite sides";
    doc.treat(bottom, bottom);
    EXPECT_EQ(beeps.beeps, 3) << "one side twice";
    EXPECT_EQ(doc.section->shapes().size(), 3u);
    // The refusals must also leave the rectangle a rectangle: it was added third and still has to
    // be the same object at index 2.
    EXPECT_EQ(doc.section->shapes()[2], rectangle);
    EXPECT_EQ(first->outLine()->count(), 2u);
}

TEST(CornerTreatment, UnusableValuesBeepAndTypeZeroTreatsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        long type;
        double d1, d2;
        // Also gives the expected answer of the value check: 0 beeps means that the values are
        // accepted. Type 0 is accepted too, although it treats nothing.
        int beeps;
    } rows[] = {
        {"type above 3", 4, 5, 5, 1},
        {"negative type", -1, 5, 5, 1},
        {"first distance 0", 1, 0, 5, 1},
        {"second distance negative", 2, 5, -1, 1},
        {"no number", 1, nan, 5, 1},
        {"infinite", 1, 5, inf, 1},
        {"round needs no second distance", 3, 5, 0, 0},
        {"type 0", 0, 5, 5, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CornerDocument doc;
        const auto square = doc.square();
        doc.values(row.type, row.d1, row.d2);
        commandtest::BeepCounter beeps;
        long type = 0;
        float d1 = 0, d2 = 0, flatness = 0;
        // Called directly before any treatment. The counter spans this call and treat(), so a row
        // expecting 1 fails if both of them beep.
        EXPECT_EQ(doc.tool.checkValueOfCommandViewEdgeType(type, d1, d2, flatness), row.beeps == 0);
        // Type 0 passes the check, so only an actual treatment can show that the square keeps its
        // 4 points. The accepted round with second distance 0 is checked for its values and not
        // carried out.
        if (row.type == 0) {
            doc.treat(bottomOf(*square), leftOf(*square));
            EXPECT_EQ(square->outLine()->count(), 4u);
        } else if (row.beeps) {
            doc.treat(bottomOf(*square), leftOf(*square));
            EXPECT_EQ(square->outLine()->count(), 4u);
        }
        EXPECT_EQ(beeps.beeps, row.beeps);
    }
}

} // namespace
