#pragma once

#include "commands/create/KRVCreateByNumberCommand.h"

// Creates a rectangle of a typed width, height and corner radii, placed by one of nine
// reference positions; the back and forward mouse buttons step through them too.
class KRVCreateRectangleByNumberCommand : public KRVCreateByNumberCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateRectangleByNumberCommand"); }

protected:
    KRVNumericPaletteController& palette() const override;
    QString shapeClassName() const override;
    void setUpShape(KRVRectangle& shape) override;
    bool exchangesSidesOnShiftTab() const override { return false; }
    bool stepsByExtraButtons() const override { return true; }
};
