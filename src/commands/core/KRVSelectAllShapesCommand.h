#pragma once

#include "commands/core/KRVCommand.h"

// Selects every shape on the visible and editable layers of the view's section; a section
// with none leaves the selection as it was.
class KRVSelectAllShapesCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
