/*
 * Checks the lists of preset values that a document offers for five value types, 0 to 4. One
 * dictionary holds two kinds of list: application lists under plain keys, filled from the user
 * defaults when the manager is made and again on a notification, and document lists under the same
 * keys with "_user", which grow as values are appended. Lookups and offered lists join the two,
 * while the positional and keyed archives carry the document lists alone. Preferences therefore
 * have to be set before a manager is made.
 */
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Sets application lists in the tests' preferences and removes them afterwards.
class PresetDefaults {
public:
    // Goes through set() so that every key is noted for removal. Make it before the manager, which
    // reads the preferences in its constructor.
    explicit PresetDefaults(const QVariantMap& lists)
    {
        for (auto it = lists.cbegin(); it != lists.cend(); ++it)
            set(it.key(), it.value().toList());
    }
    // Removes the keys and does not put earlier values back. A key that was set twice is removed
    // twice, which does no harm.
    ~PresetDefaults()
    {
        for (const QString& key : m_keys)
            pf::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    // Also used in the middle of a test to change a preference under a manager that already
    // exists.
    void set(const QString& key, const QVariantList& list)
    {
        pf::UserDefaults::standardUserDefaults().setObject(QVariant(list), key);
        m_keys.append(key);
    }

private:
    QStringList m_keys;
};

// Compares by text, so the exact kind of variant that came back from the preferences or an archive
// does not matter.
QStringList presetTexts(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& value : values)
        texts.append(value.toString());
    return texts;
}

// The unarchiver takes this table of classes together with the data; the general manager adds the
// classes a document needs.
pf::CodingClasses presetCodingClasses()
{
    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    return classes;
}

} // namespace

TEST(ValuesInAdvance, ApplicationListsComeFromTheUserDefaults)
{
    PresetDefaults defaults({{QStringLiteral("letterStr"), QVariantList{QStringLiteral("A")}},
                             {QStringLiteral("moveValue"), QVariantList{10, 1}}});
    const KRVValuesInAdvanceManager manager;
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("letterStr")),
              (QVariantList{QStringLiteral("A")}));
    // Stored as found, unsorted; sorting is left to arrayForValuesType.
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("moveValue")), (QVariantList{10, 1}));
    // Absent defaults give empty lists; no document list exists yet.
    EXPECT_TRUE(manager.storageDic().contains(QStringLiteral("balloonStr")));
    EXPECT_TRUE(manager.storageDic().value(QStringLiteral("balloonStr")).isEmpty());
    EXPECT_FALSE(manager.storageDic().contains(QStringLiteral("letterStr_user")));
    // All five application keys are present although two were set. Code that reads the dictionary
    // can tell a missing document list by its key, but not a missing application list.
    EXPECT_EQ(manager.storageDic().size(), 5);
    EXPECT_FALSE(manager.general());
}

TEST(ValuesInAdvance, AValueTheApplicationListHoldsIsNotAdded)
{
    PresetDefaults defaults({{QStringLiteral("letterStr"), QVariantList{QStringLiteral("A")}}});
    KRVValuesInAdvanceManager manager;
    EXPECT_TRUE(manager.valueTypeIsEqualToValue(0, QStringLiteral("A")));
    // The refusal must not leave an empty document list behind, as the next line checks.
    EXPECT_FALSE(manager.valueTypeAppendNewValue(0, QStringLiteral("A")));
    EXPECT_FALSE(manager.storageDic().contains(QStringLiteral("letterStr_user")));
    EXPECT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("B")));
    // B is now in the document list, so the second attempt fails on that list and not on the
    // application's.
    EXPECT_FALSE(manager.valueTypeAppendNewValue(0, QStringLiteral("B")));
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("letterStr_user")).size(), 1);
}

TEST(ValuesInAdvance, SameValueRules)
{
    KRVValuesInAdvanceManager manager;
    ASSERT_TRUE(manager.valueTypeAppendNewValue(3, 5));
    EXPECT_TRUE(manager.valueTypeIsEqualToValue(3, 5.0)) << "numbers by value";
    EXPECT_FALSE(manager.valueTypeIsEqualToValue(3, QStringLiteral("5")))
        << "a number and a string are never the same";
    EXPECT_FALSE(manager.valueTypeIsEqualToValue(3, QVariant())) << "no value";
    // Valid types run from 0 to 4; this line and the next test one step beyond either end.
    EXPECT_FALSE(manager.valueTypeIsEqualToValue(5, 5)) << "no such type";
    EXPECT_FALSE(manager.valueTypeIsEqualToValue(-1, 5));
}

TEST(ValuesInAdvance, DocumentListsStopGrowingAtExactlyTwentyOne)
{
    KRVValuesInAdvanceManager manager;
    // With 22 values for 21 places, the last append pushes out "note 0". New values go to the
    // front and the one at the end is dropped.
    for (int i = 0; i < 22; ++i)
        ASSERT_TRUE(manager.valueTypeAppendNewValue(1, QStringLiteral("note %1").arg(i)));
    const QVariantList list = manager.storageDic().value(QStringLiteral("leaderNoteStr_user"));
    ASSERT_EQ(list.size(), 21);
    EXPECT_EQ(list.first().toString(), QStringLiteral("note 21")) << "newest first";
    EXPECT_EQ(list.last().toString(), QStringLiteral("note 1")) << "the first one is gone";

    // A longer list written by the preset value editor keeps all its values and grows.
    KRVValuesInAdvanceManager::Storage storage = manager.storageDic();
    // The limit acts on a list that holds exactly 21 values. One of 25 has passed it, so an append
    // drops nothing and gives 26.
    QVariantList edited;
    for (int i = 0; i < 25; ++i)
        edited.append(QStringLiteral("edited %1").arg(i));
    storage.insert(QStringLiteral("balloonStr_user"), edited);
    manager.setStrageDic(storage);
    ASSERT_TRUE(manager.valueTypeAppendNewValue(2, QStringLiteral("new")));
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("balloonStr_user")).size(), 26);
}

TEST(ValuesInAdvance, OfferedDistancesAreSortedAndTextsKeepTheirOrder)
{
    PresetDefaults defaults(
        {{QStringLiteral("moveValue"), QVariantList{10, 1}},
         {QStringLiteral("letterStr"), QVariantList{QStringLiteral("application")}}});
    KRVValuesInAdvanceManager manager;
    ASSERT_TRUE(manager.valueTypeAppendNewValue(3, 20));
    ASSERT_TRUE(manager.valueTypeAppendNewValue(3, 5));
    // The application's 10 and 1 and the document's 20 and 5 are merged and then sorted, whichever
    // list they came from.
    EXPECT_EQ(manager.arrayForValuesType(3), (QVariantList{1, 5, 10, 20}));

    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("earlier")));
    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("later")));
    // Document texts come first, newest at the front, followed by the application's.
    EXPECT_EQ(presetTexts(manager.arrayForValuesType(0)),
              (QStringList{"later", "earlier", "application"}));
    EXPECT_TRUE(manager.arrayForValuesType(7).isEmpty());
}

TEST(ValuesInAdvance, SizesSortByTheirNumberWhateverTheirKind)
{
    PresetDefaults defaults(
        {{QStringLiteral("createRect"), QVariantList{QStringLiteral("12.5"), 3}}});
    KRVValuesInAdvanceManager manager;
    ASSERT_TRUE(manager.valueTypeAppendNewValue(4, QStringLiteral("7mm")));
    // A text counts by the number it starts with, so "7mm" is 7 and "12.5" is 12.5. Sorted as
    // text, "12.5" would come before 3.
    EXPECT_EQ(manager.arrayForValuesType(4),
              (QVariantList{3, QStringLiteral("7mm"), QStringLiteral("12.5")}));
    QVariantList values{1, 3, 2};
    // The second argument set to 1 gives descending order.
    KRVValuesInAdvanceManager::sortArray(values, 1);
    EXPECT_EQ(values, (QVariantList{3, 2, 1}));
}

TEST(ValuesInAdvance, ClearingAListStartsAnew)
{
    KRVValuesInAdvanceManager manager;
    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("one")));
    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("two")));
    manager.clearAllValuesAtValueType(0);
    // Clearing removes the key itself, so the document list is absent and not empty, as it was
    // before the first append.
    EXPECT_FALSE(manager.storageDic().contains(QStringLiteral("letterStr_user")));
    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("three")));
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("letterStr_user")).size(), 1);
    // Type 9 does not exist and type 2 has no document list; both calls must pass without effect.
    manager.clearAllValuesAtValueType(9);
    manager.clearAllValuesAtValueType(2);
}

TEST(ValuesInAdvance, TypesOutsideTheFiveStoreNothing)
{
    KRVValuesInAdvanceManager manager;
    const auto before = manager.storageDic();
    // The result is true although nothing is stored, so a caller cannot take true as proof that
    // the value was kept.
    EXPECT_TRUE(manager.valueTypeAppendNewValue(7, QStringLiteral("x")));
    EXPECT_EQ(manager.storageDic(), before);
}

TEST(ValuesInAdvance, UserDefaultsChangesReplaceOnlyTheApplicationLists)
{
    PresetDefaults defaults({{QStringLiteral("balloonStr"), QVariantList{QStringLiteral("1")}}});
    KRVValuesInAdvanceManager manager;
    ASSERT_TRUE(manager.valueTypeAppendNewValue(2, QStringLiteral("mine")));
    defaults.set(QStringLiteral("balloonStr"), {QStringLiteral("2"), QStringLiteral("3")});
    // The manager works on its own copy of the lists, so a changed preference does not show until
    // the notification arrives.
    EXPECT_EQ(manager.storageDic().value(QStringLiteral("balloonStr")).size(), 1)
        << "not before the notification";
    // Makes the manager read the application lists again. The document list under the "_user" key
    // must survive this, because it exists nowhere else.
    pf::NotificationCenter::defaultCenter().post(
        KRVValuesInAdvanceManager::userDefaultsDidChangeNotification());
    EXPECT_EQ(presetTexts(manager.storageDic().value(QStringLiteral("balloonStr"))),
              (QStringList{"2", "3"}));
    EXPECT_EQ(presetTexts(manager.storageDic().value(QStringLiteral("balloonStr_user"))),
              (QStringList{"mine"}));
}

TEST(ValuesInAdvance, PositionalFormWritesMarkersForAbsentLists)
{
    PresetDefaults defaults({{QStringLiteral("moveValue"), QVariantList{10}}});
    KRVValuesInAdvanceManager manager;
    const QVariantList empty = manager.arrayOfArchiveManager();
    // The class name is followed by one element for each type, so the list of type n stands at
    // index n + 1.
    ASSERT_EQ(empty.size(), 6);
    EXPECT_EQ(empty[0].toString(), QStringLiteral("KRVValuesInAdvanceManager"));
    // The preference for moveValue is set, yet its place holds the marker as well: application
    // lists are not written.
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(KRVArchiveIsExactNotFoundMarker(empty[i])) << i;

    ASSERT_TRUE(manager.valueTypeAppendNewValue(3, 2.5));
    ASSERT_TRUE(manager.valueTypeAppendNewValue(0, QStringLiteral("text")));
    const QVariantList written = manager.arrayOfArchiveManager();
    // Reads the bytes with Python's plistlib, independently of the code that wrote them. Type 3 is
    // found at index 4 and type 0 at index 1; in the other places the marker arrives as the
    // largest signed 64-bit number.
    EXPECT_TRUE(
        tralm::test::plistlibAccepts(tralm::test::binaryPlist(QVariant(written)), QStringLiteral(R"(
assert a[0] == 'KRVValuesInAdvanceManager'
assert a[1] == ['text'], a[1]
assert a[2] == 2**63 - 1 and a[3] == 2**63 - 1 and a[5] == 2**63 - 1
assert a[4] == [2.5], a[4]
)")));

    const auto general = KRVGeneralManager::make();
    QString error;
    const auto read = KRVValuesInAdvanceManager::unArchiveManagerFromArray(written, general, error);
    ASSERT_TRUE(read) << error.toStdString();
    // Reading installs the manager in the general manager and sets the link back to it.
    EXPECT_EQ(general->valuesInAdvanceManager(), read);
    EXPECT_EQ(read->general(), general);
    EXPECT_EQ(read->storageDic().value(QStringLiteral("moveValue_user")), (QVariantList{2.5}));
    EXPECT_EQ(read->storageDic().value(QStringLiteral("moveValue")), (QVariantList{10}))
        << "application lists come from the defaults";
    EXPECT_FALSE(read->storageDic().contains(QStringLiteral("balloonStr_user")));

    const auto none = KRVValuesInAdvanceManager::unArchiveManagerFromArray(empty, general, error);
    ASSERT_TRUE(none);
    // A marker is read as an absent list and not as an empty one: the five application keys are
    // all that remains.
    EXPECT_EQ(none->storageDic().size(), 5);
}

TEST(ValuesInAdvance, PositionalFormRefusesWhatItCannotRead)
{
    struct Row {
        const char* name;
        QVariantList array;
    };
    const QString name = QStringLiteral("KRVValuesInAdvanceManager");
    const QVariant marker = KRVArchiveNotFoundMarker();
    // In the last two rows the length is right, so the fault lies in one element. A number is
    // accepted in place of a list if it is the exact marker; 3 is refused.
    const Row rows[] = {
        {"too short", {name, marker}},
        {"a string in place of a list",
         {name, marker, QStringLiteral("x"), marker, marker, marker}},
        {"a number that is no marker", {name, marker, marker, 3, marker, marker}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(KRVValuesInAdvanceManager::unArchiveManagerFromArray(
            row.array, KRVGeneralManager::make(), error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ValuesInAdvance, TheManagersArrayCarriesThePresetValuesAsElementTwelve)
{
    const auto general = KRVGeneralManager::make();
    auto manager = std::make_shared<KRVValuesInAdvanceManager>();
    // Both links are set by hand: the manager learns its general manager, and the general manager
    // learns which one to archive.
    manager->setGeneral(general);
    general->setManager(manager);
    ASSERT_TRUE(manager->valueTypeAppendNewValue(1, QStringLiteral("note")));
    const QVariantList array = general->arrayOfArchiveManagers();
    // Thirteen places, 0 to 12, with the preset values in the last.
    ASSERT_EQ(array.size(), 13);
    EXPECT_EQ(array[12].toList().value(0).toString(), KRVValuesInAdvanceManager::className());

    const auto read = KRVGeneralManager::make();
    QString error;
    ASSERT_TRUE(read->unArchiveManagersFromArray(array, nullptr, error)) << error.toStdString();
    ASSERT_TRUE(read->valuesInAdvanceManager());
    EXPECT_EQ(read->valuesInAdvanceManager()->arrayForValuesType(1),
              (QVariantList{QStringLiteral("note")}));
}

TEST(ValuesInAdvance, KeyedFormHoldsOnlyThePresentDocumentLists)
{
    PresetDefaults defaults({{QStringLiteral("letterStr"), QVariantList{QStringLiteral("app")}}});
    const auto general = KRVGeneralManager::make();
    auto manager = std::make_shared<KRVValuesInAdvanceManager>();
    manager->setGeneral(general);
    general->setManager(manager);

    // Archives the whole general manager, as a document would, so the manager's keys are looked
    // for among those of all the other objects. It runs once before and once after values are
    // appended.
    const auto archive = [&] {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(general, QStringLiteral("Dc_GM"));
        const QByteArray data = archiver.finishEncoding();
        EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
        return data;
    };
    // Gathers the keys of every object in the archive and compares those of the document lists
    // with the arguments. Without arguments it expects none, but the link to the general manager
    // must still be there.
    const QString noListKeys = QStringLiteral(R"(
keys = set()
for o in a['$objects']:
    if isinstance(o, dict):
        keys |= set(o.keys())
assert 'valuesAdv_general' in keys, keys
found = sorted(k for k in keys if k.startswith('valuesAdv_') and k.endswith('_user'))
assert found == sys.argv[1:], found
)");
    EXPECT_TRUE(tralm::test::plistlibAccepts(archive(), noListKeys));

    ASSERT_TRUE(manager->valueTypeAppendNewValue(4, 30));
    ASSERT_TRUE(manager->valueTypeAppendNewValue(0, QStringLiteral("mine")));
    const QByteArray data = archive();
    // The archive has key names of its own: letterStr_user is written as valuesAdv_letter_user and
    // createRect_user as valuesAdv_rect_user. The script sorts what it finds, so the order of the
    // appends above does not matter.
    EXPECT_TRUE(tralm::test::plistlibAccepts(data, noListKeys,
                                             {"valuesAdv_letter_user", "valuesAdv_rect_user"}));

    pf::KeyedUnarchiver unarchiver(data, presetCodingClasses());
    const auto read = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(read && read->valuesInAdvanceManager());
    const auto back = read->valuesInAdvanceManager();
    EXPECT_EQ(back->general(), read);
    // "mine" comes from the archive and "app" from the preferences, which are still set while the
    // archive is read.
    EXPECT_EQ(presetTexts(back->arrayForValuesType(0)), (QStringList{"mine", "app"}));
    EXPECT_EQ(back->arrayForValuesType(4), (QVariantList{30}));
    // A list that was absent when written is still absent after reading.
    EXPECT_FALSE(back->storageDic().contains(QStringLiteral("moveValue_user")));
}
