/*
 * Checks the hatch manager's ordered list of items and the current index that has to follow it.
 * Inserting, removing and moving shift that index and post one notification, while a refused call
 * changes and posts nothing. The current index may lie outside the list, in which case there is no
 * current item, and writing the array form turns it into -1. The last test reads that form back
 * into a general manager.
 */
#include "HatchFixtures.h"

#include "resources/KRVArchiveValues.h"

#include <QMenu>

#include <gtest/gtest.h>

using hatches::HatchDocument;
using lineresources::NotificationLog;

namespace {

QStringList hatchNamesOf(const KRVHatchManager& manager)
{
    QStringList names;
    for (const auto& item : manager.items())
        names << item->hatchName();
    return names;
}

} // namespace

// The current index follows its item, not its position: moving 0 to 2 turns A, B, C into B, C, A,
// so a current A goes from 0 to 2 and a current B from 1 to 0. Removing the current item selects
// the one before it, which gives -1 for the first. The target of a move is the final index, so the
// count itself is refused there, while an insert accepts it as the end.
TEST(HatchManager, ListChangesKeepTheCurrentItemAndPostOnce)
{
    enum class Op { Insert, Remove, Move };
    struct Row {
        const char* name;
        long current;
        Op op;
        // For an insert or a remove, a is the index and b is unused; a move goes from a to b.
        long a, b;
        QStringList names;
        long newCurrent;
        int posts;
    };
    const Row rows[] = {
        {"insert before the current", 1, Op::Insert, 0, 0, {"D", "A", "B", "C"}, 2, 1},
        {"insert at the end", 1, Op::Insert, 3, 0, {"A", "B", "C", "D"}, 1, 1},
        {"insert beyond the end", 1, Op::Insert, 4, 0, {"A", "B", "C"}, 1, 0},
        {"remove the current", 1, Op::Remove, 1, 0, {"A", "C"}, 0, 1},
        {"remove after the current", 1, Op::Remove, 2, 0, {"A", "B"}, 1, 1},
        {"remove the first current", 0, Op::Remove, 0, 0, {"B", "C"}, -1, 1},
        {"remove outside", 1, Op::Remove, 3, 0, {"A", "B", "C"}, 1, 0},
        {"move 0 to 2, current moved", 0, Op::Move, 0, 2, {"B", "C", "A"}, 2, 1},
        {"move 0 to 2, current after", 1, Op::Move, 0, 2, {"B", "C", "A"}, 0, 1},
        {"move 2 to 0, current moved", 2, Op::Move, 2, 0, {"C", "A", "B"}, 0, 1},
        {"move 2 to 0, current before", 0, Op::Move, 2, 0, {"C", "A", "B"}, 1, 1},
        {"move to itself", 1, Op::Move, 1, 1, {"A", "B", "C"}, 1, 0},
        {"move to the count", 1, Op::Move, 0, 3, {"A", "B", "C"}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HatchDocument doc;
        for (const char* name : {"A", "B", "C"})
            doc.addItem(QString::fromLatin1(name));
        doc.hatches->setCurrentIndex(row.current);
        // The log starts after the setup, so the three items added above are not counted as posts.
        NotificationLog log({KRVHatchItemsDidChangeNotification});
        switch (row.op) {
        case Op::Insert: {
            auto item = KRVHatchItem::make();
            item->setHatchName(QStringLiteral("D"));
            doc.hatches->insertHatchItem(item, row.a);
            break;
        }
        case Op::Remove:
            doc.hatches->removeHatchItemAtIndex(row.a);
            break;
        case Op::Move:
            doc.hatches->moveHatchItemAtIndex(row.a, row.b);
            break;
        }
        EXPECT_EQ(hatchNamesOf(*doc.hatches), row.names);
        EXPECT_EQ(doc.hatches->currentIndex(), row.newCurrent);
        EXPECT_EQ(int(log.entries.size()), row.posts);
    }
}

TEST(HatchManager, FindsItemsByNameIndexAndIdentity)
{
    HatchDocument doc;
    EXPECT_EQ(doc.hatches->currentIndex(), -1);
    EXPECT_FALSE(doc.hatches->currentHatchItem());
    auto inserted = KRVHatchItem::make();
    doc.hatches->insertHatchItem(inserted, 0);
    EXPECT_EQ(inserted->manager(), doc.hatches) << "an inserted item finds its symbol too";
    // Empties the list again so that the two items added next have the indexes 0 and 1.
    doc.hatches->removeHatchItemAtIndex(0);
    const auto first = doc.addItem(QStringLiteral("same"));
    const auto second = doc.addItem(QStringLiteral("same"));
    EXPECT_EQ(first->manager(), doc.hatches);
    // Names need not be unique. The search returns the first match and respects case, so the
    // second item can only be told apart by its index or its identity.
    EXPECT_EQ(doc.hatches->hatchItemFromName(QStringLiteral("same")), first);
    EXPECT_FALSE(doc.hatches->hatchItemFromName(QStringLiteral("Same")));
    EXPECT_EQ(doc.hatches->indexOfHatchItem(second.get()), 1);
    EXPECT_EQ(doc.hatches->indexOfHatchItem(nullptr), KRVNotFound);
    EXPECT_FALSE(doc.hatches->hatchItemAtIndex(2));
    // The index is stored without a check against the two items, so callers must be ready for a
    // null current item.
    doc.hatches->setCurrentIndex(7);
    EXPECT_FALSE(doc.hatches->currentHatchItem());
    const auto menu = doc.hatches->itemsMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("hatchMenu"));
    // The menu has one action per item, with equal names kept as separate entries, so an action's
    // position matches the item's index.
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("same"));
}

TEST(HatchManager, ArrayFormWritesOnlyACurrentIndexThatDesignatesAnItem)
{
    HatchDocument doc;
    EXPECT_EQ(doc.hatches->arrayOfArchiveManager(),
              (QVariantList{QStringLiteral("KRVHatchManager"), QVariantList(), qint64(-1)}));
    doc.addItem(QStringLiteral("A"));
    doc.addItem(QStringLiteral("B"));
    doc.hatches->setCurrentIndex(5);
    const QVariantList written = doc.hatches->arrayOfArchiveManager();
    EXPECT_EQ(KRVArchiveIntValue(written[2]), -1);
    // Writing is not free of side effects: the manager's own index of 5 has become -1 as well, not
    // just the value in the array.
    EXPECT_EQ(doc.hatches->currentIndex(), -1);

    doc.hatches->setCurrentIndex(1);
    const auto general = KRVGeneralManager::make();
    QString error;
    const auto read = KRVHatchManager::unArchiveManagerFromArray(
        doc.hatches->arrayOfArchiveManager(), general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Reading also registers the new manager with the general manager passed in, so the caller
    // need not do it.
    EXPECT_EQ(general->hatchManager(), read);
    EXPECT_EQ(hatchNamesOf(*read), (QStringList{"A", "B"}));
    EXPECT_EQ(read->currentIndex(), 1);

    // The marker for a missing value may stand in place of the item list and reads as an empty
    // list, not as an error.
    const auto none = KRVHatchManager::unArchiveManagerFromArray(
        {QStringLiteral("KRVHatchManager"), KRVArchiveNotFoundMarker(), -1}, general, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->items().empty());

    // Cleared so that the message checked below can only come from the next call.
    error.clear();
    EXPECT_FALSE(KRVHatchManager::unArchiveManagerFromArray(
        {QStringLiteral("KRVHatchManager"), QVariantList{QStringLiteral("x")}}, general, error));
    EXPECT_FALSE(error.isEmpty());
}
