/*
 * Clears the selection when the view has a select manager, and switches to the select tool in
 * every case, even when there is no view.
 */
#include "commands/core/KRVCancelSelectedShapesCommand.h"

#include "app/KRVAppDelegate.h"
#include "shapes/KRVDrawingView.h"
#include "view/KRVSelectManager.h"

void KRVCancelSelectedShapesCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                          KRVDrawingView* view)
{
    if (KRVSelectManager* selection = view ? view->selectManager() : nullptr)
        selection->clearSelectedShapes();
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(QStringLiteral("select"));
}
