/*
 * Carries the centre, radius and angle of a radius dimension through the archive record, under
 * keys that writer and reader must share.
 */
#include "annotations/KRVRadiusDimension.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap
KRVRadiusDimension::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    // The base entries go in first: insert() replaces an equal key, so one used here again would
    // win.
    QVariantMap record = KRVDimension::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("rDim_centerPoint"), centerPointValue());
    record.insert(QStringLiteral("rDim_radius"), radius());
    record.insert(QStringLiteral("rDim_angle"), angle());
    return record;
}

void KRVRadiusDimension::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                      KRVGeneralManager& general)
{
    KRVDimension::unArchiveShapeFromDictionary(record, general);
    // A value is set only if its entry can be read, so a partial record changes just what it
    // holds.
    if (const std::optional<KRVPoint> center = record.point(QStringLiteral("rDim_centerPoint")))
        setCenterOPoint(*center);
    if (const std::optional<double> radius = record.real(QStringLiteral("rDim_radius")))
        setRadius(*radius);
    if (const std::optional<double> degrees = record.real(QStringLiteral("rDim_angle")))
        setAngle(*degrees);
}
