/*
 * Supplies the document, shapes and sheet handling that tests of the search sheet build on.
 * SearchDocument opens an untitled document and puts shapes on its current section;
 * SearchSheetTest adds the shared palette, opens it on that section and sets up its first row.
 * When a test ends, the fixture's destructor runs before that of its SearchDocument base, so the
 * palette lets the section go before the document closes.
 */
#pragma once

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/panels/KRVEditSheets.h"
#include "ui/panels/KRVPredicateEditor.h"
#include "ui/panels/KRVPredicatePaletteController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace searchsheet {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// An untitled document with its window built and a second layer "B".
struct SearchDocument {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVDrawingView* view = nullptr;
    std::shared_ptr<KRVSectionItem> section;
    std::shared_ptr<KRVLayerItem> layerA;
    std::shared_ptr<KRVLayerItem> layerB;

    SearchDocument()
    {
        // Called for its effect: the window is built here, before the current view is asked for.
        document->drawWindowController()->window();
        view = document->drawWindowController()->currentView();
        section = view->sectionItem();
        const auto layers = document->generalManager()->layerManager();
        // Read before B is added, so layerA is the layer a new document starts on.
        layerA = layers->currentLayerItem();
        layerB = KRVLayerItem::makeWithName(QStringLiteral("B"), layers);
        layers->addLayerItem(layerB);
    }
    ~SearchDocument()
    {
        // The selection is emptied while the view still exists, and the change count is cleared so
        // that close() meets an unedited document.
        view->selectManager()->clearSelectedShapes();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }

    // Puts a shape on the section: add(5, 10, 20) makes a rectangle at x 5, y 0, 10 wide and 20
    // high. With no layer given it goes on layerA. The undo history is emptied at the end, so a
    // test must add its shapes before the steps it wants to undo.
    template <class Shape = KRVRectangle>
    std::shared_ptr<Shape> add(double x, double width, double height,
                               const std::shared_ptr<KRVLayerItem>& layer = nullptr)
    {
        auto shape = std::make_shared<Shape>();
        shape->setRectangle({{x, 0, 0}, {width, height}});
        shape->setSectionItem(section);
        shape->setLayerItem(layer ? layer : layerA);
        shape->makeRealBounds();
        section->addShapes({shape});
        document->undoManager()->removeAllActions();
        return shape;
    }
};

// A search document and the shared search sheet, which is put back as a user would find it at
// first (one fresh row, all, target 0) after each test.
struct SearchSheetTest : ::testing::Test, SearchDocument {
    KRVPredicatePaletteController& palette = sharedPredicatePaletteController();
    // Empty until a sheet ends. open() does not reset it, so after a second open() it still holds
    // the earlier code.
    std::optional<int> returnCode;

    ~SearchSheetTest() override
    {
        // A sheet left running is ended while the fixture still exists, as its completion handler
        // writes to returnCode.
        if (palette.isSheetRunning())
            palette.buttonAction(KRVPredicatePaletteController::Button::Cancel);
        palette.orderOut();
        palette.setContentObject(nullptr);
        palette.setSelectTargetTag(0);
        palette.clearEditorRows();
        palette.predicateEditor().setCompound(KRVSearchPredicate::Compound::All);
    }

    KRVPredicateEditor& editor() { return palette.predicateEditor(); }
    KRVSelectManager& selection() { return *view->selectManager(); }

    void select(const ShapeList& shapes)
    {
        selection().clearSelectedShapes();
        selection().replaceSelectedShapes(shapes);
    }
    // A selection manager without a list counts as an empty selection.
    ShapeList selected() { return selection().selectedShapes().value_or(ShapeList()); }
    // Compares without regard to order: the copies are sorted by address. Repeats still count, so
    // {a, a, b} differs from {a, b}.
    static bool sameShapes(ShapeList a, ShapeList b)
    {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    }

    // The sheet opened on the document's section, as the search tool opens it.
    void open()
    {
        palette.setContentObject(section);
        palette.beginSheet(nullptr, [this](int code) { returnCode = code; });
    }
    // Chooses the value of a pop-up by its data, as the user does.
    static void choose(QComboBox& popUp, const QVariant& data)
    {
        // findData() gives -1 for data that is not in the list; the check stops here instead of
        // clearing the pop-up. It leaves only this helper, and the calling test goes on.
        const int index = popUp.findData(data);
        ASSERT_GE(index, 0) << data.toString().toStdString();
        popUp.setCurrentIndex(index);
    }
    // Row 0 searches the kind.
    void searchKind(const char* kind)
    {
        // The key comes first, because the row's value control is fetched for the key it then has.
        editor().setKey(0, QStringLiteral("typeOfShape"));
        auto* popUp = qobject_cast<QComboBox*>(&editor().valueControl(0));
        ASSERT_NE(popUp, nullptr);
        choose(*popUp, QString::fromLatin1(kind));
    }
    QString count() { return palette.selectedCountLabel().text(); }
};

} // namespace searchsheet
