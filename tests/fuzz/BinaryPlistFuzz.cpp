// Binary property lists: every input reads to a value or gives an error, and
// a value read writes and reads back the same.

#include "FuzzSupport.h"

#include "platform/BinaryPropertyList.h"

TRALM_FUZZ_TARGET(binary_plist)
{
    QString error;
    const QVariant value = pf::BinaryPropertyList::read(fuzz::bytesOf(data, size), error);
    fuzz::check(value.isValid() == error.isEmpty(), "a value or an error", error);
    if (!value.isValid())
        return 0;
    fuzz::checkRewrite(value, pf::BinaryPropertyList::write, pf::BinaryPropertyList::read);
    return 0;
}
