#include "view/KRVGraphicView.h"

#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVShape.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <limits>

namespace {

// Knobs are hit within 6 screen points, in full-size millimetres (25.4 / 72 a point).
constexpr double resizeKnobPoints = 6;
constexpr double resizeMillimetresPerPoint = 0.35277777777778;
constexpr quint32 resizeConditionResizing = 8;
constexpr quint32 resizeConditionNormal = 32;

// Waits, the button held, until the pointer has moved away from the press: true, with the
// drag that did it left queued for the resize; false once the button goes up first (or no
// event comes), the release taken.
bool resizePointerLeavesPress(const KRVGraphicView& view, const pf::Event& press)
{
    pf::EventPump& pump = pf::EventPump::shared();
    const NSPoint pressed = view.convertPointFromWindow(press.locationInWindow);
    const double untilItComes = std::numeric_limits<double>::infinity();
    for (;;) {
        const std::optional<pf::Event> next =
            pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask, untilItComes, false);
        if (!next)
            return false;
        if (next->type == pf::EventType::LeftMouseDragged &&
            KRVDistanceBetweenNSPoints(pressed,
                                       view.convertPointFromWindow(next->locationInWindow)) >=
                KRVGraphicView::shortestDrag)
            return true;
        pump.nextEventMatchingMask(pf::LeftMouseUpOrDraggedMask);
        if (next->type == pf::EventType::LeftMouseUp)
            return false;
    }
}

} // namespace

quint32 KRVGraphicView::selectedShapeKnobOnMousePoint(NSPoint point) const
{
    const std::shared_ptr<KRVShape> shape = m_selectManager->selectedFirstShape();
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!shape)
        return 0;
    const KRVPoint q = section
                           ? section->convertPointToInnerFromDisplay(KRVMakePoint(point.x, point.y))
                           : KRVPoint{};
    const double scale = section ? section->scaleFactor() : 1.0;
    const double recipZoom = m_tabViewItem ? m_tabViewItem->recipZoom() : 1.0;
    const double tolerance = scale * recipZoom * resizeKnobPoints * resizeMillimetresPerPoint;
    return static_cast<quint32>(shape->nobAtInnerPoint(q, tolerance));
}

void KRVGraphicView::selectedShapesResizeBymouseDragged(const pf::Event& event, quint32 knob)
{
    const std::shared_ptr<KRVShape> shape = m_selectManager->selectedFirstShape();
    if (!shape || !resizePointerLeavesPress(*this, event))
        return;
    const NSRect before = shape->drawingBounds();
    setCreatingShapes(std::vector<std::shared_ptr<KRVShape>>{shape});
    // Snapping still finds the shape as it was before the resize.
    setResizeCopyShape(shape->copy());
    shape->setIgnoreSnap(true);
    shape->setShapeCondition(resizeConditionResizing);
    shape->resizeByMouseDragged(event, knob, *this);
    shape->setShapeCondition(resizeConditionNormal);
    shape->setIgnoreSnap(false);
    setResizeCopyShape(nullptr);
    setCreatingShapes(std::nullopt);
    setNeedsDisplayInRect(KRVUnionOfDisplayRects(before, shape->drawingBounds()));
    didChangeCursorRects();
}
