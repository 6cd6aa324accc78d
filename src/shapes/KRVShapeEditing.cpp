#include "shapes/KRVShape.h"

#include "view/KRVGraphicView.h"
#include "view/KRVTabViewItem.h"

void KRVShape::startEditingWithEvent(const pf::Event*, KRVGraphicView& view)
{
    setShapeCondition(KRVShapeConditionEditing);
    view.setEditingShape(sharedShape());
    didChange();
}

void KRVShape::startEditingWithEventWithModifierFlags(const pf::Event*, KRVGraphicView&) {}

bool KRVShape::editWithEvent(const pf::Event&, KRVGraphicView&)
{
    return false;
}

void KRVShape::endEditingInView(KRVGraphicView& view)
{
    setShapeCondition(KRVShapeConditionNormal);
    view.setEditingShape(nullptr);
    didChange();
}
