#pragma once

#include "scripting/KRVScriptCommand.h"

// delete: takes objects out of their containers, by class: a shape out of its section (an
// undoable step; a member of a group is left alone), a layer as the layer panel deletes one,
// a section with its tab, a hatch, an application gradient; anything else is left alone.
//
// What the document cannot do without is refused with -10029 (the last layer, the layout
// sheet, the only drawing section), a hatch that a shape draws (members of groups and part
// items included) with -10028. A list is taken in order and stops at the first refusal; a
// list naming an object that is not there changes nothing (-1728). A single specifier that
// names nothing deletes nothing.
class KRVDeleteScriptCommand {
public:
    static constexpr int errorHatchInUse = -10028;
    static constexpr int errorNeededByDocument = -10029;

    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
