/*
 * Reads the direct parameter's text as a property list and answers it as a descriptor.
 * parsedDirectText does the reading and answerOf the conversion; each sets the error for its own
 * failure, so the command itself only chains them.
 */
#include "scripting/KRVRecordFromTextCommand.h"

#include "platform/PropertyList.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptConversions.h"

namespace {

constexpr qint32 errorTextNotCorrect = -10009;

} // namespace

std::optional<QVariant> KRVRecordFromTextCommand::parsedDirectText(KRVScriptCommand& command)
{
    // A missing parameter gives no value and sets no error here, while one that is not text goes
    // to the parser as an empty string.
    if (command.directParameter().isNull())
        return std::nullopt;
    const QString text = command.directParameter().stringValue().value_or(QString());
    QString error;
    // Starts as a text format, so the binary test below holds only if the read reports that
    // format.
    pf::PropertyListFormat format = pf::PropertyListFormat::OpenStep;
    const QVariant value = pf::PropertyList::read(text.toUtf8(), format, error);
    // A text is read as text: bytes that happen to start like a binary list are no text form.
    if (!error.isEmpty() || !value.isValid() || format == pf::PropertyListFormat::Binary) {
        KRVSetScriptError(errorTextNotCorrect, QStringLiteral("the text is not correct"));
        return std::nullopt;
    }
    return value;
}

KRVScriptDescriptor KRVRecordFromTextCommand::answerOf(KRVScriptCommand& command,
                                                       const QVariant& value)
{
    // A text can parse well and still fail here, so this failure has its own error, apart from
    // errorTextNotCorrect.
    const std::optional<KRVScriptDescriptor> answer = KRVScriptDescriptorFromValue(value);
    if (!answer) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("The text holds a key that no record keyword "
                                              "names."));
        return {};
    }
    return *answer;
}

KRVScriptDescriptor
KRVRecordFromTextCommand::performDefaultImplementation(KRVScriptCommand& command,
                                                       pf::KeyValueCoding&)
{
    const std::optional<QVariant> value = parsedDirectText(command);
    return value ? answerOf(command, *value) : KRVScriptDescriptor();
}
