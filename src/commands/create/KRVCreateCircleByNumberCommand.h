#pragma once

#include "commands/create/KRVCreateByNumberCommand.h"

// Creates a circle or ellipse of a typed width and height, placed by one of nine reference
// positions; Shift with Tab also turns the ellipse by 90 degrees.
class KRVCreateCircleByNumberCommand : public KRVCreateByNumberCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateCircleByNumberCommand"); }

protected:
    KRVNumericPaletteController& palette() const override;
    QString shapeClassName() const override;
    bool exchangesSidesOnShiftTab() const override { return true; }
    bool stepsByExtraButtons() const override { return false; }
};
