#include "commands/create/KRVCreateLetterCommand.h"

#include "annotations/KRVLetter.h"
#include "commands/create/KRVCreationLoop.h"
#include "shapes/KRVDrawingView.h"
#include "ui/palettes/KRVLetterEditPaletteController.h"
#include "view/KRVCursor.h"

KRVCreateLetterCommand::KRVCreateLetterCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

unsigned long KRVCreateLetterCommand::nextPlacement(unsigned long placement)
{
    return placement >= lastPlacement ? 1 : placement + 1;
}

void KRVCreateLetterCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                  KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    // The loop holds the pause of undo registration from here: the palette's Cancel, Escape
    // while placing and a window closed under the tool all end it with the loop.
    KRVCreationLoop loop(*this, view, KRVLetter::className());
    const auto letter = std::dynamic_pointer_cast<KRVLetter>(loop.shape());
    if (!letter)
        return;
    if (KRVLetterEditPaletteController::sharedLetterEditPaletteController().showWindowInCreating(
            letter) == KRVEditPaletteController::cancelCode)
        return;

    const auto placeAt = [&](KRVPoint point) {
        letter->setOrigin(point);
        KRVCreationLoop::refreshShape(*letter);
    };
    // Until the first move the letter stands where the pointer is, unsnapped.
    if (const std::optional<pf::Event> pointer = pointerEventInView(view))
        placeAt(loop.innerPointOfEvent(*pointer));

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) { placeAt(point); };
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        if (key.keyCode == Qt::Key_Tab) {
            letter->setStringPlacement(nextPlacement(letter->stringPlacement()));
            KRVCreationLoop::refreshShape(*letter);
        } else {
            keyDown(key, view);
        }
        return Step::Continue;
    };
    hooks.leftMouseDown = [](const pf::Event&, KRVPoint) { return Step::Continue; };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        // A release with no press in the loop belongs to the click that started the tool.
        if (loop.clickCount() < 2)
            return Step::Continue;
        placeAt(point);
        return Step::Finish;
    };
    if (loop.run(hooks))
        loop.finish();
}
