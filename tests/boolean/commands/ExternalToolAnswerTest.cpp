/*
 * Covers the text exchanged with an external tool in both directions. KRVPathStringWithIsFlat
 * writes a shape as a group of x values and a group of y values, closed by a semicolon.
 * AnalyzeString reads such a part back into two matching lists of typed elements, which are filled
 * once newAnalyzed() has succeeded. KRVGLOperationController takes a whole answer, a flag letter
 * followed by parts joined with '/', and builds polygons or splines from it. The tests go in that
 * order: writing, reading, building.
 */
#include "BooleanCommandTestSupport.h"

#include "boolean/AnalyzeString.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/KRVGLPathString.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVSpline.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using booleancommandtest::polygonShape;
using Builder = KRVGLOperationController;

// Joins the element types of a subpath into one text such as "m l l", so a whole layout can be
// compared at once.
QString elementTypes(const AnalyzeString::Subpath& subpath)
{
    QStringList types;
    for (const DValues& element : subpath)
        types.append(element.type());
    return types.join(QLatin1Char(' '));
}

// Flattens a subpath into its plain numbers. A curve element adds three and a move or line one, so
// "m c" gives four values.
std::vector<double> elementValues(const AnalyzeString::Subpath& subpath)
{
    std::vector<double> values;
    for (const DValues& element : subpath) {
        for (unsigned long k = 0; k < element.count(); ++k)
            values.push_back(element.getValueAtIndex(k));
    }
    return values;
}

// Writes the same shapes with and without the flat flag. A flat outline lists its corners once; a
// curved one gives each edge as a bracket of two control values and an end value, and spells out
// the closing edge.
TEST(ExternalToolPathStrings, ShapesAreWrittenAsXAndYTextsOfOneLayout)
{
    auto rectangle = std::make_shared<KRVRectangle>();
    // The corners are given one by one, so the order of the values in the text can be followed
    // from them.
    rectangle->setP({KRVPoint{0, 0, 0}, KRVPoint{10, 0, 0}, KRVPoint{10, 5, 0}, KRVPoint{0, 5, 0}});

    auto withHole = polygonShape({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    auto hole = std::make_shared<KRVVertexes>();
    hole->vertexes() = {{2, 2, 0}, {4, 2, 0}, {4, 4, 0}};
    hole->setIsPathClosed(true);
    withHole->setInsideLines(KRVVertexesArray{hole});

    struct Row {
        const char* name;
        std::shared_ptr<KRVShape> shape;
        bool isFlat;
        QString expected;
    };
    // A straight edge as a curve has its controls on its own ends: from (0, 0) to (10, 0) the x
    // bracket is [0, 10, 10] and the y bracket [0, 0, 0]. The value before the first bracket is
    // the start point. A hole follows as a second parenthesis in both groups, so x and y keep the
    // same layout.
    const Row rows[] = {
        {"rectangle flat: its four corners", rectangle, true,
         "{(0.000000,10.000000,10.000000,0.000000)} {(0.000000,0.000000,5.000000,5.000000)};"},
        {"rectangle curved: four brackets, the last back to the first corner", rectangle, false,
         "{(0.000000,[0.000000,10.000000,10.000000],[10.000000,10.000000,10.000000],"
         "[10.000000,0.000000,0.000000],[0.000000,0.000000,0.000000])} "
         "{(0.000000,[0.000000,0.000000,0.000000],[0.000000,5.000000,5.000000],"
         "[5.000000,5.000000,5.000000],[5.000000,0.000000,0.000000])};"},
        {"polygon with a hole flat: the outline, then the hole", withHole, true,
         "{(0.000000,10.000000,10.000000,0.000000),(2.000000,4.000000,4.000000)} "
         "{(0.000000,0.000000,10.000000,10.000000),(2.000000,2.000000,4.000000)};"},
        {"polygon with a hole curved", withHole, false,
         "{(0.000000,[0.000000,10.000000,10.000000],[10.000000,10.000000,10.000000],"
         "[10.000000,0.000000,0.000000],[0.000000,0.000000,0.000000]),"
         "(2.000000,[2.000000,4.000000,4.000000],[4.000000,4.000000,4.000000],"
         "[4.000000,2.000000,2.000000])} "
         "{(0.000000,[0.000000,0.000000,0.000000],[0.000000,10.000000,10.000000],"
         "[10.000000,10.000000,10.000000],[10.000000,0.000000,0.000000]),"
         "(2.000000,[2.000000,2.000000,2.000000],[2.000000,4.000000,4.000000],"
         "[4.000000,2.000000,2.000000])};"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVPathStringWithIsFlat(*row.shape, row.isFlat), row.expected);
    }
}

// Two anchors with their handles along x: (0, 0) leaving towards 1, (10, 0) arriving from 9
// and leaving towards 10.5.
std::shared_ptr<KRVSpline> twoAnchorSpline(bool smoothEnd)
{
    auto curves = std::make_shared<KRVCurves>();
    // Control 1 is the handle on the arriving side and control 2 the one on the leaving side; the
    // expected strings below rest on this.
    const auto anchor = [&](double x, double in, double out) {
        auto a = KRVAnchor::anchorWithPoint({x, 0, 0});
        a->setControl1Point({in, 0, 0});
        a->setControl2Point({out, 0, 0});
        curves->appendAnchor(a);
    };
    anchor(0, -1, 1);
    anchor(10, 9, 10.5);
    curves->setIsPathClosed(true);
    // The path is closed either way. This flag only decides whether the closing piece uses the
    // handles or runs straight.
    curves->setIsSmoothEnd(smoothEnd);
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    return spline;
}

TEST(ExternalToolPathStrings, ASplineIsWrittenByItsHandlesAndClosesByItsEnd)
{
    // Anchors and handles all lie on the x axis, so the y group is zero throughout and the same
    // for both rows.
    const QString y = QStringLiteral("{(0.000000,[0.000000,0.000000,0.000000],"
                                     "[0.000000,0.000000,0.000000])};");
    struct Row {
        const char* name;
        bool smoothEnd;
        QString x;
    };
    // The first bracket takes the leaving handle 1, the arriving handle 9 and the end 10. The
    // closing one is [10.5, -1, 0] by the handles, or [10, 0, 0] when straight, with the controls
    // on the two anchors.
    const Row rows[] = {
        {"a smooth end closes by the handles", true,
         "{(0.000000,[1.000000,9.000000,10.000000],[10.500000,-1.000000,0.000000])}"},
        {"a straight close runs from the last anchor to the first", false,
         "{(0.000000,[1.000000,9.000000,10.000000],[10.000000,0.000000,0.000000])}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto spline = twoAnchorSpline(row.smoothEnd);
        // The flag does not matter to a spline.
        for (bool isFlat : {true, false})
            EXPECT_EQ(KRVPathStringWithIsFlat(*spline, isFlat), row.x + " " + y);
    }
}

// Compares the flat and the curved text, then reads the text back to check the geometry without
// fixing its digits.
TEST(ExternalToolPathStrings, ACircleIsWrittenByItsOutlineWhateverTheFlag)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{10, 20, 0}, {8, 8}});
    const std::optional<QString> flat = KRVPathStringWithIsFlat(*circle, true);
    // Asserted, because the text is dereferenced below.
    ASSERT_TRUE(flat.has_value());
    EXPECT_EQ(KRVPathStringWithIsFlat(*circle, false), flat);

    AnalyzeString read(*flat, 0);
    ASSERT_TRUE(read.newAnalyzed()) << read.errorString().toStdString();
    ASSERT_EQ(read.countOfPath(), 1u);
    // One move and four curves, each element after the first being a piece of the outline.
    EXPECT_EQ(elementTypes(read.x_pathList()[0]), "m c c c c");
    // Every piece ends on the circle.
    for (unsigned long j = 1; j < read.countOfPointAt(0); ++j) {
        // Value 2 of a curve is its end point. The rectangle from (10, 20), 8 wide and high, puts
        // the centre at (14, 24) and the radius at 4. The loop starts at 1 because element 0 is
        // the move, which has a single value.
        const double dx = read.valueXAt(0, j, 2) - 14, dy = read.valueYAt(0, j, 2) - 24;
        // The text has six decimals, so the points are a little off the circle after reading.
        EXPECT_NEAR(std::hypot(dx, dy), 4, 1e-5);
    }
}

// A polygon made without points has nothing to write. The result is empty, which is different from
// a text with no values.
TEST(ExternalToolPathStrings, AShapeWithoutAnOutlineHasNoPathString)
{
    EXPECT_FALSE(KRVPathStringWithIsFlat(KRVPolygon(), true).has_value());
}

// The type of an element follows from its place and form: a bracket is a curve, a bare value a
// line, and the first value a move if more follow it. Spaces inside a bracket do no harm.
TEST(ExternalToolAnswerParser, PartsReadIntoXAndYGroupsOfOneLayout)
{
    struct Row {
        const char* name;
        QString text;
        std::vector<QString> types;
        std::vector<std::vector<double>> x;
        std::vector<std::vector<double>> y;
    };
    const Row rows[] = {
        {"one subpath of moves and lines",
         "{(0,10,10,0)} {(0,0,10,10)};",
         {"m l l l"},
         {{0, 10, 10, 0}},
         {{0, 0, 10, 10}}},
        {"a curve element holds three values each",
         "{(0,[1,2,3])} {(0, [4, 5 ,6])};",
         {"m c"},
         {{0, 1, 2, 3}},
         {{0, 4, 5, 6}}},
        {"a line after a curve",
         "{(0,[1,2,3],7)} {(0,[4,5,6],8)};",
         {"m c l"},
         {{0, 1, 2, 3, 7}},
         {{0, 4, 5, 6, 8}}},
        {"two subpaths",
         "{(0,1,2),(5,6,7)} {(0,1,2),(5,6,7.5)};",
         {"m l l", "m l l"},
         {{0, 1, 2}, {5, 6, 7}},
         {{0, 1, 2}, {5, 6, 7.5}}},
        {"a single value is a line, not a move", "{(5)} {(6)};", {"l"}, {{5}}, {{6}}},
        {"text after the closing ';' is left", "{(1,2)} {(3,4)};\n", {"m l"}, {{1, 2}}, {{3, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnalyzeString read(row.text, 0);
        ASSERT_TRUE(read.newAnalyzed()) << read.errorString().toStdString();
        // Asserted before the loop, which indexes the lists by the row's expected subpaths.
        ASSERT_EQ(read.x_pathList().size(), row.types.size());
        for (std::size_t i = 0; i < row.types.size(); ++i) {
            // The types are compared for x only. A part whose y types differ is refused on
            // reading, as the next test shows.
            EXPECT_EQ(elementTypes(read.x_pathList()[i]), row.types[i]);
            EXPECT_EQ(elementValues(read.x_pathList()[i]), row.x[i]);
            EXPECT_EQ(elementValues(read.y_pathList()[i]), row.y[i]);
        }
    }
}

// Any fault refuses the part as a whole: the read fails, an error text is set and no subpath
// remains, not even one read before the fault was met.
TEST(ExternalToolAnswerParser, MalformedPartsAreRefusedWhole)
{
    struct Row {
        const char* name;
        QString text;
    };
    // The faults are of three kinds: text that stops early, elements with a wrong number of values
    // or one out of range (1e999 is beyond the largest double, about 1.8e308), and x and y groups
    // that do not match. In the row of differing types both groups hold four numbers, but x reads
    // as "m c" and y as "m l l l".
    const Row rows[] = {
        {"no closing ';'", "{(0,1,2)} {(0,1,2)}"},
        {"the text ends inside a subpath", "{(0,1,2"},
        {"the text ends inside a bracket", "{(0,[1,2"},
        {"an element of seven values", "{(0,[1,2,3,4,5,6,7])} {(0,[1,2,3,4,5,6,7])};"},
        {"a curve of two values", "{(0,[1,2])} {(0,[1,2])};"},
        {"a value beyond the range of numbers", "{(0,1e999)} {(0,1)};"},
        {"one group only", "{(0,1,2)};"},
        {"three groups", "{(0,1)} {(0,1)} {(0,1)};"},
        {"groups of different subpath counts", "{(0,1),(2,3)} {(0,1)};"},
        {"groups of different element counts", "{(0,1,2)} {(0,1)};"},
        {"groups of different element types", "{(0,[1,2,3])} {(0,1,2,3)};"},
        {"nothing", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AnalyzeString read(row.text, 0);
        EXPECT_FALSE(read.newAnalyzed());
        EXPECT_FALSE(read.errorString().isEmpty());
        EXPECT_EQ(read.countOfPath(), 0u);
    }
}

TEST(ExternalToolAnswerParser, ReadingStopsAtTheEndOfTheTextGiven)
{
    // The ';' lies beyond the text handed over, so the part has none.
    const QString whole = QStringLiteral("{(0,1,2)} {(0,1,2)};");
    // The view is cut one character short while the string behind it still goes on, so the reader
    // has to keep to the length it was given. The string is a named variable because a view does
    // not keep its text alive.
    AnalyzeString read(QStringView(whole).first(whole.size() - 1), 0);
    EXPECT_FALSE(read.newAnalyzed());
}

// The lists are set directly, without reading any text, because the parser would not yield such an
// element.
TEST(ExternalToolAnswerBuilder, ElementsOfNoKnownTypeNeverReachTheShapes)
{
    AnalyzeString read(QString(), 0);
    // The untyped element stands at the same index in x and y, so the two lists stay paired.
    // Passing over it leaves (0, 0), (10, 0) and (10, 10).
    read.setX_pathList(
        {{DValues(QStringLiteral("m"), u"0"), DValues(), DValues(QStringLiteral("l"), u"10"),
          DValues(QStringLiteral("l"), u"10")}});
    read.setY_pathList({{DValues(QStringLiteral("m"), u"0"), DValues(),
                         DValues(QStringLiteral("l"), u"0"), DValues(QStringLiteral("l"), u"10")}});
    // The type a default element reports, which is none of "m", "l" or "c".
    EXPECT_EQ(DValues().type(), "pembo");
    Builder::ShapeArray shapes;
    Builder::sharedGLOperationController().createPolygons(shapes, read);
    ASSERT_EQ(shapes.size(), 1u);
    const auto* polygon = dynamic_cast<const KRVPolygon*>(shapes[0].get());
    ASSERT_NE(polygon, nullptr);
    expectPoints(polygon->outLine()->vertexes(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
}

TEST(ExternalToolAnswerBuilder, TheFlagChoosesPolygonsOrSplinesAndPartsBuildLastFirst)
{
    Builder& builder = Builder::sharedGLOperationController();
    QString error;

    Builder::ShapeArray polygons;
    // The letter Y in front asks for polygons, and N below for splines from the same numbers. A
    // status of 0 means success.
    EXPECT_EQ(builder.createShapesToArray(polygons, "Y{(0,10,10)} {(0,0,10)};", error), 0);
    ASSERT_EQ(polygons.size(), 1u);
    const auto* triangle = dynamic_cast<const KRVPolygon*>(polygons[0].get());
    ASSERT_NE(triangle, nullptr);
    expectPoints(triangle->outLine()->vertexes(), {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_TRUE(triangle->outLine()->isPathClosed());

    Builder::ShapeArray splines;
    EXPECT_EQ(builder.createShapesToArray(splines, "N{(0,10,10)} {(0,0,10)};", error), 0);
    ASSERT_EQ(splines.size(), 1u);
    const auto* spline = dynamic_cast<const KRVSpline*>(splines[0].get());
    ASSERT_NE(spline, nullptr);
    // One anchor for each of the three points given.
    EXPECT_EQ(spline->outCurve()->count(), 3u);

    Builder::ShapeArray two;
    EXPECT_EQ(
        builder.createShapesToArray(two, "Y{(0,1,1)} {(0,0,1)};/{(50,51,51)} {(50,50,51)};", error),
        0);
    ASSERT_EQ(two.size(), 2u);
    const auto* first = dynamic_cast<const KRVPolygon*>(two[0].get());
    ASSERT_NE(first, nullptr);
    // The part starting at 50 was written second but comes first in the array, so callers cannot
    // match shapes to parts by equal index.
    EXPECT_EQ(first->outLine()->vertexes().front().x, 50);
}

// An answer is taken whole or not at all: unless each part reads, the status is not 0, an error is
// set and the array stays empty.
TEST(ExternalToolAnswerBuilder, AnAnswerThatDoesNotReadWholeGivesNoShapes)
{
    const QString part = QStringLiteral("{(0,10,10)} {(0,0,10)};");
    struct Row {
        const char* name;
        QString answer;
        bool reads;
    };
    // The list constructor repeats the part, so the first two rows differ only in their count, 5
    // against 6. In the third row the second part lacks its semicolon, and a '/' at the end leaves
    // an empty part that counts as unreadable.
    const Row rows[] = {
        {"five parts are the most", "Y" + QStringList(5, part).join(QLatin1Char('/')), true},
        {"six parts are too many", "Y" + QStringList(6, part).join(QLatin1Char('/')), false},
        {"a later part that does not read", "Y" + part + "/{(0,1)} {(0,1)}", false},
        {"an empty part", "Y" + part + "/", false},
        {"the flag alone", "Y", false},
        {"nothing", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Builder::ShapeArray shapes;
        QString error;
        const long status =
            Builder::sharedGLOperationController().createShapesToArray(shapes, row.answer, error);
        EXPECT_EQ(status == 0, row.reads);
        // Status and error text must agree: a text is present exactly when the answer was refused.
        EXPECT_EQ(error.isEmpty(), row.reads);
        if (!row.reads) {
            // Rows with a good first part check here that its shape is not left behind when a
            // later part fails.
            EXPECT_TRUE(shapes.empty());
        }
    }
}

} // namespace
