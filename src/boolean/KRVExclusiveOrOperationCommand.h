#pragma once

#include "boolean/KRVGLCommand.h"

// What only one of the two shapes covers: the second without the first, then the first without the
// second.
class KRVExclusiveOrOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
