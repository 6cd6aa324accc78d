/*
 * Writes a letter's text and origin into the archive record on top of the entries of its base
 * class, and reads both back under the same keys, so the two methods must change together.
 */
#include "annotations/KRVLetter.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVLetter::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShapeWithString::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("string"), KRVShapeText::nameData(line()));
    record.insert(QStringLiteral("string_origin"), originValue());
    return record;
}

void KRVLetter::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                             KRVGeneralManager& general)
{
    KRVShapeWithString::unArchiveShapeFromDictionary(record, general);
    // An entry that yields nothing leaves the present text as it is.
    if (const std::optional<QString> text = record.nameData(QStringLiteral("string")))
        setLine(*text);
    if (const std::optional<KRVPoint> origin = record.point(QStringLiteral("string_origin")))
        setOrigin(*origin);
}
