#pragma once

#include "ui/palettes/KRVTransformByNumberPaletteController.h"

// Asks the horizontal and vertical factors the selection is scaled by, each from a millionth
// to a million either way (a negative factor mirrors); the factors are kept in single
// precision. Both start at 1, the copy box off.
class KRVScaleByNumberPaletteController : public KRVTransformByNumberPaletteController {
    Q_OBJECT
public:
    // The least and the greatest size of a factor. A factor of 0 would flatten the selection
    // into a line or a point that no later scaling brings back; a millionth takes a kilometre
    // to a millimetre, and a million a tenth of a micrometre, the least a field shows, to a
    // decimetre.
    static constexpr double leastFactor = 1e-6;
    static constexpr double greatestFactor = 1e6;

    static KRVScaleByNumberPaletteController& sharedScaleByNumberPaletteController();
    KRVScaleByNumberPaletteController();

    KRVValuesTextField& scaleXField() { return widthCombo(); }
    KRVValuesTextField& scaleYField() { return heightCombo(); }
    void scaleByX(float& x, float& y) const;

protected:
    void awakeFromNib() override;
    bool acceptsValue(const KRVValuesTextField& field, double value) const override;
};
