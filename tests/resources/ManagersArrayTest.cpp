/*
 * Checks how a general manager writes its managers to one array and reads them back. Writing gives
 * the paper form first and then a fixed place for each manager name, with a not-found marker where
 * none is registered. Reading goes by the class name at the head of an element and not by its
 * place, replaces the form, and leaves alone the managers that the array does not name. The SVG
 * set-up finds the same kind of array inside document data and refuses it without layers and
 * sections. Tests that need content start from generalWithColours, which registers a colour
 * manager alone.
 */
#include "resources/KRVGeneralManager.h"

#include "app/KRVDocument.h"
#include "platform/PropertyList.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A manager of a class this program does not read, under any name.
class ForeignManager : public KRVManager {
public:
    explicit ForeignManager(QString name) : m_name(std::move(name)) {}
    QString managerClassName() const override { return m_name; }
    // The same layout as the line width manager's array: name, items, current index. The name goes
    // first because the tests and the reader look for it there.
    QVariantList arrayOfArchiveManager() override { return {m_name, QVariantList{}, 0}; }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

private:
    QString m_name;
};

// Each call builds a new general manager, so a test may change what it gets. The form is named
// "plan", not the "untitled" of a new one, so a read that left the form alone would be noticed.
std::shared_ptr<KRVGeneralManager> generalWithColours()
{
    const auto general = KRVGeneralManager::make();
    auto colors = std::make_shared<KRVColorManager>();
    colors->setGeneral(general);
    colors->setCurrentStrokeColor(pf::Color::redColor());
    colors->setCurrentFillColor(pf::Color(0.2, 0.4, 0.6));
    general->setManager(colors);
    general->formItem()->setFormName("plan");
    general->formItem()->setSheetType(2);
    return general;
}

// A manager of a class this program reads, made a document's. Only a manager of that class
// can be registered under its name.
void registerManager(const std::shared_ptr<KRVGeneralManager>& general,
                     const std::shared_ptr<KRVManager>& manager)
{
    // Links both ways: the manager can reach its general manager, and the general manager can find
    // it by class name.
    manager->setGeneral(general);
    general->setManager(manager);
}

using tralm::test::binaryPlist;

} // namespace

TEST(ManagersArray, HasThirteenElementsInTheFixedOrder)
{
    const auto general = generalWithColours();
    // Whatever order the managers were registered in.
    general->setManager(std::make_shared<ForeignManager>("KRVValuesInAdvanceManager"));
    registerManager(general, KRVLayerManager::make());
    registerManager(general, KRVDashManager::make());

    const QVariantList array = general->arrayOfArchiveManagers();
    // One form and twelve manager places. The count does not depend on how many managers are
    // registered, four here.
    ASSERT_EQ(array.size(), 13);
    EXPECT_EQ(array[0].toList().value(0).toString(), "plan");
    const QStringList names = KRVGeneralManager::managerNamesArray();
    // Element 0 is the form, so the manager at place n has name n - 1: the layers, at 7, are
    // names[6].
    for (int index = 1; index < 13; ++index) {
        SCOPED_TRACE(index);
        const QString name = names[index - 1];
        if (general->managerWithName(name))
            EXPECT_EQ(array[index].toList().value(0).toString(), name);
        else
            EXPECT_TRUE(KRVArchiveIsNotFound(array[index])) << "an absent manager keeps its place";
    }
    EXPECT_EQ(array[7].toList().value(0).toString(), "KRVLayerManager");
    EXPECT_EQ(array[1].toList().value(0).toString(), "KRVColorManager");
}

TEST(ManagersArray, PlistlibReadsTheWrittenArray)
{
    const auto general = generalWithColours();
    registerManager(general, KRVLayerManager::make());
    // In the script, a is the array as Python reads it. No manager is registered for place 2, so
    // that place must hold the marker, 2^63 - 1. The script's lines stay at the left margin
    // because Python takes indentation as syntax.
    EXPECT_TRUE(tralm::test::plistlibAccepts(binaryPlist(general->arrayOfArchiveManagers()),
                                             QStringLiteral(R"(
assert len(a) == 13, len(a)
assert a[0][0] == 'plan' and a[0][1] == 2 and isinstance(a[0][5], float), a[0]
assert a[1][0] == 'KRVColorManager', a[1]
assert a[1][2] == '( 1.00, 0.00, 0.00, 1.00 )', a[1]
assert a[7][0] == 'KRVLayerManager', a[7]
assert a[2] == 2**63 - 1, a[2]
)")));
}

TEST(ManagersArray, RoundTripsThroughABinaryPropertyList)
{
    const QByteArray bytes = binaryPlist(generalWithColours()->arrayOfArchiveManagers());
    QString error;
    const QVariantList array = pf::PropertyList::read(bytes, error).toList();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const auto document = std::make_shared<KRVDocument>();
    // Has no managers of its own, so the colours checked below can only come from the array.
    const auto general = KRVGeneralManager::make();
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, document, error)) << error.toStdString();
    EXPECT_EQ(general->document(), document);
    EXPECT_EQ(general->formItem()->formName(), "plan");
    EXPECT_EQ(general->formItem()->sheetType(), 2);
    EXPECT_EQ(general->formItem()->general(), general);
    const auto colors = general->colorManager();
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->general(), general);
    EXPECT_TRUE(colors->currentStrokeColor()->isEqualToColor(pf::Color::redColor()));
    EXPECT_TRUE(colors->currentFillColor()->isEqualToColor(pf::Color(0.2, 0.4, 0.6)));
    // The other eleven manager places hold markers, which must add no entry. The form is not a
    // manager and is not counted.
    EXPECT_EQ(general->managersDic().size(), 1);
}

TEST(ManagersArray, ReaderDispatchesByNameAndSkipsUnknownClasses)
{
    QVariantList array = generalWithColours()->arrayOfArchiveManagers();
    // Taken before the marker overwrites its place on the next line.
    const QVariant colours = array[1];
    array[1] = KRVArchiveNotFoundMarker();
    array[5] = colours; // out of place: found by its name
    // The explicit QVariant appends the list as one element; a plain QVariantList would add its
    // three values to the array one by one.
    array.append(QVariant(QVariantList{"KRVNoSuchManager", 1, 2}));
    // Inserting at 2 shifts what follows, so the colours put at 5 are read from 6, in an array of
    // fifteen elements.
    array.insert(2, QVariant(QVariantList{"SVGArchiveManager"}));

    const auto general = KRVGeneralManager::make();
    QString error;
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, nullptr, error)) << error.toStdString();
    EXPECT_FALSE(general->document());
    EXPECT_TRUE(general->colorManager());
    // The two unknown names leave neither an entry nor an error.
    EXPECT_EQ(general->managersDic().keys(), QStringList{"KRVColorManager"});
}

TEST(ManagersArray, ReadingKeepsManagersTheArrayDoesNotName)
{
    const auto general = generalWithColours();
    const auto colors = general->colorManager();
    const auto kept = std::make_shared<ForeignManager>("SVGUnArchiveManager");
    general->setManager(kept);

    // Written with no managers registered, so it holds a form and twelve markers: a marker must
    // not remove a manager that is already there.
    QVariantList array = KRVGeneralManager::make()->arrayOfArchiveManagers();
    QString error;
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, nullptr, error)) << error.toStdString();
    EXPECT_EQ(general->colorManager(), colors);
    EXPECT_EQ(general->managerWithName("SVGUnArchiveManager"), kept);
    EXPECT_EQ(general->formItem()->formName(), "untitled") << "the form is always replaced";

    // Only the form: nothing else changes either.
    ASSERT_TRUE(general->unArchiveManagersFromArray(array.mid(0, 1), nullptr, error));
    // An array may end after the form; places that are missing act as markers do.
    EXPECT_EQ(general->colorManager(), colors);
}

TEST(ManagersArray, BrokenArraysGiveAnErrorAndNoCrash)
{
    const QVariantList good = generalWithColours()->arrayOfArchiveManagers();
    struct Row {
        const char* name;
        QVariantList array;
        const char* errorMentions;
    };
    // Changes one element of a copy, so a row breaks a single thing and good stays whole for the
    // next row.
    auto with = [&good](int index, const QVariant& value) {
        QVariantList array = good;
        array[index] = value;
        return array;
    };
    const Row rows[] = {
        {"empty", {}, "paper form"},
        {"form is a string", with(0, "form"), "paper form"},
        {"form truncated", with(0, good[0].toList().mid(0, 3)), "element 0"},
        {"manager is a string", with(4, "KRVSymbolManager"), "element 4"},
        {"manager is a dictionary", with(4, QVariantMap{{"a", 1}}), "element 4"},
        {"manager array is empty", with(4, QVariantList{}), "element 4"},
        {"class name is a number", with(4, QVariantList{12}), "element 4"},
        {"colour manager truncated", with(1, QVariantList{"KRVColorManager"}), "color manager"},
        {"colour list wrongly typed",
         with(1, QVariantList{"KRVColorManager", QVariantList{QVariant(QVariantList{})}}),
         "color manager"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, like the general manager below, so nothing from an earlier row can
        // make this one pass.
        QString error;
        EXPECT_FALSE(
            KRVGeneralManager::make()->unArchiveManagersFromArray(row.array, nullptr, error));
        // The message must point at the broken part. Element numbers count the form as 0, so
        // "element 4" is the fourth manager place.
        EXPECT_TRUE(error.contains(QLatin1String(row.errorMentions))) << error.toStdString();
    }
}

TEST(ManagersArray, SvgSetUpRefusesDataThatIsNoDocument)
{
    const auto general = KRVGeneralManager::make();
    struct Row {
        const char* name;
        QByteArray data;
    };
    // Each row gets a step further than the one before: readable as a property list, then an
    // array, then with an array as its third element, which is still too short.
    const Row rows[] = {
        {"no property list", QByteArray("not a plist")},
        {"not an array", binaryPlist(QVariantMap{{"a", 1}})},
        {"no managers array", binaryPlist(QVariantList{1, 2, 3})},
        {"managers array too short", binaryPlist(QVariantList{1, 2, QVariantList{1, 2}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(general->setUpSectionManagerForSVGWithData(row.data, error));
        EXPECT_FALSE(error.isEmpty());
    }

    // A document whose managers array lacks either manager builds no sheets to import into.
    const QVariantList managers = general->arrayOfArchiveManagers();
    const QVariant layers = QVariant(KRVLayerManager::make()->arrayOfArchiveManager());
    const QVariant sections = QVariant(KRVSectionManager().arrayOfArchiveManager());
    struct ManagersRow {
        const char* name;
        QVariant layers;
        QVariant sections;
        const char* errorMentions;
    };
    // The first two rows lack only the layers and the last two only the sections, so the message
    // can name just one of them. In the last row a real layer manager stands in the sections'
    // place, so being an array there is not enough: its class name must fit.
    const ManagersRow managersRows[] = {
        {"another manager in the layers' place", QVariantList{"KRVDashManager"}, sections,
         "KRVLayerManager"},
        {"no layer manager", KRVArchiveNotFoundMarker(), sections, "KRVLayerManager"},
        {"no section manager", layers, KRVArchiveNotFoundMarker(), "KRVSectionManager"},
        {"another manager in the sections' place", layers, layers, "KRVSectionManager"},
    };
    for (const ManagersRow& row : managersRows) {
        SCOPED_TRACE(row.name);
        // A copy for each row, in which only the places of the layer manager, 7, and the section
        // manager, 10, are filled in.
        QVariantList array = managers;
        array[7] = row.layers;
        array[10] = row.sections;
        QString error;
        // The managers array is the third element of the document data; 1 and 2 only fill the
        // places before it.
        EXPECT_FALSE(KRVGeneralManager::make()->setUpSectionManagerForSVGWithData(
            binaryPlist(QVariantList{1, 2, array}), error));
        EXPECT_TRUE(error.contains(QLatin1String(row.errorMentions))) << error.toStdString();
    }
}
