#include "shapes/KRVShape.h"

#include "geometry/KRVHandleRects.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVTransformHelpers.h"
#include "platform/AffineTransform.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <array>

namespace {

using HandleSquare = NSRect (*)(float, NSRect) noexcept;

// In handle order 1 to 8, which is also the order of the hit test: where squares overlap on a
// small box, the lower number wins.
constexpr std::array<HandleSquare, 8> handleSquares{
    KRVHandleRectAtMinXMaxY, KRVHandleRectAtMaxXMaxY, KRVHandleRectAtMinXMinY,
    KRVHandleRectAtMaxXMinY, KRVHandleRectAtMidXMaxY, KRVHandleRectAtMinXMidY,
    KRVHandleRectAtMaxXMidY, KRVHandleRectAtMidXMinY};

// Handles 1 to 4, the corners.
constexpr std::size_t cornerHandleCount = 4;

// The number of the first of the first count handles whose square holds the point;
// KRVNobNone.
unsigned long handleSquareHolding(NSRect box, KRVPoint point, double side, std::size_t count)
{
    const auto sideF = static_cast<float>(side);
    const NSPoint p{point.x, point.y};
    for (std::size_t i = 0; i < count; ++i) {
        if (KRVNSPointInNSRect(p, handleSquares[i](sideF, box)))
            return i + 1;
    }
    return KRVNobNone;
}

void fillHandleSquares(NSRect box, double side, std::size_t count)
{
    const auto sideF = static_cast<float>(side);
    for (std::size_t i = 0; i < count; ++i)
        pf::BezierPath::fillRect(KRVQRectF(handleSquares[i](sideF, box)));
}

} // namespace

void KRVShape::drawHandlesWithReal(double side)
{
    if (!visible() || shapeCondition() == KRVShapeConditionEditing)
        return;
    KRVHandleColor().setFill();
    fillHandleSquares(KRVRectToNSRect(realBounds()), side, cornerHandleCount);
}

void KRVShape::drawHandlesInRect(NSRect box, const pf::Color& color, double side)
{
    color.setFill();
    fillHandleSquares(box, side, handleSquares.size());
}

unsigned long KRVShape::nobAtInnerPoint(KRVPoint point, double side)
{
    return nobInRect(KRVRectToNSRect(realBounds()), point, side);
}

unsigned long KRVShape::nobInRect(NSRect box, KRVPoint point, double side)
{
    return handleSquareHolding(box, point, side, handleSquares.size());
}

bool KRVShape::isHandleUnderPoint(KRVPoint point, double side)
{
    return nobAtInnerPoint(point, side) != KRVNobNone;
}

bool KRVShape::isCornerHandleInRect(NSRect box, KRVPoint point, double side)
{
    return handleSquareHolding(box, point, side, cornerHandleCount) != KRVNobNone;
}

QList<NSRect> KRVShape::addCursorRectWithReal(double side)
{
    return addCursorRectInRect(KRVRectToNSRect(realBounds()), side, nullptr);
}

QList<NSRect> KRVShape::addCursorRectInRect(NSRect box, double side,
                                            const pf::AffineTransform* transform) const
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const auto sideF = static_cast<float>(side);
    QList<NSRect> rects;
    rects.reserve(static_cast<qsizetype>(handleSquares.size()));
    for (HandleSquare square : handleSquares) {
        NSRect rect = square(sideF, box);
        if (transform)
            rect = KRVTransformNSRect(*transform, rect);
        rects.append(section ? section->convertRectToDisplayFromInner(KRVRectFromNSRect(rect))
                             : NSRect{});
    }
    return rects;
}

void KRVShape::resizeByMouseDragged(const pf::Event&, unsigned long, KRVDrawingView&) {}

bool KRVShape::resizeRect(KRVRect current, double& scaleX, double& scaleY, KRVPoint anchor,
                          KRVPoint dragged, int& quadrant)
{
    double dx = dragged.x - anchor.x;
    double dy = dragged.y - anchor.y;
    if (dx == 0 || dy == 0)
        return false;
    changeQuadrantToDeltaX(dx, dy, quadrant);
    scaleX = dx / current.size.width;
    scaleY = dy / current.size.height;
    return true;
}

// The quadrant says where the dragged handle lies from the anchor: its sign the x side
// (+ right, − left), its size the y side (1 above, 2 below). While the pointer stays on that
// side the factors are positive; the step that crosses the anchor gives a negative factor on
// that axis, mirroring the shape about the anchor, and moves the quadrant across.
bool KRVShape::changeQuadrantToDeltaX(double& dx, double& dy, int& quadrant)
{
    bool changed = false;
    const int ySide = quadrant < 0 ? -quadrant : quadrant;
    if (dy > 0) {
        if (ySide == 2) {
            dy = -dy;
            quadrant /= 2;
            changed = true;
        }
    } else if (ySide == 1) {
        quadrant *= 2;
        changed = true;
    } else {
        dy = -dy;
    }
    if (dx > 0) {
        if (quadrant < 0) {
            dx = -dx;
            quadrant = -quadrant;
            changed = true;
        }
    } else if (quadrant <= 0) {
        dx = -dx;
    } else {
        quadrant = -quadrant;
        changed = true;
    }
    return changed;
}
