#include "commands/create/KRVCreateByNumberCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "shapes/KRVRectangle.h"
#include "ui/palettes/KRVNumericPaletteController.h"
#include "view/KRVCursor.h"
#include "view/KRVDrawingView.h"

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
    if (!(width > 0) || !(height > 0))
        return;

    KRVCreationLoop loop(*this, view, shapeClassName());
    const auto shape = std::dynamic_pointer_cast<KRVRectangle>(loop.shape());
    if (!shape)
        return;
    setUpShape(*shape);
    m_referenceIndex = 0;
    // Until the first move the figure hangs where the mouse was when placing began.
    // Where the mouse is when placing begins: the press that started the tool, or for a tool
    // chosen by key or menu the pointer over the view's window.
    const std::optional<pf::Event> starting = event ? *event : pointerEventInView(view);
    KRVPoint last = starting ? loop.pointOfEvent(*starting) : KRVPoint();
    bool placed = false;

    const auto offset = [&] {
        KRVRect rect{{0, 0, 0}, {width, height}};
        changeRectByIndex(m_referenceIndex, rect);
        return rect.origin;
    };
    const auto layAt = [&](KRVPoint origin) {
        shape->setRectangle({KRVMakePoint(origin.x, origin.y), {width, height}});
        KRVCreationLoop::refreshShape(*shape);
    };
    const auto lay = [&] {
        const KRVPoint by = offset();
        layAt(KRVMakePoint(last.x + by.x, last.y + by.y));
    };
    const auto step = [&](int by) {
        m_referenceIndex = (m_referenceIndex + referencePositions + by) % referencePositions;
        lay();
    };

    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        last = point;
        placed = true;
        lay();
    };
    hooks.keyDown = [&](const pf::Event& key, KRVPoint) {
        const bool backtab = key.keyCode == Qt::Key_Backtab;
        if (key.keyCode != Qt::Key_Tab && !backtab) {
            keyDown(key, view);
            return KRVCreationLoop::Step::Continue;
        }
        step(1);
        if (exchangesSidesOnShiftTab() && (backtab || key.isShiftDown())) {
            // The figure turns about the origin it was just laid at.
            const KRVPoint origin = shape->rectangle().origin;
            std::swap(width, height);
            layAt(origin);
        }
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseDown = [](const pf::Event&, KRVPoint) {
        return KRVCreationLoop::Step::Continue;
    };
    hooks.leftMouseUp = [&](const pf::Event&, KRVPoint point) {
        // A click before the figure has followed the mouse does not drop it.
        if (!placed)
            return KRVCreationLoop::Step::Continue;
        last = point;
        lay();
        return KRVCreationLoop::Step::Finish;
    };
    hooks.otherMouseDown = [&](const pf::Event& press, KRVPoint) {
        if (stepsByExtraButtons() && press.buttonNumber == forwardButtonNumber)
            step(1);
        else if (stepsByExtraButtons() && press.buttonNumber == backButtonNumber)
            step(-1);
        else
            otherMouseDown(press, view);
        return KRVCreationLoop::Step::Continue;
    };
    lay();
    if (loop.run(hooks))
        loop.finish();
}
