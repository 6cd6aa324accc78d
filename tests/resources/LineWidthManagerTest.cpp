/*
 * Checks the line width list: the codes its items export under, how the current index follows
 * edits, and what survives the positional, keyed and SXF forms. Tests of the manager build a
 * Resources with plain widths, act on it and compare items by pointer where identity matters.
 * Position, stored code and exported code are three different numbers here, and the fixture's
 * regular values show which one an answer came from. The current index runs from -1, by layer, to
 * the last position. Both archive forms narrow the width to a float, so widths read back are
 * compared with the widened float.
 */
#include "LineResourceFixtures.h"

#include "app/KRVDocument.h"
#include "exchange/sxf/lib/SXFTableRecords.h"
#include "geometry/KRVTolerances.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShape.h"

#include <QAction>
#include <QMenu>

#include <cstring>

using lineresources::PlainShape;
using lineresources::Resources;

namespace {

// Widths in list order, so one comparison checks both the contents and the order.
QList<double> widthsOf(const KRVLineWidthManager& manager)
{
    QList<double> widths;
    for (const auto& item : manager.items())
        widths.append(item->lineWidth());
    return widths;
}

} // namespace

TEST(LineWidthManager, SxfCodeFollowsThePositionAndSkipsTen)
{
    // Item 9 stores code 10 but exports as 11, so the answer comes from the position: position + 1
    // up to 8, position + 2 from 9 on.
    const Resources r(12, 0);
    const struct {
        long position;
        long code;
    } rows[] = {{0, 1}, {7, 8}, {8, 9}, {9, 11}, {10, 12}, {11, 13}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(
            r.widths->sxfCodeOfLineWidthItem(r.widths->lineWidthItemAtIndex(row.position).get()),
            row.code);
    }
    // Has the stored code of item 0 and the width of item 9 but is not in the list, so equal
    // values must not find it.
    const auto stranger = r.widthItem(1, 1);
    EXPECT_EQ(r.widths->sxfCodeOfLineWidthItem(stranger.get()), KRVNotFound);
    EXPECT_EQ(r.widths->sxfCodeOfLineWidthItem(nullptr), KRVNotFound);
}

TEST(LineWidthManager, UsedCodesAboveNineAreRenumberedFromElevenByFirstUse)
{
    // Sixteen widths give the codes 1 to 9 and 11 to 17, which covers the codes asked for below.
    const Resources r(16, 0);
    // The position rule reversed: code 15 is position 13 and code 9 is position 8. Code 10 belongs
    // to no item, and asking for it here would give position 8, the item of code 9.
    const auto itemOfCode = [&](long code) {
        return r.widths->lineWidthItemAtIndex(code <= 9 ? code - 1 : code - 2).get();
    };
    // No used-items dictionary yet: every item exports as 1.
    EXPECT_EQ(r.widths->sxfUsedCodeOfLineWidthItem(itemOfCode(15), r.general.get()), 1);
    // A dictionary without the entry: still 1.
    r.general->setUsedItemsDictionary({});
    EXPECT_EQ(r.widths->sxfUsedCodeOfLineWidthItem(itemOfCode(3), r.general.get()), 1);

    // The insert counts only because the accessor gives the dictionary itself, not a copy. The
    // codes are text, in order of first use: 12 is first and becomes 11, 15 is second and becomes
    // 12. Code 14 is above nine but not listed, so it stays 14; 3 and 9 lie below the renumbered
    // range.
    r.general->usedItemsDictionary().insert("KRVUsedLineWidthCodeArray", QStringList{"12", "15"});
    const struct {
        long code;
        long exported;
    } rows[] = {{15, 12}, {12, 11}, {14, 14}, {3, 3}, {9, 9}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(r.widths->sxfUsedCodeOfLineWidthItem(itemOfCode(row.code), r.general.get()),
                  row.exported);
    }
    // Without an item or a general manager the answer falls back to 1, a usable code, where
    // sxfCodeOfLineWidthItem gives KRVNotFound.
    EXPECT_EQ(r.widths->sxfUsedCodeOfLineWidthItem(nullptr, r.general.get()), 1);
    EXPECT_EQ(r.widths->sxfUsedCodeOfLineWidthItem(itemOfCode(15), nullptr), 1);
}

TEST(LineWidthManager, LookupByStoredCodeTakesTheFirstItem)
{
    Resources r(3, 0);
    // Shares code 2 with the item at position 1 and goes to position 3, so a search from the end
    // would find the twin instead.
    const auto twin = r.widthItem(0.7, 2);
    r.widths->addLineWidthItem(twin);
    EXPECT_EQ(r.widths->lineWidthItemFromSxfCode(2), r.widths->lineWidthItemAtIndex(1));
    EXPECT_EQ(r.widths->lineWidthItemFromSxfCode(7), nullptr);
    EXPECT_EQ(r.widths->lineWidthItemAtIndex(-1), nullptr);
    // With the twin the list has four items, so 4 is the first position past the end.
    EXPECT_EQ(r.widths->lineWidthItemAtIndex(4), nullptr);
    EXPECT_EQ(r.widths->indexOfLineWidthItem(twin.get()), 3);
    // Identity, not equality.
    EXPECT_EQ(r.widths->indexOfLineWidthItem(twin->copy().get()), KRVNotFound);
}

TEST(LineWidthManager, CurrentIndexAcceptsByLayerAndPositionsOnly)
{
    Resources r(3, 0);
    // A refused index is dropped, not clamped: 3 is one past the last position and leaves the
    // index at 0, not 2.
    for (long refused : {-2L, 3L, 100L}) {
        r.widths->setCurrentIndex(refused);
        EXPECT_EQ(r.widths->currentIndex(), 0) << refused;
    }
    r.widths->setCurrentIndex(-1);
    EXPECT_EQ(r.widths->currentIndex(), -1);
    r.widths->setCurrentIndex(2);
    EXPECT_EQ(r.widths->currentIndex(), 2);
}

TEST(LineWidthManager, ListChangesKeepTheCurrentItem)
{
    // The index moves so that it still points at the same item. When 0 moves to 3 while 3 is
    // current, taking item 0 out shifts the current item to 2, and the insertion at 3 lands after
    // it. When the current item itself is removed, the index drops by one, so removing item 0 ends
    // at -1, which means by layer.
    const struct {
        const char* name;
        long current;
        std::function<void(KRVLineWidthManager&)> change;
        long expected;
    } rows[] = {
        {"removing the current first item gives by layer", 0,
         [](KRVLineWidthManager& m) { m.removeLineWidthItemAtIndex(0); }, -1},
        {"removing the current item selects the one before", 3,
         [](KRVLineWidthManager& m) { m.removeLineWidthItemAtIndex(3); }, 2},
        {"removing after the current item", 1,
         [](KRVLineWidthManager& m) { m.removeLineWidthItemAtIndex(3); }, 1},
        {"removing outside the list", 2,
         [](KRVLineWidthManager& m) { m.removeLineWidthItemAtIndex(5); }, 2},
        {"by layer survives removing", -1,
         [](KRVLineWidthManager& m) { m.removeLineWidthItemAtIndex(0); }, -1},
        {"inserting at the current item", 2,
         [](KRVLineWidthManager& m) {
             // The new item takes position 2 and pushes the current one to 3.
             m.insertLineWidthItem(std::make_shared<KRVLineWidthItem>(), 2);
         },
         3},
        {"inserting after the current item", 2,
         [](KRVLineWidthManager& m) {
             // 5 equals the item count, so this appends; it is the last position an insertion
             // accepts.
             m.insertLineWidthItem(std::make_shared<KRVLineWidthItem>(), 5);
         },
         2},
        {"moving the current item from 4 to 1", 4,
         [](KRVLineWidthManager& m) { m.moveLineWidthItemAtIndex(4, 1); }, 1},
        {"moving 0 to 3 while 3 is current", 3,
         [](KRVLineWidthManager& m) { m.moveLineWidthItemAtIndex(0, 3); }, 2},
        {"moving 3 to 0 while 1 is current", 1,
         [](KRVLineWidthManager& m) { m.moveLineWidthItemAtIndex(3, 0); }, 2},
        {"moving around the current item", 2,
         [](KRVLineWidthManager& m) { m.moveLineWidthItemAtIndex(0, 1); }, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Resources r(5, 0);
        r.widths->setCurrentIndex(row.current);
        // Null when the current index is -1, which skips the identity check below.
        const auto designated = r.widths->lineWidthItemAtIndex(row.current);
        row.change(*r.widths);
        EXPECT_EQ(r.widths->currentIndex(), row.expected);
        // A change that removed the item leaves only the index to check.
        if (designated && r.widths->indexOfLineWidthItem(designated.get()) != KRVNotFound) {
            EXPECT_EQ(r.widths->lineWidthItemAtIndex(row.expected), designated);
        }
    }
}

TEST(LineWidthManager, MovesAndInsertsOutsideTheListDoNothing)
{
    Resources r(4, 0);
    const QList<double> before = widthsOf(*r.widths);
    // A move needs both positions inside the list, so 4 is refused with four items, although an
    // insertion at 4 would append.
    r.widths->moveLineWidthItemAtIndex(0, 4);
    r.widths->moveLineWidthItemAtIndex(-1, 2);
    r.widths->moveLineWidthItemAtIndex(2, 2);
    r.widths->insertLineWidthItem(std::make_shared<KRVLineWidthItem>(), 5);
    r.widths->insertLineWidthItem(std::make_shared<KRVLineWidthItem>(), -1);
    r.widths->insertLineWidthItem(nullptr, 0);
    r.widths->addLineWidthItem(nullptr);
    EXPECT_EQ(widthsOf(*r.widths), before);

    r.widths->moveLineWidthItemAtIndex(0, 3);
    // The target is the item's final position: 0.1 ends at 3 and the others close up. Exact
    // comparison holds because 3 / 10.0 and the literal 0.3 round to the same double.
    EXPECT_EQ(widthsOf(*r.widths), (QList<double>{0.2, 0.3, 0.4, 0.1}));
}

TEST(LineWidthManager, CurrentItemForANewShapeFollowsItsLayerWhenByLayer)
{
    Resources r(3, 2);
    const auto layer = r.layer("walls");
    // The layer has item 2 and the explicit index further down is 1, so each answer shows where it
    // came from.
    layer->setLineWidthItem(r.widths->lineWidthItemAtIndex(2));
    PlainShape shape;
    shape.setLayerItem(layer);

    r.widths->setCurrentIndex(-1);
    EXPECT_EQ(r.widths->currentLineWidthItemWithShape(&shape), r.widths->lineWidthItemAtIndex(2));
    EXPECT_EQ(r.widths->currentLineWidthItemWithShape(nullptr), nullptr);
    // By layer with no layer to ask gives no item, not a default one.
    shape.setLayerItem(nullptr);
    EXPECT_EQ(r.widths->currentLineWidthItemWithShape(&shape), nullptr);

    // A position goes before the layer's item. The layer is put back so that it is there to be
    // passed over.
    r.widths->setCurrentIndex(1);
    shape.setLayerItem(layer);
    EXPECT_EQ(r.widths->currentLineWidthItemWithShape(&shape), r.widths->lineWidthItemAtIndex(1));
}

TEST(LineWidthManager, WidthsAreComparedInSinglePrecision)
{
    Resources r(0, 0);
    r.widths->addLineWidthItem(r.widthItem(0.35, 1));
    // 0.35 held as a double is not the float 0.35 widened.
    EXPECT_FALSE(r.widths->isContainLineWidth(0.35f));

    // 0.5 is exact both as a float and as a double; 0.35 and 0.13 are not, so they show whether a
    // width went through a float.
    r.widths->addLineWidthItem(r.widthItem(0.5, 2));
    r.widths->addLineWidthItem(r.widthItem(0.13, 3));
    QString error;
    // The positional form holds widths as floats, so 0.35 comes back as 0.35f widened and now
    // matches the float that missed it above.
    const auto positional = KRVLineWidthManager::unArchiveManagerFromArray(
        lineresources::throughBinaryPlist(r.widths->arrayOfArchiveManager()).toList(),
        KRVGeneralManager::make(), error);
    ASSERT_TRUE(positional) << error.toStdString();
    EXPECT_TRUE(positional->isContainLineWidth(0.5f));
    EXPECT_TRUE(positional->isContainLineWidth(0.35f));
    EXPECT_EQ(positional->lineWidthItemAtIndex(2)->lineWidth(), double(0.13f));
}

TEST(LineWidthManager, PositionalFormRoundTrips)
{
    Resources r(0, 0);
    r.widths->addLineWidthItem(r.widthItem(0.25, 3));
    // The negative code shows that the sign is kept, and 1.4 has no exact float, so the narrowing
    // shows as well.
    r.widths->addLineWidthItem(r.widthItem(1.4, -7));
    r.widths->lineWidthItemAtIndex(1)->setReferColor(pf::Color(1, 0.5, 0));
    r.widths->setCurrentIndex(-1);

    const QVariantList array = r.widths->arrayOfArchiveManager();
    // Class name, items and current index, in that order. An item is a list of its own: colour
    // text, width, code.
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array[0].toString(), "KRVLineWidthManager");
    EXPECT_EQ(array[1].toList()[1].toList(),
              (QVariantList{"( 1.00, 0.50, 0.00, 1.00 )", QVariant(1.4f), -7}));
    // The type is checked apart because QVariant compares numbers of different types by value and
    // would accept a double holding 1.4f.
    EXPECT_EQ(array[1].toList()[1].toList()[1].typeId(), QMetaType::Float);

    const auto general = KRVGeneralManager::make();
    QString error;
    const auto read = KRVLineWidthManager::unArchiveManagerFromArray(
        lineresources::throughBinaryPlist(array).toList(), general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Reading also registers the new manager with the general manager it was given, so the caller
    // need not.
    EXPECT_EQ(general->lineWidthManager(), read);
    EXPECT_EQ(read->general(), general);
    EXPECT_EQ(read->currentIndex(), -1);
    ASSERT_EQ(read->items().size(), 2u);
    const auto item = read->lineWidthItemAtIndex(1);
    EXPECT_EQ(item->manager(), read);
    EXPECT_EQ(item->lineWidth(), double(1.4f));
    EXPECT_EQ(item->lineWidthCode(), -7);
    EXPECT_EQ(item->referColorValue(), "( 1.00, 0.50, 0.00, 1.00 )");
}

TEST(LineWidthManager, StoredCodesAndIndexesAreReadAsSignedBytes)
{
    // 300 is 256 + 44, so its low byte reads as 44. The index is 2^63 - 1, whose low byte has all
    // eight bits set, which is -1 when signed. The explicit QVariant keeps the item a list within
    // the list, where braces alone could be taken as a copy of it.
    const QVariantList array = {"KRVLineWidthManager",
                                QVariantList{QVariant(QVariantList{"( 0, 0, 0, 1 )", 0.5, 300})},
                                QVariant(qint64(9223372036854775807))};
    QString error;
    const auto read =
        KRVLineWidthManager::unArchiveManagerFromArray(array, KRVGeneralManager::make(), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->lineWidthItemAtIndex(0)->lineWidthCode(), 44);
    // The not-found marker as a byte is -1: by layer.
    EXPECT_EQ(read->currentIndex(), -1);
}

TEST(LineWidthManager, BrokenPositionalFormsGiveAnError)
{
    const struct {
        const char* name;
        QVariantList array;
    } rows[] = {
        {"items not an array", {"KRVLineWidthManager", "widths", 0}},
        {"item not an array", {"KRVLineWidthManager", QVariantList{7}, 0}},
        {"item truncated",
         {"KRVLineWidthManager", QVariantList{QVariantList{"( 0, 0, 0, 1 )", 0.5}}, 0}},
        {"colour not text",
         {"KRVLineWidthManager", QVariantList{QVariantList{QVariantList{}, 0.5, 1}}, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, so a message left by one row cannot satisfy the next.
        QString error;
        EXPECT_EQ(KRVLineWidthManager::unArchiveManagerFromArray(row.array,
                                                                 KRVGeneralManager::make(), error),
                  nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // Only the class name: an empty manager.
    QString error;
    // Items and index may be absent. A missing index gives 0, not -1, so it does not mean by
    // layer.
    const auto bare = KRVLineWidthManager::unArchiveManagerFromArray(
        {"KRVLineWidthManager"}, KRVGeneralManager::make(), error);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->items().empty());
    EXPECT_EQ(bare->currentIndex(), 0);
}

TEST(LineWidthManager, KeyedFormRoundTrips)
{
    Resources r(0, 0);
    r.widths->addLineWidthItem(r.widthItem(0.13, 4));
    r.widths->addLineWidthItem(r.widthItem(2, 9));
    r.widths->lineWidthItemAtIndex(0)->setReferColor(pf::Color(0.1, 0.2, 0.3, 0.4));
    r.widths->setCurrentIndex(1);

    // The two objects refer to each other, so they go into one archive; in separate archives they
    // could not come back as the same linked pair.
    const QByteArray data = lineresources::keyedArchive(
        {{"general", pf::objectVariant(r.general)}, {"widths", pf::objectVariant(r.widths)}});
    pf::KeyedUnarchiver unarchiver(data, lineresources::lineResourceClasses());
    // The widths are decoded before the general manager, and the link between them must still lead
    // to the object decoded as the other root.
    const auto widths = unarchiver.decodeObjectOfClass<KRVLineWidthManager>("widths");
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>("general");
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(widths);
    EXPECT_EQ(widths->general(), general);
    EXPECT_EQ(widths->currentIndex(), 1);
    ASSERT_EQ(widths->items().size(), 2u);
    const auto item = widths->lineWidthItemAtIndex(0);
    EXPECT_EQ(item->manager(), widths);
    // The keyed form narrows the width to a float too, as the positional one does.
    EXPECT_EQ(item->lineWidth(), double(0.13f));
    EXPECT_EQ(item->lineWidthCode(), 4);
    EXPECT_EQ(item->referColor(), pf::Color(0.1, 0.2, 0.3, 0.4));
}

TEST(LineWidthManager, MenuListsTheWidthsByPosition)
{
    Resources r(0, 0);
    r.widths->addLineWidthItem(r.widthItem(0.1, 1));
    r.widths->addLineWidthItem(r.widthItem(0.25, 2));
    const std::unique_ptr<QMenu> menu = r.widths->itemsMenu();
    EXPECT_EQ(menu->title(), "linewidthMenu");
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1]->text(), "0.25");
    // The tag is the position, 1, and not the stored code, 2.
    EXPECT_EQ(KRVResourceMenuEntryTag(*entries[1]), 1);
    EXPECT_EQ(pf::objectFromVariant<KRVLineWidthItem>(entries[1]->data()),
              r.widths->lineWidthItemAtIndex(1));
    EXPECT_FALSE(entries[1]->icon().isNull());
    // Built anew each time.
    EXPECT_NE(r.widths->itemsMenu().get(), menu.get());
}

TEST(LineWidthManager, RecordTakesTheWidthOfTheStoredCode)
{
    Resources r(3, 0);
    Line_Width_StructDF record{};
    // Code 2 is stored by the item at position 1, which is 0.2 mm wide.
    EXPECT_TRUE(r.widths->archivePreDefinedLineWithItemToSXFStruct(&record, 2));
    EXPECT_DOUBLE_EQ(record.width, 0.2);
    // A marker value: a code that no item stores must leave the record as it was.
    record.width = 42;
    EXPECT_FALSE(r.widths->archivePreDefinedLineWithItemToSXFStruct(&record, 11));
    EXPECT_EQ(record.width, 42);
}

TEST(LineWidthItem, CopyKeepsValuesAndOwnerAndLeavesUndoOn)
{
    Resources r(2, 0);
    const auto document = std::make_shared<KRVDocument>();
    // Linked both ways, so that a path runs from the item through its manager and the general
    // manager to the document's undo manager, whose state is checked after the copy.
    document->setGeneralManager(r.general);
    r.general->setDocument(document);
    const auto item = r.widths->lineWidthItemAtIndex(1);
    item->setReferColor(pf::Color::cyanColor());

    const auto copy = item->copy();
    EXPECT_NE(copy, item);
    EXPECT_NE(copy->uniqueID(), item->uniqueID());
    EXPECT_EQ(copy->manager(), r.widths);
    EXPECT_EQ(copy->lineWidth(), item->lineWidth());
    EXPECT_EQ(copy->lineWidthCode(), item->lineWidthCode());
    EXPECT_EQ(copy->referColor(), pf::Color::cyanColor());
    EXPECT_TRUE(document->undoManager()->isUndoRegistrationEnabled());
}

TEST(LineWidthItem, DefaultsAndPointWidth)
{
    const KRVLineWidthItem item;
    EXPECT_EQ(item.lineWidth(), 1.0);
    EXPECT_EQ(item.lineWidthCode(), 1);
    EXPECT_EQ(item.referColorValue(), "( 0.00, 0.00, 0.00, 1.00 )");
    EXPECT_FALSE(item.manager());
    // One millimetre is 72 / 25.4 points. EXPECT_DOUBLE_EQ allows only four units in the last
    // place, and the full quotient, 2.8346456692913386, is further than that from this literal, so
    // the factor must keep the literal's digits.
    EXPECT_DOUBLE_EQ(item.lineWidthOfPoint(), 2.83464566929132);
    EXPECT_EQ(item.valueForKey("lineWidthOfPoint").toDouble(), item.lineWidthOfPoint());
}

TEST(LineWidthItem, ImageShowsTheSwatchAndTheLine)
{
    KRVLineWidthItem item;
    item.setReferColor(pf::Color::redColor());
    item.setLineWidth(1.0);
    const QImage image = item.itemImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(50, 12));
    const double ratio = image.devicePixelRatio();
    // y-up points to image pixels.
    const auto pixel = [&](double x, double y) {
        // With a ratio of 2, the point (30, 10) is pixel (60, 4).
        return image.pixelColor(int(x * ratio), int((12 - y) * ratio));
    };
    // At mid height the swatch covers x = 6 and the line x = 30, with x = 15 in the gap between
    // them. A 1 mm line is about 2.83 points thick, so y = 10 is clear of it.
    EXPECT_EQ(pixel(6, 6), QColor(Qt::red));
    EXPECT_EQ(pixel(30, 6), QColor(Qt::black));
    EXPECT_EQ(pixel(30, 10).alpha(), 0);
    EXPECT_EQ(pixel(15, 6).alpha(), 0);
}

TEST(LineWidthItem, RefreshViewPostsWithTheItem)
{
    const auto item = std::make_shared<KRVLineWidthItem>();
    // Made before refreshView is called, since the log holds only what is posted while it
    // observes.
    lineresources::NotificationLog log({"requestRefreshView"});
    item->refreshView();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].object, pf::ObjectId(item.get()));
}
