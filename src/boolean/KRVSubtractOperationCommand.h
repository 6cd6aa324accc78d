#pragma once

#include "boolean/KRVGLCommand.h"

// The first selected shape is taken from the second; both go.
class KRVSubtractOperationCommand : public KRVGLCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
