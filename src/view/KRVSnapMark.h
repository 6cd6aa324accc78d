#pragma once

#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"
#include "shapes/KRVSnapKinds.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVSnappedPoints.h"
#include "view/KRVSnappedStack.h"

#include <memory>
#include <optional>
#include <vector>

namespace pf {
class GraphicsContext;
}

class KRVDrawingView;
class KRVShape;

// The snapping engine of one view: it turns a pointer position (section coordinates) into
// the point to use, a characteristic point of a nearby shape, a point on an extension line or
// the position unchanged, and keeps the mark that shows what snapped. The view owns its mark;
// the mark refers back to the view.
class KRVSnapMark : public KRVSnapReceiver {
public:
    explicit KRVSnapMark(KRVDrawingView* view);
    ~KRVSnapMark() override;
    KRVSnapMark(const KRVSnapMark&) = delete;
    KRVSnapMark& operator=(const KRVSnapMark&) = delete;

    KRVDrawingView* view() const { return m_view; }

    // The snap search under the snap mask of the mark's view's window (none: mask 0), in a
    // square of 3 screen points around the point: a shape's point of kind 1 to 5, the nearest
    // point on the first element recorded (mask bit 0x20), an extension point (0x40), or the
    // point unchanged. Shows or erases the mark; with bit 0x80 and nothing else found the mark
    // stays as it is. The elements recorded are dropped at the end of every search.
    KRVPoint snappedPointAtPoint(KRVPoint point, KRVDrawingView& view);

    // KRVSnapReceiver.
    void setSnappedPoint(KRVPoint point, quint64 snappedType) override;
    KRVPoint snappedObject(KRVShape* object, const KRVOutline* subObject, const KRVPoint* points,
                           unsigned long index, double para, KRVRect range,
                           unsigned long objType) override;
    quint64 highlightType() const override { return m_highlightType; }
    KRVSnappedStack* snappedStackOfReports() override { return &m_snappedStack; }
    void setHighlightType(quint64 type) { m_highlightType = type; }

    // Shows the mark of the kind at the point (section coordinates): the snapped points take
    // it, and the view repaints the mark's rect, united with the rect of a mark shown before;
    // kind 0 erases.
    void drawMarkAtPoint(KRVPoint point, quint64 kind);
    // Erases a shown mark: the view repaints the rect grown by insetForDrawindMark on every
    // side. The rect is the last mark's rect, the union of the shapes' drawing bounds (the
    // last mark's rect for no shapes), or the one given.
    void eraseSnapMarkIfNeeded();
    void eraseSnapMarkIfNeededWithShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    void eraseSnapMarkIfNeededWithRect(NSRect rect);
    // The margin around mark rects, in section units: half the user default "snapMarkSize"
    // (screen points, 12 when unset) plus 1, at the view's zoom and the section's scale.
    double insetForDrawindMark() const;

    // Paints the mark now shown into the context, in the view's display coordinates: the plain
    // mark of kinds 1 to 5, or an extension mark with its dashed guide. The rect is the one
    // being redrawn; the mark is small enough to be painted whole.
    void drawRect(pf::GraphicsContext& context, NSRect rect, const KRVDrawingView& view) const;
    // The outline of a mark of the kind centred on the point (display coordinates), the mark
    // size in screen points times `real`; none for kinds without a mark.
    static std::optional<pf::BezierPath> snapMarkAtPoint(NSPoint center, quint64 kind, float real);

    // The highlight search: the element under the point (section coordinates) that the
    // highlight type offers, among the selected shapes only (type bit 0x40), or the single
    // selected shape first and then every shape of the section. The view's highlight path
    // shows it; none when nothing is found. The element stays in the snapped stack until the
    // next search, for the tools that pick it.
    void highlightPathAtPoint(KRVPoint point, KRVDrawingView& view, quint64 highlightType);
    // The highlight path of the first recorded element: its shape's whole outline (type bit
    // 0x20) or the element's own outline.
    void setHighlightPathToView(KRVDrawingView& view, quint64 highlightType) const;
    // A recorded element's outline in section coordinates: the segment between its first two
    // points, the cubic of its four points, or the circle, ellipse or arc its shape strokes;
    // none for a shape that strokes no outline.
    static std::optional<pf::BezierPath> highlightOutlineOfElement(const KRVSnappedShape& element);
    // Hairline mode: 0.4 mm (0.3 mm without antialiasing) on screen whatever the zoom; with
    // real line widths, the shape's own width in points.
    double lineWidthForHighlightPathInView(const KRVDrawingView& view, const KRVShape& shape) const;

    // The end point moved onto the nearest ray from the start in steps of 15 degrees, keeping
    // one of its coordinates.
    KRVPoint snapOnAngle(KRVPoint start, KRVPoint end) const;
    // The foot of the perpendicular from the end point on the rect's diagonal through the
    // start corner (a start on no corner means the corner at (maxX, minY)), always taken on
    // the side of the opposite corner.
    KRVPoint snapOnRect(KRVRect rect, KRVPoint start, KRVPoint end) const;

    // Crossings of two recorded elements inside the range; KRVNoPoint when none.
    static KRVPoint intersectionSnappedLineCircle(const KRVSnappedShape& line,
                                                  const KRVSnappedShape& circle, KRVRect range);
    static KRVPoint intersectionSnappedCircleCircle(const KRVSnappedShape& c1,
                                                    const KRVSnappedShape& c2, KRVRect range);
    static KRVPoint intersectionSnappedEllipseLine(const KRVSnappedShape& ellipse,
                                                   const KRVSnappedShape& line, KRVRect range);
    static KRVPoint intersectionSnappedEllipseEllipse(const KRVSnappedShape& e1,
                                                      const KRVSnappedShape& e2, KRVRect range);
    static KRVPoint intersectionSnappedEllipseSpline(const KRVSnappedShape& ellipse,
                                                     const KRVSnappedShape& spline, KRVRect range);
    static KRVPoint intersectionSnappedSplineLine(const KRVSnappedShape& spline,
                                                  const KRVSnappedShape& line, KRVRect range);
    static KRVPoint intersectionSnappedSplineSpline(const KRVSnappedShape& s1,
                                                    const KRVSnappedShape& s2, KRVRect range);

    bool isSnapped() const { return m_isSnapped; }
    void setIsSnapped(bool snapped) { m_isSnapped = snapped; }
    NSRect oldRect() const { return m_oldRect; }
    void setOldRect(NSRect rect) { m_oldRect = rect; }
    KRVSnappedStack& snappedStack() { return m_snappedStack; }
    const KRVSnappedStack& snappedStack() const { return m_snappedStack; }
    KRVSnappedPoints& snappedPoints() { return m_snappedPoints; }
    const KRVSnappedPoints& snappedPoints() const { return m_snappedPoints; }
    KRVRect snapRange() const { return m_snapRange; }
    void setSnapRange(KRVRect range) { m_snapRange = range; }
    // What a shape reported in the current search.
    KRVPoint sPoint() const { return m_sPoint; }
    quint64 snappedType() const { return m_snappedType; }

private:
    // The user defaults "snapMarkSize" and "snapMarkStrokeWidth", in screen points (12 and 2
    // when unset).
    static float snapMarkSize();
    static float snapMarkStrokeWidth();
    // Of the mark's view: sizes in screen points times both are section units.
    double recipZoom() const;
    double scaleFactor() const;
    // The current mark's area in the view's display coordinates, margin included.
    NSRect markRectInView(double inset) const;
    void setNeedsDisplayInView(NSRect rect) const;
    NSPoint displayPoint(KRVPoint point) const;
    // An extension mark: the dashed guide through the points (display coordinates), then
    // the mark of the kind at the extension point, filled for the diamonds.
    void drawExtensionMark(pf::GraphicsContext& context, const std::vector<NSPoint>& guide,
                           quint64 markKind) const;
    void drawRectExpSnapPathInView(pf::GraphicsContext& context) const;
    void drawRectExtend1SnapPathInView(pf::GraphicsContext& context, quint64 kind) const;
    void drawRectExtend2SnapPathInView(pf::GraphicsContext& context, quint64 kind) const;

    KRVDrawingView* m_view;
    bool m_isSnapped = false;
    NSRect m_oldRect;
    KRVSnappedStack m_snappedStack;
    KRVSnappedPoints m_snappedPoints;
    quint64 m_highlightType = 0;
    KRVPoint m_sPoint = KRVNoPoint;
    quint64 m_snappedType = 0;
    KRVRect m_snapRange;
};
