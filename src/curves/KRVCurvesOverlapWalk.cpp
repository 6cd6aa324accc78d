/*
 * Takes the overlaps out of an offset curve by walking along it. makeOverlappedAreaWithManager
 * cuts the Bezier pieces into chords that remember their end anchors, has the crossings recorded
 * on the chords, and hands walkOverlappedArea to KRVWalkOverlappedLoops as the walk for one loop.
 * That walk runs from chord to chord, turns onto the other chord at a crossing, and gets the new
 * anchor there from reformAnchorForCrossFirstAnchor, which cuts the curves themselves. The walks
 * share the set of used anchor positions, and the crossings must be recorded before the first
 * walk.
 */
#include "curves/KRVCurves.h"
#include "curves/KRVOffsetManager.h"
#include "curves/KRVOverlapWalks.h"
#include "curves/KRVSETLine.h"

#include "geometry/KRVArrayHelpers.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveCrossings.h"
#include "geometry/KRVPointGeometry.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// A piece of the offset outline is cut into this many chords for the crossing search.
constexpr int chordsPerPiece = 5;

// Only the first four points are the piece. The other three are room for a split in place, which
// leaves the halves in points 0 to 3 and 3 to 6.
std::array<KRVPoint, 7> walkPieceBuffer(const KRVAnchor& from, const KRVAnchor& to)
{
    return {from.curveToPoint(), from.control2Point(), to.control1Point(), to.curveToPoint()};
}

void appendPieceChords(std::vector<std::shared_ptr<KRVSETLine>>& lines,
                       const std::shared_ptr<KRVAnchor>& from, const std::shared_ptr<KRVAnchor>& to)
{
    const std::array<KRVPoint, 7> piece = walkPieceBuffer(*from, *to);
    const std::span<const KRVPoint, 4> curve(piece.data(), 4);
    std::array<KRVPoint, chordsPerPiece + 1> points;
    // Both ends come straight from the anchors instead of being evaluated, so neighbouring pieces
    // meet in exactly the same point.
    points[0] = from->curveToPoint();
    for (int k = 1; k < chordsPerPiece; ++k) {
        // 0.2 is one over chordsPerPiece: k = 1 to 4 gives 0.2, 0.4, 0.6 and 0.8. Change the two
        // together.
        const double t = 0.2 * k;
        points[k] = {KRVCurveXAtParameter(curve, t), KRVCurveYAtParameter(curve, t), 0};
    }
    points[chordsPerPiece] = to->curveToPoint();
    for (int k = 0; k < chordsPerPiece; ++k)
        lines.push_back(std::make_shared<KRVSETLine>(points[k], points[k + 1], from, to));
}

// Compares by value, so a copy with the same values matches too; the first match wins.
long firstEqualWalkAnchor(const KRVAnchorArray& anchors, const KRVAnchor& a)
{
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        if (anchors[i] && anchors[i]->isEqual(a))
            return long(i);
    }
    return KRVNotFound;
}

// Follows one loop from the start chord until the walk is back on it. The loop is built from
// copies and new anchors, so changed control points do not reach the anchors that other walks
// read. Failed means that the walk could not be finished, Dropped that the loop came out empty or
// was not one to keep.
KRVOverlapWalk walkOverlappedArea(const KRVCurves& source, const KRVOffsetManager& manager,
                                  const KRVAnchorArray& anchors,
                                  const std::vector<std::shared_ptr<KRVSETLine>>& lines,
                                  KRVAnchorArray& out, pf::IndexSet& used, unsigned long start)
{
    if (start >= lines.size() || !lines[start] || !lines[start]->object1())
        return KRVOverlapWalk::Failed;

    std::unordered_map<const KRVSETLine*, unsigned long> linePositions;
    unsigned long crossRecords = 0;
    for (unsigned long i = 0; i < lines.size(); ++i) {
        if (!lines[i])
            return KRVOverlapWalk::Failed;
        linePositions.emplace(lines[i].get(), i);
        crossRecords += lines[i]->countOfCrossLine();
    }
    // Positions are found by identity: a copy made during the walk has none.
    std::unordered_map<const KRVAnchor*, unsigned long> anchorPositions;
    for (unsigned long i = 0; i < anchors.size(); ++i)
        anchorPositions.emplace(anchors[i].get(), i);
    const auto positionOf = [&anchorPositions](const std::shared_ptr<KRVAnchor>& a) {
        const auto found = anchorPositions.find(a.get());
        return found == anchorPositions.end() ? pf::NotFound : found->second;
    };
    const auto markUsed = [&](const std::shared_ptr<KRVAnchor>& a) {
        const unsigned long p = positionOf(a);
        if (p != pf::NotFound)
            used.addIndex(p);
    };
    const auto isUsed = [&](const std::shared_ptr<KRVAnchor>& a) {
        const unsigned long p = positionOf(a);
        return p != pf::NotFound && used.containsIndex(p);
    };
    const auto removeEqual = [&out](const KRVAnchor& a) {
        std::erase_if(out, [&a](const std::shared_ptr<KRVAnchor>& o) { return o->isEqual(a); });
    };

    KRVAnchorArray farAnchors;
    const KRVSETLine* startLine = lines[start].get();
    markUsed(startLine->object1());
    out.push_back(startLine->object1()->copy());

    // The walk's course depends only on the line it is on and the line it came from, and
    // every step enters a line either from its start or through one crossing record. More
    // steps than there are such entries means that one came round again without the walk
    // reaching its start chord: it would go round for ever.
    const unsigned long maxSteps = lines.size() + crossRecords;
    unsigned long steps = 0;
    unsigned long i = start;
    const KRVSETLine* base = startLine;
    const KRVSETLine* cur = startLine;
    const auto runOn = [&] {
        // The chords of a piece share one end anchor. The first chord that runs on adds it, and
        // the used mark keeps the following ones from adding it again.
        const std::shared_ptr<KRVAnchor>& end = cur->object2();
        if (end && !isUsed(end)) {
            markUsed(end);
            out.push_back(end->copy());
        }
        i = KRVNextIndex(lines, i);
        // Equal base and cur mean that the line was entered from its start; after a turn they
        // differ, and the loop below chooses its case by that.
        base = cur = lines[i].get();
    };
    const auto turnTo = [&](const KRVSETLine* next) {
        const auto found = next ? linePositions.find(next) : linePositions.end();
        if (found == linePositions.end())
            return false;
        // The line being left stays in base, since the next step needs it to find the crossing the
        // walk came through.
        base = cur;
        cur = next;
        i = found->second;
        return true;
    };
    do {
        if (++steps > maxSteps)
            return KRVOverlapWalk::Failed;
        if (!cur->hasCross()) {
            runOn();
        } else if (cur == base) {
            const std::shared_ptr<KRVAnchor>& end = cur->object2();
            if (!end)
                return KRVOverlapWalk::Failed;
            // The walk leaves this piece before its end, but an earlier chord may have added that
            // end already. With the crossing on the third chord, the first chord put the anchor in
            // and it is taken out here; without its mark it can be added again later.
            removeEqual(*end);
            const unsigned long p = positionOf(end);
            if (p != pf::NotFound)
                used.removeIndex(p);
            if (!turnTo(cur->crossLineAtIndex(0)))
                return KRVOverlapWalk::Failed;
        } else {
            const long k = cur->incrementCross(base);
            if (k == KRVNotFound || !base->object1() || !base->object2() || !cur->object1() ||
                !cur->object2())
                return KRVOverlapWalk::Failed;
            // The cut writes new control points into these two, so it gets copies; the other two
            // anchors are only read.
            const auto a = base->object1()->copy();
            const auto bNext = cur->object2()->copy();
            const auto n = std::make_shared<KRVAnchor>();
            const std::shared_ptr<KRVAnchor> replaced = KRVCurves::reformAnchorForCrossFirstAnchor(
                a, base->object2(), cur->object1(), bNext, n);
            if (replaced)
                removeEqual(*replaced);
            // An n still equal to the zero anchor was given no place by the cut and must not enter
            // the loop.
            if (!KRVEqualAnchors(*n, *KRVAnchor::zeroAnchor()))
                out.push_back(n);
            // The far end usually enters the loop only when the walk runs on, so its shortened
            // first control point is kept aside and set after the walk.
            farAnchors.push_back(bNext);
            const long baseStart = firstEqualWalkAnchor(anchors, *base->object1());
            if (baseStart != KRVNotFound && used.containsIndex(baseStart)) {
                const auto copyInOut =
                    std::find_if(out.begin(), out.end(), [&](const std::shared_ptr<KRVAnchor>& o) {
                        return o->isEqual(*base->object1());
                    });
                // The copy added earlier still has the control point of the whole piece; a has the
                // one that fits the part up to the crossing.
                if (copyInOut != out.end())
                    *copyInOut = a;
            }
            // Further crossings on this chord come before its end. With three crossings, k = 1
            // turns at index 2, while k = 2 runs on to the next chord.
            if (static_cast<unsigned long>(k) + 1 < cur->countOfCrossLine()) {
                if (!turnTo(cur->crossLineAtIndex(k + 1)))
                    return KRVOverlapWalk::Failed;
            } else {
                runOn();
            }
        }
    } while (i != start);

    // A closed loop must not repeat its first point at the end. A loop of one anchor is compared
    // with itself and so becomes empty.
    if (!out.empty() && KRVEqualPoints(out.front()->curveToPoint(), out.back()->curveToPoint()))
        out.pop_back();
    if (out.empty()) {
        // A crossing may have cleared this mark during the walk, so it is set again for the loop
        // that came to nothing.
        markUsed(startLine->object1());
        return KRVOverlapWalk::Dropped;
    }
    for (const std::shared_ptr<KRVAnchor>& b : farAnchors) {
        const long at = KRVIndexOfCurveToAnchor(out, b);
        if (at != KRVNotFound)
            out[std::size_t(at)]->setControl1Point(b->control1Point());
    }
    return KRVKeepsOverlapLoop(manager.isOutLine(), source.isClockwise(),
                               KRVCurves::isClockwiseWithAnchors(out))
               ? KRVOverlapWalk::Kept
               : KRVOverlapWalk::Dropped;
}

} // namespace

// Returns -2 for fewer than two anchors and 0 when nothing crosses, otherwise the result of the
// loop search. On a negative result the anchors stay as they were, except that null entries are
// gone.
long KRVCurves::makeOverlappedAreaWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors,
                                              std::vector<KRVAnchorArray>& insides) const
{
    std::erase(anchors, nullptr);
    const std::size_t n = anchors.size();
    if (n < 2)
        return -2;

    std::vector<std::shared_ptr<KRVSETLine>> lines;
    lines.reserve((n + 1) * chordsPerPiece);
    for (std::size_t k = 0; k + 1 < n; ++k)
        appendPieceChords(lines, anchors[k], anchors[k + 1]);
    // A closed curve has one more piece, from the last anchor to the first: four anchors give 20
    // chords, against 15 when open.
    if (isSmoothEnd())
        appendPieceChords(lines, anchors[n - 1], anchors[0]);

    if (!KRVRecordCrossingsOfLines(lines)) {
        if (!manager.isOutLine() && isClockwise() == isClockwiseWithAnchors(anchors))
            insides.push_back(anchors);
        return 0;
    }

    KRVAnchorArray result;
    const long kept = KRVWalkOverlappedLoops(
        lines, n, manager.isOutLine(), result, insides,
        [&](KRVAnchorArray& loop, pf::IndexSet& used, unsigned long start) {
            return walkOverlappedArea(*this, manager, anchors, lines, loop, used, start);
        },
        [&](unsigned long position) {
            const std::shared_ptr<KRVAnchor>& a = anchors[position];
            const auto line = std::find_if(
                lines.begin(), lines.end(),
                [&a](const std::shared_ptr<KRVSETLine>& l) { return l->object1() == a; });
            // Finds the first chord of the piece that starts at this anchor. The last anchor of an
            // open curve starts none, which gives KRVNotFound.
            return line == lines.end() ? KRVNotFound : long(line - lines.begin());
        });
    if (kept < 0)
        return kept;
    anchors = std::move(result);
    return kept;
}

// Runs a single walk; a failed walk and a dropped loop both give false.
bool KRVCurves::searchOverlappedAreaWithManager(
    KRVOffsetManager& manager, const KRVAnchorArray& anchors,
    const std::vector<std::shared_ptr<KRVSETLine>>& lines, KRVAnchorArray& out, pf::IndexSet& used,
    unsigned long start) const
{
    return walkOverlappedArea(*this, manager, anchors, lines, out, used, start) ==
           KRVOverlapWalk::Kept;
}

// Fills n as the anchor where piece a to aNext passes over into piece b to bNext. At a real
// crossing it also shortens the handles of a and bNext and returns null, as no anchor is replaced;
// otherwise it returns the end anchor that n stands in for, which the caller takes out of its
// loop.
std::shared_ptr<KRVAnchor> KRVCurves::reformAnchorForCrossFirstAnchor(
    const std::shared_ptr<KRVAnchor>& a, const std::shared_ptr<KRVAnchor>& aNext,
    const std::shared_ptr<KRVAnchor>& b, const std::shared_ptr<KRVAnchor>& bNext,
    const std::shared_ptr<KRVAnchor>& n)
{
    if (!a || !aNext || !b || !bNext || !n)
        return nullptr;
    const std::array<KRVPoint, 7> c1 = walkPieceBuffer(*a, *aNext);
    const std::array<KRVPoint, 7> c2 = walkPieceBuffer(*b, *bNext);
    std::array<double, 2> t{};
    if (KRVCrossParametersOfCurves(std::span<const KRVPoint, 4>(c1.data(), 4),
                                   std::span<const KRVPoint, 4>(c2.data(), 4), t, {})) {
        // t[1] is the parameter on c1, t[0] the one on c2, taken to full precision so that
        // the cut lies on both pieces.
        KRVPolishCrossParametersOfCurves(std::span<const KRVPoint, 4>(c1.data(), 4),
                                         std::span<const KRVPoint, 4>(c2.data(), 4), t);
        std::array<KRVPoint, 7> first = c1, second = c2;
        // The first piece keeps its part before the crossing, the second its part after it. For x
        // values 0, 1, 2, 3 split at 0.5, the first half is 0, 0.5, 1, 1.5 and the second 1.5, 2,
        // 2.5, 3, so n lies at 1.5.
        if (KRVSplitCurveAtParameter(first, t[1]) && KRVSplitCurveAtParameter(second, t[0])) {
            a->setControl2Point(first[1]);
            n->setControl1Point(first[2]);
            n->setCurveToPoint(first[3]);
            n->setControl2Point(second[4]);
            bNext->setControl1Point(second[5]);
            n->setIsBreak(true);
        }
        return nullptr;
    }

    // No crossing: the pieces meet near their ends, and the nearest pair of end anchors
    // becomes one. Each row: the pair, then where n's point, control 1 and control 2 come
    // from and which anchor n replaces.
    struct NearPair {
        const KRVAnchor* first;
        const KRVAnchor* second;
        const KRVAnchor* point;
        const KRVAnchor* control1;
        const KRVAnchor* control2;
        const std::shared_ptr<KRVAnchor>* replaced;
    };
    const NearPair pairs[] = {
        {a.get(), b.get(), b.get(), a.get(), b.get(), &b},
        {aNext.get(), b.get(), aNext.get(), b.get(), aNext.get(), &aNext},
        {a.get(), bNext.get(), a.get(), bNext.get(), a.get(), &a},
        {aNext.get(), bNext.get(), bNext.get(), aNext.get(), bNext.get(), &bNext},
    };
    const NearPair* nearest = &pairs[0];
    double nearestDistance =
        KRVDistanceBetweenPoints(pairs[0].first->curveToPoint(), pairs[0].second->curveToPoint());
    for (const NearPair& pair : pairs) {
        const double d =
            KRVDistanceBetweenPoints(pair.first->curveToPoint(), pair.second->curveToPoint());
        // The strict comparison lets the earlier row win a tie: distances 3, 1, 1 and 4 choose the
        // second row.
        if (d < nearestDistance) {
            nearest = &pair;
            nearestDistance = d;
        }
    }
    n->setCurveToPoint(nearest->point->curveToPoint());
    n->setControl1Point(nearest->control1->control1Point());
    n->setControl2Point(nearest->control2->control2Point());
    n->setIsBreak(true);
    return *nearest->replaced;
}
