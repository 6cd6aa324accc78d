#pragma once

#include "scripting/KRVScriptCommand.h"

// returnCode: how the last script table panel closed: 1 with OK, -1 otherwise, 0 before any.
class ReturnCodeCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
