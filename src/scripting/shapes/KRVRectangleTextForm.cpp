#include "shapes/KRVRectangle.h"

#include "scripting/shapes/KRVShapeTextRecord.h"

QVariantMap KRVRectangle::dictionaryOfArchiveShapeWithGeneral(KRVGeneralManager* general) const
{
    QVariantMap record = KRVShape::dictionaryOfArchiveShapeWithGeneral(general);
    record.insert(QStringLiteral("rectangle"), rectangleValue());
    record.insert(QStringLiteral("rect_rotationAngle"), rotationAngleValue());
    record.insert(QStringLiteral("rect_x_radius"), KRVShapeText::generalNumber(radiusOfX()));
    record.insert(QStringLiteral("rect_y_radius"), KRVShapeText::generalNumber(radiusOfY()));
    return record;
}

void KRVRectangle::unArchiveShapeFromDictionary(const KRVShapeTextRecord& record,
                                                KRVGeneralManager& general)
{
    KRVShape::unArchiveShapeFromDictionary(record, general);
    if (record.rect(QStringLiteral("rectangle")))
        setRectangleValue(record.values().value(QStringLiteral("rectangle")).toString());
    if (const std::optional<float> angle = record.singleReal(QStringLiteral("rect_rotationAngle")))
        setRotationAngleValue(*angle);
    if (const std::optional<double> radius = record.real(QStringLiteral("rect_x_radius")))
        setRadiusOfX(*radius);
    if (const std::optional<double> radius = record.real(QStringLiteral("rect_y_radius")))
        setRadiusOfY(*radius);
}
