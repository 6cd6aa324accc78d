#pragma once

#include "ui/palettes/KRVTransformByNumberPaletteController.h"

// Asks the angle (degrees, counter-clockwise) the selection turns by and, for copies, how many
// are made, each turned once more: 0 to 999 (a larger count would run without end in
// practice, a negative one made nothing while looking accepted). Starts at 0 degrees and one
// copy, the copy box off.
class KRVRotateByNumberPaletteController : public KRVTransformByNumberPaletteController {
    Q_OBJECT
public:
    static constexpr long maximumCopyTimes = 999;

    static KRVRotateByNumberPaletteController& sharedRotateByNumberPaletteController();
    KRVRotateByNumberPaletteController();

    KRVValuesTextField& angleField() { return widthCombo(); }
    KRVValuesTextField& timesField() { return heightCombo(); }
    double rotateAngle() const;
    long copyTimes() const;

protected:
    void awakeFromNib() override;
    bool acceptsValue(const KRVValuesTextField& field, double value) const override;

private:
    const KRVValuesTextField* m_timesField = nullptr;
};
