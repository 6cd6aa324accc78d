#pragma once

#include "commands/modify/KRVSelectedShapesStepCommand.h"

// Walks the text of each selected dimension that follows its line to the next of the nine
// places 1 → 2 → … → 9 → 1 (a place outside them starts again at 1).
class KRVChangeStringArrangementCommand : public KRVSelectedShapesStepCommand {
protected:
    void stepShape(KRVShape& shape) override;
};
