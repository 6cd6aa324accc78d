#include "annotations/KRVDiameterDimension.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap
KRVDiameterDimension::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVDimension::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("dDim_centerPoint"), centerPointValue());
    record.insert(QStringLiteral("dDim_diameter"), diameter());
    record.insert(QStringLiteral("dDim_angle"), angle());
    return record;
}

void KRVDiameterDimension::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                        KRVGeneralManager& general)
{
    KRVDimension::unArchiveShapeFromDictionary(record, general);
    if (const std::optional<KRVPoint> center = record.point(QStringLiteral("dDim_centerPoint")))
        setCenterOPoint(*center);
    if (const std::optional<double> diameter = record.real(QStringLiteral("dDim_diameter")))
        setDiameter(*diameter);
    if (const std::optional<double> degrees = record.real(QStringLiteral("dDim_angle")))
        setAngle(*degrees);
}
