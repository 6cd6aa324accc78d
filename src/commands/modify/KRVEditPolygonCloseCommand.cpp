#include "commands/modify/KRVEditPolygonCloseCommand.h"

#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"

void KRVEditPolygonCloseCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                      KRVDrawingView* view)
{
    const auto polygon =
        std::dynamic_pointer_cast<KRVPolygon>(view ? view->editingShape() : nullptr);
    if (!polygon) {
        pf::beep();
        return;
    }
    polygon->outLine()->setIsPathClosed(true);
    if (polygon->hasInside())
        for (const std::shared_ptr<KRVVertexes>& line : *polygon->insideLines())
            line->setIsPathClosed(true);
    polygon->makeRealBounds();
    polygon->didChangeBounds();
}
