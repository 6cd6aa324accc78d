/*
 * Checks that an importer reads the resources of a saved drawing without altering an open
 * document, refuses files that give none, and remembers the folder its open panel was left in. One
 * helper builds a drawing with a hatch and a placed part, and a fixture saves it in two native and
 * two SXF forms to a temporary folder. The first two tests import those files, or bytes cut or
 * mismatched from them. Scoped handlers answer alerts, the SXF information palette and the file
 * panel, so the tests run without a user.
 */
#include "DocumentFileSupport.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "app/KRVImporter.h"
#include "platform/Alert.h"
#include "platform/FilePanel.h"
#include "platform/KeyedArchiver.h"
#include "platform/PropertyList.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVPart.h"
#include "shapes/KRVRectangle.h"
#include "support/UserDefaultsGuard.h"
#include "ui/palettes/KRVModalPaletteController.h"
#include "ui/palettes/KRVSXFFileInfomationPaletteController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A drawing from the new-document template with a hatch "mine" and a part item "bolt".
std::shared_ptr<KRVDocument> sourceDocument()
{
    const std::shared_ptr<KRVDocument> document = openedDocument();
    const std::shared_ptr<KRVGeneralManager> general = document->generalManager();
    auto hatch = std::make_shared<KRVHatchItem>();
    hatch->setHatchName(QStringLiteral("mine"));
    general->hatchManager()->items().push_back(hatch);
    auto bolt = std::make_shared<KRVPartItem>();
    bolt->setPartName(QStringLiteral("bolt"));
    auto head = std::make_shared<KRVRectangle>();
    head->setRectangle({{0, 0, 0}, {6, 4}});
    // The new-document template has to supply layer "0"; the placed part below takes its layer
    // from this rectangle, so both share one layer item.
    head->setLayerItem(general->layerManager()->layerItemFromName(QStringLiteral("0")));
    bolt->addShape(head);
    general->partItemManager()->addPartItem(bolt);
    // Placed on the sheet: an SXF file carries the figures its drawing uses.
    auto part = std::make_shared<KRVPart>();
    part->setPartItem(bolt);
    part->setLayerItem(head->layerItem());
    general->sectionManager()->sectionItemFromName(QStringLiteral("section1"))->addShapes({part});
    return document;
}

// Imported resources are separate objects from the source's, so the tests look for them by name.
QStringList hatchNames(const KRVGeneralManager& general)
{
    QStringList names;
    for (const auto& hatch : general.hatchManager()->items())
        names << hatch->hatchName();
    return names;
}

QStringList partNames(const KRVGeneralManager& general)
{
    QStringList names;
    for (const auto& item : general.partItemManager()->items())
        names << item->partName();
    return names;
}

// The drawing saved in every form the importer reads, in one folder.
struct SavedSource {
    // Members initialize in declaration order: the folder must exist before the paths are formed,
    // and the source before the constructor body saves it. Destruction runs in reverse, so the
    // files outlast the document.
    QTemporaryDir folder;
    tralm::test::UserDefaultsGuard guard;
    std::shared_ptr<KRVDocument> source = sourceDocument();
    QString vexo = folder.filePath(QStringLiteral("source.vexo"));
    QString vebu = folder.filePath(QStringLiteral("source.vebu"));
    QString sfc = folder.filePath(QStringLiteral("source.sfc"));
    QString p21 = folder.filePath(QStringLiteral("source.p21"));

    // A member rather than a local of the constructor, so it also answers alerts raised by imports
    // a test runs after the saves.
    pf::AlertPresenterScope noAlert{[](const pf::Alert&) { return pf::Alert::FirstButtonReturn; }};

    SavedSource()
    {
        // Lives only for the saves. The cast is unchecked, so the SXF information palette must be
        // the only modal palette that saving runs.
        const KRVModalPaletteController::ModalRunnerScope runner{[](KRVModalPaletteController& p) {
            auto& palette = static_cast<KRVSXFFileInfomationPaletteController&>(p);
            palette.authorField().setText(QStringLiteral("Ann"));
            palette.organizationField().setText(QStringLiteral("Works"));
            // click() calls the button's handlers at once, so both fields must be filled before
            // it.
            palette.okButton().click();
        }};
        const std::pair<QString, QString> saves[] = {{vexo, KRVDocument::plistBinaryTypeName()},
                                                     {vebu, KRVDocument::codingTypeName()},
                                                     {sfc, QStringLiteral("SFC")},
                                                     {p21, QStringLiteral("P21")}};
        for (const auto& [path, type] : saves) {
            QString error;
            // Non-fatal because gtest's fatal assertions cannot be used in a constructor; a failed
            // save is reported and the remaining forms are still written.
            EXPECT_TRUE(source->saveToFile(path, type, error)) << error.toStdString();
        }
    }
};

} // namespace

TEST(Importer, EachFormGivesItsResourcesAndTouchesNoDocument)
{
    SavedSource saved;
    // The document that asks, the application's current one.
    const std::shared_ptr<KRVDocument> asking = sourceDocument();
    // With its own "mine" removed, a hatch that an import leaked into this document would make the
    // list non-empty.
    asking->generalManager()->hatchManager()->items().clear();
    KRVDocumentController::sharedDocumentController().setCurrentDocument(asking);
    const auto askingValues = asking->documentValuesDic();
    const QString upper = saved.folder.filePath(QStringLiteral("upper.VEXO"));
    ASSERT_TRUE(QFile::copy(saved.vexo, upper));
    const QByteArray fileBefore = fileBytes(saved.vexo);

    struct Row {
        const char* name;
        QString path;
        QString type;
        // False only skips the hatch check for the SXF rows; it does not demand that the hatch is
        // absent.
        bool hatches;
    };
    // The capitals rows differ: the property list has both suffix and type in capitals, while the
    // SFC row keeps the lower-case path and varies the type alone.
    const Row rows[] = {
        {"property list", saved.vexo, QStringLiteral("vexo"), true},
        {"property list in capitals", upper, QStringLiteral("VEXO"), true},
        {"keyed archive", saved.vebu, QStringLiteral("vebu"), true},
        {"SFC", saved.sfc, QStringLiteral("sfc"), false},
        {"SFC in capitals", saved.sfc, QStringLiteral("SFC"), false},
        {"Part 21", saved.p21, QStringLiteral("p21"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto general = KRVImporter().generalManagerFromURL(row.path, row.type, error);
        ASSERT_TRUE(general) << error.toStdString();
        // The resources must stand alone, tied to neither a document nor a window.
        EXPECT_FALSE(general->document());
        EXPECT_FALSE(general->drawWindowController());
        EXPECT_TRUE(partNames(*general).contains(QStringLiteral("bolt")))
            << partNames(*general).join(u',').toStdString();
        if (row.hatches) {
            EXPECT_TRUE(hatchNames(*general).contains(QStringLiteral("mine")));
        }
        // Checked inside the loop, so a change to the asking document is reported under the form
        // that caused it.
        EXPECT_TRUE(asking->generalManager()->hatchManager()->items().empty());
        EXPECT_EQ(asking->documentValuesDic(), askingValues);
    }
    EXPECT_EQ(fileBytes(saved.vexo), fileBefore);
    // The controller is shared by the whole process, so later tests must not find this test's
    // document as the current one.
    KRVDocumentController::sharedDocumentController().setCurrentDocument(nullptr);
}

// The fault: what could not be read came back as an empty drawing, or as the template's
// resources alone, and the editor showed nothing without saying why.
TEST(Importer, WhatGivesNoResourcesIsRefusedWithTheReason)
{
    SavedSource saved;
    QTemporaryDir folder;
    QString error;
    // A well-formed list holding an empty dictionary and empty data: parsing succeeds, so the
    // refusal has to come from the missing content.
    const QByteArray noManagers = pf::PropertyList::write(
        QVariant(QVariantList{QVariantMap(), QByteArray()}), pf::PropertyListFormat::Binary, error);
    // Likewise a complete archive, with a single string under one key and no drawing.
    const QByteArray noDrawing = [] {
        pf::KeyedArchiver archiver;
        archiver.encodeObject(QVariant(QStringLiteral("0.98")), QStringLiteral("Dc_vn"));
        return archiver.finishEncoding();
    }();
    const QByteArray sfc = fileBytes(saved.sfc);
    struct Row {
        const char* name;
        QString file;
        QByteArray bytes;
        QString type;
    };
    // The SFC bytes serve twice: cut to half, rounded down (1001 bytes would leave 500), and whole
    // but declared as Part 21. An empty file name means nothing is written and the path names a
    // file that does not exist.
    const Row rows[] = {
        {"a property list without managers", "a.vexo", noManagers, "vexo"},
        {"a keyed archive without a drawing", "b.vebu", noDrawing, "vebu"},
        {"bytes that are no property list", "c.vexo", "plain text", "vexo"},
        {"a truncated SFC file", "d.sfc", sfc.left(sfc.size() / 2), "sfc"},
        {"an SFC file read as Part 21", "e.p21", sfc, "p21"},
        {"a missing file", "", QByteArray(), "sfc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = row.file.isEmpty() ? folder.filePath(QStringLiteral("none.sfc"))
                                                : writeFile(folder, row.file, row.bytes);
        EXPECT_FALSE(KRVImporter().generalManagerFromURL(path, row.type, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Importer, ThePanelStartsAtHomeAndRemembersWhereItWasLeft)
{
    std::vector<QString> startedIn;
    // Captured by reference, so assigning it later changes what the next panel returns; while
    // empty, the panel counts as cancelled.
    QString chosen;
    const pf::FilePanelPresenterScope panel{[&](const pf::FilePanel& shown) {
        startedIn.push_back(shown.directory);
        EXPECT_EQ(shown.kind, pf::FilePanel::Kind::Open);
        EXPECT_TRUE(shown.nameFilters.contains(QStringLiteral("*.p21")));
        // Reported before returning, whatever the choice, so a cancelled panel also tells the
        // importer where it was left.
        shown.closedDirectory = QStringLiteral("/where/the/user/went");
        return chosen;
    }};
    const QStringList types = {QStringLiteral("vexo"), QStringLiteral("p21")};
    KRVImporter importer;
    EXPECT_TRUE(importer.runOpenPanel(types).isEmpty());
    EXPECT_EQ(importer.cachedURL(), QStringLiteral("/where/the/user/went"));
    chosen = QStringLiteral("/where/the/user/went/plan.p21");
    EXPECT_EQ(importer.runOpenPanel(types), chosen);
    // A fresh importer starts at home again, since the remembered folder belongs to the instance.
    // The three runs therefore start at home, in the folder left by the first, and at home.
    KRVImporter().runOpenPanel(types);
    EXPECT_EQ(startedIn,
              std::vector<QString>(
                  {QDir::homePath(), QStringLiteral("/where/the/user/went"), QDir::homePath()}));
}
