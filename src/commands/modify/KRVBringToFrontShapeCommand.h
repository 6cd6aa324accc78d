#pragma once

#include "commands/modify/KRVStackingOrderCommand.h"

// Brings each selected shape to the front of its own layer, in selection order, so the last
// selected ends frontmost.
class KRVBringToFrontShapeCommand : public KRVStackingOrderCommand {
public:
    KRVBringToFrontShapeCommand();
};
