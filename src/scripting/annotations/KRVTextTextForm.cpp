#include "annotations/KRVText.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVText::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVRectangle::dictionaryOfArchiveShapeWithGeneral(general);
    // The text as the text area's own contents archive holds it, under "text_contets".
    record.insert(QStringLiteral("text_contents"), contentsValue());
    record.insert(QStringLiteral("text_width_inset"), insetWidth());
    // The key's spelling is the form's own.
    record.insert(QStringLiteral("text_hight_inset"), insetHeight());
    record.insert(QStringLiteral("text_orientation"), qint64(orientation()));
    return record;
}

void KRVText::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                           KRVGeneralManager& general)
{
    KRVRectangle::unArchiveShapeFromDictionary(record, general);
    // The frame is never turned: a turn the record gives it is dropped.
    storeGeometry(rectangle(), 0);
    // Data the text area does not read as its contents (only the storage classes are built
    // from it) leaves the new text area empty.
    if (const std::optional<QByteArray> contents = record.data(QStringLiteral("text_contents")))
        setContentsValue(*contents);
    if (const std::optional<double> inset = record.real(QStringLiteral("text_width_inset")))
        setInsetWidth(*inset);
    if (const std::optional<double> inset = record.real(QStringLiteral("text_hight_inset")))
        setInsetHeight(*inset);
    if (const std::optional<qint64> orientation =
            record.integer(QStringLiteral("text_orientation")))
        setOrientation(long(*orientation));
}
