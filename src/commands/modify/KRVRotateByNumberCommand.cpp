/*
 * Turns the selection by a typed angle, or leaves a series of turned copies. The palette is run
 * first, then the centre is found, which may take a click in the view, and only then is the
 * transform built. Without copying, the shared transform helper does the work; with copying, the
 * command builds its generations here and files them together at the end.
 */
#include "commands/modify/KRVRotateByNumberCommand.h"

#include "commands/modify/KRVRotateByMouseCommand.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/UndoManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"
#include "view/KRVCursor.h"
#include "view/KRVSelectManager.h"

#include <cmath>

void KRVRotateByNumberCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                    KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes())
        return;
    KRVRotateByNumberPaletteController& palette =
        KRVRotateByNumberPaletteController::sharedRotateByNumberPaletteController();
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    // The origin is asked for after the palette has closed, since it may have to be clicked in the
    // view; without one, nothing has been changed yet.
    const std::optional<KRVPoint> center =
        KRVOriginOfPalette(palette, *this, *view, KRVCursor::pointedHandCursor());
    if (!center)
        return;
    const double angle = palette.rotateAngle();
    if (!std::isfinite(angle))
        return;
    // Started afresh because rotateAtCenter appends, and the member still holds the turn of the
    // last run.
    m_baseform = pf::AffineTransform();
    KRVRotateByMouseCommand::rotateAtCenter(*center, angle, m_baseform);
    if (!palette.isCopy()) {
        KRVTransformSelectedShapes(*this, *view, m_baseform, KRVTransformModeRotation, false);
        return;
    }
    // Each generation is made from the one before, so the k-th is turned k times.
    std::vector<std::shared_ptr<KRVShape>> result;
    // In drawing order, so that each generation stacks as the shapes do.
    std::vector<std::shared_ptr<KRVShape>> source = selection->selectedShapesInDrawingOrder();
    // With two shapes, 30 degrees and three rounds, the generations lie at 30, 60 and 90 degrees
    // and result ends with six shapes. Zero rounds leave it empty.
    for (long round = 0, rounds = palette.copyTimes(); round < rounds; ++round) {
        std::vector<std::shared_ptr<KRVShape>> generation;
        for (const std::shared_ptr<KRVShape>& shape : source) {
            // A new shape: only its insertion is undoable.
            const pf::UndoRegistrationPause pause(shape ? shape->undoManager() : nullptr);
            // A shape that yields no copy is left out of this generation, and so has no
            // descendants in the later ones either.
            std::shared_ptr<KRVShape> made = shape ? shape->copy() : nullptr;
            if (!made)
                continue;
            made->transformate(m_baseform, KRVTransformModeRotation);
            generation.push_back(made);
        }
        // Gathered before the next line moves the generation away into source.
        result.insert(result.end(), generation.begin(), generation.end());
        source = std::move(generation);
    }
    setUpShapes(result, view);
}
