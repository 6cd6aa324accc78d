#include "view/KRVDrawingView.h"

#include "resources/KRVGeneralManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"

KRVDrawWindowController* KRVDrawingView::windowController() const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const std::shared_ptr<KRVSectionManager> manager = section ? section->manager() : nullptr;
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    return general ? general->drawWindowController() : nullptr;
}

NSPoint KRVDrawingView::convertPointFromWindow(QPointF windowPoint) const
{
    return NSPoint{windowPoint.x(), windowPoint.y()};
}

void KRVDrawingView::setNeedsDisplayInRect(NSRect rect)
{
    if (const std::shared_ptr<KRVSectionItem> section = sectionItem())
        section->refreshGraphicViewWithRect(rect);
}
