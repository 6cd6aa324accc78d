#pragma once

#include "commands/core/KRVCommand.h"

// Draws a line at a right angle to a straight edge of a polygon, rectangle or spline: the
// edge highlighted under the mouse-down is picked, and the line runs from the foot of the
// perpendicular on it to the mouse until the next click fixes it.
class KRVCreateLineOnRightAngleByMouseCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCreateLineOnRightAngleByMouseCommand"); }

    KRVCreateLineOnRightAngleByMouseCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
