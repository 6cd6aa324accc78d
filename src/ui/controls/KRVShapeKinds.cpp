#include "ui/controls/KRVShapeKinds.h"

#include "shapes/KRVShape.h"
#include "ui/controls/KRVTitleText.h"

#include <array>

namespace {

constexpr std::array<KRVShapeKind, 20> shapeKinds{{
    {"KRVLine", "line"},
    {"KRVPolygon", "polygon"},
    {"KRVRectangle", "rect"},
    {"KRVCircle", "circle"},
    {"KRVEllipse", "ellipse"},
    {"KRVArc", "arc"},
    {"KRVEllipseArc", "ellipse arc"},
    {"KRVSpline", "spline"},
    {"KRVLetter", "string"},
    {"KRVText", "text area"},
    {"KRVImage", "image"},
    {"KRVGroup", "group"},
    {"KRVPart", "block"},
    {"KRVMarker", "marker"},
    {"KRVStraightDimension", "straight dim"},
    {"KRVAngleDimension", "angle dim"},
    {"KRVDiameterDimension", "diameter dim"},
    {"KRVRadiusDimension", "radius dim"},
    {"KRVLeaderNote", "label"},
    {"KRVBalloon", "balloon"},
}};

} // namespace

std::span<const KRVShapeKind> KRVShapeKinds()
{
    return shapeKinds;
}

QString KRVShapeKindTitle(const KRVShape& shape)
{
    const QString kind = shape.typeOfShape();
    for (const KRVShapeKind& entry : shapeKinds) {
        if (kind == QLatin1String(entry.kind))
            return KRVTitleText(QLatin1String(entry.titleKey));
    }
    return KRVTitleText(shape.classNameForCoder());
}
