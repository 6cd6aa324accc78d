// The positional managers array of a document, as read from a binary
// property list: every input is read or refused with an error, and managers
// read write back an array that reads again. The same input taken as a list
// of shape records (the clipboard's and a section's form) is read into that
// document, or into an empty one: records are read or skipped, and the shapes
// read write records that read back to the same records.

#include "FuzzSupport.h"

#include "platform/IndexSet.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVColorManager.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShapeRecord.h"

namespace {

void checkShapeRecords(const QVariantList& records,
                       const std::shared_ptr<KRVGeneralManager>& general)
{
    QStringList skipped;
    QString error;
    const auto shapes = KRVUnArchiveShapesFromArray(records, general, skipped, error);
    if (!error.isEmpty())
        return;
    const QVariantMap used = general->usedColorToDictionaryFromShapes(shapes);
    if (const auto colors = general->colorManager())
        colors->insertColorToUserColorsFromIndexSet(
            used.value(KRVGeneralManager::definedColorCodeSetKey()).value<pf::IndexSet>());
    const QVariantList written = KRVArrayOfArchiveShapes(shapes, *general);
    const auto again = KRVUnArchiveShapesFromArray(written, general, skipped, error);
    fuzz::check(error.isEmpty(), "written shape records read", error);
    fuzz::check(again.size() == shapes.size(), "every written shape record reads");
    const QVariantList rewritten = KRVArrayOfArchiveShapes(again, *general);
    fuzz::check(fuzz::difference(QVariant(written), QVariant(rewritten)).isEmpty(),
                "shape records read back to the records written",
                fuzz::difference(QVariant(written), QVariant(rewritten)));
}

} // namespace

TRALM_FUZZ_TARGET(managers_array)
{
    QString error;
    const QVariant value = pf::PropertyList::read(fuzz::bytesOf(data, size), error);
    if (!error.isEmpty() || value.typeId() != QMetaType::QVariantList)
        return 0;
    const auto general = KRVGeneralManager::make();
    if (!general->unArchiveManagersFromArray(pf::plistArray(value), nullptr, error)) {
        fuzz::check(!error.isEmpty(), "a refusal says why");
        checkShapeRecords(pf::plistArray(value), KRVGeneralManager::make());
        return 0;
    }
    checkShapeRecords(pf::plistArray(value), general);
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
