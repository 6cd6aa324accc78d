#include "view/KRVGraphicView.h"

#include "platform/Alert.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"

// In-place editing: from a double click on the selection until a click the edited shape does
// not take. Only one shape is edited in the view; a selection of several shapes of one class
// is edited together through its class's palette.

void KRVGraphicView::startEditingWithEvent(const pf::Event& event)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes = m_selectManager->selectedShapes();
    if (!shapes || shapes->empty())
        return;
    if (shapes->size() == 1) {
        const std::shared_ptr<KRVShape> shape = shapes->front();
        setEditingShape(shape);
        shape->startEditingWithEvent(&event, *this);
    } else if (hasDiffAboutClassInShapes(*shapes)) {
        pf::beep();
    } else if (const std::shared_ptr<KRVShape> first = shapes->front()) {
        first->startEditingSelectionWithEvent(&event, *this);
    }
    didChangeCursorRects();
}

void KRVGraphicView::startEditingShape(const std::shared_ptr<KRVShape>& shape,
                                       const pf::Event& event)
{
    if (!shape)
        return;
    setEditingShape(shape);
    shape->startEditingWithEvent(&event, *this);
    didChangeCursorRects();
}

void KRVGraphicView::startEditingWithEventWithModifierFlags(const pf::Event& event)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes = m_selectManager->selectedShapes();
    if (!shapes || shapes->empty())
        return;
    // Only a text area acts on this, and it makes itself the edited shape; several of one
    // class go to the first, which acts for them all.
    if (shapes->size() > 1 && hasDiffAboutClassInShapes(*shapes))
        pf::beep();
    else if (const std::shared_ptr<KRVShape> first = shapes->front())
        first->startEditingWithEventWithModifierFlags(&event, *this);
    didChangeCursorRects();
}

bool KRVGraphicView::continueEditingWithEvent(const pf::Event& event)
{
    const std::shared_ptr<KRVShape> shape = m_editingShape;
    return shape && shape->editWithEvent(event, *this);
}

void KRVGraphicView::endEditing()
{
    if (const std::shared_ptr<KRVShape> shape = m_editingShape) {
        shape->endEditingInView(*this);
        m_editingShape = nullptr;
    }
    didChangeCursorRects();
}

void KRVGraphicView::endEditingOfShape(const KRVShape& shape)
{
    if (m_editingShape.get() == &shape)
        endEditing();
}
