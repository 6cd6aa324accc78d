#pragma once

#include "scripting/KRVScriptCommand.h"

// valueOfRecord: the value under the key "forKey" of a record of document values (keyed as
// documents key them: "fileAuthor", "contract__name", "document_date_2" …); nothing for a key
// the record does not hold.
class KRVGetValueOfRecordCommand {
public:
    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};
