/*
 * Asks for a part item in a modal list, then lets the user place a part made from it. The choice
 * comes first, and the creation loop is built only once there is an item. KRVReferencePlacement
 * then supplies the loop's hooks and, through a callback, moves the part to each new origin.
 */
#include "commands/create/KRVCreatePartCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "commands/create/KRVReferencePlacement.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPart.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "view/KRVCursor.h"

KRVCreatePartCommand::KRVCreatePartCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreatePartCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                KRVDrawingView* view)
{
    const std::shared_ptr<KRVSectionItem> section = view ? view->sectionItem() : nullptr;
    const std::shared_ptr<KRVGeneralManager> general =
        section ? section->generalManager() : nullptr;
    if (!general || !general->partItemManager())
        return;
    auto& list = KRVPartCreatePaletteController::sharedPartCreatePaletteController();
    list.setContentObject(general->partItemManager());
    const long code = list.runModal();
    // The selection is read before the list is emptied below.
    const auto item = code == KRVPartCreatePaletteController::okCode
                          ? list.itemsController().selectedObjectAs<KRVPartItem>()
                          : nullptr;
    // Done on OK and Cancel alike, so the shared list does not keep pointing at this drawing's
    // manager.
    list.setContentObject(nullptr);
    if (!item)
        return;

    KRVCreationLoop loop(*this, view, KRVPart::className());
    const auto part = std::dynamic_pointer_cast<KRVPart>(loop.shape());
    if (!part)
        return;
    // The item must be set before the bounds are made, since the size read from them is what the
    // placement works with.
    part->setPartItem(item);
    part->makeRealBounds();
    // The size is the part's as it is made; only its place follows the mouse.
    const KRVSize size = part->realBounds().size;
    // Until the first move the part hangs where the mouse was when placing began.
    const std::optional<pf::Event> starting = event ? *event : pointerEventInView(view);
    // The callback receives the origin worked out for the part, not the mouse point itself.
    // Without an event or a known pointer position the placement starts at the default point.
    KRVReferencePlacement placement(starting ? loop.pointOfEvent(*starting) : KRVPoint(), size,
                                    [&](KRVPoint origin) {
                                        part->setPosition_x(origin.x);
                                        part->setPosition_y(origin.y);
                                        KRVCreationLoop::refreshShape(*part);
                                    });
    // Puts the part in its starting place before the loop waits for the first event.
    placement.lay();
    if (loop.run(placement.hooks(*this, view)))
        loop.finish();
}
