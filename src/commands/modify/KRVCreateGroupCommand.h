#pragma once

#include "commands/core/KRVCommand.h"

// Groups the selected shapes: a new group on the current layer holds copies of them, back to
// front in layer and stacking order, each remembering the name of the layer it came from; the
// shapes themselves leave the sheet. Beeps unless two or more shapes are selected.
class KRVCreateGroupCommand : public KRVCommand {
public:
    KRVCreateGroupCommand();

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
