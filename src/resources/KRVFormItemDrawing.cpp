/*
 * Builds the dashed frame of the printed pages and draws it together with the paper's outline.
 * drawFormRectInRect takes the zoom from the view and has pageFramePath turn it into a line width
 * in drawing units; the outline then reuses that width, so both change together.
 */
#include "resources/KRVFormItem.h"

#include "platform/Color.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"

#include <QPainterPath>

#include <cmath>

namespace {

QRectF qRect(NSRect r)
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// By Qt's rule, rectangles that only share an edge do not meet, nor does one without width or
// height.
bool meets(NSRect a, NSRect b)
{
    return qRect(a).intersects(qRect(b));
}

// The zoom of the view's sheet, through its tab.
double zoomOfView(const KRVDrawingView* view)
{
    if (!view)
        return 1;
    const std::shared_ptr<KRVSectionItem> section = view->sectionItem();
    if (section && section->tabViewItem())
        return section->zoomFactor();
    return view->zoomFactor();
}

} // namespace

pf::BezierPath KRVFormItem::pageFramePath(double zoom, bool antialias)
{
    // Negated so that NaN fails as well; the second test catches a zoom so small that its
    // reciprocal overflows.
    if (!(zoom > 0) || !std::isfinite(1 / zoom))
        zoom = 1;
    double width = 1 / zoom;
    // At zoom 4 the width is 0.25 and each dash 1 unit, 4 points on screen. Taken before the width
    // is doubled below.
    const double dash[2] = {m_dash[0] * width, m_dash[1] * width};
    const NSRect print = printRect();
    const double x0 = print.origin.x, y0 = print.origin.y;
    const double w = print.size.width, h = print.size.height;
    pf::BezierPath path = pf::BezierPath::bezierPathWithRect(qRect(print));
    const long down = m_numOfHeight, across = m_numOfWidth;
    if (down > 0) {
        const float pageHeight = float(h / double(down));
        // Only the inner lines: 3 pages in a height of 1500 give y0 + 1000, then y0 + 500. The
        // outer edges are in the rectangle already.
        for (long k = down - 1; k >= 1; --k) {
            path.moveToPoint({x0, y0 + k * pageHeight});
            path.lineToPoint({x0 + w, y0 + k * pageHeight});
        }
    }
    if (across > 0) {
        const float pageWidth = float(w / double(across));
        for (long k = across - 1; k >= 1; --k) {
            path.moveToPoint({x0 + k * pageWidth, y0});
            path.lineToPoint({x0 + k * pageWidth, y0 + h});
        }
    }
    if (antialias)
        width *= 2;
    path.setLineDash(dash, 2, 0);
    path.setLineWidth(width);
    return path;
}

void KRVFormItem::drawFormRectInRect(NSRect rect, const KRVDrawingView* view)
{
    pf::GraphicsContext* context = pf::GraphicsContext::current();
    if (!context)
        return;
    const pf::BezierPath frame = pageFramePath(zoomOfView(view), context->shouldAntialias());
    const QColor grey = pf::Color::grayColor().toQColor();
    const NSRect print = printRect();
    if (meets(rect, print)) {
        context->saveGraphicsState();
        // The stroke straddles the edge, so the clip leaves the inner half of the outer lines.
        pf::BezierPath::bezierPathWithRect(qRect(print)).addClip();
        context->setColor(grey);
        frame.stroke();
        context->restoreGraphicsState();
    }
    const NSRect paper = paperRectInDisplay();
    if (view && view->drawingViewKind() == KRVDrawingView::Kind::Graphic && meets(rect, paper)) {
        context->saveGraphicsState();
        const QRectF outer = qRect(paper);
        pf::BezierPath::bezierPathWithRect(outer).addClip();
        context->setColor(grey);
        // Framed inside the edge: the band between the rect and the rect inset by the width.
        const double width = frame.lineWidth();
        QPainterPath band;
        band.addRect(outer);
        band.addRect(outer.adjusted(width, width, -width, -width));
        // Points in the inner rectangle lie in both and count as outside, which leaves the band.
        band.setFillRule(Qt::OddEvenFill);
        context->fillPath(band);
        context->restoreGraphicsState();
    }
}
