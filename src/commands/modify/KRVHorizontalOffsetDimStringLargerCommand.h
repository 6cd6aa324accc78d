#pragma once

#include "commands/modify/KRVDimStringOffsetCommand.h"

// Moves the text of each selected dimension half a millimetre further along its line.
class KRVHorizontalOffsetDimStringLargerCommand : public KRVDimStringOffsetCommand {
public:
    KRVHorizontalOffsetDimStringLargerCommand() : KRVDimStringOffsetCommand(false, true) {}
};
