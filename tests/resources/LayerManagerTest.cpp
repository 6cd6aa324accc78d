/*
 * Exercises the layer list and its layers: moving, adding and removing, the notifications these
 * post, the cached menu, copying, and three ways out of memory, namely a positional array, a keyed
 * archive and a fixed SXF record. withLayers fills a Resources fixture, whose general manager ties
 * the layer manager to the line widths and dashes that layers point at. Layers hold these as
 * shared objects but write them positionally as codes, so a positional reader needs the width and
 * dash managers in place before the layers. A NotificationLog created after the set-up records
 * what the tested calls post.
 */
#include "LineResourceFixtures.h"

#include "app/KRVDocument.h"
#include "exchange/sxf/lib/SXFTableRecords.h"
#include "geometry/KRVTolerances.h"
#include "platform/CP932.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QMenu>

#include <cstring>

using lineresources::NotificationLog;
using lineresources::Resources;

namespace {

// Kept apart from the item notifications so that a test can listen for changes to the list or to
// single layers; the keyed round trip joins both lists.
const QStringList managerNotifications = {
    KRVAddLayerItemDidChangeNotification, KRVRemoveLayerItemDidChangeNotification,
    KRVCurrentLayerDidChangeNotification, KRVLayerItemsDidChangeNotification};
const QStringList itemNotifications = {KRVLayerItemValueDidChangeNotification,
                                       KRVLayerItemNameDidChangeNotification};

QStringList namesOf(const KRVLayerManager& manager)
{
    QStringList names;
    for (const auto& item : manager.items())
        names.append(item->layerName());
    return names;
}

// Layers A, B, C, D, ... added without anyone listening.
Resources withLayers(const QString& names, int widthCount = 3, int dashCount = 3)
{
    Resources r(widthCount, dashCount);
    // Pushes straight into the list that items() hands out, going round addLayerItem and its
    // notifications. Names may repeat, as in "ABCA".
    for (const QChar name : names)
        r.layers->items().push_back(r.layer(name));
    return r;
}

} // namespace

TEST(LayerManager, MovesLandBeforeTheLayerAtTheTarget)
{
    // The target is a position in the list as it stands before the move. Moving 0 to 3 takes A out
    // and puts it before D, which gives BCAD; 4 is the place after the last layer, so 1 to 4 gives
    // ACDB. Moving 2 to 2 or 2 to 3 leaves C where it was.
    const struct {
        unsigned long from, to;
        const char* order;
    } rows[] = {{0, 3, "BCAD"}, {3, 0, "DABC"}, {1, 4, "ACDB"}, {2, 2, "ABCD"},
                {2, 3, "ABCD"}, {4, 0, "ABCD"}, {0, 5, "ABCD"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to);
        Resources r = withLayers("ABCD");
        NotificationLog log(managerNotifications);
        r.layers->replaceLayerItemFromIndex(row.from, row.to);
        EXPECT_EQ(namesOf(*r.layers).join(""), row.order);
        // The source must be one of the four layers, but the target may be one past the last. A
        // valid move posts once even when the order stays the same, while an invalid one does
        // nothing.
        const bool valid = row.from < 4 && row.to <= 4;
        EXPECT_EQ(log.names(),
                  valid ? QStringList{KRVLayerItemsDidChangeNotification} : QStringList{});
    }
}

TEST(LayerManager, ListChangesPostInOrderWithTheLayerNames)
{
    Resources r = withLayers("AB");
    NotificationLog log(managerNotifications);
    // The list goes from A B to A B C, then Z A B C, and removing position 1 takes out A, not Z.
    r.layers->addLayerItem(r.layer("C"));
    r.layers->insertLayerItem(r.layer("Z"), 0);
    r.layers->removeLayerItemAtIndex(1);
    EXPECT_EQ(namesOf(*r.layers), (QStringList{"Z", "B", "C"}));
    // Each change posts a pair, the specific notification first and the general list change
    // second, so the entries that carry a layer name are 0, 2 and 4.
    EXPECT_EQ(
        log.names(),
        (QStringList{KRVAddLayerItemDidChangeNotification, KRVLayerItemsDidChangeNotification,
                     KRVAddLayerItemDidChangeNotification, KRVLayerItemsDidChangeNotification,
                     KRVRemoveLayerItemDidChangeNotification, KRVLayerItemsDidChangeNotification}));
    for (const auto& entry : log.entries)
        EXPECT_EQ(entry.object, pf::ObjectId(r.layers.get()));
    EXPECT_EQ(log.entries[0].userInfo, (QVariantMap{{"newLayerName", "C"}}));
    EXPECT_EQ(log.entries[2].userInfo, (QVariantMap{{"newLayerName", "Z"}}));
    EXPECT_EQ(log.entries[4].userInfo, (QVariantMap{{"removeLayerName", "A"}}));
    EXPECT_TRUE(log.entries[5].userInfo.isEmpty());
    // The current index is the caller's to keep in step.
    EXPECT_EQ(r.layers->currentLayerItemIndex(), 0);
}

TEST(LayerManager, ChangesAtPositionsWithoutALayerPostNothing)
{
    Resources r = withLayers("AB");
    NotificationLog log(managerNotifications);
    // With two layers, removal accepts positions 0 and 1 and insertion accepts 0 to 2, so each
    // call here falls just outside its range. A null layer is turned away as well.
    r.layers->removeLayerItemAtIndex(-1);
    r.layers->removeLayerItemAtIndex(2);
    r.layers->insertLayerItem(r.layer("X"), 3);
    r.layers->insertLayerItem(r.layer("X"), -1);
    r.layers->addLayerItem(nullptr);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(namesOf(*r.layers), (QStringList{"A", "B"}));
}

TEST(LayerManager, CurrentIndexPostsOnlyOnAChange)
{
    Resources r = withLayers("ABC");
    NotificationLog log(managerNotifications);
    r.layers->setCurrentLayerItemIndex(0);
    EXPECT_TRUE(log.entries.empty());
    // An index beyond the three layers is stored and posted as it is, not clamped; the lookup of
    // the current layer then yields null.
    r.layers->setCurrentLayerItemIndex(7);
    EXPECT_EQ(log.names(), QStringList{KRVCurrentLayerDidChangeNotification});
    EXPECT_EQ(r.layers->currentLayerItem(), nullptr);

    // Removing the current layer leaves the index on the layer that follows.
    r.layers->setCurrentLayerItemIndex(1);
    r.layers->removeLayerItemAtIndex(1);
    EXPECT_EQ(r.layers->currentLayerItemIndex(), 1);
    EXPECT_EQ(r.layers->currentLayerItem()->layerName(), "C");
    // Only A is left after this, so the unchanged index 1 lies past the end.
    r.layers->removeLayerItemAtIndex(1);
    EXPECT_EQ(r.layers->currentLayerItem(), nullptr);
}

TEST(LayerManager, CodesAndLookups)
{
    Resources r = withLayers("ABCA");
    const auto first = r.layers->layerItemAtIndex(0);
    // SXF codes count from 1: list position 0 is code 1, and for four layers the codes 0 and 5
    // name nothing.
    EXPECT_EQ(r.layers->sxfCodeOfLayerItem(first.get()), 1);
    // The search goes by object, not by name: a fresh layer called A is not the one in the list.
    EXPECT_EQ(r.layers->sxfCodeOfLayerItem(r.layer("A").get()), KRVNotFound);
    EXPECT_EQ(r.layers->layerItemAtSxfCode(4), r.layers->layerItemAtIndex(3));
    EXPECT_EQ(r.layers->layerItemAtSxfCode(0), nullptr);
    EXPECT_EQ(r.layers->layerItemAtSxfCode(5), nullptr);
    // Two layers are called A and the first one wins. Case matters, so "a" finds nothing.
    EXPECT_EQ(r.layers->layerItemFromName("A"), first);
    EXPECT_EQ(r.layers->layerItemFromName("a"), nullptr);
    // The second A is found at its own position 3, again because objects and not names are
    // compared.
    EXPECT_EQ(r.layers->indexOfLayerItem(r.layers->layerItemAtIndex(3).get()), 3);
    EXPECT_EQ(r.layers->layerItemAtIndex(-1), nullptr);
}

TEST(LayerManager, MenuIsCachedUntilTheListOrTheCurrentLayerChanges)
{
    Resources r = withLayers("AB");
    const std::shared_ptr<QMenu> menu = r.layers->itemsMenu();
    EXPECT_EQ(menu->title(), "layerMenu");
    EXPECT_EQ(r.layers->itemsMenu(), menu);
    // Renaming keeps it.
    r.layers->layerItemAtIndex(0)->setLayerName("A2");
    EXPECT_EQ(r.layers->itemsMenu(), menu);

    r.layers->addLayerItem(r.layer("C"));
    const std::shared_ptr<QMenu> added = r.layers->itemsMenu();
    // The old menu is still held by its pointer here, so a new one cannot reuse its address and
    // the comparison really tells the two apart. The same goes for the menus compared below.
    ASSERT_NE(added, menu);
    ASSERT_EQ(added->actions().size(), 3);
    EXPECT_EQ(added->actions()[2]->text(), "C");
    // Each action carries its layer object as data, so whoever handles the action can reach the
    // layer without going through its name.
    EXPECT_EQ(pf::objectFromVariant<KRVLayerItem>(added->actions()[2]->data()),
              r.layers->layerItemAtIndex(2));

    r.layers->replaceLayerItemFromIndex(2, 0);
    const std::shared_ptr<QMenu> moved = r.layers->itemsMenu();
    ASSERT_NE(moved, added);
    EXPECT_EQ(moved->actions()[0]->text(), "C");

    r.layers->setCurrentLayerItemIndex(1);
    EXPECT_NE(r.layers->itemsMenu(), moved);
    const auto current = r.layers->itemsMenu();
    r.layers->removeLayerItemAtIndex(0);
    EXPECT_NE(r.layers->itemsMenu(), current);
    // Setting null empties the cache, and the next call builds a menu from the two layers that
    // remain.
    r.layers->setItemsMenu(nullptr);
    EXPECT_EQ(r.layers->itemsMenu()->actions().size(), 2);
}

TEST(LayerItem, NewLayerDefaults)
{
    const KRVLayerItem item;
    EXPECT_EQ(item.layerName(), "untitled");
    EXPECT_EQ(item.layerColor(), pf::Color::blackColor());
    EXPECT_FALSE(item.lineWidthItem());
    EXPECT_FALSE(item.dashItem());
    EXPECT_FALSE(item.manager());
    EXPECT_TRUE(item.isVisible() && item.isEditable() && item.isSnap());
    // The three flags are the top bits of a 32-bit word: snap 0x80000000, visible 0x40000000 and
    // editable 0x20000000. Together they make 0xE0000000, or 3758096384, which is more than a
    // signed 32-bit number can hold, hence toLongLong.
    EXPECT_EQ(item.arrayOfArchiveLayerItem().value(4).toLongLong(), 3758096384);

    Resources r(3, 3);
    // Without a name the default one is used, and the layer starts with the first line width and
    // the first dash of the manager's document. It gets its manager at once but is not the same as
    // an added layer.
    const auto made = KRVLayerItem::makeWithName(std::nullopt, r.layers);
    EXPECT_EQ(made->layerName(), "untitled");
    EXPECT_EQ(made->manager(), r.layers);
    EXPECT_EQ(made->lineWidthItem(), r.widths->lineWidthItemFromSxfCode(1));
    EXPECT_EQ(made->dashItem(), r.dashes->dashItemAtIndex(0));

    // No line widths or dashes to take.
    const Resources empty(0, 0);
    const auto bare = KRVLayerItem::makeWithName(QString("x"), empty.layers);
    EXPECT_FALSE(bare->lineWidthItem());
    EXPECT_FALSE(bare->dashItem());
}

TEST(LayerItem, FlagWordReachesPythonAsAnUnsignedNumber)
{
    Resources r = withLayers("AB");
    // Clearing the editable bit takes 0x20000000 from 0xE0000000 and leaves 0xC0000000, the
    // 3221225472 expected below. Written as signed 32-bit values, both words would arrive
    // negative.
    r.layers->layerItemAtIndex(1)->setIsEditable(false);
    QString error;
    const QByteArray bytes = pf::PropertyList::write(r.layers->arrayOfArchiveManager(),
                                                     pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The root array holds the class name, the layers and the current index. A layer is its name,
    // its colour as text, the width code, the dash code and the flag word, so l[4] picks out the
    // flags.
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert a[0] == 'KRVLayerManager', a
assert [l[4] for l in a[1]] == [3758096384, 3221225472], a[1]
assert a[1][0][:4] == ['A', '( 0.00, 0.00, 0.00, 1.00 )', 1, 1], a[1][0]
assert a[2] == 0, a[2]
)")));
}

TEST(LayerItem, SettersPostOnlyRealChanges)
{
    const auto item = std::make_shared<KRVLayerItem>();
    NotificationLog log(itemNotifications);
    item->setLayerName("untitled");
    item->setLayerColor(pf::Color::blackColor());
    item->setIsVisible(true);
    // This setter and setGvFlags do change the layer, but silently; the first three calls are
    // quiet because they set what is already there.
    item->setLayerNameValue("quiet");
    item->setGvFlags(0);
    EXPECT_TRUE(log.entries.empty());

    item->setLayerName("walls");
    // A rename posts twice, first that a value changed and then the name change. The old name
    // reported is "quiet", which shows that the silent setter had taken effect.
    ASSERT_EQ(log.names(), (QStringList{KRVLayerItemValueDidChangeNotification,
                                        KRVLayerItemNameDidChangeNotification}));
    EXPECT_EQ(log.entries[1].object, pf::ObjectId(item.get()));
    EXPECT_EQ(log.entries[1].userInfo,
              (QVariantMap{{"oldLayerName", "quiet"}, {"newLayerName", "walls"}}));

    log.entries.clear();
    // The blue part differs from black by only 0.0000001 and still counts as a change, so colours
    // are not compared with a tolerance that wide.
    item->setLayerColor(pf::Color(0, 0, 0.0000001));
    item->setLayerColorValue("( 1, 0, 0, 1 )");
    item->setIsVisible(true);
    item->setIsSnap(true);
    item->setIsSnap(true);
    // The four are the two colour changes, the visible flag and the first snap call; the second
    // snap call changes nothing. The flags had been cleared by setGvFlags(0), so editable stays
    // off and 0x40000000 plus 0x80000000 gives 0xC0000000.
    EXPECT_EQ(log.entries.size(), 4u);
    EXPECT_TRUE(item->isVisible() && item->isSnap() && !item->isEditable());
    EXPECT_EQ(item->gvFlags(), 0xC0000000u);
}

TEST(LayerItem, CopyIsANewVisibleEditableSnappableLayer)
{
    Resources r(3, 3);
    const auto document = std::make_shared<KRVDocument>();
    // Document and general are linked both ways, so the copy is made within a document that has an
    // undo manager.
    document->setGeneralManager(r.general);
    r.general->setDocument(document);
    const auto layer = r.layer("hidden");
    layer->setLayerColor(pf::Color(0.25, 0.5, 0.75));
    layer->setDashItem(r.dashes->dashItemAtIndex(2));
    layer->setIsVisible(false);
    layer->setIsEditable(false);
    layer->setIsSnap(false);

    const auto copy = layer->copy();
    EXPECT_EQ(copy->layerName(), "hidden");
    EXPECT_EQ(copy->layerColorValue(), layer->layerColorValue());
    // The copy points at the same dash and width objects as the source; they are not duplicated.
    EXPECT_EQ(copy->dashItem(), layer->dashItem());
    EXPECT_EQ(copy->lineWidthItem(), layer->lineWidthItem());
    EXPECT_EQ(copy->manager(), r.layers);
    // The source had all three flags off, yet the copy has all three on: a plain copy does not
    // take the flags over.
    EXPECT_EQ(copy->gvFlags(), 0xE0000000u);
    // Undo registration has to be on once the copy is done, or later edits in the document could
    // not be undone.
    EXPECT_TRUE(document->undoManager()->isUndoRegistrationEnabled());
}

TEST(LayerItem, CopyForAnotherDocumentTakesItsItemsOfTheSameCodes)
{
    Resources here(3, 3);
    Resources there(3, 3);
    const auto layer = here.layer("walls");
    layer->setLineWidthItem(here.widths->lineWidthItemAtIndex(2));
    layer->setDashItem(here.dashes->dashItemAtIndex(2));
    layer->setIsSnap(false);

    const auto copy = layer->copyWithGeneral(there.general);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->manager(), there.layers);
    // Matched by code, not by object: the third width here becomes the third width there. Keeping
    // the old pointer would tie the layer to a resource of another document.
    EXPECT_EQ(copy->lineWidthItem(), there.widths->lineWidthItemAtIndex(2));
    EXPECT_EQ(copy->dashItem(), there.dashes->dashItemAtIndex(2));
    // Unlike copy(), this one keeps the flags of the source.
    EXPECT_FALSE(copy->isSnap());
    // The copy knows its new manager but is not in that manager's list; adding it is left to the
    // caller.
    EXPECT_TRUE(there.layers->items().empty());
}

TEST(LayerManager, PositionalFormRoundTrips)
{
    Resources r = withLayers("AB");
    const auto second = r.layers->layerItemAtIndex(1);
    second->setLayerColor(pf::Color::redColor());
    second->setLineWidthItem(r.widths->lineWidthItemAtIndex(2));
    second->setDashItem(nullptr);
    second->setIsVisible(false);
    r.layers->setCurrentLayerItemIndex(1);

    const QVariantList array =
        lineresources::throughBinaryPlist(r.layers->arrayOfArchiveManager()).toList();
    // Read into a document with the same widths and dashes.
    Resources into(3, 3);
    NotificationLog log(managerNotifications);
    QString error;
    const auto read = KRVLayerManager::unArchiveManagerFromArray(array, into.general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Reading also installs the new manager in the general, in place of the one that the fixture
    // had put there.
    EXPECT_EQ(into.general->layerManager(), read);
    // Only the current index posts.
    EXPECT_EQ(log.names(), QStringList{KRVCurrentLayerDidChangeNotification});
    EXPECT_EQ(read->currentLayerItemIndex(), 1);
    EXPECT_EQ(namesOf(*read), (QStringList{"A", "B"}));
    const auto back = read->layerItemAtIndex(1);
    EXPECT_EQ(back->manager(), read);
    EXPECT_EQ(back->layerColor(), pf::Color::redColor());
    EXPECT_EQ(back->lineWidthItem(), into.widths->lineWidthItemAtIndex(2));
    // No dash is written as code 0, which names the second dash.
    EXPECT_EQ(back->dashItem(), into.dashes->dashItemAtIndex(1));
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(back->isEditable() && back->isSnap());
    // No line width of code 0 there.
    read->layerItemAtIndex(0)->setLineWidthItem(nullptr);
    const auto again = KRVLayerManager::unArchiveManagerFromArray(read->arrayOfArchiveManager(),
                                                                  into.general, error);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->layerItemAtIndex(0)->lineWidthItem());

    // Current index 0 posts nothing.
    log.entries.clear();
    // A new manager already stands at index 0, so setting 0 again is no change.
    ASSERT_TRUE(KRVLayerManager::unArchiveManagerFromArray({"KRVLayerManager", QVariantList{}, 0},
                                                           into.general, error));
    EXPECT_TRUE(log.entries.empty());
}

TEST(LayerManager, BrokenPositionalFormsGiveAnError)
{
    // In order: name, colour as text, width code, dash code and flag word. The rows below upset
    // one part of this layout at a time; mid(0, 4), for example, drops the flag word.
    const QVariantList good = {"A", "( 0, 0, 0, 1 )", 1, 1, 3758096384LL};
    const struct {
        const char* name;
        QVariantList array;
    } rows[] = {
        {"layers not an array", {"KRVLayerManager", "A", 0}},
        {"layer not an array", {"KRVLayerManager", QVariantList{good, 5}, 0}},
        {"layer truncated", {"KRVLayerManager", QVariantList{good.mid(0, 4)}, 0}},
        {"name not text",
         {"KRVLayerManager", QVariantList{QVariantList{3, "( 0, 0, 0, 1 )", 1, 1, 0}}, 0}},
        {"colour not text", {"KRVLayerManager", QVariantList{QVariantList{"A", 0.5, 1, 1, 0}}, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // A failure has to show in two ways, a null result and an error text, since callers may
        // look at either.
        EXPECT_EQ(
            KRVLayerManager::unArchiveManagerFromArray(row.array, KRVGeneralManager::make(), error),
            nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // Without line width and dash managers the layers simply have none.
    QString error;
    // This array ends after the layers: a missing current index is accepted, whereas a layer that
    // lacks an element is not.
    const auto read = KRVLayerManager::unArchiveManagerFromArray(
        {"KRVLayerManager", QVariantList{QVariant(good)}}, KRVGeneralManager::make(), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_FALSE(read->layerItemAtIndex(0)->lineWidthItem());
    EXPECT_EQ(read->layerItemAtIndex(0)->gvFlags(), 0xE0000000u);
}

TEST(LayerManager, KeyedFormRoundTrips)
{
    Resources r = withLayers("AB");
    const auto second = r.layers->layerItemAtIndex(1);
    second->setDashItem(nullptr);
    second->setIsSnap(false);
    second->setLayerColor(pf::Color(0.1, 0.2, 0.3));
    // A negative index is stored and archived unchanged, and comes back as -4.
    r.layers->setCurrentLayerItemIndex(-4);

    // The layers refer to widths and dashes only conditionally: archive their managers too.
    const QByteArray data =
        lineresources::keyedArchive({{"general", pf::objectVariant(r.general)}});
    pf::KeyedUnarchiver unarchiver(data, lineresources::lineResourceClasses());
    NotificationLog log(managerNotifications + itemNotifications);
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>("general");
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(general);
    // Decoding a keyed archive posts nothing at all to the log, neither for the list nor for the
    // layers, even though the current index differs from 0. The positional reader does post that
    // index.
    EXPECT_TRUE(log.entries.empty());
    const auto layers = general->layerManager();
    ASSERT_TRUE(layers);
    EXPECT_EQ(layers->general(), general);
    EXPECT_EQ(layers->currentLayerItemIndex(), -4);
    ASSERT_EQ(namesOf(*layers), (QStringList{"A", "B"}));
    const auto first = layers->layerItemAtIndex(0);
    EXPECT_EQ(first->manager(), layers);
    // The decoded layer shares the very object held by the decoded width manager, so a later
    // change to that width is seen by both.
    EXPECT_EQ(first->lineWidthItem(), general->lineWidthManager()->lineWidthItemAtIndex(0));
    EXPECT_EQ(first->dashItem(), general->dashManager()->dashItemAtIndex(0));
    const auto back = layers->layerItemAtIndex(1);
    EXPECT_FALSE(back->dashItem());
    EXPECT_EQ(back->layerColor(), pf::Color(0.1, 0.2, 0.3));
    // All flags but snap: 0xE0000000 less 0x80000000 is 0x60000000.
    EXPECT_EQ(back->gvFlags(), 0x60000000u);
}

TEST(LayerItem, KeyedFormOmitsAMissingDash)
{
    const auto layer = std::make_shared<KRVLayerItem>();
    const QByteArray data = lineresources::keyedArchive({{"layer", pf::objectVariant(layer)}});
    QString error;
    const QVariantMap archive = pf::PropertyList::read(data, error).toMap();
    bool hasDashKey = false;
    bool hasNameKey = false;
    // Looks through the archive's flat object table for the key itself, as decoding alone could
    // not tell an absent dash from one written as null. Finding the name key proves that the
    // search reaches the layer's entry.
    for (const QVariant& object : archive.value("$objects").toList()) {
        hasDashKey |= object.toMap().contains("layerItem_dashItem");
        hasNameKey |= object.toMap().contains("layerItem_name");
    }
    EXPECT_TRUE(hasNameKey);
    EXPECT_FALSE(hasDashKey);

    pf::KeyedUnarchiver unarchiver(data, lineresources::lineResourceClasses());
    const auto back = unarchiver.decodeObjectOfClass<KRVLayerItem>("layer");
    ASSERT_TRUE(back) << unarchiver.errorString().toStdString();
    EXPECT_EQ(back->layerName(), "untitled");
    EXPECT_FALSE(back->dashItem());
    EXPECT_EQ(back->gvFlags(), 0xE0000000u);
}

TEST(LayerManager, RecordTakesTheNameInCP932AndTheVisibleFlag)
{
    Resources r = withLayers("AB");
    r.layers->layerItemAtIndex(0)->setLayerName(QStringLiteral("壁"));
    r.layers->layerItemAtIndex(1)->setIsVisible(false);

    Layer_StructDF record;
    // Filled with x so that the text compares equal only if the call writes its own terminator.
    std::memset(&record, 'x', sizeof record);
    // The number is an SXF code counting from 1, so 1 is the first layer.
    ASSERT_TRUE(r.layers->archiveLayerItemToSXFStruct(&record, 1));
    EXPECT_EQ(QByteArray(record.name), QByteArray("\x95\xc7"));
    EXPECT_EQ(record.flag, 1);
    ASSERT_TRUE(r.layers->archiveLayerItemToSXFStruct(&record, 2));
    EXPECT_STREQ(record.name, "B");
    EXPECT_EQ(record.flag, 0);

    EXPECT_FALSE(r.layers->archiveLayerItemToSXFStruct(&record, 3));
    EXPECT_FALSE(r.layers->archiveLayerItemToSXFStruct(&record, 0));
    // A failed call leaves the record alone: it still holds B from the last one that succeeded.
    EXPECT_STREQ(record.name, "B");

    // 255 single bytes and a double-byte character do not fit the 256 bytes: the double-byte
    // character is left out whole.
    r.layers->layerItemAtIndex(0)->setLayerName(QString(255, 'a') + QStringLiteral("壁"));
    ASSERT_TRUE(r.layers->archiveLayerItemToSXFStruct(&record, 1));
    // The 255 letters and the terminator fill the field exactly.
    EXPECT_EQ(QByteArray(record.name), QByteArray(255, 'a'));
}

TEST(LayerManager, ManagersArrayHoldsLineResourcesBeforeLayers)
{
    // Four of each, so that index 3 exists for the second layer to point at.
    Resources r = withLayers("AB", 4, 4);
    r.layers->layerItemAtIndex(1)->setLineWidthItem(r.widths->lineWidthItemAtIndex(3));
    r.layers->layerItemAtIndex(1)->setDashItem(r.dashes->dashItemAtIndex(3));
    const QVariantList array =
        lineresources::throughBinaryPlist(r.general->arrayOfArchiveManagers()).toList();
    ASSERT_EQ(array.size(), 13);
    EXPECT_EQ(array[2].toList().value(0), "KRVLineWidthManager");
    EXPECT_EQ(array[3].toList().value(0), "KRVDashManager");
    EXPECT_EQ(array[7].toList().value(0), "KRVLayerManager");

    // Read in the array's order, the layers find the widths and dashes read before them.
    const auto general = KRVGeneralManager::make();
    QString error;
    // Each call installs its manager in the general, and that is where the layer reader looks up
    // its codes. Reading the layers first would leave them without widths and dashes.
    ASSERT_TRUE(KRVLineWidthManager::unArchiveManagerFromArray(array[2].toList(), general, error));
    ASSERT_TRUE(KRVDashManager::unArchiveManagerFromArray(array[3].toList(), general, error));
    ASSERT_TRUE(KRVLayerManager::unArchiveManagerFromArray(array[7].toList(), general, error))
        << error.toStdString();
    const auto layer = general->layerManager()->layerItemFromName("B");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->lineWidthItem(), general->lineWidthManager()->lineWidthItemAtIndex(3));
    EXPECT_EQ(layer->dashItem(), general->dashManager()->dashItemAtIndex(3));
}
