#include "scripting/ListFromTextCommand.h"

#include "scripting/KRVRecordFromTextCommand.h"

KRVScriptDescriptor ListFromTextCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                                      pf::KeyValueCoding&)
{
    // A script must hear of a text it got wrong: an empty answer would pass for an empty list.
    const std::optional<QVariant> value = KRVRecordFromTextCommand::parsedDirectText(command);
    return value ? KRVRecordFromTextCommand::answerOf(command, *value) : KRVScriptDescriptor();
}
