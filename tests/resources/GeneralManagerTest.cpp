#include "resources/KRVGeneralManager.h"

#include "app/KRVDocument.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManagerOutlineResources.h"
#include "resources/KRVManager.h"

#include <gtest/gtest.h>

namespace {

class NamedManager : public KRVManager {
public:
    explicit NamedManager(QString name) : m_name(std::move(name)) {}
    QString managerClassName() const override { return m_name; }
    QVariantList arrayOfArchiveManager() override { return {m_name}; }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    void registerWith(const std::shared_ptr<KRVGeneralManager>& general)
    {
        registerWithGeneral(general);
    }

private:
    QString m_name;
};

std::shared_ptr<NamedManager> named(const QString& name)
{
    return std::make_shared<NamedManager>(name);
}

} // namespace

TEST(GeneralManager, StartsEmptyWithoutAnSxfFile)
{
    const auto general = KRVGeneralManager::make();
    EXPECT_TRUE(general->managersDic().isEmpty());
    EXPECT_EQ(general->documentType(), -1);
    EXPECT_EQ(general->transformPoint(), NSPoint());
    EXPECT_FALSE(general->document());
    EXPECT_EQ(general->undoManager(), nullptr);
    EXPECT_EQ(general->drawWindowController(), nullptr);
    EXPECT_FALSE(general->hasUsedItemsDictionary());
    EXPECT_EQ(KRVGeneralManager::managerNamesArray().size(), 12);
    EXPECT_EQ(KRVGeneralManager::managerNamesArray().at(6), "KRVLayerManager");
}

TEST(GeneralManager, RegistrationKeysByClassNameAndSetsTheOwner)
{
    const auto general = KRVGeneralManager::make();
    const auto first = named("KRVLayerManager");
    first->registerWith(general);
    EXPECT_EQ(first->general(), general);
    EXPECT_EQ(general->managerWithName("KRVLayerManager"), first);

    const auto second = named("KRVLayerManager");
    second->registerWith(general);
    EXPECT_EQ(general->managerWithName("KRVLayerManager"), second);
    EXPECT_EQ(general->managersDic().size(), 1);

    general->setManager(nullptr);
    EXPECT_EQ(general->managersDic().size(), 1);
    EXPECT_EQ(general->managerWithName("KRVDashManager"), nullptr);
}

TEST(GeneralManager, SvgManagerPrefersTheExportManager)
{
    const auto general = KRVGeneralManager::make();
    const auto import = named("SVGUnArchiveManager");
    const auto exporter = named("SVGArchiveManager");
    EXPECT_EQ(general->svgManager<KRVManager>(), nullptr);

    general->setSvgUnArchiveManager(import);
    EXPECT_EQ(general->svgManager<KRVManager>(), import);
    general->setSvgArchiveManager(exporter);
    EXPECT_EQ(general->svgManager<KRVManager>(), exporter);
    EXPECT_EQ(general->svgUnArchiveManager<KRVManager>(), import);

    general->setSvgArchiveManager(nullptr);
    EXPECT_EQ(general->svgArchiveManager<KRVManager>(), nullptr);
    EXPECT_EQ(general->svgManager<KRVManager>(), import);
    EXPECT_FALSE(general->managersDic().contains("SVGArchiveManager"));
}

TEST(GeneralManager, ReachesTheUndoManagerThroughItsDocument)
{
    const auto document = std::make_shared<KRVDocument>();
    const auto general = KRVGeneralManager::make();
    general->setDocument(document);
    EXPECT_EQ(general->undoManager(), document->undoManager());
    EXPECT_EQ(general->document(), document);
}

TEST(GeneralManager, UsedItemsDictionaryIsMadeOnFirstRequestAndDropped)
{
    const auto general = KRVGeneralManager::make();
    general->usedItemsDictionary().insert("KRVUsedLineWidthCodeArray", QVariantList{11});
    EXPECT_TRUE(general->hasUsedItemsDictionary());
    EXPECT_EQ(general->usedItemsDictionary().value("KRVUsedLineWidthCodeArray").toList().size(), 1);
    general->clearUsedItemsDictionary();
    EXPECT_FALSE(general->hasUsedItemsDictionary());
    EXPECT_TRUE(general->usedItemsDictionary().isEmpty());
}

// Outlines read their stored attributes through the general manager; a document
// whose managers are missing answers "not found" instead of failing.
TEST(GeneralManager, OutlineResourcesWithoutManagersFindNothing)
{
    const KRVGeneralManagerOutlineResources none(nullptr);
    EXPECT_EQ(none.indexFromColor(pf::Color::redColor()), KRVNotFound);
    EXPECT_FALSE(none.colorFromIndex(0));
    EXPECT_EQ(none.lineWidthItemFromSxfCode(1), nullptr);

    const KRVGeneralManagerOutlineResources empty(KRVGeneralManager::make());
    EXPECT_EQ(empty.indexFromColor(pf::Color::redColor()), KRVNotFound);
    EXPECT_EQ(empty.dashItemFromSxfCode(1), nullptr);
    EXPECT_EQ(empty.lineWidthCode(KRVColorManager()), KRVNotFound) << "not a line width item";
}
