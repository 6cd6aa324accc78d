// XML property lists: every input reads to a value or gives an error, and a
// value read writes and reads back the same.

#include "FuzzSupport.h"

#include "platform/XmlPropertyList.h"

TRALM_FUZZ_TARGET(xml_plist)
{
    QString error;
    const QVariant value = pf::XmlPropertyList::read(fuzz::bytesOf(data, size), error);
    fuzz::check(value.isValid() == error.isEmpty(), "a value or an error", error);
    if (!value.isValid())
        return 0;
    fuzz::checkRewrite(value, pf::XmlPropertyList::write, pf::XmlPropertyList::read);
    return 0;
}
