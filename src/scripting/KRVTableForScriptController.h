#pragma once

// The script table panel, as far as the application's scripting reads it: the code with
// which the panel last closed, kept for the whole run.
class KRVTableForScriptController {
public:
    // 0 until a table panel has run.
    static long returnCode();
    static void setReturnCode(long code);
};
