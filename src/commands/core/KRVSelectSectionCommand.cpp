/*
 * Picks a placed section with a single click and changes the section manager's selection, leaving
 * selected shapes alone. It works only in a layout view; in another kind of view the cast gives
 * null and the click has no effect.
 */
#include "commands/core/KRVSelectSectionCommand.h"

#include "resources/KRVSectionManager.h"
#include "view/KRVLayoutView.h"

void KRVSelectSectionCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                   KRVDrawingView* view)
{
    auto* layout = dynamic_cast<KRVLayoutView*>(view);
    const std::shared_ptr<KRVSectionManager> sections = layout ? layout->sectionManager() : nullptr;
    if (!event || !sections)
        return;
    const bool shift = event->modifierFlags & pf::ShiftKeyMask;
    const NSPoint point = layout->convertPointFromWindow(event->locationInWindow);
    if (const std::shared_ptr<KRVSectionItem> picked = layout->selectSectionByPoint(point, event)) {
        // With nothing selected yet there is nothing to replace, so the first pick is an addition
        // even without Shift.
        if (!sections->isSelectedSections() || shift)
            sections->addSelectedSections({picked});
        else
            sections->replaceSelectedSections({picked});
    } else if (sections->isSelectedSections() && !shift) {
        // A click on empty space deselects all sections, but with Shift held it keeps them, so a
        // missed Shift-click loses nothing.
        sections->removeSelectedSections();
    }
}
