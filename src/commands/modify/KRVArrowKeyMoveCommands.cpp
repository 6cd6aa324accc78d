/*
 * Works out one displacement per key press and offers it to the possible targets in a fixed order.
 * moveSizeAtView builds it from the user defaults, the section's scale, the modifier flags and the
 * snap mark, before anything has moved. A layout view moves its selected sections and the run
 * still goes on; an edited polygon or spline takes the move and ends the run; failing that, the
 * selected shapes are moved one by one.
 */
#include "commands/modify/KRVArrowKeyMoveCommands.h"

#include "platform/Alert.h"
#include "platform/KeyCharacters.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVGraphicView.h"
#include "view/KRVLayoutView.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"

#include <QGuiApplication>

#include <cmath>
#include <limits>
#include <numbers>
#include <typeinfo>

namespace {

// The snap mark's highlight of a segment of a shape.
constexpr quint64 segmentHighlight = 3;

} // namespace

KRVSize KRVArrowKeyMoveCommand::moveSizeAtView(const KRVDrawingView& view,
                                               quint64 modifierFlags) const
{
    const pf::UserDefaults& defaults = pf::UserDefaults::standardUserDefaults();
    const std::shared_ptr<KRVSectionItem> section = view.sectionItem();
    // Without a section the scale counts as 1. With a scale factor of 50, a stroke of 2 and a
    // Shift multiplier of 10, the up key gives (0, 1000).
    double length = (section ? section->scaleFactor() : 1.0) *
                    defaults.doubleForKey(QStringLiteral("strokeByArrowKey"));
    if (modifierFlags & pf::ShiftKeyMask)
        length *= defaults.doubleForKey(QStringLiteral("multipleAtArrowWithShiftKey"));
    // Tested apart from Shift, so with both keys held the two multipliers apply together: 10 and
    // 0.5 make 5.
    if (modifierFlags & pf::AlternateKeyMask)
        length *= defaults.doubleForKey(QStringLiteral("multipleAtArrowWithOptionKey"));
    KRVSize move{length * m_direction.width, length * m_direction.height};

    const auto* graphic = dynamic_cast<const KRVGraphicView*>(&view);
    const KRVSnapMark* mark = view.snapMark();
    if (!graphic || !graphic->highlightPath() || !mark || mark->highlightType() != segmentHighlight)
        return move;
    const KRVSnappedShape& segment = mark->snappedStack().snappedShape1();
    const KRVPoint p0 = segment.p[0];
    const KRVPoint p1 = segment.p[1];
    // A level segment has no upward end to orient it by, so the arrows keep their plain axis
    // directions there.
    if (std::fabs(p0.y - p1.y) <= std::numeric_limits<double>::epsilon())
        return move;
    // Along the segment pointing upwards; across it a quarter turn clockwise of that.
    const double ex = p1.y > p0.y ? p1.x - p0.x : p0.x - p1.x;
    // Both differences change sign together, which keeps the slope but makes ey positive, so the
    // result doesn't depend on the order of the segment's ends.
    const double ey = p1.y > p0.y ? p1.y - p0.y : p0.y - p1.y;
    const double along = std::atan2(ey, ex);
    const bool vertical = m_direction.width == 0;
    const double angle = vertical ? along : along - std::numbers::pi / 2;
    // The direction's sign turns the move round. For a segment from (0, 0) to (3, 4) and a length
    // of 10, up gives (6, 8), down (−6, −8) and right (8, −6).
    const double signedLength = vertical ? length * m_direction.height : length * m_direction.width;
    return {std::cos(angle) * signedLength, std::sin(angle) * signedLength};
}

bool KRVArrowKeyMoveCommand::moveEditedElements(KRVDrawingView& view, KRVSize move)
{
    const std::shared_ptr<KRVShape> edited = view.editingShape();
    if (const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(edited)) {
        const std::shared_ptr<KRVVertexes>& outline = polygon->outLine();
        outline->movePointWithIndexSet(pf::IndexSet(outline->selectedIndexes()), move);
        if (polygon->hasInside()) {
            for (const std::shared_ptr<KRVVertexes>& hole : *polygon->insideLines())
                hole->movePointWithIndexSet(pf::IndexSet(hole->selectedIndexes()), move);
        }
    } else if (const auto spline = std::dynamic_pointer_cast<KRVSpline>(edited)) {
        const std::shared_ptr<KRVCurves> outline = spline->outCurve();
        outline->moveAnchorWithIndexSet(pf::IndexSet(outline->selectedIndexes()), move);
        if (spline->hasInside()) {
            for (const std::shared_ptr<KRVCurves>& hole : spline->insideCurves())
                hole->moveAnchorWithIndexSet(pf::IndexSet(hole->selectedIndexes()), move);
        }
    } else {
        return false;
    }
    // Reached even when no point or anchor is selected: the true returned then still keeps the
    // selected shapes from moving.
    edited->makeRealBounds();
    edited->didChangeBounds();
    return true;
}

void KRVArrowKeyMoveCommand::actionInternalCommandMethodWithEvent(const pf::Event* /*event*/,
                                                                  KRVDrawingView* view)
{
    if (!view)
        return;
    // The keys held now: the run comes from a short-cut key, with no event of its own.
    const quint64 flags =
        pf::modifierFlagsFromKeyboardModifiers(QGuiApplication::keyboardModifiers());
    const KRVSize move = moveSizeAtView(*view, flags);

    if (auto* layout = dynamic_cast<KRVLayoutView*>(view))
        layout->moveSelectedSectionBySize(move);
    if (moveEditedElements(*view, move))
        return;
    KRVSelectManager* selection = view->selectManager();
    const bool plainGraphicView = view->drawingViewKind() == KRVDrawingView::Kind::Graphic &&
                                  typeid(*view) == typeid(KRVGraphicView);
    // The exact type is compared, so a class derived from KRVGraphicView doesn't beep; without
    // selected shapes it just returns below.
    if (plainGraphicView && (!selection || !selection->isSelectedShapes())) {
        pf::beep();
        return;
    }
    if (!selection || !selection->selectedShapes())
        return;
    // A copy: a shape's move may change the selection's list.
    const auto shapes = *selection->selectedShapes();
    for (const std::shared_ptr<KRVShape>& shape : shapes)
        shape->moveBySize(move);
    postSelectedShapeMoveingDidChange();
}
