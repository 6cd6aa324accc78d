// Strings files: every input reads to entries or gives an error, and the
// entries read write and read back the same.

#include "FuzzSupport.h"

#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const QString text = pf::PropertyList::decodeText(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty())
        return 0;
    const QVariantMap entries = pf::PropertyList::readStringsFile(text, error);
    if (!error.isEmpty()) {
        fuzz::check(entries.isEmpty(), "no entries with an error");
        return 0;
    }
    const QString written = pf::PropertyList::writeStringsFile(entries, error);
    fuzz::check(error.isEmpty(), "entries read write back", error);
    const QVariantMap back = pf::PropertyList::readStringsFile(written, error);
    fuzz::check(error.isEmpty(), "what was written reads", error);
    fuzz::check(fuzz::difference(entries, back).isEmpty(), "the same entries read back",
                fuzz::difference(entries, back));
    return 0;
}
