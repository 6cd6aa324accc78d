// OpenStep text: every input reads to a value or gives an error, and a value
// read writes and reads back the same (its strings included, whatever they
// hold).

#include "FuzzSupport.h"

#include "platform/PropertyList.h"

TRALM_FUZZ_TARGET(openstep_plist)
{
    QString error;
    const QString text = pf::PropertyList::decodeText(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty())
        return 0;
    const QVariant value = pf::PropertyList::fromOpenStepText(text, error);
    fuzz::check(value.isValid() == error.isEmpty(), "a value or an error", error);
    if (!value.isValid())
        return 0;
    // Written as a file and read back through the detection of its form.
    fuzz::checkRewrite(
        value,
        [](const QVariant& v, QString& e) {
            return pf::PropertyList::write(v, pf::PropertyListFormat::OpenStep, e);
        },
        [](const QByteArray& written, QString& e) { return pf::PropertyList::read(written, e); });
    return 0;
}
