/*
 * Runs the select tool: it tracks a rubber band from the press, then treats the result as a click
 * or as a rectangle. Both ways look up shapes in the section's inner coordinates and hand what
 * they find to one helper, which applies the Shift and Option rules to the view's select manager.
 * A click that finds no shape in a layout view goes on to pick a section, whose selection is kept
 * separately by the section manager.
 */
#include "commands/core/KRVSelectCommand.h"

#include "platform/UndoManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "view/KRVLayoutView.h"
#include "view/KRVSelectManager.h"

namespace {

bool selectShift(const pf::Event& event)
{
    return event.modifierFlags & pf::ShiftKeyMask;
}

bool selectOption(const pf::Event& event)
{
    return event.modifierFlags & pf::AlternateKeyMask;
}

// Shift adds the shapes, Option takes them out, neither makes them the selection; finding
// none clears the selection unless a modifier asks to keep it.
void selectApply(const pf::Event& event, KRVSelectManager& selection,
                 const std::vector<std::shared_ptr<KRVShape>>& found)
{
    // Shift is tested first, so with both keys held the shapes are added.
    if (!found.empty()) {
        if (selectShift(event))
            selection.addSelectedShapes(found);
        else if (selectOption(event))
            selection.removeSelectedShapes(found);
        else
            selection.replaceSelectedShapes(found);
    } else if (!selectShift(event) && !selectOption(event)) {
        selection.clearSelectedShapes();
    }
}

} // namespace

KRVSelectCommand::KRVSelectCommand()
{
    setCommandCursor(QCursor(Qt::ArrowCursor));
}

void KRVSelectCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                            KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    if (!event || !section)
        return;
    // The scale turns one section unit into display units, the units of the rubber band. At a
    // scale of 0.5 the limit is 1 / 0.5 = 2, so a band of 1.5 by 40 still counts as a click, since
    // one short side is enough.
    const double scale = static_cast<float>(section->scaleFactor());
    bool fullContain = false;
    const NSRect rect = view->rectRubberBandWithEvent(*event, fullContain);
    if (trackingCancelled())
        return;
    // Made only after the drag has ended uncancelled, and alive until the function returns, so
    // selection changes on both branches fall within the pause.
    const pf::UndoRegistrationPause pause(section->undoManager());
    // A drag smaller than one section unit either way is a click where the press was.
    if (rect.size.width < 1 / scale || rect.size.height < 1 / scale)
        selectionWithEventByPoint(*event, view->convertPointFromWindow(event->locationInWindow),
                                  view);
    else
        selectionWithEventByRect(*event, rect, view, fullContain);
}

void KRVSelectCommand::selectionWithEventByPoint(const pf::Event& event, NSPoint point,
                                                 KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!section || !selection)
        return;
    // The point arrives in display coordinates, while the section looks shapes up in inner ones.
    const std::shared_ptr<KRVShape> shape = section->selectShapeByPoint(
        section->convertPointToInnerFromDisplay(KRVMakePoint(point.x, point.y)), view);
    // A shape takes precedence over the section beneath it: the click ends here and the section
    // selection stays as it was.
    if (shape) {
        selectApply(event, *selection, {shape});
        return;
    }
    // An empty result still has work to do: it clears the shapes unless Shift or Option is held.
    selectApply(event, *selection, {});
    if (auto* layout = dynamic_cast<KRVLayoutView*>(view))
        selectionWithEventByPointLayoutView(event, point, layout);
}

// Only Shift matters for sections; Option acts like a plain click. A hit with Shift joins the
// selected sections and without it takes their place, while a miss without Shift deselects them
// all.
void KRVSelectCommand::selectionWithEventByPointLayoutView(const pf::Event& event, NSPoint point,
                                                           KRVLayoutView* view)
{
    const std::shared_ptr<KRVSectionManager> sections = view ? view->sectionManager() : nullptr;
    if (!sections)
        return;
    if (const std::shared_ptr<KRVSectionItem> picked = view->selectSectionByPoint(point, &event)) {
        if (sections->isSelectedSections() && !selectShift(event))
            sections->replaceSelectedSections({picked});
        sections->addSelectedSections({picked});
    } else if (sections->isSelectedSections() && !selectShift(event)) {
        sections->removeSelectedSections();
    }
    // Reached after a hit and a miss alike, so whatever the modifiers, no shape stays selected
    // once a click has gone to the sections.
    view->selectManager()->clearSelectedShapes();
    view->setNeedsDisplay();
}

void KRVSelectCommand::selectionWithEventByRect(const pf::Event& event, NSRect rect,
                                                KRVDrawingView* view, bool fullContain)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!section || !selection)
        return;
    // The rectangle is converted as a whole, with a depth of zero, so the search compares it with
    // shapes in their own coordinates.
    const KRVRect inner = section->convertRectToInnerFromDisplay(
        {{rect.origin.x, rect.origin.y, 0}, {rect.size.width, rect.size.height}});
    std::vector<std::shared_ptr<KRVShape>> found;
    section->selectShapeByRect(inner, found, fullContain);
    // An empty list is passed on too, which is how dragging over blank space clears the selection.
    selectApply(event, *selection, found);
}
