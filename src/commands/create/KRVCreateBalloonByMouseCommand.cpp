/*
 * Adapts the leader-note tool to balloons by answering its hooks: which shape to create, which
 * palette window to ask, how the text sits and which extra value to take.
 */
#include "commands/create/KRVCreateBalloonByMouseCommand.h"

#include "annotations/KRVBalloon.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"

namespace {

// The middle of the 3 × 3 grid of text placements.
constexpr unsigned long balloonCentredPlacement = 5;

} // namespace

QString KRVCreateBalloonByMouseCommand::shapeClassName() const
{
    return KRVBalloon::className();
}

long KRVCreateBalloonByMouseCommand::paletteWindowType() const
{
    return KRVRequestStringPaletteController::balloonWindow;
}

void KRVCreateBalloonByMouseCommand::prepareShape(KRVLeaderShape& shape) const
{
    shape.setStringPlacement(balloonCentredPlacement);
}

void KRVCreateBalloonByMouseCommand::takePaletteValues(
    KRVLeaderShape& shape, const KRVRequestStringPaletteController& palette) const
{
    // The hook receives the general leader shape, so the radius goes in only if it is a balloon.
    if (auto* balloon = dynamic_cast<KRVBalloon*>(&shape))
        balloon->setRadius(palette.bRadius());
}
