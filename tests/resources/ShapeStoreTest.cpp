/*
 * Exercises the shape store of a section through its lists, rectangle queries, notifications, undo
 * and array form. Shapes are filed in the lists of three layers, and most tests change a list or a
 * layer and then read the lists or queries back. Undo works by event group, so the tests close the
 * group after the setup; otherwise one undo would take the setup back too. Change notifications
 * wait for the event loop, which the test on them runs by hand.
 */
#include "../resources/SectionFixtures.h"

#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ShapeList = KRVShapeManager::ShapeList;

struct Store : SectionDocument {
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"A", "B", "C"});

    KRVShapeManager& store() { return *section->shapeManager(); }

    // Sets the section before filing, and appends to the list of the layer the shape was made
    // with.
    std::shared_ptr<RectShape> put(const std::shared_ptr<KRVLayerItem>& layer,
                                   KRVRect bounds = {{0, 0, 0}, {1, 1}})
    {
        auto shape = RectShape::make(bounds, layer);
        shape->setSectionItem(section);
        store().addShape(shape);
        return shape;
    }
    // A layer for which the store has no list reads as an empty one here, so a test that must tell
    // the two apart looks at dictionary() instead.
    ShapeList listOf(const std::shared_ptr<KRVLayerItem>& layer)
    {
        const ShapeList* list = store().shapesAtLayerItem(layer.get());
        return list ? *list : ShapeList{};
    }
};

} // namespace

TEST(ShapeStore, InsertionAtTheCountAppendsAndOneMoreIsIgnored)
{
    Store d;
    const auto first = d.put(d.layers[0]);
    const auto appended = RectShape::make({}, d.layers[0]);
    const auto refused = RectShape::make({}, d.layers[0]);
    d.undo().endEventGroup();
    // With one shape filed, 2 is one past the appending index. It has to be tried before the
    // append, after which 2 would be the count and accepted.
    d.store().insertShape(refused, 2, d.layers[0]);
    d.store().insertShape(appended, 1, d.layers[0]);
    EXPECT_EQ(d.listOf(d.layers[0]), (ShapeList{first, appended}));
    d.undo().endEventGroup();
    // The refused insertion and the append share a group, so this single undo has just the append
    // to take back.
    d.undo().undo();
    EXPECT_EQ(d.listOf(d.layers[0]), ShapeList{first});
    // Taking the insertion back also leaves the shape itself no longer visible.
    EXPECT_FALSE(appended->visible());
}

TEST(ShapeStore, AllShapesListTheLastLayerFirstAndSelectableOnlyVisibleEditableLayers)
{
    Store d;
    // Declarators are initialised from left to right, so c1 is filed before c2. The layers are
    // listed backwards, but the shapes inside a layer keep their filing order.
    const auto a = d.put(d.layers[0]), b = d.put(d.layers[1]), c1 = d.put(d.layers[2]),
               c2 = d.put(d.layers[2]);
    EXPECT_EQ(d.store().allShapes(), (ShapeList{c1, c2, b, a}));
    // B fails for being hidden and C for being locked, each by one flag alone, which leaves the
    // shape on A.
    d.layers[1]->setIsVisible(false);
    d.layers[2]->setIsEditable(false);
    EXPECT_EQ(d.store().selectableShapes(), ShapeList{a});
    EXPECT_EQ(d.store().allShapes().size(), 4u);
}

TEST(ShapeStore, RectQueriesTakeLayersByMaskAndCountTouchingEdges)
{
    Store d;
    // Spans x from 9 to 10, so its right edge lies on the query's right edge and its lower y on
    // the query's edge at 0. The next shape starts at 10.5 and misses.
    const auto touching = d.put(d.layers[0], {{9, 0, 0}, {1, 1}});
    const auto outside = d.put(d.layers[0], {{10.5, 0, 0}, {1, 1}});
    const auto hidden = d.put(d.layers[1], {{1, 1, 0}, {1, 1}});
    d.layers[1]->setIsVisible(false);
    const KRVRect rect{{0, 0, 0}, {10, 10}};
    EXPECT_EQ(d.store().selectShapesCrossOverRect(rect, KRVLayerItem::visibleFlag),
              ShapeList{touching});
    EXPECT_EQ(d.store().selectShapesContainInRect(rect, KRVLayerItem::visibleFlag),
              ShapeList{touching});
    // A mask of 0 asks for no flag, so the hidden layer answers as well, and first, because B
    // comes after A in the layer list.
    EXPECT_EQ(d.store().selectShapesContainInRect(rect, 0), (ShapeList{hidden, touching}));

    // The index follows the shape when its bounds change, and back when that is undone.
    d.undo().endEventGroup();
    d.undo().registerUndo(outside,
                          [old = outside->realBounds()](KRVShape& s) { s.setRealBounds(old); });
    outside->setRealBounds({{5, 5, 0}, {1, 1}});
    d.undo().endEventGroup();
    EXPECT_EQ(d.store().selectShapesCrossOverRect(rect, KRVLayerItem::visibleFlag),
              (ShapeList{touching, outside}));
    d.undo().undo();
    EXPECT_EQ(d.store().selectShapesCrossOverRect(rect, KRVLayerItem::visibleFlag),
              ShapeList{touching});
}

// What shows the selection's sizes or the layers' counts follows a drag or a drawing of a
// hundred thousand shapes with one refresh, not one per shape.
TEST(ShapeStore, ChangesAreAnnouncedOnceAnEventHoweverManyShapesChange)
{
    Store d;
    ShapeList shapes;
    // The shapes alternate between A and B, 500 on each.
    for (int index = 0; index < 1000; ++index)
        shapes.push_back(d.put(d.layers[index % 2], {{double(index), 0, 0}, {1, 1}}));
    // Knows its section and layer but is never added to the store.
    const auto unfiled = RectShape::make({{0, 0, 0}, {1, 1}}, d.layers[0]);
    unfiled->setSectionItem(d.section);
    // Delivers what the setup left waiting, before the observers exist to count it.
    QCoreApplication::processEvents();

    std::vector<pf::ObjectId> resized, counted;
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    const auto resizes = center.observe(KRVResizeBoundsDidChangeNotification, nullptr,
                                        [&](const auto& n) { resized.push_back(n.object); });
    const auto counts = center.observe(KRVSectionShapesDidChangeNotification, nullptr,
                                       [&](const auto& n) { counted.push_back(n.object); });
    // Runs the event loop, compares the numbers received and clears both lists, so each call
    // counts from zero. The parameters hide the two observers of the same names.
    const auto announced = [&](std::size_t resizes, std::size_t counts) {
        QCoreApplication::processEvents();
        const bool once = resized.size() == resizes && counted.size() == counts;
        resized.clear();
        counted.clear();
        return once;
    };

    const auto move = [](KRVShape& shape) {
        KRVRect bounds = shape.realBounds();
        bounds.origin.y += 5;
        shape.setRealBounds(bounds);
    };
    for (const auto& shape : shapes)
        move(*shape);
    EXPECT_TRUE(resized.empty()) << "nothing is announced before the event is over";
    // A thousand bounds changes give one resize notice, and none about counts since no list
    // changed.
    EXPECT_TRUE(announced(1, 0));

    move(*unfiled);
    EXPECT_TRUE(announced(0, 0)) << "a shape the section does not hold changes no panel";

    // Ten additions and a removal, on different layers, still make one notice between them.
    for (int index = 0; index < 10; ++index)
        d.put(d.layers[2]);
    d.store().removeShape(shapes.front());
    EXPECT_TRUE(announced(0, 1));
    // Index 1 is B, which takes its 500 shapes out of the drawing with it.
    d.general->layerManager()->removeLayerItemAtIndex(1);
    EXPECT_TRUE(announced(0, 1));
    d.put(d.layers[0]);
    // The loop is run directly here, because announced would clear the list whose entry is looked
    // at next.
    QCoreApplication::processEvents();
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted.front(), pf::ObjectId(d.section.get())) << "the section tells its own";
}

TEST(ShapeStore, MovesAreUndoneAndRefusedOutOfRange)
{
    Store d;
    const auto s0 = d.put(d.layers[0]), s1 = d.put(d.layers[0]), s2 = d.put(d.layers[0]);
    d.undo().endEventGroup();
    // With three shapes the last valid target is 2, so 3 is refused; moving 1 to 1 changes
    // nothing.
    d.store().moveShapeAtIndex(0, 3, d.layers[0]);
    d.store().moveShapeAtIndex(1, 1, d.layers[0]);
    EXPECT_EQ(d.listOf(d.layers[0]), (ShapeList{s0, s1, s2}));
    // The target counts places after the shape is taken out: without s0 the list is s1, s2, and
    // index 2 is its end.
    d.store().moveShapeAtIndex(0, 2, d.layers[0]);
    d.undo().endEventGroup();
    EXPECT_EQ(d.listOf(d.layers[0]), (ShapeList{s1, s2, s0}));
    // All three have equal bounds, so the query's order can only come from the list and must
    // follow the move and its undo.
    EXPECT_EQ(d.store().selectShapesCrossOverRect({{0, 0, 0}, {1, 1}}, 0), (ShapeList{s1, s2, s0}));
    d.undo().undo();
    EXPECT_EQ(d.listOf(d.layers[0]), (ShapeList{s0, s1, s2}));
    EXPECT_EQ(d.store().selectShapesCrossOverRect({{0, 0, 0}, {1, 1}}, 0), (ShapeList{s0, s1, s2}));
}

TEST(ShapeStore, LayerNotificationsFollowTheDocumentsLayerList)
{
    Store d;
    const auto shape = d.put(d.layers[0]);

    const auto added = KRVLayerItem::makeWithName(QStringLiteral("D"), d.general->layerManager());
    d.general->layerManager()->addLayerItem(added);
    EXPECT_EQ(d.store().shapesCountAtLayer(added.get()), 0);

    // The lists are kept by layer name, so a rename has to carry the list to the new key and leave
    // none under the old one.
    d.layers[0]->setLayerName(QStringLiteral("A2"));
    EXPECT_EQ(d.listOf(d.layers[0]), ShapeList{shape});
    EXPECT_EQ(d.store().selectShapesCrossOverRect({{0, 0, 0}, {1, 1}}, 0), ShapeList{shape});
    EXPECT_FALSE(d.store().dictionary().contains(QStringLiteral("A")));

    // A layer of that name in another document is renamed: nothing changes here.
    Store other;
    // The other document's B becomes "A2" and then "Z". A store that went by the names alone would
    // lose its own B at the first rename and its own "A2" at the second; the two checks below look
    // for each.
    other.layers[1]->setLayerName(QStringLiteral("A2"));
    other.layers[1]->setLayerName(QStringLiteral("Z"));
    EXPECT_EQ(d.listOf(d.layers[0]), ShapeList{shape});
    EXPECT_TRUE(d.store().dictionary().contains(QStringLiteral("B")));
}

// Removing a layer used to drop its list with no way back: undo lost the shapes for good.
TEST(ShapeStore, UndoAfterRemovingALayerFilesItsShapesBack)
{
    Store d;
    const auto first = d.put(d.layers[1], {{0, 0, 0}, {1, 1}});
    const auto second = d.put(d.layers[1], {{2, 0, 0}, {1, 1}});
    d.undo().endEventGroup();

    // Index 1 is layer B, which holds both shapes.
    d.general->layerManager()->removeLayerItemAtIndex(1);
    d.undo().endEventGroup();
    EXPECT_FALSE(d.store().dictionary().contains(QStringLiteral("B")));
    EXPECT_FALSE(first->visible());

    d.undo().undo();
    EXPECT_EQ(d.store().dictionary().value(QStringLiteral("B")), (ShapeList{first, second}));
    EXPECT_TRUE(first->visible() && second->visible());
    // The store's list is back after the undo; the test puts the layer into the document itself
    // before asking the rectangle query.
    d.general->layerManager()->insertLayerItem(d.layers[1], 1);
    EXPECT_EQ(d.store().selectShapesCrossOverRect({{0, 0, 0}, {3, 1}}, 0),
              (ShapeList{first, second}));

    // The redo drops the list again although the layer is now in the document, so the query finds
    // nothing.
    d.undo().redo();
    EXPECT_FALSE(d.store().dictionary().contains(QStringLiteral("B")));
    EXPECT_TRUE(d.store().selectShapesCrossOverRect({{0, 0, 0}, {3, 1}}, 0).empty());
}

TEST(ShapeStore, PositionalFormKeepsLayersAndRefusesMalformedEntries)
{
    Store d;
    struct Row {
        const char* name;
        QVariant form;
        QStringList layers; // empty with an error expected
    };
    // An entry is a list of the layer's name followed by its shape records; 12 and "x" in the
    // second row are no such records.
    const Row rows[] = {
        {"names only", QVariantList{QVariantList{"A"}, QVariantList{"B"}}, {"A", "B"}},
        // Either would leave shapes out of the drawing, to be gone at the next save.
        {"an unreadable shape record", QVariantList{QVariantList{"A", 12, "x"}}, {}},
        {"a layer listed twice",
         QVariantList{QVariantList{"A"}, QVariantList{"A", QVariantList{}}},
         {}},
        {"not an array", QStringLiteral("A"), {}},
        {"an entry without a name", QVariantList{QVariantList{}}, {}},
        {"a name that is no string", QVariantList{QVariantList{3}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto store =
            KRVShapeManager::unArchiveShapeManagerFromArray(row.form, d.section, error);
        if (row.layers.isEmpty()) {
            EXPECT_FALSE(store);
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ASSERT_TRUE(store);
        // Sorted so that the comparison does not depend on the order in which the dictionary gives
        // its keys.
        QStringList names = store->dictionary().keys();
        names.sort();
        EXPECT_EQ(names, row.layers);
        for (const QString& name : names)
            EXPECT_TRUE(store->dictionary().value(name).empty());
    }
}
