#pragma once

#include "commands/modify/KRVStringSizeCommand.h"

// Steps the font size of the selected texts up by half a point.
class KRVMakeStringsLargerCommand : public KRVStringSizeCommand {
public:
    KRVMakeStringsLargerCommand() : KRVStringSizeCommand(true) {}
};
