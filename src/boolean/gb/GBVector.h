#pragma once

#include "geometry/KRVPoint.h"
#include "platform/IndexSet.h"

#include <QString>

#include <memory>
#include <span>
#include <vector>

class GBArea;
class GBSegment;
class KRVCurves;
class KRVVertexes;
namespace pf {
class AffineTransform;
class BezierPath;
} // namespace pf

// One closed contour of the outline boolean engine: a ring of segments, each ending where
// the next begins. Made from a point list, an anchor list or a path, outlines run clockwise
// and holes counter-clockwise (y up). A contour owns its segments; its links to its area
// and, for the sample contour of one cubic, to that cubic are weak.
//
// Segments whose ends coincide within the area's point tolerance are left out when a
// contour is built, so a list that repeats its first point at its end gives no
// zero-length closing piece. Coordinates that are not finite are refused with
// KRVBooleanFailure.
class GBVector : public std::enable_shared_from_this<GBVector> {
public:
    using SegmentArray = std::vector<std::shared_ptr<GBSegment>>;

    GBVector() = default;
    // The list is an outline when it is its own shape's outline, otherwise a hole.
    static std::shared_ptr<GBVector> makeWithVertexes(const KRVVertexes& vertexes,
                                                      const std::shared_ptr<GBArea>& area,
                                                      const pf::AffineTransform* transform);
    // No list: an empty contour of the area.
    static std::shared_ptr<GBVector> makeWithCurves(const KRVCurves* curves,
                                                    const std::shared_ptr<GBArea>& area,
                                                    const pf::AffineTransform* transform);
    // The first subpath, up to its first return to its start or its close; clockwise.
    static std::shared_ptr<GBVector> makeWithBezierPath(const pf::BezierPath* path,
                                                        const std::shared_ptr<GBArea>& area,
                                                        const pf::AffineTransform* transform);
    // The ten sample pieces of a cubic, t = 0 … 1 by tenths, for the cubic–cubic search.
    static std::shared_ptr<GBVector> makeWithGBSegment(const std::shared_ptr<GBSegment>& curve,
                                                       double scale,
                                                       const pf::AffineTransform* transform);
    static std::shared_ptr<GBVector> makeWithArea(const std::shared_ptr<GBArea>& area);
    // Copies of the segments (without edges) in a new contour of the same area.
    std::shared_ptr<GBVector> copy() const;
    QString description() const;

    const SegmentArray& curves() const { return m_curves; }
    void setCurves(SegmentArray curves);
    // Appends s and makes this its contour.
    void appendSegment(std::shared_ptr<GBSegment> s);
    // The walk marks pieces in its own order, across the whole contour: a plain list keeps
    // every mark constant time where a sorted set would move its ranges.
    const std::vector<unsigned long>& removeIndexes() const { return m_removeIndexes; }
    bool hasCross() const { return m_hasCross; }
    void setHasCross(bool hasCross) { m_hasCross = hasCross; }
    std::shared_ptr<GBArea> myArea() const { return m_myArea.lock(); }
    void setMyArea(const std::weak_ptr<GBArea>& area) { m_myArea = area; }
    std::shared_ptr<GBSegment> myParent() const { return m_myParent.lock(); }
    void setMyParent(const std::weak_ptr<GBSegment>& parent) { m_myParent = parent; }

    // KRVNotFound when s is not held.
    unsigned long indexOfSegment(const GBSegment& s) const;
    const std::shared_ptr<GBSegment>& segmentAtIndex(unsigned long index) const;
    // The first live segment, nullptr when none.
    std::shared_ptr<GBSegment> firstSegment() const;
    unsigned long countOfSegments() const { return m_curves.size(); }
    unsigned long countOfAliveSegments() const;

    // Replaces every segment by its pieces between crossings (appended in contour order to
    // the array by adjustForCrossToArray).
    void addjustSegments();
    void adjustForCrossToArray(SegmentArray& pieces) const;

    // Removal marks of the walk.
    void addIndex(unsigned long index) { m_removeIndexes.push_back(index); }
    void removeSegmentsWithIndexes(const pf::IndexSet& indexes);
    void removeSegmentsAtIndexes();

    // By the sign of the shoelace sum (cubics through two inner points); NO with fewer than
    // two segments.
    bool isClockwise() const;
    static bool isClockwiseWithArray(std::span<const std::shared_ptr<GBSegment>> segments);
    // Runs the contour the other way; crossing edges stay at segment ends.
    void reverse();
    void sortingSegments();
    bool linesVector() const;
    bool hasEdges() const;

    // Read-out: the start points as a closed point list, or the pieces as an anchor list
    // closed by a curve.
    std::shared_ptr<KRVVertexes> krvVertexes() const;
    std::shared_ptr<KRVCurves> krvCurves() const;
    // Takes out the segments whose start lies on the line of its neighbours' starts; answers
    // how many.
    long getOffUselessSeg();
    void contentsToBezier(pf::BezierPath& path) const;

private:
    // The area's scale factor; 0 without an area.
    double areaScale() const;
    void appendBuilt(std::shared_ptr<GBSegment> s, double margin, double pointTolerance);

    SegmentArray m_curves;
    std::vector<unsigned long> m_removeIndexes;
    bool m_hasCross = false;
    std::weak_ptr<GBArea> m_myArea;
    std::weak_ptr<GBSegment> m_myParent;
};
