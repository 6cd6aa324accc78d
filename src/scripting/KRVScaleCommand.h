#pragma once

#include "scripting/KRVScriptCommand.h"

// scale: scales shapes by "power" (2 when absent) about ("xCenter", "yCenter"), each
// defaulting to the centre of the shapes' united bounds: a point q goes to c + p × (q − c).
// Each shape's scaling is its own undoable step.
//
// Anything but shapes is refused (-1700), and so is a specifier naming an object that is not
// there (-1728) and a number beyond the doubles (-1700): nothing is scaled then.
class KRVScaleCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
