#pragma once

#include "boolean/KRVGLCommand.h"

// The two shapes cut apart where they overlap: the second without the first, the first without the
// second, then the overlap.
class KRVCutAndDivideOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
