/*
 * Reduces a shape's resources and colours to plain values: integer codes, names and colour
 * strings, with a substitute wherever the shape has none.
 */
#include "shapes/KRVShape.h"

#include "resources/KRVDashItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"

#include <QtGlobal>

QVariant KRVShape::codeOfLineWidth() const
{
    const std::shared_ptr<KRVLineWidthItem> item = lineWidthItem();
    // No item gives 0, which a caller can't tell from an item whose code is 0.
    return QVariant::fromValue(qint32(item ? item->lineWidthCode() : 0));
}

QVariant KRVShape::codeOfDash() const
{
    const std::shared_ptr<KRVDashItem> item = dashItem();
    return QVariant::fromValue(qint32(item ? item->dashCode() : 0));
}

QVariant KRVShape::nameOfHatch() const
{
    const std::shared_ptr<KRVHatchItem> item = hatchItem();
    return item ? QVariant(item->hatchName()) : QVariant();
}

QVariant KRVShape::nameOfLayer() const
{
    const QString name = layerName();
    // Only a null name becomes an invalid variant; an empty, non-null one is still returned as
    // text.
    return name.isNull() ? QVariant() : QVariant(name);
}

QString KRVShape::colorOfStroke() const
{
    const std::optional<pf::Color> color = strokeColor();
    return color ? color->colorString() : QString(QLatin1String(""));
}

QString KRVShape::colorOfFill() const
{
    const KRVFill fill = fillColor();
    if (const auto* color = std::get_if<pf::Color>(&fill))
        return color->colorString();
    // A fill that is set but isn't a single colour gives "-1", keeping it distinct from no fill.
    return QString(QLatin1String(KRVFillIsNil(fill) ? "" : "-1"));
}
