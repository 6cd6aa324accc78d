#pragma once

#include "scripting/KRVScriptCommand.h"

// duplicate: copies shapes into the sections of the shapes copied from (a copy of a group's
// member goes on the sheet itself), each copy added as an undoable step. "WithProperties", a
// record, is applied to every copy as a script's make applies it; the originals stay as they
// are. The answer is the list of the copies' specifiers, also for one shape.
//
// Anything but shapes is refused (-1700), and so is a specifier, alone or in a list, naming an
// object that is not there (-1728): nothing is copied then.
class KRVCloneScriptCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
