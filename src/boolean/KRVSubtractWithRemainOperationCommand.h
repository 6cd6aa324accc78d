#pragma once

#include "boolean/KRVGLCommand.h"

// The first selected shape is taken from the second and stays.
class KRVSubtractWithRemainOperationCommand : public KRVGLCommand {
public:
    void boOperationResponce(const QString& type, KRVDrawingView* view) override;
    void glOperationResponce(const QString& answer, KRVGLOperationController& controller) override;

protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
};
