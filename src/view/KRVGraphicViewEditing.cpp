#include "view/KRVGraphicView.h"

#include "platform/Alert.h"
#include "view/KRVSelectManager.h"

void KRVGraphicView::startEditingWithEvent(const pf::Event&)
{
    const std::optional<KRVSelectManager::ShapeList>& shapes = m_selectManager->selectedShapes();
    if (!shapes || shapes->size() < 2)
        return;
    if (hasDiffAboutClassInShapes(*shapes))
        pf::beep();
    didChangeCursorRects();
}
