#pragma once

#include "scripting/KRVScriptCommand.h"

// align: lines up a list of shapes, also a list of one, on the edge or centre line "toEdge"
// names (an align-edge code; the bottom edges when absent), as the arrange tool does. A
// single shape, given other than in a list, is left alone.
//
// Anything but shapes is refused (-1700), and so is a list naming an object that is not there
// (-1728): nothing moves then.
class KRVAlignCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
