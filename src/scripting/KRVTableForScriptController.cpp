#include "scripting/KRVTableForScriptController.h"

namespace {

long lastReturnCode = 0;

} // namespace

long KRVTableForScriptController::returnCode()
{
    return lastReturnCode;
}

void KRVTableForScriptController::setReturnCode(long code)
{
    lastReturnCode = code;
}
