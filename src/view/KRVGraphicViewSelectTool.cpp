#include "view/KRVGraphicView.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "shapes/KRVShape.h"
#include "view/KRVTabViewItem.h"

// The select tool's own cases of a press (resizing by a knob, moving the selection) and the
// in-place editing come with the selection tool; until then a press under the select tool
// goes to the tool itself, which picks and rubber-bands, and no shape takes part in
// in-place editing.

void KRVGraphicView::mouseDownWithSelectTool(const pf::Event& event)
{
    KRVAppDelegate::sharedAppDelegate().commandManager().actionCurrentCommandWithEvent(&event,
                                                                                       this);
}

bool KRVGraphicView::continueEditingWithEvent(const pf::Event&)
{
    return false;
}

void KRVGraphicView::endEditing()
{
    if (!m_editingShape)
        return;
    const std::shared_ptr<KRVShape> shape = std::exchange(m_editingShape, nullptr);
    shape->setShapeCondition(KRVShapeConditionNormal);
    setNeedsDisplayInRect(shape->drawingBounds());
    didChangeCursorRects();
}

void KRVGraphicView::startEditingWithEvent(const pf::Event&) {}

void KRVGraphicView::startEditingWithEventWithModifierFlags(const pf::Event&) {}
