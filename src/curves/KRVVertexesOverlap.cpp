#include "curves/KRVOffsetManager.h"
#include "curves/KRVOverlapWalks.h"
#include "curves/KRVSETLine.h"
#include "curves/KRVVertexes.h"

#include "geometry/KRVArrayHelpers.h"
#include "geometry/KRVValueBoxing.h"

#include <unordered_map>

namespace {

// The chords of the offset polyline: segment i - 1 → i, and the closing one when closed.
std::vector<std::shared_ptr<KRVSETLine>> polylineChords(const QVariantList& points, bool closed)
{
    std::vector<std::shared_ptr<KRVSETLine>> lines;
    const long n = long(points.size());
    if (n < 2)
        return lines;
    for (long i = 1; i < n; ++i)
        lines.push_back(std::make_shared<KRVSETLine>(KRVPointValue(points[i - 1]),
                                                     KRVPointValue(points[i]), i - 1, i));
    if (closed)
        lines.push_back(std::make_shared<KRVSETLine>(KRVPointValue(points[n - 1]),
                                                     KRVPointValue(points[0]), n - 1, 0));
    return lines;
}

unsigned long crossRecordCount(const std::vector<std::shared_ptr<KRVSETLine>>& lines)
{
    unsigned long records = 0;
    for (const auto& line : lines)
        records += line ? line->countOfCrossLine() : 0;
    return records;
}

// One walk along the chords of an offset polyline: Kept when it traced a loop into out,
// Dropped when it came back with nothing, Failed when the crossing structure would keep it
// going for ever.
KRVOverlapWalk tracePolylineLoop(const QVariantList& points,
                                 const std::vector<std::shared_ptr<KRVSETLine>>& lines,
                                 QVariantList& out, pf::IndexSet& used, unsigned long start)
{
    if (start >= lines.size() || !lines[start])
        return KRVOverlapWalk::Failed;
    std::unordered_map<const KRVSETLine*, unsigned long> positions;
    for (unsigned long i = 0; i < lines.size(); ++i)
        positions.emplace(lines[i].get(), i);
    const auto pointAt = [&points](long index) {
        return index >= 0 && index < long(points.size()) ? KRVPointValue(points[index])
                                                         : KRVNoPoint;
    };
    const auto validIndex = [&points](long index) {
        return index >= 0 && index < long(points.size());
    };
    const auto take = [&](long index) {
        if (!validIndex(index) || used.containsIndex(index))
            return;
        used.addIndex(index);
        out.append(KRVValueWithPoint(pointAt(index)));
    };

    const KRVSETLine* startLine = lines[start].get();
    if (validIndex(startLine->index1())) {
        used.addIndex(startLine->index1());
        out.append(KRVValueWithPoint(pointAt(startLine->index1())));
    }
    // Every step enters a line from its start or through one crossing record; a walk that
    // takes more steps than there are such entries repeats one and would run for ever.
    const unsigned long maxSteps = lines.size() + crossRecordCount(lines);
    unsigned long steps = 0;
    unsigned long i = start;
    const KRVSETLine* base = startLine;
    const KRVSETLine* cur = startLine;
    const auto runOn = [&] {
        take(cur->index2());
        i = KRVNextIndex(lines, i);
        base = cur = lines[i].get();
    };
    const auto turnTo = [&](const KRVSETLine* next) {
        const auto found = next ? positions.find(next) : positions.end();
        if (found == positions.end())
            return false;
        base = cur;
        cur = next;
        i = found->second;
        return true;
    };
    do {
        if (++steps > maxSteps || !cur)
            return KRVOverlapWalk::Failed;
        if (!cur->hasCross()) {
            runOn();
        } else if (cur == base) {
            KRVRemovePoint(out, pointAt(cur->index2()));
            if (validIndex(cur->index2()))
                used.removeIndex(cur->index2());
            if (!turnTo(cur->crossLineAtIndex(0)))
                return KRVOverlapWalk::Failed;
        } else {
            const long k = cur->incrementCross(base);
            if (k == KRVNotFound)
                return KRVOverlapWalk::Failed;
            out.append(KRVValueWithPoint(cur->crossPointAtIndex(k)));
            if (static_cast<unsigned long>(k) + 1 < cur->countOfCrossLine()) {
                if (!turnTo(cur->crossLineAtIndex(k + 1)))
                    return KRVOverlapWalk::Failed;
            } else {
                runOn();
            }
        }
    } while (i != start);

    if (!out.isEmpty() && KRVEqualPoints(KRVPointValue(out.first()), KRVPointValue(out.last())))
        out.removeLast();
    if (out.isEmpty()) {
        if (validIndex(startLine->index1()))
            used.addIndex(startLine->index1());
        return KRVOverlapWalk::Dropped;
    }
    return KRVOverlapWalk::Kept;
}

} // namespace

bool KRVVertexes::handleOverlappedAreaWithManager(KRVOffsetManager& manager, QVariantList& points,
                                                  QList<QVariantList>& insides) const
{
    return makeOverlappedAreaWithManager(manager, points, insides) >= 0;
}

long KRVVertexes::makeOverlappedAreaWithManager(KRVOffsetManager& manager, QVariantList& points,
                                                QList<QVariantList>& insides) const
{
    const std::vector<std::shared_ptr<KRVSETLine>> lines = polylineChords(points, isPathClosed());
    if (!KRVRecordCrossingsOfLines(lines)) {
        if (!manager.isOutLine() && isClockwise() == isClockwiseWithPoints(points))
            insides.append(points);
        return 0;
    }
    if (!isPathClosed())
        return 0;

    // A ring that crosses itself is cut into its loops as a curve outline is: the outer one
    // becomes the outline, the pinched-off ones of the kept orientation become holes. Left
    // crossing, the ring would draw and fill as a figure that is not the offset.
    QVariantList outer;
    std::vector<QVariantList> loops;
    const long kept = KRVWalkOverlappedLoops(
        lines, static_cast<unsigned long>(points.size()), manager.isOutLine(), outer, loops,
        [&](QVariantList& loop, pf::IndexSet& used, unsigned long start) {
            const KRVOverlapWalk traced = tracePolylineLoop(points, lines, loop, used, start);
            if (traced != KRVOverlapWalk::Kept)
                return traced;
            return KRVKeepsOverlapLoop(manager.isOutLine(), isClockwise(),
                                       isClockwiseWithPoints(loop))
                       ? KRVOverlapWalk::Kept
                       : KRVOverlapWalk::Dropped;
        },
        [](unsigned long position) { return long(position); });
    if (kept < 0)
        return 0;
    points = outer;
    for (QVariantList& loop : loops)
        insides.append(std::move(loop));
    return kept;
}

bool KRVVertexes::searchOverlappedAreaWithManager(
    KRVOffsetManager& manager, const QVariantList& points,
    const std::vector<std::shared_ptr<KRVSETLine>>& lines, QVariantList& out, pf::IndexSet& used,
    unsigned long start) const
{
    return tracePolylineLoop(points, lines, out, used, start) == KRVOverlapWalk::Kept &&
           isClockwise() == isClockwiseWithPoints(out);
}
