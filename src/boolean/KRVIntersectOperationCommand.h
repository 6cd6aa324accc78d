/*
 * A KRVGLCommand that overrides only its start and boOperationResponce; the handling of the tool's
 * answer is inherited.
 */
#pragma once

#include "boolean/KRVGLCommand.h"

// The overlap of the two shapes.
class KRVIntersectOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
