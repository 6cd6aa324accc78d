#include "commands/modify/KRVEditPolygonMoveElementByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/modify/KRVEditedElementMoves.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVCursor.h"

KRVEditPolygonMoveElementByMouseCommand::KRVEditPolygonMoveElementByMouseCommand()
{
    setCommandCursor(KRVCursor::mouseDragCursor());
}

KRVEditPolygonMoveElementByMouseCommand::~KRVEditPolygonMoveElementByMouseCommand() = default;

QMenu* KRVEditPolygonMoveElementByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    if (!m_contextMenu.get())
        m_contextMenu.reset(KRVMakeAxisOnlyMenu([this] { reflectOnlyVirticalValue(); },
                                                [this] { reflectOnlyHorizontalValue(); }));
    return m_contextMenu.get();
}

void KRVEditPolygonMoveElementByMouseCommand::reflectOnlyVirticalValue()
{
    m_xOnlyVirticalValue = true;
    setStopAction(true);
}

void KRVEditPolygonMoveElementByMouseCommand::reflectOnlyHorizontalValue()
{
    m_xOnlyHorizontalValue = true;
    setStopAction(true);
}

void KRVEditPolygonMoveElementByMouseCommand::actionInternalCommandMethodWithEvent(
    const pf::Event*, KRVDrawingView* view)
{
    m_xOnlyVirticalValue = false;
    m_xOnlyHorizontalValue = false;
    if (!view)
        return;
    const std::optional<KRVPoint> pressed =
        KRVPickPointInView(*this, *view, KRVCursor::mouseDragCursor());
    if (!pressed)
        return;
    KRVPoint start = *pressed;
    KRVPoint end = start;
    bool unusedCopy = false;
    view->lineRubberBandFromStartPoint(start, end, true, unusedCopy);
    if (trackingCancelled())
        return;
    KRVSize offset{end.x - start.x, end.y - start.y};
    if (m_xOnlyHorizontalValue)
        offset.height = 0;
    if (m_xOnlyVirticalValue)
        offset.width = 0;
    KRVMoveEditedElements(*view, offset);
}
