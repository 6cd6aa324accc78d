/*
 * Carries out search and replace on plain strings from a command's arguments. A range argument is
 * validated and turned from 1-based to 0-based in one place, KRVScriptTextRangeArgument, which
 * also sets the script error; the command functions pass its refusal on as an empty result. The
 * text given is never changed: the replace functions build a new one for the caller to store.
 */
#include "scripting/KRVScriptTextOperations.h"

#include "scripting/KRVScriptCommand.h"

#include <QStringView>

#include <cmath>

namespace {

// The argument keys of the text commands.
const QString textLocationKey = QStringLiteral("location");
const QString textLengthKey = QStringLiteral("length");
const QString textTargetKey = QStringLiteral("targetString");
const QString textReplacementKey = QStringLiteral("withString");

} // namespace

std::optional<QString> KRVScriptTextArgument(const KRVScriptCommand& command, const QString& key)
{
    if (!command.hasArgument(key))
        return std::nullopt;
    return command.argument(key).stringValue();
}

bool KRVHasScriptTextRange(const KRVScriptCommand& command)
{
    return command.hasArgument(textLocationKey) && command.hasArgument(textLengthKey);
}

std::optional<KRVScriptTextRange> KRVScriptTextRangeArgument(KRVScriptCommand& command,
                                                             qsizetype textLength)
{
    if (!KRVHasScriptTextRange(command))
        return std::nullopt;
    const auto location = command.argument(textLocationKey).doubleValue();
    const auto length = command.argument(textLengthKey).doubleValue();
    if (!location || !length) {
        command.setScriptError(KRVScriptCommand::errorCoercionFailed,
                               QStringLiteral("A location and a length are whole numbers."));
        return std::nullopt;
    }
    // Compared as reals, so that a script's huge number cannot wrap around a whole type.
    const double first = std::trunc(*location), count = std::trunc(*length);
    // The last position is first + count - 1. In a text of 5 units, location 6 with length 0 gives
    // 5 and passes, naming the insertion point at the end; location 5 with length 2 gives 6 and is
    // refused. Truncation came first, so location 0.9 counts as 0 and fails.
    if (first < 1 || count < 0 || first + count - 1 > double(textLength)) {
        command.setScriptError(
            KRVScriptCommand::errorInvalidIndex,
            QStringLiteral("The range from %1, %2 long, is not inside a text of %3 characters.")
                .arg(first)
                .arg(count)
                .arg(textLength));
        return std::nullopt;
    }
    return KRVScriptTextRange{qsizetype(first) - 1, qsizetype(count)};
}

long KRVSearchScriptText(const QString& text, const QString& target, KRVScriptTextRange range)
{
    if (target.isEmpty())
        return -1;
    // The search sees only the cut-out view, so a match must lie wholly inside the range. For "bc"
    // in "abcabc" with range {2, 4}, the view is "cabc", the match is at 2, and the answer is 2 +
    // 2 + 1 = 5.
    const qsizetype found = QStringView(text)
                                .mid(range.location, range.length)
                                .indexOf(QStringView(target), 0, Qt::CaseInsensitive);
    return found < 0 ? -1 : long(range.location + found + 1);
}

QList<qsizetype> KRVScriptTextOccurrences(const QString& text, const QString& target)
{
    QList<qsizetype> starts;
    // An empty target would match at every position and advance the loop below by nothing, so it
    // would not end.
    if (target.isEmpty())
        return starts;
    // Stepping by the target's length keeps matches from overlapping: "aa" in "aaaa" starts at 0
    // and 2, not at 1.
    for (qsizetype at = text.indexOf(target, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(target, at + target.size(), Qt::CaseInsensitive))
        starts << at;
    return starts;
}

std::optional<long> KRVSearchCharactorsAtString(const QString& text, KRVScriptCommand& command)
{
    KRVScriptTextRange range{0, text.size()};
    if (KRVHasScriptTextRange(command)) {
        const auto given = KRVScriptTextRangeArgument(command, text.size());
        // An empty result means the range was refused, unlike -1, which is an ordinary "not
        // found".
        if (!given)
            return std::nullopt;
        range = *given;
    }
    const auto target = KRVScriptTextArgument(command, textTargetKey);
    return target ? KRVSearchScriptText(text, *target, range) : -1;
}

std::optional<QString> KRVReplaceCharactorsAtString(const QString& text, KRVScriptCommand& command)
{
    const auto replacement = KRVScriptTextArgument(command, textReplacementKey);
    if (!replacement || !KRVHasScriptTextRange(command))
        return std::nullopt;
    const auto range = KRVScriptTextRangeArgument(command, text.size());
    if (!range)
        return std::nullopt;
    QString result = text;
    // A range of length 0 removes nothing and so inserts the replacement before that position.
    result.replace(range->location, range->length, *replacement);
    return result;
}

std::optional<std::pair<QString, long>> KRVReplaceStringAtString(const QString& text,
                                                                 KRVScriptCommand& command)
{
    const auto target = KRVScriptTextArgument(command, textTargetKey);
    const auto replacement = KRVScriptTextArgument(command, textReplacementKey);
    if (!target || !replacement)
        return std::nullopt;
    const QList<qsizetype> starts = KRVScriptTextOccurrences(text, *target);
    QString result;
    result.reserve(text.size() + starts.size() * (replacement->size() - target->size()));
    qsizetype copied = 0;
    // The starts refer to the original text, so a replacement that itself contains the target is
    // not replaced again. For "a-b-c" with target "-" the starts are 1 and 3: the loop copies "a"
    // and "b", each followed by the replacement, and the tail "c" is added after it.
    for (const qsizetype start : starts) {
        result += QStringView(text).mid(copied, start - copied);
        result += *replacement;
        copied = start + target->size();
    }
    result += QStringView(text).mid(copied);
    return std::pair{result, long(starts.size())};
}
