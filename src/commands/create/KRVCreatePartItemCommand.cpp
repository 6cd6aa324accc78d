/*
 * Turns the selected shapes into a reusable part item and, depending on the panel's mode, keeps,
 * removes or replaces the originals. The panel's answers are collected first, then the item is
 * made from copies, and only after that are the originals touched. The item goes to the manager
 * and the document is marked changed before the mode decides whether a part takes the shapes'
 * place.
 */
#include "commands/create/KRVCreatePartItemCommand.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPart.h"
#include "ui/panels/KRVPartItemCreatePaletteController.h"
#include "view/KRVSelectManager.h"

void KRVCreatePartItemCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    const std::shared_ptr<KRVPartItemManager> manager =
        general ? general->partItemManager() : nullptr;
    if (!manager)
        return;
    auto& panel = KRVPartItemCreatePaletteController::sharedPartItemCreatePaletteController();
    panel.setManager(manager);
    const long code = panel.runModal();
    // Name and mode are read before the manager is detached, and the detaching comes before the
    // Cancel test so that it happens on both outcomes.
    const QString name = panel.title();
    const unsigned long mode = panel.modificationType();
    panel.setManager(nullptr);
    if (code != KRVPartItemCreatePaletteController::okCode || name.isEmpty())
        return;

    // The part draws its shapes as they were drawn, whatever order they were picked in.
    const KRVSelectManager::ShapeList originals = selection->selectedShapesInDrawingOrder();
    // Taken while the originals are still in the drawing; it is where a replacing part will go.
    // Shapes whose bounds begin at (20, 30) give a part with position x = 20 and y = 30.
    const KRVPoint origin = KRVGeneralManager::realBoundsForShapes(originals).origin;
    const auto item = KRVPartItem::makeWithCopiesOfShapes(name, manager, originals);
    // Every mode but keeping removes the originals, replacement included. The copies already exist
    // by now, and the selection is cleared so that it holds none of the removed shapes.
    if (mode != KRVPartItemCreatePaletteController::keepShapes) {
        removeShapes(originals);
        selection->clearSelectedShapes();
    }
    manager->addPartItem(item);
    // The new item is a change of the drawing to be saved, also when no shape changed with it
    // (no undo step tells the document then): closing would otherwise lose it unasked.
    if (const std::shared_ptr<KRVDocument> document = general->document())
        document->updateChangeCount(pf::UndoManager::Change::Done);
    if (mode == KRVPartItemCreatePaletteController::keepShapes ||
        mode == KRVPartItemCreatePaletteController::removeShapes)
        return;
    const auto part =
        std::dynamic_pointer_cast<KRVPart>(createShapeFromClassName(KRVPart::className(), view));
    if (!part)
        return;
    // The part gets its item and position first, because makeRealBounds has to work from both.
    part->setPartItem(item);
    part->setPosition_x(origin.x);
    part->setPosition_y(origin.y);
    part->makeRealBounds();
    part->setShapeCondition(KRVShapeConditionNormal);
    setUpShapes({part}, view);
    selection->replaceSelectedShapes({part});
}
