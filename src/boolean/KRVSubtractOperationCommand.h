#pragma once

#include "boolean/KRVGLCommand.h"

// The first selected shape is taken from the second; both go.
class KRVSubtractOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
