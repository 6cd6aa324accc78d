/*
 * Reuses the two fields of the numeric palette, labelled X and Y here, to take a move distance
 * that callers read back as a KRVSize.
 */
#include "ui/palettes/KRVElementMovePaletteController.h"

#include "commands/modify/KRVSelectionMoves.h"
#include "ui/controls/KRVValuesTextField.h"
#include "ui/palettes/KRVMovePaletteController.h"

KRVElementMovePaletteController&
KRVElementMovePaletteController::sharedElementMovePaletteController()
{
    static KRVElementMovePaletteController controller;
    return controller;
}

KRVElementMovePaletteController::KRVElementMovePaletteController()
    : KRVNumericPaletteController(QStringLiteral("KRVElementMovePalette"), QStringLiteral("X"),
                                  QStringLiteral("Y"))
{
}

void KRVElementMovePaletteController::awakeFromNib()
{
    setUpFields(KRVMovePaletteController::moveValuesType, QStringLiteral("0"));
}

bool KRVElementMovePaletteController::checkValues()
{
    return KRVFieldHoldsFiniteNumber(widthCombo()) && KRVFieldHoldsFiniteNumber(heightCombo());
}

void KRVElementMovePaletteController::getDistance(KRVSize& distance) const
{
    // The width field carries the x distance and the height field the y distance, so the result is
    // an offset and not an extent.
    getWidth(distance.width, distance.height);
}
