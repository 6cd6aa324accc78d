// Saving a copy in another form, exporting and printing only read the drawing: its records in
// both stored forms, the tables a write makes for its file, the window's title and the undo
// steps are as they were before.

#include "ScriptingSupport.h"
#include "WindowedDocument.h"

#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "platform/UndoManager.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVFontManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVDrawWindow.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using D = KRVScriptDescriptor;

// What the drawing holds that a write or a print must not change.
struct Kept {
    QByteArray propertyList;
    QByteArray keyed;
    QList<pf::Color> userColours;
    std::optional<std::vector<KRVFontNameEntry>> fontMapping;
    QString title;
    bool edited = false;
    bool canUndo = false;
};

// An untitled drawing in its window: a group without a name of two rectangles in a colour of
// its own, one of them filled, and a text; saved, so that nothing is to be saved or undone.
struct Drawing : ScriptRunner {
    WindowedDocument windowed;
    KRVDocument& document = *windowed.document;
    std::shared_ptr<KRVGroup> group = std::make_shared<KRVGroup>();

    Drawing()
    {
        KRVGeneralManager& general = *document.generalManager();
        std::shared_ptr<KRVSectionItem> sheet;
        for (const auto& section : general.sectionManager()->items())
            if (section != general.sectionManager()->layoutSectionItem())
                sheet = section;
        const pf::UndoRegistrationPause pause(document.undoManager());
        const pf::Color own(0.2, 0.4, 0.6);
        for (const KRVRect r : {KRVRect{{0, 0, 0}, {40, 20}}, KRVRect{{50, 0, 0}, {40, 20}}}) {
            auto rectangle = std::make_shared<KRVRectangle>();
            rectangle->setRectangle(r);
            rectangle->setStrokeColor(own);
            group->addChild(rectangle);
        }
        group->children().front()->setFillColor(own);
        auto text = std::make_shared<KRVLetter>();
        text->setLine(QStringLiteral("cabinet"));
        text->setFontName(QStringLiteral("Osaka"));
        text->setOrigin({10, 40, 0});
        for (const std::shared_ptr<KRVShape> shape :
             {std::shared_ptr<KRVShape>(group), std::shared_ptr<KRVShape>(text)}) {
            shape->setSectionItem(sheet);
            shape->setLayerItem(general.layerManager()->currentLayerItem());
            shape->makeRealBounds();
            sheet->addShapes({shape});
        }
        document.updateChangeCount(pf::UndoManager::Change::Cleared);
    }

    QByteArray written(const QString& type)
    {
        QString error;
        const QByteArray data = document.dataOfType(type, error);
        EXPECT_FALSE(data.isEmpty()) << error.toStdString();
        return data;
    }

    Kept kept()
    {
        Kept now;
        now.propertyList = written(KRVDocument::plistBinaryTypeName());
        now.keyed = written(KRVDocument::codingTypeName());
        const KRVGeneralManager& general = *document.generalManager();
        now.userColours = general.colorManager()->userColors();
        if (const auto fonts = general.fontManager())
            now.fontMapping = fonts->fontNameDics();
        now.title = windowed.window().windowTitle();
        now.edited = document.isDocumentEdited();
        now.canUndo = document.undoManager()->canUndo();
        return now;
    }
};

void expectKept(const Kept& before, const Kept& after)
{
    EXPECT_TRUE(before.propertyList == after.propertyList) << "the property-list form differs";
    EXPECT_TRUE(before.keyed == after.keyed) << "the keyed form differs";
    EXPECT_TRUE(before.userColours == after.userColours) << "the colour list differs";
    EXPECT_TRUE(before.fontMapping == after.fontMapping) << "the font-name mapping differs";
    EXPECT_EQ(before.title.toStdString(), after.title.toStdString());
    EXPECT_EQ(before.edited, after.edited);
    EXPECT_EQ(before.canUndo, after.canUndo);
}

} // namespace

// The fault: a copy saved as SFC named the group "group-0" and made the drawing a font-name
// mapping it then kept, and a script's print left its job in the drawing's print settings,
// marked changed.
TEST(ReadOnlyWrites, CopiesExportsAndPrintsLeaveTheDrawingAsItWas)
{
    struct Road {
        const char* name;
        std::function<void(Drawing&, const QString& folder)> take;
    };
    const auto saveAs = [](KRVFourCharCode code, const char* file) {
        return [code, file](Drawing& d, const QString& folder) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(file);
            d.run(QStringLiteral("save"), d.ref(QStringLiteral("documents[1]")),
                  {{QStringLiteral("File"), D::text(path)},
                   {QStringLiteral("FileType"), D::enumerated(code)}});
            EXPECT_EQ(d.errorNumber, 0) << d.errorText.toStdString();
            EXPECT_TRUE(QFile::exists(path));
        };
    };
    const Road roads[] = {
        {"a copy as SFC", saveAs(KRVMakeFourCharCode("SFC "), "copy.sfc")},
        {"a copy as Part 21", saveAs(KRVMakeFourCharCode("P21 "), "copy.p21")},
        {"a copy as a drawing", saveAs(KRVMakeFourCharCode("VEXO"), "copy.vexo")},
        {"an SVG export",
         [](Drawing& d, const QString&) {
             KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
             if (delegate.applicationDefault().isEmpty())
                 delegate.initAppDefault();
             QString losses, error;
             EXPECT_FALSE(d.document.archiveToDataInSVGType(losses, error).isEmpty())
                 << error.toStdString();
         }},
        {"a script's print to a PDF file",
         [](Drawing& d, const QString& folder) {
             const QString pdf = folder + QStringLiteral("/printed.pdf");
             d.run(QStringLiteral("print"), d.ref(QStringLiteral("documents[1]")),
                   {{QStringLiteral("PrintSettings"),
                     D::record(
                         {{KRVMakeFourCharCode("pJob"), D::text(QStringLiteral("NSPrintSaveJob"))},
                          {KRVMakeFourCharCode("pURL"), D::text(pdf)}})}});
             EXPECT_EQ(d.errorNumber, 0) << d.errorText.toStdString();
             EXPECT_TRUE(QFile::exists(pdf));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Drawing d;
        QTemporaryDir folder;
        const Kept before = d.kept();
        road.take(d, folder.path());
        expectKept(before, d.kept());
        EXPECT_EQ(d.group->groupName(), QString());
        // Twice: the second road finds the drawing as the first did.
        road.take(d, folder.path());
        expectKept(before, d.kept());
    }
}
