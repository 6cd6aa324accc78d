#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class KRVScriptCommand;

// The text commands scripts send to text-bearing shapes: search, replace characters and
// replace every occurrence of a text. Scripts count positions from 1 in the text's UTF-16
// units and compare without regard to case; these functions take and answer 0-based ranges
// inside, 1-based positions at the script's side.

// A run of a text in UTF-16 units, 0-based.
struct KRVScriptTextRange {
    qsizetype location = 0;
    qsizetype length = 0;
};

// The text under the key; none when the argument is absent or no text.
std::optional<QString> KRVScriptTextArgument(const KRVScriptCommand& command, const QString& key);

// Whether the command gives both "location" and "length".
bool KRVHasScriptTextRange(const KRVScriptCommand& command);
// The range the command's "location" (1-based) and "length" name in a text of textLength
// units. None without either argument, with no error: the caller then works on the whole text
// or does nothing. None with an error set on the command for a range that is no text's: a
// value that is no finite number (-1700), a location below 1, a negative length, or a range
// running past the end (-1719).
std::optional<KRVScriptTextRange> KRVScriptTextRangeArgument(KRVScriptCommand& command,
                                                             qsizetype textLength);

// The 1-based position of the first occurrence of target inside the range of text, ignoring
// case; -1 when there is none. An empty target is found nowhere.
long KRVSearchScriptText(const QString& text, const QString& target, KRVScriptTextRange range);

// The 0-based starts of the occurrences of target in text, ignoring case, in one forward scan
// in which each search starts just after the previous match. An empty target matches nothing.
QList<qsizetype> KRVScriptTextOccurrences(const QString& text, const QString& target);

// The search command on a text: "targetString", and "location" with "length" to search only
// there. The position, -1 when not found or without "targetString"; none when the range is
// refused (the error is set).
std::optional<long> KRVSearchCharactorsAtString(const QString& text, KRVScriptCommand& command);

// The replace-characters command on a text: "withString", "location" and "length" all
// needed. The new text; none when an argument is missing or the range is refused (the error
// is set).
std::optional<QString> KRVReplaceCharactorsAtString(const QString& text, KRVScriptCommand& command);

// The replace-string command on a text: every occurrence of "targetString" (ignoring case)
// replaced by "withString". The new text and the count of replacements; none when an
// argument is missing.
std::optional<std::pair<QString, long>> KRVReplaceStringAtString(const QString& text,
                                                                 KRVScriptCommand& command);
