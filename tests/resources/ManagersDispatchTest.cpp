#include "resources/KRVGeneralManager.h"

#include "LineResourceFixtures.h"
#include "app/KRVDocument.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVFormItem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using lineresources::Resources;

// Colours, four widths, four dashes and the layers A, B, C; layer B draws with the fourth
// width and dash, new shapes take their width by layer and go to layer B.
Resources documentResources()
{
    Resources r(4, 4);
    auto colors = std::make_shared<KRVColorManager>();
    colors->setGeneral(r.general);
    colors->setCurrentStrokeColor(pf::Color::redColor());
    r.general->setManager(colors);
    for (const char* name : {"A", "B", "C"})
        r.layers->items().push_back(r.layer(QString::fromLatin1(name)));
    r.layers->layerItemAtIndex(1)->setLineWidthItem(r.widths->lineWidthItemAtIndex(3));
    r.layers->layerItemAtIndex(1)->setDashItem(r.dashes->dashItemAtIndex(3));
    r.layers->setCurrentLayerItemIndex(1);
    r.widths->setCurrentIndex(-1);
    r.general->formItem()->setFormName("sheet");
    return r;
}

void expectSameResources(const KRVGeneralManager& general)
{
    ASSERT_TRUE(general.colorManager());
    ASSERT_TRUE(general.lineWidthManager());
    ASSERT_TRUE(general.dashManager());
    ASSERT_TRUE(general.layerManager());
    EXPECT_EQ(general.lineWidthManager()->items().size(), 4u);
    EXPECT_EQ(general.dashManager()->items().size(), 4u);
    const auto layers = general.layerManager();
    ASSERT_EQ(layers->layerItemCount(), 3);
    const auto b = layers->layerItemFromName("B");
    ASSERT_TRUE(b);
    // References between managers resolve to the items of this general manager.
    EXPECT_EQ(b->lineWidthItem(), general.lineWidthManager()->lineWidthItemAtIndex(3));
    EXPECT_EQ(b->dashItem(), general.dashManager()->dashItemAtIndex(3));
    EXPECT_EQ(layers->general().get(), &general);
}

} // namespace

TEST(ManagersDispatch, LineResourcesAndLayersRoundTripThroughTheManagersArray)
{
    Resources written = documentResources();
    const QVariantList array =
        lineresources::throughBinaryPlist(written.general->arrayOfArchiveManagers()).toList();
    ASSERT_EQ(array.size(), 13);
    const QStringList names = KRVGeneralManager::managerNamesArray();
    for (int index : {1, 2, 3, 7})
        EXPECT_EQ(array[index].toList().value(0).toString(), names[index - 1]);
    for (int index : {4, 5, 6, 8, 9, 10, 11, 12})
        EXPECT_TRUE(KRVArchiveIsNotFound(array[index])) << index;

    const auto document = std::make_shared<KRVDocument>();
    const auto general = KRVGeneralManager::make();
    QString error;
    ASSERT_TRUE(general->unArchiveManagersFromArray(array, document, error)) << error.toStdString();
    expectSameResources(*general);
    EXPECT_EQ(general->layerManager()->currentLayerItemIndex(), 1);
    EXPECT_EQ(general->lineWidthManager()->currentIndex(), -1);
    EXPECT_EQ(general->formItem()->formName(), "sheet");

    // Written again, the document gives the same array.
    EXPECT_EQ(lineresources::throughBinaryPlist(general->arrayOfArchiveManagers()).toList(), array);
}

TEST(ManagersDispatch, PlistlibSeesTheLayerManagerAtElementSeven)
{
    const Resources written = documentResources();
    QString error;
    const QByteArray bytes = pf::PropertyList::write(written.general->arrayOfArchiveManagers(),
                                                     pf::PropertyListFormat::Binary, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(tralm::test::plistlibAccepts(bytes, QStringLiteral(R"(
assert len(a) == 13, len(a)
assert [e[0] for e in a[1:4]] == ['KRVColorManager', 'KRVLineWidthManager', 'KRVDashManager'], a
assert a[7][0] == 'KRVLayerManager' and len(a[7][1]) == 3, a[7]
assert a[4] == 2**63 - 1
)")));
}

TEST(ManagersDispatch, KeyedGeneralManagerKeepsItsManagersAndTheirReferences)
{
    const Resources written = documentResources();
    pf::KeyedArchiver archiver;
    archiver.encodeObject(written.general, QStringLiteral("Dc_GM"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();

    pf::CodingClasses classes;
    KRVGeneralManager::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto general = unarchiver.decodeObjectOfClass<KRVGeneralManager>(QStringLiteral("Dc_GM"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(general);
    expectSameResources(*general);
}

TEST(ManagersDispatch, SvgSetUpTakesTheTemplatesLayers)
{
    Resources source = documentResources();
    source.layers->items().push_back(source.layer("D"));
    const QVariantList document{QStringLiteral("header"), QVariantList{},
                                source.general->arrayOfArchiveManagers()};
    QString error;
    const QByteArray data =
        pf::PropertyList::write(document, pf::PropertyListFormat::Binary, error);

    // The importer has made the other managers from the template first.
    Resources target(4, 4);
    ASSERT_TRUE(target.general->setUpSectionManagerForSVGWithData(data, error))
        << error.toStdString();
    const auto layers = target.general->layerManager();
    ASSERT_TRUE(layers);
    EXPECT_NE(layers, target.layers);
    EXPECT_EQ(layers->layerItemCount(), 4);
    EXPECT_EQ(layers->layerItemFromName("B")->lineWidthItem(),
              target.general->lineWidthManager()->lineWidthItemAtIndex(3));
}
