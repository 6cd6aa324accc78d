#include "scripting/ReturnCodeCommand.h"

#include "scripting/KRVTableForScriptController.h"

KRVScriptDescriptor ReturnCodeCommand::performDefaultImplementation(KRVScriptCommand&,
                                                                    pf::KeyValueCoding&)
{
    return KRVScriptDescriptor::integer(qint32(KRVTableForScriptController::returnCode()));
}
