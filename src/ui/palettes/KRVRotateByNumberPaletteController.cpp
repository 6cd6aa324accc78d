#include "ui/palettes/KRVRotateByNumberPaletteController.h"

#include "ui/controls/KRVValuesTextField.h"

#include <cmath>

KRVRotateByNumberPaletteController&
KRVRotateByNumberPaletteController::sharedRotateByNumberPaletteController()
{
    static KRVRotateByNumberPaletteController controller;
    return controller;
}

KRVRotateByNumberPaletteController::KRVRotateByNumberPaletteController()
    : KRVTransformByNumberPaletteController(QStringLiteral("KRVRotateByNumberPalette"),
                                            QStringLiteral("Angle"), QStringLiteral("Copies"))
{
}

void KRVRotateByNumberPaletteController::awakeFromNib()
{
    KRVTransformByNumberPaletteController::awakeFromNib();
    angleField().setDoubleValue(0);
    timesField().setDoubleValue(1);
    m_timesField = &timesField();
}

bool KRVRotateByNumberPaletteController::acceptsValue(const KRVValuesTextField& field,
                                                      double value) const
{
    if (&field != m_timesField)
        return true;
    return value >= 0 && value <= maximumCopyTimes && value == std::floor(value);
}

double KRVRotateByNumberPaletteController::rotateAngle() const
{
    double angle = 0, times = 0;
    getWidth(angle, times);
    return angle;
}

long KRVRotateByNumberPaletteController::copyTimes() const
{
    double angle = 0, times = 0;
    getWidth(angle, times);
    // The field holds whole counts in range; a text set around it still cannot run away.
    return times >= 0 && times <= maximumCopyTimes ? long(times) : 0;
}
