/*
 * Turns presses on a spline into selections and drags of its anchors and handles, and draws those
 * handles. editWithEvent first picks through selectedAnchor, which fills a KRVEditAnchor, and the
 * part named there decides which drag loop runs. The selection is kept twice: as index sets in the
 * curves, and as m_selected, which names the one anchor or segment whose handles are shown and can
 * be picked. checkTheSelectedIndexes derives the second from the first, so it has to run after the
 * index sets have changed.
 */
#include "shapes/KRVSpline.h"

#include "geometry/KRVAngles.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/BezierPath.h"
#include "platform/EventPump.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "view/KRVGraphicView.h"

#include <utility>

namespace {

// Millimetres of one display point.
constexpr double splinePointInMillimetres = 0.35277777777778;
// The pick square of anchors and segments: six display points.
constexpr double splinePickSide = 2.11666666666668;
// The parameter step of the segment search.
constexpr double splineSegmentStep = 0.1;
// Where the perpendicular of a handle's direction is drawn out to, for a drag that keeps the
// direction.
constexpr double splinePerpendicularLength = 100;

const QString splineControlWidthKey = QStringLiteral("controlOfSplinePointWidth");
const QString splineControlColorKey = QStringLiteral("controlOfSplineColor");

// The section's scale over its zoom, both in single precision: section millimetres of one
// screen point at paper scale.
double splineScreenUnit(const KRVSectionItem* section)
{
    if (!section)
        return 1;
    return double(float(section->scaleFactor())) / double(float(section->zoomFactor()));
}

double splineControlSide(double unit)
{
    const double points =
        pf::UserDefaults::standardUserDefaults().floatForKey(splineControlWidthKey);
    return points * splinePointInMillimetres * unit;
}

} // namespace

bool KRVSpline::editWithEvent(const pf::Event& event, KRVGraphicView& view)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return false;
    const NSPoint display = view.convertPointFromWindow(event.locationInWindow);
    const KRVPoint p = section->convertPointToInnerFromDisplay(KRVMakePoint(display.x, display.y));
    // A rubber band, a segment or a first press on a hole's anchor names no part to drag, and then
    // neither branch after the picking runs.
    KRVEditAnchor edit;
    bool answer = true;
    if (event.modifierFlags & pf::AlternateKeyMask) {
        bool fullContain = false;
        const NSRect rect = view.rectRubberBandWithEvent(event, fullContain);
        // With Shift the answer stays true even if nothing was caught, both here and in the single
        // pick below.
        if (event.isShiftDown()) {
            selectedIndexesInRect(rect);
        } else {
            clearSelectedIndexes();
            answer = selectedIndexesInRect(rect);
        }
    } else if (event.isShiftDown()) {
        selectedAnchor(edit, p, true);
    } else {
        answer = selectedAnchor(edit, p, false);
    }
    // Control 2 is picked on the record's first anchor and control 1 on its second, so the control
    // tells which end to keep: dragging control 1 of segment 3 to 4 turns the record into 4, 4.
    if (edit.dragPart == KRVEditAnchor::DragControl) {
        // The record then names the one anchor whose handle is dragged.
        if (edit.controlIndex == 1)
            m_selected.firstIndex = m_selected.secondIndex;
        else
            m_selected.secondIndex = m_selected.firstIndex;
        transformSelectedAnchor(edit, view);
    } else if (edit.dragPart == KRVEditAnchor::DragAnchor) {
        // The kind is 0 where the anchor has no use for smoothing, and the press then moves it
        // even with Command held. The call may also set the anchor's break flag, which
        // makeSmoothedAnchor reads.
        const long kind = isCornerdAnchorInCurve(*edit.curve, edit.anchorIndex);
        if (kind != 0 && (event.modifierFlags & pf::CommandKeyMask))
            makeSmoothedAnchor(edit, view);
        else
            moveSelectedAnchor(edit, view);
    }
    // Picking changed only the index sets, so the record is brought in line here, also for a press
    // that never turned into a drag.
    checkTheSelectedIndexes();
    makeRealBounds();
    didChangeBounds();
    return answer;
}

void KRVSpline::endEditingInView(KRVGraphicView& view)
{
    // Both forms of the selection go before the base reports the change, so a redraw after it
    // finds no handles to show.
    clearSelected();
    clearSelectedIndexes();
    KRVShape::endEditingInView(view);
}

// Tries the shown handles, then the outline's anchors, the holes' anchors and last the segments,
// and stops at the first hit. True means that something was caught; whether it can be dragged is
// told by edit alone.
bool KRVSpline::selectedAnchor(KRVEditAnchor& edit, KRVPoint point, bool appending)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const double unit = splineScreenUnit(section.get());
    // Called only once something has been caught, so a press that misses leaves the selection as
    // it was.
    const auto clear = [&] {
        if (!appending)
            clearSelectedIndexes();
    };

    // The handles shown for the record; one lying on its own anchor is the anchor's.
    if (const std::shared_ptr<KRVCurves> shown = m_selected.curves()) {
        const KRVRect box = KRVSquareRectAroundPoint(point, splineControlSide(unit));
        const auto pickHandle = [&](unsigned long index, long control) {
            const std::shared_ptr<KRVAnchor> anchor = shown->anchorAtIndex(index);
            // The test is whether the anchor itself lies in the square around the press, so a
            // handle very near its anchor also gives way to it.
            if (!anchor || KRVPointInRect(anchor->curveToPoint(), box))
                return false;
            const KRVPoint handle =
                control == 2 ? anchor->control2Point() : anchor->control1Point();
            if (!KRVPointInRect(handle, box))
                return false;
            clear();
            shown->selectedIndexes().addIndex(index);
            edit = {shown, long(index), KRVEditAnchor::DragControl, control};
            return true;
        };
        // These are the handles that drawEditHandlesInView shows for a segment: for 2 to 3, the
        // outgoing one of 2 and the incoming one of 3. For a single anchor both indexes are equal,
        // so both its handles are tried.
        if (m_selected.firstIndex != KRVNotFound && pickHandle(m_selected.firstIndex, 2))
            return true;
        if (m_selected.secondIndex != KRVNotFound && pickHandle(m_selected.secondIndex, 1))
            return true;
    }

    const double range = splinePickSide * unit;
    const std::shared_ptr<KRVCurves> outline = outCurve();
    const unsigned long picked = outline->selectedIndexAtPoint(point, range);
    if (picked != KRVNotFound) {
        clear();
        // An outline anchor can be dragged from the first press on. With Shift it is added and
        // never toggled off, unlike a polygon's vertex.
        outline->selectedIndexes().addIndex(picked);
        edit = {outline, long(picked), KRVEditAnchor::DragAnchor, 0};
        return true;
    }
    for (const std::shared_ptr<KRVCurves>& hole : insideCurves()) {
        const unsigned long index = hole->selectedIndexAtPoint(point, range);
        if (index == KRVNotFound)
            continue;
        // A first press selects a hole's anchor; a press on it selected drags it.
        if (hole->selectedIndexes().containsIndex(index)) {
            edit = {hole, long(index), KRVEditAnchor::DragAnchor, 0};
        } else {
            clear();
            hole->selectedIndexes().addIndex(index);
        }
        return true;
    }

    // Segments come last because their ends are anchors; tried earlier, they would catch the
    // presses meant for those.
    for (const std::shared_ptr<KRVCurves>& curve : allCurves()) {
        QVariantMap record;
        if (!curve->isElementUnderKRVPoint(point, range, splineSegmentStep, &record))
            continue;
        const unsigned long start = record.value(QStringLiteral("startIndex")).toULongLong();
        const unsigned long end = record.value(QStringLiteral("endIndex")).toULongLong();
        // An index set keeps no direction, so the flag does. On a closed curve of four anchors the
        // closing segment runs from 3 to 0; the set holds 0 and 3, and the flag tells that 3 is
        // the start.
        curve->setIsInvertSelected(start > end);
        clear();
        curve->selectedIndexes().addIndex(start);
        curve->selectedIndexes().addIndex(end);
        return true;
    }
    return false;
}

bool KRVSpline::selectedIndexesInRect(NSRect rect)
{
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!section)
        return false;
    const KRVRect inner = section->convertRectToInnerFromDisplay(KRVRectFromNSRect(rect));
    bool added = false;
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        added = curve->selectedIndexesWithRect(inner) || added;
    return added;
}

// Answers 0 when the anchor is missing or is an open end with nothing to smooth on its outer side,
// and 1 or 2 otherwise; editWithEvent tests only for non-zero. It is more than a query, since it
// can mark the anchor as broken.
long KRVSpline::isCornerdAnchorInCurve(KRVCurves& curve, unsigned long index)
{
    const std::shared_ptr<KRVAnchor> anchor = curve.anchorAtIndex(index);
    if (!anchor)
        return 0;
    if (anchor->isCorner())
        return 1;
    const KRVPoint point = anchor->curveToPoint();
    // The first anchor of an open curve has no incoming segment, so a handle lying on it there is
    // normal and gives 0. Elsewhere the break flag makes a smoothing drag move the outgoing handle
    // alone, and the incoming side stays as it is.
    if (KRVEqualPoints(anchor->control1Point(), point)) {
        if (index == 0 && !curve.isSmoothEnd())
            return 0;
        anchor->setIsBreak(true);
        return 1;
    }
    // The same at the other end: in an open curve of five anchors, the outgoing handle of index 4
    // shapes no segment.
    if (KRVEqualPoints(anchor->control2Point(), point)) {
        if (index == curve.lastIndex() && !curve.isSmoothEnd())
            return 0;
        anchor->setIsBreak(true);
        return 2;
    }
    return 1;
}

void KRVSpline::moveSelectedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view)
{
    setIgnoreSnap(true);
    bool first = true;
    trackEditingDrag(view, [&](const pf::Event& event) {
        const std::optional<KRVPoint> q = trackedPointOfEvent(event, view);
        if (!q)
            return;
        // The selection narrows to this anchor only when the pointer really moves, so a Shift
        // press without a drag keeps the anchors gathered before.
        if (std::exchange(first, false))
            selectOnly(edit);
        // The anchor goes to the tracked point itself and not by a difference, so skipped events
        // leave no offset behind.
        edit.curve->anchorAtIndexMoveToPoint(edit.anchorIndex, *q);
        makeRealBounds();
        didChangeBounds();
    });
    setIgnoreSnap(false);
    view.eraseSnapMarkIfNeeded();
}

void KRVSpline::makeSmoothedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view)
{
    const std::shared_ptr<KRVAnchor> anchor = edit.curve->anchorAtIndex(edit.anchorIndex);
    if (!anchor)
        return;
    // The anchor stays put during this drag, only its handles move, so its position can serve as
    // the fixed centre for angle snapping.
    const KRVPoint start = anchor->curveToPoint();
    // Shift snaps the angle only if the view has a snap mark; without one the tracked point is
    // used as it is.
    KRVSnapMark* mark = view.snapMark();
    setIgnoreSnap(true);
    bool first = true;
    const auto dragged = [&](const pf::Event& event) {
        std::optional<KRVPoint> q = trackedPointOfEvent(event, view);
        if (!q)
            return;
        if (std::exchange(first, false))
            selectOnly(edit);
        if (event.isShiftDown() && mark)
            q = view.snapOnAngle(start, *q);
        // Mirrored through the anchor, or the outgoing handle alone once the handles are
        // independent.
        if (anchor->isBreak())
            edit.curve->anchorAtIndexMoveControlToPoint(edit.anchorIndex, *q, 2, false);
        else
            edit.curve->anchorAtIndexMoveControlToPoint(edit.anchorIndex, *q, 1, true);
        makeRealBounds();
        didChangeBounds();
    };
    // Any key press switches between mirrored and independent handles, whichever key it is; the
    // handles follow the new mode from the next drag event on.
    trackEditingDrag(view, dragged, [&] { anchor->setIsBreak(!anchor->isBreak()); });
    setIgnoreSnap(false);
    view.eraseSnapMarkIfNeeded();
}

void KRVSpline::transformSelectedAnchor(const KRVEditAnchor& edit, KRVDrawingView& view)
{
    const std::shared_ptr<KRVAnchor> anchor = edit.curve->anchorAtIndex(edit.anchorIndex);
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    if (!anchor || !section)
        return;
    const KRVPoint start = anchor->curveToPoint();
    const long control = edit.controlIndex;
    KRVSnapMark* mark = view.snapMark();
    const auto dragged = [&](const pf::Event& event) {
        const NSPoint display = view.convertPointFromWindow(event.locationInWindow);
        // The pointer is converted directly instead of through trackedPointOfEvent, and this drag
        // leaves the ignore-snap flag alone.
        KRVPoint q = section->convertPointToInnerFromDisplay(KRVMakePoint(display.x, display.y));
        // Shift is tested first, so with both keys held the angle snaps and the direction is not
        // kept.
        if (event.isShiftDown()) {
            if (mark)
                q = view.snapOnAngle(start, q);
        } else if (event.modifierFlags & pf::AlternateKeyMask) {
            // The length is the pointer's distance from the perpendicular through the anchor,
            // never negative: the handle keeps its side.
            const KRVPoint handle =
                control == 1 ? anchor->control1Point() : anchor->control2Point();
            const double direction = KRVAngleOfLine(start, handle);
            const KRVPoint across = KRVPointAtDistanceAndAngle(
                splinePerpendicularLength, KRVNormalizeAngle(direction + 90), start);
            // With the anchor at (0, 0) and the handle at (10, 0), a pointer at (7, 0) gives
            // length 7 and puts the handle at (7, 0). A pointer at (-7, 0) also gives 7, so the
            // handle does not flip over.
            const double length = KRVDistanceFromPointToSegment(q, start, across);
            q = KRVPointAtDistanceAndAngle(length, direction, start);
        }
        edit.curve->anchorAtIndexMoveControlToPoint(edit.anchorIndex, q, control, false);
        makeRealBounds();
        didChangeBounds();
    };
    trackEditingDrag(view, dragged, [&] { anchor->setIsBreak(!anchor->isBreak()); });
}

// Clears the index sets of all curves before adding the one index; the check then makes the record
// name this anchor alone, so its handles are shown while the drag goes on.
void KRVSpline::selectOnly(const KRVEditAnchor& edit)
{
    clearSelectedIndexes();
    edit.curve->selectedIndexes().addIndex(edit.anchorIndex);
    checkTheSelectedIndexes();
}

void KRVSpline::clearSelectedIndexes()
{
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        curve->clearSelectedIndexes();
}

void KRVSpline::checkTheSelectedIndexes()
{
    // The running total spans the curves, because the record can name only one anchor or one
    // segment of the whole spline.
    long total = 0;
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        checkTheSelectedIndexesAtCurve(curve, total);
}

void KRVSpline::checkTheSelectedIndexesAtCurve(const std::shared_ptr<KRVCurves>& curve, long& total)
{
    const pf::IndexSet& indexes = curve->selectedIndexes();
    const long count = long(indexes.count());
    // A curve with nothing selected leaves both the total and the record alone, so it cannot undo
    // what another curve has set.
    if (count == 0)
        return;
    // One anchor on each of two curves reaches the second with count 1 and total 1, and the record
    // is cleared. Two anchors are accepted only from the same curve, as its segment.
    if (total + count >= 3 || (count == 1 && total > 0)) {
        clearSelected();
        return;
    }
    if (count == 1) {
        m_selected = KRVSelected{curve, indexes.firstIndex(), indexes.firstIndex()};
        total += 1;
        return;
    }
    const unsigned long low = indexes.firstIndex();
    const unsigned long high = indexes.lastIndex();
    // Two anchors make a segment only if they are neighbours: 2 and 3 pass, 1 and 4 do not. The
    // first and last index pass too, as the ends of a closing segment.
    if (high != low + 1 && !(low == 0 && high == curve->lastIndex())) {
        clearSelected();
        return;
    }
    // With low 0 and high 3 the inverted record reads 3 to 0, so the outgoing handle of 3 and the
    // incoming one of 0 are taken. In the other order the handles outside the segment would be
    // shown.
    m_selected =
        curve->isInvertSelected() ? KRVSelected{curve, high, low} : KRVSelected{curve, low, high};
    total += 2;
}

void KRVSpline::drawEditHandlesInView(const KRVDrawingView* view) const
{
    if (!visible())
        return;
    const std::shared_ptr<KRVSectionItem> section = sectionItem();
    const auto ratio = float(splineScreenUnit(section.get()));
    if (!m_selected.namesNothing()) {
        const std::shared_ptr<KRVCurves> curve = m_selected.curves();
        const std::shared_ptr<KRVAnchor> first = curve->anchorAtIndex(m_selected.firstIndex);
        // A segment shows only the two handles that shape it, one from each end; a corner anchor
        // shows none.
        if (m_selected.namesSegment()) {
            const std::shared_ptr<KRVAnchor> second = curve->anchorAtIndex(m_selected.secondIndex);
            if (!first->isCorner())
                drawControlHandlesFromPoint(first->curveToPoint(), first->control2Point(), ratio);
            if (!second->isCorner())
                drawControlHandlesFromPoint(second->curveToPoint(), second->control1Point(), ratio);
        } else if (!first->isCorner()) {
            // An open list's ends show only the handle that shapes its one segment.
            const bool whole =
                shapeCondition() == KRVShapeConditionCreating || curve->isSmoothEnd();
            const unsigned long index = m_selected.firstIndex;
            if (whole || index != 0)
                drawControlHandlesFromPoint(first->curveToPoint(), first->control1Point(), ratio);
            if (whole || index != curve->lastIndex())
                drawControlHandlesFromPoint(first->curveToPoint(), first->control2Point(), ratio);
        }
    }
    // Drawn after the control handles, so what the curves draw lies over the handle lines.
    for (const std::shared_ptr<KRVCurves>& curve : allCurves())
        curve->drawEditHandlesInView(view, this);
}

void KRVSpline::drawControlHandlesFromPoint(KRVPoint anchor, KRVPoint control, float ratio)
{
    const std::optional<pf::Color> color =
        pf::UserDefaults::standardUserDefaults().colorForKey(splineControlColorKey);
    // Blue stands in when no colour is stored under the key.
    const pf::Color shown = color ? *color : pf::Color::blueColor();
    // Sets the current colour for both the line's stroke and the knob's fill below.
    shown.set();
    pf::BezierPath line;
    line.moveToPoint(KRVQPointF(anchor));
    line.lineToPoint(KRVQPointF(control));
    // One display point wide on screen at any zoom: a ratio of 50 gives about 17.64 section
    // millimetres.
    line.setLineWidth(double(ratio) * splinePointInMillimetres);
    line.stroke();
    const double side = splineControlSide(double(ratio));
    pf::BezierPath::bezierPathWithOvalInRect(KRVQRectF(KRVSquareRectAroundPoint(control, side)))
        .fill();
}
