/*
 * Keeps the geometry of a straight dimension in the archive record and restores it from there,
 * after the entries of its base class.
 */
#include "annotations/KRVStraightDimension.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap
KRVStraightDimension::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVDimension::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("sDim_points"), KRVShapeText::pointTexts(pointsValue()));
    record.insert(QStringLiteral("sDim_distance"), distance());
    record.insert(QStringLiteral("sDim_angle"), angle());
    record.insert(QStringLiteral("sDim_square"), square());
    return record;
}

void KRVStraightDimension::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                        KRVGeneralManager& general)
{
    KRVDimension::unArchiveShapeFromDictionary(record, general);
    // The points travel as one list of texts, so they are handed over together or, if the list
    // cannot be read, not at all.
    if (const std::optional<QStringList> points = record.pointTexts(QStringLiteral("sDim_points")))
        setPointsValue(*points);
    if (const std::optional<double> distance = record.real(QStringLiteral("sDim_distance")))
        setDistance(*distance);
    if (const std::optional<double> degrees = record.real(QStringLiteral("sDim_angle")))
        setAngle(*degrees);
    // The square value has its own entry and is not worked out from the angle restored just
    // before.
    if (const std::optional<double> degrees = record.real(QStringLiteral("sDim_square")))
        setSquare(*degrees);
}
