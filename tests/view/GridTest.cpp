/*
 * Checks a drawing grid from three sides: the paths it builds for lines and dots, the points it
 * snaps to, and the stored forms it is read back from. Paths are reduced to plain coordinates, so
 * most drawing tests compare numbers; two tests render pixels instead, one into an image and one
 * through a shown view. Spacing and snapping work in millimetres, while path coordinates are in
 * points, so expected positions are multiplied by the conversion constant. Each test builds its
 * own grid and relies on the defaults that show up in the assertions: spacing 20, two divisions,
 * sub-grid off.
 */
#include "ShownViewFixture.h"
#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVGrid.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// 72 points to the inch divided by 25.4 mm to the inch.
constexpr double pointsPerMm = 2.83464566929132;
constexpr NSPoint atOrigin{0, 0};

struct GridLines {
    std::vector<double> vertical, horizontal; // x of vertical lines, y of horizontal ones
    std::vector<QPointF> dots;                // centres of dot squares
};

// The lines (move + line pairs) or dots (closed squares) of a grid path.
GridLines linesOf(const pf::BezierPath& path)
{
    GridLines lines;
    std::array<QPointF, 3> from{}, to{};
    // Each figure is handled once, at its MoveTo; the elements that follow it are skipped here.
    for (long i = 0; i < path.elementCount(); ++i) {
        if (path.elementAtIndex(i, from) != pf::BezierPath::ElementType::MoveTo)
            continue;
        // A line has only two elements, so two places on there is either another MoveTo or the end
        // of the path. In a square that place holds the corner diagonally across, and the midpoint
        // of the two corners is the centre: (0, 0) and (2, 2) give (1, 1).
        if (i + 2 < path.elementCount() &&
            path.elementAtIndex(i + 2) != pf::BezierPath::ElementType::MoveTo) {
            std::array<QPointF, 3> opposite{};
            path.elementAtIndex(i + 2, opposite);
            lines.dots.push_back((from[0] + opposite[0]) / 2);
            continue;
        }
        // Relies on every MoveTo being followed by another element, since the index isn't checked.
        path.elementAtIndex(i + 1, to);
        if (from[0].x() == to[0].x())
            lines.vertical.push_back(from[0].x());
        else
            lines.horizontal.push_back(from[0].y());
    }
    return lines;
}

std::shared_ptr<KRVGrid> gridFromArray(const QVariantList& array)
{
    auto grid = std::make_shared<KRVGrid>();
    grid->setUpGridFromArray(array);
    return grid;
}

// Ten elements, in the order the array form is read. Tests depend on the positions: spacing is at
// 3, the grid colour text at 5, the sub-grid switch at 6 and the divisions at 7.
QVariantList gridArray(QVariant spacing, QVariant subGrid, QVariant divisions)
{
    return {true,    false,     0,
            spacing, 1.0f,      "( 1.00, 0.00, 0.00, 1.00 )",
            subGrid, divisions, "( 0.00, 0.00, 1.00, 1.00 )",
            1.0f};
}

} // namespace

TEST(Grid, IntervalIsSpacingInPointsOverTheScaleAndNoneBelowFourScreenPoints)
{
    KRVGrid grid;
    const auto atScale1 = grid.gridPathInRect({{0, 0}, {120, 10}}, atOrigin, 1, 1);
    ASSERT_TRUE(atScale1);
    const GridLines lines = linesOf(*atScale1);
    // 20 mm is 56.69 points, so a width of 120 holds lines at 0, 56.69 and 113.39.
    ASSERT_EQ(lines.vertical.size(), 3u);
    EXPECT_NEAR(lines.vertical[1], 56.69, 0.005);
    EXPECT_DOUBLE_EQ(lines.vertical[1], 20 * pointsPerMm);

    // At 1:100 the interval is 0.567 points: drawn from a zoom of about 7.06 on.
    EXPECT_FALSE(grid.gridPathInRect({{0, 0}, {10, 10}}, atOrigin, 100, 7.05));
    // 0.5669 points times 7.05 is 3.997, just under the limit of four; times 7.06 it is 4.002.
    EXPECT_TRUE(grid.gridPathInRect({{0, 0}, {10, 10}}, atOrigin, 100, 7.06));
    // Snapping takes no scale or zoom: 31 / 20 = 1.55 rounds to 2, and -11 / 20 = -0.55 rounds to
    // -1, also where the grid would be too fine to draw.
    EXPECT_EQ(grid.snappedPointAtGrid(KRVMakePoint(31, -11)), KRVMakePoint(40, -20));
}

TEST(Grid, SnapsToTheNearestGridOrSubGridPoint)
{
    struct Row {
        const char* name;
        bool subGrid;
        long divisions;
        KRVPoint point, snapped;
    };
    // The step is the spacing, divided by the divisions only when the sub-grid is on. With four
    // divisions it is 5, so 12.4 gives 2.48 and snaps to 10, while -7.5 gives -1.5 and goes up to
    // -5. Halves move towards positive infinity, not away from zero: with a step of 10, -5 becomes
    // 0, where std::round would lead to -10.
    const Row rows[] = {
        {"grid", false, 4, KRVMakePoint(12.4, -7.5), KRVMakePoint(20, 0)},
        {"four divisions", true, 4, KRVMakePoint(12.4, -7.5), KRVMakePoint(10, -5)},
        {"halves go up", true, 2, KRVMakePoint(5, -5), KRVMakePoint(10, 0)},
        {"z is dropped", false, 2, KRVPoint{1, 1, 7}, KRVMakePoint(0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGrid grid;
        grid.setSubGrid(row.subGrid);
        grid.setNumOfDivide(row.divisions);
        EXPECT_EQ(grid.snappedPointAtGrid(row.point), row.snapped);
    }
}

TEST(Grid, LastVerticalLineOnTheMaximumIsDrawnAndTheHorizontalOneIsNot)
{
    KRVGrid grid;
    const double step = 20 * pointsPerMm;
    // The rectangle ends exactly on the third line in both directions, so the two axes differ only
    // in how they treat their maximum.
    const auto path = grid.gridPathInRect({{0, 0}, {2 * step, 2 * step}}, atOrigin, 1, 1);
    ASSERT_TRUE(path);
    const GridLines lines = linesOf(*path);
    EXPECT_EQ(lines.vertical, (std::vector<double>{0, step, 2 * step}));
    EXPECT_EQ(lines.horizontal, (std::vector<double>{0, step}));
}

TEST(Grid, SubGridLeavesGridPositionsToTheGridOnBothSidesOfTheOrigin)
{
    KRVGrid grid;
    grid.setSubGrid(true);
    const double sub = 20 * pointsPerMm / 2;
    const NSRect rect{{-150, -150}, {300, 300}};
    const auto path = grid.subGridPathInRect(rect, atOrigin, 1, 1);
    ASSERT_TRUE(path);
    const GridLines lines = linesOf(*path);
    ASSERT_FALSE(lines.vertical.empty());
    EXPECT_LT(lines.vertical.front(), 0);
    EXPECT_GT(lines.vertical.back(), 0);
    for (const std::vector<double>* positions : {&lines.vertical, &lines.horizontal}) {
        for (double position : *positions) {
            const double index = std::round(position / sub);
            EXPECT_NEAR(position, index * sub, 1e-4);
            // Counted in half spacings, even positions belong to the main grid and only odd ones
            // may appear. fabs is needed because fmod keeps the sign, so -3 would give -1.
            EXPECT_EQ(std::fmod(std::fabs(index), 2.0), 1.0) << position;
        }
    }

    // Dots: only a point on grid lines both ways is left out.
    grid.setGridType(1);
    const GridLines dots = linesOf(*grid.subGridPathInRect(rect, atOrigin, 1, 1));
    auto hasDot = [&](double x, double y) {
        for (const QPointF& dot : dots.dots) {
            if (std::fabs(dot.x() - x) < 1e-3 && std::fabs(dot.y() - y) < 1e-3)
                return true;
        }
        return false;
    };
    EXPECT_FALSE(hasDot(0, 0));
    EXPECT_FALSE(hasDot(-2 * sub, 2 * sub));
    // This point lies on a vertical grid line but halfway between two horizontal ones, so it keeps
    // its dot.
    EXPECT_TRUE(hasDot(0, sub));
    EXPECT_TRUE(hasDot(-sub, -sub));
}

// Spacings and divisions that used to divide by zero, loop without end or snap to NaN.
TEST(Grid, ArrayFormWithoutAUsableSpacingOrDivisionDrawsAndSnapsWithoutIt)
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const KRVPoint point = KRVMakePoint(12.4, -7.5);
    for (const QVariant& spacing :
         {QVariant(0.0f), QVariant(-5.0f), QVariant(notANumber), QVariant(infinity)}) {
        SCOPED_TRACE(spacing.toFloat());
        const auto grid = gridFromArray(gridArray(spacing, true, 2));
        EXPECT_FALSE(grid->gridPathInRect({{0, 0}, {100, 100}}, atOrigin, 1, 1));
        EXPECT_FALSE(grid->subGridPathInRect({{0, 0}, {100, 100}}, atOrigin, 1, 1));
        // With no usable spacing the point comes back unchanged, not rounded or zeroed.
        EXPECT_EQ(grid->snappedPointAtGrid(point), point);
    }
    for (const long divisions : {0L, -3L}) {
        SCOPED_TRACE(divisions);
        const auto grid = gridFromArray(gridArray(20.0f, true, qlonglong(divisions)));
        // The unusable count is kept as read. Only the sub-grid drops out, so snapping falls back
        // to the full spacing and 12.4 goes to 20.
        EXPECT_EQ(grid->numOfDivide(), divisions);
        EXPECT_TRUE(grid->gridPathInRect({{0, 0}, {100, 100}}, atOrigin, 1, 1));
        EXPECT_FALSE(grid->subGridPathInRect({{0, 0}, {100, 100}}, atOrigin, 1, 1));
        EXPECT_EQ(grid->snappedPointAtGrid(point), KRVMakePoint(20, 0));
    }
}

TEST(Grid, StoredFormsReadBackInSinglePrecision)
{
    KRVGrid grid;
    grid.setShowGrid(true);
    grid.setGridType(1);
    grid.setSpacing(0.1);
    grid.setGridWidth(0.3);
    grid.setSubGrid(true);
    grid.setNumOfDivide(5);
    grid.setGridColor(pf::Color(0, 0.5, 1, 1));

    const auto fromArray = gridFromArray(grid.arrayOfArchiveGrid());
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<KRVGrid>(grid), QStringLiteral("grid"));
    pf::CodingClasses classes;
    // The unarchiver is given the classes it may create, registered under their names.
    classes.add<KRVGrid>(KRVGrid::className());
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto fromKeys = unarchiver.decodeObjectOfClass<KRVGrid>(QStringLiteral("grid"));
    ASSERT_TRUE(fromKeys) << unarchiver.errorString().toStdString();

    for (const auto& read : {fromArray, fromKeys}) {
        // 0.1 has no exact binary form, so passing through a float leaves 0.100000001490116. A
        // form that kept full double precision would fail this comparison.
        EXPECT_EQ(read->spacing(), double(0.1f));
        EXPECT_NEAR(read->spacing(), 0.100000001490116, 1e-15);
        EXPECT_EQ(read->gridWidth(), double(0.3f));
        EXPECT_TRUE(read->showGrid() && read->subGrid());
        EXPECT_EQ(read->gridType(), 1);
        EXPECT_EQ(read->numOfDivide(), 5);
        ASSERT_TRUE(read->gridColor());
        EXPECT_EQ(read->gridColor()->colorString(), grid.gridColor()->colorString());
    }
}

TEST(Grid, ArrayFormsItCannotReadChangeNothing)
{
    // Spacing 5 and four divisions differ from the defaults, so a partly applied form would show
    // up in the checks below.
    const QVariantList full = gridArray(5.0f, true, 4);
    const struct {
        const char* name;
        QVariant form;
    } rows[] = {
        {"nine elements", QVariant(full.mid(0, 9))},
        {"not an array", QVariant(QStringLiteral("grid"))},
        {"nothing", QVariant()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVGrid grid;
        grid.setUpGridFromArray(row.form);
        EXPECT_EQ(grid.spacing(), 20);
        EXPECT_FALSE(grid.showGrid());
        EXPECT_EQ(grid.numOfDivide(), 2);
    }
    // Colours that are no text are left as they were; the rest is read.
    QVariantList odd = full;
    // Position 5 holds the grid colour, here a number instead of text.
    odd[5] = 3;
    KRVGrid grid;
    const auto before = grid.gridColor();
    grid.setUpGridFromArray(odd);
    EXPECT_EQ(grid.gridColor()->colorString(), before->colorString());
    EXPECT_EQ(grid.spacing(), 5);
}

TEST(Grid, DrawsSubGridThenGridInTheirColours)
{
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    KRVGrid grid;
    grid.setSubGrid(true);
    grid.setGridWidth(2);
    grid.setGridColor(pf::Color::redColor());
    grid.setSubGridColor(pf::Color::blueColor());
    {
        pf::GraphicsContext::Scope scope(image);
        // Without antialiasing the sampled pixels hold pure colours that can be compared exactly.
        scope.context().setShouldAntialias(false);
        // Section origin at (10, 10): grid lines at 10 and 66.69, a sub-line at 38.35.
        grid.drawInRect(scope.context(), {{0, 0}, {120, 120}}, {10, 10}, 0, 1, 1);
    }
    // The sampled row lies 100 above the bottom one, between the horizontal lines at 95.04 and
    // 123.39 when y is counted upwards, so only vertical lines colour it.
    const int top = image.height() - 1;
    EXPECT_EQ(image.pixelColor(10, top - 100), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(38, top - 100), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(24, top - 100), QColor(Qt::white));
}

// On a turned sheet the grid turns with the section's axes: every grid point a point snaps
// to shows a dot, and the paper midway between grid points stays empty. Drawn along the
// view's axes, the dots fell between the points the line ends snapped to.
TEST(Grid, OnATurnedSheetTheDotsAreWherePointsSnap)
{
    for (const double turn : {30.0, -120.0}) {
        SCOPED_TRACE(testing::Message() << "sheet turned by " << turn);
        viewtest::ShownView shown;
        shown.section->setAngle(turn);
        shown.section->setTransform();
        KRVGrid& grid = *shown.tab().grid();
        grid.setShowGrid(true);
        grid.setGridType(1);
        grid.setSpacing(10);
        grid.setGridWidth(3);
        grid.setGridColor(pf::Color::blackColor());
        // Centres on the section's own origin, so the points sampled below, all within about 50 mm
        // of it, can fall inside the picture.
        shown.showAt(1, shown.section->convertPointToDisplayFromInner({0, 0, 0}));
        shown.view().setNeedsDisplay();
        const QImage picture = shown.view().grab().toImage();
        // Takes a point in section coordinates through the display and the viewport to a pixel and
        // returns its grey value, from 0 for black to 255 for white.
        const auto shade = [&](KRVPoint inner) {
            const QPoint pixel =
                shown.clip()
                    .viewportPointFromView(shown.section->convertPointToDisplayFromInner(inner))
                    .toPoint();
            EXPECT_TRUE(picture.rect().contains(pixel));
            return qGray(picture.pixel(pixel));
        };
        for (const KRVPoint pressed :
             {KRVMakePoint(13, 7), KRVMakePoint(-22, 31), KRVMakePoint(41, -18),
              KRVMakePoint(-6, -36), KRVMakePoint(28, -33)}) {
            SCOPED_TRACE(testing::Message() << "pressed at " << pressed.x << ", " << pressed.y);
            const KRVPoint snapped = shown.tab().snappedPointByGridAtPoint(pressed);
            EXPECT_LT(shade(snapped), 100) << "no dot where the point snaps";
            // Half a spacing along both section axes is the middle of a cell: (13, 7) snaps to
            // (10, 10), and (15, 15) must be paper.
            EXPECT_GT(shade(KRVMakePoint(snapped.x + 5, snapped.y + 5)), 200)
                << "a dot between grid points";
        }
    }
}

TEST(Grid, TabItemKeepsItsGridInBothForms)
{
    KRVTabViewItem item;
    item.grid()->setShowGrid(true);
    // 7.5 is exact in single precision, so it can be compared directly after both round trips.
    item.grid()->setSpacing(7.5);

    QString error;
    const auto fromArray =
        KRVTabViewItem::unArchiveTabViewItemFromArray(item.arrayOfArchiveTabViewItem(), {}, error);
    ASSERT_TRUE(fromArray) << error.toStdString();
    EXPECT_TRUE(fromArray->grid()->showGrid());
    EXPECT_EQ(fromArray->grid()->spacing(), 7.5);

    // Documents written before the grid was stored give the tab a new grid.
    const auto older = KRVTabViewItem::unArchiveTabViewItemFromArray(
        QVariantList{KRVTabViewItem::className(), "{{0, 0}, {0, 0}}"}, {}, error);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->grid()->spacing(), 20);

    pf::KeyedArchiver archiver;
    // The item lives on the stack, so the shared pointer gets a deleter that does nothing; the
    // default one would delete it.
    archiver.encodeObject(std::shared_ptr<KRVTabViewItem>(&item, [](KRVTabViewItem*) {}),
                          QStringLiteral("tab"));
    pf::CodingClasses classes;
    KRVSectionItem::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    const auto fromKeys = unarchiver.decodeObjectOfClass<KRVTabViewItem>(QStringLiteral("tab"));
    ASSERT_TRUE(fromKeys) << unarchiver.errorString().toStdString();
    EXPECT_TRUE(fromKeys->grid()->showGrid());
    EXPECT_EQ(fromKeys->grid()->spacing(), 7.5);
}
