#include "boolean/gb/GBArea.h"
#include "boolean/gb/GBEdge.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVPointGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Pieces get a wider box than the built segments: their ends were computed.
constexpr double gbPieceMarginPerScale = 0.002;
// A line whose last crossing lies this close to its end ends at that crossing.
constexpr double gbLineEndPara = 0.002;
// How far from a line's end, in point tolerances, a point the line holds can lie: up to the
// tolerance past the end and the tolerance off it.
constexpr double gbHoldReach = 1.5;
// The same for a cubic, and how far past its end a crossing may be found on it.
constexpr double gbCurveEndPara = 0.001;
} // namespace

double GBSegment::pieceMargin() const
{
    const auto vector = myVector();
    const auto area = vector ? vector->myArea() : nullptr;
    return (area ? area->scaleFactor() : 0) * gbPieceMarginPerScale;
}

std::shared_ptr<GBSegment> GBSegment::makePiece(std::span<const KRVPoint> points,
                                                const std::shared_ptr<GBEdge>& edge) const
{
    auto piece = make(points, m_lineType);
    piece->makeBoundsWithMargin(pieceMargin());
    piece->setMyVector(m_myVector, m_vectorRaw);
    if (edge) {
        piece->addEdge(edge);
        edge->setMySeg(piece);
    }
    return piece;
}

void GBSegment::joinPieces(const SegmentArray& pieces)
{
    // A ring of two pieces or fewer is no outline to join.
    if (pieces.size() < 3)
        return;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const GBSegment& before = *pieces[i == 0 ? pieces.size() - 1 : i - 1];
        GBSegment& piece = *pieces[i];
        const KRVPoint end = before.endPoint();
        if (!before.isLine() || !piece.isLine() || end == piece.m_p[0])
            continue;
        const double tolerance = piece.scale() * GBPointTolerancePerScale;
        if (KRVEqualPointsWithTolerance(static_cast<float>(tolerance), end, piece.m_p[0]) ||
            !(KRVDistanceBetweenPoints(end, piece.m_p[0]) < gbHoldReach * tolerance))
            continue;
        piece.m_p[0] = end;
        piece.makeBoundsWithMargin(piece.pieceMargin());
    }
}

GBSegment::SegmentArray GBSegment::adjustmentForCross()
{
    if (m_lineType == Line)
        return adjustmentForCrossInLine();
    if (m_lineType == Curve)
        return adjustmentForCrossInCurve();
    return {};
}

GBSegment::SegmentArray GBSegment::adjustmentForCrossInLine()
{
    if (edgeCount() == 0 && m_passPoints.empty())
        return {shared_from_this()};
    const float tolerance = static_cast<float>(scale() * GBPointTolerancePerScale);
    // The cuts in order along the line: the crossings, and the corners it passes through
    // that lie neither at its ends nor at a crossing.
    struct Cut {
        double para;
        KRVPoint at;
        std::shared_ptr<GBEdge> edge;
    };
    std::vector<Cut> cuts;
    // The list is copied: giving an edge to a piece does not take it from this segment,
    // but the piece's own list is the one that grows.
    if (edgeCount() > 0) {
        for (const auto& e : m_edges)
            cuts.push_back({e->para(), e->cross(), e});
    }
    const double dx = m_p[1].x - m_p[0].x, dy = m_p[1].y - m_p[0].y;
    const double lengthSquared = dx * dx + dy * dy;
    for (const KRVPoint p : m_passPoints) {
        const bool taken = KRVEqualPointsWithTolerance(tolerance, p, m_p[0]) ||
                           KRVEqualPointsWithTolerance(tolerance, p, m_p[1]) ||
                           std::any_of(cuts.begin(), cuts.end(), [&](const Cut& c) {
                               return KRVEqualPointsWithTolerance(tolerance, p, c.at);
                           });
        if (!taken && lengthSquared > 0)
            cuts.push_back(
                {((p.x - m_p[0].x) * dx + (p.y - m_p[0].y) * dy) / lengthSquared, p, nullptr});
    }
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const Cut& a, const Cut& b) { return a.para < b.para; });
    if (cuts.empty())
        return {shared_from_this()};
    SegmentArray pieces;
    KRVPoint start = m_p[0];
    for (const auto& c : cuts) {
        const KRVPoint ends[2] = {start, c.at};
        pieces.push_back(makePiece(ends, c.edge));
        start = c.at;
    }
    // The last crossing stands for the end only when it lies there within the point
    // tolerance: a parameter near 1 on a long line can lie well away from its end, and
    // the stretch between would be lost from the outline. A meeting just past the end (a
    // vertex of the other outline beside this one's corner, as far as a line holds points)
    // stands for it too when a line follows: that line is made to start there (see
    // joinPieces). A piece back to the end would turn the outline round on
    // itself there, and the walk would read the meeting as a touch.
    const Cut& last = cuts.back();
    const bool endsAtLast =
        last.edge && std::abs(last.para - 1) <= gbLineEndPara &&
        (KRVEqualPointsWithTolerance(tolerance, last.at, m_p[1]) ||
         (KRVDistanceBetweenPoints(last.at, m_p[1]) < gbHoldReach * tolerance && next()->isLine()));
    if (!endsAtLast) {
        const KRVPoint ends[2] = {start, m_p[1]};
        pieces.push_back(makePiece(ends, nullptr));
    }
    return pieces;
}

GBSegment::SegmentArray GBSegment::adjustmentForCrossInCurve()
{
    if (edgeCount() == 0)
        return {shared_from_this()};
    SegmentArray pieces;
    std::array<KRVPoint, 4> rest = m_p;
    int taken = 0;
    double last = 0;
    double cutAt = 0; // where on this segment the rest begins
    const EdgeArray edges = m_edges;
    for (const auto& e : edges) {
        // Once a piece is cut off, the crossing's parameter on this segment no longer
        // applies to what is left: it is looked up on the rest. Where the curve turns, the
        // look-up can settle on another point of the same height or width, so the
        // parameter that follows from the one on this segment (the rest is this curve from
        // the last cut on) is taken instead when its point lies nearer the crossing.
        double l = taken == 0 ? e->para() : newCurve(rest, e->cross());
        if (taken > 0 && cutAt < 1) {
            const double mapped = (e->para() - cutAt) / (1 - cutAt);
            const auto miss = [&](double t) {
                if (!(t >= 0 && t <= 1 + gbCurveEndPara))
                    return std::numeric_limits<double>::infinity();
                return KRVDistanceBetweenPoints(KRVCurvePointAtParameter(rest, t), e->cross());
            };
            if (miss(mapped) < miss(l))
                l = mapped;
        }
        last = l;
        if (!(l >= 0 && l <= 1 + gbCurveEndPara))
            continue;
        ++taken;
        if (std::abs(l - 1) < gbCurveEndPara) {
            rest[3] = e->cross();
            pieces.push_back(makePiece(rest, e));
            continue;
        }
        std::array<KRVPoint, 7> split{};
        std::copy(rest.begin(), rest.end(), split.begin());
        if (!KRVSplitCurveAtParameter(split, l))
            continue;
        std::array<KRVPoint, 4> first{split[0], split[1], split[2], e->cross()};
        pieces.push_back(makePiece(first, e));
        rest = {e->cross(), split[4], split[5], split[6]};
        cutAt = e->para();
    }
    if (!(std::abs(last - 1) < gbCurveEndPara))
        pieces.push_back(makePiece(rest, nullptr));
    return pieces;
}
