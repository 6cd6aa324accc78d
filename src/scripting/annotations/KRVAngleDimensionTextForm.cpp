#include "annotations/KRVAngleDimension.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVAngleDimension::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVDimension::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("aDim_radius"), radius());
    record.insert(QStringLiteral("aDim_startAngle"), startAngle());
    record.insert(QStringLiteral("aDim_angle"), angle());
    record.insert(QStringLiteral("aDim_centerPoint"), centerPointValue());
    return record;
}

void KRVAngleDimension::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                     KRVGeneralManager& general)
{
    KRVDimension::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<double> radius = record.real(QStringLiteral("aDim_radius")))
        setRadius(*radius);
    if (const std::optional<double> degrees = record.real(QStringLiteral("aDim_startAngle")))
        setStartAngle(*degrees);
    if (const std::optional<double> degrees = record.real(QStringLiteral("aDim_angle")))
        setAngle(*degrees);
    if (const std::optional<KRVPoint> center = record.point(QStringLiteral("aDim_centerPoint")))
        setCenterOPoint(*center);
}
