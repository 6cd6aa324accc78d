#include "shapes/KRVMarker.h"

#include "geometry/KRVTextForms.h"
#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVMarker::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("marker_centerPoint"), centerPointValue());
    record.insert(QStringLiteral("marker_code"), qint64(markerCode()));
    record.insert(QStringLiteral("marker_scale"), markerScale());
    record.insert(QStringLiteral("marker_rotationAngle"), rotatedAngle());
    return record;
}

void KRVMarker::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                             KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<KRVPoint> center = record.point(QStringLiteral("marker_centerPoint")))
        setCenterPointValue(KRVStringFromPoint(*center));
    if (const std::optional<qint64> code = record.integer(QStringLiteral("marker_code")))
        setMarkerCode(long(*code));
    if (const std::optional<float> scale = record.singleReal(QStringLiteral("marker_scale")))
        setMarkerScale(*scale);
    if (const std::optional<float> angle =
            record.singleReal(QStringLiteral("marker_rotationAngle")))
        setRotatedAngle(*angle);
}
