#pragma once

#include "commands/modify/KRVStackingOrderCommand.h"

// Sends each selected shape to the back of its own layer, the selection walked backwards, so
// the first selected ends backmost.
class KRVSendToBackShapeCommand : public KRVStackingOrderCommand {
public:
    KRVSendToBackShapeCommand();
};
