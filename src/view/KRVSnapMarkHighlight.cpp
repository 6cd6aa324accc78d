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
    std::optional<pf::BezierPath> outline = (highlightType & 0x20)
                                                ? element.object->bezierPathWithRatio(1.0f)
                                                : highlightOutlineOfElement(element);
    // Without an outline the view keeps what it shows.
    if (!outline)
        return;
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    pf::BezierPath path = section ? section->convertPathToDisplayFromInner(*outline) : *outline;
    path.setLineWidth(lineWidthForHighlightPathInView(view, *element.object));
    view.setHighlightPath(path);
}

std::optional<pf::BezierPath> KRVSnapMark::highlightOutlineOfElement(const KRVSnappedShape& element)
{
    pf::BezierPath path;
    switch (element.objType) {
    case KRVSnappedTypeCircle:
    case KRVSnappedTypeEllipse: {
        // The circle or arc as its shape strokes it: its first two points are handles (the top
        // and right of a circle, the ends of an arc), and the line between them a chord.
        const std::optional<QPainterPath> stroked = element.object->cgPathRefWithRatio(1.0f);
        if (!stroked)
            return std::nullopt;
        return pf::BezierPath::fromQPainterPath(*stroked);
    }
    case KRVSnappedTypeCurve:
        path.moveToPoint({element.p[0].x, element.p[0].y});
        path.curveToPoint({element.p[3].x, element.p[3].y}, {element.p[1].x, element.p[1].y},
                          {element.p[2].x, element.p[2].y});
        return path;
    default:
        path.moveToPoint({element.p[0].x, element.p[0].y});
        path.lineToPoint({element.p[1].x, element.p[1].y});
        return path;
    }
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
