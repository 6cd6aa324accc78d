/*
 * Runs the import action of the hatch and style edit sheets against drawings saved in a temporary
 * folder. The fixture answers both modal steps in place of a user: the file panel gives back
 * chosenPath, and the import list is sorted in descending order, gets rows as its selection and
 * returns 1. A test sets these members, calls importAction() and then reads the managers, the
 * shapes and the recorded alerts. The edit sheets and import lists are shared objects, so content
 * and sort order set on them are put back after use.
 */
#include "../controls/ResourceListSupport.h"

#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "app/KRVImporter.h"
#include "platform/FilePanel.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVGroup.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVHatchItemEditNibController.h"
#include "ui/panels/KRVResourceImportPaletteController.h"
#include "ui/panels/KRVStyleEditNibController.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using resourcelists::ResourceDocument;

namespace {

// The pitch goes to part 0, so a hatch from make() must already have a part. The hatch is told its
// manager here as well as being added to the manager's list.
std::shared_ptr<KRVHatchItem> addHatch(ResourceDocument& doc, const QString& name, double pitch)
{
    const auto hatches = doc.general->hatchManager();
    auto item = KRVHatchItem::make();
    item->setHatchName(name);
    item->hatchPartAtIndex(0)->setHatchPitch(pitch);
    item->setManager(hatches);
    hatches->addHatchItem(item);
    return item;
}

QStringList hatchNames(const KRVGeneralManager& general)
{
    QStringList names;
    for (const auto& item : general.hatchManager()->items())
        names << item->hatchName();
    return names;
}

// Hatches a to d (pitches 1 to 4) saved in a drawing of their own, and the hatch sheet open
// on a second drawing that holds "b" (pitch 9), used by a rectangle and by a grouped one.
struct ResourceImportTest : ::testing::Test {
    // Members are built in the order written: folder comes before the paths made from it, and doc
    // before the rectangles it supplies.
    QTemporaryDir folder;
    QString sourcePath = folder.filePath(QStringLiteral("source.vexo"));
    ResourceDocument doc;
    std::shared_ptr<KRVHatchItem> ownB;
    std::shared_ptr<KRVRectangle> plain = doc.rectangle();
    std::shared_ptr<KRVRectangle> grouped = doc.rectangle();
    KRVHatchItemEditNibController& editor = sharedHatchItemEditNibController();
    QString chosenPath = sourcePath;
    // The lambda reads chosenPath at each call, so a test can still change the path after the
    // fixture is built.
    pf::FilePanelPresenterScope panel{[this](const pf::FilePanel&) { return chosenPath; }};
    // Indexes into the list as sorted, not as saved: with d, c, b, a the rows 0 and 2 pick d and
    // b.
    std::vector<std::size_t> rows = {0, 2};
    int runs = 0;
    KRVImportListRunnerScope runner{[this](KRVResourceImportPaletteController& list) {
        // Counted so that a test can tell an import that stopped before the list from one whose
        // list was run.
        ++runs;
        // The order is set before the selection, because the indexes in rows are meant for the
        // descending list.
        list.setItemOrder(1);
        list.itemsController().setSelectionIndexes(rows);
        return 1;
    }};

    ResourceImportTest()
    {
        {
            // The source document lives in this block alone. When a test imports, it is gone and
            // its hatches have to come from the file.
            ResourceDocument source;
            // Hatches a new document may start with are removed here, and again in doc below, so
            // that the tests can compare the complete list of names.
            source.general->hatchManager()->items().clear();
            // i = 0 gives "a" with pitch 1 and i = 3 gives "d" with pitch 4, so a pitch tells
            // which hatch was copied.
            for (int i = 0; i < 4; ++i)
                addHatch(source, QString(QChar(u'a' + i)), i + 1);
            QString error;
            EXPECT_TRUE(
                source.document->saveToFile(sourcePath, KRVDocument::plistBinaryTypeName(), error))
                << error.toStdString();
        }
        doc.general->hatchManager()->items().clear();
        ownB = addHatch(doc, QStringLiteral("b"), 9);
        // Both rectangles hold the same object, so the tests can compare pointers to see whether a
        // shape kept ownB or took a copy.
        plain->setHatchItem(ownB);
        grouped->setHatchItem(ownB);
        auto group = std::make_shared<KRVGroup>();
        group->addChild(grouped);
        // Only the group is put on the sheet beside plain; grouped can be reached through its
        // parent alone.
        doc.addToSheet({plain, group});
        editor.setContentObject(doc.general->hatchManager());
    }
    ~ResourceImportTest() override
    {
        // The shared editor lets the manager go while doc still exists, since members are
        // destroyed after this body. Order 0 undoes the descending sort for whoever uses the
        // shared list next.
        editor.setContentObject(nullptr);
        KRVResourceImportPaletteController::sharedHatchItemImportPaletteController().setItemOrder(
            0);
    }
};

TEST_F(ResourceImportTest, TheRowsChosenInTheSortedListAreImported)
{
    doc.answer = pf::Alert::FirstButtonReturn + 1; // "Cancle": keep the document's own b
    editor.importAction();
    // Descending: d, c, b, a; rows 1 and 3 are d and b.
    EXPECT_EQ(runs, 1);
    // Two rows were chosen but one alert comes: b is in the document already, d is not.
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_EQ(doc.alerts[0].informativeText,
              "this name b is already contained \n do you change these items");
    EXPECT_EQ(hatchNames(*doc.general), QStringList({"b", "d"}));
    const auto d = doc.general->hatchManager()->hatchItemFromName(QStringLiteral("d"));
    // The imported hatch must belong to the manager that now lists it, not to the one it was read
    // with.
    EXPECT_EQ(d->manager(), doc.general->hatchManager());
    EXPECT_FLOAT_EQ(d->hatchPartAtIndex(0)->hatchPitch(), 4);
    EXPECT_EQ(plain->hatchItem(), ownB);
    EXPECT_FALSE(KRVResourceImportPaletteController::sharedHatchItemImportPaletteController()
                     .importManager())
        << "the list lets the other drawing go";
}

TEST_F(ResourceImportTest, AReplacedHatchLeavesOneEntryAndItsShapesTakeTheCopy)
{
    // Row 2 of d, c, b, a is b alone. The alert's answer is left at its initial value, and here
    // the name clash ends in a replacement.
    rows = {2};
    editor.importAction();
    EXPECT_EQ(hatchNames(*doc.general), QStringList({"b"}));
    const auto copy = doc.general->hatchManager()->items().back();
    // A different object with pitch 2 shows that the source's hatch came in, rather than ownB
    // (pitch 9) being kept or altered.
    EXPECT_NE(copy, ownB);
    EXPECT_FLOAT_EQ(copy->hatchPartAtIndex(0)->hatchPitch(), 2);
    EXPECT_EQ(plain->hatchItem(), copy);
    EXPECT_EQ(grouped->hatchItem(), copy) << "a member of a group uses it too";

    // What the shapes show is what they are saved and reopened with.
    const QString saved = folder.filePath(QStringLiteral("saved.vexo"));
    QString error;
    ASSERT_TRUE(doc.document->saveToFile(saved, KRVDocument::plistBinaryTypeName(), error))
        << error.toStdString();
    const auto reopened = KRVImporter().generalManagerFromURL(saved, QStringLiteral("vexo"), error);
    ASSERT_TRUE(reopened) << error.toStdString();
    const auto shapes = reopened->sectionManager()->items().front()->shapes();
    ASSERT_FALSE(shapes.empty());
    // The loop looks at top-level shapes only and does not enter the group. The count makes sure
    // that it did not pass without checking a single hatch.
    int checked = 0;
    for (const auto& shape : shapes)
        if (shape->hatchItem()) {
            EXPECT_FLOAT_EQ(shape->hatchItem()->hatchPartAtIndex(0)->hatchPitch(), 2);
            ++checked;
        }
    EXPECT_EQ(checked, 1) << "the plain rectangle";
}

TEST_F(ResourceImportTest, AFileThatCannotBeReadIsToldAndNothingIsImported)
{
    chosenPath = folder.filePath(QStringLiteral("broken.vexo"));
    QFile broken(chosenPath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a drawing");
    // Closed before the import so that the text is written out and the import meets a file with
    // content.
    broken.close();
    editor.importAction();
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_TRUE(doc.alerts[0].informativeText.contains(QStringLiteral("broken.vexo")))
        << doc.alerts[0].informativeText.toStdString();
    EXPECT_EQ(hatchNames(*doc.general), QStringList({"b"}));

    chosenPath.clear(); // the open panel cancelled
    editor.importAction();
    EXPECT_EQ(runs, 0);
    // Still the one alert from the broken file: cancelling says nothing.
    EXPECT_EQ(doc.alerts.size(), 1U);
}

TEST_F(ResourceImportTest, AStyleOfAnExistingNameReplacesItAtTheEnd)
{
    // A fresh manager takes the place of the document's own, so that x and y are its only styles
    // and the indexes below are known.
    auto styles = KRVStyleManager::make();
    styles->setGeneral(doc.general);
    doc.general->setManager(styles);
    for (const char* name : {"x", "y"}) {
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto style = std::make_shared<KRVStraightDimensionStyle>();
        style->setDimension(dimension);
        style->setStyleName(QString::fromLatin1(name));
        dimension->setDimensionStyle(style);
        styles->addDimensionWithStyle(dimension);
    }
    // Kept so that the imported x can be told from this one, as both carry the same name.
    const auto ownX = styles->styles()[0];
    // The source drawing's styles: x and y again, as the template gives none here.
    const QString stylesPath = folder.filePath(QStringLiteral("styles.vexo"));
    QString error;
    ASSERT_TRUE(doc.document->saveToFile(stylesPath, KRVDocument::plistBinaryTypeName(), error));
    chosenPath = stylesPath;
    rows = {1}; // descending: y, x
    auto& styleEditor = sharedStyleEditNibController();
    styleEditor.setContentObject(styles);
    styleEditor.importAction();
    // The shared sheet and its list are put back before the checks, because a failing ASSERT
    // leaves the function at once.
    styleEditor.setContentObject(nullptr);
    KRVResourceImportPaletteController::sharedStyleImportPaletteController().setItemOrder(0);

    // The list goes from x, y to y, x: the old x is taken out and the imported one appended, so
    // the count stays 2.
    ASSERT_EQ(styles->stylesCount(), 2);
    EXPECT_EQ(styles->styles()[0]->styleName(), "y");
    EXPECT_EQ(styles->styles()[1]->styleName(), "x");
    EXPECT_NE(styles->styles()[1], ownX);
}

} // namespace
