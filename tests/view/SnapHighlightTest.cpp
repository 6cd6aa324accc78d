/*
 * Checks which element a snap mark picks for highlighting, and the path it gives the view. The
 * tests put probe shapes or real circles and arcs into a SnapDocument, call highlightPathAtPoint
 * with a point and a highlight type, and read the snapped stack, the view's path or both. Probes
 * report a fixed element, so the expected path is known in advance. Shapes work in inner
 * coordinates and the view's path is in display coordinates, so comparisons convert one to the
 * other. The line width test asks the mark directly, without a search.
 */
#include "SnapTestSupport.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVPointGeometry.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVArc.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVEllipseArc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace snaptest;

// Records the segment a to b for highlighting under the highlight mask, as the shapes do, and
// answers kind 12 without a point.
ProbeShape::SnapAnswer highlightsSegment(KRVPoint a, KRVPoint b)
{
    // The end points are captured by value because the function is called after highlightsSegment
    // has returned.
    return [=](ProbeShape& shape, KRVRect range, quint64 mask, KRVSnapReceiver& mark) {
        if (!(mask & KRVSnapMaskHighlight))
            return false;
        // A line uses the first two of the four slots; the curve test below fills all four.
        const std::array<KRVPoint, 4> points{a, b, KRVNoPoint, KRVNoPoint};
        mark.snappedObject(&shape, nullptr, points.data(), 0, 0, range, KRVSnappedTypeLine);
        mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
        return true;
    };
}

KRVRect highlightBounds(double x, double y)
{
    // The box marks where the probe can be hovered and is independent of the element it reports.
    // Hover points meant to hit lie at most 0.5 from its centre.
    return KRVSquareRectAroundPoint(KRVMakePoint(x, y), 2);
}

// The two end points of a path that is one straight line.
std::pair<QPointF, QPointF> lineEnds(const pf::BezierPath& path)
{
    // A straight line is a move followed by a line, so its first and last elements are its ends.
    // The path must have at least one element.
    const QPainterPath q = path.toQPainterPath();
    return {q.elementAt(0), q.elementAt(q.elementCount() - 1)};
}

} // namespace

TEST(SnapHighlight, PathJoinsTheFirstTwoPointsOfTheElement)
{
    SnapDocument d;
    const KRVPoint a = KRVMakePoint(-10, 0);
    const KRVPoint b = KRVMakePoint(10, 0);
    auto shape = d.place(highlightBounds(0, 0), highlightsSegment(a, b));

    d.mark().highlightPathAtPoint(KRVMakePoint(0, 0.5), d.view, 1);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(d.view.highlightPath);
    const auto [start, end] = lineEnds(*d.view.highlightPath);
    const NSPoint da = d.section->convertPointToDisplayFromInner(a);
    const NSPoint db = d.section->convertPointToDisplayFromInner(b);
    EXPECT_NEAR(start.x(), da.x, 1e-9);
    EXPECT_NEAR(start.y(), da.y, 1e-9);
    EXPECT_NEAR(end.x(), db.x, 1e-9);
    EXPECT_NEAR(end.y(), db.y, 1e-9);
    EXPECT_EQ(d.mark().highlightType(), 1u);
    // The element stays for the tool that picks it.
    EXPECT_EQ(d.mark().snappedStack().snappedShape1().object, shape.get());

    // Nothing under the next point: no highlight, and the old element is gone.
    d.mark().highlightPathAtPoint(KRVMakePoint(500, 500), d.view, 1);
    // The same mark and view are used again, so this shows that a miss clears the earlier path
    // instead of leaving it on screen.
    EXPECT_FALSE(d.view.highlightPath);
    EXPECT_EQ(d.mark().snappedStack().snappedCount(), 0u);
}

// The radius and diameter tools' highlight: full circles and arcs (bits 8 and 0x10). The
// path must run along the picked circle or arc, never along the chord between its handles.
TEST(SnapHighlight, CirclesAndArcsAreHighlightedAlongTheirOwnOutline)
{
    const KRVPoint centre = KRVMakePoint(0, 0);
    const double radius = 20;
    // Runs counter-clockwise from (20, 0) to (0, 20), that is from 0 to 90 degrees.
    const auto quarterArc = [&] {
        auto arc = std::make_shared<KRVArc>();
        arc->setCenterOPoint(centre);
        arc->setStartOPoint(KRVMakePoint(radius, 0));
        arc->setEndOPoint(KRVMakePoint(0, radius));
        return std::shared_ptr<KRVShape>(arc);
    };
    // The rectangle is 40 by 40, so the ellipse is a circle of radius 20 and the same distance
    // check applies to it.
    const auto quarterEllipseArc = [&] {
        auto arc = std::make_shared<KRVEllipseArc>();
        arc->setRectangle({{-radius, -radius, 0}, {2 * radius, 2 * radius}});
        arc->setStartAngle(0);
        arc->setEndAngle(90);
        return std::shared_ptr<KRVShape>(arc);
    };
    const auto circle = [&] {
        auto shape = std::make_shared<KRVCircle>();
        shape->setRectangle({{-radius, -radius, 0}, {2 * radius, 2 * radius}});
        return std::shared_ptr<KRVShape>(shape);
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<KRVShape>()> make;
        // Says only where the pointer is. The two circle rows differ in this alone, so the path
        // must cover the whole circle wherever it is picked.
        double hoveredAngle;
        double fromAngle, toAngle; // the sweep the path must cover, counter-clockwise
    } rows[] = {
        {"a circle", circle, 0, 0, 360},
        {"a circle picked at its top left", circle, 135, 0, 360},
        {"an arc", quarterArc, 45, 0, 90},
        {"a circular ellipse arc", quarterEllipseArc, 45, 0, 90},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        const std::shared_ptr<KRVShape> shape = row.make();
        shape->setLayerItem(d.layers[0]);
        shape->setSectionItem(d.section);
        shape->makeRealBounds();
        d.section->shapeManager()->addShape(shape);

        // Lies exactly on the outline: 45 degrees at radius 20 is about (14.14, 14.14).
        const KRVPoint hovered = KRVPointAtDistanceAndAngle(radius, row.hoveredAngle, centre);
        // 24 is 8 + 0x10, so circles and arcs may both be picked in every row.
        d.mark().highlightPathAtPoint(hovered, d.view, 24);
        ASSERT_EQ(d.mark().snappedStack().snappedShape1().object, shape.get());
        ASSERT_TRUE(d.view.highlightPath);
        const QPainterPath path = d.view.highlightPath->toQPainterPath();
        std::vector<double> angles;
        double farthestOff = 0;
        // Takes 201 samples including both ends. On a full circle they are about 1.8 degrees
        // apart, so a sample falls within the 1.5 degree margin used below.
        for (int i = 0; i <= 200; ++i) {
            const QPointF shown = path.pointAtPercent(i / 200.0);
            // Measured in inner coordinates, where the centre and radius are known.
            const KRVPoint inner =
                d.section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x(), shown.y()));
            farthestOff =
                std::max(farthestOff, std::abs(KRVDistanceBetweenPoints(inner, centre) - radius));
            angles.push_back(KRVAngleOfLine(centre, inner));
        }
        // Cubic pieces stray from a circle by 0.03 % of its radius; a chord by 29 %.
        EXPECT_LT(farthestOff, 0.01) << "the path leaves the circle";
        // Every direction of the sweep is reached, none outside it (a circle's path starts
        // and ends at one point, whose angle may read 0 or 360).
        for (double a = row.fromAngle; a <= row.toAngle; a += 15) {
            // The second comparison handles the wrap at 360: a sample at 359.5 is half a degree
            // from direction 0, though the plain difference is 359.5.
            const bool reached = std::any_of(angles.begin(), angles.end(), [&](double b) {
                return std::abs(b - a) < 1.5 || std::abs(b - a) > 358.5;
            });
            EXPECT_TRUE(reached) << "no part of the path at " << a << " degrees";
        }
        // A full circle has no directions outside its sweep, so only the arcs are checked.
        if (row.toAngle - row.fromAngle < 360) {
            // The start of an arc may read just under 360 instead of 0, so 359.9995 passes while
            // 359 fails.
            EXPECT_TRUE(std::all_of(angles.begin(), angles.end(), [&](double b) {
                return b <= row.toAngle + 1e-3 || b >= 360 - 1e-3;
            })) << "the path leaves the sweep";
        }
    }
}

// A picked Bezier piece is highlighted as that cubic.
TEST(SnapHighlight, ACurveIsHighlightedAsItsCubic)
{
    SnapDocument d;
    const std::array<KRVPoint, 4> points{KRVMakePoint(0, 0), KRVMakePoint(0, 10),
                                         KRVMakePoint(10, 10), KRVMakePoint(10, 0)};
    // Capturing by reference works here because points lives until the test ends, and the search
    // runs before that.
    d.place(highlightBounds(5, 7), [&](ProbeShape& shape, KRVRect range, quint64 mask,
                                       KRVSnapReceiver& mark) {
        if (!(mask & KRVSnapMaskHighlight))
            return false;
        mark.snappedObject(&shape, nullptr, points.data(), 0, 0.5, range, KRVSnappedTypeCurve);
        mark.setSnappedPoint(KRVNoPoint, KRVSnapKindHighlight);
        return true;
    });
    // This is the middle of the cubic: at 0.5, x is (0 + 0 + 30 + 10) / 8 = 5 and y is (0 + 30 +
    // 30 + 0) / 8 = 7.5.
    d.mark().highlightPathAtPoint(KRVMakePoint(5, 7.5), d.view, 1);
    ASSERT_TRUE(d.view.highlightPath);
    const QPainterPath path = d.view.highlightPath->toQPainterPath();
    // QPainterPath stores a cubic as a move, a curve element and two data elements, so elements 0
    // to 3 are the four control points in order.
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_EQ(path.elementAt(1).type, QPainterPath::CurveToElement);
    for (int i = 0; i < 4; ++i) {
        const NSPoint shown = d.section->convertPointToDisplayFromInner(points[i]);
        EXPECT_NEAR(path.elementAt(i).x, shown.x, 1e-6) << i;
        EXPECT_NEAR(path.elementAt(i).y, shown.y, 1e-6) << i;
    }
}

TEST(SnapHighlight, WholeShapeOutlineOnlyWhenTheShapeHasOne)
{
    SnapDocument d;
    auto shape = d.place(highlightBounds(0, 0),
                         highlightsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0)));
    // The outline is a square 20 on a side, while the reported segment has no height, so the
    // bounding rects below tell which of them was drawn.
    shape->outline = pf::BezierPath::bezierPathWithRect(QRectF(-10, -10, 20, 20));

    d.mark().highlightPathAtPoint(KRVMakePoint(0, 0), d.view, 0x20);
    ASSERT_TRUE(d.view.highlightPath);
    const pf::BezierPath expected = d.section->convertPathToDisplayFromInner(*shape->outline);
    EXPECT_EQ(d.view.highlightPath->toQPainterPath().boundingRect(),
              expected.toQPainterPath().boundingRect());

    // A shape without an outline leaves the view's path as it was.
    shape->outline.reset();
    // Comparing paths could not tell a path left alone from the same path set again, so the number
    // of sets is compared.
    const int before = d.view.highlightPathsSet;
    d.mark().highlightPathAtPoint(KRVMakePoint(0, 0), d.view, 0x20);
    EXPECT_EQ(d.view.highlightPathsSet, before);
    EXPECT_TRUE(d.view.highlightPath);
}

TEST(SnapHighlight, WhichShapesAreSearched)
{
    struct Row {
        const char* name;
        quint64 highlightType;
        bool selectFirst;  // the unselected shape is stored first, so a section walk finds it
        bool selectSecond; // first
        int expected;      // 0 none, 1 the first shape, 2 the second
    };
    // Both shapes lie under the pointer in every row, so the result depends only on the selection
    // and the type. Expecting 2 means the selection was consulted, since a walk of the section
    // meets the first shape before it.
    const std::vector<Row> rows{
        {"selected only: a shape not selected is never found", 0x40, false, false, 0},
        {"selected only: the selected shape", 0x40, false, true, 2},
        {"one selected shape is tried before the section", 0, false, true, 2},
        {"two selected shapes: the section's order", 0, true, true, 1},
        {"nothing selected: the section", 0, false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        auto first = d.place(highlightBounds(0, 0),
                             highlightsSegment(KRVMakePoint(-10, 0), KRVMakePoint(10, 0)));
        // Has the same bounds as the first shape but a crossing segment, so position cannot decide
        // between the two.
        auto second = d.place(highlightBounds(0, 0),
                              highlightsSegment(KRVMakePoint(0, -10), KRVMakePoint(0, 10)));
        KRVSelectManager::ShapeList selected;
        if (row.selectFirst)
            selected.push_back(first);
        if (row.selectSecond)
            selected.push_back(second);
        d.view.selection().setSelectedShapes(selected);

        d.mark().highlightPathAtPoint(KRVMakePoint(0, 0), d.view, row.highlightType);
        // Expected to be null when nothing is picked, which matches the null pointer chosen below
        // for 0.
        const KRVShape* found = d.mark().snappedStack().snappedShape1().object;
        const KRVShape* expected = row.expected == 1   ? first.get()
                                   : row.expected == 2 ? second.get()
                                                       : nullptr;
        EXPECT_EQ(found, expected);
        // The document is new in each row, so a path here can only come from this search.
        EXPECT_EQ(d.view.highlightPath.has_value(), expected != nullptr);
    }
}

TEST(SnapHighlight, LineWidth)
{
    struct Row {
        const char* name;
        bool actualLineWidth;
        bool antialias;
        double zoom;
        double expected;
    };
    // A point is 1/72 inch, so 0.4 mm is about 1.134 points and 0.3 mm about 0.850. Hairlines are
    // divided by the zoom of 2 to keep their size on screen. The real width is 0.5 mm times 2.8346
    // points per mm, about 1.417, and is not divided.
    const std::vector<Row> rows{
        {"hairlines, smoothed: 0.4 mm on screen", false, true, 2, 1.1338582677165279 / 2},
        {"hairlines, aliased: 0.3 mm on screen", false, false, 2, 0.850393700787396 / 2},
        {"real widths: the shape's width in points", true, true, 2, 0.5 * 2.83464566929132},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnapDocument d;
        d.section->tabViewItem()->setZoomFactor(row.zoom);
        d.window.setIsActualLineWidth(row.actualLineWidth);
        d.window.setShouldAntialias(row.antialias);
        // No answer is given because the shape is handed to the mark directly and never searched
        // for.
        auto shape = d.place(highlightBounds(0, 0));
        auto width = std::make_shared<KRVLineWidthItem>();
        // Set in every row, so the hairline rows also show that the shape's own width is ignored
        // there.
        width->setLineWidth(0.5);
        shape->setLineWidthItem(width);
        EXPECT_DOUBLE_EQ(d.mark().lineWidthForHighlightPathInView(d.view, *shape), row.expected);
    }
}
