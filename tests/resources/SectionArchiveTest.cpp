#include "SectionFixtures.h"

#include "exchange/sxf/lib/SXFTableRecords.h"
#include "platform/CP932.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyList.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVShapeManager.h"
#include "support/TestSupport.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

void placeSheet(KRVSectionItem& section)
{
    section.setSectionName(QStringLiteral("立面図"));
    section.setOriginPoint({16000.5, 16100.25});
    section.setPositionX(12.345678901234567);
    section.setPositionY(-0.1);
    section.setAngle(30.3);
    section.setRatio_x(100);
    section.setRatio_y(0.3f);
    section.tabViewItem()->setVisibleRect({{10, 20}, {300.5, 400}});
    section.setTransform();
}

using tralm::test::binaryPlist;

pf::CodingClasses sectionClasses()
{
    pf::CodingClasses classes;
    classes.add<KRVSectionManager>(KRVSectionManager::className());
    KRVSectionManager::addItemCodingClasses(classes);
    return classes;
}

void expectPlacedSheet(const KRVSectionItem& section)
{
    EXPECT_EQ(section.sectionName(), QStringLiteral("立面図"));
    EXPECT_EQ(section.originPoint(), (NSPoint{16000.5, 16100.25}));
    EXPECT_EQ(section.positionX(), 12.345678901234567);
    EXPECT_EQ(section.positionY(), -0.1);
    EXPECT_EQ(section.ratio_x(), 100.0f);
    EXPECT_EQ(section.ratio_y(), 0.3f);
    EXPECT_EQ(section.tabViewItem()->visibleRect(), (NSRect{{10, 20}, {300.5, 400}}));
    EXPECT_EQ(section.tabViewItem()->sectionItem().get(), &section);
    EXPECT_EQ(section.shapeManager()->sectionItem().get(), &section);
}

TEST(SectionArchive, PositionalFormIsWhatAnIndependentReaderSees)
{
    SectionDocument d;
    placeSheet(*d.section);
    const QByteArray bytes = binaryPlist(QVariant(d.section->arrayOfArchiveSectionItem()));
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert len(a) == 10, a
assert a[0] == 'KRVSectionItem' and a[1] == '立面図', a[:2]
assert a[2] == '{16000.5, 16100.25}', a[2]
assert a[3] == 12.345678901234567 and a[4] == -0.1, a[3:5]
f32 = lambda x: struct.unpack('f', struct.pack('f', x))[0]
assert a[5] == f32(30.3) and a[5] != 30.3, a[5]
assert a[6] == 100.0 and a[7] == f32(0.3), a[6:8]
assert a[8] == [], a[8]
assert a[9][:2] == ['KRVTabViewItem', '{{10, 20}, {300.5, 400}}'], a[9]
assert len(a[9][2]) == 10 and a[9][2][3] == 20.0 and a[9][2][7] == 2, a[9][2]
)")));
}

TEST(SectionArchive, PositionalFormRoundTripsAndMarksTheDocumentBeingRead)
{
    SectionDocument source;
    placeSheet(*source.section);
    QString error;
    const QVariant array = pf::PropertyList::read(
        binaryPlist(QVariant(source.section->arrayOfArchiveSectionItem())), error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    SectionDocument target;
    const auto section =
        KRVSectionItem::unArchiveSectionItemFromArray(array, target.sections, error);
    ASSERT_TRUE(section) << error.toStdString();
    expectPlacedSheet(*section);
    // The angle went through single precision.
    EXPECT_EQ(section->angle(), double(30.3f));
    EXPECT_EQ(section->manager(), target.sections);
    EXPECT_GT(target.document->changeCount(), 0);
    // The transforms are built from what was read.
    EXPECT_EQ(section->toInnerTransform(), [&] {
        source.section->setAngle(double(30.3f));
        source.section->setTransform();
        return source.section->toInnerTransform();
    }());
}

TEST(SectionArchive, PositionalReaderRefusesWhatItCannotRead)
{
    const QVariantList good = KRVSectionItem::make()->arrayOfArchiveSectionItem();
    struct Row {
        const char* name;
        QVariant entry;
    };
    const auto spoiled = [&](int index, QVariant value) {
        QVariantList array = good;
        array[index] = std::move(value);
        return QVariant(array);
    };
    const Row rows[] = {
        {"not an array", QStringLiteral("KRVSectionItem")},
        {"short", QVariant(good.mid(0, 9))},
        // Left out, it would take its shapes along unnoticed.
        {"a class that is no section", spoiled(0, QStringLiteral("KRVNoSuchSection"))},
        {"name that is no text", spoiled(1, 5)},
        {"infinite origin", spoiled(2, QStringLiteral("{1e999, 0}"))},
        {"position that is no number", spoiled(3, QVariantList{})},
        {"infinite angle", spoiled(5, std::numeric_limits<double>::infinity())},
        {"NaN ratio", spoiled(6, std::numeric_limits<double>::quiet_NaN())},
        {"shapes that are no array", spoiled(8, 1)},
        {"a layer without a name", spoiled(8, QVariantList{QVariant(QVariantList{})})},
        {"tab that is no array", spoiled(9, QStringLiteral("tab"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(KRVSectionItem::unArchiveSectionItemFromArray(row.entry, nullptr, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(SectionArchive, ATabOfAClassNotBuiltHereLeavesTheSectionItsOwn)
{
    QVariantList array = KRVSectionItem::make()->arrayOfArchiveSectionItem();
    array[9] =
        QVariantList{QStringLiteral("KRVFutureTabViewItem"), QStringLiteral("{{1, 2}, {3, 4}}")};
    QString error;
    const auto section = KRVSectionItem::unArchiveSectionItemFromArray(array, nullptr, error);
    ASSERT_TRUE(section) << error.toStdString();
    ASSERT_TRUE(section->tabViewItem());
    EXPECT_EQ(section->tabViewItem()->sectionItem(), section);
    EXPECT_EQ(section->tabViewItem()->visibleRect(), NSRect{});
}

TEST(SectionArchive, ShapeStoreKeepsItsLayerLists)
{
    QVariantList array = KRVSectionItem::make()->arrayOfArchiveSectionItem();
    array[8] =
        QVariantList{QVariantList{QStringLiteral("walls")}, QVariantList{QStringLiteral("doors")}};
    QString error;
    const auto section = KRVSectionItem::unArchiveSectionItemFromArray(array, nullptr, error);
    ASSERT_TRUE(section) << error.toStdString();
    const auto& lists = section->shapeManager()->dictionary();
    EXPECT_EQ(lists.size(), 2);
    EXPECT_TRUE(lists.contains("walls") && lists["walls"].empty());
    QVariantList written = section->shapeManager()->arrayOfArchiveShapeManager();
    std::sort(written.begin(), written.end(), [](const QVariant& a, const QVariant& b) {
        return a.toList()[0].toString() < b.toList()[0].toString();
    });
    EXPECT_EQ(written, (QVariantList{QVariantList{QStringLiteral("doors")},
                                     QVariantList{QStringLiteral("walls")}}));
}

TEST(SectionArchive, KeyedFormRoundTripsWithItsManager)
{
    SectionDocument source;
    placeSheet(*source.section);
    source.sections->addSectionItem(KRVSectionItem::make());
    source.sections->setCurrentIndex(1);

    pf::KeyedArchiver archiver;
    archiver.encodeObject(source.sections, QStringLiteral("sections"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();

    pf::KeyedUnarchiver unarchiver(data, sectionClasses());
    const auto sections =
        unarchiver.decodeObjectOfClass<KRVSectionManager>(QStringLiteral("sections"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->currentIndex(), 1);
    ASSERT_EQ(sections->items().size(), 2u);
    const auto& section = sections->items()[0];
    expectPlacedSheet(*section);
    // The keyed form keeps the angle in double precision.
    EXPECT_EQ(section->angle(), 30.3);
    EXPECT_EQ(section->manager(), sections);
    EXPECT_EQ(section->scaleRatio(), 0);
    EXPECT_EQ(section->toInnerTransform(), source.section->toInnerTransform());
    EXPECT_EQ(sections->items()[1]->sectionName(), QStringLiteral("untitled"));

    EXPECT_TRUE(tralm::test::plistlibAccepts(data, QStringLiteral(R"(
objects = a['$objects']
manager = objects[a['$top']['sections']]
section = objects[objects[manager['section_manager_items']]['NS.objects'][0]]
assert objects[section['$class']]['$classname'] == 'KRVSectionItem', section
assert section['sectionItem_manager'] == a['$top']['sections'], section
assert objects[section['sectionItem_name']] == '立面図', section
assert objects[section['sectionItem_originPoint']] == '{16000.5, 16100.25}', section
assert section['sectionItem_angle'] == 30.3 and section['sectionItem_x_ratio'] == 100.0, section
tab = objects[section['sectionItem_tabViewItem']]
assert tab['TI_si'] == objects[manager['section_manager_items']]['NS.objects'][0], tab
)")));
}

TEST(SectionArchive, KeyedSectionAloneHasNoManagerAndRefusesNonFiniteValues)
{
    const auto section = KRVSectionItem::make();
    placeSheet(*section);
    pf::KeyedArchiver archiver;
    archiver.encodeObject(section, QStringLiteral("section"));
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), sectionClasses());
    const auto read = unarchiver.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("section"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_FALSE(read->manager());
    expectPlacedSheet(*read);

    section->setRatio_y(std::numeric_limits<float>::infinity());
    pf::KeyedArchiver spoiled;
    spoiled.encodeObject(section, QStringLiteral("section"));
    pf::KeyedUnarchiver refusing(spoiled.finishEncoding(), sectionClasses());
    refusing.decodeObjectOfClass<KRVSectionItem>(QStringLiteral("section"));
    EXPECT_TRUE(refusing.hasError());
}

TEST(SectionArchive, ManagerFormReadsEverySectionInListOrder)
{
    SectionDocument source;
    placeSheet(*source.section);
    const auto second = KRVSectionItem::make();
    second->setSectionName("layout");
    source.sections->insertSectionItem(second, 0);
    const QVariantList array = source.sections->arrayOfArchiveManager();

    const auto general = KRVGeneralManager::make();
    QString error;
    const auto sections = KRVSectionManager::unArchiveManagerFromArray(array, general, error);
    ASSERT_TRUE(sections) << error.toStdString();
    EXPECT_EQ(general->sectionManager(), sections);
    ASSERT_EQ(sections->items().size(), 2u);
    EXPECT_EQ(sections->items()[0]->sectionName(), QStringLiteral("layout"));
    expectPlacedSheet(*sections->items()[1]);

    // The not-found marker stands for no sections; a section of an unknown class is refused,
    // named, rather than left out with its shapes.
    QVariantList empty = array;
    empty[1] = KRVArchiveNotFoundMarker();
    ASSERT_TRUE(KRVSectionManager::unArchiveManagerFromArray(empty, nullptr, error));
    QVariantList unknown = array;
    QVariantList entries = unknown[1].toList();
    QVariantList first = entries[0].toList();
    first[0] = QStringLiteral("KRVNoSuchSection");
    entries[0] = first;
    unknown[1] = entries;
    EXPECT_FALSE(KRVSectionManager::unArchiveManagerFromArray(unknown, nullptr, error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"KRVNoSuchSection\""))) << error.toStdString();
}

TEST(SectionArchive, FigurePlacementRecordForSxf)
{
    SectionDocument d;
    placeSheet(*d.section);
    Sfigloc_StructDF record;
    std::memset(&record, 0x55, sizeof record);
    EXPECT_TRUE(d.section->archiveSfiglocToSXFStruct(&record));
    EXPECT_EQ(record.layer, 0);
    EXPECT_EQ(pf::fromCP932(record.name), QStringLiteral("立面図"));
    EXPECT_EQ(record.x, 12.345678901234567);
    EXPECT_EQ(record.y, -0.1);
    EXPECT_EQ(record.angle, 30.3);
    EXPECT_EQ(record.ratio_x, 0.009999999776482582);
    EXPECT_EQ(record.ratio_y, double(1.0f / 0.3f));

    // A name longer than the field is cut between characters and stays terminated.
    d.section->setSectionName(QString(200, QChar(u'図')));
    EXPECT_TRUE(d.section->archiveSfiglocToSXFStruct(&record));
    EXPECT_EQ(std::strlen(record.name), 256u);
    EXPECT_EQ(pf::fromCP932(record.name), QString(128, QChar(u'図')));
}

} // namespace
