/*
 * Draws the mark of the current snap, with a dashed guide from the base points when the snap came
 * from extension snapping. drawRect chooses by the current kind: ordinary kinds get a single
 * outline at the current snapped point, while the base cross and the extension kinds go through a
 * helper that picks the guide points for drawExtensionMark. Both ways convert stored points with
 * displayPoint and take the outline from snapMarkAtPoint. Mark size, line widths and dashes are
 * all multiplied by recipZoom().
 */
#include "view/KRVSnapMark.h"

#include "geometry/KRVRectGeometry.h"
#include "geometry/KRVSinglePrecision.h"
#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "platform/UserDefaults.h"

#include <array>

namespace {

QColor snapMarkDrawingColor()
{
    // Read again for each mark, so a changed setting shows at the next drawing; without a stored
    // colour the mark is magenta.
    return pf::UserDefaults::standardUserDefaults()
        .colorForKey(QStringLiteral("snapMarkColor"))
        .value_or(pf::Color::magentaColor())
        .toQColor();
}

} // namespace

void KRVSnapMark::drawRect(pf::GraphicsContext& context, NSRect, const KRVDrawingView&) const
{
    // The points outlive a search, so this flag, not the presence of a point, decides whether a
    // mark is shown.
    if (!m_isSnapped)
        return;
    const quint64 kind = m_snappedPoints.currentType();
    if (kind == KRVSnapKindBaseCross) {
        drawRectExpSnapPathInView(context);
        return;
    }
    if (kind == KRVSnapKindExtension1 || kind == KRVSnapKindExtensionCross1) {
        drawRectExtend1SnapPathInView(context, kind);
        return;
    }
    if (kind == KRVSnapKindExtension2 || kind == KRVSnapKindExtensionCross2) {
        drawRectExtend2SnapPathInView(context, kind);
        return;
    }
    // The kinds with a guide have returned by now. A kind inside this range still needs an outline
    // from snapMarkAtPoint, or nothing is drawn.
    if (kind < KRVSnapKindCorner || kind > KRVSnapKindOnLine)
        return;
    const double f = recipZoom();
    const float w = snapMarkStrokeWidth();
    std::optional<pf::BezierPath> path = snapMarkAtPoint(
        displayPoint(m_snappedPoints.currentSnappedPoint()), kind, static_cast<float>(f));
    if (!path)
        return;
    path->setLineWidth(KRVWidenedFloat(w) * f);
    const QColor color = snapMarkDrawingColor();
    context.saveGraphicsState();
    // Center and OnLine share the same oval outline; filling one and stroking the other is what
    // tells them apart on screen.
    if (kind == KRVSnapKindOnLine) {
        context.setFillColor(color);
        context.fillPath(path->toQPainterPath());
    } else {
        context.strokePath(path->toQPainterPath(), path->pen(color));
    }
    context.restoreGraphicsState();
}

// Builds the outline in the square around the centre, its size scaled by real. The result is empty
// for a kind without an outline, which includes the two extension cross kinds, so callers have to
// replace those with KRVSnapKindCrossing first.
std::optional<pf::BezierPath> KRVSnapMark::snapMarkAtPoint(NSPoint center, quint64 kind, float real)
{
    const float size = snapMarkSize() * real;
    const NSRect b = KRVSquareNSRectAroundPoint(center, size);
    const double minX = b.origin.x, maxX = b.origin.x + b.size.width;
    const double minY = b.origin.y, maxY = b.origin.y + b.size.height;
    const double midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    const QRectF square(minX, minY, b.size.width, b.size.height);
    pf::BezierPath path;
    // Goes from the left corner through second to the right corner and back through fourth. For a
    // square from (0, 0) to (10, 10), the middle mark runs (0, 5), (5, 10), (10, 5), (5, 0).
    const auto diamond = [&](QPointF second, QPointF fourth) {
        path.moveToPoint({minX, midY});
        path.lineToPoint(second);
        path.lineToPoint({maxX, midY});
        path.lineToPoint(fourth);
        path.closePath();
    };
    switch (kind) {
    case KRVSnapKindCorner:
        path.appendBezierPathWithRect(square);
        return path;
    case KRVSnapKindMiddle:
        diamond({midX, maxY}, {midX, minY});
        return path;
    case KRVSnapKindCrossing:
    case KRVSnapKindBaseCross:
        path.moveToPoint({minX, minY});
        path.lineToPoint({maxX, maxY});
        // A second move starts a separate subpath; a line here would join the two diagonals along
        // the right side.
        path.moveToPoint({minX, maxY});
        path.lineToPoint({maxX, minY});
        return path;
    case KRVSnapKindCenter:
    case KRVSnapKindOnLine:
        path.appendBezierPathWithOvalInRect(square);
        return path;
    case KRVSnapKindExtension1:
    case KRVSnapKindExtension2:
        diamond({midX, minY}, {midX, maxY});
        return path;
    default:
        return std::nullopt;
    }
}

// Strokes the guide first so that the mark lies on top of it. The guide points must already be in
// display coordinates, whereas the mark's centre is converted here from exPoint.
void KRVSnapMark::drawExtensionMark(pf::GraphicsContext& context,
                                    const std::vector<NSPoint>& guidePoints, quint64 markKind) const
{
    const double f = recipZoom();
    const float w = snapMarkStrokeWidth();
    pf::BezierPath guide;
    for (std::size_t i = 0; i < guidePoints.size(); ++i) {
        if (i == 0)
            guide.moveToPoint({guidePoints[i].x, guidePoints[i].y});
        else
            guide.lineToPoint({guidePoints[i].x, guidePoints[i].y});
    }
    guide.setLineWidth(f);
    // Dash and gap follow the zoom factor like the line width: with f = 0.5 the line is 0.5 wide,
    // with dashes of 1 and gaps of 1.5.
    const std::array<double, 2> dash{2 * f, 3 * f};
    guide.setLineDash(dash.data(), static_cast<long>(dash.size()), 0);
    context.saveGraphicsState();
    context.strokePath(guide.toQPainterPath(), guide.pen(pf::Color::lightGrayColor().toQColor()));
    context.restoreGraphicsState();

    std::optional<pf::BezierPath> mark =
        snapMarkAtPoint(displayPoint(m_snappedPoints.exPoint()), markKind, static_cast<float>(f));
    if (!mark)
        return;
    mark->setLineWidth(KRVWidenedFloat(w) * f);
    const QColor color = snapMarkDrawingColor();
    context.saveGraphicsState();
    // The extension diamonds enclose an area and are filled; the crosses are open lines and can
    // only be stroked.
    if (markKind == KRVSnapKindExtension1 || markKind == KRVSnapKindExtension2) {
        context.setFillColor(color);
        context.fillPath(mark->toQPainterPath());
    } else {
        context.strokePath(mark->toQPainterPath(), mark->pen(color));
    }
    context.restoreGraphicsState();
}

// The guide bends at exPoint, joining both base points to the corner where their lines meet.
void KRVSnapMark::drawRectExpSnapPathInView(pf::GraphicsContext& context) const
{
    drawExtensionMark(context,
                      {displayPoint(m_snappedPoints.p1()), displayPoint(m_snappedPoints.exPoint()),
                       displayPoint(m_snappedPoints.p2())},
                      KRVSnapKindBaseCross);
}

void KRVSnapMark::drawRectExtend1SnapPathInView(pf::GraphicsContext& context, quint64 kind) const
{
    // An extension cross kind has no outline of its own, so it is drawn as an ordinary crossing.
    drawExtensionMark(context,
                      {displayPoint(m_snappedPoints.p1()), displayPoint(m_snappedPoints.exPoint())},
                      kind == KRVSnapKindExtension1 ? KRVSnapKindExtension1 : KRVSnapKindCrossing);
}

// Same as the first extension, but the guide starts at the older base point p2.
void KRVSnapMark::drawRectExtend2SnapPathInView(pf::GraphicsContext& context, quint64 kind) const
{
    drawExtensionMark(context,
                      {displayPoint(m_snappedPoints.p2()), displayPoint(m_snappedPoints.exPoint())},
                      kind == KRVSnapKindExtension2 ? KRVSnapKindExtension2 : KRVSnapKindCrossing);
}
