#pragma once

#include "commands/core/KRVCommand.h"

// Clears the view's selection and makes the select tool current.
class KRVCancelSelectedShapesCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
