/*
 * Compares the shape store's rectangle queries with a plain walk in drawing order that applies the
 * same geometric test shape by shape. One seeded generator supplies the shapes, query rectangles,
 * masks and edits, so a build repeats its sequence on each run, and adding or dropping a draw
 * changes everything after it. The long test fills four layers, then mixes inserts, removals,
 * moves, bounds changes, undo and redo, and compares the answers after each step. A shorter test
 * fixes what bounds made of NaN must answer.
 */
#include "../resources/SectionFixtures.h"

#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "resources/KRVShapeIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using ShapeList = KRVShapeManager::ShapeList;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The store's rectangle queries against the linear walk of the layers they stand for.
struct IndexedSection : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"A", "B", "C", "D"});
    std::mt19937 random{20261213};

    KRVShapeManager& store() { return *section->shapeManager(); }

    // Both ends of the distribution count, so the result runs from 0 to below - 1. The argument
    // must be at least 1, which is why callers add 1 or 2 to a count that may be zero.
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    double between(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(random);
    }

    // Mostly small shapes on whole millimetres, so that edges touch the query rects often;
    // some zero-size, some wide, some with a side below zero, some NaN or infinite.
    KRVRect randomBounds()
    {
        const double x = pick(2000) - 1000, y = pick(2000) - 1000;
        // Cases 0 to 7 come up once in twenty each; the other twelve values fall to the ordinary
        // small shape.
        switch (pick(20)) {
        case 0:
            return {{x, y, 0}, {0, 0}};
        case 1:
            return {{x, y, 0}, {double(pick(5000)), double(pick(30))}};
        case 2:
            return {{x, y, 0}, {-double(pick(40)), double(pick(40))}};
        case 3:
            return {{notANumber, y, 0}, {10, 10}};
        case 4:
            return {{x, y, 0}, {notANumber, notANumber}};
        case 5:
            // Minus infinity plus infinity is NaN, so the far edge worked out from this origin and
            // width is NaN although neither number is.
            return {{-infinity, y, 0}, {infinity, 5}};
        case 6:
            // The origin reaches 1e15 either way. With x = -5 the shape runs from -5e12 to 5e12
            // and spans the whole area of the ordinary queries.
            return {{x * 1e12, y, 0}, {1e13, 1}};
        case 7:
            return {{between(-1000, 1000), between(-1000, 1000), 0},
                    {between(0, 1e-6), between(0, 80)}};
        default:
            return {{x, y, 0}, {double(pick(60)), double(pick(60))}};
        }
    }

    KRVRect randomQuery()
    {
        // Origins run from -1200 to 1199, about 200 beyond those of the ordinary shapes, so some
        // queries fall on the sparse rim.
        const double x = pick(2400) - 1200, y = pick(2400) - 1200;
        switch (pick(12)) {
        case 0:
            return {{x, y, 0}, {notANumber, 40}};
        case 1:
            return {{x, y, 0}, {-double(pick(300)), double(pick(300))}};
        case 2:
            // Runs from -1e300 to 1e300 on both axes.
            return {{-1e300, -1e300, 0}, {2e300, 2e300}};
        case 3:
            return {{x, y, 0}, {0, 0}};
        default:
            return {{x, y, 0}, {double(pick(400)), double(pick(400))}};
        }
    }

    quint32 randomMask()
    {
        // The last entry draws from the generator whenever the array is built, even if pick then
        // takes another one.
        const quint32 masks[] = {0,
                                 KRVLayerItem::visibleFlag,
                                 KRVLayerItem::visibleFlag | KRVLayerItem::editableFlag,
                                 KRVLayerItem::snapFlag | KRVLayerItem::visibleFlag,
                                 KRVLayerItem::editableFlag,
                                 quint32(random())};
        return masks[pick(6)];
    }

    // The shape belongs to the section and names its layer, but is not in the store yet; filing it
    // is left to the caller.
    std::shared_ptr<RectShape> newShape(const std::shared_ptr<KRVLayerItem>& layer)
    {
        auto shape = RectShape::make({}, layer);
        shape->setSectionItem(section);
        shape->setRealBounds(randomBounds());
        return shape;
    }

    template <class Test> ShapeList walk(quint32 mask, Test test)
    {
        ShapeList found;
        store().findShapeInDrawingOrder(mask, [&](const std::shared_ptr<KRVShape>& shape) {
            if (test(shape->realBounds()))
                found.push_back(shape);
            // Returning false keeps the search going, so that the walk collects the matches
            // instead of stopping at the first.
            return false;
        });
        return found;
    }

    // The lists are compared in order, not just as sets. A failed ASSERT leaves this helper only,
    // so a caller that has to stop must ask HasFatalFailure itself.
    void expectQueriesAgree(int queries)
    {
        for (int i = 0; i < queries; ++i) {
            const KRVRect rect = randomQuery();
            const quint32 mask = randomMask();
            const ShapeList crossing =
                walk(mask, [rect](KRVRect b) { return KRVRectsOverlapOrTouch(b, rect); });
            const ShapeList inside =
                walk(mask, [rect](KRVRect b) { return KRVShapeLiesInRect(b, rect); });
            ASSERT_EQ(store().selectShapesCrossOverRect(rect, mask), crossing)
                << "rect " << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width
                << ", " << rect.size.height << " mask " << mask;
            // The drawing query answers with bare pointers, so the expected list is turned into
            // the same form, order kept.
            std::vector<KRVShape*> toDraw;
            for (const std::shared_ptr<KRVShape>& shape : crossing)
                toDraw.push_back(shape.get());
            ASSERT_EQ(store().shapesToDrawCrossingRect(rect, mask), toDraw);
            ASSERT_EQ(store().selectShapesContainInRect(rect, mask), inside)
                << "rect " << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width
                << ", " << rect.size.height << " mask " << mask;
        }
    }

    const std::shared_ptr<KRVLayerItem>& randomLayer() { return layers[std::size_t(pick(4))]; }
    long countOf(const std::shared_ptr<KRVLayerItem>& layer)
    {
        return store().shapesCountAtLayer(layer.get());
    }
    // Gives null when the layer drawn is empty, even if others hold shapes. Testing the count
    // first also keeps pick from being called with 0.
    std::shared_ptr<KRVShape> randomStoredShape()
    {
        const auto& layer = randomLayer();
        const long count = countOf(layer);
        return count > 0 ? store().shapesAtLayerItem(layer.get())->at(std::size_t(pick(int(count))))
                         : nullptr;
    }
};

} // namespace

TEST(ShapeIndex, AnswersAsTheLinearWalkThroughChangesUndoAndRedo)
{
    IndexedSection d;
    d.layers[1]->setIsVisible(false);
    d.layers[2]->setIsEditable(false);
    d.layers[3]->setIsSnap(false);
    {
        // The pause ends with this block: filling the layers leaves no undo step, and the
        // unwinding at the end stops at the filled layers.
        const pf::UndoRegistrationPause pause(&d.undo());
        for (int i = 0; i < 10000; ++i) {
            const auto& layer = d.randomLayer();
            d.store().addShapeAtLayerItem(d.newShape(layer), layer);
        }
    }
    d.expectQueriesAgree(50);

    for (int step = 0; step < 800; ++step) {
        const auto& layer = d.randomLayer();
        const long count = d.countOf(layer);
        switch (d.pick(9)) {
        case 0:
            // One more than the count is refused, as the walk shows.
            d.store().insertShape(d.newShape(layer), d.pick(int(count) + 2), layer);
            break;
        case 1:
            // The same shape may be filed twice; both places answer.
            if (const auto shape = d.randomStoredShape())
                d.store().insertShape(shape, d.pick(int(count) + 1), layer);
            break;
        case 2:
            // The index may equal the count and then names no shape; on an empty layer it can be
            // nothing else.
            d.store().removeShapeAtIndex(d.pick(int(count) + 1), layer);
            break;
        case 3:
            d.store().moveShapeAtIndex(d.pick(int(count) + 1), d.pick(int(count) + 1), layer);
            break;
        case 4:
        case 5:
            if (const auto shape = d.randomStoredShape()) {
                // The old bounds are captured while registering, which has to come before
                // setRealBounds replaces them.
                d.undo().registerUndo(
                    shape, [old = shape->realBounds()](KRVShape& s) { s.setRealBounds(old); });
                shape->setRealBounds(d.randomBounds());
            }
            break;
        case 6:
            if (d.undo().canUndo())
                d.undo().undo();
            break;
        case 7:
            if (d.undo().canRedo())
                d.undo().redo();
            break;
        // With three shapes a, b, c the first move gives c, a, b and the next b, c, a. Layers of
        // fewer than two shapes are skipped.
        default:
            // Many moves to the front of a layer use up the room between order keys.
            for (int i = 0; i < 40 && count > 1; ++i)
                d.store().moveShapeAtIndex(count - 1, 0, layer);
            break;
        }
        // Closing the group makes each step an undo unit of its own, which a later undo or redo
        // step can take singly.
        d.undo().endEventGroup();
        d.expectQueriesAgree(1);
        if (testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return;
        }
    }
    // Takes back the steps still on the undo stack, comparing after the first, the ninth and so
    // on, as a comparison walks thousands of shapes.
    for (int undone = 0; d.undo().canUndo(); ++undone) {
        d.undo().undo();
        if (undone % 8 == 0)
            d.expectQueriesAgree(1);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
    }
    d.expectQueriesAgree(20);
}

TEST(ShapeIndex, BoundsHoldingNaNCrossEveryRectAndLieInNone)
{
    IndexedSection d;
    const auto shape = d.newShape(d.layers[0]);
    // Ordered comparisons with NaN are false, so such a shape has no place in an order by position
    // and needs an answer by rule.
    shape->setRealBounds({{notANumber, notANumber, 0}, {notANumber, notANumber}});
    d.store().addShape(shape);
    // The third query has a NaN origin itself. The mask 0 below leaves the layers' flags out of
    // it.
    for (const KRVRect rect : {KRVRect{{0, 0, 0}, {1, 1}}, KRVRect{{-1e9, 5e8, 0}, {0, 0}},
                               KRVRect{{notANumber, 0, 0}, {1, 1}}}) {
        EXPECT_EQ(d.store().selectShapesCrossOverRect(rect, 0), ShapeList{shape});
        EXPECT_TRUE(d.store().selectShapesContainInRect(rect, 0).empty());
    }
}
