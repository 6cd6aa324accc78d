#pragma once

#include "commands/modify/KRVDimStringOffsetCommand.h"

// Moves the text of each selected dimension half a millimetre back along its line.
class KRVHorizontalOffsetDimStringSmallerCommand : public KRVDimStringOffsetCommand {
public:
    KRVHorizontalOffsetDimStringSmallerCommand() : KRVDimStringOffsetCommand(false, false) {}
};
