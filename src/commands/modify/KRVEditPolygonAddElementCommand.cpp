#include "commands/modify/KRVEditPolygonAddElementCommand.h"

#include "commands/modify/KRVEditedShapeClicks.h"
#include "curves/KRVElementRecord.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/KeyValueCoding.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVPolygon.h"

#include <algorithm>
#include <cmath>

void KRVEditPolygonAddElementCommand::actionInternalCommandMethodWithEvent(const pf::Event*,
                                                                           KRVDrawingView* view)
{
    const auto polygon =
        std::dynamic_pointer_cast<KRVPolygon>(view ? view->editingShape() : nullptr);
    if (!polygon)
        return;
    polygon->clearSelectedIndexes();
    KRVAddElementsByClicks(*this, *view, [this, view](const QVariantMap& record, KRVPoint point) {
        return addPointUnderPoint(record, view, point);
    });
}

bool KRVEditPolygonAddElementCommand::addPointUnderPoint(const QVariantMap& record, KRVDrawingView*,
                                                         KRVPoint point)
{
    const auto polygon = pf::objectFromVariant<KRVPolygon>(record.value(KRVElementObjectKey));
    const auto line = pf::objectFromVariant<KRVVertexes>(record.value(KRVElementSubObjectKey));
    if (!polygon || !line)
        return false;
    const unsigned long end = record.value(KRVElementEndIndexKey).toULongLong();
    const unsigned long start = record.value(KRVElementStartIndexKey).toULongLong();
    if (start >= line->count() || end >= line->count())
        return false;
    // The foot on the recorded segment itself. Near a vertex the pick square also crosses the
    // neighbouring segment, and a point taken from that one but inserted into this one would
    // bend the outline.
    const KRVPoint a = line->pointAtIndex(start);
    const KRVPoint b = line->pointAtIndex(end);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared))
        return false;
    const double t =
        std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    const KRVPoint foot = KRVPointAtRatio(t, a, b);
    if (KRVEqualPoints(foot, a) || KRVEqualPoints(foot, b))
        return false;
    line->insertPoint(foot, end);
    polygon->didChange();
    return true;
}
