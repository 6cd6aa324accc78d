/*
 * Finds the point to use for a pointer position and shows what it snapped to. A search hands this
 * object to the section, and reports come back through setSnappedPoint and snappedObject; they
 * wait in m_sPoint, m_snappedType and the snapped stack until snappedPointAtPoint has chosen among
 * them. The choice goes to drawMarkAtPoint, which remembers the mark's rect so that a later draw
 * or erase can repaint it. The crossing functions keep no state: they take two recorded elements
 * and accept a result only inside the given range.
 */
#include "view/KRVSnapMark.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCircleGeometry.h"
#include "geometry/KRVCrossNewton.h"
#include "geometry/KRVCurveCrossings.h"
#include "geometry/KRVEllipseEvaluation.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVTabViewItem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Screen points: the side and line width of a mark when the user has not chosen them.
inline constexpr float defaultSnapMarkSize = 12.0f;
inline constexpr float defaultSnapMarkStrokeWidth = 2.0f;
// The crossing searches between two recorded elements stop after this many Newton steps.
inline constexpr unsigned long crossingNewtonSteps = 10;

// NaN fails.
bool isCrossingParameter(double t)
{
    return t >= 0 && t <= 1;
}

// The point when it lies in the range, with z 0; else KRVNoPoint.
KRVPoint crossingInRange(KRVPoint point, KRVRect range)
{
    return KRVPointInRect(point, range) ? KRVMakePoint(point.x, point.y) : KRVNoPoint;
}

std::optional<KRVSnappingEllipse> snappingEllipseOf(const KRVSnappedShape& element)
{
    // An element with no shape, or a shape that offers no ellipse, gives nullopt, which the
    // crossing functions turn into KRVNoPoint.
    return element.object ? element.object->snappingEllipse() : std::nullopt;
}

KRVPoint snappingEllipsePoint(const KRVSnappingEllipse& e, double u)
{
    return KRVMakePoint(KRVEllipseXAtParameter(e.semiAxisA, e.semiAxisB, e.rotation, u, e.center),
                        KRVEllipseYAtParameter(e.semiAxisA, e.semiAxisB, e.rotation, u, e.center));
}

// Unlike an ellipse, whose axes are asked from its shape, a spline is evaluated from the points
// copied into the element.
KRVPoint snappedCurvePoint(const KRVSnappedShape& curve, double t)
{
    return KRVMakePoint(KRVCurveXAtParameter(curve.p, t), KRVCurveYAtParameter(curve.p, t));
}

float snapMarkFloatDefault(const QString& key, float registered)
{
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    // Asks whether a value is stored at all, so a stored 0 is used as it is and only a missing
    // value falls back.
    return defaults.objectForKey(key).isValid() ? defaults.floatForKey(key) : registered;
}

} // namespace

KRVSnapMark::KRVSnapMark(KRVDrawingView* view) : m_view(view)
{
    // The snapped points receive this object's address, so the mark must stay where it was built.
    m_snappedPoints.setSnapMark(this);
}

KRVSnapMark::~KRVSnapMark() = default;

KRVPoint KRVSnapMark::snappedPointAtPoint(KRVPoint point, KRVDrawingView& view)
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    // Three screen points in section units: at zoom 2 and scale factor 10 the side is 3 * 0.5 * 10
    // = 15.
    const double side = 3 * recipZoom() * scaleFactor();
    const KRVRect range = KRVSquareRectAroundPoint(point, side);
    const KRVDrawWindowController* window = m_view ? m_view->windowController() : nullptr;
    // Without a window the mask is 0, so the on-line, extension and grid branches below are
    // skipped.
    const quint64 mask = window ? window->selectedSnapMask() : 0;

    // Clears the report of the previous search; otherwise a section answering true without a new
    // report would bring back the old point.
    setSnappedPoint(KRVNoPoint, KRVSnapKindNone);
    if (section && section->snappedPointSnapMask(mask, *this, point)) {
        const quint64 kind = m_snappedType;
        const KRVPoint snapped = m_sPoint;
        m_snappedStack.clearSnappedShapes();
        // Another kind counts as nothing snapped: the position comes back unchanged, the mark
        // goes, and the later sources are not tried.
        if (kind >= KRVSnapKindCorner && kind <= KRVSnapKindOnLine) {
            drawMarkAtPoint(snapped, kind);
            return snapped;
        }
        drawMarkAtPoint(point, KRVSnapKindNone);
        return point;
    }

    // Reached only when the section found no point. The reference leads into the stack, so the
    // nearest point is computed before the stack is cleared. If the shape gives KRVNoPoint, the
    // search goes on to extensions and the grid.
    if ((mask & KRVSnapMaskOnLine) && m_snappedStack.snappedCount() > 0) {
        const KRVSnappedShape& first = m_snappedStack.snappedShape1();
        const KRVPoint onLine =
            first.object ? first.object->surfaceSnappedPoint(first) : KRVNoPoint;
        if (!KRVEqualPoints(onLine, KRVNoPoint)) {
            m_snappedStack.clearSnappedShapes();
            drawMarkAtPoint(onLine, KRVSnapKindOnLine);
            return onLine;
        }
    }

    if (mask & KRVSnapMaskExtension) {
        quint64 kind = KRVSnapKindNone;
        const KRVPoint extension = m_snappedPoints.snappedPointInRect(range, kind);
        if (!KRVEqualPoints(extension, KRVNoPoint)) {
            m_snappedStack.clearSnappedShapes();
            drawMarkAtPoint(extension, kind);
            return extension;
        }
    }

    // The grid leaves the mark on screen as it is. The elements recorded in this search are
    // dropped all the same: they refer to shapes that may be gone by the next search.
    if (mask & KRVSnapMaskGrid) {
        m_snappedStack.clearSnappedShapes();
        const std::shared_ptr<KRVSectionItem> viewSection = view.sectionItem();
        const std::shared_ptr<KRVTabViewItem> tab =
            viewSection ? viewSection->tabViewItem() : nullptr;
        return tab ? tab->snappedPointByGridAtPoint(point) : point;
    }

    m_snappedStack.clearSnappedShapes();
    drawMarkAtPoint(point, KRVSnapKindNone);
    return point;
}

// A later report in the same search replaces an earlier one.
void KRVSnapMark::setSnappedPoint(KRVPoint point, quint64 snappedType)
{
    m_sPoint = point;
    m_snappedType = snappedType;
}

KRVPoint KRVSnapMark::snappedObject(KRVShape* object, const KRVOutline* subObject,
                                    const KRVPoint* points, unsigned long index, double para,
                                    KRVRect range, unsigned long objType)
{
    m_snapRange = range;
    KRVSnappedShape element;
    element.object = object;
    element.subObject = subObject;
    // Reads as many points as the element can hold, whatever its type, so a caller must pass an
    // array of that full size even for a line. With null the element keeps its initial points.
    if (points)
        std::copy(points, points + element.p.size(), element.p.begin());
    element.para = para;
    element.index = index;
    element.objType = objType;
    return m_snappedStack.setNewSnappedShape(element, range);
}

void KRVSnapMark::drawMarkAtPoint(KRVPoint point, quint64 kind)
{
    if (kind == KRVSnapKindNone) {
        eraseSnapMarkIfNeeded();
        return;
    }
    const double inset = insetForDrawindMark();
    // A mark shown before is repainted away together with the new one. (Returning to the
    // newest base point after an extension mark must also clear that mark's guide; at the
    // same place the two rects are one.)
    const bool wasSnapped = m_isSnapped;
    // Must come before markRectInView, which computes its rect from the snapped points.
    m_snappedPoints.setSnappedPoint(point, kind);
    const NSRect rect = markRectInView(inset);
    m_isSnapped = true;
    setNeedsDisplayInView(wasSnapped ? KRVUnionOfDisplayRects(rect, m_oldRect) : rect);
    // Stored last, because the union above still needs the rect of the previous mark.
    m_oldRect = rect;
}

void KRVSnapMark::eraseSnapMarkIfNeeded()
{
    eraseSnapMarkIfNeededWithRect(m_oldRect);
}

void KRVSnapMark::eraseSnapMarkIfNeededWithShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (!m_isSnapped)
        return;
    NSRect rect = m_oldRect;
    // The first shape's bounds replace the mark's rect instead of being added to it; later shapes
    // extend them. Null entries are passed over, so a list of nulls acts like an empty one.
    bool first = true;
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        if (!shape)
            continue;
        rect = first ? shape->drawingBounds() : KRVUnionOfNSRects(rect, shape->drawingBounds());
        first = false;
    }
    eraseSnapMarkIfNeededWithRect(rect);
}

void KRVSnapMark::eraseSnapMarkIfNeededWithRect(NSRect rect)
{
    if (!m_isSnapped)
        return;
    const double inset = insetForDrawindMark();
    m_isSnapped = false;
    // A negative inset grows the rect.
    setNeedsDisplayInView(KRVInsetDisplayRect(rect, -inset, -inset));
}

double KRVSnapMark::insetForDrawindMark() const
{
    // With size 12, zoom 2 and scale factor 1 this is (12 + 2) * 0.5 * 1 * 0.5 = 3.5 section
    // units.
    return (KRVWidenedFloat(snapMarkSize()) + 2) * recipZoom() * scaleFactor() * 0.5;
}

float KRVSnapMark::snapMarkSize()
{
    return snapMarkFloatDefault(QStringLiteral("snapMarkSize"), defaultSnapMarkSize);
}

float KRVSnapMark::snapMarkStrokeWidth()
{
    return snapMarkFloatDefault(QStringLiteral("snapMarkStrokeWidth"), defaultSnapMarkStrokeWidth);
}

KRVPoint KRVSnapMark::snapOnAngle(KRVPoint start, KRVPoint end) const
{
    // The tangents of 15 and 30 degrees as the drawings were always made with them.
    constexpr double t15 = 0.267949192;
    constexpr double t30 = 0.577350269;
    const double a = KRVAngleOfLine(start, end);
    // Converting NaN or infinity to int is undefined, so such an angle has to leave before the
    // sector is computed.
    if (!std::isfinite(a))
        return end;
    // Adding half a step makes the truncation round to the nearest multiple of 15: 20 degrees
    // gives 27.5 / 15, sector 1, and 359 gives 366.5 / 15, sector 24, which folds back to 0.
    const int sector = static_cast<int>((a + 7.5) / 15);
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    // Sectors 12 apart lie on one line through the start, and the signs of dx and dy carry the
    // direction, so twelve cases serve the full circle. Rays nearer the horizontal keep x and
    // those nearer the vertical keep y.
    switch (sector % 12) {
    case 0:
        return KRVMakePoint(end.x, start.y);
    case 1:
        // From (0, 0) to (10, 3) the angle is about 16.7 degrees, so the result is about (10,
        // 2.68).
        return KRVMakePoint(end.x, start.y + dx * t15);
    case 2:
        return KRVMakePoint(end.x, start.y + dx * t30);
    case 3:
        // In sector 15 a is never at most 45, so the kept coordinate is e.y.
        return a <= 45 ? KRVMakePoint(end.x, start.y + dx) : KRVMakePoint(start.x + dy, end.y);
    case 4:
        // The ray at 60 degrees stands 30 degrees off the vertical, hence t30 applied to dy: (0,
        // 0) to (5, 10) gives about (5.77, 10).
        return KRVMakePoint(start.x + dy * t30, end.y);
    case 5:
        return KRVMakePoint(start.x + dy * t15, end.y);
    case 6:
        return KRVMakePoint(start.x, end.y);
    case 7:
        return KRVMakePoint(start.x - dy * t15, end.y);
    case 8:
        return KRVMakePoint(start.x - dy * t30, end.y);
    case 9:
        // In sector 21 a is always beyond 135, so the kept coordinate is e.x.
        return a > 135 ? KRVMakePoint(end.x, start.y - dx) : KRVMakePoint(start.x - dy, end.y);
    case 10:
        return KRVMakePoint(end.x, start.y - dx * t30);
    default:
        // For angles from 0 upwards only sector 11 is left here, the ray at 165 degrees and its
        // opposite.
        return KRVMakePoint(end.x, start.y - dx * t15);
    }
}

KRVPoint KRVSnapMark::snapOnRect(KRVRect rect, KRVPoint start, KRVPoint end) const
{
    const double x = rect.origin.x, y = rect.origin.y;
    const double w = rect.size.width, h = rect.size.height;
    KRVPoint corner = KRVMakePoint(x + w, y);
    KRVPoint opposite = KRVMakePoint(x, y + h);
    if (KRVEqualPoints(start, KRVMakePoint(x, y))) {
        corner = KRVMakePoint(x, y);
        opposite = KRVMakePoint(x + w, y + h);
    } else if (KRVEqualPoints(start, KRVMakePoint(x, y + h))) {
        corner = KRVMakePoint(x, y + h);
        opposite = KRVMakePoint(x + w, y);
    } else if (KRVEqualPoints(start, KRVMakePoint(x + w, y + h))) {
        corner = KRVMakePoint(x + w, y + h);
        opposite = KRVMakePoint(x, y);
    }
    const double angle = KRVAngleOfLine(corner, opposite);
    // Pythagoras gives the way along the diagonal from the corner to the foot. For the corner (0,
    // 0), the opposite (4, 3) and the end (4, 0), l is 4 and d is 2.4, so the way is 3.2 and the
    // foot is (2.56, 1.92). Nothing stops the foot at the opposite corner.
    const double l = KRVDistanceBetweenPoints(corner, end);
    const double d = KRVDistanceFromPointToLine(end, corner, opposite);
    // Rounding can make d exceed l for an end point on the perpendicular at the corner; the
    // foot of the perpendicular is then the corner itself.
    return KRVPointAtDistanceAndAngle(std::sqrt(std::max(0.0, l * l - d * d)), angle, corner);
}

KRVPoint KRVSnapMark::intersectionSnappedLineCircle(const KRVSnappedShape& line,
                                                    const KRVSnappedShape& circle, KRVRect range)
{
    // A recorded circle has its centre in p[2] and a point of its outline in p[0]; the
    // circle-circle crossing relies on the same layout.
    const double radius = KRVDistanceBetweenPoints(circle.p[0], circle.p[2]);
    const KRVPoint near =
        KRVMakePoint(range.origin.x + range.size.width / 2, range.origin.y + range.size.height / 2);
    return crossingInRange(
        KRVCrossPointOfLineAndCircle(radius, circle.p[2], line.p[0], line.p[1], near), range);
}

// Both crossings lie on a chord square to the line between the centres. Here q is the squared
// distance of the centres, u that distance times the way from center1 to the chord, and m that
// distance times half the chord, so dividing by q needs no second root. With both radii 5 and
// centres (0, 0) and (6, 0), q is 36, u 18 and m 24, giving (3, -4) and (3, 4).
KRVPoint KRVSnapMark::intersectionSnappedCircleCircle(const KRVSnappedShape& c1,
                                                      const KRVSnappedShape& c2, KRVRect range)
{
    const KRVPoint center1 = c1.p[2];
    const KRVPoint center2 = c2.p[2];
    const double r1 = KRVDistanceBetweenPoints(c1.p[2], c1.p[0]);
    const double r2 = KRVDistanceBetweenPoints(c2.p[2], c2.p[0]);
    const double dx = center2.x - center1.x;
    const double dy = center2.y - center1.y;
    const double q = dx * dx + dy * dy;
    const double u = (r1 * r1 + q - r2 * r2) / 2;
    const double square = q * r1 * r1 - u * u;
    // Concentric circles, and circles that do not meet.
    if (!(q > 0) || !(square >= 0))
        return KRVNoPoint;
    const double m = std::sqrt(square);
    const KRVPoint a =
        KRVMakePoint(center1.x + (u * dx + m * dy) / q, center1.y + (u * dy - m * dx) / q);
    // When both crossings are in the range, this one wins.
    if (KRVPointInRect(a, range))
        return a;
    return crossingInRange(
        KRVMakePoint(center1.x + (u * dx - m * dy) / q, center1.y + (u * dy + m * dx) / q), range);
}

KRVPoint KRVSnapMark::intersectionSnappedEllipseLine(const KRVSnappedShape& ellipse,
                                                     const KRVSnappedShape& line, KRVRect range)
{
    const std::optional<KRVSnappingEllipse> e = snappingEllipseOf(ellipse);
    if (!e)
        return KRVNoPoint;
    // atan2 also handles vertical lines, where a slope would divide by zero. The angle runs from
    // p[1] to p[0], and p[1] is the point on the line passed along with it.
    const double direction = std::atan2(line.p[0].y - line.p[1].y, line.p[0].x - line.p[1].x);
    const double s = KRVCrossParameterOfEllipseAndLine(
        e->semiAxisA, e->semiAxisB, e->rotation, direction, ellipse.para, e->center, line.p[1]);
    return isCrossingParameter(s) ? crossingInRange(snappingEllipsePoint(*e, s), range)
                                  : KRVNoPoint;
}

KRVPoint KRVSnapMark::intersectionSnappedEllipseEllipse(const KRVSnappedShape& e1,
                                                        const KRVSnappedShape& e2, KRVRect range)
{
    const std::optional<KRVSnappingEllipse> g1 = snappingEllipseOf(e1);
    const std::optional<KRVSnappingEllipse> g2 = snappingEllipseOf(e2);
    if (!g1 || !g2)
        return KRVNoPoint;
    // The search starts from the parameters recorded with the elements, and the results come back
    // in the same array.
    std::array<double, 2> uv{e1.para, e2.para};
    if (!KRVEllipseEllipseCrossNewton(uv, crossingNewtonSteps, g1->semiAxisA, g1->semiAxisB,
                                      g1->rotation, g2->semiAxisA, g2->semiAxisB, g2->rotation,
                                      g1->center, g2->center))
        return KRVNoPoint;
    return isCrossingParameter(uv[0]) ? crossingInRange(snappingEllipsePoint(*g1, uv[0]), range)
                                      : KRVNoPoint;
}

KRVPoint KRVSnapMark::intersectionSnappedEllipseSpline(const KRVSnappedShape& ellipse,
                                                       const KRVSnappedShape& spline, KRVRect range)
{
    const std::optional<KRVSnappingEllipse> e = snappingEllipseOf(ellipse);
    if (!e)
        return KRVNoPoint;
    // The spline's parameter comes first and the ellipse's second, although the function takes the
    // ellipse first. The result is read in that order too: tu[0] is checked and evaluated on the
    // spline.
    std::array<double, 2> tu{spline.para, ellipse.para};
    if (!KRVCurveEllipseCrossNewton(spline.p, tu, crossingNewtonSteps, e->semiAxisA, e->semiAxisB,
                                    e->rotation, e->center))
        return KRVNoPoint;
    return isCrossingParameter(tu[0]) ? crossingInRange(snappedCurvePoint(spline, tu[0]), range)
                                      : KRVNoPoint;
}

KRVPoint KRVSnapMark::intersectionSnappedSplineLine(const KRVSnappedShape& spline,
                                                    const KRVSnappedShape& line, KRVRect range)
{
    // The direction is opposite to the one in the ellipse-line crossing, but it describes the same
    // line through p[1].
    const double direction = std::atan2(line.p[1].y - line.p[0].y, line.p[1].x - line.p[0].x);
    const double t = KRVCrossParameterOfCurveAndLine(spline.p, direction, spline.para, line.p[1]);
    return isCrossingParameter(t) ? crossingInRange(snappedCurvePoint(spline, t), range)
                                  : KRVNoPoint;
}

KRVPoint KRVSnapMark::intersectionSnappedSplineSpline(const KRVSnappedShape& s1,
                                                      const KRVSnappedShape& s2, KRVRect range)
{
    // Local copies, because the search refines them while the recorded elements are const. The
    // crossing is then evaluated on the first curve.
    double t1 = s1.para;
    double t2 = s2.para;
    if (!KRVCurveCurveCrossNewton(s1.p, s2.p, t1, t2, crossingNewtonSteps))
        return KRVNoPoint;
    return isCrossingParameter(t1) ? crossingInRange(snappedCurvePoint(s1, t1), range) : KRVNoPoint;
}

double KRVSnapMark::recipZoom() const
{
    const double zoom = m_view ? m_view->zoomFactor() : 1.0;
    // A zoom that is zero, negative, NaN or so small that its reciprocal overflows counts as 1, so
    // sizes and margins stay finite.
    return zoom > 0 && std::isfinite(1 / zoom) ? 1 / zoom : 1.0;
}

double KRVSnapMark::scaleFactor() const
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    return section ? section->scaleFactor() : 1.0;
}

NSRect KRVSnapMark::markRectInView(double inset) const
{
    const KRVRect area = m_snappedPoints.snappedPointsRect(static_cast<float>(inset));
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    // With no section, section coordinates serve as display coordinates; displayPoint does the
    // same, so points and rects still agree.
    return section ? section->convertRectToDisplayFromInner(area) : KRVRectToNSRect(area);
}

NSPoint KRVSnapMark::displayPoint(KRVPoint point) const
{
    const std::shared_ptr<KRVSectionItem> section = m_view ? m_view->sectionItem() : nullptr;
    return section ? section->convertPointToDisplayFromInner(point) : NSPoint{point.x, point.y};
}

void KRVSnapMark::setNeedsDisplayInView(NSRect rect) const
{
    if (m_view)
        m_view->setNeedsDisplayInRect(rect);
}
