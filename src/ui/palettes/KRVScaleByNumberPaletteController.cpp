#include "ui/palettes/KRVScaleByNumberPaletteController.h"

#include "platform/NumberText.h"
#include "ui/controls/KRVValuesTextField.h"

#include <cmath>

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
        factor->setAcceptedValuesText(
            tr("a factor other than 0, from %1 to %2 either way")
                .arg(pf::formatPlain(leastFactor), pf::formatPlain(greatestFactor)));
}

bool KRVScaleByNumberPaletteController::acceptsValue(const KRVValuesTextField&, double value) const
{
    const double size = std::abs(value);
    return size >= leastFactor && size <= greatestFactor;
}

void KRVScaleByNumberPaletteController::scaleByX(float& x, float& y) const
{
    double sx = 1, sy = 1;
    getWidth(sx, sy);
    x = float(sx);
    y = float(sy);
}
