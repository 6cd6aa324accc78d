#include "commands/create/KRVCreatePartCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPart.h"
#include "ui/panels/KRVPartCreatePaletteController.h"
#include "view/KRVCursor.h"
#include "view/KRVDrawingView.h"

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
    const auto item = code == KRVPartCreatePaletteController::okCode
                          ? list.itemsController().selectedObjectAs<KRVPartItem>()
                          : nullptr;
    list.setContentObject(nullptr);
    if (!item)
        return;

    KRVCreationLoop loop(*this, view, KRVPart::className());
    const auto part = std::dynamic_pointer_cast<KRVPart>(loop.shape());
    if (!part)
        return;
    part->setPartItem(item);
    part->makeRealBounds();
    // The size is the part's as it is made; only its place follows the mouse.
    const KRVSize size = part->realBounds().size;
    quint32 referenceIndex = 0;
    // Until the first move the part hangs where the mouse was when placing began.
    const std::optional<pf::Event> starting = event ? *event : pointerEventInView(view);
    KRVPoint last = starting ? loop.pointOfEvent(*starting) : KRVPoint();
    bool placed = false;

    const auto lay = [&] {
        KRVRect rect{{0, 0, 0}, size};
        changeRectByIndex(referenceIndex, rect);
        part->setPosition_x(rect.origin.x + last.x);
        part->setPosition_y(rect.origin.y + last.y);
        KRVCreationLoop::refreshShape(*part);
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        last = point;
        placed = true;
        lay();
    };
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        if (key.keyCode != Qt::Key_Tab) {
            keyDown(key, view);
            return KRVCreationLoop::Step::Continue;
        }
        referenceIndex = (referenceIndex + 1) % referencePositions;
        lay();
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseDown = [](const pf::Event&, KRVPoint) {
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        // A click before the part has followed the mouse does not drop it.
        if (!placed)
            return KRVCreationLoop::Step::Continue;
        last = point;
        lay();
        return KRVCreationLoop::Step::Finish;
    };
    lay();
    if (loop.run(hooks))
        loop.finish();
}
