// String table files: any bytes give entries or the problems found, never a
// crash, a hang or a sanitizer report; the entries a table gives, written as a
// strings file, read back the same and without a problem.

#include "FuzzSupport.h"

#include "platform/PropertyList.h"
#include "platform/StringTable.h"

#include <QVariantMap>

TRALM_FUZZ_TARGET(string_table)
{
    QStringList problems;
    const QHash<QString, QString> entries =
        pf::StringTable::entriesFromData(fuzz::bytesOf(data, size), problems);
    QVariantMap table;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        table.insert(it.key(), it.value());
    QString error;
    const QString written = pf::PropertyList::writeStringsFile(table, error);
    fuzz::check(error.isEmpty(), "the entries write as a strings file", error);
    QStringList again;
    const QHash<QString, QString> reread =
        pf::StringTable::entriesFromData(written.toUtf8(), again);
    fuzz::check(again.isEmpty(), "a written table reads without a problem",
                again.join(QStringLiteral("; ")));
    fuzz::check(reread == entries, "the same entries read back", written);
    return 0;
}
