#include "curves/KRVCurves.h"
#include "curves/KRVOffsetManager.h"

#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVCurveCrossings.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVTolerances.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Neighbours in the offset list are found by value: the anchor after (before) the first
// anchor equal to a (KRVAnchor::isEqual), cyclically. Positions are kept in the order of
// their points' x, so that the first equal anchor is looked for only among those whose x
// lies within the tolerance of equal points instead of along the whole list.
class CornerNeighbours {
public:
    explicit CornerNeighbours(const KRVAnchorArray& anchors) : m_anchors(anchors)
    {
        m_byX.resize(anchors.size());
        for (std::size_t i = 0; i < anchors.size(); ++i)
            m_byX[i] = i;
        std::stable_sort(m_byX.begin(), m_byX.end(),
                         [this](std::size_t a, std::size_t b) { return xOf(a) < xOf(b); });
    }

    // The first position whose anchor equals a; KRVNotFound.
    long firstEqual(const KRVAnchor& a) const
    {
        const double x = a.curveToPoint().x;
        if (std::isnan(x))
            return KRVNotFound;
        // Twice the tolerance, so that rounding in x - tolerance never drops a candidate;
        // isEqual decides.
        const double low = x - 2 * KRVPointTolerance, high = x + 2 * KRVPointTolerance;
        auto it = std::lower_bound(m_byX.begin(), m_byX.end(), low,
                                   [this](std::size_t i, double v) { return xOf(i) < v; });
        long first = KRVNotFound;
        for (; it != m_byX.end() && xOf(*it) <= high; ++it) {
            if (long(*it) < first && m_anchors[*it]->isEqual(a))
                first = long(*it);
        }
        return first;
    }

    // With cyclic clear, the first anchor has no previous one and the last no next one: an
    // open outline has no piece from its last anchor back to its first. nullptr when no
    // anchor equals a.
    std::shared_ptr<KRVAnchor> next(const KRVAnchor& a, bool cyclic = true) const
    {
        const long i = firstEqual(a);
        if (i == KRVNotFound || (!cyclic && std::size_t(i) + 1 == m_anchors.size()))
            return nullptr;
        return m_anchors[std::size_t(i + 1) % m_anchors.size()];
    }
    std::shared_ptr<KRVAnchor> previous(const KRVAnchor& a, bool cyclic = true) const
    {
        const long i = firstEqual(a);
        if (i == KRVNotFound || (!cyclic && i == 0))
            return nullptr;
        return m_anchors[i == 0 ? m_anchors.size() - 1 : std::size_t(i - 1)];
    }

    // The anchor's point has moved: its place in the order of x follows it.
    void pointMoved(const std::shared_ptr<KRVAnchor>& anchor)
    {
        std::vector<std::size_t> moved;
        std::erase_if(m_byX, [&](std::size_t i) {
            if (m_anchors[i] != anchor)
                return false;
            moved.push_back(i);
            return true;
        });
        for (std::size_t position : moved) {
            const auto at =
                std::upper_bound(m_byX.begin(), m_byX.end(), position,
                                 [this](std::size_t a, std::size_t b) { return xOf(a) < xOf(b); });
            m_byX.insert(at, position);
        }
    }

private:
    // Not-a-number sorts after everything, keeping the order strict and weak.
    double xOf(std::size_t i) const
    {
        const double x = m_anchors[i]->curveToPoint().x;
        return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
    }

    const KRVAnchorArray& m_anchors;
    std::vector<std::size_t> m_byX;
};

std::array<KRVPoint, 7> cornerPieceBuffer(const KRVAnchor& from, const KRVAnchor& to)
{
    return {from.curveToPoint(), from.control2Point(), to.control1Point(), to.curveToPoint()};
}

// At most this many tries, the first comparing the piece before the corner with this many
// pieces after it, each later try moving one piece back and comparing with one more.
constexpr int cornerSearchTries = 5;
constexpr int cornerSearchPieces = 6;

// Cuts out the loop that the offset made at the marked corner cur: finds the crossing of a
// piece c1 before the corner with a piece after it, moves the later piece's start anchor to
// the crossing, and puts the anchors in between on the removal list.
//
// The pieces compared run from the second piece after c1 on; they stop before the piece that
// ends at c1's start, so that c1 is never crossed with itself or with a piece it touches at
// an end: in a short closed list the count of pieces would wrap round to them, and a crossing
// found there, split just off c1's start, would cut away nearly the whole outline. An open
// list has no piece from its last anchor back to its first: the search neither crosses one
// nor steps back past the first anchor.
void cutLoopAtCorner(const KRVAnchorArray& anchors, CornerNeighbours& neighbours,
                     const std::shared_ptr<KRVAnchor>& cur, bool closed, KRVAnchorArray& removal)
{
    const std::size_t n = anchors.size();
    std::shared_ptr<KRVAnchor> p = cur;
    for (int attempt = 0; attempt < cornerSearchTries; ++attempt) {
        const std::shared_ptr<KRVAnchor> a = neighbours.previous(*p, closed);
        const std::shared_ptr<KRVAnchor> aNext = a ? neighbours.next(*a, closed) : nullptr;
        if (!a || !aNext)
            return;
        const std::shared_ptr<KRVAnchor> beforeA = neighbours.previous(*a);
        const std::array<KRVPoint, 7> c1 = cornerPieceBuffer(*a, *aNext);
        std::shared_ptr<KRVAnchor> b = neighbours.next(*aNext, closed);
        for (int piece = 0; piece < cornerSearchPieces + attempt && b; ++piece) {
            if (b == beforeA || b == a)
                break;
            const std::shared_ptr<KRVAnchor> bNext = neighbours.next(*b, closed);
            if (!bNext)
                break;
            const std::array<KRVPoint, 7> c2 = cornerPieceBuffer(*b, *bNext);
            std::array<double, 2> t{};
            if (KRVCrossParametersOfCurves(std::span<const KRVPoint, 4>(c1.data(), 4),
                                           std::span<const KRVPoint, 4>(c2.data(), 4), t, {})) {
                // t[1] is the parameter on c1, t[0] the one on c2. The search finds them to a
                // ten-thousandth; the cut must lie on both pieces, or a straight one would
                // leave its line.
                KRVPolishCrossParametersOfCurves(std::span<const KRVPoint, 4>(c1.data(), 4),
                                                 std::span<const KRVPoint, 4>(c2.data(), 4), t);
                std::array<KRVPoint, 7> first = c1, second = c2;
                if (!KRVSplitCurveAtParameter(first, t[1]) ||
                    !KRVSplitCurveAtParameter(second, t[0]))
                    return;
                std::shared_ptr<KRVAnchor> x = aNext;
                for (std::size_t step = 0; x && x != b && step < n; ++step) {
                    x->setIsCross(false);
                    if (std::find(removal.begin(), removal.end(), x) == removal.end())
                        removal.push_back(x);
                    x = neighbours.next(*x);
                }
                a->setControl2Point(first[1]);
                b->setControl1Point(first[2]);
                b->setCurveToPoint(first[3]);
                b->setControl2Point(second[4]);
                bNext->setControl1Point(second[5]);
                b->setIsBreak(true);
                neighbours.pointMoved(b);
                return;
            }
            b = bNext;
        }
        p = a;
    }
}

// The inner-corner pass. Without an unmarked anchor to start from (an empty list, or every
// anchor marked) it changes nothing. The visit takes at most one step per anchor, so a list
// whose value-found neighbours run in a circle that misses the start still ends.
void removeInnerCornerLoops(const KRVOffsetManager& manager, KRVAnchorArray& anchors, bool closed)
{
    const std::size_t n = anchors.size();
    if (n == 0)
        return;
    const double limit = 2 * manager.offsetDistance();
    KRVAnchorArray removal;
    CornerNeighbours neighbours(anchors);

    std::shared_ptr<KRVAnchor> s = anchors[0];
    for (std::size_t step = 0; s && s->isCross(); ++step) {
        if (step >= n)
            return;
        s = neighbours.previous(*s);
    }
    if (!s)
        return;

    std::shared_ptr<KRVAnchor> cur = s;
    for (std::size_t visits = 0; cur && visits < n; ++visits) {
        std::shared_ptr<KRVAnchor> after = cur;
        if (cur->isCross()) {
            const std::shared_ptr<KRVAnchor> next = neighbours.next(*cur);
            const std::shared_ptr<KRVAnchor> far = next ? neighbours.next(*next) : nullptr;
            if (far && far->isCross() &&
                KRVDistanceBetweenPoints(cur->originalPoint(), far->originalPoint()) < limit) {
                // Two inner corners close together: their loops overlap, and the second
                // stage sorts them out.
                if (far != cur && next != s)
                    after = far;
            } else {
                cutLoopAtCorner(anchors, neighbours, cur, closed, removal);
            }
        }
        cur = neighbours.next(*after);
        if (cur == s)
            break;
    }

    for (const std::shared_ptr<KRVAnchor>& gone : removal) {
        std::erase_if(anchors,
                      [&gone](const std::shared_ptr<KRVAnchor>& a) { return a->isEqual(*gone); });
    }
}

} // namespace

bool KRVCurves::handleOverlappedAreaWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors,
                                                std::vector<KRVAnchorArray>& insides) const
{
    std::erase(anchors, nullptr);
    removeInnerCornerLoops(manager, anchors, isSmoothEnd());
    if (!isSmoothEnd())
        return true;
    return makeOverlappedAreaWithManager(manager, anchors, insides) >= 0;
}
