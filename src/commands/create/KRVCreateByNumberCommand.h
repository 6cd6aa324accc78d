#pragma once

#include "commands/core/KRVCommand.h"
#include "geometry/KRVPoint.h"

#include <QString>

class KRVNumericPaletteController;
class KRVRectangle;

// The tools that ask a figure's size in a numeric palette, then let the user place it: the
// figure hangs on the mouse by one of the nine reference positions (KRVCommand::
// changeRectByIndex, the centre first), Tab steps to the next, and the release of a click
// after the first move drops it at the mouse. Cancel, or a width or height not above 0,
// creates nothing and leaves undo registration and the view as they were.
class KRVCreateByNumberCommand : public KRVCommand {
protected:
    KRVCreateByNumberCommand();

    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;

    virtual KRVNumericPaletteController& palette() const = 0;
    virtual QString shapeClassName() const = 0;
    // The tool's own figures from its palette onto the new shape; nothing by default.
    virtual void setUpShape(KRVRectangle&) {}
    // Shift with Tab also swaps the figure's width and height.
    virtual bool exchangesSidesOnShiftTab() const = 0;
    // The back and forward mouse buttons step to the previous and the next position.
    virtual bool stepsByExtraButtons() const = 0;
};
