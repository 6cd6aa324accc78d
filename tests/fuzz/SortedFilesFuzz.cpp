// A drawing file handed to the sort of the script commands, beside a file that does not
// exist: for every sort code the answer holds both, the input first (a file without a value
// comes last, and the order of two without one stays), and the input is left as it was.

#include "FuzzSupport.h"

#include "app/KRVApplication.h"
#include "scripting/KRVScriptCommand.h"

#include <QTemporaryDir>

TRALM_FUZZ_TARGET(sorted_files)
{
    static KRVApplication application;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("input.vexo"));
    const QByteArray input = fuzz::bytesOf(data, size);
    fuzz::writeInputFile(path, input);
    const KRVScriptDescriptor files = KRVScriptDescriptor::list(
        {KRVScriptDescriptor::text(path), KRVScriptDescriptor::text(directory.filePath("none"))});
    for (const char* code : {"DWnb", "DAt1", "DAt5", "XXXX"}) {
        KRVScriptCommand sort(QStringLiteral("sortedFiles"), files,
                              {{QStringLiteral("compareData"),
                                KRVScriptDescriptor::enumerated(
                                    *KRVFourCharCodeFromText(QString::fromLatin1(code)))}});
        const KRVScriptDescriptor sorted = sort.execute(application);
        fuzz::check(sort.scriptErrorNumber() == 0, "sorting answers no error");
        fuzz::check(sorted.count() == 2 && sorted.itemAt(1) == files.itemAt(1) &&
                        sorted.itemAt(2) == files.itemAt(2),
                    "the input comes before the missing file");
    }
    fuzz::check(fuzz::bytesOfFile(path) == input, "the input file is unchanged");
    return 0;
}
