// A drawing file handed to the document metadata commands: reading its values answers a
// record or an error, and writing them either rewrites a drawing that reads back with the new
// values or refuses and leaves the file's bytes as they were.

#include "FuzzSupport.h"

#include "app/KRVApplication.h"
#include "platform/PropertyList.h"
#include "scripting/KRVScriptCommand.h"

#include <QTemporaryDir>

TRALM_FUZZ_TARGET(document_metadata)
{
    static KRVApplication application;
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("drawing.vexo"));
    const QByteArray input = fuzz::bytesOf(data, size);
    fuzz::writeInputFile(path, input);

    KRVScriptCommand get(QStringLiteral("getDocumentMetaData"), KRVScriptDescriptor::text(path));
    const KRVScriptDescriptor values = get.execute(application);
    fuzz::check(get.scriptErrorNumber() != 0 || values.isRecord(), "values come as a record");

    const KRVScriptDescriptor properties = KRVScriptDescriptor::record(
        {{KRVMakeFourCharCode("dWnm"), KRVScriptDescriptor::text(QStringLiteral("Fuzzed"))},
         {KRVMakeFourCharCode("dWnb"), KRVScriptDescriptor::text(QStringLiteral("0"))},
         {KRVMakeFourCharCode("dAt3"), KRVScriptDescriptor::text(QStringLiteral("2001"))}});
    KRVScriptCommand set(QStringLiteral("setDocumentMetaData"), KRVScriptDescriptor::text(path),
                         {{QStringLiteral("WithProperties"), properties}});
    set.execute(application);
    const QByteArray after = fuzz::bytesOfFile(path);
    if (set.scriptErrorNumber() != 0) {
        fuzz::check(after == input, "a refused file stays as it was");
        return 0;
    }
    QString error;
    const QVariantList array = pf::PropertyList::read(after, error).toList();
    fuzz::check(!array.isEmpty() && array.first().toMap().value(QStringLiteral(
                                        "draughting_title__contents")) == QStringLiteral("Fuzzed"),
                "a rewritten drawing holds the new values", error);
    return 0;
}
