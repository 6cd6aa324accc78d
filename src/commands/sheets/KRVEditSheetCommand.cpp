/*
 * Gives the sheet tools their parent widget and their general manager, each null when the view or
 * the document cannot supply it.
 */
#include "commands/sheets/KRVEditSheetCommand.h"

#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVDrawingView.h"

#include <QWidget>

QWidget* KRVEditSheetCommand::sheetParent(KRVDrawingView* view)
{
    return dynamic_cast<QWidget*>(view);
}

std::shared_ptr<KRVGeneralManager> KRVEditSheetCommand::generalManager() const
{
    const std::shared_ptr<KRVDocument> owner = document();
    return owner ? owner->generalManager() : nullptr;
}
