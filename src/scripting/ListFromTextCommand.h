#pragma once

#include "scripting/KRVScriptCommand.h"

// listFromText: the value of a property-list text, a list for an array text; a text that is
// no property list answers error -10009, as recordFromText does.
class ListFromTextCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
