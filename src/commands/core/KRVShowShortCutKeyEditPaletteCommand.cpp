#include "commands/core/KRVShowShortCutKeyEditPaletteCommand.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/KRVMainMenuManager.h"
#include "ui/panels/KRVShortCutKeyEditPaletteController.h"

void KRVShowShortCutKeyEditPaletteCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                                KRVDrawingView*)
{
    KRVAppDelegate& delegate = KRVAppDelegate::sharedAppDelegate();
    auto& editor = KRVShortCutKeyEditPaletteController::sharedShortCutKeyEditPaletteController();
    editor.setEditManager(&delegate.shortCutManager(), &delegate.mainMenuManager());
    if (editor.runModal() == 1)
        delegate.mainMenuManager().upDateMainMenuKeyEquivalent();
}
