/*
 * Scales the selection, or copies of it, by two typed factors about a chosen origin. The palette
 * gives the factors and the copy choice, KRVOriginOfPalette finds the fixed point, and the
 * transform built from them goes to KRVTransformSelectedShapes. Each early return comes before the
 * shapes are touched.
 */
#include "commands/modify/KRVScaleByNumberCommand.h"

#include "commands/modify/KRVSelectionTransforms.h"
#include "platform/AffineTransform.h"
#include "platform/Alert.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/palettes/KRVScaleByNumberPaletteController.h"
#include "view/KRVSelectManager.h"

#include <cmath>

KRVScaleByNumberCommand::KRVScaleByNumberCommand()
{
    setCommandCursor(QCursor(Qt::PointingHandCursor));
}

void KRVScaleByNumberCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                   KRVDrawingView* view)
{
    const KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    KRVScaleByNumberPaletteController& palette =
        KRVScaleByNumberPaletteController::sharedScaleByNumberPaletteController();
    if (palette.runModal() == KRVNumericPaletteController::cancelCode)
        return;
    const std::optional<KRVPoint> origin =
        KRVOriginOfPalette(palette, *this, *view, QCursor(Qt::PointingHandCursor));
    if (!origin)
        return;
    // The factors start at 1, which is no scaling, and are filled in by the palette through
    // references.
    float sx = 1, sy = 1;
    palette.scaleByX(sx, sy);
    // The palette refuses these; a factor of 0 would collapse the selection for good.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
        return;
    // Traced for origin (10, 10) with factors 2 and 1: the point (12, 15) goes to (2, 5), then (4,
    // 5), and comes back as (14, 15). A negative factor passes the test above and mirrors that
    // axis.
    pf::AffineTransform scaling;
    // Each step applies before the ones already given: to the origin, scale, back.
    scaling.translateXBy(origin->x, origin->y);
    scaling.scaleXBy(sx, sy);
    scaling.translateXBy(-origin->x, -origin->y);
    KRVTransformSelectedShapes(*this, *view, scaling, KRVTransformModeScaling, palette.isCopy());
}
