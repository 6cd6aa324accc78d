// The positional managers array of a document, as read from a binary
// property list: every input is read or refused with an error, and managers
// read write back an array that reads again.

#include "FuzzSupport.h"

#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVGeneralManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString error;
    const QVariant value = pf::PropertyList::read(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty() || value.typeId() != QMetaType::QVariantList)
        return 0;
    const auto general = KRVGeneralManager::make();
    if (!general->unArchiveManagersFromArray(pf::plistArray(value), nullptr, error)) {
        fuzz::check(!error.isEmpty(), "a refusal says why");
        return 0;
    }
    const QVariantList written = general->arrayOfArchiveManagers();
    const QByteArray bytes =
        pf::PropertyList::write(written, pf::PropertyListFormat::Binary, error);
    fuzz::check(error.isEmpty(), "managers read write back", error);

    // Not compared value by value: a layer stores its dash item's own code but
    // finds the dash by its position, so items whose codes disagree with their
    // places resolve differently on a second read.
    const auto again = KRVGeneralManager::make();
    const bool read = again->unArchiveManagersFromArray(
        pf::plistArray(pf::PropertyList::read(bytes, error)), nullptr, error);
    fuzz::check(read, "what was written reads", error);
    return 0;
}
