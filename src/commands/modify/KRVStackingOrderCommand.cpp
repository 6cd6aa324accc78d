/*
 * Restacks the selected shapes one by one through the view's section item, using the order code
 * and direction given at construction. Each call acts on the stack the previous one left, so the
 * direction of the walk decides how the shapes end up among themselves.
 */
#include "commands/modify/KRVStackingOrderCommand.h"

#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

#include <algorithm>

void KRVStackingOrderCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                   KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!selection || !section || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    // A copy is walked, so reversing it leaves the selection's own order alone.
    KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    if (m_backwards)
        std::reverse(shapes.begin(), shapes.end());
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        section->reOrderShape(shape, m_order);
}
