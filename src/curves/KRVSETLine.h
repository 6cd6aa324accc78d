#pragma once

#include "curves/KRVAnchor.h"
#include "geometry/KRVPoint.h"

#include <QString>

#include <array>
#include <memory>
#include <span>
#include <variant>
#include <vector>

// One straight chord of an offset outline, with the chords that cross it. The overlap
// removal cuts an offset outline into such chords, records every crossing on both chords it
// joins, and then walks along them, turning at crossings.
//
// A chord belongs to what it was cut from (its object): two point indexes of an offset
// polyline, or the two anchors that bound the offset piece of a curve outline. A chord made
// without one belongs to nothing.
//
// The crossing entries point at other chords without owning them: the chords of one
// overlap removal live in one vector for the whole call.
class KRVSETLine {
public:
    struct Cross {
        KRVSETLine* line = nullptr;
        KRVPoint cross;
    };

    // KRVNoPoint twice, no object.
    KRVSETLine();
    KRVSETLine(KRVPoint start, KRVPoint end);
    // A chord of the polyline segment from point index1 to point index2.
    KRVSETLine(KRVPoint start, KRVPoint end, long index1, long index2);
    // A chord of the piece from anchor1 to anchor2.
    KRVSETLine(KRVPoint start, KRVPoint end, std::shared_ptr<KRVAnchor> anchor1,
               std::shared_ptr<KRVAnchor> anchor2);
    // A chord that belongs to one index (selfIndex).
    KRVSETLine(KRVPoint start, KRVPoint end, long selfIndex);

    KRVPoint start() const { return m_start; }
    void setStart(KRVPoint p) { m_start = p; }
    KRVPoint end() const { return m_end; }
    void setEnd(KRVPoint p) { m_end = p; }

    // The piece's start and end anchor; nullptr unless the chord belongs to a piece.
    const std::shared_ptr<KRVAnchor>& object1() const;
    const std::shared_ptr<KRVAnchor>& object2() const;
    // The segment's start and end point index; KRVNotFound unless the chord belongs to a
    // polyline segment.
    long index1() const;
    long index2() const;
    // KRVNotFound unless the chord was made with one index.
    long selfIndex() const;

    bool hasCross() const { return !m_crossLines.empty(); }
    unsigned long countOfCrossLine() const { return m_crossLines.size(); }
    const std::vector<Cross>& crossLines() const { return m_crossLines; }
    // nullptr and (0, 0, 0) for an index out of range.
    KRVSETLine* crossLineAtIndex(unsigned long i) const;
    KRVPoint crossPointAtIndex(unsigned long i) const;
    // The position of the first entry of that very line; KRVNotFound.
    long incrementCross(const KRVSETLine* line) const;
    // Records that line crosses this one at cross (computed with corssPointFromSETLine when
    // KRVNoPoint is given), keeping the entries ordered by the crossing's distance from start,
    // nearest first; an entry at the same distance as earlier ones goes after them. A line
    // that does not cross (still KRVNoPoint) or a null line is not recorded: false.
    bool addCrossLine(KRVSETLine* line, KRVPoint cross = KRVNoPoint);
    // Removes every entry of that line.
    void removeCrossLine(const KRVSETLine* line);

    // Where the two chords cross; KRVNoPoint when they do not, and whenever an end of one
    // equals an end of the other (KRVEqualPoints), so that neighbouring chords never cross,
    // even where they overlap along a line. Touching elsewhere counts as crossing.
    KRVPoint corssPointFromSETLine(const KRVSETLine& other) const;

    // "start:{x, y, z} end:{x, y, z}".
    QString description() const;

private:
    using Anchors = std::array<std::shared_ptr<KRVAnchor>, 2>;
    using Indexes = std::array<long, 2>;

    KRVPoint m_start;
    KRVPoint m_end;
    std::vector<Cross> m_crossLines;
    std::variant<std::monostate, long, Indexes, Anchors> m_object;
};

// Records every crossing between the lines on both lines it joins: for every ordered pair of
// different lines (a, b) whose crossing a.corssPointFromSETLine(b) is a point, on a, so that
// each line's entries arrive in the order of the other lines in the list. Lines of the same
// piece (the same non-null object1) are never crossed. A line with a coordinate that is not
// finite crosses nothing. True when any crossing was recorded.
//
// Only lines whose boxes overlap or touch are tested (they are swept in the order of their
// smallest x), as segments that share a point must; the answer is that of the test of every
// pair with every other, except where rounding in the turn test of two nearly collinear
// chords with boxes apart would report a touch, which gives no crossing here (the line
// crossing of two such chords lies anywhere).
bool KRVRecordCrossingsOfLines(std::span<const std::shared_ptr<KRVSETLine>> lines);
