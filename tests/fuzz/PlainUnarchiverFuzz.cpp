// Plain archives: every input unarchives to a value or gives an error, and a
// value unarchived archives and unarchives again to the same.

#include "FuzzSupport.h"

#include "platform/PlainArchiver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const QVariant value = pf::PlainArchiver::unarchive(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty()) {
        fuzz::check(!value.isValid(), "no value with an error");
        return 0;
    }
    const QByteArray archived = pf::PlainArchiver::archivedData(value, error);
    fuzz::check(error.isEmpty(), "a value unarchived archives", error);
    const QVariant back = pf::PlainArchiver::unarchive(archived, error);
    fuzz::check(error.isEmpty(), "what was archived unarchives", error);
    fuzz::check(fuzz::difference(value, back).isEmpty(), "the same value comes back",
                fuzz::difference(value, back));
    return 0;
}
