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
    // Keys accepted before a Cancel stay in the table, so the menus follow either way: a menu
    // must not show a key that now switches to a tool.
    editor.runModal();
    delegate.mainMenuManager().upDateMainMenuKeyEquivalent();
}
