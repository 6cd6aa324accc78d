// Strings files: every input reads to entries or gives an error, and the
// entries read write and read back the same.

#include "FuzzSupport.h"

#include "platform/PropertyList.h"

TRALM_FUZZ_TARGET(strings_file)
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
    fuzz::checkRewrite(
        entries,
        [](const QVariant& v, QString& e) {
            return pf::PropertyList::writeStringsFile(v.toMap(), e);
        },
        [](const QString& written, QString& e) {
            return QVariant(pf::PropertyList::readStringsFile(written, e));
        });
    return 0;
}
