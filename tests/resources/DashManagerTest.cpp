/*
 * Checks dash items and their manager: the mapping between SXF codes and list positions, the
 * current item, names, units, both archive forms, the SXF records, the menu and the preview image.
 * Lengths are held in points and leave as millimetres through dashValue, the positional archive
 * and the records, while the keyed archive keeps them as they are. Resources builds a manager with
 * a given number of dashes, named D0, D1 and so on, which the tests look up by position or by
 * code. Codes run one ahead of the position up to 15 and two ahead from 17 on, and the export
 * tests rest on that rule too.
 */
#include "LineResourceFixtures.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "geometry/KRVTolerances.h"
#include "platform/CP932.h"
#include "resources/KRVResourceMenu.h"
#include "shapes/KRVShape.h"

#include <QAction>
#include <QMenu>
#include <QtEndian>

#include <cstring>
#include <functional>

using lineresources::PlainShape;
using lineresources::Resources;

namespace {

// A dash kind the menu does not list.
class MarkerDashItem : public KRVDashItem {};

// Lengths that are not given keep a new item's defaults; the segment count tells how many of the
// ten are in use. An empty list therefore gives an item with zero segments, not one without
// lengths.
std::shared_ptr<KRVDashItem> patterned(std::initializer_list<double> lengths)
{
    auto item = std::make_shared<KRVDashItem>();
    int i = 0;
    for (double length : lengths)
        item->setDashLength(i++, length);
    item->setSegment(long(lengths.size()));
    return item;
}

} // namespace

TEST(DashManager, CodesNamePositions)
{
    // With 31 dashes the last position is 30, which code 32 reaches (32 - 2). Codes 0, 16, -1, 33
    // and 40 name no position and fall back to position 1.
    const Resources r(0, 31);
    const struct {
        long code;
        long position;
    } rows[] = {{1, 0}, {15, 14}, {17, 15}, {32, 30}, {0, 1}, {16, 1}, {40, 1}, {-1, 1}, {33, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(r.dashes->dashItemFromSxfCode(row.code), r.dashes->dashItemAtIndex(row.position));
    }
    // The fallback position 1 does not exist in a list of one, so an unknown code gives null here,
    // while code 1 still finds position 0.
    const Resources shortList(0, 1);
    EXPECT_EQ(shortList.dashes->dashItemFromSxfCode(40), nullptr);
    EXPECT_EQ(shortList.dashes->dashItemFromSxfCode(1), shortList.dashes->dashItemAtIndex(0));
}

TEST(DashManager, SxfCodeFollowsThePositionAndSkipsSixteen)
{
    // The reverse of the lookup above: position 14 gives 15, and position 15 gives 17 because 16
    // is passed over. An item that is not in the list has no position and gives KRVNotFound.
    const Resources r(0, 17);
    const auto codeAt = [&](long position) {
        return r.dashes->sxfCodeOfDashItem(r.dashes->dashItemAtIndex(position).get());
    };
    EXPECT_EQ(codeAt(0), 1);
    EXPECT_EQ(codeAt(14), 15);
    EXPECT_EQ(codeAt(15), 17);
    EXPECT_EQ(codeAt(16), 18);
    EXPECT_EQ(r.dashes->sxfCodeOfDashItem(std::make_shared<KRVDashItem>().get()), KRVNotFound);
    // Every stored code of the fixture reads back to its own item.
    for (const auto& item : r.dashes->items())
        EXPECT_EQ(r.dashes->dashItemFromSxfCode(item->dashCode()), item);
}

TEST(DashManager, UsedUserCodesAreRenumberedFromSeventeenByFirstUse)
{
    const Resources r(0, 20);
    const auto itemOfCode = [&](long code) { return r.dashes->dashItemFromSxfCode(code).get(); };
    // Before a list of used codes is stored, a user code is exported as 1.
    EXPECT_EQ(r.dashes->sxfUsedCodeOfDashItem(itemOfCode(20), r.general.get()), 1);

    // The place in this array decides the exported code: 20 stands first and becomes 17, 17 stands
    // second and becomes 18. Code 19 is not listed and keeps its number, as do 4 and 15, which lie
    // below the user range.
    r.general->usedItemsDictionary().insert("KRVUsedDashCodeArray", QVariantList{"20", "17"});
    const struct {
        long code;
        long exported;
    } rows[] = {{17, 18}, {20, 17}, {19, 19}, {4, 4}, {15, 15}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(r.dashes->sxfUsedCodeOfDashItem(itemOfCode(row.code), r.general.get()),
                  row.exported);
    }
    EXPECT_EQ(r.dashes->sxfUsedCodeOfDashItem(nullptr, r.general.get()), 1);
}

TEST(DashManager, ListChangesKeepTheCurrentItemAsLineWidthsDo)
{
    // The current index follows the item, not the position: moving item 4 to position 1 makes the
    // index 1. Removing the current item leaves no current one, -1, instead of passing the role to
    // its neighbour.
    Resources r(0, 5);
    r.dashes->setCurrentIndex(4);
    r.dashes->moveDashItemAtIndex(4, 1);
    EXPECT_EQ(r.dashes->currentIndex(), 1);
    r.dashes->setCurrentIndex(0);
    r.dashes->removeDashItemAtIndex(0);
    EXPECT_EQ(r.dashes->currentIndex(), -1);
    r.dashes->setCurrentIndex(-2);
    EXPECT_EQ(r.dashes->currentIndex(), -1);

    // The current index is -1 at this point, so the dash comes from the shape's layer; with no
    // shape there is no layer and the result is null.
    const auto layer = r.layer("hidden lines");
    layer->setDashItem(r.dashes->dashItemAtIndex(2));
    PlainShape shape;
    shape.setLayerItem(layer);
    EXPECT_EQ(r.dashes->currentDashItemWithShape(&shape), r.dashes->dashItemAtIndex(2));
    EXPECT_EQ(r.dashes->currentDashItemWithShape(nullptr), nullptr);
}

TEST(DashManager, FindsItemsByName)
{
    Resources r(0, 3);
    // The new item goes to position 3 and takes the name that position 1 already has. Names need
    // not be unique: the first match in list order wins, and case counts.
    r.dashes->addDashItem(patterned({1, 1}));
    r.dashes->dashItemAtIndex(3)->setDashItemName("D1");
    EXPECT_EQ(r.dashes->dashItemFromName("D1"), r.dashes->dashItemAtIndex(1));
    EXPECT_EQ(r.dashes->dashItemFromName("d1"), nullptr);
}

TEST(DashItem, NewItemIsThirtyOnTenOffStartingTenIn)
{
    const KRVDashItem item;
    EXPECT_EQ(item.dashItemName(), "userDefinition");
    EXPECT_EQ(item.segment(), 2);
    EXPECT_EQ(item.phase(), 10);
    EXPECT_EQ(item.dashCode(), 0);
    EXPECT_TRUE(item.changeValue());
    EXPECT_EQ(item.dash()[0], 30);
    EXPECT_EQ(item.dash()[1], 10);
    EXPECT_EQ(item.dash()[9], 0.05);
    // The values are in millimetres, a point being 25.4 / 72 mm: 30 points give 10.5833 and 10
    // points give 3.5278. All ten lengths are returned, although only two are in use.
    const QVariantList mm = item.dashValue();
    ASSERT_EQ(mm.size(), 10);
    EXPECT_EQ(mm[0].typeId(), QMetaType::Float);
    EXPECT_NEAR(mm[0].toDouble(), 10.5833, 1e-4);
    EXPECT_NEAR(mm[1].toDouble(), 3.5278, 1e-4);
}

TEST(DashItem, MillimetreLengthsConvertToPoints)
{
    KRVDashItem item;
    item.setSegment(4);
    const bool toggle = item.changeValue();
    // One millimetre is 72 / 25.4 = 2.8346 points. Setting the lengths this way changes neither
    // the segment count nor the toggle, so a caller must set the count itself.
    item.setDashValue(QVariantList(10, 1.0));
    for (double length : item.dash())
        EXPECT_DOUBLE_EQ(length, 2.83464566929132);
    EXPECT_EQ(item.segment(), 4);
    EXPECT_EQ(item.changeValue(), toggle);

    // Fewer numbers set fewer lengths.
    item.setDashValue({2.0});
    EXPECT_DOUBLE_EQ(item.dashLength(0), 2 * 2.83464566929132);
    EXPECT_DOUBLE_EQ(item.dashLength(1), 2.83464566929132);
}

TEST(DashItem, PatternSettersFlipTheToggle)
{
    // A new item's toggle is on, so after one change it reads off where the setter flips it. The
    // second call passes the same value and still brings the toggle back on: the flip does not
    // depend on the value being different.
    const struct {
        const char* name;
        std::function<void(KRVDashItem&)> change;
        bool flips;
    } rows[] = {
        {"phase", [](KRVDashItem& d) { d.setPhase(3); }, true},
        {"code", [](KRVDashItem& d) { d.setDashCode(4); }, true},
        {"segment", [](KRVDashItem& d) { d.setSegment(4); }, true},
        {"length 0", [](KRVDashItem& d) { d.setDashLength(0, 3); }, true},
        {"length 9 by key", [](KRVDashItem& d) { d.setValueForKey(2.5, "dash9"); }, true},
        {"name", [](KRVDashItem& d) { d.setDashItemName("chain"); }, false},
        {"lengths in mm", [](KRVDashItem& d) { d.setDashValue(QVariantList(10, 1.0)); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVDashItem item;
        row.change(item);
        EXPECT_EQ(item.changeValue(), !row.flips);
        row.change(item);
        EXPECT_TRUE(item.changeValue());
    }
    KRVDashItem item;
    // The key form reaches a single length by its index in the key, here the last of the ten.
    item.setValueForKey(2.5, "dash9");
    EXPECT_EQ(item.dashLength(9), 2.5);
    EXPECT_EQ(item.valueForKey("dash9").toDouble(), 2.5);
}

TEST(DashItem, SegmentCountStaysWithinTheTenLengths)
{
    // The count is clamped at both ends, 127 to 10 and -3 to 0, so it can be used as a bound on
    // the ten lengths.
    KRVDashItem item;
    item.setSegment(127);
    EXPECT_EQ(item.segment(), 10);
    item.setSegment(-3);
    EXPECT_EQ(item.segment(), 0);
}

TEST(DashItem, CopyKeepsThePatternButNotTheToggle)
{
    Resources r(0, 1);
    const auto item = r.dashes->dashItemAtIndex(0);
    item->setPhase(2.5);
    item->setDashLength(7, 4);
    item->setSegment(8);
    // The toggle is switched off so that the copy's value can be told from it: the copy starts
    // with a new item's toggle, on. Its code and manager are taken over from the source, but the
    // test does not expect it to be in the manager's list.
    item->setChangeValue(false);
    const auto copy = item->copy();
    EXPECT_EQ(copy->dashItemName(), "D0");
    EXPECT_EQ(copy->phase(), 2.5);
    EXPECT_EQ(copy->dashLength(7), 4);
    EXPECT_EQ(copy->segment(), 8);
    EXPECT_EQ(copy->dashCode(), 1);
    EXPECT_EQ(copy->manager(), r.dashes);
    EXPECT_TRUE(copy->changeValue());
}

TEST(DashManager, PositionalFormRoundTrips)
{
    Resources r(0, 0);
    // Three lengths with a phase of 0.1, which no float holds exactly, and an item without
    // segments as the second entry cover the rounding and the empty case.
    const auto item = patterned({30, 10, 5});
    item->setDashItemName("一点鎖線");
    item->setPhase(0.1);
    item->setDashCode(17);
    r.dashes->addDashItem(item);
    r.dashes->addDashItem(patterned({}));
    r.dashes->setCurrentIndex(1);

    // The outer array holds the class name, the items and the current index, in that order. An
    // item is an array of five values, with the name first, the lengths second and the phase
    // third.
    const QVariantList array = r.dashes->arrayOfArchiveManager();
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array[0].toString(), "KRVDashManager");
    EXPECT_EQ(array[2].typeId(), QMetaType::Int);
    const QVariantList entry = array[1].toList()[0].toList();
    ASSERT_EQ(entry.size(), 5);
    EXPECT_EQ(entry[2].typeId(), QMetaType::Float);

    QString error;
    const auto general = KRVGeneralManager::make();
    // Reading goes through a real binary property list, since the number types may differ after
    // it. The manager that is read also registers itself with the general manager passed in.
    const auto read = KRVDashManager::unArchiveManagerFromArray(
        lineresources::throughBinaryPlist(array).toList(), general, error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(general->dashManager(), read);
    EXPECT_EQ(read->currentIndex(), 1);
    ASSERT_EQ(read->items().size(), 2u);
    const auto back = read->dashItemAtIndex(0);
    EXPECT_EQ(back->manager(), read);
    EXPECT_EQ(back->dashItemName(), "一点鎖線");
    // The phase is stored in points as a float, the lengths in millimetres as floats.
    EXPECT_EQ(back->phase(), double(0.1f));
    // The lengths pass through millimetres and float precision, 30 points being stored as about
    // 10.58333, so they come back close to the original but not equal.
    EXPECT_NEAR(back->dashLength(0), 30, 1e-5);
    EXPECT_NEAR(back->dashLength(2), 5, 1e-5);
    EXPECT_EQ(back->segment(), 3);
    EXPECT_EQ(back->dashCode(), 17);
    EXPECT_EQ(read->dashItemAtIndex(1)->segment(), 0);
}

TEST(DashManager, BrokenPositionalFormsGiveAnError)
{
    const QVariantList lengths(10, 1.0);
    // Each row is wrong at one level, from the outer array down to the list of lengths. A complete
    // item needs five values and ten lengths: four values or nine lengths are refused, not filled
    // up with defaults.
    const struct {
        const char* name;
        QVariantList array;
    } rows[] = {
        {"items not an array", {"KRVDashManager", 3, 0}},
        {"item not an array", {"KRVDashManager", QVariantList{"dash"}, 0}},
        {"item truncated", {"KRVDashManager", QVariantList{QVariantList{"a", lengths, 0, 1}}, 0}},
        {"name not text", {"KRVDashManager", QVariantList{QVariantList{1, lengths, 0, 1, 2}}, 0}},
        {"lengths not an array",
         {"KRVDashManager", QVariantList{QVariantList{"a", 1.0, 0, 1, 2}}, 0}},
        {"lengths truncated",
         {"KRVDashManager", QVariantList{QVariantList{"a", QVariantList(9, 1.0), 0, 1, 2}}, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_EQ(
            KRVDashManager::unArchiveManagerFromArray(row.array, KRVGeneralManager::make(), error),
            nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    // A segment count past the ten lengths is kept within them.
    QString error;
    // The last of the five values is the segment count. An excessive count is no error, unlike a
    // short list: 127 is read as 10.
    const auto read = KRVDashManager::unArchiveManagerFromArray(
        {"KRVDashManager", QVariantList{QVariant(QVariantList{"a", lengths, 0, 1, 127})}},
        KRVGeneralManager::make(), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->dashItemAtIndex(0)->segment(), 10);
    EXPECT_EQ(read->currentIndex(), 0);
}

TEST(DashManager, KeyedFormRoundTrips)
{
    Resources r(0, 2);
    const auto item = r.dashes->dashItemAtIndex(1);
    item->setDashLength(9, 7.25);
    item->setPhase(0.1);
    item->setSegment(10);
    r.dashes->setCurrentIndex(-1);

    // Unlike the positional form, this one keeps the lengths in points as doubles, so they compare
    // exactly; the phase still goes through a float. A current index of -1 has to survive as well.
    const QByteArray data = lineresources::keyedArchive({{"dashes", pf::objectVariant(r.dashes)}});
    pf::KeyedUnarchiver unarchiver(data, lineresources::lineResourceClasses());
    const auto dashes = unarchiver.decodeObjectOfClass<KRVDashManager>("dashes");
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(dashes);
    // The general manager was not archived: the conditional reference reads as none.
    EXPECT_FALSE(dashes->general());
    EXPECT_EQ(dashes->currentIndex(), -1);
    ASSERT_EQ(dashes->items().size(), 2u);
    const auto back = dashes->dashItemAtIndex(1);
    EXPECT_EQ(back->manager(), dashes);
    EXPECT_EQ(back->dashItemName(), "D1");
    EXPECT_EQ(back->dashLength(0), 30);
    EXPECT_EQ(back->dashLength(9), 7.25);
    EXPECT_EQ(back->phase(), double(0.1f));
    EXPECT_EQ(back->segment(), 10);
    EXPECT_EQ(back->dashCode(), 2);
}

TEST(DashItem, KeyedLengthsBeyondTheStoredBytesAreZero)
{
    // An archive of a dash item written with only five lengths.
    struct ShortDash : KRVDashItem {
        void encodeWithCoder(pf::KeyedArchiver& coder) const override
        {
            // The base class writes all ten lengths first; the bytes written afterwards under the
            // same key are the ones read back. Forty bytes are five doubles of eight bytes.
            KRVDashItem::encodeWithCoder(coder);
            coder.encodeBytes(QByteArray(reinterpret_cast<const char*>(dash().data()), 40),
                              "dashItem_dash");
        }
    };
    const auto item = std::make_shared<ShortDash>();
    for (int i = 0; i < 10; ++i)
        item->setDashLength(i, i + 1);
    pf::CodingClasses classes = lineresources::lineResourceClasses();
    pf::KeyedUnarchiver unarchiver(lineresources::keyedArchive({{"dash", pf::objectVariant(item)}}),
                                   classes);
    const auto back = unarchiver.decodeObjectOfClass<KRVDashItem>("dash");
    ASSERT_TRUE(back) << unarchiver.errorString().toStdString();
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the fixture writes host-order doubles";
    // Lengths 0 to 4 read back as 1 to 5. From index 5 on the bytes have run out and the result is
    // 0, not the default of a new item.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(back->dashLength(i), i < 5 ? i + 1 : 0) << i;
    // Nothing of a new item's defaults: the toggle is off.
    EXPECT_FALSE(back->changeValue());
}

TEST(DashManager, RecordsTakeTheNameAndTheLengthsInMillimetres)
{
    Resources r(0, 3);
    const auto item = r.dashes->dashItemAtIndex(2);
    item->setDashItemName("破線");
    item->setDashLength(0, 30);
    item->setDashLength(1, 10);
    item->setDashLength(2, 5);
    item->setSegment(3);

    // Code 3 stands for position 2, the item changed above. Its name takes four bytes in CP932,
    // two for each character, and its 30, 10 and 5 points become 10.5833, 3.5278 and 1.7639 mm.
    Userdefined_Linetype_StructDF user{};
    ASSERT_TRUE(r.dashes->archiveUserDefinedDashItemToSXFStruct(&user, 3));
    EXPECT_EQ(pf::fromCP932(user.name), "破線");
    EXPECT_EQ(std::strlen(user.name), 4u);
    EXPECT_EQ(user.segment, 3);
    EXPECT_NEAR(user.pitch[0], 10.5833, 1e-4);
    EXPECT_NEAR(user.pitch[1], 3.5278, 1e-4);
    EXPECT_NEAR(user.pitch[2], 1.7639, 1e-4);
    EXPECT_EQ(user.pitch[3], 0);

    // Ten lengths in use: the record keeps its eight.
    item->setSegment(10);
    ASSERT_TRUE(r.dashes->archiveUserDefinedDashItemToSXFStruct(&user, 3));
    EXPECT_EQ(user.segment, 8);

    Predefined_Linetype_StructDF predefined{};
    ASSERT_TRUE(r.dashes->archivePreDefinedDashItemToSXFStruct(&predefined, 1));
    EXPECT_STREQ(predefined.name, "D0");

    // A code past the list leaves the records alone.
    const Resources one(0, 1);
    std::memset(predefined.name, 'x', sizeof predefined.name);
    EXPECT_FALSE(one.dashes->archivePreDefinedDashItemToSXFStruct(&predefined, 16));
    EXPECT_EQ(predefined.name[0], 'x');
    EXPECT_FALSE(one.dashes->archiveUserDefinedDashItemToSXFStruct(&user, 40));
    EXPECT_EQ(user.segment, 8);
}

TEST(DashManager, LongNamesAreCutBetweenCharacters)
{
    Resources r(0, 1);
    // 129 two-byte characters: 258 bytes, more than the 256 the field holds.
    r.dashes->dashItemAtIndex(0)->setDashItemName(QString(129, QChar(0x7DDA)));
    Predefined_Linetype_StructDF record;
    // The record is filled with x, so strlen can stop at 256 only if a terminator was written
    // behind the cut name. That leaves 128 whole characters of two bytes.
    std::memset(record.name, 'x', sizeof record.name);
    ASSERT_TRUE(r.dashes->archivePreDefinedDashItemToSXFStruct(&record, 1));
    EXPECT_EQ(std::strlen(record.name), 256u);
    EXPECT_EQ(pf::fromCP932(record.name), QString(128, QChar(0x7DDA)));
}

TEST(DashManager, MenuPassesOverOtherDashKinds)
{
    Resources r(0, 2);
    // The list is now D0, the marker, D1.
    r.dashes->insertDashItem(std::make_shared<MarkerDashItem>(), 1);
    const std::unique_ptr<QMenu> menu = r.dashes->itemsMenu();
    EXPECT_EQ(menu->title(), "dashMenu");
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(KRVResourceMenuEntryTag(*entries[0]), 0);
    // Tags count the menu's entries, not list positions: the second entry has tag 1 but carries
    // the item at position 2. Code that handles a choice should take the item from the entry's
    // data.
    EXPECT_EQ(KRVResourceMenuEntryTag(*entries[1]), 1);
    EXPECT_EQ(pf::objectFromVariant<KRVDashItem>(entries[1]->data()), r.dashes->dashItemAtIndex(2));
    EXPECT_TRUE(entries[1]->text().isEmpty());
}

TEST(DashManager, PostsItsChangeNotification)
{
    const auto dashes = KRVDashManager::make();
    // The log has to exist before the notification is posted, or there would be nothing to record
    // it.
    lineresources::NotificationLog log({KRVDashItemsDidChangeNotification});
    dashes->postDashItemsDidChange();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].object, pf::ObjectId(dashes.get()));
    EXPECT_TRUE(log.entries[0].userInfo.isEmpty());
}

TEST(DashItem, ImageShowsTheCodeAndTheDashedLine)
{
    KRVDashItem item;
    item.setDashCode(7);
    const QImage image = item.itemImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.deviceIndependentSize().width(), 100, 0.5);
    // Pixels are read in device units and the layout is given in points, so each coordinate is
    // multiplied by the ratio. The line runs 4.7 points above the lower edge.
    const double ratio = image.devicePixelRatio();
    const int lineRow = int((image.deviceIndependentSize().height() - 4.7) * ratio);
    // The line starts at 15 points.
    EXPECT_GT(image.pixelColor(int(20 * ratio), lineRow).alpha(), 0);
    EXPECT_EQ(image.pixelColor(int(14 * ratio), lineRow).alpha(), 0);
    // The code's glyph somewhere in the first 15 points.
    bool text = false;
    for (int x = 0; x < int(15 * ratio) && !text; ++x)
        for (int y = 0; y < image.height() && !text; ++y)
            text = image.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(text);
}
