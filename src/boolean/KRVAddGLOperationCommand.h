/*
 * Declares the union command, which supplies only its two entry points and leaves the work to its
 * base class.
 */
#pragma once

#include "boolean/KRVGLCommand.h"

// The union: both shapes become one.
class KRVAddGLOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
