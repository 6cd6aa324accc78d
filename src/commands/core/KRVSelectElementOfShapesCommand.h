#pragma once

#include "commands/core/KRVCommand.h"

// Leaves a dragged rectangle marching on screen for the element tools that follow (tags 203
// to 205): a drag under 2 screen points both ways leaves nothing. Beeps without a selection.
class KRVSelectElementOfShapesCommand : public KRVCommand {
public:
    KRVSelectElementOfShapesCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
