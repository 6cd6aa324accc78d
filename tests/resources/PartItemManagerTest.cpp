/*
 * These tests cover the list of part items: editing it, its menu, and reading it from the
 * positional array and the keyed archive. The difficulty lies in parts that refer to other items.
 * In the positional form a part names its item, so reading one item may first require reading
 * another further down the list. That is why the tests look at the order of the list after
 * reading, at items read twice, at circles and at the depth of nesting. PartItemDocument supplies
 * the documents, and the small helpers here build raw arrays that its normal list would not
 * produce.
 */
#include "PartItemFixtures.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShapeRecord.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using partitems::PartItemDocument;

namespace {

// The item belongs to no manager until a test adds it to one.
std::shared_ptr<KRVPartItem> namedItem(const QString& name)
{
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(name);
    return item;
}

// The raw array of an item named `name` holding one part that names `placed`, as a file may
// hold it whatever the items it names.
QVariant rawItemPlacing(PartItemDocument& document, const QString& name, const QString& placed)
{
    // This item shares just the name with the one meant and is not in the document's list. The
    // record identifies it by that name, which lets a test describe circles and chains without
    // building them from real items.
    const auto stand = namedItem(placed);
    stand->addShape(document.rectangle({{0, 0, 0}, {10, 10}}));
    const auto part = PartItemDocument::placing(stand);
    return QVariant(QVariantList{
        name, QVariant(QVariantList{QVariant(KRVArrayOfArchiveShape(*part, *document.general))})});
}

// The layout is the class name, the list of items and the current index, here 0.
QVariantList managerArray(const QVariantList& entries)
{
    return {KRVPartItemManager::className(), QVariant(entries), QVariant(qint64(0))};
}

} // namespace

TEST(PartItemManager, ListOperationsOutsideTheListChangeNothing)
{
    const auto manager = KRVPartItemManager::make();
    // Even an empty manager writes all three elements, with an empty list and index 0.
    EXPECT_EQ(manager->arrayOfArchiveManager(),
              (QVariantList{QStringLiteral("KRVPartItemManager"), QVariant(QVariantList()),
                            QVariant(qint64(0))}));
    const auto a = namedItem(QStringLiteral("untitled"));
    const auto b = namedItem(QStringLiteral("untitled"));
    const auto c = namedItem(QStringLiteral("c"));
    // Of these five calls two take effect. Null is ignored, index 1 equals the size and appends b,
    // and 3 and -1 lie outside the list of two. Equal names are allowed.
    manager->addPartItem(a);
    manager->addPartItem(nullptr);
    manager->insertPartItem(b, 1);
    manager->insertPartItem(c, 3);
    manager->insertPartItem(c, -1);
    ASSERT_EQ(manager->items().size(), 2u);
    EXPECT_EQ(a->manager(), manager);
    EXPECT_EQ(manager->partItemFromName(QStringLiteral("untitled")), a) << "the first of a name";
    EXPECT_FALSE(manager->partItemFromName(QStringLiteral("Untitled")));

    // Inserting at 0 gives c, a, b. The target of a move counts in the list without the moved
    // item, so moving 0 to 2 puts c last: a, b, c.
    manager->insertPartItem(c, 0);
    manager->movePartItemAtIndex(0, 2);
    EXPECT_EQ(manager->items(), (std::vector<std::shared_ptr<KRVPartItem>>{a, b, c}));
    // With three items, 3 is already out of range as a target and as an index to remove, although
    // inserting at the size is allowed.
    manager->movePartItemAtIndex(0, 3);
    manager->movePartItemAtIndex(-1, 0);
    manager->removePartItemAtIndex(3);
    // Removal goes by identity, not by name: another item called "c" leaves the list as it is.
    manager->removePartItem(namedItem(QStringLiteral("c")).get());
    EXPECT_EQ(manager->items(), (std::vector<std::shared_ptr<KRVPartItem>>{a, b, c}));
    manager->removePartItem(b.get());
    EXPECT_EQ(manager->items(), (std::vector<std::shared_ptr<KRVPartItem>>{a, c}));

    manager->setCurrentIndex(1);
    EXPECT_EQ(manager->currentPartItem(), c);
    // The index is kept as given, and the range is checked when the item is asked for. Code that
    // uses currentIndex directly must check it itself.
    manager->setCurrentIndex(7);
    EXPECT_EQ(manager->currentIndex(), 7) << "stored without checks";
    EXPECT_FALSE(manager->currentPartItem());
    EXPECT_FALSE(manager->partItemAtIndex(-1));
}

TEST(PartItemManager, MenuHasOneEntryPerItemTaggedByIndex)
{
    const auto manager = KRVPartItemManager::make();
    for (const char* name : {"door", "window", "stair"})
        manager->addPartItem(namedItem(QString::fromLatin1(name)));
    const std::unique_ptr<QMenu> menu = manager->itemsMenu();
    EXPECT_EQ(menu->title(), QStringLiteral("partMenu"));
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->text(), manager->items()[std::size_t(i)]->partName());
        // The tag is the position in the list when the menu was made, while the entry's data holds
        // the item itself.
        EXPECT_EQ(KRVResourceMenuEntryTag(*entries[i]), std::optional<long>(i));
        EXPECT_EQ(pf::objectFromVariant<KRVPartItem>(entries[i]->data()),
                  manager->items()[std::size_t(i)]);
    }
}

// The item a part names further down the list is read when the part asks for it; the loop must
// not read it a second time, or every load (and every save and load after it) adds another
// item of the same name.
TEST(PartItemManager, AForwardReferenceIsReadOnce)
{
    PartItemDocument document;
    // The window is added after the wall that places it, so the first reading meets the name
    // before the item.
    const auto window = namedItem(QStringLiteral("window"));
    window->addShape(document.rectangle({{0, 0, 0}, {20, 10}}));
    document.addItem(QStringLiteral("wall"), {document.rectangle({{0, 0, 0}, {100, 10}}),
                                              PartItemDocument::placing(window, {40, 0, 0})});
    document.items->addPartItem(window);

    QVariantList managers = document.general->arrayOfArchiveManagers();
    // Each round writes what the previous one read. An item added by mistake would therefore show
    // up as a longer list of names.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QString error;
        const auto general = partitems::readBack(managers, error);
        ASSERT_TRUE(general) << error.toStdString();
        const auto items = general->partItemManager();
        ASSERT_TRUE(items);
        // In the first round the list is written as wall, window, and the window is finished first
        // because the wall needs it. From then on it already stands in front, so the order no
        // longer changes.
        EXPECT_EQ(partitems::namesOf(*items), QStringList({"window", "wall"}))
            << "the window was read while the wall was, and then passed over";
        // The record of items being read must be gone once reading is over.
        EXPECT_FALSE(items->onTheWayArray());
        const auto wall = items->partItemFromName(QStringLiteral("wall"));
        ASSERT_EQ(wall->shapes().size(), 2u);
        const auto* part = dynamic_cast<const KRVPart*>(wall->shapes()[1].get());
        ASSERT_TRUE(part);
        // The part must share the item in the list, not hold a copy of it.
        EXPECT_EQ(part->partItem(), items->partItemFromName(QStringLiteral("window")));
        EXPECT_EQ(part->partItemParent(), wall);
        EXPECT_TRUE(part->isChild());
        // The bounds are those of the window, 20 by 10, moved by the part's position of 40.
        EXPECT_EQ(part->realBounds(), (KRVRect{{40, 0, 0}, {20, 10}}));
        EXPECT_EQ(wall->assembleType(), KRVPartItem::assembleTypeDefault);
        EXPECT_TRUE(wall->cachedPartItemImage().isNull()) << "no preview until asked for one";
        managers = general->arrayOfArchiveManagers();
    }
}

TEST(PartItemManager, APartItemThatPlacesItselfIsRefused)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> items; // name, the item it places
        // The message names the circle alone, not the way to it. In the last row reading starts at
        // "a", but the circle begins and ends at "b".
        const char* circle;
    } rows[] = {
        {"directly", {{"a", "a"}}, "\"a\" → \"a\""},
        {"through another", {{"a", "b"}, {"b", "a"}}, "\"a\" → \"b\" → \"a\""},
        {"behind a forward reference",
         {{"a", "b"}, {"b", "c"}, {"c", "b"}},
         "\"b\" → \"c\" → \"b\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartItemDocument document;
        QVariantList entries;
        for (const auto& [name, placed] : row.items)
            entries.append(
                rawItemPlacing(document, QString::fromUtf8(name), QString::fromUtf8(placed)));
        QString error;
        // First the manager's array is read on its own, and further down the same entries are read
        // as part of a complete managers array.
        EXPECT_FALSE(KRVPartItemManager::unArchiveManagerFromArray(managerArray(entries),
                                                                   document.general, error));
        EXPECT_TRUE(error.contains(QStringLiteral("places itself"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.circle))) << error.toStdString();

        // The whole document is refused the same way.
        QVariantList managers = document.general->arrayOfArchiveManagers();
        // The names array has no entry for element 0 of the managers, hence the 1 added to the
        // index.
        managers[1 + KRVGeneralManager::managerNamesArray().indexOf(
                         KRVPartItemManager::className())] = QVariant(managerArray(entries));
        EXPECT_FALSE(partitems::readBack(managers, error));
        EXPECT_TRUE(error.contains(QStringLiteral("places itself"))) << error.toStdString();
    }
}

TEST(PartItemManager, LongChainsOfForwardReferencesAreRefusedButNotBackwardOnes)
{
    PartItemDocument document;
    // The count follows the constant, so the forward chain stays too deep if the limit is changed.
    const int count = KRVPartItemManager::maximumReadingDepth + 10;
    QVariantList forward;
    QVariantList backward;
    // The chain ends at an item of a plain rectangle: an item naming one the drawing does not
    // have would be refused for that.
    const QVariant last(
        QVariantList{QString::number(count),
                     QVariant(QVariantList{QVariant(KRVArrayOfArchiveShape(
                         *document.rectangle({{0, 0, 0}, {10, 10}}), *document.general))})});
    forward.append(last);
    backward.append(last);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::number(i);
        // Inserting at i keeps the plain item last. With a count of 3 the order is 0, 1, 2, 3, and
        // each item needs the next one before it can be finished, so the nesting grows with the
        // chain.
        forward.insert(i, rawItemPlacing(document, name, QString::number(i + 1)));
        // With a count of 3 this gives 2, 1, 0, 3. Item 2 reads item 3 ahead of its turn, and the
        // others name an item that has already been read, so the depth stays small however long
        // the list is.
        backward.prepend(rawItemPlacing(document, name, QString::number(i + 1)));
    }
    QString error;
    EXPECT_FALSE(KRVPartItemManager::unArchiveManagerFromArray(managerArray(forward),
                                                               document.general, error));
    EXPECT_TRUE(error.contains(QStringLiteral("deeper"))) << error.toStdString();
    const auto read = KRVPartItemManager::unArchiveManagerFromArray(managerArray(backward),
                                                                    document.general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Item number count was read early and is passed over at its own place, which leaves count + 1
    // items.
    EXPECT_EQ(read->items().size(), std::size_t(count) + 1);
}

TEST(PartItemManager, MalformedItemArraysGiveAnError)
{
    const struct {
        const char* name;
        QVariant entries;
        // Tells whether a manager is expected back. The count matters just for the rows where it
        // is true.
        bool read;
        std::size_t count;
    } rows[] = {
        {"the not-found marker: no list", KRVArchiveNotFoundMarker(), true, 0},
        {"items that are no array", QVariant(QStringLiteral("door")), false, 0},
        {"an item without a name", QVariant(QVariantList{QVariant(QVariantList{3})}), false, 0},
        {"shapes that are no array",
         QVariant(QVariantList{QVariant(QVariantList{QStringLiteral("door"), 3.5})}), false, 0},
        // Left out, the shape would be gone from every placement at the next save.
        {"a shape of a class no one knows",
         QVariant(QVariantList{QVariant(QVariantList{
             QStringLiteral("door"),
             QVariant(QVariantList{QVariant(QVariantList{QStringLiteral("KRVNothing")})})})}),
         false, 0},
        {"a rectangle record cut short",
         QVariant(QVariantList{QVariant(QVariantList{
             QStringLiteral("door"),
             QVariant(QVariantList{QVariant(QVariantList{QStringLiteral("KRVRectangle"), 1})})})}),
         false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PartItemDocument document;
        QString error;
        const auto read = KRVPartItemManager::unArchiveManagerFromArray(
            {KRVPartItemManager::className(), row.entries, 2}, document.general, error);
        EXPECT_EQ(bool(read), row.read) << error.toStdString();
        if (read) {
            EXPECT_EQ(read->items().size(), row.count);
            // The index 2 is kept although the list is empty, in line with setCurrentIndex storing
            // it without checks.
            EXPECT_EQ(read->currentIndex(), 2);
        } else {
            // A refusal must come with a message, since the null result alone does not tell the
            // caller what was wrong.
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(PartItemManager, ColoursOfItemsNoPartPlacesAreWritten)
{
    PartItemDocument document;
    const pf::Color ochre = pf::Color(0.8, 0.6, 0.2, 1);
    // No part places this door, so its shape can be reached through the item list alone. Its
    // colour has to be found there when the document is written.
    document.addItem(QStringLiteral("door"), {document.rectangle({{0, 0, 0}, {9, 20}}, ochre)});

    QString error;
    const auto general = partitems::readBack(document.general->arrayOfArchiveManagers(), error);
    ASSERT_TRUE(general) << error.toStdString();
    // This asks the colour manager of the document that was written, not the one read back, and it
    // does so after the writing.
    EXPECT_TRUE(document.colors->isContainingUserColor(ochre));
    const auto door = general->partItemManager()->partItemFromName(QStringLiteral("door"));
    ASSERT_EQ(door->shapes().size(), 1u);
    const std::shared_ptr<KRVShape>& shape = door->shapes().front();
    ASSERT_TRUE(shape->strokeColor());
    EXPECT_TRUE(shape->strokeColor()->isEqualToColor(ochre));
    EXPECT_EQ(shape->lineWidthItem()->lineWidthCode(), 1);
    // The reader has to set this back reference from the shape to its item.
    EXPECT_EQ(shape->partItemParent(), door);
    EXPECT_EQ(shape->realBounds(), (KRVRect{{0, 0, 0}, {9, 20}}));
}

namespace {

// Expects the archiving itself to succeed. The circular items below rely on this too, since they
// are to be refused on reading and not on writing.
QByteArray archivedGeneral(const std::shared_ptr<KRVGeneralManager>& general)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(general, QStringLiteral("Dc_GM"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// The general manager's own list of classes is enough here, because these documents hold real
// rectangles and parts rather than test shapes.
pf::CodingClasses generalCodingClasses()
{
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    return classes;
}

} // namespace

TEST(PartItemManager, KeyedFormKeepsItemsAndTheirReferences)
{
    PartItemDocument document;
    const auto window = namedItem(QStringLiteral("window"));
    window->addShape(document.rectangle({{0, 0, 0}, {20, 10}}));
    document.addItem(QStringLiteral("wall"), {PartItemDocument::placing(window)});
    document.items->addPartItem(window);
    document.items->setCurrentIndex(1);

    pf::KeyedUnarchiver reader(archivedGeneral(document.general), generalCodingClasses());
    const auto general = reader.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const auto items = general->partItemManager();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->general(), general);
    // The keyed form keeps the order as written, wall before window, whereas the positional form
    // would put the window first.
    EXPECT_EQ(partitems::namesOf(*items), QStringList({"wall", "window"}));
    EXPECT_EQ(items->currentIndex(), 1);
    const auto* part = dynamic_cast<const KRVPart*>(items->items()[0]->shapes()[0].get());
    ASSERT_TRUE(part);
    // The reference leads to the very object in the list, so a later change to the window shows in
    // the wall.
    EXPECT_EQ(part->partItem(), items->items()[1]);
    EXPECT_EQ(items->items()[1]->manager(), items);
}

TEST(PartItemManager, KeyedItemsThatPlaceThemselvesAreRefused)
{
    for (const bool throughAnother : {false, true}) {
        SCOPED_TRACE(throughAnother ? "through another item" : "directly");
        PartItemDocument document;
        // Both items start empty because a part needs an existing item to place. The shapes that
        // close the circle are added afterwards.
        const auto a = document.addItem(QStringLiteral("a"), {});
        const auto b = document.addItem(QStringLiteral("b"), {});
        a->addShape(PartItemDocument::placing(throughAnother ? b : a));
        if (throughAnother)
            b->addShape(PartItemDocument::placing(a));
        // The bytes are made while the circle still exists. Emptying the items afterwards does not
        // change them.
        const QByteArray data = archivedGeneral(document.general);
        // The items hold each other through their parts: let go of the circle.
        a->setShapes({});
        b->setShapes({});

        pf::KeyedUnarchiver reader(data, generalCodingClasses());
        // The result is left aside: what counts is the error state of the reader after decoding.
        reader.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
        EXPECT_TRUE(reader.hasError());
        EXPECT_TRUE(reader.errorString().contains(QStringLiteral("places itself")))
            << reader.errorString().toStdString();
    }
}

// A hatched shape of a definition keeps its hatch, the document's item of that name, in both
// file forms.
TEST(PartItemManager, AHatchedShapeOfAnItemKeepsItsHatchInBothFileForms)
{
    PartItemDocument document;
    const auto hatched = document.rectangle({{0, 0, 0}, {20, 10}});
    // The call names its base class because addItem of PartItemDocument hides the one that adds a
    // hatch.
    hatched->setHatchItem(document.HatchDocument::addItem(QStringLiteral("brick")));
    document.addItem(QStringLiteral("wall"), {hatched});

    const auto hatchOfTheWall = [](const KRVGeneralManager& general) {
        const auto wall = general.partItemManager()->partItemFromName(QStringLiteral("wall"));
        EXPECT_TRUE(wall && wall->shapes().size() == 1u);
        // EXPECT_TRUE does not stop the lambda, so the conditions are tested again before the
        // first shape is used.
        return wall && !wall->shapes().empty() ? wall->shapes().front()->hatchItem() : nullptr;
    };
    QString error;
    const auto positional = partitems::readBack(document.general->arrayOfArchiveManagers(), error);
    ASSERT_TRUE(positional) << error.toStdString();
    const auto brick = positional->hatchManager()->hatchItemFromName(QStringLiteral("brick"));
    ASSERT_TRUE(brick);
    // Comparing pointers shows that the shape refers to the item in the hatch list of the new
    // document and not to a separate hatch of the same name.
    EXPECT_EQ(hatchOfTheWall(*positional), brick);

    pf::KeyedUnarchiver reader(archivedGeneral(document.general), generalCodingClasses());
    const auto keyed = reader.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_TRUE(keyed->hatchManager());
    EXPECT_EQ(hatchOfTheWall(*keyed),
              keyed->hatchManager()->hatchItemFromName(QStringLiteral("brick")));
    // The comparison above would also hold if both sides were null, so the hatch is checked for
    // existence as well.
    EXPECT_TRUE(hatchOfTheWall(*keyed));
}
