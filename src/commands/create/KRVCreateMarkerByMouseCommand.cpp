#include "commands/create/KRVCreateMarkerByMouseCommand.h"

#include "commands/create/KRVCreationLoop.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVMarker.h"
#include "ui/palettes/KRVMarkerCreatePaletteController.h"
#include "view/KRVCursor.h"

KRVCreateMarkerByMouseCommand::KRVCreateMarkerByMouseCommand()
{
    setCommandCursor(KRVCursor::creationCursor());
}

void KRVCreateMarkerByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                         KRVDrawingView* view)
{
    using Step = KRVCreationLoop::Step;
    // The loop holds the pause of undo registration from here: the palette's Cancel, Escape
    // while placing and a window closed under the tool all end it with the loop.
    KRVCreationLoop loop(*this, view, KRVMarker::className());
    const auto marker = std::dynamic_pointer_cast<KRVMarker>(loop.shape());
    if (!marker)
        return;
    marker->setVisible(false);
    marker->setMarkerCode(long(m_markerCode));
    marker->setMarkerScale(m_markerScale);
    marker->setRotatedAngle(m_rotatedAngle);
    marker->makeRealBounds();

    KRVMarkerCreatePaletteController& palette =
        KRVMarkerCreatePaletteController::sharedMarkerCreatePaletteController();
    if (palette.isRunning())
        return;
    palette.window();
    palette.setIsCreationMode(true);
    palette.setEditShape(marker);
    const long code = palette.runModal();
    palette.setEditShape(nullptr);
    if (code == KRVEditPaletteController::cancelCode)
        return;
    m_markerCode = static_cast<unsigned long>(marker->markerCode());
    m_markerScale = marker->markerScale();
    m_rotatedAngle = marker->rotatedAngle();

    const auto placeAt = [&](KRVPoint point) {
        marker->setCenterOPoint(point);
        KRVCreationLoop::refreshShape(*marker);
    };
    KRVCreationLoop::Hooks hooks;
    hooks.snapsOnAngle = false;
    // Keys go to the view and the keyboard focus; only a press places the marker.
    hooks.returnEnds = false;
    hooks.mouseMoved = [&](const pf::Event&, KRVPoint point) {
        marker->setVisible(true);
        placeAt(point);
    };
    hooks.leftMouseDown = [&](const pf::Event&, KRVPoint point) {
        placeAt(point);
        return Step::Finish;
    };
    hooks.leftMouseUp = [](const pf::Event&, KRVPoint) { return Step::Continue; };
    // Joining the section shows the marker, also one placed without a move.
    if (loop.run(hooks))
        loop.finish();
}
