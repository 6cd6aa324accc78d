/*
 * Runs the cutoff command on small documents and checks what it leaves behind: shapes on the
 * layer, selection, undo stack, beeps and alerts. CutoffDocument ties together the sheet, a view
 * whose snap mark carries the picked line, and the alerts shown. A test calls prepare to place
 * shapes and pick the line, then run, and then reads the layer through onLayer, which leaves out
 * the guide. The first test needs no document and checks only the transform that lays the picked
 * line on the x axis. The last one cuts groups, whose closed members count as one union.
 */
#include "BooleanCommandTestSupport.h"

#include "boolean/KRVBooleanOperands.h"
#include "boolean/KRVCutoffOperationCommand.h"
#include "boolean/bo/BOSegment.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVMarker.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using commandtest::BeepCounter;

namespace {

using booleancommandtest::polygonShape;
using booleancommandtest::ShapeList;
using booleancommandtest::squareShape;

// A view whose snap mark the test sets, as a highlight search under the mouse would.
class MarkedView : public commandtest::RecordingView {
public:
    // The base is built before m_mark, so the mark is given a view that already has its section.
    explicit MarkedView(std::shared_ptr<KRVSectionItem> section)
        : RecordingView(std::move(section)), m_mark(this)
    {
    }
    KRVSnapMark* snapMark() const override { return &m_mark; }

private:
    // Mutable because snapMark() is const yet hands out a pointer through which pick() changes the
    // stack.
    mutable KRVSnapMark m_mark;
};

// The base is complete before the members here, so marked can be built from the section it
// provides. Each test, and each row of a table, makes its own document, so no selection or undo
// step carries over.
struct CutoffDocument : commandtest::ViewDocument {
    MarkedView marked{section};
    // Answers an alert with its first button so that the run goes on without a user, and keeps a
    // copy for the test to count and read.
    pf::AlertPresenterScope alerts{[this](const pf::Alert& alert) {
        shownAlerts.push_back(alert);
        return pf::Alert::FirstButtonReturn;
    }};
    std::vector<pf::Alert> shownAlerts;
    // The line the cut runs along, a shape of the sheet of its own.
    std::shared_ptr<KRVPolygon> guide;

    // Selects the shapes and picks the guide's edge from a to b.
    void prepare(const ShapeList& selected, KRVPoint a, KRVPoint b)
    {
        // An open path of two points. It goes on the layer but stays out of the selection, so it
        // only marks where to cut and is not itself a shape to be cut.
        guide = polygonShape({a, b}, false);
        booleancommandtest::placeOnLayer(*this, selected);
        booleancommandtest::placeOnLayer(*this, {guide});
        marked.selectManager()->replaceSelectedShapes(selected);
        pick(guide.get(), a, b);
        // Placing the shapes may leave steps on the undo stack. Emptying it last means that
        // canUndo() after the run speaks of the command alone.
        undo().removeAllActions();
    }
    void pick(KRVShape* object, KRVPoint a, KRVPoint b)
    {
        KRVSnappedShape element;
        element.object = object;
        // The pick is described as a line with its two end points in p[0] and p[1], in the order
        // given. The order matters to the tests of direction, as a and b may run right to left.
        element.objType = KRVSnappedTypeLine;
        element.p[0] = a;
        element.p[1] = b;
        auto& stack = marked.snapMark()->snappedStack();
        stack.clearSnappedShapes();
        // The rectangle starts at -1e6 and is 2e6 wide and high, so it reaches 1e6 on both axes
        // and takes in the coordinates these tests use.
        stack.setNewSnappedShape(element, KRVRect{{-1e6, -1e6, 0}, {2e6, 2e6}});
    }
    ShapeList onLayer() const
    {
        ShapeList list = booleancommandtest::shapesOnLayer(*this);
        // The guide is a shape of the sheet too. Without this step each count of pieces would be
        // one too high.
        std::erase(list, guide);
        return list;
    }
    ShapeList selected() const
    {
        const auto& shapes = marked.selectManager()->selectedShapes();
        // The manager may hold no list at all; that reads as an empty selection, so callers can
        // compare without a null check.
        return shapes ? *shapes : ShapeList();
    }
    void run(KRVCutoffOperationCommand& command)
    {
        // The command gets no event, so the selection and the snap mark of the view are its input
        // here.
        command.actionCommandWithEvent(nullptr, &marked);
    }
};

// Signed distances of a polygon's points from the line through a and b.
std::vector<double> sidesOf(const KRVPolygon& shape, KRVPoint a, KRVPoint b)
{
    // The cross product of the line's direction with the vector from a to the point, divided by
    // the length, is the signed distance, positive to the left of a to b. For a (-5, 3) and b (15,
    // 7), the point (0, 10) gives (20 * 7 - 4 * 5) / 20.4, about 5.9, and (0, 0) gives about -3.9.
    // The points a and b must differ, or the division is by zero.
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    std::vector<double> sides;
    for (const KRVPoint& p : shape.outLine()->vertexes())
        sides.push_back((dx * (p.y - a.y) - dy * (p.x - a.x)) / length);
    return sides;
}

} // namespace

// Checks lineTransform by mapping both ends of the line: the start must land on the origin and the
// other end on the positive x axis at the line's length.
TEST(CutoffCommand, ThePickedLineIsTakenOntoTheXAxisFromItsLeftEnd)
{
    struct Row {
        const char* name;
        KRVPoint a, b;
        KRVPoint start, end; // where the line's left end and its other end go
    };
    // The slanted line spans 3 by 4 and the upright one is 5 long, so the far end lands on (5, 0)
    // in each row. The first two rows give the same line in both directions and expect the same
    // start, the end with the smaller x.
    const Row rows[] = {
        {"picked from the left", {1, 1, 0}, {4, 5, 0}, {1, 1, 0}, {4, 5, 0}},
        {"picked from the right", {4, 5, 0}, {1, 1, 0}, {1, 1, 0}, {4, 5, 0}},
        // Upright: the first point stays the start, and the turn is a quarter either way.
        {"upright, upwards", {2, 0, 0}, {2, 5, 0}, {2, 0, 0}, {2, 5, 0}},
        {"upright, downwards", {2, 5, 0}, {2, 0, 0}, {2, 5, 0}, {2, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto transform = KRVCutoffOperationCommand::lineTransform(row.a, row.b);
        // An assertion, as the next lines use the result and a refused line has none.
        ASSERT_TRUE(transform);
        const QPointF start = transform->transformPoint({row.start.x, row.start.y});
        const QPointF end = transform->transformPoint({row.end.x, row.end.y});
        EXPECT_NEAR(start.x(), 0, 1e-12);
        EXPECT_NEAR(start.y(), 0, 1e-12);
        EXPECT_NEAR(end.x(), 5, 1e-12);
        EXPECT_NEAR(end.y(), 0, 1e-12);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Two equal points give no direction to turn by, and a coordinate that is not a number gives
    // no usable one. Both yield an empty result instead of a transform.
    EXPECT_FALSE(KRVCutoffOperationCommand::lineTransform({3, 3, 0}, {3, 3, 0}));
    EXPECT_FALSE(KRVCutoffOperationCommand::lineTransform({nan, 3, 0}, {3, 3, 0}));
}

TEST(CutoffCommand, ASquareFallsIntoPiecesOnEitherSideThatReplaceItInOneStep)
{
    CutoffDocument doc;
    const auto shape = squareShape(0, 0, 10, 10);
    // The line climbs 4 over 20, so it enters the square at (0, 4) and leaves at (10, 6). Being
    // slanted, it checks the way onto the axis and back, which a horizontal line would hardly
    // test.
    const KRVPoint a{-5, 3, 0}, b{15, 7, 0};
    doc.prepare({shape}, a, b);
    KRVCutoffOperationCommand command;
    doc.run(command);
    EXPECT_TRUE(doc.shownAlerts.empty());
    const ShapeList pieces = doc.onLayer();
    ASSERT_EQ(pieces.size(), 2u);
    double total = 0;
    for (const auto& piece : pieces) {
        const auto* polygon = dynamic_cast<const KRVPolygon*>(piece.get());
        ASSERT_TRUE(polygon);
        EXPECT_TRUE(polygon->outLine()->isPathClosed());
        EXPECT_EQ(piece->sectionItem(), doc.section);
        // The source keeps its layer item after it is replaced, so it still serves to compare
        // against.
        EXPECT_EQ(piece->layerItem(), shape->layerItem());
        total += piece->areaOfShape();
        // Every point of a piece lies on one side of the line, up to the grid.
        const auto sides = sidesOf(*polygon, a, b);
        // One point clearly off the line settles the side of the piece. Points on the cut itself
        // lie within 1e-3 of the line and would not tell, so they are accepted on either side.
        const bool above =
            std::any_of(sides.begin(), sides.end(), [](double d) { return d > 1e-3; });
        for (const double d : sides)
            EXPECT_TRUE(above ? d > -1e-3 : d < 1e-3) << d;
    }
    // The two areas must add up to the square's 10 by 10: nothing is lost along the cut and
    // nothing is counted twice.
    EXPECT_NEAR(total, 100, 1e-2);
    // The pieces take over the selection, in the order they have on the layer.
    EXPECT_EQ(doc.selected(), pieces);
    // After the run the command holds no view any more.
    EXPECT_EQ(command.view(), nullptr);
    doc.undo().undo();
    // One undo brings back the same object, not a copy, since the lists compare pointers. That the
    // stack is then empty shows that removing, adding and selecting were one step.
    EXPECT_EQ(doc.onLayer(), ShapeList{shape});
    EXPECT_FALSE(doc.undo().canUndo());
}

// Six kinds of shape stand side by side, each crossed at half height by one line. The test maps
// each source to the type and number of its pieces.
TEST(CutoffCommand, EachKindOfShapeIsCutAsWhatItIs)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    rectangle->setRectangle({{0, 0, 0}, {10, 10}});
    auto rounded = std::make_shared<KRVRectangle>();
    rounded->setRectangle({{20, 0, 0}, {10, 10}});
    rounded->setRadiusOfX(2);
    rounded->setRadiusOfY(2);
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{40, 0, 0}, {10, 10}});
    const auto closed = squareShape(60, 0, 70, 10);
    // The open path goes up and down again, so the line at y 5 crosses it at x 82.5 and 87.5 and
    // leaves three parts, where the closed shapes leave two each.
    const auto open = polygonShape({{80, 0, 0}, {85, 10, 0}, {90, 0, 0}}, false);
    auto marker = std::make_shared<KRVMarker>();
    marker->setCenterOPoint({100, 5, 0});
    CutoffDocument doc;
    doc.prepare({rectangle, rounded, circle, closed, open, marker}, {-10, 5, 0}, {120, 5, 0});
    KRVCutoffOperationCommand command;
    doc.run(command);
    EXPECT_TRUE(doc.shownAlerts.empty());
    // The marker, neither an area nor a line, stays where it was; the pieces follow, in the
    // order of their sources.
    const ShapeList onLayer = doc.onLayer();
    // The marker plus five sources: four closed shapes with two pieces each and the open path with
    // three, 1 + 8 + 3 = 12.
    ASSERT_EQ(onLayer.size(), 12u);
    EXPECT_EQ(onLayer.front(), marker);
    const auto kind = [](const std::shared_ptr<KRVShape>& s) -> std::string {
        // Polygon and polyline share one class and differ only in whether the outline is closed,
        // so the class alone would not tell an area from a line.
        if (const auto* p = dynamic_cast<const KRVPolygon*>(s.get()))
            return p->outLine()->isPathClosed() ? "polygon" : "polyline";
        if (dynamic_cast<const KRVSpline*>(s.get()))
            return "spline";
        return "other";
    };
    // In source order: rectangle, rounded rectangle, circle, square, open path. Rounded corners
    // are enough to turn both halves of a rectangle into splines.
    const std::vector<std::string> expected = {"polygon",  "polygon",  "spline",  "spline",
                                               "spline",   "spline",   "polygon", "polygon",
                                               "polyline", "polyline", "polyline"};
    std::vector<std::string> got;
    for (std::size_t i = 1; i < onLayer.size(); ++i)
        got.push_back(kind(onLayer[i]));
    EXPECT_EQ(got, expected);
    // Closed pieces keep their sources' areas between them.
    EXPECT_NEAR(onLayer[1]->areaOfShape() + onLayer[2]->areaOfShape(), 100, 1e-2);
    // Entries 5 and 6 are the halves of the circle, whose radius is 5. The tolerance is wider than
    // for the rectangle because the outline is curved.
    EXPECT_NEAR(onLayer[5]->areaOfShape() + onLayer[6]->areaOfShape(), 25 * M_PI, 0.1);
    // The marker was selected before the run but was not cut, so it drops out of the selection.
    EXPECT_EQ(doc.selected(), ShapeList(onLayer.begin() + 1, onLayer.end()));
}

TEST(CutoffCommand, AHoleTheLineMissesStaysAHoleOfThePieceAroundIt)
{
    CutoffDocument doc;
    const auto shape = squareShape(0, 0, 20, 20);
    auto hole = std::make_shared<KRVVertexes>();
    // The hole spans y 12 to 16, well above the line at y 5, and takes 12 * 4 = 48 from the area.
    hole->vertexes() = {{4, 12, 0}, {16, 12, 0}, {16, 16, 0}, {4, 16, 0}};
    hole->setIsPathClosed(true);
    shape->addInsideLine(hole);
    doc.prepare({shape}, {-5, 5, 0}, {25, 5, 0});
    KRVCutoffOperationCommand command;
    doc.run(command);
    const ShapeList pieces = doc.onLayer();
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<std::size_t> holes;
    double total = 0;
    for (const auto& piece : pieces) {
        const auto* polygon = dynamic_cast<const KRVPolygon*>(piece.get());
        ASSERT_TRUE(polygon);
        // hasInside() is asked first, so the list of holes is read only where there is one.
        holes.push_back(polygon->hasInside() ? polygon->insideLines()->size() : 0);
        total += piece->areaOfShape();
    }
    // Sorted so that the check does not depend on which piece comes first on the layer.
    std::sort(holes.begin(), holes.end());
    EXPECT_EQ(holes, (std::vector<std::size_t>{0, 1}));
    // The lower piece has 100 and the upper 300 - 48 = 252, together 352. A hole that was lost or
    // filled would bring the sum to 400.
    EXPECT_NEAR(total, 400 - 48, 1e-2);
}

// Each row spoils one condition of a run that would otherwise cut the square, and expects one
// beep, no alert and no undo step.
TEST(CutoffCommand, WithoutASelectionOrAUsableLineItBeepsAndChangesNothing)
{
    struct Row {
        const char* name;
        bool selectSquare;
        bool picked;
        KRVPoint a, b;
    };
    const Row rows[] = {
        {"nothing selected", false, true, {-5, 5, 0}, {15, 5, 0}},
        {"nothing picked", true, false, {-5, 5, 0}, {15, 5, 0}},
        {"a line of no length", true, true, {5, 5, 0}, {5, 5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CutoffDocument doc;
        const auto shape = squareShape(0, 0, 10, 10);
        doc.prepare({shape}, row.a, row.b);
        // The document is prepared in full first and then loses its selection or its pick, so the
        // rows differ in that one thing.
        if (!row.selectSquare)
            doc.marked.selectManager()->clearSelectedShapes();
        if (!row.picked)
            doc.marked.snapMark()->snappedStack().clearSnappedShapes();
        // Made after the setup, just before the run it is to count.
        BeepCounter beeps;
        KRVCutoffOperationCommand command;
        doc.run(command);
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(doc.onLayer(), ShapeList{shape});
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_TRUE(doc.shownAlerts.empty());
    }
}

// A line that is usable but meets nothing is no error: there is no beep, and no empty step is left
// to undo.
TEST(CutoffCommand, ShapesTheLineMissesStayAndNothingIsRecorded)
{
    CutoffDocument doc;
    const auto shape = squareShape(0, 0, 10, 10);
    // The line runs at y 20, above the square, which ends at y 10.
    doc.prepare({shape}, {-5, 20, 0}, {15, 20, 0});
    BeepCounter beeps;
    KRVCutoffOperationCommand command;
    doc.run(command);
    EXPECT_EQ(beeps.beeps, 0);
    EXPECT_EQ(doc.onLayer(), ShapeList{shape});
    EXPECT_FALSE(doc.undo().canUndo());
    EXPECT_EQ(command.view(), nullptr);
}

TEST(CutoffCommand, ACutRunsOnItsOwnSectionsGridWhateverRanBefore)
{
    // Cuts the same square with a given grid in force and returns the outline points of the pieces
    // in layer order. The grid is a static value of BOSegment, shared by all documents, so one run
    // could affect the next.
    const auto cutOnce = [](double gridBefore) {
        CutoffDocument doc;
        // Set after the document is made and before the run, so it is the value the command finds.
        BOSegment::setGridValue(gridBefore);
        // Coordinates with four decimals do not sit on a coarse grid, so a cut on the wrong one
        // would move the points.
        doc.prepare({squareShape(0.1234, 0.1234, 10.4321, 10.4321)}, {-5, 3.3333, 0},
                    {15, 7.7777, 0});
        KRVCutoffOperationCommand command;
        doc.run(command);
        std::vector<KRVPoint> points;
        for (const auto& piece : doc.onLayer())
            if (const auto* polygon = dynamic_cast<const KRVPolygon*>(piece.get()))
                for (const KRVPoint& p : polygon->outLine()->vertexes())
                    points.push_back(p);
        // The command must have put its own section's grid in place of the one it found.
        EXPECT_EQ(BOSegment::gridValue(), 1);
        return points;
    };
    const auto fresh = cutOnce(1);
    // Two empty results would be equal as well, so the comparison below needs points to compare.
    EXPECT_FALSE(fresh.empty());
    // A boolean run in a section of scale 100 leaves a grid of a tenth of a millimetre.
    EXPECT_EQ(cutOnce(100), fresh);
}

TEST(CutoffCommand, AFailureShowsTheAlertAndChangesNothing)
{
    CutoffDocument doc;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto good = squareShape(0, 0, 10, 10);
    // One coordinate that is not a number makes this outline unusable. The good square comes first
    // and could be cut on its own, so the test shows that one failing shape holds back the whole
    // operation.
    const auto broken = polygonShape({{20, 0, 0}, {nan, 10, 0}, {30, 10, 0}, {30, 0, 0}}, true);
    doc.prepare({good, broken}, {-5, 5, 0}, {40, 5, 0});
    KRVCutoffOperationCommand command;
    doc.run(command);
    // Asserted, because front() on an empty list would be undefined.
    ASSERT_EQ(doc.shownAlerts.size(), 1u);
    EXPECT_EQ(doc.shownAlerts.front().messageText,
              QStringLiteral("The shapes could not be cut along the line."));
    EXPECT_EQ(doc.shownAlerts.front().buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(doc.onLayer(), (ShapeList{good, broken}));
    EXPECT_FALSE(doc.undo().canUndo());
}

// A group is cut as the union of its closed members: members that overlap count once and go
// together. Regression: the members of what the line missed came back as polygons (a circle a
// spline) and the open members were lost; they stay in the group as they were, and only a
// group left with nothing goes.
TEST(CutoffCommand, AGroupIsCutAsTheUnionOfItsClosedMembers)
{
    // The shapes are made by a function, so they are built when their row runs and not along with
    // the table.
    struct Row {
        const char* name;
        std::function<ShapeList()> members;
        double lineY;
        std::size_t pieces; // 0: nothing is cut
        double area;
        // The places of the members the group keeps; none: the group goes.
        std::vector<std::size_t> kept;
        // Pieces left of it look like the first closed member, the others like the last.
        double lookSplit;
        // Splines, as a curved member makes the whole union.
        bool curved = false;
    };
    // The middle of any piece lies left of infinity, so such a row expects the look of the first
    // closed member on all its pieces.
    const double anywhere = std::numeric_limits<double>::infinity();
    // Areas by row: two squares sharing 5 by 10 give 100 + 100 - 50 = 150; the square beside the
    // missed circle gives 100; 100 + 250 less the shared 5 by 5 gives 325; two separate squares
    // give 200, both for the odd hole and for the nested group. In the third row the lower square
    // ends at y 10, far below the line at 25, yet goes with the group because it overlaps the one
    // that is cut.
    const Row rows[] = {
        {"members that overlap, and an open line",
         [] {
             return ShapeList{squareShape(0, 0, 10, 10), squareShape(5, 0, 15, 10),
                              polygonShape({{0, 20, 0}, {10, 30, 0}}, false)};
         },
         5,
         2,
         150,
         {2},
         anywhere},
        {"a circle the line misses",
         [] {
             auto circle = std::make_shared<KRVCircle>();
             circle->setRectangle({{30, 20, 0}, {10, 10}});
             return ShapeList{squareShape(0, 0, 10, 10), circle};
         },
         5,
         2,
         100,
         {1},
         anywhere,
         true},
        {"a member the line misses that overlaps one it crosses",
         [] {
             return ShapeList{squareShape(0, 0, 10, 10), squareShape(5, 5, 15, 30)};
         },
         25,
         2,
         325,
         {},
         anywhere},
        // A square whose hole, as a damaged file can hold it, lies outside it: the engine
        // makes the member two pieces apart. The line cuts the square, and the other piece
        // takes the member's place beside the pieces as it is.
        {"a member the engine makes into pieces apart",
         [] {
             const auto square = squareShape(0, 0, 10, 10);
             const auto hole = squareShape(0, 15, 10, 25)->outLine();
             square->setInsideLines(KRVVertexesArray{hole});
             return ShapeList{square};
         },
         5,
         3,
         200,
         {},
         anywhere},
        {"a nested group",
         [] {
             return ShapeList{booleancommandtest::groupShape({squareShape(0, 0, 10, 10)}),
                              squareShape(30, 0, 40, 10)};
         },
         5,
         4,
         200,
         {},
         20},
        {"a group the line misses",
         [] {
             return ShapeList{squareShape(0, 0, 10, 10), squareShape(30, 0, 40, 10)};
         },
         50,
         0,
         0,
         {},
         anywhere},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CutoffDocument doc;
        const ShapeList members = row.members();
        const auto group = booleancommandtest::groupShape(members);
        const ShapeList closed = KRVClosedShapesOfOperand(group);
        // Two different colours let the pieces show which member they took their look from. They
        // are set before the layer is stored below, so undo must bring them back too.
        closed.front()->setStrokeColor(pf::Color(0.2, 0.4, 0.6));
        closed.back()->setStrokeColor(pf::Color(0.6, 0.4, 0.2));
        doc.prepare({group}, {-5, row.lineY, 0}, {45, row.lineY, 0});
        const auto before = commandtest::storedLayer(doc);
        // Stored forms are taken before the run, since the kept members stay the same objects and
        // would otherwise be compared with themselves.
        std::vector<storedforms::StoredShape> keptBefore;
        for (std::size_t i : row.kept)
            keptBefore.push_back(storedforms::storedShape(*members[i], *doc.general));
        BeepCounter beeps;
        KRVCutoffOperationCommand command;
        doc.run(command);
        EXPECT_EQ(beeps.beeps, 0);
        EXPECT_TRUE(doc.shownAlerts.empty());
        ShapeList pieces = doc.onLayer();
        // Nothing was cut, so there are no pieces and no undo step; the checks below do not apply.
        if (row.pieces == 0) {
            EXPECT_EQ(pieces, ShapeList{group});
            EXPECT_EQ(group->children(), members);
            EXPECT_FALSE(doc.undo().canUndo());
            continue;
        }
        ShapeList kept;
        for (std::size_t i : row.kept)
            kept.push_back(members[i]);
        if (kept.empty()) {
            EXPECT_EQ(std::count(pieces.begin(), pieces.end(), group), 0) << "the group stays";
        } else {
            ASSERT_FALSE(pieces.empty());
            EXPECT_EQ(pieces.front(), group) << "the group stays where it was";
            // With the group taken off the front, the list holds only the new pieces.
            pieces.erase(pieces.begin());
            EXPECT_EQ(group->children(), kept);
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const auto difference = storedforms::firstStoredDifference(
                keptBefore[i], storedforms::storedShape(*kept[i], *doc.general));
            EXPECT_FALSE(difference) << *difference;
        }
        ASSERT_EQ(pieces.size(), row.pieces);
        double total = 0;
        for (const auto& piece : pieces) {
            if (row.curved)
                EXPECT_TRUE(dynamic_cast<const KRVSpline*>(piece.get()));
            else
                EXPECT_TRUE(dynamic_cast<const KRVPolygon*>(piece.get()));
            const KRVRect bounds = piece->realBounds();
            // The middle of the piece decides. In the nested row the split is at x 20: pieces
            // around x 5 look like the first member, those around x 35 like the last.
            const auto& look = bounds.origin.x + bounds.size.width / 2 < row.lookSplit
                                   ? closed.front()
                                   : closed.back();
            EXPECT_EQ(piece->strokeColor(), look->strokeColor());
            EXPECT_EQ(piece->layerItem(), group->layerItem());
            total += piece->areaOfShape();
        }
        // The cut runs on the other engine, whose grid the pieces lie on.
        EXPECT_NEAR(total, row.area, booleancommandtest::roads[1].areaTolerance);
        EXPECT_EQ(doc.selected(), pieces);
        // The state after the cut is stored while the arguments are evaluated, before the helper
        // undoes anything. Stored forms compare contents; the lines after it check that the very
        // same group and members are back.
        commandtest::expectUndoAndRedoExact(doc, before, commandtest::storedLayer(doc));
        doc.undo().undo();
        EXPECT_EQ(doc.onLayer(), ShapeList{group});
        EXPECT_EQ(group->children(), members);
    }
}
