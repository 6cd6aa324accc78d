#pragma once

#include "commands/modify/KRVStringSizeCommand.h"

// Steps the font size of the selected texts down by half a point, down to 1.5 points.
class KRVMakeStringsSmallerCommand : public KRVStringSizeCommand {
public:
    KRVMakeStringsSmallerCommand() : KRVStringSizeCommand(false) {}
};
