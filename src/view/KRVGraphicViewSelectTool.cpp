/*
 * Decides what a press with the select tool does, trying the most specific target first. With a
 * single shape selected, its knobs and then an image's gradient get the press; after that a press
 * on a selected shape moves the selection, and all else goes to the current command. Each branch
 * tracks its own drag and then returns.
 */
#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVImage.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

void KRVGraphicView::mouseDownWithSelectTool(const pf::Event& event)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double real = (section ? section->scaleFactor() : 1.0) *
                        (m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0);
    const NSPoint p = convertPointFromWindow(event.locationInWindow);
    const KRVPoint q =
        section ? section->convertPointToInnerFromDisplay(KRVMakePoint(p.x, p.y)) : KRVPoint{};

    if (m_selectManager->isOnlyOneSelectedShapes()) {
        // Knobs come before the move, as a press on one would otherwise be taken for the shape;
        // zero means no knob.
        if (const quint32 knob = selectedShapeKnobOnMousePoint(p)) {
            selectedShapesResizeBymouseDragged(event, knob);
            return;
        }
        if (const auto image =
                std::dynamic_pointer_cast<KRVImage>(m_selectManager->selectedFirstShape())) {
            // If no gradient is made, the press falls through to the move below.
            if (m_selectManager->selectedShapeUndoerPoint(q, real) &&
                createGradientWithEvent(event, *image))
                return;
        }
    }
    if (const std::shared_ptr<KRVShape> hit = m_selectManager->selectedShapeUndoerPoint(q, real)) {
        // An Option-click without a move takes the shape out of the selection.
        if (!selectedShapesMoveBymouseDragged(event) &&
            (event.modifierFlags & pf::AlternateKeyMask))
            m_selectManager->removeSelectedShapes({hit});
        return;
    }
    KRVAppDelegate::sharedAppDelegate().commandManager().actionCurrentCommandWithEvent(&event,
                                                                                       this);
}
