/*
 * Checks the built-in hatch symbols from their names and codes through their outlines to
 * placement, undo and archiving. Tests that need nothing but the symbols make a bare manager;
 * those that resolve colours, widths or dashes, or look at undo, go through HatchDocument, which
 * holds those managers too. Outlines are compared element by element or, where positions matter,
 * as the line segments that segmentsOf takes from the path.
 */
#include "HatchFixtures.h"

#include <gtest/gtest.h>

#include <QMenu>

using hatches::HatchDocument;
using hatches::segmentsOf;

namespace {

// Counts by adding the comparison itself, which is 1 for a matching element and 0 for another. The
// element's points are not asked for.
long countElements(const pf::BezierPath& path, pf::BezierPath::ElementType type)
{
    long count = 0;
    for (long i = 0; i < path.elementCount(); ++i)
        count += path.elementAtIndex(i) == type;
    return count;
}

} // namespace

TEST(SymbolManager, BuildsTheEightSymbolsSortedByTag)
{
    const auto manager = KRVSymbolManager::make();
    QStringList names;
    for (const auto& symbol : manager->symbols()) {
        names << symbol->symbolName();
        EXPECT_EQ(symbol->manager(), manager);
        EXPECT_EQ(symbol->strokeColorCode(), 4u);
        EXPECT_EQ(symbol->dashCode(), 1u);
    }
    // The order is not alphabetical: the tralm names 1 to 6 come before the sxf names 7 and 8.
    EXPECT_EQ(names, (QStringList{"tralm_hatch_style_1_symbol", "tralm_hatch_style_2_symbol",
                                  "tralm_hatch_style_3_symbol", "tralm_hatch_style_4_symbol",
                                  "tralm_hatch_style_5_symbol", "tralm_hatch_style_6_symbol",
                                  "sxf_hatch_style_7_symbol", "sxf_hatch_style_8_symbol"}));
    const auto style5 = manager->symbolFromName(QStringLiteral("tralm_hatch_style_5_symbol"));
    EXPECT_EQ(style5->lineWidthCode(), 11u);
    const auto style3 = manager->symbolFromName(QStringLiteral("tralm_hatch_style_3_symbol"));
    EXPECT_EQ(style3->defaultXStep(), 240.0);
    EXPECT_EQ(style3->defaultYStep(), 250.0);
    // Lookup takes the whole name: "symbol" ends all eight names and still finds nothing.
    EXPECT_FALSE(manager->symbolFromName(QStringLiteral("symbol")));
}

TEST(SymbolManager, BuiltInPathsHaveTheirOutlines)
{
    using Type = pf::BezierPath::ElementType;
    const auto manager = KRVSymbolManager::make();
    auto path = [&](const char* name) {
        return *manager->symbolFromName(QString::fromLatin1(name))->symbolPath();
    };
    const pf::BezierPath style7 = path("sxf_hatch_style_7_symbol");
    // Two strokes share this list: an open one through the first four points, and one from (100,
    // 100) to (100, 200). Hence the moves at indexes 0 and 4.
    const QPointF expected[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}, {100, 100}, {100, 200}};
    ASSERT_EQ(style7.elementCount(), 6);
    for (long i = 0; i < 6; ++i) {
        std::array<QPointF, 3> points{};
        EXPECT_EQ(style7.elementAtIndex(i, points), i == 0 || i == 4 ? Type::MoveTo : Type::LineTo);
        EXPECT_EQ(points[0], expected[i]);
    }

    struct Row {
        const char* name;
        long moves, lines, closes;
        QPointF first, last; // the last point drawn to
    };
    // Moves, lines and closes add up to the element count, so style 5 has 6 + 31 + 6 = 43 elements
    // in six closed loops. Where moves equal lines, as in style 3 with 14 of both, the counts fit
    // separate strokes.
    const Row rows[] = {
        {"sxf_hatch_style_8_symbol", 5, 7, 0, {0, 0}, {282.84, 141.42}},
        {"tralm_hatch_style_1_symbol", 5, 7, 0, {0, 0}, {282.84, 282.84}},
        {"tralm_hatch_style_2_symbol", 6, 6, 0, {0, 0}, {250, 200}},
        {"tralm_hatch_style_3_symbol", 14, 14, 0, {0, 103.92}, {210, 51.96}},
        {"tralm_hatch_style_4_symbol", 22, 22, 0, {0, 0}, {282.84, 141.42}},
        {"tralm_hatch_style_5_symbol", 6, 31, 6, {21.73, 100.46}, {148.23, 87.04}},
        {"tralm_hatch_style_6_symbol", 21, 21, 0, {48.81, 124.03}, {186.2, 56.12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const pf::BezierPath outline = path(row.name);
        EXPECT_EQ(countElements(outline, Type::MoveTo), row.moves);
        EXPECT_EQ(countElements(outline, Type::LineTo), row.lines);
        EXPECT_EQ(countElements(outline, Type::ClosePath), row.closes);
        std::array<QPointF, 3> points{};
        outline.elementAtIndex(0, points);
        EXPECT_EQ(points[0], row.first);
        long last = outline.elementCount() - 1;
        // Steps back over closing elements, since row.last means a point drawn to. It matters for
        // style 5, the one row with closes, and it ends because every row has moves and lines
        // before them.
        while (outline.elementAtIndex(last) == Type::ClosePath)
            --last;
        outline.elementAtIndex(last, points);
        EXPECT_EQ(points[0], row.last);
    }
    const std::vector<QLineF> style4 = segmentsOf(path("tralm_hatch_style_4_symbol"));
    // The points are rounded figures; QPointF compares approximately, so no tolerance is passed.
    EXPECT_EQ(style4[1], QLineF(0, 28.284, 141.42, 28.284));
    EXPECT_EQ(style4.back(), QLineF(282.84, 0, 282.84, 141.42));
}

TEST(Symbol, PlacementScalesThenRotatesThenMoves)
{
    KRVSymbol symbol;
    auto outline = std::make_shared<pf::BezierPath>();
    outline->moveToPoint({0, 0});
    outline->lineToPoint({1, 0});
    symbol.setSymbolPath(outline);
    // The point (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved to (10, 22).
    // Turning before scaling would leave its length at 1 and end at (10, 21).
    const std::vector<QLineF> placed = segmentsOf(symbol.bezierPathFromOrigin({10, 20}, 90, 2, 1));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].x1(), 10, 1e-12);
    EXPECT_NEAR(placed[0].y1(), 20, 1e-12);
    EXPECT_NEAR(placed[0].x2(), 10, 1e-12);
    EXPECT_NEAR(placed[0].y2(), 22, 1e-12);
    // A symbol without a path gives an empty path and does not fail.
    EXPECT_TRUE(KRVSymbol().bezierPathFromOrigin({1, 1}, 0, 1, 1).isEmpty());
}

TEST(Symbol, ReadingTheLazyAttributesRegistersNoUndo)
{
    HatchDocument doc;
    const auto symbol = doc.symbols->symbolFromName(QStringLiteral("sxf_hatch_style_7_symbol"));
    ASSERT_TRUE(doc.undo().isUndoRegistrationEnabled());
    EXPECT_EQ(symbol->strokeColor(), doc.colors->colorFromSxfCode(4));
    EXPECT_EQ(symbol->lineWidthItem(), doc.widths->lineWidthItemFromSxfCode(1));
    EXPECT_EQ(symbol->dashItem(), doc.dashes->dashItemFromSxfCode(1));
    // The event group is closed before the question, so that a change registered by the three
    // reads would show up as something to undo.
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());

    // A change is undoable, back to the resolved colour.
    symbol->setStrokeColor(pf::Color::redColor());
    doc.undo().endEventGroup();
    ASSERT_TRUE(doc.undo().canUndo());
    doc.undo().undo();
    EXPECT_EQ(symbol->strokeColor(), doc.colors->colorFromSxfCode(4));
}

TEST(SymbolManager, SetSymbolReplacesByNameAndIgnoresNone)
{
    const auto manager = KRVSymbolManager::make();
    auto replacement = std::make_shared<KRVSymbol>();
    manager->setSymbol(replacement, QStringLiteral("sxf_hatch_style_7_symbol"));
    EXPECT_EQ(manager->symbolFromName(QStringLiteral("sxf_hatch_style_7_symbol")), replacement);
    // An empty name and a missing symbol both leave the set as it was. The replacement above took
    // the place of an existing name, so the count is still eight.
    manager->setSymbol(std::make_shared<KRVSymbol>(), QString());
    manager->setSymbol(nullptr, QStringLiteral("x"));
    EXPECT_EQ(manager->symbols().size(), 8u);
    const auto menu = KRVSymbolManager::make()->symbolsMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), QStringLiteral("symbolMenu"));
    ASSERT_EQ(menu->actions().size(), 8);
    // The menu action carries the symbol's name as its data, in the order of symbols().
    EXPECT_EQ(menu->actions()[0]->data().toString(), QStringLiteral("tralm_hatch_style_1_symbol"));
}

TEST(SymbolManager, ArchivesOnlyItsClassAndReadsBackTheBuiltInSet)
{
    HatchDocument doc;
    // The ninth symbol is lost on purpose: the archive holds the class name alone, and reading
    // makes the eight built-in symbols again.
    doc.symbols->setSymbol(std::make_shared<KRVSymbol>(), QStringLiteral("extra"));
    const QVariantList array = doc.symbols->arrayOfArchiveManager();
    EXPECT_EQ(array, QVariantList{QStringLiteral("KRVSymbolManager")});
    const auto general = KRVGeneralManager::make();
    QString error;
    const auto read = KRVSymbolManager::unArchiveManagerFromArray(array, general, error);
    ASSERT_TRUE(read);
    // Reading also installs the new manager in the general manager it was given.
    EXPECT_EQ(general->symbolManager(), read);
    EXPECT_EQ(read->symbols().size(), 8u);
}
