/*
 * Looks one key up in the direct parameter and converts its value back to a descriptor. A
 * parameter that is no record, an absent key and an unconvertible value all give an empty
 * descriptor, without an error set here.
 */
#include "scripting/KRVGetValueOfRecordCommand.h"

#include "scripting/KRVScriptConversions.h"

KRVScriptDescriptor
KRVGetValueOfRecordCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                         pf::KeyValueCoding&)
{
    const std::optional<QVariantMap> record =
        KRVScriptingRecordWithDescriptor(command.directParameter());
    const QString key =
        command.argument(QStringLiteral("forKey")).stringValue().value_or(QString());
    if (!record || !record->contains(key))
        return {};
    return KRVScriptDescriptorFromValue(record->value(key)).value_or(KRVScriptDescriptor());
}
