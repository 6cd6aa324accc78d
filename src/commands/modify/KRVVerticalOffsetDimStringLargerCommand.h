#pragma once

#include "commands/modify/KRVDimStringOffsetCommand.h"

// Moves the text of each selected dimension half a millimetre further from its line.
class KRVVerticalOffsetDimStringLargerCommand : public KRVDimStringOffsetCommand {
public:
    KRVVerticalOffsetDimStringLargerCommand() : KRVDimStringOffsetCommand(true, true) {}
};
