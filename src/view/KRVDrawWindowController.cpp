#include "view/KRVDrawWindowController.h"

#include "view/KRVTabViewItem.h"

KRVDrawWindowController::KRVDrawWindowController() = default;

KRVDrawWindowController::~KRVDrawWindowController() = default;

KRVDrawingView* KRVDrawWindowController::currentView() const
{
    const std::shared_ptr<KRVTabViewItem> item = currentTabViewItem();
    return item ? item->graphicView() : nullptr;
}
