#pragma once

#include "commands/modify/KRVDimStringOffsetCommand.h"

// Moves the text of each selected dimension half a millimetre nearer to its line.
class KRVVerticalOffsetDimStringSmallerCommand : public KRVDimStringOffsetCommand {
public:
    KRVVerticalOffsetDimStringSmallerCommand() : KRVDimStringOffsetCommand(true, false) {}
};
