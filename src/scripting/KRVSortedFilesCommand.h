#pragma once

#include "scripting/KRVScriptCommand.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// sortedFiles: the drawing files of the direct parameter (file URLs or paths) in the order of
// one of their document values, chosen by the code in "compareData": 'DAt1' … 'DAt5' the
// document dates, 'DWnb' the draughting number. Each file is read once; files without the
// value, and files that cannot be read, come last; an unlisted code keeps the given order.
// No file is changed.
class KRVSortedFilesCommand {
public:
    // The document value key of a sort code; empty for an unlisted code.
    static QString keyOfCompareData(KRVFourCharCode code);

    static KRVScriptDescriptor performDefaultImplementation(KRVScriptCommand& command,
                                                            pf::KeyValueCoding& application);
};

// The largest drawing file read for its values.
inline constexpr qint64 KRVDocumentValueFileMaxBytes = qint64(64) * 1024 * 1024;

// The bytes of a drawing file read for its values; none for a file that is not regular, is
// larger than KRVDocumentValueFileMaxBytes or cannot be read.
std::optional<QByteArray> KRVReadDocumentValueFile(const QString& path);

// The value stored under the key in a drawing file of the property-list form (its top array's
// first element, made whole as documents make their values); none (an invalid QVariant) for
// a file that is not regular, is larger than KRVDocumentValueFileMaxBytes, cannot be read or
// parsed, or has no array at its top, and for a missing value.
QVariant KRVDocumentValueFromFile(const QString& path, const QString& key);
// The path of a file a script names: a file URL or a path text; empty for anything else.
QString KRVFilePathOfScriptDescriptor(const KRVScriptDescriptor& file);

// The order of two document values: negative, 0 or positive. Missing values come last. Values
// of different kinds order by kind: dated values, texts, numbers, then anything else (all
// the same). Dated values compare their dates; texts the integers of their digits once the
// non-digits at both ends are trimmed ("AB.12" reads 12, "A1B2" reads 1); numbers their
// integer parts.
int KRVCompareDocumentValues(const QVariant& a, const QVariant& b);
// The order of two drawing files by the value under the key, each read from its file.
int KRVCompareFilesByDocumentValue(const QString& a, const QString& b, const QString& key);
