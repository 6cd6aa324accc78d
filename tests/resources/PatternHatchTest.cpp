#include "HatchFixtures.h"

#include "curves/KRVStrokePath.h"

#include <gtest/gtest.h>

#include <QPainterPath>

#include <vector>

#include <limits>

using hatches::HatchDocument;

namespace {

// Style 7 has two subpaths, the first starting at its own origin.
struct Placement {
    long copies = 0;
    QPointF start;
};

Placement placementOf(const pf::BezierPath& path)
{
    Placement placement;
    std::array<QPointF, 3> points{};
    for (long i = 0; i < path.elementCount(); ++i)
        placement.copies += path.elementAtIndex(i) == pf::BezierPath::ElementType::MoveTo;
    placement.copies /= 2;
    if (path.elementCount() > 0) {
        path.elementAtIndex(0, points);
        placement.start = points[0];
    }
    return placement;
}

// A pattern item of the document with its lattice along the two directions, its origin shifted.
std::shared_ptr<KRVHatchItem> patternItem(HatchDocument& doc, double xAngle, double yAngle,
                                          NSPoint origin)
{
    auto item = doc.addItem(QStringLiteral("pattern"));
    item->setHatchKind(1);
    item->setXAngle(xAngle);
    item->setYAngle(yAngle);
    item->setPatternOrigin(origin);
    return item;
}

} // namespace

TEST(PatternHatch, CopiesCoverTheRectCentredOnIt)
{
    struct Row {
        const char* name;
        double xAngle, yAngle;
        NSPoint origin;
        long copies;
        std::optional<QPointF> start;
        double step = 0; // the symbol's own when 0
    };
    const Row rows[] = {
        {"defaults: one copy on the centre (500, 250)", 0, 90, {0, 0}, 24, QPointF(-100, -150)},
        {"origin 30 shifts the lattice back", 0, 90, {30, 0}, 24, QPointF(-130, -150)},
        {"origin beyond half a step goes the other way", 0, 90, {150, 0}, 24, QPointF(-50, -150)},
        // The lattice of origin (50, 50): a negative origin moved the copies into the rect.
        {"a negative origin lays the lattice of the origin a step on",
         0,
         90,
         {-150, -350},
         24,
         QPointF(-150, -200)},
        {"skewed lattice, quadrants 1 and 1", 0, 60, {0, 0}, 32, std::nullopt},
        // The upright symbol reaches across the turned cells into those of another column.
        {"turned lattice, quadrants 2 and 2", 30, 120, {0, 0}, 48, std::nullopt},
        // The symbol, 200 a side, reaches a step past its cell: the copies of a column before
        // the first and a row below, whose symbols reach into the rect, are laid too (11 × 6
        // copies cover the rect's cells).
        {"a symbol larger than its steps", 0, 90, {0, 0}, 12 * 7, QPointF(-100, -150), 100},
    };
    HatchDocument doc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = patternItem(doc, row.xAngle, row.yAngle, row.origin);
        if (row.step > 0) {
            item->setXStep(row.step);
            item->setYStep(row.step);
        }
        const std::optional<pf::BezierPath> path =
            item->creatPatternPathInRect({{0, 0}, {1000, 500}});
        ASSERT_TRUE(path);
        const Placement placement = placementOf(*path);
        EXPECT_EQ(placement.copies, row.copies);
        if (row.start) {
            EXPECT_NEAR(placement.start.x(), row.start->x(), 1e-3);
            EXPECT_NEAR(placement.start.y(), row.start->y(), 1e-3);
        }
    }
}

// A drawing strokes the painter's chunks a pattern lays for its hatch lines: together they must
// hold exactly the elements of the pattern's path, or the picture and the path part ways.
TEST(PatternHatch, ThePainterPathHoldsExactlyThePathsElements)
{
    struct Row {
        const char* name;
        double xAngle, yAngle;
        NSPoint origin;
    };
    const Row rows[] = {
        {"square lattice", 0, 90, {0, 0}},
        {"shifted origin", 0, 90, {30, 17}},
        {"skewed lattice", 0, 60, {0, 0}},
        {"turned lattice", 30, 120, {5, 5}},
    };
    HatchDocument doc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = patternItem(doc, row.xAngle, row.yAngle, row.origin);
        item->setXStep(10);
        item->setYStep(10);
        const NSRect rect{{-40, 10}, {1000, 500}};
        const auto strokes = item->hatchPathInRect(rect, nullptr);
        ASSERT_EQ(strokes.size(), 1);
        const std::optional<pf::BezierPath> path = item->creatPatternPathInRect(rect);
        ASSERT_TRUE(path);
        std::vector<QPainterPath::Element> laid;
        for (const pf::PathChunks::Chunk& chunk : strokes[0]->convertedStrokePath().chunks()) {
            EXPECT_LE(chunk.path.elementCount(), pf::PathChunks::chunkElements);
            EXPECT_EQ(chunk.bounds, chunk.path.controlPointRect());
            for (int i = 0; i < chunk.path.elementCount(); ++i)
                laid.push_back(chunk.path.elementAt(i));
        }
        const QPainterPath converted = path->toQPainterPath();
        ASSERT_GT(converted.elementCount(), 4 * pf::PathChunks::chunkElements);
        ASSERT_EQ(long(laid.size()), long(converted.elementCount()));
        for (int i = 0; i < converted.elementCount(); ++i) {
            const QPainterPath::Element a = laid[std::size_t(i)], b = converted.elementAt(i);
            ASSERT_TRUE(a.type == b.type && a.x == b.x && a.y == b.y)
                << "element " << i << ": " << a.type << " (" << a.x << ", " << a.y << ") against "
                << b.type << " (" << b.x << ", " << b.y << ")";
        }
    }
}

TEST(PatternHatch, DirectionsThatFormNoLatticeAreRefused)
{
    struct Row {
        const char* name;
        double xAngle, yAngle, xStep, yStep;
        bool drawn;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"less than a degree apart", 45, 45.5, 200, 200, false},
        {"x direction in the quadrant after the y direction's", 100, 10, 200, 200, false},
        {"-90 is taken as 270", -90, 0, 200, 200, true},
        {"a step of 0", 0, 90, 0, 200, false},
        {"a negative step", 0, 90, 200, -1, false},
        {"a step that is not a number", 0, 90, nan, 200, false},
        {"more copies than can be drawn", 0, 90, 0.001, 0.001, false},
    };
    HatchDocument doc;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto item = doc.addItem(QStringLiteral("pattern"));
        item->setXAngle(row.xAngle);
        item->setYAngle(row.yAngle);
        item->setXStep(row.xStep);
        item->setYStep(row.yStep);
        EXPECT_EQ(item->creatPatternPathInRect({{0, 0}, {1000, 500}}).has_value(), row.drawn);
    }
}

TEST(PatternHatch, WithoutASymbolTheLatticeIsEmpty)
{
    auto item = KRVHatchItem::make();
    const std::optional<pf::BezierPath> path = item->creatPatternPathInRect({{0, 0}, {1000, 500}});
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->isEmpty());
}
