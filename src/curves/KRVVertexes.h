#pragma once

#include "curves/KRVOutline.h"
#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"

#include <QPainterPath>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class KRVDrawingView;
class KRVGeneralManager;
struct Polyline_StructDF;
class KRVOffsetManager;
class KRVSETLine;
class KRVShape;
namespace pf {
class AffineTransform;
class CodingClasses;
} // namespace pf

// The outline of a straight-edged line: an ordered list of points, an open polyline or a
// closed ring, with the stroke attributes of that line and a selection of points for
// editing (KRVOutline). Segment i runs from point i to point i+1; the closing segment, from
// the last point back to point 0, belongs to the line only when isPathClosed is set, except
// where an operation says that it takes the list as a ring.
//
// The points are plain values in one array; z is carried through every edit untouched,
// except where an operation writes a whole new point.
//
// Undo. The single-point edits (insert, append, remove, move, replace) register their
// inverse and, run as an undo or redo, refresh the shape's bounds. The bulk edits (offset,
// transform, reversal, moving the points inside a rect) and removeAllPoints register
// nothing and refresh nothing: the shape that asks for them registers its own undo.
//
// Indexes are unsigned; KRVNotFound stands for "none" in and out.
class KRVVertexes : public KRVOutline {
    PF_KEY_VALUE_CODING
public:
    KRVVertexes();
    ~KRVVertexes() override;

    // A new list with the points (z included), closure and stroke attributes (the same
    // colour and items); no shape, an empty selection, no cached path.
    virtual std::shared_ptr<KRVVertexes> copy() const;

    // Takes the strokeColor, lineWidthItem, dashItem and canDrawStroke of the object, in
    // this order, for those of the keys its class has, through the undoable setters.
    void setAttributesFromObject(const pf::KeyValueCoding& object);

    // The cached-path slot: nothing fills it (bezierPath builds a new path on every call);
    // clearCacheValue, which the shape's makeRealBounds sends, empties it.
    const std::optional<pf::BezierPath>& vertexPath() const { return m_vertexPath; }
    void setVertexPath(std::optional<pf::BezierPath> path) { m_vertexPath = std::move(path); }
    void clearCacheValue() { m_vertexPath.reset(); }

    // The point list.

    unsigned long count() const { return m_vertexes.size(); }
    // count - 1, wrapping to the largest unsigned value for an empty list: test count first.
    unsigned long lastIndex() const { return m_vertexes.size() - 1; }
    // KRVNoPoint for an index not below count (KRVNotFound included).
    KRVPoint pointAtIndex(unsigned long index) const;
    // The first point equal to p by KRVEqualPoints; KRVNotFound.
    unsigned long indexOfPoint(KRVPoint p) const;
    // The point after the first one equal to p, the last wrapping to point 0; KRVNoPoint
    // when p is not in the list.
    KRVPoint nextAtPoint(KRVPoint p) const;
    // 0 for lastIndex, else index + 1.
    unsigned long nextIndex(unsigned long index) const;
    // The points boxed (KRVValueWithPoint), in order: a snapshot.
    QVariantList Points() const;
    // The list's own array, for code that reads it or fills it directly; writes through it
    // bypass undo and refresh.
    const std::vector<KRVPoint>& vertexes() const { return m_vertexes; }
    std::vector<KRVPoint>& vertexes() { return m_vertexes; }
    // Appends every point through appendPoint (each undoable); the list is not cleared.
    void setVertexes(std::span<const KRVPoint> points);

    // A plain flag: no undo, no refresh.
    bool isPathClosed() const { return m_isPathClosed; }
    void setIsPathClosed(bool closed) { m_isPathClosed = closed; }
    // One SXF composite-curve element (KRVVertexesSXFExport.cpp): the points, the first again
    // when closed, moved by the shape's export offset; the head of a curve piece in the
    // list's own stroke attributes (SXFSetElementHead).
    void archiveCompositeCurveElementToSXFStruct(Polyline_StructDF& record,
                                                 KRVGeneralManager& general) const;

    // Undoable point edits; an index out of range changes nothing and registers nothing.

    void appendPoint(KRVPoint p);
    // Scripting (KRVVertexesScripting.cpp): one point (x[i], y[i], 0) appended per element of
    // the x list, each undoable. Lists of different lengths are outside input a script got
    // wrong: -10008 on the running command, nothing appended, false.
    bool setScriptingPointsFromxCoordinate(const QVariantList& xs, const QVariantList& ys);
    // Before point index; index == count appends.
    void insertPoint(KRVPoint p, unsigned long index);
    // The count after the call.
    unsigned long removePointAtIndex(unsigned long index);
    unsigned long removePoint(KRVPoint p);
    // Highest index first, so the lower ones stay valid; the count after the call.
    unsigned long removePointWithIndexSet(const pf::IndexSet& indexes);
    // x and y move by d; z stays.
    void movePointAtIndex(unsigned long index, KRVSize d);
    void movePointWithIndexSet(const pf::IndexSet& indexes, KRVSize d);
    // All three coordinates.
    void replacePointAtIndex(unsigned long index, KRVPoint p);

    // Edits without undo and without refresh.

    void removeAllPoints() { m_vertexes.clear(); }
    // Removes each point within 1e-4 in x and y (strict) of the one before it, from the end
    // backwards, then, on a closed list, a last point within 1e-4 of point 0 — through the
    // undoable removal. A closed list whose points all lie within 1e-4 of each other ends
    // empty: the ring it stood for has no length.
    void removeSamePoint();
    // The first i whose point equals point i+1 by KRVEqualPoints, else lastIndex when the last
    // point equals point 0, else KRVNotFound.
    unsigned long checkTheEqualPoint() const;
    void offsetByX(double dx, double dy);
    // Each point's x and y through the transform; z becomes 0.
    void usingTransform(const pf::AffineTransform& transform);
    // Reverses the order of the points; the selection is not remapped.
    void invertPoints();
    // 2 for an empty list; 0 when r holds the list's bounds (edges included), and then
    // every point moves by d; otherwise the points in r move by d, and the answer is 1 when
    // one did, 2 when none did.
    unsigned long moveElementBySize(KRVSize d, KRVRect r);

    // Selection and edit handles.

    // Adds every point in r (edges included) to the selection; true when one was added.
    bool selectedIndexesWithRect(KRVRect r);
    // The lowest index whose point lies in the square of side range about p (edges
    // included); KRVNotFound.
    unsigned long selectedIndexAtPoint(KRVPoint p, double range) const;
    // One square handle on each point; see KRVOutline::drawEditHandlesAtPoints.
    void drawEditHandlesInView(const KRVDrawingView* view, const KRVShape* shape) const;

    // Bounds and measures.

    // The box of the points (origin z 0); the zero rect below two points.
    KRVRect KRVBounds() const;
    // The segments, and the closing one when closed; 0 below two points.
    double lengthOfVertexes() const;
    // Twice the signed area of the ring the points make (closed or not), positive when
    // they run counter-clockwise; 0 below two points.
    double trapezoidAdding() const;
    double areaOfVertexes() const;
    // trapezoidAdding < 0; false below two points.
    bool isClockwise() const;
    // The same ring sum over boxed points; false for two points or fewer.
    static bool isClockwiseWithPoints(const QVariantList& points);
    // The smallest y; 0 for an empty list.
    double minimumY() const;

    // Containment and side.

    // Non-zero crossing count over the ring, whether or not the list is closed; on the
    // boundary a point on a left edge is inside and one on a right edge outside. False for
    // an empty list.
    bool isContainsPoint(KRVPoint p) const;
    // Every point of other contained; true for an empty other.
    bool isContainsVertexes(const KRVVertexes& other) const;
    // Whether p lies left of the direction of the nearest open segment (the closing one is
    // never taken), or on its line beyond its end. False below two points.
    bool isLeftSideThePoint(KRVPoint p) const;

    // Interior and exterior points.

    // The point |offset| from both segments that meet at point index, on the right of the
    // direction of travel (inside a clockwise ring), respectively on the left; the sign of
    // offset plays no part. At an open end the turn counts as 180 degrees. KRVNoPoint for an
    // index out of range, below two points, and where the two neighbours lie in the same
    // direction from the point (no finite answer). z 0.
    KRVPoint interiorKRVPointAtIndex(unsigned long index, double offset) const;
    KRVPoint exteriorKRVPointAtIndex(unsigned long index, double offset) const;
    // Appends the exterior point of every index, for either value of leftSide.
    void offsetVertexesToVector(std::vector<KRVPoint>& points, bool leftSide, double offset) const;

    // Path, hit tests and element records.

    // Move to point 0, a line to each further point, a close when closed; none below two
    // points. Built afresh on every call.
    std::optional<pf::BezierPath> bezierPath() const;
    // The same outline as a Qt path, for the outline road on QPainterPath.
    std::optional<QPainterPath> cgPathRef() const;
    // A segment (the closing one when closed) within range of p, inclusive.
    bool isUnderKRVPoint(KRVPoint p, double range) const;
    // A segment (the closing one when closed) that meets an edge of r; a line wholly inside
    // r is not over it.
    bool isElementOverRect(KRVRect r) const;
    // The first segment within range of p (the closing one last, when closed): the record,
    // when given, receives startOPoint and endOPoint (boxed points), startIndex, endIndex
    // (0 for the closing segment), shapeType 1 and subObject (this list); other entries are
    // kept. A miss leaves the record untouched.
    bool isElementUnderKRVPoint(KRVPoint p, double range, QVariantMap* record) const;
    // Appends the boxed points in r (edges included), in index order; true when one was.
    bool isElementInRect(KRVRect r, QVariantList& points) const;

    // Snapping; the first catch in index order wins.

    // The first point in r; KRVNoPoint, and always for a list of one point.
    KRVPoint vertexSnapInRect(KRVRect r) const;
    // The first segment midpoint in r, the closing segment's last and only when closed;
    // KRVNoPoint.
    KRVPoint middleSnapInRect(KRVRect r) const;
    // The first segment (the closing one last, when closed) that meets an edge of r: its
    // start index (lastIndex for the closing one), and in points its start, its end,
    // KRVNoPoint and the foot of the perpendicular from r's centre. KRVNotFound, points
    // untouched, when none.
    unsigned long snappedPointAtRect(KRVRect r, std::array<KRVPoint, 4>& points) const;

    // Offset. The offset polyline is written as boxed points (KRVValueWithPoint, z 0) into
    // the caller's list; the overlap check then looks at that list. Neither changes the
    // receiver.

    // Appends the parallel polyline at the manager's distance and side, with a corner of the
    // manager's corner type (asked at every vertex) at every vertex; an open list also gets
    // its two moved end points. Miter adds the crossing of the two offset lines (nothing where
    // they are parallel), bevel the two offset ends; round adds, at an outer corner, points on
    // the arc about the vertex that keep every chord within the drawing flatness (a length in
    // points of paper, times the section's scale; at most 64 chords), and at an inner corner
    // the miter point; an unknown type joins as a bevel. A point that repeats the one before
    // it (or, on a ring, the first) is passed over; fewer than two points left, or a distance
    // that is no number, add nothing. Always true.
    bool offsetVertexesWithManager(KRVOffsetManager& manager, QVariantList& points) const;
    // Adds the corner points of the vertex start (incoming from before, outgoing to end): at
    // index, keeping their order, or appended when index is KRVNotFound or past the end.
    // Answers start moved along the incoming segment's normal.
    KRVPoint makeCornerWithManager(KRVOffsetManager& manager, KRVPoint before, KRVPoint start,
                                   KRVPoint end, unsigned long index, QVariantList& points) const;

    // The crossings of an offset polyline are found, but its points are not changed. When
    // nothing crosses and an inner line keeps its orientation, a copy of points is appended
    // to insides. Always true (the check's answer is never negative).
    bool handleOverlappedAreaWithManager(KRVOffsetManager& manager, QVariantList& points,
                                         QList<QVariantList>& insides) const;
    // Always 0.
    long makeOverlappedAreaWithManager(KRVOffsetManager& manager, QVariantList& points,
                                       QList<QVariantList>& insides) const;
    // One walk along the chords of an offset polyline (see the curve outline's walk); out
    // receives the loop's points. Whether the loop keeps the receiver's orientation; false
    // also for a start out of range and for a walk that would never come back to its start.
    bool searchOverlappedAreaWithManager(KRVOffsetManager& manager, const QVariantList& points,
                                         const std::vector<std::shared_ptr<KRVSETLine>>& lines,
                                         QVariantList& out, pf::IndexSet& used,
                                         unsigned long start) const;

    // Stored forms.

    // Six items: the point texts "{x, y, z}", isPathClosed, the colour's position, the line
    // width code, the dash code (each or the not-found marker), canDrawStroke.
    QVariantList vertexesValueWithGeneral(const KRVGeneralManager& general) const;
    // Appends the points of such a form (registering no undo) and takes its flags and
    // stroke attributes directly. A form of fewer than six items, with an item of the wrong
    // kind or with a coordinate that is no finite number changes nothing and answers false
    // with an error.
    bool setVertexesValue(const QVariantList& value, const KRVGeneralManager& general,
                          QString& error);

    QString classNameForCoder() const override { return QStringLiteral("KRVVertexes"); }
    // "vertexes_points" holds one blob per point (KRVPointArchiving.h).
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    // KRVVertexes, for a keyed reader's allow-list.
    static void addCodingClasses(pf::CodingClasses& classes);

private:
    // Segment i's end index: i + 1, or 0 for the closing segment.
    unsigned long segmentEnd(unsigned long i) const;
    // How many segments belong to the line: n - 1, plus the closing one when closed; 0
    // below two points.
    unsigned long lineSegmentCount() const;
    // The offset point at index: interior (right of travel) or exterior.
    KRVPoint offsetPointAtIndex(unsigned long index, double offset, bool interior) const;

    std::vector<KRVPoint> m_vertexes;
    bool m_isPathClosed = false;
    std::optional<pf::BezierPath> m_vertexPath;
};
