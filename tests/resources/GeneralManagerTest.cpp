/*
 * Checks how KRVGeneralManager files managers under their class names and hands them out again, by
 * name or through accessors such as svgManager and layerManager. Each test makes its own registry
 * with make() and reads it back through managersDic or an accessor, so no registry passes from one
 * test to the next. NamedManager stands in where only the name matters; the typed accessors also
 * need the real KRVLayerManager. The document link and the dictionary of used items are checked
 * apart from the managers.
 */
#include "resources/KRVGeneralManager.h"

#include "app/KRVDocument.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVManager.h"

#include <gtest/gtest.h>

namespace {

// Answers whatever class name it is given, so entries can be made without the real classes, and
// two objects can claim one name. Coding does nothing because no test here archives it.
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
    const auto first = named("SVGUnArchiveManager");
    first->registerWith(general);
    EXPECT_EQ(first->general(), general);
    EXPECT_EQ(general->managerWithName("SVGUnArchiveManager"), first);

    // Same name, another object: the newcomer replaces the first, and the count stays 1.
    const auto second = named("SVGUnArchiveManager");
    second->registerWith(general);
    EXPECT_EQ(general->managerWithName("SVGUnArchiveManager"), second);
    EXPECT_EQ(general->managersDic().size(), 1);

    // A null manager has no class name to be filed under, so the call changes nothing.
    general->setManager(nullptr);
    EXPECT_EQ(general->managersDic().size(), 1);
    EXPECT_EQ(general->managerWithName("KRVDashManager"), nullptr);
}

TEST(GeneralManager, SvgManagerPrefersTheExportManager)
{
    const auto general = KRVGeneralManager::make();
    const auto import = named("SVGUnArchiveManager");
    const auto exporter = named("SVGArchiveManager");
    EXPECT_EQ(general->svgManager(), nullptr);

    general->setSvgUnArchiveManager(import);
    EXPECT_EQ(general->svgManager(), import);
    general->setSvgArchiveManager(exporter);
    EXPECT_EQ(general->svgManager(), exporter);
    EXPECT_EQ(general->svgUnArchiveManager(), import);

    // Null takes the entry out instead of storing an empty one, which lets svgManager fall back to
    // the import manager.
    general->setSvgArchiveManager(nullptr);
    EXPECT_EQ(general->svgArchiveManager(), nullptr);
    EXPECT_EQ(general->svgManager(), import);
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
    // The accessor returns the kept dictionary itself, so the insertion is still there at the next
    // call.
    general->usedItemsDictionary().insert("KRVUsedLineWidthCodeArray", QVariantList{11});
    EXPECT_TRUE(general->hasUsedItemsDictionary());
    EXPECT_EQ(general->usedItemsDictionary().value("KRVUsedLineWidthCodeArray").toList().size(), 1);
    general->clearUsedItemsDictionary();
    // Asked before the next line, because usedItemsDictionary() itself makes a new dictionary; the
    // other way round this would be true.
    EXPECT_FALSE(general->hasUsedItemsDictionary());
    EXPECT_TRUE(general->usedItemsDictionary().isEmpty());
}

// A typed accessor answers its class or nothing: a manager that only calls itself a
// layer manager cannot take the layer manager's place.
TEST(GeneralManager, TypedManagersAreOfTheirClass)
{
    const auto general = KRVGeneralManager::make();
    const auto layers = KRVLayerManager::make();
    layers->setGeneral(general);
    general->setManager(layers);
    EXPECT_EQ(general->layerManager(), layers);
    EXPECT_EQ(general->colorManager(), nullptr);

    general->setManager(named("KRVLayerManager"));
    EXPECT_EQ(general->layerManager(), layers) << "the impostor is refused";
    EXPECT_EQ(general->managerWithName("KRVLayerManager"), layers);

    // The slot is empty this time, and the name alone still does not get the manager in.
    general->setManager(named("KRVColorManager"));
    EXPECT_EQ(general->colorManager(), nullptr);
    EXPECT_FALSE(general->managersDic().contains("KRVColorManager"));
}
