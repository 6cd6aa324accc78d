// OpenStep text: every input reads to a value or gives an error, and a value
// read writes and reads back the same (its strings included, whatever they
// hold).

#include "FuzzSupport.h"

#include "platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const QString text = pf::PropertyList::decodeText(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty())
        return 0;
    const QVariant value = pf::PropertyList::fromOpenStepText(text, error);
    fuzz::check(value.isValid() == error.isEmpty(), "a value or an error", error);
    if (!value.isValid())
        return 0;
    const QByteArray written =
        pf::PropertyList::write(value, pf::PropertyListFormat::OpenStep, error);
    fuzz::check(error.isEmpty(), "a value read writes back", error);
    const QVariant back = pf::PropertyList::read(written, error);
    fuzz::check(error.isEmpty(), "what was written reads", error);
    fuzz::check(fuzz::difference(value, back).isEmpty(), "the same value reads back",
                fuzz::difference(value, back));
    return 0;
}
