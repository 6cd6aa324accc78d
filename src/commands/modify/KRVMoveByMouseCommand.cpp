/*
 * Turns two picked points into a vector and moves or copies the selection by it. The action resets
 * the choice members, then runs a rubber band, during which the context menu's actions may set
 * them and stop the pick. Only after the band returns are the members read, so a choice made in
 * the middle of the pick still shapes the result. While the view's timer runs, the pick goes to
 * the element move instead, which has its own band and takes only the vertical and horizontal
 * choices.
 */
#include "commands/modify/KRVMoveByMouseCommand.h"

#include "commands/core/KRVCommandMenuItems.h"
#include "commands/modify/KRVSelectionMoves.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "ui/palettes/KRVRequestTimesPaletteController.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

KRVMoveByMouseCommand::KRVMoveByMouseCommand()
{
    setCommandCursor(KRVCursor::mouseDragCursor());
}

KRVMoveByMouseCommand::~KRVMoveByMouseCommand() = default;

QMenu* KRVMoveByMouseCommand::commandContextMenu(KRVDrawingView*)
{
    // The result is null when no menu exists yet and none can be made, so a caller must allow for
    // that.
    if (m_contextMenu.get() || !KRVCanMakeMenus())
        return m_contextMenu.get();
    auto* menu = new QMenu(QStringLiteral("moveByMouseMenu"));
    KRVSetContextMenuFont(*menu);
    // The actions capture this, so the command has to be alive whenever one of them fires.
    KRVAddToolContextMenuItem(*menu, QStringLiteral("reflectOnlyVirticalValue"),
                              [this] { reflectOnlyVirticalValue(); });
    KRVAddToolContextMenuItem(*menu, QStringLiteral("reflectOnlyHorizontalValue"),
                              [this] { reflectOnlyHorizontalValue(); });
    menu->addSeparator();
    KRVAddToolContextMenuItem(*menu, QStringLiteral("copy"), [this] { copy(); });
    KRVAddToolContextMenuItem(*menu, QStringLiteral("copyWithReflectOnlyVirticalValue"),
                              [this] { copyWithReflectOnlyVirticalValue(); });
    KRVAddToolContextMenuItem(*menu, QStringLiteral("copyWithReflectOnlyHorizontalValue"),
                              [this] { copyWithReflectOnlyHorizontalValue(); });
    menu->addSeparator();
    KRVAddToolContextMenuItem(*menu, QStringLiteral("pluralCopy"), [this] { pluralCopy(); });
    m_contextMenu.reset(menu);
    return menu;
}

void KRVMoveByMouseCommand::reflectOnlyVirticalValue()
{
    m_xOnlyVirticalValue = true;
    // Stopping the pick makes the band return, and the action then goes on with the flag set
    // above.
    setStopAction(true);
}

void KRVMoveByMouseCommand::reflectOnlyHorizontalValue()
{
    m_xOnlyHorizontalValue = true;
    setStopAction(true);
}

void KRVMoveByMouseCommand::copy()
{
    m_xCopy = true;
    setStopAction(true);
}

void KRVMoveByMouseCommand::copyWithReflectOnlyVirticalValue()
{
    m_xCopy = true;
    m_xOnlyVirticalValue = true;
    setStopAction(true);
}

void KRVMoveByMouseCommand::copyWithReflectOnlyHorizontalValue()
{
    m_xCopy = true;
    m_xOnlyHorizontalValue = true;
    setStopAction(true);
}

void KRVMoveByMouseCommand::pluralCopy()
{
    // The palette runs while the pick is still open; the count and the copy flag are both in place
    // before the pick is stopped.
    m_xTimes = KRVRequestTimesPaletteController::sharedRequestTimesPaletteController().runModal();
    m_xCopy = true;
    setStopAction(true);
}

// From (10, 20) to (15, 50) the vector is (5, 30); the vertical choice leaves (0, 30) and the
// horizontal one (5, 0). With both flags set it would be (0, 0).
KRVSize KRVMoveByMouseCommand::vectorFromPoints(KRVPoint start, KRVPoint end) const
{
    KRVSize vector{end.x - start.x, end.y - start.y};
    if (m_xOnlyHorizontalValue)
        vector.height = 0;
    if (m_xOnlyVirticalValue)
        vector.width = 0;
    return vector;
}

void KRVMoveByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                 KRVDrawingView* view)
{
    // The command object keeps these between runs, so without the reset a menu choice from the
    // last pick would carry over into this one.
    m_xOnlyVirticalValue = false;
    m_xOnlyHorizontalValue = false;
    m_xCopy = false;
    m_xTimes = 1;
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    // Branches off before the event is tested, because the element move copes with a null event
    // itself.
    if (view->isTimerDoing()) {
        moveElementByMouseWithEvent(event, view);
        return;
    }
    if (!event)
        return;
    if (event->modifierFlags & pf::AlternateKeyMask)
        m_xCopy = true;
    KRVPoint start;
    if (const std::shared_ptr<KRVSectionItem> section = view->sectionItem()) {
        // The press goes from window to view and then to the section's inner coordinates, so the
        // vector is measured in the drawing's own units rather than on the screen.
        const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
        start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    }
    // Starting the end on the start means a pick that leaves it untouched gives a zero vector.
    KRVPoint end = start;
    view->lineRubberBandWithDraggingImageFromStartPoint(start, end, true, m_xCopy);
    if (trackingCancelled())
        return;
    const KRVSize vector = vectorFromPoints(start, end);
    const std::vector<std::shared_ptr<KRVShape>> shapes = KRVSelectedShapesOfView(*view);
    if (m_xCopy) {
        setUpShapes(KRVMovedCopies(shapes, vector, m_xTimes, KRVCopyOrder::ShapeByShape), view);
        // Leaves before the notification below, which this tool posts only when the shapes
        // themselves have moved.
        return;
    }
    KRVMoveShapesBySize(shapes, vector);
    postSelectedShapeMoveingDidChange();
}

void KRVMoveByMouseCommand::moveElementByMouseWithEvent(const pf::Event* event,
                                                        KRVDrawingView* view)
{
    if (!view)
        return;
    // Cleared here too, since the method is public and can be called without passing through the
    // action.
    m_xOnlyHorizontalValue = false;
    m_xOnlyVirticalValue = false;
    // Before the pick: its band takes the view's rubber-band points.
    const KRVRect rect = KRVElementRectOfView(*view);
    KRVPoint start;
    if (const std::shared_ptr<KRVSectionItem> section = view->sectionItem(); section && event) {
        const NSPoint shown = view->convertPointFromWindow(event->locationInWindow);
        start = section->convertPointToInnerFromDisplay(KRVMakePoint(shown.x, shown.y));
    }
    KRVPoint end = start;
    // Not read after the pick: this path passes no wish to copy on to the element move, whether it
    // came from Option or from the menu.
    bool copyFlag = false;
    view->lineRubberBandFromStartPoint(start, end, true, copyFlag);
    if (trackingCancelled())
        return;
    const KRVSize vector = vectorFromPoints(start, end);
    if (checkTheDistance() < 0)
        return;
    KRVMoveElementsInRect(*this, *view, vector, rect);
}
