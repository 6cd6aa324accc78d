/*
 * Turns a drag between two edges into a replaced corner. The event handler checks the panel's
 * values, takes the snap record at the press, tracks a rubber band and takes the record again at
 * its end. addEdgeBetween then reads the values anew, finds the corner the two segments share, has
 * the points for it computed and swaps them in for the vertex. The settings live in the shared
 * command view controller, not in the command. Each refusal is decided before the drawing is
 * touched.
 */
#include "commands/modify/KRVAddEdgeByMouseCommand.h"

#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVCornerTreatment.h"
#include "commands/modify/KRVMeetingLines.h"
#include "commands/modify/KRVSelectionTransforms.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/BezierPath.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "view/KRVCursor.h"
#include "view/KRVSnapMark.h"

#include <cmath>

namespace {

const QString edgeTypeKey = QStringLiteral("edgeType");

KRVCommandViewController& edgeValues()
{
    return KRVCommandViewController::sharedCommandViewController();
}

// The line of the polygon the record's segment lies on: its outline or one of its holes.
std::shared_ptr<KRVVertexes> lineOfRecord(const KRVPolygon& polygon, const KRVSnappedShape& record)
{
    // The record names its line by address, so identity is compared and not the points. Returning
    // the shared pointer keeps the line alive for the caller.
    if (polygon.outLine().get() == record.subObject)
        return polygon.outLine();
    if (polygon.hasInside())
        for (const std::shared_ptr<KRVVertexes>& line : *polygon.insideLines())
            if (line.get() == record.subObject)
                return line;
    return nullptr;
}

// The second distance counts only for a bevel or a hollow, the flatness only for a round. Any
// other type falls to the round, so the caller has to stop EdgeNone before this.
KRVCornerPoints cornerPoints(long type, KRVPoint corner, const KRVLineCorner& at, float d1,
                             float d2, double flatness)
{
    switch (type) {
    case KRVAddEdgeByMouseCommand::EdgeBevel:
        return KRVBevelCornerPoints(corner, at, d1, d2);
    case KRVAddEdgeByMouseCommand::EdgeHollow:
        return KRVHollowCornerPoints(corner, at, d1, d2);
    default:
        return KRVRoundCornerPoints(corner, at, d1, flatness);
    }
}

// The corner vertex replaced by the points, each removal and insertion undoable.
void replaceCorner(KRVPolygon& polygon, KRVVertexes& line, unsigned long corner,
                   const std::vector<KRVPoint>& points)
{
    // The vertex goes first so that its index is free, and each point goes one place further to
    // keep the order. With corner 2 and three points, these take 2, 3 and 4, and the old vertex 3
    // ends at 5.
    line.removePointAtIndex(corner);
    for (std::size_t k = 0; k < points.size(); ++k)
        line.insertPoint(points[k], corner + k);
    polygon.makeRealBounds();
    polygon.didChangeBounds();
}

} // namespace

KRVAddEdgeByMouseCommand::KRVAddEdgeByMouseCommand()
{
    setCommandCursor(KRVCursor::pointedHandCursor());
}

long KRVAddEdgeByMouseCommand::edgeType() const
{
    return edgeValues().integerForKey(edgeTypeKey);
}

void KRVAddEdgeByMouseCommand::setEdgeType(long type)
{
    edgeValues().setInteger(type, edgeTypeKey);
}

double KRVAddEdgeByMouseCommand::edgeDistance1() const
{
    return edgeValues().doubleForKey(QStringLiteral("edgeDistance1"));
}

double KRVAddEdgeByMouseCommand::edgeDistance2() const
{
    return edgeValues().doubleForKey(QStringLiteral("edgeDistance2"));
}

double KRVAddEdgeByMouseCommand::edgeFlatness() const
{
    return edgeValues().doubleForKey(QStringLiteral("edgeFlatness"));
}

bool KRVAddEdgeByMouseCommand::checkValueOfCommandViewEdgeType(long& type, float& distance1,
                                                               float& distance2,
                                                               float& flatness) const
{
    type = edgeType();
    distance1 = float(edgeDistance1());
    distance2 = float(edgeDistance2());
    flatness = float(edgeFlatness());
    // EdgeNone passes this test, but still needs usable distances below.
    if (type < EdgeNone || type > EdgeRound)
        return false;
    // Written as a negation so that NaN is refused too. The test sees the narrowed value: 1e-60 is
    // above 0 as a double but becomes 0 as a float.
    if (!(distance1 > 0) || !std::isfinite(distance1))
        return false;
    return type == EdgeRound || (distance2 > 0 && std::isfinite(distance2));
}

void KRVAddEdgeByMouseCommand::actionInternalCommandMethodWithEvent(const pf::Event* event,
                                                                    KRVDrawingView* view)
{
    long type = 0;
    float d1 = 0, d2 = 0, flatness = 0;
    KRVSnapMark* mark = view ? view->snapMark() : nullptr;
    // The mark is null whenever the view is, so the view can be used freely past this test.
    if (!event || !mark || !checkValueOfCommandViewEdgeType(type, d1, d2, flatness)) {
        pf::beep();
        return;
    }
    // Copied before the drag, because tracking the band changes the snapped stack; read later,
    // both records would describe the end.
    const KRVSnappedShape first = mark->snappedStack().snappedShape1();
    if (!first.object) {
        reportInStatusLine(view, QStringLiteral("No edge under the pointer."));
        return;
    }
    KRVPoint start = KRVSectionPointOfEvent(*event, *view, false);
    KRVPoint end = start;
    bool unusedCopy = false;
    view->lineRubberBandFromStartPoint(start, end, false, unusedCopy);
    if (trackingCancelled())
        return;
    // The band left the element under its end in the snapped stack.
    const KRVSnappedShape second = mark->snappedStack().snappedShape1();
    if (!second.object) {
        reportInStatusLine(view, QStringLiteral("No edge where the drag ended."));
        return;
    }
    addEdgeBetween(first, second, *view);
}

void KRVAddEdgeByMouseCommand::addEdgeBetween(const KRVSnappedShape& first,
                                              const KRVSnappedShape& second, KRVDrawingView& view)
{
    long type = 0;
    float d1 = 0, d2 = 0, flatness = 0;
    if (!checkValueOfCommandViewEdgeType(type, d1, d2, flatness)) {
        pf::beep();
        return;
    }
    KRVShape* shape = first.object;
    // Two straight segments of one shape: a polygon line of three points or more, or a
    // rectangle. Two separate lines share no vertex to treat.
    const bool straight =
        first.objType == KRVSnappedTypeLine && second.objType == KRVSnappedTypeLine;
    if (!shape || shape != second.object || !straight) {
        pf::beep();
        return;
    }
    auto* polygon = dynamic_cast<KRVPolygon*>(shape);
    const bool rectangle = KRVIsExactly<KRVRectangle>(shape);
    std::shared_ptr<KRVVertexes> line;
    if (polygon) {
        line = lineOfRecord(*polygon, first);
        // An edge of the outline and one of a hole belong to the same shape but share no corner,
        // so both records must name the same line. Clearing it leads to the common refusal below.
        if (!line || line.get() != second.subObject || polygon->outLine()->count() <= 2)
            line = nullptr;
    }
    const std::shared_ptr<KRVLayerItem> layer = shape->layerItem();
    if ((!line && !rectangle) || !layer || !layer->isEditable()) {
        pf::beep();
        return;
    }
    // Tested only after the pick, so that a bad pick beeps even with this type, while a good one
    // silently changes nothing.
    if (type == EdgeNone)
        return;

    // A rectangle is worked on as the closed polygon through its corners, which takes its
    // place only once the treatment is known to fit.
    std::shared_ptr<KRVPolygon> converted;
    if (rectangle) {
        converted = std::make_shared<KRVPolygon>();
        KRVCommand::convertRectangle(static_cast<KRVRectangle&>(*shape), *converted);
    }
    // Without a conversion the line is set, since the test above refused the case of neither a
    // line nor a rectangle.
    const KRVVertexes& points = converted ? *converted->outLine() : *line;
    const std::optional<KRVLineCorner> at = KRVCornerOfSegments(
        points.vertexes(), points.isPathClosed(), first.p[0], first.p[1], second.p[0], second.p[1]);
    if (!at) {
        pf::beep();
        return;
    }
    const std::shared_ptr<KRVSectionItem> section = shape->sectionItem();
    // The flatness follows the section's scale: 0.5 at a scale factor of 100 becomes 50. Without a
    // section it is taken as it is.
    const double scaledFlatness = double(flatness) * (section ? section->scaleFactor() : 1.0);
    const KRVPoint corner = points.pointAtIndex(at->corner);
    const KRVCornerPoints treated = cornerPoints(type, corner, *at, d1, d2, scaledFlatness);
    if (treated.fit == KRVCornerFit::TooLarge)
        return;
    if (treated.fit != KRVCornerFit::Fits) {
        pf::beep();
        return;
    }
    if (converted) {
        // The record holds a plain pointer. Locking gives shared ownership, which keeps the
        // rectangle alive while it is removed, and it is done before the first change so that a
        // failure leaves the drawing alone.
        const auto replaced = std::static_pointer_cast<KRVShape>(shape->weak_from_this().lock());
        if (!replaced)
            return;
        applyPropertiesToShapes({converted}, *replaced);
        removeShapes({replaced});
        setUpShapes({converted}, &view);
        // The corner index was found on this same outline, which is still unaltered here.
        replaceCorner(*converted, *converted->outLine(), at->corner, treated.points);
    } else {
        replaceCorner(*polygon, *line, at->corner, treated.points);
    }
}
