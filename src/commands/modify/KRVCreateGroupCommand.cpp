/*
 * Moves the selected shapes into one new group. The group is created first, so that a failure
 * there beeps before a shape is touched; each shape is then copied into it and removed, and the
 * filled group is inserted.
 */
#include "commands/modify/KRVCreateGroupCommand.h"

#include "platform/Alert.h"
#include "resources/KRVLayerItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVGroup.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

KRVCreateGroupCommand::KRVCreateGroupCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateGroupCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                 KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || selection->countOfSelectedShapes() < 2) {
        pf::beep();
        return;
    }
    const auto group =
        std::dynamic_pointer_cast<KRVGroup>(createShapeFromClassName(KRVGroup::className(), view));
    if (!group) {
        pf::beep();
        return;
    }
    const KRVSelectManager::ShapeList sorted =
        selection->sortedSelectedShapes().value_or(KRVSelectManager::ShapeList());
    for (const std::shared_ptr<KRVShape>& shape : sorted) {
        const std::shared_ptr<KRVShape> child = shape->copy();
        // A shape that gives no copy is not removed either and stays on the sheet.
        if (!child)
            continue;
        const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
        // KRVCreateDisGroupCommand looks this name up to find the child's layer again.
        child->setLayerName(layer ? layer->layerName() : QString());
        group->addChild(child);
        removeShapes({shape});
    }
    setUpShapes({group}, view);
    group->setShapeCondition(KRVShapeConditionNormal);
    // Needs the complete set of children, hence after the loop.
    group->makeRealBounds();
    group->didChangeBounds();
}
