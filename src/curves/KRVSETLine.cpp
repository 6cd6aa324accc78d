/*
 * Keeps straight chords with their crossings and finds the crossings within a whole list of them.
 * A chord's own test rules out shared ends before it asks the segment geometry, and addCrossLine
 * files the result by its distance from the chord's start. The list function works in three
 * passes: it boxes and sorts the usable lines, sweeps the boxes to gather hits by list position,
 * and only then records them. Nothing is recorded during the sweep, so the order of entries does
 * not depend on the order in which pairs were met.
 */
#include "curves/KRVSETLine.h"

#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVTextForms.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

const std::shared_ptr<KRVAnchor>& noAnchorOfLine()
{
    // The accessors return a reference, so a chord without anchors needs a null pointer that
    // outlives the call.
    static const std::shared_ptr<KRVAnchor> none;
    return none;
}

bool isFinitePointOfLine(KRVPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

struct LineBox {
    double minX, maxX, minY, maxY;
};

} // namespace

KRVSETLine::KRVSETLine() : m_start(KRVNoPoint), m_end(KRVNoPoint) {}

KRVSETLine::KRVSETLine(KRVPoint start, KRVPoint end) : m_start(start), m_end(end) {}

KRVSETLine::KRVSETLine(KRVPoint start, KRVPoint end, long index1, long index2)
    : m_start(start), m_end(end), m_object(Indexes{index1, index2})
{
}

KRVSETLine::KRVSETLine(KRVPoint start, KRVPoint end, std::shared_ptr<KRVAnchor> anchor1,
                       std::shared_ptr<KRVAnchor> anchor2)
    : m_start(start), m_end(end), m_object(Anchors{std::move(anchor1), std::move(anchor2)})
{
}

KRVSETLine::KRVSETLine(KRVPoint start, KRVPoint end, long selfIndex)
    : m_start(start), m_end(end), m_object(selfIndex)
{
}

const std::shared_ptr<KRVAnchor>& KRVSETLine::object1() const
{
    // The variant holds one kind of object at a time, so a chord made with anchors answers
    // KRVNotFound for its indexes, and one made with indexes has no anchors.
    const auto* anchors = std::get_if<Anchors>(&m_object);
    return anchors ? (*anchors)[0] : noAnchorOfLine();
}

const std::shared_ptr<KRVAnchor>& KRVSETLine::object2() const
{
    const auto* anchors = std::get_if<Anchors>(&m_object);
    return anchors ? (*anchors)[1] : noAnchorOfLine();
}

long KRVSETLine::index1() const
{
    const auto* indexes = std::get_if<Indexes>(&m_object);
    return indexes ? (*indexes)[0] : KRVNotFound;
}

long KRVSETLine::index2() const
{
    const auto* indexes = std::get_if<Indexes>(&m_object);
    return indexes ? (*indexes)[1] : KRVNotFound;
}

long KRVSETLine::selfIndex() const
{
    const auto* index = std::get_if<long>(&m_object);
    return index ? *index : KRVNotFound;
}

KRVSETLine* KRVSETLine::crossLineAtIndex(unsigned long i) const
{
    return i < m_crossLines.size() ? m_crossLines[i].line : nullptr;
}

KRVPoint KRVSETLine::crossPointAtIndex(unsigned long i) const
{
    return i < m_crossLines.size() ? m_crossLines[i].cross : KRVPoint{};
}

long KRVSETLine::incrementCross(const KRVSETLine* line) const
{
    for (std::size_t i = 0; i < m_crossLines.size(); ++i) {
        if (m_crossLines[i].line == line)
            return long(i);
    }
    return KRVNotFound;
}

bool KRVSETLine::addCrossLine(KRVSETLine* line, KRVPoint cross)
{
    if (!line)
        return false;
    // KRVNoPoint is both the request to compute the crossing and the answer that there is none,
    // which is why the same test follows again after the computation.
    if (KRVEqualPoints(cross, KRVNoPoint))
        cross = corssPointFromSETLine(*line);
    if (KRVEqualPoints(cross, KRVNoPoint) || !isFinitePointOfLine(cross))
        return false;
    const double distance = KRVDistanceBetweenPoints(m_start, cross);
    // Finds the first entry that lies strictly farther away: with entries at distances 1, 3, 3 and
    // 5, a new one at 3 goes in just before the 5. The search relies on the entries being ordered
    // by distance from the present start, so moving the start after crossings were recorded can
    // upset it.
    const auto at = std::upper_bound(m_crossLines.begin(), m_crossLines.end(), distance,
                                     [this](double d, const Cross& entry) {
                                         return d < KRVDistanceBetweenPoints(m_start, entry.cross);
                                     });
    m_crossLines.insert(at, Cross{line, cross});
    return true;
}

void KRVSETLine::removeCrossLine(const KRVSETLine* line)
{
    std::erase_if(m_crossLines, [line](const Cross& entry) { return entry.line == line; });
}

KRVPoint KRVSETLine::corssPointFromSETLine(const KRVSETLine& other) const
{
    // This comes before the geometry call because chords cut one after another from an outline
    // meet at their ends, and that meeting must not be taken for a crossing.
    if (KRVEqualPoints(m_start, other.m_start) || KRVEqualPoints(m_start, other.m_end) ||
        KRVEqualPoints(m_end, other.m_start) || KRVEqualPoints(m_end, other.m_end))
        return KRVNoPoint;
    return KRVCrossPointOfSegments(m_start, m_end, other.m_start, other.m_end);
}

QString KRVSETLine::description() const
{
    return QStringLiteral("start:%1 end:%2")
        .arg(KRVStringFromPoint(m_start), KRVStringFromPoint(m_end));
}

bool KRVRecordCrossingsOfLines(std::span<const std::shared_ptr<KRVSETLine>> lines)
{
    const std::size_t n = lines.size();
    std::vector<LineBox> boxes(n);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!lines[i])
            continue;
        const KRVPoint s = lines[i]->start(), e = lines[i]->end();
        // A line left out here keeps an all-zero box, which is never read because its index does
        // not enter the order. Leaving it out also keeps NaN away from the sort below, whose
        // comparison would otherwise not be a valid ordering.
        if (!isFinitePointOfLine(s) || !isFinitePointOfLine(e))
            continue;
        boxes[i] = {std::min(s.x, e.x), std::max(s.x, e.x), std::min(s.y, e.y), std::max(s.y, e.y)};
        order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&boxes](std::size_t a, std::size_t b) {
        return boxes[a].minX < boxes[b].minX;
    });

    // The crossings found for each line, with the position of the other line, so that they
    // can be recorded in the order the test of every pair would record them.
    struct Found {
        std::size_t other;
        KRVPoint cross;
    };
    std::vector<std::vector<Found>> found(n);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const std::size_t a = order[p];
        const LineBox& boxA = boxes[a];
        // The boxes are sorted by smallest x, so the first one that begins beyond the right edge
        // of A ends the search for A. If A spans x from 0 to 4, boxes beginning at 2 and 4 are
        // tested and one beginning at 5 stops the loop.
        for (std::size_t q = p + 1; q < order.size() && boxes[order[q]].minX <= boxA.maxX; ++q) {
            const std::size_t b = order[q];
            const LineBox& boxB = boxes[b];
            if (boxB.minY > boxA.maxY || boxA.minY > boxB.maxY)
                continue;
            const KRVSETLine& lineA = *lines[a];
            const KRVSETLine& lineB = *lines[b];
            if (lineA.object1() && lineA.object1() == lineB.object1())
                continue;
            // Each direction is computed by its own call, so a line records the point its own test
            // gives, even where rounding makes the two differ.
            const KRVPoint ab = lineA.corssPointFromSETLine(lineB);
            if (!KRVEqualPoints(ab, KRVNoPoint))
                found[a].push_back({b, ab});
            const KRVPoint ba = lineB.corssPointFromSETLine(lineA);
            if (!KRVEqualPoints(ba, KRVNoPoint))
                found[b].push_back({a, ba});
        }
    }

    bool any = false;
    for (std::size_t a = 0; a < n; ++a) {
        // Each pair is met once in the sweep, so no position occurs twice in a line's list and the
        // sort needs no rule for ties.
        std::sort(found[a].begin(), found[a].end(),
                  [](const Found& x, const Found& y) { return x.other < y.other; });
        // The call stands to the left of the || so that it runs for every hit; with the operands
        // swapped, recording would stop after the first success.
        for (const Found& f : found[a])
            any = lines[a]->addCrossLine(lines[f.other].get(), f.cross) || any;
    }
    return any;
}
