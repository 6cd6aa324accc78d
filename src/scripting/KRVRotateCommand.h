#pragma once

#include "geometry/KRVPoint.h"
#include "scripting/KRVScriptCommand.h"

#include <memory>
#include <vector>

class KRVShape;

// rotate: turns shapes by "angle" degrees (90 when absent), counter-clockwise, about
// ("xCenter", "yCenter"), each defaulting to the centre of the shapes' united bounds. Each
// shape's turn is its own undoable step.
//
// Anything but shapes is refused (-1700), and so is a specifier naming an object that is not
// there (-1728) and a number beyond the doubles (-1700): nothing turns then.
class KRVRotateCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);

    // The centre that rotate and scale turn and scale about: "xCenter" and "yCenter", each
    // defaulting to the middle of the shapes' united transformBounds (whichever document they
    // belong to).
    static KRVPoint centerArgument(const KRVScriptCommand& command,
                                   const std::vector<std::shared_ptr<KRVShape>>& shapes);
};
