/*
 * Exercises the list controller that comes with a ResourceDocument on hatches, styles, gradients
 * and line widths. A test first chooses what the controller works on, through doc.edit or by
 * setting doc.palette.manager, then adds, removes, selects, sorts or writes values through the
 * controller. The outcome is read back from the managers and items themselves, and from the
 * document's edited state and change count. The last test drives a KRVObjectController through the
 * same palette, with its objects set directly instead of coming from a list.
 */
#include "ResourceListSupport.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVStyleManager.h"
#include "ui/controls/KRVObjectController.h"

#include <gtest/gtest.h>

#include <string>

using resourcelists::ResourceDocument;

namespace {

// Begins with an empty hatch manager as the list being edited; tests of other resources switch the
// manager in their own body.
struct ArrayControllerTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVHatchManager> hatches = KRVHatchManager::make();

    ArrayControllerTest()
    {
        // The link runs both ways, from the manager to the document's general object and back, and
        // both ends are set before editing starts.
        hatches->setGeneral(doc.general);
        doc.general->setManager(hatches);
        doc.edit(hatches);
    }
    // Goes straight to the manager rather than through the controller's add, so the test and not
    // the controller decides the name.
    void addHatch(const QString& name)
    {
        auto item = KRVHatchItem::make();
        item->setHatchName(name);
        hatches->addHatchItem(item);
    }
    // The item belongs to no manager. Tests hand such loose items to the controller as content, so
    // the widths already in the document play no part.
    std::shared_ptr<KRVLineWidthItem> width(double mm)
    {
        auto item = std::make_shared<KRVLineWidthItem>();
        item->setLineWidth(mm);
        return item;
    }
};

TEST_F(ArrayControllerTest, NewNamesTakeTheFirstFreeOne)
{
    struct Case {
        const char* name;
        std::vector<QString> taken;
        QString expected;
    };
    // The bare name is tried first, then the suffixes from 1 upward. With untitled and untitled-2
    // taken the answer is untitled-1, not untitled-3, so the search fills gaps instead of counting
    // on from the highest number.
    const std::vector<Case> cases = {
        {"empty list", {}, QStringLiteral("untitled")},
        {"base taken", {QStringLiteral("untitled")}, QStringLiteral("untitled-1")},
        {"gap in the numbers",
         {QStringLiteral("untitled"), QStringLiteral("untitled-2")},
         QStringLiteral("untitled-1")},
        {"freed base comes first", {QStringLiteral("untitled-1")}, QStringLiteral("untitled")},
        {"names compared exactly", {QStringLiteral("Untitled")}, QStringLiteral("untitled")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves the whole loop, so the names of the preceding case must go before the
        // next ones are added.
        hatches->items().clear();
        for (const QString& name : c.taken)
            addHatch(name);
        EXPECT_EQ(doc.controller.newHatchName(), c.expected);
    }
}

TEST_F(ArrayControllerTest, AddedHatchHasOnePartOfTheDocumentsFirstWidthAndDash)
{
    // Takes the base name, so the hatch made by add has to come out as untitled-1.
    addHatch(QStringLiteral("untitled"));
    doc.controller.add();
    ASSERT_EQ(hatches->items().size(), 2U);
    const auto added = hatches->items().back();
    EXPECT_EQ(added->hatchName(), QStringLiteral("untitled-1"));
    EXPECT_EQ(added->manager(), hatches);
    ASSERT_EQ(added->hatchParts().size(), 1U);
    const auto widths = doc.general->lineWidthManager();
    const auto dashes = doc.general->dashManager();
    ASSERT_TRUE(widths && dashes);
    // Both lookups must find something first: two null pointers would compare equal below and the
    // test would pass without any width or dash.
    ASSERT_TRUE(widths->lineWidthItemFromSxfCode(1) && dashes->dashItemFromSxfCode(1));
    EXPECT_EQ(added->hatchParts()[0]->lineWidthItem(), widths->lineWidthItemFromSxfCode(1));
    EXPECT_EQ(added->hatchParts()[0]->dashItem(), dashes->dashItemFromSxfCode(1));
    EXPECT_EQ(doc.controller.selectedObject(), pf::ObjectPointer(added));
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

TEST_F(ArrayControllerTest, AddedStyleIsADimensionCarryingANamedStyle)
{
    const auto styles = doc.general->styleManager();
    ASSERT_TRUE(styles);
    doc.edit(styles);
    // The count is compared with its value before the add, so the test does not depend on how many
    // styles a document starts with.
    const std::size_t before = styles->styles().size();
    doc.controller.add();
    ASSERT_EQ(styles->styles().size(), before + 1);
    const auto entry = styles->styles().back();
    const auto style = entry->styleAs<KRVDimensionStyle>();
    ASSERT_TRUE(style);
    // The list holds dimensions; the style hangs from the dimension and must point back to the
    // same entry.
    EXPECT_EQ(style->dimension(), entry);
    // Works out the expected name after the fact. The added style's own name is treated as free,
    // so the search must stop at exactly that name if it was the first free one when the style was
    // added.
    EXPECT_EQ(style->styleName(), doc.controller.firstFreeName([&](const QString& name) {
        return name != style->styleName() && styles->dimensionWithStyleFromName(name);
    }));
    // The added style now occupies its name, so a name asked for next must not match any
    // dimension's style.
    EXPECT_FALSE(styles->dimensionWithStyleFromName(doc.controller.newStyleName()));
}

TEST_F(ArrayControllerTest, TheLastStyleAndTheLastGradientStay)
{
    const auto styles = doc.general->styleManager();
    doc.edit(styles);
    // Ends only because every remove takes one style away while more than one is left; a removal
    // refused too early would keep this loop running.
    while (styles->styles().size() > 1) {
        doc.controller.setSelectionIndex(0);
        doc.controller.remove();
    }
    // One style is left here, and the same two calls that removed the others must now change
    // nothing.
    doc.controller.setSelectionIndex(0);
    doc.controller.remove();
    EXPECT_EQ(styles->styles().size(), 1U);

    const auto gradients = std::make_shared<KRVGradientManager>();
    gradients->addGradient(KRVGradient::make());
    doc.palette.manager = gradients;
    // The list has to come from the gradient manager just set, so the controller is bound again.
    // Tests that call setContent supply the list themselves and skip this step.
    doc.controller.bindContentToEditManager();
    doc.controller.setSelectionIndex(0);
    doc.controller.remove();
    EXPECT_EQ(gradients->items().size(), 1U);
    // Refusing the removal must not block later edits: the same controller still adds, taking the
    // list from one gradient to two.
    doc.controller.add();
    EXPECT_EQ(gradients->items().size(), 2U);
    // Removing the last entry is refused silently, without an alert for the user.
    EXPECT_TRUE(doc.alerts.empty());
}

TEST_F(ArrayControllerTest, CopiesAreArrangedSortedAndSelectedByIndex)
{
    doc.palette.manager = std::shared_ptr<KRVManager>(doc.general->lineWidthManager());
    const auto thin = width(0.13), thick = width(1.0), mid = width(0.5);
    doc.controller.setContent({thin, thick, mid});
    // Three objects have indexes 0 to 2, so 7 is dropped without an error and only thin and mid
    // are selected.
    doc.controller.setSelectionIndexes({0, 2, 7});
    EXPECT_EQ(doc.controller.selectedObjects(), (KRVArrayController::Objects{thin, mid}));

    // The false asks for descending order: 1.0, 0.5, 0.13. Thin moves from index 0 to 2 and mid
    // from 2 to 1, so the selected indexes change from 0 and 2 to 1 and 2 while the selected
    // objects stay the same.
    doc.controller.setSortDescriptor(QStringLiteral("lineWidth"), false);
    EXPECT_EQ(doc.controller.arrangedObjects(), (KRVArrayController::Objects{thick, mid, thin}));
    EXPECT_EQ(doc.controller.selectionIndexes(), (std::vector<std::size_t>{1, 2}))
        << "the selection follows its objects";

    auto named = [](const char* name) {
        auto item = KRVHatchItem::make();
        item->setHatchName(QString::fromLatin1(name));
        return item;
    };
    const auto b = named("b"), c = named("C"), a = named("a");
    doc.controller.setContent({b, c, a});
    // Without a second argument the order is ascending. Comparing character codes would put the
    // capital first and give C, a, b.
    doc.controller.setSortDescriptor(QStringLiteral("hatchName"));
    EXPECT_EQ(doc.controller.arrangedObjects(), (KRVArrayController::Objects{a, b, c}))
        << "texts sort without regard to case";
}

TEST_F(ArrayControllerTest, EditsGoToTheEntriesAndMarkTheDocumentOnly)
{
    doc.palette.manager = std::shared_ptr<KRVManager>(doc.general->lineWidthManager());
    const auto a = width(0.25), b = width(0.35);
    doc.controller.setContent({a, b});
    // Column 0 of the table model now stands for lineWidth; setData below depends on this mapping.
    doc.controller.setColumnKeys({QStringLiteral("lineWidth")});
    int told = 0;
    doc.controller.addObserverForKeyPath(this, QStringLiteral("selection.lineWidth"),
                                         [&](const QString&) { ++told; });
    // Noted before any edit and compared at the end, so the test does not assume that the undo
    // stack starts empty.
    const bool couldUndo = doc.document->undoManager()->canUndo();

    // Row 1 is b, so a keeps 0.25. The edit goes into the item itself and counts as one change of
    // the document.
    EXPECT_TRUE(doc.controller.setData(doc.controller.index(1, 0), 0.7));
    EXPECT_DOUBLE_EQ(b->lineWidth(), 0.7);
    EXPECT_EQ(doc.document->changeCount(), 1);

    // The widths are now 0.25 and 0.7, so the key path yields a marker instead of a number.
    doc.controller.setSelectionIndexes({0, 1});
    EXPECT_EQ(doc.controller.valueForKeyPath(QStringLiteral("selection.lineWidth"))
                  .value<KRVSelectionMarker>(),
              KRVSelectionMarker::MultipleValues);
    // Discards the calls caused by the edit and the selection above, so that only the next write
    // is counted.
    told = 0;
    // One write reaches both objects but tells the observer once and raises the change count by
    // one, from 1 to 2, not once per object.
    doc.controller.setValueForKeyPath(0.5, QStringLiteral("selection.lineWidth"));
    EXPECT_DOUBLE_EQ(a->lineWidth(), 0.5);
    EXPECT_DOUBLE_EQ(b->lineWidth(), 0.5);
    EXPECT_EQ(doc.controller.valueForKeyPath(QStringLiteral("selection.lineWidth")).toDouble(),
              0.5);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(doc.document->changeCount(), 2);
    EXPECT_EQ(doc.document->undoManager()->canUndo(), couldUndo) << "no undo registered";
    // The handler refers to the local counter, while the controller outlives this function, so it
    // must be taken off before the counter goes.
    doc.controller.removeObserverForKeyPath(this, QStringLiteral("selection.lineWidth"));
}

TEST_F(ArrayControllerTest, WithoutADocumentNothingIsMarked)
{
    const auto gradients = std::make_shared<KRVGradientManager>();
    doc.palette.manager = gradients;
    const auto gradient = KRVGradient::make();
    doc.controller.setContent({gradient});
    doc.controller.setSelectionIndex(0);
    // The application's gradients reach the current document, if any; a palette controller
    // that reaches none marks nothing and does not fail.
    resourcelists::Palette nowhere;
    doc.controller.setPaletteController(&nowhere);
    doc.controller.setValueForKeyPath(2, QStringLiteral("selection.gradientType"));
    EXPECT_FALSE(doc.document->isDocumentEdited());
}

TEST_F(ArrayControllerTest, ObjectControllerWritesItsObjectsAndMarksTheDocument)
{
    KRVObjectController controller;
    controller.setPaletteController(&doc.palette);
    // The two widths are equal, so the selection reads as the plain number 0.25; different ones
    // would give the MultipleValues marker, as in the list controller.
    const auto a = width(0.25), b = width(0.25);
    controller.setSelectedObjects({a, b});
    EXPECT_DOUBLE_EQ(controller.valueForKeyPath(QStringLiteral("selection.lineWidth")).toDouble(),
                     0.25);
    // Both items are written, yet the document counts a single change.
    controller.setValueForKeyPath(1.4, QStringLiteral("selection.lineWidth"));
    EXPECT_DOUBLE_EQ(a->lineWidth(), 1.4);
    EXPECT_DOUBLE_EQ(b->lineWidth(), 1.4);
    EXPECT_EQ(doc.document->changeCount(), 1);

    // An empty selection has a marker of its own, and a write to it is accepted without effect:
    // the change count stays at 1.
    controller.setSelectedObjects({});
    EXPECT_EQ(controller.valueForKeyPath(QStringLiteral("selection.lineWidth"))
                  .value<KRVSelectionMarker>(),
              KRVSelectionMarker::NoSelection);
    controller.setValueForKeyPath(2.0, QStringLiteral("selection.lineWidth"));
    EXPECT_EQ(doc.document->changeCount(), 1) << "no object, no edit";
}

} // namespace
