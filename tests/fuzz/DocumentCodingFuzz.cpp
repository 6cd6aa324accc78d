// A document file, starting from the keyed-archive form: every input is read (in whichever
// native form it is) or refused with an error, a refused input leaves the open drawing as it
// was, and a drawing read saves in the keyed-archive form and reads again.

#include "FuzzSupport.h"

#include "app/KRVDocument.h"
#include "view/KRVDrawWindowController.h"

TRALM_FUZZ_TARGET(document_coding)
{
    const auto document = std::make_shared<KRVDocument>();
    document->makeWindowControllers();
    QString error;
    if (!document->unArchiveFromData(fuzz::bytesOf(data, size), error)) {
        fuzz::check(!error.isEmpty(), "a refusal says why");
        fuzz::check(!document->generalManager(), "nothing half-read stays");
        return 0;
    }
    const QByteArray written = document->archiveToDataInCodingStoreType(error);
    fuzz::check(!written.isEmpty(), "a document read writes back", error);
    const auto again = std::make_shared<KRVDocument>();
    again->makeWindowControllers();
    fuzz::check(again->unArchiveFromData(written, error) == KRVDocument::codingTypeName(),
                "what was written reads", error);
    return 0;
}
