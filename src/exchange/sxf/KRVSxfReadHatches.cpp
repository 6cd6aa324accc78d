#include "exchange/sxf/KRVSxfReadHatches.h"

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
    if (float(a.hatchDegree()) != float(b.hatchDegree()) ||
        float(a.hatchPitch()) != float(b.hatchPitch()) || a.dashItem() != b.dashItem() ||
        a.lineWidthItem() != b.lineWidthItem() || !a.strokeColor().isEqualToColor(b.strokeColor()))
        return false;
    const double pitch = a.hatchPitch();
    if (!(pitch > 0))
        return a.hatchOffset() == b.hatchOffset();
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

QString KRVSxfNewHatchName(const QString& word, const KRVHatchManager& hatches)
{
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
    for (const std::shared_ptr<KRVHatchItem>& held : hatches.items()) {
        if (held && KRVSxfHasSameLines(*held, *item))
            return held;
    }
    item->setHatchName(KRVSxfNewHatchName(QStringLiteral("Hatch"), hatches));
    hatches.addHatchItem(item);
    return item;
}

std::shared_ptr<KRVHatchItem> KRVSxfPlacedLineHatch(const KRVHatchItem& item,
                                                    const pf::AffineTransform& placement,
                                                    NSPoint before, NSPoint after)
{
    const std::shared_ptr<KRVHatchItem> placed = item.copy();
    const pf::AffineTransformStruct m = placement.transformStruct();
    const double determinant = std::abs(m.m11 * m.m22 - m.m12 * m.m21);
    for (const std::shared_ptr<KRVHatchPart>& part : placed->hatchParts()) {
        if (!part)
            continue;
        const double a = part->hatchDegree() * std::numbers::pi / 180;
        const QPointF along(m.m11 * std::cos(a) + m.m21 * std::sin(a),
                            m.m12 * std::cos(a) + m.m22 * std::sin(a));
        const double length = std::hypot(along.x(), along.y());
        if (!(length > 0) || !(determinant > 0))
            continue;
        // A point of the lines before; its image lies on the lines after.
        const KRVPoint start = part->startPointFromCenter(before);
        const QPointF moved = placement.transformPoint(QPointF(start.x, start.y));
        part->setHatchDegree(std::atan2(along.y(), along.x()) * 180 / std::numbers::pi);
        // Neighbouring lines one pitch apart bound strips whose area the map scales by its
        // determinant, and their length along the lines by `length`.
        part->setHatchPitch(part->hatchPitch() * determinant / length);
        part->setOffsetFromCenter(after, NSPoint{moved.x(), moved.y()});
    }
    return placed;
}

void KRVSxfDropUnusedHatches(KRVGeneralManager& general,
                             const std::set<const KRVHatchItem*>& candidates)
{
    const std::shared_ptr<KRVHatchManager> hatches = general.hatchManager();
    if (!hatches || candidates.empty())
        return;
    std::set<const KRVHatchItem*> used;
    const std::function<void(const KRVShape&)> note = [&](const KRVShape& shape) {
        if (const std::shared_ptr<KRVHatchItem> hatch = shape.hatchItem())
            used.insert(hatch.get());
        if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
            for (const std::shared_ptr<KRVShape>& child : group->children())
                if (child)
                    note(*child);
        }
    };
    if (const std::shared_ptr<KRVSectionManager> sections = general.sectionManager()) {
        for (const std::shared_ptr<KRVSectionItem>& section : sections->items())
            if (section)
                for (const std::shared_ptr<KRVShape>& shape : section->shapes())
                    note(*shape);
    }
    if (const std::shared_ptr<KRVPartItemManager> parts = general.partItemManager()) {
        for (const std::shared_ptr<KRVPartItem>& item : parts->items())
            if (item)
                for (const std::shared_ptr<KRVShape>& shape : item->shapes())
                    if (shape)
                        note(*shape);
    }
    for (long i = long(hatches->items().size()) - 1; i >= 0; --i) {
        const KRVHatchItem* item = hatches->items()[std::size_t(i)].get();
        if (candidates.contains(item) && !used.contains(item))
            hatches->removeHatchItemAtIndex(i);
    }
}
