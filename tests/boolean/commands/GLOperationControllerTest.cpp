/*
 * Checks how the controller builds shapes from closed rings and from Bezier paths. Rings go to
 * createPolygons or createSplines, which nest them into outlines, holes and islands; the path
 * functions give the same kinds of shape from a path. The helpers make rings, name them by address
 * so that a result can be written as text, and measure the area that the shapes cover. The last
 * tests send a real subtraction through GBArea and BOArea and build shapes from their rings, to
 * show that a hole touching its outline stays a hole whichever engine answered.
 */
#include "boolean/BooleanAreaSupport.h"
#include "boolean/KRVGLOperationController.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOSegment.h"
#include "boolean/gb/GBArea.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/BezierPath.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QRawFont>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace {

using ShapeArray = KRVGLOperationController::ShapeArray;

// The builders are methods of the shared controller; these tests call them directly, without a
// command or a document.
KRVGLOperationController& builder()
{
    return KRVGLOperationController::sharedGLOperationController();
}

// The points are given without repeating the first one, since the closed flag supplies the last
// side.
std::shared_ptr<KRVVertexes> ring(const std::vector<KRVPoint>& points)
{
    auto list = std::make_shared<KRVVertexes>();
    list->vertexes() = points;
    list->setIsPathClosed(true);
    return list;
}

std::shared_ptr<KRVVertexes> square(double x0, double y0, double x1, double y1)
{
    return ring({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
}

// The shapes as "outline(hole hole)" in result order, rings named by the table.
std::string describe(const ShapeArray& shapes,
                     const std::map<const KRVVertexes*, std::string>& names)
{
    std::string text;
    for (const auto& shape : shapes) {
        const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get());
        if (!polygon)
            return "not a polygon";
        if (!text.empty())
            text += " ";
        // Rings are recognised by address, so this works only because the builder puts the very
        // rings it was given into the shapes. A ring that was copied would appear as "?".
        const auto name = names.find(polygon->outLine().get());
        text += name == names.end() ? "?" : name->second;
        if (polygon->hasInside()) {
            text += "(";
            bool first = true;
            // Holes are written in the order in which the shape holds them, so the expected
            // strings also fix that order.
            for (const auto& hole : *polygon->insideLines()) {
                const auto found = names.find(hole.get());
                text += (first ? "" : " ") + (found == names.end() ? "?" : found->second);
                first = false;
            }
            text += ")";
        }
    }
    return text;
}

} // namespace

TEST(GLOperationController, RingsAreNestedIntoOutlinesHolesAndIslands)
{
    struct Case {
        const char* name;
        // A list of pairs and not a map, because the order of the rings is part of the input.
        std::vector<std::pair<std::string, std::shared_ptr<KRVVertexes>>> rings;
        std::string shapes;
    };
    // A function, so that each use makes a ring with its own address and two equal rings can still
    // be told apart.
    const auto big = [] { return square(0, 0, 100, 100); };
    // An L whose notch (x > 50, y > 50) is outside; the probe's box lies in the L's box.
    const auto ell = [] {
        return ring({{0, 0, 0}, {0, 100, 0}, {50, 100, 0}, {50, 50, 0}, {100, 50, 0}, {100, 0, 0}});
    };
    // The depth decides. A ring inside no other is an outline, one inside an outline is its hole,
    // and one inside a hole is an outline again. Four nested rings thus give o with h and, as a
    // shape of its own, i with ih. Shapes and holes both come out in reverse order of input. In "a
    // later ring takes the holes it holds", c becomes a hole once o arrives, so a and b within c
    // are islands.
    const Case cases[] = {
        {"one ring", {{"a", big()}}, "a"},
        {"disjoint rings come out last first",
         {{"a", square(0, 0, 10, 10)}, {"b", square(20, 0, 30, 10)}},
         "b a"},
        {"outline then hole", {{"o", big()}, {"h", square(10, 10, 20, 20)}}, "o(h)"},
        {"hole then outline", {{"h", square(10, 10, 20, 20)}, {"o", big()}}, "o(h)"},
        {"island in a hole comes first",
         {{"o", big()}, {"h", square(10, 10, 90, 90)}, {"i", square(20, 20, 30, 30)}},
         "i o(h)"},
        {"two holes in reverse order",
         {{"o", big()}, {"h1", square(10, 10, 20, 20)}, {"h2", square(30, 30, 40, 40)}},
         "o(h2 h1)"},
        {"four nested rings outside in",
         {{"o", big()},
          {"h", square(10, 10, 90, 90)},
          {"i", square(20, 20, 80, 80)},
          {"ih", square(30, 30, 40, 40)}},
         "i(ih) o(h)"},
        {"a later ring takes the holes it holds",
         {{"c", square(5, 5, 60, 60)},
          {"o", big()},
          {"a", square(10, 10, 20, 20)},
          {"b", square(30, 30, 40, 40)}},
         "b a o(c)"},
        {"box inside but a point outside", {{"l", ell()}, {"p", square(40, 40, 60, 60)}}, "p l"},
        {"hole touching the outline at a corner",
         {{"o", big()}, {"h", ring({{0, 0, 0}, {30, 10, 0}, {10, 30, 0}})}},
         "o(h)"},
        {"hole touching the outline inside an edge",
         {{"o", big()}, {"h", ring({{50, 0, 0}, {60, 10, 0}, {50, 20, 0}, {40, 10, 0}})}},
         "o(h)"},
        {"hole touching the outline at every corner",
         {{"o", big()}, {"h", ring({{50, 0, 0}, {100, 50, 0}, {50, 100, 0}, {0, 50, 0}})}},
         "o(h)"},
        {"outside ring in the notch touching at every corner",
         {{"l", ell()}, {"t", ring({{50, 100, 0}, {50, 50, 0}, {100, 50, 0}})}},
         "t l"},
        {"a ring is not inside its twin", {{"a", big()}, {"b", big()}}, "b a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRVGLOperationController::VertexesArray rings;
        // Filled from the same pointers that are handed to the builder, which is what lets
        // describe find them again.
        std::map<const KRVVertexes*, std::string> names;
        for (const auto& [name, r] : c.rings) {
            rings.push_back(r);
            names[r.get()] = name;
        }
        ShapeArray shapes;
        EXPECT_EQ(builder().createPolygons(shapes, rings), 0);
        EXPECT_EQ(describe(shapes, names), c.shapes);
    }
}

TEST(GLOperationController, BadRingsNeverCrashTheNesting)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One sound square among rings that enclose nothing: no point, one point, two points,
    // coordinates that are not numbers, three equal points, and a null pointer.
    const KRVGLOperationController::VertexesArray rings = {
        square(0, 0, 100, 100),
        ring({}),
        ring({{5, 5, 0}}),
        ring({{5, 5, 0}, {6, 6, 0}}),
        ring({{nan, 1, 0}, {2, nan, 0}, {3, 3, 0}}),
        ring({{7, 7, 0}, {7, 7, 0}, {7, 7, 0}}),
        nullptr,
    };
    ShapeArray shapes;
    EXPECT_EQ(builder().createPolygons(shapes, rings), 0);
    // Only asks that something is built in spite of the bad rings; what becomes of each bad ring
    // is left open here.
    EXPECT_FALSE(shapes.empty());
    ShapeArray none;
    // No rings is valid input: the result is 0, not an error, and the array stays empty.
    EXPECT_EQ(builder().createPolygons(none, {}), 0);
    EXPECT_EQ(builder().createSplines(none, {}), 0);
    EXPECT_TRUE(none.empty());
}

namespace {
// Each entry is the incoming handle, the anchor and the outgoing handle, in the order in which the
// curve passes them.
std::shared_ptr<KRVCurves> curveRing(const std::vector<std::array<KRVPoint, 3>>& anchors)
{
    auto curves = std::make_shared<KRVCurves>();
    for (const auto& [in, p, out] : anchors) {
        auto a = KRVAnchor::anchorWithPoint(p);
        a->setControl1Point(in);
        a->setControl2Point(out);
        curves->appendAnchor(a);
    }
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    return curves;
}

// Handles that coincide with their anchors give straight sides, so the corners describe the ring
// completely.
std::shared_ptr<KRVCurves> cornerRing(const std::vector<KRVPoint>& points)
{
    std::vector<std::array<KRVPoint, 3>> anchors;
    for (const KRVPoint& p : points)
        anchors.push_back({p, p, p});
    return curveRing(anchors);
}
} // namespace

TEST(GLOperationController, CurveRingsAreTestedByTheirAnchorsOnly)
{
    const auto outline = cornerRing({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    // The curve stays inside, but one handle reaches far outside the outline.
    const auto hole = curveRing({{{{20, 20, 0}, {20, 20, 0}, {20, 20, 0}}},
                                 {{{20, 80, 0}, {20, 80, 0}, {150, 80, 0}}},
                                 {{{80, 80, 0}, {80, 80, 0}, {80, 80, 0}}},
                                 {{{80, 20, 0}, {80, 20, 0}, {80, 20, 0}}}});
    ShapeArray shapes;
    // The handle at x = 150 pulls the upper side towards the outline but not across it: halfway
    // along, x is (20 + 3 * 150 + 3 * 80 + 80) / 8 = 98.75, still below 100. A test by control
    // points would wrongly reject this hole.
    builder().createSplines(shapes, {outline, hole});
    ASSERT_EQ(shapes.size(), 1u);
    const auto* spline = dynamic_cast<const KRVSpline*>(shapes.front().get());
    ASSERT_TRUE(spline);
    // The rings themselves are kept, not copies, for the outline as for the hole.
    EXPECT_EQ(spline->outCurve(), outline);
    ASSERT_EQ(spline->insideCurves().size(), 1u);
    EXPECT_EQ(spline->insideCurves().front(), hole);
    // An anchor on the outline's boundary is passed over; the others decide.
    const auto touching = cornerRing({{0, 50, 0}, {30, 70, 0}, {30, 30, 0}});
    EXPECT_TRUE(KRVGLOperationController::isContainsBoundsAtCurves(*outline, *touching));
    // Against itself every anchor lies on the boundary and the curve runs along it, so nothing is
    // inside and the answer is no. This is the curve counterpart of the twin rings above.
    EXPECT_FALSE(KRVGLOperationController::isContainsBoundsAtCurves(*outline, *outline));
}

namespace {
// The reference points into the given array, which must outlive it. On a mismatch it records a
// failure and returns an empty polygon, so the caller gets a valid reference either way.
const KRVPolygon& onlyPolygon(const ShapeArray& shapes)
{
    static const KRVPolygon none;
    // The size is checked first, because front() on an empty array is undefined.
    if (shapes.size() != 1 || !dynamic_cast<const KRVPolygon*>(shapes.front().get())) {
        ADD_FAILURE() << "not one polygon but " << shapes.size() << " shapes";
        return none;
    }
    return static_cast<const KRVPolygon&>(*shapes.front());
}

// The same contract for splines: the failure is recorded and a static empty spline is returned.
const KRVSpline& onlySpline(const ShapeArray& shapes)
{
    static const KRVSpline none;
    if (shapes.size() != 1 || !dynamic_cast<const KRVSpline*>(shapes.front().get())) {
        ADD_FAILURE() << "not one spline but " << shapes.size() << " shapes";
        return none;
    }
    return static_cast<const KRVSpline&>(*shapes.front());
}
} // namespace

TEST(GLOperationController, StraightPathsGiveClosedRingsWithoutDoubledPoints)
{
    struct Case {
        const char* name;
        std::function<void(pf::BezierPath&)> draw;
        // Number of distinct corners expected in the ring, not counting the return to the start.
        std::size_t points;
    };
    // All three draw the same square. A line back to the start must not add a fifth point, nor
    // must (10.00001, 0), which lies only 0.00001 from the point before it. The final move has no
    // segment and so gives no ring.
    const Case cases[] = {
        {"three lines and a close",
         [](pf::BezierPath& p) {
             p.moveToPoint({0, 0});
             p.lineToPoint({10, 0});
             p.lineToPoint({10, 10});
             p.lineToPoint({0, 10});
             p.closePath();
         },
         4},
        {"a line back to the start",
         [](pf::BezierPath& p) {
             p.moveToPoint({0, 0});
             p.lineToPoint({10, 0});
             p.lineToPoint({10, 10});
             p.lineToPoint({0, 10});
             p.lineToPoint({0, 0});
         },
         4},
        {"doubled points merged, a last lone move makes nothing",
         [](pf::BezierPath& p) {
             p.moveToPoint({0, 0});
             p.lineToPoint({10, 0});
             p.lineToPoint({10.00001, 0});
             p.lineToPoint({10, 10});
             p.lineToPoint({0, 10});
             p.closePath();
             p.moveToPoint({50, 50});
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::BezierPath path;
        c.draw(path);
        ShapeArray shapes;
        EXPECT_EQ(builder().createPolygonsFromBezierPath(shapes, &path), 0);
        const KRVPolygon& polygon = onlyPolygon(shapes);
        ASSERT_TRUE(polygon.outLine());
        EXPECT_EQ(polygon.outLine()->vertexes().size(), c.points);
        // Holds also for the path that returns by a line and never calls closePath.
        EXPECT_TRUE(polygon.outLine()->isPathClosed());
    }
    ShapeArray shapes;
    // A null path is refused with -1 and nothing is appended, unlike an empty list of rings, which
    // gives 0.
    EXPECT_EQ(builder().createPolygonsFromBezierPath(shapes, nullptr), -1);
    EXPECT_EQ(builder().createSplinesFromSVGBezierPath(shapes, nullptr), -1);
    EXPECT_TRUE(shapes.empty());
}

TEST(GLOperationController, SvgCurvesEndingOnTheStartCloseSmoothly)
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    // The end point comes first, then the handle at the start of the segment and the handle at its
    // end.
    path.curveToPoint({10, 10}, {15, 2}, {15, 8});
    path.curveToPoint({0, 0}, {5, 12}, {-5, 5});
    path.closePath();
    ShapeArray shapes;
    builder().createSplinesFromSVGBezierPath(shapes, &path);
    const KRVSpline& spline = onlySpline(shapes);
    const auto outline = spline.outCurve();
    ASSERT_TRUE(outline);
    // Three anchors and not four: the last curve ends on (0, 0), which is merged with the first
    // anchor.
    ASSERT_EQ(outline->curves().size(), 3u);
    EXPECT_TRUE(outline->isSmoothEnd());
    EXPECT_TRUE(outline->isPathClosed());
    const auto& a = outline->curves();
    // The straight segment stays straight: a break whose handles lie on its anchors.
    EXPECT_TRUE(a[0]->isBreak());
    EXPECT_TRUE(KRVEqualPoints(a[0]->control2Point(), a[0]->curveToPoint()));
    EXPECT_TRUE(KRVEqualPoints(a[1]->control1Point(), a[1]->curveToPoint()));
    // The handle at the start of a segment belongs to the anchor that the segment leaves.
    EXPECT_TRUE(KRVEqualPoints(a[1]->control2Point(), {15, 2, 0}));
    // The closing curve runs from the last anchor's handle to the first anchor's.
    EXPECT_TRUE(KRVEqualPoints(a[2]->control2Point(), {5, 12, 0}));
    // Because the end was merged with the start, the handle of the closing curve has to move to
    // the first anchor. Were it lost, the closing side would keep the wrong form.
    EXPECT_TRUE(KRVEqualPoints(a[0]->control1Point(), {-5, 5, 0}));
}

TEST(GLOperationController, GlyphPathsBuildOnlyClosedSubpaths)
{
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    path.lineToPoint({10, 10});
    path.closePath();
    // Left open: dropped.
    path.moveToPoint({20, 0});
    // No closePath follows, and in a glyph path that alone decides.
    path.lineToPoint({30, 0});
    path.lineToPoint({30, 10});
    ShapeArray polygons, splines;
    // The path has straight lines only, so the flatness of 0.6 has no effect on the number of
    // points.
    builder().createPolygonsFromGlyphPath(polygons, path, 0.6);
    builder().createSplinesFromGlyphPath(splines, path);
    // A single shape with the three corners of the closed part; a second shape from the open part
    // would already fail in onlyPolygon.
    EXPECT_EQ(onlyPolygon(polygons).outLine()->vertexes().size(), 3u);
    EXPECT_EQ(onlySpline(splines).outCurve()->curves().size(), 3u);
}

TEST(GLOperationController, AGlyphCloseIsJudgedByWhereTheOutlineStands)
{
    // The curve's first handle lies on the start, its end does not: the close that follows
    // carries no point, and only the outline's own end tells that it closes with a line.
    pf::BezierPath path;
    path.moveToPoint({0, 0});
    path.lineToPoint({10, 0});
    path.curveToPoint({5, 8}, {0, 0}, {8, 8});
    path.closePath();
    ShapeArray shapes;
    builder().createSplinesFromGlyphPath(shapes, path);
    const auto outline = onlySpline(shapes).outCurve();
    EXPECT_TRUE(outline->isPathClosed());
    // The outline stands at (5, 8) when the close arrives, so a straight line leads back to (0, 0)
    // and the end is not smooth. Taking the handle at (0, 0) for the end point would give the
    // opposite answer.
    EXPECT_FALSE(outline->isSmoothEnd());
    EXPECT_EQ(outline->curves().size(), 3u);
}

namespace {
pf::BezierPath glyphPath(const QString& text)
{
    QRawFont font = QRawFont::fromFont(QFont(QStringLiteral("Noto Sans CJK JP"), 10));
    // A fixed size in pixels keeps the outlines large against the flatness values used below,
    // whatever the screen.
    font.setPixelSize(100);
    pf::BezierPath path;
    // Gives the path a current point before the glyphs are appended. A move with no segment after
    // it forms no ring, so it does not disturb the counts.
    path.moveToPoint({0, 0});
    path.appendBezierPathWithGlyphs(font.glyphIndexesForString(text), font);
    return path;
}

// One number for each shape in result order, so the length of the list checks the number of shapes
// as well.
std::vector<std::size_t> holeCounts(const ShapeArray& shapes)
{
    std::vector<std::size_t> counts;
    for (const auto& shape : shapes) {
        // hasInside is asked before the list of holes is touched, since a polygon without holes
        // need not have one.
        if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get()))
            counts.push_back(polygon->hasInside() ? polygon->insideLines()->size() : 0);
        else if (const auto* spline = dynamic_cast<const KRVSpline*>(shape.get()))
            counts.push_back(spline->insideCurves().size());
    }
    return counts;
}
} // namespace

TEST(GLOperationController, LettersBecomeShapesWithTheirCountersAsHoles)
{
    struct Case {
        const char* letter;
        std::vector<std::size_t> holes;
    };
    // The ring of "o" leaves one hole and "8" leaves two in a single shape, while the dot and the
    // stem of "i" are two shapes without holes.
    const Case cases[] = {{"o", {1}}, {"8", {2}}, {"i", {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const pf::BezierPath path = glyphPath(QString::fromUtf8(c.letter));
        // Stops here if the font gave no outline, so that a missing glyph is not mistaken for a
        // fault in the nesting.
        ASSERT_GT(path.elementCount(), 2);
        ShapeArray polygons, splines;
        builder().createPolygonsFromGlyphPath(polygons, path, 0.5);
        builder().createSplinesFromGlyphPath(splines, path);
        // Polygons and splines come from the same path, so flattening the curves must not change
        // which ring holds which.
        EXPECT_EQ(holeCounts(polygons), c.holes);
        EXPECT_EQ(holeCounts(splines), c.holes);
    }
}

TEST(GLOperationController, GlyphPolygonsLeaveTheDefaultFlatnessAlone)
{
    const double before = pf::BezierPath::defaultFlatness();
    const pf::BezierPath path = glyphPath(QStringLiteral("o"));
    // Counts the points of the outlines only; the hole of the letter is left out, which does not
    // matter for a comparison of the same letter.
    const auto vertexCount = [&](double flatness) {
        ShapeArray shapes;
        builder().createPolygonsFromGlyphPath(shapes, path, flatness);
        std::size_t n = 0;
        for (const auto& shape : shapes)
            n += static_cast<const KRVPolygon&>(*shape).outLine()->vertexes().size();
        return n;
    };
    // A smaller flatness keeps the polygon closer to the curve and so needs more points. This
    // shows that the argument takes effect at all.
    EXPECT_GT(vertexCount(0.05), vertexCount(2.0));
    // The default is static and used by every path, so the value given for one call must not
    // remain in it. Exact equality is right here, as an untouched value does not change.
    EXPECT_EQ(pf::BezierPath::defaultFlatness(), before);
}

TEST(GLOperationController, ALongOutlineNestsLikeAShortOne)
{
    // Rings of many points have their sides filed by height for the point tests; the answers
    // are those of the plain walk over every side.
    std::vector<KRVPoint> points;
    // 400 points on a circle of radius 100, enough to make this one of the rings with filed sides.
    for (int i = 0; i < 400; ++i) {
        const double a = 2 * M_PI * i / 400;
        points.push_back({100 * std::cos(a), 100 * std::sin(a), 0});
    }
    const auto outline = ring(points);
    const auto inside = square(-10, -10, 10, 10);
    // Shares the corner points[0] = (100, 0) with the outline; its other two corners lie inside
    // and have to decide.
    const auto touching = ring({points[0], {80, 10, 0}, {80, -10, 0}});
    // Reaches from x = 90 to 110 across the outline, so it is partly inside and must not be
    // counted as a hole.
    const auto across = square(90, -5, 110, 5);
    for (const auto& r : {inside, touching})
        EXPECT_TRUE(KRVGLOperationController::isContainsBounds(*outline, *r));
    EXPECT_FALSE(KRVGLOperationController::isContainsBounds(*outline, *across));
    ShapeArray shapes;
    builder().createPolygons(shapes, {outline, inside, touching, across});
    std::map<const KRVVertexes*, std::string> names = {
        {outline.get(), "o"}, {inside.get(), "i"}, {touching.get(), "t"}, {across.get(), "a"}};
    // The crossing square becomes a shape of its own and comes first, being last in the input; the
    // two holes are likewise in reverse order.
    EXPECT_EQ(describe(shapes, names), "a o(t i)");
}

namespace {
// A circle of four cubics (handles at 0.5523 r), counter-clockwise from (cx + r, cy).
std::shared_ptr<KRVCurves> cubicCircle(double cx, double cy, double r)
{
    // The distance from an anchor to its handle that makes a cubic follow a quarter circle
    // closely: (4 / 3) * (sqrt(2) - 1) times the radius.
    const double k = 0.5522847498 * r;
    return curveRing({{{{cx + r, cy - k, 0}, {cx + r, cy, 0}, {cx + r, cy + k, 0}}},
                      {{{cx + k, cy + r, 0}, {cx, cy + r, 0}, {cx - k, cy + r, 0}}},
                      {{{cx - r, cy + k, 0}, {cx - r, cy, 0}, {cx - r, cy - k, 0}}},
                      {{{cx - k, cy - r, 0}, {cx, cy - r, 0}, {cx + k, cy - r, 0}}}});
}

// The area the built shapes cover: each outline less its holes.
double coveredArea(const ShapeArray& shapes)
{
    double area = 0;
    for (const auto& shape : shapes) {
        if (const auto* polygon = dynamic_cast<const KRVPolygon*>(shape.get())) {
            // The sign of a ring's area depends on the direction it runs in, which need not be the
            // same for an outline and its hole, so only the amounts are used.
            area += std::abs(boolean_test::shoelace(polygon->outLine()->vertexes()));
            // The list of holes may be null for a polygon that has none.
            if (polygon->insideLines())
                for (const auto& hole : *polygon->insideLines())
                    area -= std::abs(boolean_test::shoelace(hole->vertexes()));
        } else if (const auto* spline = dynamic_cast<const KRVSpline*>(shape.get())) {
            area += std::abs(boolean_test::ringArea(*spline->outCurve()));
            for (const auto& hole : spline->insideCurves())
                area -= std::abs(boolean_test::ringArea(*hole));
        }
    }
    return area;
}

// Returns the base type because the areas are made from any shape, and both operands have to fit
// one signature.
std::shared_ptr<KRVShape> polygonOf(const std::vector<KRVPoint>& points)
{
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(ring(points));
    return polygon;
}

std::shared_ptr<KRVShape> splineOf(const std::shared_ptr<KRVCurves>& curves)
{
    auto spline = std::make_shared<KRVSpline>();
    spline->setOutCurve(curves);
    return spline;
}

// Square less cutter on one engine, its rings built as the commands build them.
template <class Area>
ShapeArray subtractAndBuild(const std::shared_ptr<KRVShape>& cutter,
                            const std::shared_ptr<KRVShape>& square, bool curve)
{
    const auto a = Area::makeWithShape(cutter, 1);
    const auto b = Area::makeWithShape(square, 1);
    // The cutter's area is the one called and also holds the result, which is the square less the
    // cutter and not the other way round.
    a->subtractBooleanOperation(*b, curve);
    ShapeArray shapes;
    // The same flag has to choose the operation and the list that is read: curve rings after a
    // curved run, vertex rings after a flat one.
    if (curve)
        builder().createSplines(shapes, a->krvCurvesArray());
    else
        builder().createPolygons(shapes, a->krvVertexesArray());
    return shapes;
}
} // namespace

TEST(GLOperationController, AHoleTouchingItsOutlineAtEveryAnchorIsAHole)
{
    // A circle inscribed in a square touches it at all four anchors: only the curve between
    // them tells that it runs inside.
    const auto outline = cornerRing({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}});
    const auto circle = cubicCircle(50, 50, 50);
    EXPECT_TRUE(KRVGLOperationController::isContainsBoundsAtCurves(*outline, *circle));
    // The result must not depend on which ring comes first: if the circle does, it has to be taken
    // over as a hole when the square arrives.
    for (const bool circleFirst : {false, true}) {
        SCOPED_TRACE(circleFirst ? "circle first" : "square first");
        ShapeArray shapes;
        builder().createSplines(
            shapes, circleFirst ? KRVGLOperationController::CurvesArray{circle, outline}
                                : KRVGLOperationController::CurvesArray{outline, circle});
        const KRVSpline& spline = onlySpline(shapes);
        EXPECT_EQ(spline.outCurve(), outline);
        ASSERT_EQ(spline.insideCurves().size(), 1u);
        EXPECT_EQ(spline.insideCurves().front(), circle);
    }
    // A circle around the square's corners bulges outside between them.
    const double r = 50 * std::sqrt(2.0);
    // The radius is about 70.7, so the circle passes through all four corners and stands about
    // 20.7 out beyond the middle of each side. Again the anchors alone would not show the whole
    // course of the ring.
    EXPECT_FALSE(
        KRVGLOperationController::isContainsBoundsAtCurves(*outline, *cubicCircle(50, 50, r)));
}

namespace {
// One row for each engine, so that the same checks run on both through a plain function pointer.
struct SubtractionCase {
    const char* name;
    ShapeArray (*run)(const std::shared_ptr<KRVShape>&, const std::shared_ptr<KRVShape>&, bool);
    // How far rounding to the engine's grid (a thousandth at grid value 1) may move an outline.
    double rounding;
};
// Rounding to the nearest thousandth moves a coordinate by at most half of that, hence 0.0005 for
// BO. GB is compared without such an allowance.
const SubtractionCase bothEngines[] = {
    {"GB", &subtractAndBuild<GBArea>, 0},
    {"BO", &subtractAndBuild<BOArea>, 0.0005},
};
} // namespace

// Whether an engine answers with one ring touching itself or with an outline and a hole, the
// hole is never built as a shape of its own.
TEST(InscribedPolygonHoleThroughEngines, SquareLessItsInscribedDiamondKeepsItsHole)
{
    // The grid value is static and other tests may have left another one; the rounding allowed in
    // the table holds for a value of 1.
    BOSegment::setGridValue(1);
    for (const SubtractionCase& c : bothEngines) {
        SCOPED_TRACE(c.name);
        const ShapeArray shapes =
            c.run(polygonOf({{50, 0, 0}, {100, 50, 0}, {50, 100, 0}, {0, 50, 0}}),
                  polygonOf({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}}), false);
        // The diamond covers half of the square, so 10000 - 5000 remains. Built as a shape of its
        // own it would be added instead, giving 15000, far outside the tolerance of 0.005.
        EXPECT_NEAR(coveredArea(shapes), 5000, 1e-6 * 5000);
    }
}

// The circle meets each side only at the side's middle: no crossing, and the square is no
// outline running along the circle's.
TEST(InscribedCurveHoleThroughEngines, SquareLessItsInscribedCircleKeepsItsHole)
{
    // The curve circle's area: exact for its four cubics, a hair above the true circle's.
    const double expected = 10000 - std::abs(boolean_test::ringArea(*cubicCircle(50, 50, 50)));
    // Needed here too, because the allowance below is worked out from the thousandth that belongs
    // to this value.
    BOSegment::setGridValue(1);
    for (const SubtractionCase& c : bothEngines) {
        SCOPED_TRACE(c.name);
        const ShapeArray shapes =
            c.run(splineOf(cubicCircle(50, 50, 50)),
                  splineOf(cornerRing({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}})), true);
        // The circle's control points, rounded, move its outline by up to the rounding.
        const double rounded = c.rounding * 2 * M_PI * 50;
        // A shift of 0.0005 along a circumference of about 314 changes the area by up to about
        // 0.157, which is the allowance for BO. For GB the second term is 0 and only the relative
        // part remains.
        EXPECT_NEAR(coveredArea(shapes), expected, 1e-6 * expected + rounded);
    }
}
