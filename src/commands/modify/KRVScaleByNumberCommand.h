#pragma once

#include "commands/core/KRVCommand.h"

// Scales the selection by the horizontal and vertical factors asked in the scaling palette,
// about the middle of the selection or a point clicked after OK, in the resizing mode (the
// corner radii of rounded rectangles follow the change of size). In copy mode the scaled
// copies are added and the originals stay. Beeps while nothing is selected; Cancel changes
// nothing.
class KRVScaleByNumberCommand : public KRVCommand {
public:
    KRVScaleByNumberCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
