/*
 * Asks for the size first and places the figure afterwards. The modal palette runs before any
 * creation loop exists, so cancelling or an unusable size returns with nothing begun. After that
 * the loop supplies the new shape, the subclass fills it in through setUpShape, and the placement
 * object positions it by calling layAt, which writes origin and size together. The key and button
 * hooks add stepping and the side swap, and pass other input on to the command's own handlers.
 */
#include "commands/create/KRVCreateByNumberCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "commands/create/KRVReferencePlacement.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVNumericPaletteController.h"
#include "view/KRVCursor.h"

#include <QCursor>
#include <QWidget>

namespace {

// The back and forward buttons, as the event pump numbers them.
constexpr int backButtonNumber = 3;
constexpr int forwardButtonNumber = 4;

} // namespace

KRVCreateByNumberCommand::KRVCreateByNumberCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateByNumberCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                    KRVDrawingView* view)
{
    if (!view || !view->sectionItem())
        return;
    KRVNumericPaletteController& asked = palette();
    if (asked.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    double width = 0;
    double height = 0;
    asked.getWidth(width, height);
    // The negated comparisons also refuse NaN, which a test such as width <= 0 would let through.
    if (!(width > 0) || !(height > 0))
        return;

    KRVCreationLoop loop(*this, view, shapeClassName());
    const auto shape = std::dynamic_pointer_cast<KRVRectangle>(loop.shape());
    if (!shape)
        return;
    setUpShape(*shape);
    // Where the mouse is when placing begins: the press that started the tool, or for a tool
    // chosen by key or menu the pointer over the view's window.
    const std::optional<pf::Event> starting = event ? *event : pointerEventInView(view);
    KRVSize size{width, height};
    // Holds size by reference, so once the sides are swapped, later calls lay the figure with the
    // new ones.
    const auto layAt = [&](KRVPoint origin) {
        shape->setRectangle({KRVMakePoint(origin.x, origin.y), size});
        KRVCreationLoop::refreshShape(*shape);
    };
    KRVReferencePlacement placement(starting ? loop.pointOfEvent(*starting) : KRVPoint(), size,
                                    layAt);

    KRVCreationLoop::Hooks hooks = placement.hooks(*this, view);
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        // Qt can report Shift+Tab as Key_Backtab instead of Tab with Shift held, so both forms
        // count; either way the step goes forward.
        const bool backtab = key.keyCode == Qt::Key_Backtab;
        if (key.keyCode != Qt::Key_Tab && !backtab) {
            keyDown(key, view);
            return KRVCreationLoop::Step::Continue;
        }
        placement.step(1);
        if (exchangesSidesOnShiftTab() && (backtab || key.isShiftDown())) {
            // The figure turns about the origin it was just laid at.
            const KRVPoint origin = shape->rectangle().origin;
            // A 40 by 20 figure becomes 20 by 40: the origin stays and the opposite corner moves.
            std::swap(size.width, size.height);
            layAt(origin);
        }
        return KRVCreationLoop::Step::Continue;
    };
    hooks.otherMouseDown = [&](const pf::Event& press, KRVPoint) {
        if (stepsByExtraButtons() && press.buttonNumber == forwardButtonNumber)
            placement.step(1);
        else if (stepsByExtraButtons() && press.buttonNumber == backButtonNumber)
            placement.step(-1);
        else
            otherMouseDown(press, view);
        return KRVCreationLoop::Step::Continue;
    };
    placement.lay();
    if (loop.run(hooks))
        loop.finish();
}
