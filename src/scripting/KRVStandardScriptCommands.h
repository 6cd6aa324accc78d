#pragma once

#include "scripting/KRVScriptCommand.h"

#include <QHash>

// The commands every scriptable program answers: get, set, count, exists, make, open, close
// and quit. Objects are reached through their specifiers from the application object;
// values pass through the general conversions (KRVScriptDescriptorFromValue and
// KRVValueFromScriptDescriptor). Arguments: set "to"; make "new", "at", "withData",
// "withProperties"; close and quit "saving" ("yes", "no", "ask"; ask when not given).
class KRVStandardScriptCommands {
public:
    static void addHandlers(QHash<QString, KRVScriptCommand::Handler>& handlers);

    static KRVScriptDescriptor get(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor set(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor count(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor exists(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor make(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor open(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor close(KRVScriptCommand& command, pf::KeyValueCoding& application);
    static KRVScriptDescriptor quit(KRVScriptCommand& command, pf::KeyValueCoding& application);
};
