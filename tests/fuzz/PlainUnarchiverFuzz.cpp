// Plain archives: every input unarchives to a value or gives an error, and a
// value unarchived archives and unarchives again to the same.

#include "FuzzSupport.h"

#include "platform/PlainArchiver.h"

TRALM_FUZZ_TARGET(plain_unarchiver)
{
    QString error;
    const QVariant value = pf::PlainArchiver::unarchive(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty()) {
        fuzz::check(!value.isValid(), "no value with an error");
        return 0;
    }
    fuzz::checkRewrite(
        value, [](const QVariant& v, QString& e) { return pf::PlainArchiver::archivedData(v, e); },
        pf::PlainArchiver::unarchive);
    return 0;
}
