#include "commands/modify/KRVSelectedShapesStepCommand.h"

#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

void KRVSelectedShapesStepCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                        KRVDrawingView* view)
{
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    // A copy: a step may redraw, and nothing it does may change the walk.
    const KRVSelectManager::ShapeList shapes = *selection->selectedShapes();
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        if (shape)
            stepShape(*shape);
}
