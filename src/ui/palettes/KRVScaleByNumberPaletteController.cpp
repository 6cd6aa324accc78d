#include "ui/palettes/KRVScaleByNumberPaletteController.h"

#include "ui/controls/KRVValuesTextField.h"

#include <cmath>
#include <limits>

KRVScaleByNumberPaletteController&
KRVScaleByNumberPaletteController::sharedScaleByNumberPaletteController()
{
    static KRVScaleByNumberPaletteController controller;
    return controller;
}

KRVScaleByNumberPaletteController::KRVScaleByNumberPaletteController()
    : KRVTransformByNumberPaletteController(QStringLiteral("KRVScaleByNumberPalette"),
                                            QStringLiteral("Horizontal"),
                                            QStringLiteral("Vertical"))
{
}

void KRVScaleByNumberPaletteController::awakeFromNib()
{
    KRVTransformByNumberPaletteController::awakeFromNib();
    scaleXField().setDoubleValue(1);
    scaleYField().setDoubleValue(1);
    for (KRVValuesTextField* factor : {&scaleXField(), &scaleYField()})
        factor->setAcceptedValuesText(tr("a factor other than 0, at most %1 either way")
                                          .arg(double(std::numeric_limits<float>::max())));
}

bool KRVScaleByNumberPaletteController::acceptsValue(const KRVValuesTextField&, double value) const
{
    // A factor of 0 (or one too small for single precision) would flatten the selection into
    // a line or a point that no later scaling brings back.
    const float factor = float(value);
    return std::isfinite(factor) && factor != 0;
}

void KRVScaleByNumberPaletteController::scaleByX(float& x, float& y) const
{
    double sx = 1, sy = 1;
    getWidth(sx, sy);
    x = float(sx);
    y = float(sy);
}
