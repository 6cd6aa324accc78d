/*
 * Matches, names, maps and removes the hatches of a read, where kind 0 is a line hatch and kind 1
 * a pattern. Line hatches are matched one at a time as they are adopted, while patterns are
 * matched together in a pass over the drawing's shapes. That pass only points shapes at another
 * hatch and leaves the manager's list as it is. Removal therefore has to come after it, when the
 * shapes show which hatches are still in use.
 */
#include "exchange/sxf/KRVSxfReadHatches.h"

#include "exchange/sxf/KRVSxfImport.h"
#include "platform/AffineTransform.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "shapes/KRVGroup.h"

#include <QSet>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Offsets are worked out from points a file gives to six decimals: lines closer than this
// across are the same lines.
constexpr double sameOffsetMm = 1e-4;

bool sameLines(const KRVHatchPart& a, const KRVHatchPart& b)
{
    // Angle and pitch are compared as floats, so that the last digits of a double do not part
    // equal families. Dash and width are compared by pointer, as shared resources of the document.
    if (float(a.hatchDegree()) != float(b.hatchDegree()) ||
        float(a.hatchPitch()) != float(b.hatchPitch()) || a.dashItem() != b.dashItem() ||
        a.lineWidthItem() != b.lineWidthItem() || !a.strokeColor().isEqualToColor(b.strokeColor()))
        return false;
    const double pitch = a.hatchPitch();
    // Without a positive pitch there is no period to reduce by, and fmod by zero would give NaN,
    // so the offsets must be equal.
    if (!(pitch > 0))
        return a.hatchOffset() == b.hatchOffset();
    // Offsets a whole number of pitches apart give the same lines. With pitch 5 and offsets
    // 0.00001 and 9.99999 the remainder is 4.99998, just short of a full pitch, so the distance
    // from the other side, 0.00002, is what counts.
    const double apart = std::fmod(std::abs(a.hatchOffset() - b.hatchOffset()), pitch);
    return std::min(apart, pitch - apart) <= sameOffsetMm;
}

} // namespace

bool KRVSxfHasSameLines(const KRVHatchItem& a, const KRVHatchItem& b)
{
    if (a.hatchKind() != 0 || b.hatchKind() != 0 || a.hatchParts().size() != b.hatchParts().size())
        return false;
    for (std::size_t i = 0; i < a.hatchParts().size(); ++i) {
        const KRVHatchPart* pa = a.hatchParts()[i].get();
        const KRVHatchPart* pb = b.hatchParts()[i].get();
        if (!pa || !pb || !sameLines(*pa, *pb))
            return false;
    }
    return true;
}

bool KRVSxfHasSamePattern(const KRVHatchItem& a, const KRVHatchItem& b)
{
    // The steps, angles and scales are compared as floats. The origins have a tolerance but are
    // not reduced by the steps, so origins one whole step apart count as different patterns.
    const auto same = [](double x, double y) { return float(x) == float(y); };
    const NSPoint p = a.patternOrigin(), q = b.patternOrigin();
    return a.hatchKind() == 1 && b.hatchKind() == 1 && a.symbolName() == b.symbolName() &&
           a.patternColor().isEqualToColor(b.patternColor()) &&
           std::abs(p.x - q.x) <= sameOffsetMm && std::abs(p.y - q.y) <= sameOffsetMm &&
           same(a.xStep(), b.xStep()) && same(a.yStep(), b.yStep()) &&
           same(a.xAngle(), b.xAngle()) && same(a.yAngle(), b.yAngle()) &&
           same(a.markerXScale(), b.markerXScale()) && same(a.markerYScale(), b.markerYScale()) &&
           same(a.markerAngle(), b.markerAngle()) && a.dashItem() == b.dashItem() &&
           a.lineWidthItem() == b.lineWidthItem();
}

QString KRVSxfNewHatchName(const QString& word, const KRVHatchManager& hatches)
{
    // The names are gathered once, and the count then takes the first gap: with "Hatch 1" and
    // "Hatch 3" held, the answer is "Hatch 2".
    QSet<QString> names;
    for (const std::shared_ptr<KRVHatchItem>& held : hatches.items())
        if (held)
            names.insert(held->hatchName());
    long n = 1;
    while (names.contains(QStringLiteral("%1 %2").arg(word).arg(n)))
        ++n;
    return QStringLiteral("%1 %2").arg(word).arg(n);
}

std::shared_ptr<KRVHatchItem> KRVSxfAdoptLineHatch(std::shared_ptr<KRVHatchItem> item,
                                                   KRVHatchManager& hatches)
{
    // The answer may be another hatch than the one passed in, so the caller has to go on with the
    // returned one. The item must not be null.
    for (const std::shared_ptr<KRVHatchItem>& held : hatches.items()) {
        if (held && KRVSxfHasSameLines(*held, *item))
            return held;
    }
    // Named while still outside the manager, so that its own earlier name does not take up a
    // number.
    item->setHatchName(KRVSxfNewHatchName(QStringLiteral("Hatch"), hatches));
    hatches.addHatchItem(item);
    return item;
}

std::shared_ptr<KRVHatchItem> KRVSxfPlacedLineHatch(const KRVHatchItem& item,
                                                    const pf::AffineTransform& placement,
                                                    NSPoint before, NSPoint after)
{
    // The figure's own hatch stays as it was for its other placements. The copy is not added to a
    // manager here.
    const std::shared_ptr<KRVHatchItem> placed = item.copy();
    const pf::AffineTransformStruct m = placement.transformStruct();
    // Absolute, because a mirroring placement has a negative determinant and the pitch must stay
    // positive.
    const double determinant = std::abs(m.m11 * m.m22 - m.m12 * m.m21);
    for (const std::shared_ptr<KRVHatchPart>& part : placed->hatchParts()) {
        if (!part)
            continue;
        const double a = part->hatchDegree() * std::numbers::pi / 180;
        // Only the linear part of the map is applied, since a direction does not move with the
        // translation.
        const QPointF along(m.m11 * std::cos(a) + m.m21 * std::sin(a),
                            m.m12 * std::cos(a) + m.m22 * std::sin(a));
        const double length = std::hypot(along.x(), along.y());
        // A placement that flattens the area leaves no usable pitch, so the family keeps its old
        // values instead of being divided by zero.
        if (!(length > 0) || !(determinant > 0))
            continue;
        // A point of the lines before; its image lies on the lines after.
        const KRVPoint start = part->startPointFromCenter(before);
        const QPointF moved = placement.transformPoint(QPointF(start.x, start.y));
        // The point was taken above with the old angle and pitch, which are overwritten from here
        // on. Under a map that doubles x only, lines at 0 degrees with pitch 5 have length 2 and
        // determinant 2 and keep pitch 5, while lines at 90 degrees have length 1 and get pitch
        // 10.
        part->setHatchDegree(std::atan2(along.y(), along.x()) * 180 / std::numbers::pi);
        // Neighbouring lines one pitch apart bound strips whose area the map scales by its
        // determinant, and their length along the lines by `length`.
        part->setHatchPitch(part->hatchPitch() * determinant / length);
        part->setOffsetFromCenter(after, NSPoint{moved.x(), moved.y()});
    }
    return placed;
}

void KRVSxfShareReadPatterns(KRVGeneralManager& general, const std::set<const KRVHatchItem*>& made)
{
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches || made.empty())
        return;
    // The drawing's own first, then the made ones in the order the shapes first take them.
    std::vector<std::shared_ptr<KRVHatchItem>> kept;
    for (const std::shared_ptr<KRVHatchItem>& item : hatches->items())
        if (item && item->hatchKind() == 1 && !made.contains(item.get()))
            kept.push_back(item);
    KRVSxfForEveryShape(general, [&](KRVShape& shape) {
        const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem();
        if (!hatch || hatch->hatchKind() != 1 || !made.contains(hatch.get()))
            return;
        for (const std::shared_ptr<KRVHatchItem>& held : kept) {
            // The shape already has a hatch that is kept, so there is nothing to change.
            if (held == hatch)
                return;
            if (KRVSxfHasSamePattern(*held, *hatch)) {
                shape.setHatchItem(held);
                return;
            }
        }
        // The first of its pattern stands for those that follow: if shapes use A, B and A, and B
        // equals A, the second shape is given A and B is not kept.
        kept.push_back(hatch);
    });
    // Named as the read names the line hatches it makes.
    for (const std::shared_ptr<KRVHatchItem>& item : kept)
        if (made.contains(item.get()))
            item->setHatchName(KRVSxfNewHatchName(QStringLiteral("Hatch"), *hatches));
}

void KRVSxfDropUnusedHatches(KRVGeneralManager& general,
                             const std::set<const KRVHatchItem*>& candidates)
{
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches || candidates.empty())
        return;
    // The used hatches are gathered from the whole drawing before the first removal, as one hatch
    // may serve many shapes.
    std::set<const KRVHatchItem*> used;
    KRVSxfForEveryShape(general, [&](KRVShape& shape) {
        if (const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem())
            used.insert(hatch.get());
    });
    // Runs from the end, so that a removal does not shift the indices still to be visited.
    for (long i = long(hatches->items().size()) - 1; i >= 0; --i) {
        const KRVHatchItem* item = hatches->items()[std::size_t(i)].get();
        if (candidates.contains(item) && !used.contains(item))
            hatches->removeHatchItemAtIndex(i);
    }
}
