/*
 * Replaces the selection of the view with what the section's shape manager reports as selectable,
 * in one step and without looking at the event. Without a view, section, shape manager or select
 * manager it does nothing.
 */
#include "commands/core/KRVSelectAllShapesCommand.h"

#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

void KRVSelectAllShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                     KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (section && section->shapeManager() && selection)
        selection->replaceSelectedShapes(section->shapeManager()->selectableShapes());
}
