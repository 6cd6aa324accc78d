#include "view/KRVSnapMark.h"

#include "resources/KRVLineWidthItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

namespace {

// Highlight widths in hairline mode, in screen points: 0.4 mm, and 0.3 mm without
// antialiasing (a thinner aliased line looks as heavy).
inline constexpr double highlightWidthSmoothed = 1.1338582677165279;
inline constexpr double highlightWidthAliased = 0.850393700787396;
// Points per millimetre, for a shape's real line width.
inline constexpr double highlightPointsPerMillimetre = 2.83464566929132;

} // namespace

void KRVSnapMark::highlightPathAtPoint(KRVPoint point, KRVDrawingView& view, quint64 highlightType)
{
    m_highlightType = highlightType;
    m_snappedStack.clearSnappedShapes();
    const KRVSelectManager* selection = view.selectManager();
    // Bit 0x40: the tool works on the selection only.
    const bool selectedOnly = highlightType & 0x40;
    if (selection && (selectedOnly || selection->isOnlyOneSelectedShapes()) &&
        selection->snappedPointSnapMask(KRVSnapMaskHighlight, *this, point)) {
        setHighlightPathToView(view, highlightType);
        return;
    }
    if (!selectedOnly) {
        const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
        if (section && section->snappedPointSnapMask(KRVSnapMaskHighlight, *this, point)) {
            setHighlightPathToView(view, highlightType);
            return;
        }
    }
    view.setHighlightPath(std::nullopt);
}

void KRVSnapMark::setHighlightPathToView(KRVDrawingView& view, quint64 highlightType) const
{
    const KRVSnappedShape& element = m_snappedStack.snappedShape1();
    // A shape that answered without recording its element leaves nothing to show.
    if (!element.object) {
        view.setHighlightPath(std::nullopt);
        return;
    }
    const double width = lineWidthForHighlightPathInView(view, *element.object);
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    if (highlightType & 0x20) {
        std::optional<pf::BezierPath> outline = element.object->bezierPathWithRatio(1.0f);
        if (!outline)
            return;
        pf::BezierPath path = section ? section->convertPathToDisplayFromInner(*outline) : *outline;
        path.setLineWidth(width);
        view.setHighlightPath(path);
        return;
    }
    const NSPoint a = section ? section->convertPointToDisplayFromInner(element.p[0])
                              : NSPoint{element.p[0].x, element.p[0].y};
    const NSPoint b = section ? section->convertPointToDisplayFromInner(element.p[1])
                              : NSPoint{element.p[1].x, element.p[1].y};
    pf::BezierPath path;
    path.moveToPoint({a.x, a.y});
    path.lineToPoint({b.x, b.y});
    path.setLineWidth(width);
    view.setHighlightPath(path);
}

double KRVSnapMark::lineWidthForHighlightPathInView(const KRVDrawingView& view,
                                                    const KRVShape& shape) const
{
    const KRVDrawWindowController* window = view.windowController();
    if (window && !window->isActualLineWidth()) {
        const double zoom = view.zoomFactor();
        const double width =
            window->shouldAntialias() ? highlightWidthSmoothed : highlightWidthAliased;
        return zoom > 0 ? width / zoom : width;
    }
    const std::shared_ptr<KRVLineWidthItem> item = shape.lineWidthItem();
    return item ? item->lineWidth() * highlightPointsPerMillimetre : 0;
}
