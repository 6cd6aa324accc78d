#pragma once

#include "scripting/KRVScriptCommand.h"

#include <optional>

// recordFromText: the value of a property-list text (old-style or XML), a record for a
// dictionary text. A text that is no property list answers error -10009.
class KRVRecordFromTextCommand {
public:
    // The value of the direct parameter's text, with error -10009 set for a text that is no
    // property list. None without a direct parameter or on error.
    static std::optional<QVariant> parsedDirectText(KRVScriptCommand& command);
    // The answer for a parsed value; a dictionary key that no keyword names answers -1700.
    static KRVScriptDescriptor answerOf(KRVScriptCommand& command, const QVariant& value);

    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
