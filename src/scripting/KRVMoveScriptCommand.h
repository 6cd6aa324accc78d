#pragma once

#include "scripting/KRVScriptCommand.h"

// move: moves shapes by ("horizontalDistance", "verticalDistance") in section millimetres.
// Only when both are 0 or absent are "distance" and "angle" (degrees, counter-clockwise from
// the x axis) read instead; with both of those 0 or absent nothing moves. Each move is the
// shape's own undoable step.
//
// Anything but shapes is refused (-1700), and so is a list naming an object that is not there
// (-1728), and so is a number beyond the doubles (-1700): nothing moves then. A single
// specifier that names nothing moves nothing.
class KRVMoveScriptCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
