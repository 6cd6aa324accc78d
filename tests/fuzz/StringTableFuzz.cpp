// String table files: any bytes give entries or the problems found, never a
// crash, a hang or a sanitizer report.

#include "FuzzSupport.h"

#include "platform/StringTable.h"

TRALM_FUZZ_TARGET(string_table)
{
    QStringList problems;
    const QHash<QString, QString> entries =
        pf::StringTable::entriesFromData(fuzz::bytesOf(data, size), problems);
    (void)entries;
    return 0;
}
