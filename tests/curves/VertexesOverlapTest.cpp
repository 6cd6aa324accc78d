#include "VertexesTestSupport.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVSETLine.h"
#include "geometry/KRVValueBoxing.h"

#include <gtest/gtest.h>

namespace {

using geometry_test::boxed;
using vertexes_test::makeVertexes;

struct CheckRow {
    const char* name;
    std::vector<KRVPoint> source;
    bool closed;
    QVariantList offset;
    bool isOutLine;
    bool handedBack;
};

TEST(VertexesOverlapTest, UncrossedInnerLineOfItsOwnTurnIsHandedBack)
{
    const std::vector<KRVPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<KRVPoint> bend{{0, 0}, {10, 0}, {10, 10}};
    const CheckRow rows[] = {
        {"square offset inwards, inner line", square, true, boxed({{1, 1}, {9, 1}, {9, 9}, {1, 9}}),
         false, true},
        {"the same as the outline", square, true, boxed({{1, 1}, {9, 1}, {9, 9}, {1, 9}}), true,
         false},
        {"turned the other way", square, true, boxed({{1, 9}, {9, 9}, {9, 1}, {1, 1}}), false,
         false},
        {"miter corner", bend, false, boxed({{0, 1}, {9, 1}, {9, 10}}), false, true},
        // The bevel's two points make the offset cross itself at (9, 1).
        {"bevel corner crosses", bend, false, boxed({{0, 1}, {10, 1}, {9, 0}, {9, 10}}), false,
         false},
        // Nothing crosses, and the turn of fewer than three points counts as counter-clockwise.
        {"one point", bend, false, boxed({{0, 1}}), false, true},
        {"no points", square, true, {}, false, true},
    };
    for (const CheckRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto source = makeVertexes(row.source, row.closed);
        KRVOffsetManager manager;
        manager.setIsOutLine(row.isOutLine);
        QVariantList points = row.offset;
        QList<QVariantList> insides{boxed({{7, 7}})};
        EXPECT_EQ(source->makeOverlappedAreaWithManager(manager, points, insides), 0);
        EXPECT_TRUE(source->handleOverlappedAreaWithManager(manager, points, insides));
        // The points themselves are never changed.
        EXPECT_EQ(points, row.offset);
        // handle ran the check a second time.
        ASSERT_EQ(insides.size(), row.handedBack ? 3 : 1);
        if (row.handedBack) {
            EXPECT_EQ(insides[1], row.offset);
            EXPECT_EQ(insides[2], row.offset);
        }
    }
}

// Two chords of a polyline whose crossing entries send a walk from one to the other and back
// for ever, away from its start chord.
TEST(VertexesOverlapTest, WalkCaughtInACycleGivesUp)
{
    const auto source = makeVertexes({{0, 0}, {10, 0}, {10, 10}}, true);
    const QVariantList points = boxed({{0, 0}, {10, 0}, {10, 10}});
    std::vector<std::shared_ptr<KRVSETLine>> lines{
        std::make_shared<KRVSETLine>(KRVPoint{0, 0}, KRVPoint{10, 0}, 0, 1),
        std::make_shared<KRVSETLine>(KRVPoint{10, 0}, KRVPoint{10, 10}, 1, 2),
        std::make_shared<KRVSETLine>(KRVPoint{10, 10}, KRVPoint{0, 0}, 2, 0),
    };
    lines[1]->addCrossLine(lines[2].get(), {10, 4});
    lines[1]->addCrossLine(lines[2].get(), {10, 6});
    lines[2]->addCrossLine(lines[1].get(), {6, 6});
    lines[2]->addCrossLine(lines[1].get(), {4, 4});
    KRVOffsetManager manager;
    QVariantList out;
    pf::IndexSet used;
    EXPECT_FALSE(source->searchOverlappedAreaWithManager(manager, points, lines, out, used, 0));
    EXPECT_FALSE(source->searchOverlappedAreaWithManager(manager, points, lines, out, used, 3));
}

TEST(VertexesOverlapTest, WalksTraceTheOuterLoopAndTheCutOffLoop)
{
    // A counter-clockwise ring whose second segment, up x = 10, crosses its fourth, left
    // along y = 10, at (10, 10): a small clockwise loop sits on the square's corner.
    const auto source = makeVertexes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const QVariantList points = boxed({{0, 0}, {10, 0}, {10, 11}, {11, 10}, {0, 10}});
    std::vector<std::shared_ptr<KRVSETLine>> lines;
    for (long i = 0; i < 5; ++i) {
        const long j = (i + 1) % 5;
        lines.push_back(
            std::make_shared<KRVSETLine>(KRVPointValue(points[i]), KRVPointValue(points[j]), i, j));
    }
    ASSERT_TRUE(KRVRecordCrossingsOfLines(lines));
    KRVOffsetManager manager;

    QVariantList outer;
    pf::IndexSet used;
    EXPECT_TRUE(source->searchOverlappedAreaWithManager(manager, points, lines, outer, used, 0));
    EXPECT_EQ(outer, boxed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_EQ(used, pf::IndexSet({0, 1, 4}));

    QVariantList loop;
    used.removeAllIndexes();
    EXPECT_FALSE(source->searchOverlappedAreaWithManager(manager, points, lines, loop, used, 2));
    EXPECT_EQ(loop, boxed({{10, 11}, {11, 10}, {10, 10}}));
    EXPECT_EQ(used, pf::IndexSet({2, 3}));
}

} // namespace
