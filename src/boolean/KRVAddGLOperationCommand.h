#pragma once

#include "boolean/KRVGLCommand.h"

// The union: both shapes become one.
class KRVAddGLOperationCommand : public KRVGLCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
