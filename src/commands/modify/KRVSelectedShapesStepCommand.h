#pragma once

#include "commands/core/KRVCommand.h"

// What the one-shot text and dimension steps share: each selected shape, in selection order,
// is offered to the step, which changes those that qualify through their undoable setters and
// passes over the rest; an empty selection beeps.
class KRVSelectedShapesStepCommand : public KRVCommand {
protected:
    void actionInternalCommandMethodWithEvent(const pf::Event* event,
                                              KRVDrawingView* view) override;
    virtual void stepShape(KRVShape& shape) = 0;
};
