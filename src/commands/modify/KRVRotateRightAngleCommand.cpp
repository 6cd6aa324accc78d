/*
 * Turns the selection a quarter turn about its own middle, using the same turn and the same apply
 * step as the other rotation commands.
 */
#include "commands/modify/KRVRotateRightAngleCommand.h"

#include "commands/modify/KRVRotateByMouseCommand.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

KRVRotateRightAngleCommand::KRVRotateRightAngleCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVRotateRightAngleCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                      KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes())
        return;
    m_baseform = pf::AffineTransform();
    // Bounds from (0, 0) to (4, 2) have their middle at (2, 1), so the corner (4, 2) goes to (1,
    // 3). The transform is cleared above because this call appends to it.
    KRVRotateByMouseCommand::rotateAtCenter(KRVCenterOfSelectedShapes(*selection), 90, m_baseform);
    KRVTransformSelectedShapes(*this, *view, m_baseform, KRVTransformModeRotation, false);
}
