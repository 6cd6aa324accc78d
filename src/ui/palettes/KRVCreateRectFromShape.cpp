#include "ui/palettes/KRVCreateRectFromShape.h"

#include "geometry/KRVAngles.h"
#include "shapes/KRVRectangle.h"

namespace {

// How far the anchor lies from the bottom-left corner, as fractions of width and height.
struct AnchorShare {
    double x;
    double y;
};

AnchorShare anchorShare(long tag)
{
    switch (tag) {
    case 1:
        return {0, 0};
    case 2:
        return {0.5, 0};
    case 3:
        return {1, 0};
    case 4:
        return {0, 0.5};
    case 5:
        return {0.5, 0.5};
    case 6:
        return {1, 0.5};
    case 7:
        return {0, 1};
    case 8:
        return {0.5, 1};
    default:
        return {1, 1};
    }
}

KRVPoint midpoint(KRVPoint a, KRVPoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

KRVPoint shifted(KRVPoint p, double distance, double degrees)
{
    return KRVPointAtDistanceAndAngle(distance, degrees, p);
}

} // namespace

KRVRect createRectFromShape(const KRVRectangle* shape, long tag, double width, double height)
{
    if (!shape)
        return {};
    KRVRect rect = shape->rectangle();
    const AnchorShare share = anchorShare(tag);
    rect.origin.x += (rect.size.width - width) * share.x;
    rect.origin.y += (rect.size.height - height) * share.y;
    rect.size.width = width;
    rect.size.height = height;
    return rect;
}

KRVRect createRectFromTiltedShape(KRVRectangle* shape, long tag, double width, double height,
                                  double angle)
{
    if (!shape)
        return {};
    shape->makeCornerPoints();
    const KRVPoint p0 = shape->pAt0();
    const KRVPoint p1 = shape->pAt1();
    const KRVPoint p2 = shape->pAt2();
    const KRVPoint p3 = shape->pAt3();
    KRVPoint reference;
    switch (tag) {
    case 1:
        reference = p0;
        break;
    case 2:
        reference = midpoint(p0, p3);
        break;
    case 3:
        reference = p3;
        break;
    case 4:
        reference = midpoint(p0, p1);
        break;
    case 5:
        reference = midpoint(p0, p2);
        break;
    case 6:
        reference = midpoint(p2, p3);
        break;
    case 7:
        reference = p1;
        break;
    case 8:
        reference = midpoint(p1, p2);
        break;
    default:
        reference = p2;
        break;
    }
    const AnchorShare share = anchorShare(tag);
    KRVPoint corner = shifted(reference, width * share.x, angle + 180);
    corner = shifted(corner, height * share.y, angle + 270);
    const KRVPoint bottomRight = shifted(corner, width, angle);
    const KRVPoint topRight = shifted(bottomRight, height, angle + 90);
    return KRVRectangle::rectangleFromSPoint(corner, topRight, angle);
}

KRVRect KRVAnchoredRectOfShape(KRVRectangle& shape, const KRVRectangle& copy, long tag,
                               bool widthOn, bool heightOn, bool angleOn, double& angle)
{
    const double width = widthOn ? copy.rectWidth() : shape.rectangle().size.width;
    const double height = heightOn ? copy.rectHeight() : shape.rectangle().size.height;
    angle = angleOn ? copy.rotationAngle() : shape.rotationAngle();
    return KRVAnchoredRect(shape, copy.rotationAngle(), tag, width, height, angle);
}

KRVRect KRVAnchoredRect(KRVRectangle& shape, double copyAngle, long tag, double width,
                        double height, double angle)
{
    // Exactly zero on both: any turn, however small, takes the turned road.
    if (copyAngle == 0 && shape.rotationAngle() == 0)
        return createRectFromShape(&shape, tag, width, height);
    return createRectFromTiltedShape(&shape, tag, width, height, angle);
}
