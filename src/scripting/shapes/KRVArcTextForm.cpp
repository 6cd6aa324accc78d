#include "shapes/KRVArc.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVArc::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("arc_points"), KRVShapeText::pointTexts(pointsValue()));
    record.insert(QStringLiteral("arc_clockwise"), KRVShapeText::boolean(clockwiseValue()));
    return record;
}

void KRVArc::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                          KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    // Only the first four texts have points to go to.
    if (const std::optional<QStringList> points = record.pointTexts(QStringLiteral("arc_points")))
        setPointsValue(*points);
    if (const std::optional<bool> clockwise = record.boolean(QStringLiteral("arc_clockwise")))
        setClockwiseValue(*clockwise);
}
