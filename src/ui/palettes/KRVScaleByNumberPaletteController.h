#pragma once

#include "ui/palettes/KRVTransformByNumberPaletteController.h"

// Asks the horizontal and vertical factors the selection is scaled by; the factors are kept
// in single precision, and a number beyond its range or one that is 0 there is refused. Both
// start at 1, the copy box off.
class KRVScaleByNumberPaletteController : public KRVTransformByNumberPaletteController {
    Q_OBJECT
public:
    static KRVScaleByNumberPaletteController& sharedScaleByNumberPaletteController();
    KRVScaleByNumberPaletteController();

    KRVValuesTextField& scaleXField() { return widthCombo(); }
    KRVValuesTextField& scaleYField() { return heightCombo(); }
    void scaleByX(float& x, float& y) const;

protected:
    void awakeFromNib() override;
    bool acceptsValue(const KRVValuesTextField& field, double value) const override;
};
