#pragma once

#include "commands/core/KRVCommand.h"

// A registered tool with the creation cursor and no work: a press with it current changes
// nothing.
class KRVCutLineBasedOnSelectShapeCommand : public KRVCommand {
public:
    static QString className() { return QStringLiteral("KRVCutLineBasedOnSelectShapeCommand"); }

    KRVCutLineBasedOnSelectShapeCommand();
};
