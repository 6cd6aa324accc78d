/*
 * Drives shapes through the scripting layer and then looks at the C++ objects to see what really
 * changed. A test builds a ScriptedSection, makes a line, polygon or spline in it from a property
 * map, and sends commands or sets keys through a reference built from the shape's path. The
 * section holds the last errorNumber and errorText, so these are read right after the call they
 * belong to. Most edits are laid out as table rows that pair a call with the outline and the error
 * it must leave. A refused call must leave the outline as it was, so its row lists the starting
 * points.
 */
#include "ScriptedSection.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using D = KRVScriptDescriptor;

// Returns a copy, so a list taken before a command stays as it was and can be compared with the
// outline afterwards.
std::vector<KRVPoint> verticesOf(const KRVPolygon& polygon)
{
    return polygon.outLine()->vertexes();
}

// Packs the numbers flat, with no nesting and no check of the count. The same helper therefore
// builds a point of two numbers, an anchor of six, a list of x values, and the wrong-sized or
// infinite lists the commands must refuse.
D pointList(std::initializer_list<double> numbers)
{
    QList<D> items;
    for (double n : numbers)
        items << D::real(n);
    return D::list(items);
}

// The cast gives null both when the make was refused and when it answered another class, so
// callers assert on the result before they use it.
std::shared_ptr<KRVPolygon> makeLine(ScriptedSection& s)
{
    return std::dynamic_pointer_cast<KRVPolygon>(s.make(
        QStringLiteral("line"), {{"xStart", 0.0}, {"yStart", 0.0}, {"xEnd", 10.0}, {"yEnd", 5.0}}));
}

// A right triangle with vertexes (0, 0), (10, 0) and (10, 10). The tests repeat these points and
// count on the area of 50, so a change here must be carried to them.
std::shared_ptr<KRVPolygon> makeTriangle(ScriptedSection& s)
{
    return std::dynamic_pointer_cast<KRVPolygon>(
        s.make(QStringLiteral("polygon"), {{"xCoordinate", QVariantList{0.0, 10.0, 10.0}},
                                           {"yCoordinate", QVariantList{0.0, 0.0, 10.0}}}));
}

// Three anchors, open: point and outgoing control, then control, point, control, then
// control and point.
std::shared_ptr<KRVSpline> makeSpline(ScriptedSection& s)
{
    // The seven pairs split as (0, 0) (0, 5), then (10, 15) (10, 20) (10, 25), then (20, 5) (20,
    // 0), which is 3 * 3 - 2 for three open anchors. Seven is also 3 * 2 + 1, the length of two
    // anchors closed by a curve, but here the last point differs from the first, and the tests
    // count on three anchors.
    return std::dynamic_pointer_cast<KRVSpline>(
        s.make(QStringLiteral("spline"),
               {{"xCoordinate", QVariantList{0.0, 0.0, 10.0, 10.0, 10.0, 20.0, 20.0}},
                {"yCoordinate", QVariantList{0.0, 5.0, 15.0, 20.0, 25.0, 5.0, 0.0}}}));
}

// Runs the command on the shape and checks the error it answers.
void runExpectingError(ScriptedSection& s, const KRVShape& shape, const char* command,
                       const QMap<QString, D>& arguments, qint32 error)
{
    // The command's answer is dropped; only the error is looked at. An error of 0 stands for
    // success, so rows that must work and rows that must fail both go through here.
    s.run(QLatin1String(command), s.ref(ScriptedSection::pathOf(shape)), arguments);
    // EXPECT and not ASSERT, so that after a wrong error the caller still goes on to compare the
    // outline.
    EXPECT_EQ(s.errorNumber, error) << s.errorText.toStdString();
}

std::vector<KRVPoint> anchorPointsOf(const KRVSpline& spline)
{
    // Collects only the points the curve passes through. The controls are left out, so a
    // comparison of these lists says nothing about them.
    std::vector<KRVPoint> points;
    for (const auto& anchor : spline.outCurve()->curves())
        points.push_back(anchor->curveToPoint());
    return points;
}

} // namespace

TEST(OutlineScripting, LinesAndPolygonsAreMadeFromTheirKeysAndTheKeysChangeNothingLater)
{
    ScriptedSection s;
    const auto line = makeLine(s);
    ASSERT_TRUE(line);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    // The four separate start and end keys become two vertexes, in the order start, end.
    expectPoints(verticesOf(*line), {KRVMakePoint(0, 0), KRVMakePoint(10, 5)});
    EXPECT_EQ(line->containerProperty(), QStringLiteral("lines"));
    const QString linePath = ScriptedSection::pathOf(*line);
    // Read through a script reference, while the triangle below is read with valueForKey on the
    // object, so both ways to a key are covered.
    EXPECT_EQ(s.get(linePath + QStringLiteral("/xEnd")).doubleValue(), 10.0);
    EXPECT_EQ(s.get(linePath + QStringLiteral("/scriptingCountOfPoints")).int32Value(), 2);
    EXPECT_EQ(s.get(linePath + QStringLiteral("/scriptingCountOfInsides")).int32Value(), 0);

    const auto triangle = makeTriangle(s);
    ASSERT_TRUE(triangle);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(triangle->containerProperty(), QStringLiteral("polygons"));
    // Lines and polygons are both KRVPolygon objects but are counted in containers of their own:
    // after one make of each, both counts are 1 and not 2.
    EXPECT_EQ(s.countOfShapes(QStringLiteral("polygons")), 1);
    EXPECT_EQ(s.countOfShapes(QStringLiteral("lines")), 1);
    // A polygon's start and end are its first two vertexes.
    EXPECT_EQ(triangle->valueForKey(QStringLiteral("xEnd")).toDouble(), 10.0);
    // This is the check that tells the second vertex from the last. Their x is 10 in both cases,
    // but y is 0 at (10, 0) and 10 at (10, 10).
    EXPECT_EQ(triangle->valueForKey(QStringLiteral("yEnd")).toDouble(), 0.0);
    EXPECT_EQ(triangle->valueForKey(QStringLiteral("yCoordinate")).toList(),
              (QVariantList{0.0, 0.0, 10.0}));

    // The coordinate keys count only while the shape is made. Setting them later, one value or a
    // whole list, must leave all three vertexes in place.
    const QString path = ScriptedSection::pathOf(*triangle);
    s.set(path + QStringLiteral("/xStart"), D::real(99));
    s.set(path + QStringLiteral("/xCoordinate"), pointList({5, 6, 7}));
    expectPoints(verticesOf(*triangle),
                 {KRVMakePoint(0, 0), KRVMakePoint(10, 0), KRVMakePoint(10, 10)});

    // Unlike the coordinates, this key does take effect after the make, and it reaches the outline
    // itself.
    s.set(path + QStringLiteral("/scriptingClosedPath"), D::boolean(true));
    EXPECT_TRUE(triangle->outLine()->isPathClosed());
    EXPECT_TRUE(
        s.get(path + QStringLiteral("/scriptingClosedPath")).booleanValue().value_or(false));
    // Half of the 10 by 10 square, 10 * 10 / 2 = 50.
    EXPECT_NEAR(*s.run(QStringLiteral("area"), s.ref(path)).doubleValue(), 50, 1e-9);

    // An empty outline answers the no-point coordinate.
    const auto empty = std::make_shared<KRVPolygon>();
    // This polygon is made directly and belongs to no section, so it is asked by key on the object
    // and not through a path.
    EXPECT_EQ(empty->valueForKey(QStringLiteral("xStart")).toDouble(), KRVNoPoint.x);
}

TEST(OutlineScripting, ARefusedMakeAddsNothing)
{
    // In these rows -10008 goes with properties that are missing, empty, of unequal or unusable
    // length, or negative where a size is needed, and -1700 with values that are no finite number.
    // The spline of five pairs fails since no k fits: two anchors take 4 open or 7 closed, three
    // take 7 or 10.
    struct Row {
        const char* name;
        const char* className;
        QVariantMap properties;
        qint32 error;
        // The error's text, where it says what to put right; not compared when null.
        const char* text = nullptr;
    } rows[] = {
        {"line without yEnd", "line", {{"xStart", 0.0}, {"yStart", 0.0}, {"xEnd", 1.0}}, -10008},
        {"polygon without y", "polygon", {{"xCoordinate", QVariantList{0.0, 1.0, 2.0}}}, -10008},
        {"polygon with lists of two lengths",
         "polygon",
         {{"xCoordinate", QVariantList{1.0, 2.0, 3.0}}, {"yCoordinate", QVariantList{1.0, 2.0}}},
         -10008,
         "your properties is insufficiency: xCoordinate is 3 long and yCoordinate 2: each point "
         "takes an x and a y."},
        {"label with lists of two lengths",
         "label",
         {{"xCoordinate", QVariantList{1.0, 2.0}}, {"yCoordinate", QVariantList{1.0, 2.0, 3.0}}},
         -10008,
         "your properties is insufficiency: xCoordinate is 2 long and yCoordinate 3: each point "
         "takes an x and a y."},
        {"spline with lists of two lengths",
         "spline",
         {{"xCoordinate", QVariantList{0.0, 1.0, 2.0, 3.0}}, {"yCoordinate", QVariantList{0.0}}},
         -10008,
         "your properties is insufficiency: xCoordinate is 4 long and yCoordinate 1: each point "
         "takes an x and a y."},
        {"spline of lists no anchors make",
         "spline",
         {{"xCoordinate", QVariantList{0.0, 1.0, 2.0, 3.0, 4.0}},
          {"yCoordinate", QVariantList{0.0, 1.0, 2.0, 3.0, 4.0}}},
         -10008,
         "your properties is insufficiency: xCoordinate and yCoordinate are 5 long: a spline "
         "takes 2 of each for one anchor, 3k - 2 for k anchors, or 3k + 1 closed by a curve."},
        {"spline without y", "spline", {{"xCoordinate", QVariantList{0.0, 1.0}}}, -10008},
        // Shapes of no points, which the window never makes.
        {"polygon of no points",
         "polygon",
         {{"xCoordinate", QVariantList{}}, {"yCoordinate", QVariantList{}}},
         -10008,
         "your properties is insufficiency: xCoordinate and yCoordinate are empty: the shape "
         "needs a point."},
        {"label of no points",
         "label",
         {{"xCoordinate", QVariantList{}}, {"yCoordinate", QVariantList{}}},
         -10008},
        {"balloon of no points",
         "balloon",
         {{"xCoordinate", QVariantList{}}, {"yCoordinate", QVariantList{}}},
         -10008},
        {"spline of no anchors",
         "spline",
         {{"xCoordinate", QVariantList{}}, {"yCoordinate", QVariantList{}}},
         -10008},
        {"line with a text among its numbers",
         "line",
         {{"xCoordinate", QVariantList{0.0, 1.0}},
          {"yCoordinate", QVariantList{1.0, QStringLiteral("abc")}}},
         -1700},
        {"line to infinity",
         "line",
         {{"xStart", 0.0}, {"yStart", 0.0}, {"xEnd", QStringLiteral("1e999")}, {"yEnd", 1.0}},
         -1700},
        {"polygon beyond the range of numbers",
         "polygon",
         {{"xCoordinate", QVariantList{0.0, QStringLiteral("1e999"), 2.0}},
          {"yCoordinate", QVariantList{0.0, 1.0, 2.0}}},
         -1700},
        {"spline with an infinity",
         "spline",
         {{"xCoordinate", QVariantList{0.0, 1.0}},
          {"yCoordinate", QVariantList{QStringLiteral("-1e999"), 1.0}}},
         -1700},
        {"rect of a negative width",
         "rect",
         {{"xOrigin", 0.0},
          {"yOrigin", 0.0},
          {"widthOfRectangle", -5.0},
          {"heightOfRectangle", 1.0}},
         -10008},
        {"circle of a negative radius",
         "circle",
         {{"xCenter", 0.0}, {"yCenter", 0.0}, {"scriptingRadius", -1.0}},
         -10008},
        // A move would turn it into its positive twin half a turn round.
        {"diameter dimension of a negative diameter",
         "diameter dim",
         {{"xCenter", 0.0}, {"yCenter", 0.0}, {"scriptingDiameter", -60.0}},
         -10008},
    };
    // One section serves all the rows, so anything a refused make left behind would stay in it.
    // The state is therefore read anew before each make and compared after it, not held against
    // fixed numbers.
    ScriptedSection s;
    const pf::UndoManager& undo = *s.document.undoManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto before = s.section->shapes().size();
        const bool couldUndo = undo.canUndo();
        EXPECT_FALSE(s.make(QLatin1String(row.className), row.properties));
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        // The text is compared whole, so a change to the wording of a message must be made in the
        // row as well.
        if (row.text) {
            EXPECT_EQ(s.errorText, QLatin1String(row.text));
        }
        EXPECT_EQ(s.section->shapes().size(), before);
        EXPECT_EQ(undo.canUndo(), couldUndo) << "no step to undo";
    }
}

TEST(OutlineScripting, PointCommandsEditTheOutlineAndRefuseBadPoints)
{
    using Args = QMap<QString, D>;
    // Lies outside the triangle on both axes, so adding it has to move the bounds as well as the
    // outline.
    const KRVPoint p = KRVMakePoint(-5, -5);
    // The vertexes makeTriangle gives, kept here so that rows can name them by index. The two must
    // agree.
    const std::vector<KRVPoint> triangle{KRVMakePoint(0, 0), KRVMakePoint(10, 0),
                                         KRVMakePoint(10, 10)};
    // The rows fix the index rules, counted from 0. With three vertexes a remove takes 0 to 2 and
    // refuses 3, while an insert takes 0 to 3, where 3 appends, and refuses 4. Without an index a
    // remove takes the last vertex and an insert goes first. Indexes out of range answer -1719,
    // indexes that are no whole number -1700, and a missing point -1701.
    struct Row {
        const char* name;
        bool line; // made as a two-vertex line, else as the triangle
        const char* command;
        Args arguments;
        // The whole outline after the command. For a refused command this is the outline it
        // started with.
        std::vector<KRVPoint> expected;
        qint32 error;
    } rows[] = {
        {"remove on a line answers that two stay",
         true,
         "removePoint",
         {},
         {KRVMakePoint(0, 0), KRVMakePoint(10, 5)},
         -10000},
        {"remove without at takes the last",
         false,
         "removePoint",
         {},
         {triangle[0], triangle[1]},
         0},
        {"remove at 0",
         false,
         "removePoint",
         {{"at", D::integer(0)}},
         {triangle[1], triangle[2]},
         0},
        {"remove past the count", false, "removePoint", {{"at", D::integer(3)}}, triangle, -1719},
        {"remove at a negative index",
         false,
         "removePoint",
         {{"at", D::integer(-1)}},
         triangle,
         -1719},
        {"remove at a text", false, "removePoint", {{"at", D::text("abc")}}, triangle, -1700},
        {"remove at a fraction", false, "removePoint", {{"at", D::real(1.5)}}, triangle, -1700},
        {"insert at a text",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::text("abc")}},
         triangle,
         -1700},
        {"insert at a fraction",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::text("2.5")}},
         triangle,
         -1700},
        {"insert without at goes first",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}},
         {p, triangle[0], triangle[1], triangle[2]},
         0},
        {"insert at the count appends",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::integer(3)}},
         {triangle[0], triangle[1], triangle[2], p},
         0},
        {"insert past the count",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::integer(4)}},
         triangle,
         -1719},
        {"insert at a negative index",
         false,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::integer(-1)}},
         triangle,
         -1719},
        {"insert into a line at its count appends",
         true,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::integer(2)}},
         {KRVMakePoint(0, 0), KRVMakePoint(10, 5), p},
         0},
        {"insert into a line past its count",
         true,
         "insertPoint",
         {{"withPoint", pointList({-5, -5})}, {"at", D::integer(3)}},
         {KRVMakePoint(0, 0), KRVMakePoint(10, 5)},
         -1719},
        {"add",
         false,
         "addPoint",
         {{"withPoint", pointList({-5, -5})}},
         {triangle[0], triangle[1], triangle[2], p},
         0},
        {"add without a point", false, "addPoint", {}, triangle, -1701},
        {"a point of one number",
         false,
         "addPoint",
         {{"withPoint", pointList({4})}},
         triangle,
         -1700},
        {"a point that is no list",
         false,
         "insertPoint",
         {{"withPoint", D::real(4)}},
         triangle,
         -1700},
        {"a point at infinity",
         false,
         "addPoint",
         {{"withPoint", pointList({INFINITY, 1})}},
         triangle,
         -1700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new section for each row, so that an edit in one row can't shift the indexes the next
        // one relies on.
        ScriptedSection s;
        const auto polygon = row.line ? makeLine(s) : makeTriangle(s);
        ASSERT_TRUE(polygon);
        runExpectingError(s, *polygon, row.command, row.arguments, row.error);
        expectPoints(verticesOf(*polygon), row.expected);
    }

    // The edit is one step to undo, and the bounds follow it.
    ScriptedSection s;
    const auto polygon = makeTriangle(s);
    ASSERT_TRUE(polygon);
    // Lets pending events run between the make and the edit, so the two don't share an undo step.
    // The undo below must take back the added point and leave the triangle in place.
    QCoreApplication::processEvents();
    s.run(QStringLiteral("addPoint"), s.ref(ScriptedSection::pathOf(*polygon)),
          {{QStringLiteral("withPoint"), pointList({-5, -5})}});
    // The left edge was at 0 and follows the new vertex to -5.
    EXPECT_EQ(polygon->realBounds().origin.x, -5);
    polygon->undoManager()->undo();
    expectPoints(verticesOf(*polygon), triangle);

    // The point commands are for lines and polygons only.
    const auto spline = makeSpline(s);
    ASSERT_TRUE(spline);
    s.run(QStringLiteral("addPoint"), s.ref(ScriptedSection::pathOf(*spline)),
          {{QStringLiteral("withPoint"), pointList({1, 1})}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCantHandleClass);
}

// Points as tralm-script sends them, each number a text. A point is two finite numbers within
// the sheet's reach, an anchor six: anything else is refused, and the outline, its bounds and
// the undo steps stay as they were.
TEST(OutlineScripting, PointsAndAnchorsThatAreNoPointsOrBeyondTheSheetChangeNothing)
{
    // Texts can carry what a real can't, such as "12abc", and leave the reading of "inf", "nan"
    // and "1e308" to the command.
    const auto texts = [](std::initializer_list<const char*> numbers) {
        QList<D> items;
        for (const char* number : numbers)
            items << D::text(QString::fromLatin1(number));
        return D::list(items);
    };
    // Each row gives the same kind of mistake once as a point and once as an anchor, and all four
    // commands must answer it with the same error. Finite numbers out of reach answer -10007, even
    // at 1e15; a wrong count or a value that is no finite number answers -1700.
    const struct {
        const char* name;
        D point;
        // Six numbers in the order incoming control, point, outgoing control, x before y in each.
        // Rows put the bad number in different pairs, since a control is held to the same limits
        // as the point.
        D anchor;
        qint32 error;
    } points[] = {
        {"beyond the sheet", texts({"1e308", "0"}),
         texts({"1e308", "0", "1e308", "0", "1e308", "0"}), -10007},
        {"past the sheet's reach by a little", texts({"0", "-1e15"}),
         texts({"0", "0", "0", "-1e15", "0", "0"}), -10007},
        {"infinity", texts({"inf", "0"}), texts({"0", "0", "inf", "0", "0", "0"}), -1700},
        {"not a number", texts({"nan", "0"}), texts({"0", "0", "nan", "0", "0", "0"}), -1700},
        {"a word", texts({"abc", "0"}), texts({"abc", "0", "0", "0", "0", "0"}), -1700},
        {"a number with a word after it", texts({"12abc", "0"}),
         texts({"0", "0", "12abc", "0", "0", "0"}), -1700},
        {"an incoming control beyond the sheet", texts({"1e308", "0"}),
         texts({"1e308", "0", "0", "0", "0", "0"}), -10007},
        {"an outgoing control past the sheet's reach", texts({"0", "1e15"}),
         texts({"0", "0", "0", "0", "0", "1e15"}), -10007},
        {"three numbers", texts({"1", "2", "3"}), texts({"1", "2", "3"}), -1700},
        {"a number too many", texts({"1", "2", "3"}), texts({"1", "2", "3", "4", "5", "6", "7"}),
         -1700},
        {"one number", texts({"1"}), texts({"1"}), -1700},
    };
    // Eleven rows times four commands make 44 cases, each in a section of its own.
    const char* const commands[] = {"addPoint", "insertPoint", "addAnchor", "insertAnchor"};
    for (const auto& row : points) {
        for (const char* command : commands) {
            SCOPED_TRACE(std::string(row.name) + ", " + command);
            ScriptedSection s;
            // The end of the command's name picks the shape, the argument's key and the column of
            // the row. A command added to the list whose name doesn't end in "Anchor" is sent to a
            // triangle with a point.
            const bool anchors = QLatin1String(command).endsWith(QLatin1String("Anchor"));
            // Both branches are converted to the base pointer by hand, since pointers to a spline
            // and to a polygon have no common type for the conditional to settle on.
            const std::shared_ptr<KRVShape> shape =
                anchors ? std::shared_ptr<KRVShape>(makeSpline(s))
                        : std::shared_ptr<KRVShape>(makeTriangle(s));
            ASSERT_TRUE(shape);
            // Reads the shape anew at each call, so one lambda gives the outline both before and
            // after the command.
            const auto outline = [&] {
                return anchors ? anchorPointsOf(dynamic_cast<const KRVSpline&>(*shape))
                               : verticesOf(dynamic_cast<const KRVPolygon&>(*shape));
            };
            const std::vector<KRVPoint> before = outline();
            const KRVRect bounds = shape->realBounds();
            pf::UndoManager& undo = *s.document.undoManager();
            // Making the shape may itself have left steps to undo. They are dropped here, so that
            // a step found at the end can only come from the refused command.
            undo.removeAllActions();
            runExpectingError(
                s, *shape, command,
                {{anchors ? QStringLiteral("withAnchor") : QStringLiteral("withPoint"),
                  anchors ? row.anchor : row.point}},
                row.error);
            expectPoints(outline(), before);
            EXPECT_EQ(shape->realBounds(), bounds);
            // The event group is ended before canUndo is asked, so that the answer takes in
            // whatever the command may have put into that group.
            undo.endEventGroup();
            EXPECT_FALSE(undo.canUndo()) << "no step of a change that was not made";
        }
    }
}

TEST(OutlineScripting, ASplineReadsItsAnchorListsAndClosesWithACurve)
{
    ScriptedSection s;
    const auto spline = makeSpline(s);
    ASSERT_TRUE(spline);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(spline->containerProperty(), QStringLiteral("splines"));
    // These are the first, fourth and seventh of the pairs given; the others became controls.
    expectPoints(anchorPointsOf(*spline),
                 {KRVMakePoint(0, 0), KRVMakePoint(10, 20), KRVMakePoint(20, 0)});
    const QString path = ScriptedSection::pathOf(*spline);
    // The coordinates read back at the length they were given, controls included: 3 * 3 - 2 = 7
    // for three open anchors.
    EXPECT_EQ(spline->valueForKey(QStringLiteral("xCoordinate")).toList().size(), 7);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingCountOfInsides")).int32Value(), 0);
    EXPECT_FALSE(spline->isArea());

    s.set(path + QStringLiteral("/scriptingClosedPath"), D::boolean(true));
    // The key a polygon answers with isPathClosed is kept by a spline in isSmoothEnd, and
    // isPathClosed stays false. Code that asks whether a spline is closed must not look at
    // isPathClosed alone.
    EXPECT_TRUE(spline->outCurve()->isSmoothEnd());
    EXPECT_FALSE(spline->outCurve()->isPathClosed());
    EXPECT_TRUE(
        s.get(path + QStringLiteral("/scriptingClosedPath")).booleanValue().value_or(false));
    const QVariantList xs = spline->valueForKey(QStringLiteral("xCoordinate")).toList();
    // Closing adds two controls and an end point to the seven pairs, 3 * 3 + 1 = 10. The size is
    // asserted first since last() must not be called on an empty list.
    ASSERT_EQ(xs.size(), 10) << "the closing curve is listed";
    EXPECT_EQ(xs.last().toDouble(), 0.0) << "back at the first anchor";
    // The same spline was no area while it was open; only the closing curve makes it one.
    EXPECT_TRUE(spline->isArea());
    EXPECT_GT(*s.run(QStringLiteral("area"), s.ref(path)).doubleValue(), 0);

    // Setting the coordinates later changes nothing.
    s.set(path + QStringLiteral("/xCoordinate"), pointList({1, 2, 3, 4}));
    // Still three: the closing curve adds to the coordinates but is not counted as an anchor.
    EXPECT_EQ(spline->outCurve()->count(), 3u);

    const QVariantList anchors = spline->valueForKey(QStringLiteral("anchors")).toList();
    ASSERT_EQ(anchors.size(), 3);
    // The middle anchor as six numbers: incoming control (10, 15), point (10, 20), outgoing
    // control (10, 25). This is the order the anchor commands take too.
    EXPECT_EQ(anchors[1].toList(), (QVariantList{10.0, 15.0, 10.0, 20.0, 10.0, 25.0}));
}

TEST(OutlineScripting, AnchorsAreEditedByIndexAndByCommand)
{
    const KRVPoint a0 = KRVMakePoint(0, 0), a1 = KRVMakePoint(10, 20), a2 = KRVMakePoint(20, 0);
    // The middle pair of the anchor list below, (3, 4), which is how the inserted anchor shows up
    // in anchorPointsOf.
    const KRVPoint n = KRVMakePoint(3, 4);
    const D anchor = pointList({2, 4, 3, 4, 4, 4});
    using Args = QMap<QString, D>;
    // The index rules are those of the point commands, here with three anchors: an insert takes 0
    // to 3, a remove 0 to 2, and without an index an insert goes first and a remove takes the
    // last.
    struct Row {
        const char* name;
        const char* command;
        Args arguments;
        // Points on the curve only, so the rows prove which anchors are there and in what order,
        // but not their controls.
        std::vector<KRVPoint> expected;
        qint32 error;
    } rows[] = {
        {"add", "addAnchor", {{"withAnchor", anchor}}, {a0, a1, a2, n}, 0},
        {"insert without at goes first",
         "insertAnchor",
         {{"withAnchor", anchor}},
         {n, a0, a1, a2},
         0},
        {"insert at 2",
         "insertAnchor",
         {{"withAnchor", anchor}, {"at", D::integer(2)}},
         {a0, a1, n, a2},
         0},
        {"insert at the count appends",
         "insertAnchor",
         {{"withAnchor", anchor}, {"at", D::integer(3)}},
         {a0, a1, a2, n},
         0},
        {"insert past the count",
         "insertAnchor",
         {{"withAnchor", anchor}, {"at", D::integer(4)}},
         {a0, a1, a2},
         -1719},
        {"insert at a negative index",
         "insertAnchor",
         {{"withAnchor", anchor}, {"at", D::integer(-1)}},
         {a0, a1, a2},
         -1719},
        {"remove without at takes the last", "removeAnchor", {}, {a0, a1}, 0},
        {"remove at 1", "removeAnchor", {{"at", D::integer(1)}}, {a0, a2}, 0},
        {"remove at a text", "removeAnchor", {{"at", D::text("abc")}}, {a0, a1, a2}, -1700},
        {"remove past the count", "removeAnchor", {{"at", D::integer(3)}}, {a0, a1, a2}, -1719},
        {"insert at a fraction",
         "insertAnchor",
         {{"withAnchor", anchor}, {"at", D::real(2.5)}},
         {a0, a1, a2},
         -1700},
        {"an anchor of five numbers",
         "addAnchor",
         {{"withAnchor", pointList({1, 2, 3, 4, 5})}},
         {a0, a1, a2},
         -1700},
        {"an anchor with a NaN",
         "insertAnchor",
         {{"withAnchor", pointList({1, 2, NAN, 4, 5, 6})}},
         {a0, a1, a2},
         -1700},
        {"add without an anchor", "addAnchor", {}, {a0, a1, a2}, -1701},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto spline = makeSpline(s);
        ASSERT_TRUE(spline);
        runExpectingError(s, *spline, row.command, row.arguments, row.error);
        expectPoints(anchorPointsOf(*spline), row.expected);
    }

    // Two anchors stay: a remove then answers so and changes nothing.
    ScriptedSection s;
    const auto spline = makeSpline(s);
    ASSERT_TRUE(spline);
    // One reference serves both removes, since taking away an anchor doesn't change which spline
    // it names.
    const D ref = s.ref(ScriptedSection::pathOf(*spline));
    // Goes from three anchors to two and must work; the same command once more would leave one,
    // and is refused.
    s.run(QStringLiteral("removeAnchor"), ref);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    s.run(QStringLiteral("removeAnchor"), ref);
    EXPECT_EQ(s.errorNumber, -10000);
    EXPECT_EQ(s.errorText, QStringLiteral("The removeAnchor command can't take one of 2 anchors: "
                                          "an outline keeps two."));
    expectPoints(anchorPointsOf(*spline), {a0, a1});

    // The indexed accessors, 0-based.
    EXPECT_EQ(spline->countOfAnchors(), 2u);
    expectPoint(spline->objectInAnchorsAtIndex(1)->curveToPoint(), a1);
    // An index equal to the count answers null, where a command with such an index would answer an
    // error.
    EXPECT_FALSE(spline->objectInAnchorsAtIndex(2));
    // With two anchors in place, index 1 puts the new one between them. The next insert, at 7, is
    // past the count of three and is ignored without an error.
    spline->insertObjectInAnchorsAtIndex(KRVAnchor::anchorWithPoint(n), 1);
    spline->insertObjectInAnchorsAtIndex(KRVAnchor::anchorWithPoint(n), 7);
    expectPoints(anchorPointsOf(*spline), {a0, n, a1});
    // Removing index 0 leaves two anchors, so index 5 on the next line is out of range and changes
    // nothing.
    spline->removeObjectFromAnchorsAtIndex(0);
    spline->removeObjectFromAnchorsAtIndex(5);
    expectPoints(anchorPointsOf(*spline), {n, a1});
}
