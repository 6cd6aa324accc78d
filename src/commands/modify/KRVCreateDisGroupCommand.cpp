/*
 * Replaces selected groups by free copies of their children. The action collects the copies of all
 * groups in one list through disGroup, removing each group as it goes, then inserts the list and
 * selects it. Undo registration is paused only inside disGroup, so the removal and the insertion
 * happen outside the pause.
 */
#include "commands/modify/KRVCreateDisGroupCommand.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

#include <typeinfo>

KRVCreateDisGroupCommand::KRVCreateDisGroupCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateDisGroupCommand::disGroup(const KRVGroup& group,
                                        std::vector<std::shared_ptr<KRVShape>>& list,
                                        KRVDrawingView* view)
{
    // The view's section decides which document's layers and undo manager are used; the command's
    // own document serves when there is no section.
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    const std::shared_ptr<KRVDocument> owner = section ? section->document() : document();
    const std::shared_ptr<KRVGeneralManager> general = owner ? owner->generalManager() : nullptr;
    const std::shared_ptr<KRVLayerManager> layers = general ? general->layerManager() : nullptr;
    // The copies are new shapes: only their insertion is undoable.
    const pf::UndoRegistrationPause pause(owner ? owner->undoManager() : nullptr);
    // A child that is itself a group is copied whole and stays a group.
    for (const std::shared_ptr<KRVShape>& child : group.children()) {
        const std::shared_ptr<KRVShape> free = child ? child->copy() : nullptr;
        if (!free)
            break;
        std::shared_ptr<KRVLayerItem> layer =
            layers ? layers->layerItemFromName(child->layerName()) : nullptr;
        if (!layer && layers)
            layer = layers->currentLayerItem();
        // The ties to the group are cut before the copy gets its layer and section, and the bounds
        // are made once both are set.
        free->setIsChild(false);
        free->setParents(nullptr);
        free->setLayerItem(layer);
        free->clearCacheValue();
        free->setSectionItem(section);
        free->makeRealBounds();
        list.push_back(free);
    }
}

void KRVCreateDisGroupCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    std::vector<std::shared_ptr<KRVShape>> result;
    // A copy of the list, so that removing shapes cannot disturb the loop should the selection
    // change with it.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        // Exactly a group: the shapes built on the group class ungroup no way of their own.
        if (!shape || typeid(*shape) != typeid(KRVGroup))
            continue;
        disGroup(static_cast<const KRVGroup&>(*shape), result, view);
        removeShapes({shape});
    }
    setUpShapes(result, view);
    // An empty list would leave the selection as it is.
    if (result.empty())
        selection->clearSelectedShapes();
    else
        selection->replaceSelectedShapes(result);
}
