#include "shapes/KRVEllipseArc.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVEllipseArc::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVCircle::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("eArc_rect"), rectangleValue());
    record.insert(QStringLiteral("eArc_clockwise"), KRVShapeText::boolean(clockwiseValue()));
    record.insert(QStringLiteral("eArc_startAngle"), startAngle());
    record.insert(QStringLiteral("eArc_endAngle"), endAngle());
    record.insert(QStringLiteral("eArc_rotationAngle"), rotationAngleValue());
    return record;
}

void KRVEllipseArc::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                 KRVGeneralManager& general)
{
    KRVCircle::unArchiveShapeFromDictionary(record, general);
    // The arc's own copies of the rectangle and angle come after the rectangle's, so they decide.
    if (record.rect(QStringLiteral("eArc_rect")))
        setRectangleValue(record.values().value(QStringLiteral("eArc_rect")).toString());
    if (const std::optional<bool> clockwise = record.boolean(QStringLiteral("eArc_clockwise")))
        setClockwiseValue(*clockwise);
    if (const std::optional<double> angle = record.real(QStringLiteral("eArc_startAngle")))
        setStartAngle(*angle);
    if (const std::optional<double> angle = record.real(QStringLiteral("eArc_endAngle")))
        setEndAngle(*angle);
    if (const std::optional<float> angle = record.singleReal(QStringLiteral("eArc_rotationAngle")))
        setRotationAngleValue(*angle);
}
