/*
 * Gives the layout sheet's tab a KRVLayoutView as document view.
 */
#include "view/KRVLayoutTabViewItem.h"

#include "view/KRVLayoutView.h"

std::unique_ptr<KRVGraphicView> KRVLayoutTabViewItem::makeDocumentView() const
{
    return std::make_unique<KRVLayoutView>();
}
