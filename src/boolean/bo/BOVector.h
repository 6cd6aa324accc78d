#pragma once

#include "geometry/KRVPoint.h"
#include "platform/IndexSet.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class BOArea;
class BOSegment;
class KRVCurves;
class KRVVertexes;
namespace pf {
class AffineTransform;
class BezierPath;
} // namespace pf

// One contour of an area: a ring of segments (an open run after a cut-off), each ending where
// the next begins. Outlines run clockwise and holes counter-clockwise (y up). The walk never
// takes a segment out: it kills it and the segment keeps its index; only the splittings
// replace the whole list.
//
// Every segment made here gets this contour and a bounds margin of the area's scale factor ×
// 0.001. Held by std::shared_ptr; the area is referred to without owning it.
class BOVector : public std::enable_shared_from_this<BOVector> {
public:
    // A point list read forwards when its orientation and whether it is its shape's outline
    // agree, backwards otherwise, so that an outline becomes clockwise and a hole (or a list
    // of no shape) counter-clockwise. The closing line is always made, and made last.
    static std::shared_ptr<BOVector> withVertexes(const KRVVertexes& vertexes,
                                                  const std::shared_ptr<BOArea>& area);
    // The same for an anchor list; a piece whose controls lie within 0.01 (in y) of its chord
    // becomes a line, any other piece (a vertical chord too) a cubic.
    static std::shared_ptr<BOVector> withCurves(const KRVCurves& curves,
                                                const std::shared_ptr<BOArea>& area);
    // The first closed sub-path of the path, made clockwise.
    static std::shared_ptr<BOVector> withBezierPath(const pf::BezierPath& path,
                                                    const std::shared_ptr<BOArea>& area);
    // An empty contour of the area.
    static std::shared_ptr<BOVector> withArea(const std::shared_ptr<BOArea>& area);

    BOVector(const BOVector&) = delete;
    BOVector& operator=(const BOVector&) = delete;

    // hasCross, isOpend and the parent taken over, every segment copied (dead ones too) and
    // given to the copy; no marks.
    std::shared_ptr<BOVector> copy() const;
    // Every segment transformed and re-bounded.
    void transformWithTransform(const pf::AffineTransform& transform);

    const std::vector<std::shared_ptr<BOSegment>>& curves() const noexcept { return m_curves; }
    void setCurves(std::vector<std::shared_ptr<BOSegment>> curves);
    std::size_t countOfSegments() const noexcept { return m_curves.size(); }
    std::size_t countOfAliveSegments() const noexcept;
    // KRVBooleanFailure outside the list.
    const std::shared_ptr<BOSegment>& segmentAtIndex(std::size_t index) const;
    // KRVNotFound when the segment is not in this contour; the segment's own note of its
    // place answers at once when it is right.
    long indexOfSegment(const BOSegment& segment) const noexcept;
    // The first alive segment; nullptr when none is.
    std::shared_ptr<BOSegment> firstSegment() const noexcept;
    // The sum of the crossing kinds of the edges of segments whose edges count.
    std::uint64_t checkCrossTypes() const noexcept;
    // Whether the polygon of the grid ends (and, for a cubic, its points at 0.33 and 0.66)
    // runs clockwise: shoelace sum below 0. Fewer than two segments: false.
    bool isClockwise() const noexcept;
    static bool isClockwiseWithArray(std::span<const std::shared_ptr<BOSegment>> segments) noexcept;
    // Appends the segment as this contour's, bounded with the area's margin.
    void appendSegment(std::shared_ptr<BOSegment> segment) { adopt(std::move(segment)); }
    // The same with the margin given (the area's scale factor × 0.001) rather than looked up.
    void appendSegment(std::shared_ptr<BOSegment> segment, double margin)
    {
        adopt(std::move(segment), weak_from_this(), margin);
    }
    // No segment but lines (an empty contour too).
    bool linesVector() const noexcept;

    // Marks for removal, then kills the marked segments and empties the marks.
    void addIndex(std::size_t index);
    void removeSegmentsAtIndexes();
    // Kills the segments at those indexes (indexes outside the list are passed over).
    void removeSegmentsWithIndexes(const pf::IndexSet& indexes);
    // A plain list: the walk marks in its own order, and a sorted set would move its ranges.
    const std::vector<std::size_t>& removeIndexes() const noexcept { return m_removeIndexes; }

    // The contour runs the other way; every crossing stays at the end point of the segment
    // that holds it.
    void reverse();
    // Every segment replaced by its pieces cut at its crossings (indexes lose their meaning).
    void addjustSegments();
    // The cutting line's contour replaced by the pieces of its first alive segment.
    void addjustSegmentsForCutoff();

    // The grid start point of every segment; a closed contour is marked closed, an open run
    // gets the end of its last segment too.
    std::shared_ptr<KRVVertexes> krvVertexes() const;
    // One anchor per segment (controls from the segments' points, breaks where the incoming
    // control, the anchor and the outgoing control are not collinear within scale × 0.002);
    // a closed contour closes on itself, an open run gets a last anchor.
    std::shared_ptr<KRVCurves> krvCurves() const;

    bool hasCross() const noexcept { return m_hasCross; }
    void setHasCross(bool hasCross) noexcept { m_hasCross = hasCross; }
    bool isOpend() const noexcept { return m_isOpend; }
    void setIsOpend(bool open) noexcept { m_isOpend = open; }
    std::shared_ptr<BOArea> myArea() const { return m_myArea.lock(); }
    // The area without taking a share of it (no atomic count): nullptr once it is gone.
    const BOArea* myAreaPointer() const noexcept { return m_myArea.expired() ? nullptr : m_area; }
    void setMyArea(const std::shared_ptr<BOArea>& area)
    {
        m_myArea = area;
        m_area = area.get();
    }
    std::shared_ptr<BOSegment> myParent() const { return m_myParent.lock(); }
    void setMyParent(const std::shared_ptr<BOSegment>& parent) { m_myParent = parent; }
    // The area's scale factor, 0 without an area.
    double scale() const;

private:
    explicit BOVector(const std::shared_ptr<BOArea>& area);
    void adopt(std::shared_ptr<BOSegment> segment);
    // The same with this contour and the margin looked up once for a run of segments.
    void adopt(std::shared_ptr<BOSegment> segment, const std::weak_ptr<BOVector>& self,
               double margin);
    // Tells every segment its place, so that the walk finds it without a search.
    void renumber();
    void makeSegmentsWithVertexes(const KRVVertexes& vertexes);
    void makeSegmentsWithCurves(const KRVCurves& curves);
    void makeSegmentsWithBezierPath(const pf::BezierPath& path);

    std::vector<std::shared_ptr<BOSegment>> m_curves;
    std::vector<std::size_t> m_removeIndexes;
    // No segment before this index is alive (see firstSegment).
    mutable std::size_t m_firstAlive = 0;
    bool m_hasCross = false;
    bool m_isOpend = false;
    std::weak_ptr<BOArea> m_myArea;
    // What m_myArea refers to, read while it lives without locking it.
    const BOArea* m_area = nullptr;
    std::weak_ptr<BOSegment> m_myParent;
};
