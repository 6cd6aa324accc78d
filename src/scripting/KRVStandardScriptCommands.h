#pragma once

#include "scripting/KRVScriptCommand.h"

#include <QHash>
#include <QVariantMap>

#include <optional>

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

    // The definition's class a make asks for by its "new" argument, given as a name or by its
    // code; empty when it names none.
    static QString classNameOfMake(const KRVScriptCommand& command);

    // The properties record under the argument key, keyed as the class's keys are (the
    // definition's codes of the class, else the code's text); empty when not given. None,
    // with the error set on the command, for a value that is no record or an item that has
    // no value here.
    static std::optional<QVariantMap> propertiesArgument(KRVScriptCommand& command,
                                                         const QString& argumentKey,
                                                         const QString& className,
                                                         pf::KeyValueCoding& application);
};
