#pragma once

#include "commands/core/KRVCommand.h"

// Measures between two snapped points: the offsets along x and y (without sign) and the
// distance, in section millimetres, shown in its value view and read by the move and creation
// palettes as the last measurement. The values live in the command panel's store, so a
// value typed there and a measured one are the same value.
class KRVMeasurementCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVMeasurementCommand"); }

    QString commandViewName() const override { return QStringLiteral("measurementView"); }
    void willBecomeCurrentCommandAtView(KRVDrawingView* view) override;

    double deltaX() const;
    void setDeltaX(double value);
    double deltaY() const;
    void setDeltaY(double value);
    double distance() const;
    void setDistance(double value);

    void setValueFromStartPoint(KRVPoint start, KRVPoint end);
    // The values change once, at mouse-up: the position while dragging is not shown.
    void setCurrentPosition(KRVPoint) {}

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
