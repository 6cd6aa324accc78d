#pragma once

#include "curves/KRVAnchor.h"
#include "curves/KRVOutline.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVPoint.h"
#include "platform/BezierPath.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class KRVDrawingView;
class KRVGeneralManager;
struct Spline_StructDF;
class KRVOffsetManager;
class KRVSETLine;
class KRVShape;
namespace pf {
class AffineTransform;
class CodingClasses;
} // namespace pf

using KRVAnchorArray = std::vector<std::shared_ptr<KRVAnchor>>;

// Which segments a walk over an anchor list takes: always those from each anchor to the
// next, and the closing segment from the last anchor back to the first
//   SmoothEnd              only with isSmoothEnd: the path, the length and area, the
//                          element tests, snapping, highlighting and smoothing;
//   SmoothEndOrClosedPath  also with isPathClosed, its straight close taken as that curve:
//                          the point test of the whole outline (isUnderKRVPoint);
//   Always                 whatever the flags: the orientation (isClockwiseWithAnchors).
enum class KRVSegmentClosing { SmoothEnd, SmoothEndOrClosedPath, Always };

// One segment of an anchor list: from the anchor at startIndex to the one at endIndex (the
// next one, or the first for the closing segment). The anchors belong to the list.
struct KRVAnchorSegment {
    unsigned long startIndex = 0;
    unsigned long endIndex = 0;
    const KRVAnchor* start = nullptr;
    const KRVAnchor* end = nullptr;

    // The curve: the start's point and control 2, the end's control 1 and point.
    KRVBezierSegment points() const { return pointsOf(*start, *end); }
    static KRVBezierSegment pointsOf(const KRVAnchor& start, const KRVAnchor& end)
    {
        return {start.curveToPoint(), start.control2Point(), end.control1Point(),
                end.curveToPoint()};
    }
};

class KRVCurves : public KRVOutline {
    PF_KEY_VALUE_CODING
public:
    KRVCurves();
    ~KRVCurves() override;

    // A new outline with copies of the anchors, the closing flags and the stroke attributes
    // (the same colour and items); no shape, an empty selection, no cached path.
    virtual std::shared_ptr<KRVCurves> copy() const;

    const KRVAnchorArray& curves() const { return m_curves; }
    // Undoable; nothing happens when the array holds the same anchor objects in the same
    // order as the stored one.
    void setCurves(KRVAnchorArray anchors);
    unsigned long count() const { return m_curves.size(); }
    // count - 1; KRVNotFound for an empty outline.
    unsigned long lastIndex() const;
    // nullptr when the index is not below count (KRVNotFound included).
    std::shared_ptr<KRVAnchor> anchorAtIndex(unsigned long index) const;
    // The first anchor equal to the argument by KRVAnchor::isEqual, not necessarily the same
    // object; KRVNotFound when none.
    unsigned long indexOfAnchor(const KRVAnchor& anchor) const;
    // The anchor after (before) the one found by indexOfAnchor, wrapping around whether or
    // not the outline is closed; nullptr when it is not found.
    std::shared_ptr<KRVAnchor> nextAtAnchor(const KRVAnchor& anchor) const;
    std::shared_ptr<KRVAnchor> beforeAtAnchor(const KRVAnchor& anchor) const;

    // The segments under a closing rule: count - 1, plus the closing segment when the rule
    // takes it; none for an empty list. Segment i (below segmentCount) runs from anchor i to
    // anchor i + 1, the last one of a closing walk from the last anchor to the first.
    unsigned long segmentCount(KRVSegmentClosing closing) const;
    KRVAnchorSegment segmentAt(unsigned long i) const;

    // Plain flags: no undo, no refresh, the cache kept.
    bool isPathClosed() const { return m_isPathClosed; }
    void setIsPathClosed(bool closed) { m_isPathClosed = closed; }
    bool isSmoothEnd() const { return m_isSmoothEnd; }
    void setIsSmoothEnd(bool smoothEnd) { m_isSmoothEnd = smoothEnd; }
    // One SXF composite-curve element (KRVCurvesSXFExport.cpp): the control polygon, each
    // point moved by the shape's export offset; the head of a curve piece in the list's own
    // stroke attributes (SXFSetElementHead). Closed by a curve or by a
    // straight segment (written as a cubic with its control points at the thirds), the chain
    // is closed and ends on the first point. False, nothing filled, for fewer than two anchors.
    bool archiveCompositeCurveElementToSXFStruct(Spline_StructDF& record,
                                                 KRVGeneralManager& general) const;
    // The same flag as an edit of the user's: undoable, the path cache dropped.
    void setIsSmoothEndUndoably(bool smoothEnd);
    // A mark kept for the spline editor; nothing here reads it.
    bool isInvertSelected() const { return m_isInvertSelected; }
    void setIsInvertSelected(bool inverted) { m_isInvertSelected = inverted; }

    // The path cache: bezierPath fills it, clearCacheValue drops it.
    const std::optional<pf::BezierPath>& curvePath() const { return m_curvePath; }
    void setCurvePath(std::optional<pf::BezierPath> path) { m_curvePath = std::move(path); }
    void clearCacheValue() { m_curvePath.reset(); }

    // Undoable edits of the anchor list. Indexes out of range change nothing and register
    // nothing. The removals answer the count after the call.
    void insertAnchor(const std::shared_ptr<KRVAnchor>& anchor, unsigned long index);
    void appendAnchor(const std::shared_ptr<KRVAnchor>& anchor);
    // Scripting (KRVCurvesScripting.cpp). The anchor coordinate lists: the first anchor's point
    // and control 2, then control 1, point and control 2 of each further anchor, the last
    // one's without control 2 (3n - 2 numbers for n anchors, 2 for one); closed with a curve,
    // the last anchor's control 2 and the first's control 1 and point follow (3n + 1).
    // Reading appends each anchor undoably and sets no closing flag; lists of different
    // lengths, or of a length other than 0, 2, 3k - 2 or 3k + 1 (k >= 2), set -10008 on the
    // running command, append nothing and answer false.
    bool setScriptingAnchorsFromxCoordinate(const QVariantList& xs, const QVariantList& ys);
    // The x list (flag set) or the y list.
    QVariantList coordinatesAtX(bool x) const;
    unsigned long removeAnchorAtIndex(unsigned long index);
    unsigned long removeAnchor(const KRVAnchor& anchor);
    // Highest index first, so the lower ones stay valid.
    unsigned long removeAnchorWithIndexSet(const pf::IndexSet& indexes);
    // The anchor and both its control points.
    void moveAnchorAtIndex(unsigned long index, KRVSize d);
    void moveAnchorWithIndexSet(const pf::IndexSet& indexes, KRVSize d);
    // The point moves to p, the control points follow (two names for one edit).
    void replaceAnchorAtIndex(unsigned long index, KRVPoint p);
    void anchorAtIndexMoveToPoint(unsigned long index, KRVPoint p);
    // KRVAnchor::moveControlToPoint of the anchor at index. The inverse restores both
    // control points as they were (z included), so undoing a drag that turned or mirrored
    // the other handle restores it too.
    void anchorAtIndexMoveControlToPoint(unsigned long index, KRVPoint p, unsigned long control,
                                         bool reflect);
    // Runs the change on the anchor at the index; the inverse puts back both control points
    // and the break flag as they were, whatever the change did to them. Nothing for an index
    // out of range.
    void changeAnchorAtIndex(unsigned long index, const std::function<void(KRVAnchor&)>& change);

    // Edits without undo and without refresh: the caller registers and refreshes.
    void removeAllAnchors() { m_curves.clear(); }
    void offsetByX(double dx, double dy);
    void usingTransform(const pf::AffineTransform& transform);
    // Runs the outline backwards: the order of the anchors and each one's control points.
    void invertAnchors();
    // Removes each anchor whose point lies within 0.01 of the previous one's (and, on an
    // outline closed by isPathClosed, a last anchor on the first), through the undoable
    // removal. An outline of one anchor keeps it.
    void removeSameAnchor();
    // The first i whose point equals that of anchor i+1, else count - 1 when the last point
    // equals the first, else KRVNotFound.
    unsigned long checkTheEqualAnchor() const;
    // Moves the anchors whose points lie in r by d: 0 when r holds the whole outline
    // (nothing moves: the caller moves the shape), 1 when some moved, 2 when none did.
    unsigned long moveElementBySize(KRVSize d, KRVRect r);
    // The same; moved receives the indexes of the anchors that moved (none for 0 and 2), so
    // that the caller can register the move of exactly those as its inverse.
    unsigned long moveElementBySize(KRVSize d, KRVRect r, pf::IndexSet& moved);

    // Adds every anchor whose point lies in r (edges included); true when one did.
    bool selectedIndexesWithRect(KRVRect r);
    // The lowest index whose point lies in the square of side range about p; KRVNotFound.
    unsigned long selectedIndexAtPoint(KRVPoint p, double range) const;

    // One square handle on every anchor point in the current graphics context, in the look
    // the shape's section item gives for the view and the shape; a selected anchor is filled
    // with the stroke colour, the others with the fill colour, each framed in the stroke
    // colour. Nothing without a shape in a section.
    void drawEditHandlesInView(const KRVDrawingView* view, const KRVShape* shape) const;

    // Path and measures.

    // Move to anchor 0, a curve to each further anchor, then the closing curve (isSmoothEnd)
    // or a straight close (isPathClosed); none for an empty outline. Cached.
    std::optional<pf::BezierPath> bezierPath() const;
    // The tight bounds of the path (curve extrema, not control points); the zero rect when
    // empty. Origin z 0.
    KRVRect KRVBounds() const;
    // The box of the path's points and control points; with one anchor also its control 1.
    KRVRect KRVControlPointBounds() const;
    // The segments with 40 chords each; the closing curve only with isSmoothEnd.
    double lengthOfCurves() const;
    // The segment from a1 to a2 measured with n chords (t = i / n in single precision).
    static double lengthFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n);
    // The area closed by the closing curve (isSmoothEnd) or else by a straight line, whether
    // or not isPathClosed is set; never negative, 0 below two anchors.
    double areaOfCurves() const;
    // Twice the signed area between the segment's n chords and the x axis.
    static double areaFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n);
    bool isClockwise() const;
    // Clockwise with y up, for any anchor list taken as closed by a curve segment.
    static bool isClockwiseWithAnchors(const KRVAnchorArray& anchors);
    // Non-zero containment in the path, an open outline taken as closed by a straight line.
    bool isContainsPoint(KRVPoint p) const;
    // Every anchor point of other contained (true for an empty other).
    bool isContainsCurves(const KRVCurves& other) const;

    // Hit testing, element records, snapping and crossings. The tests sample the segments
    // into chords afresh on every call; tolerances come in outline units.

    // The point at t of the segment (z 0); KRVNoPoint for t outside [0, 1].
    static KRVPoint elementPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t);
    // Whether p lies within range of the segment sampled by t += step from 0 while t < 1;
    // with step 0.1 the sum stays just below 1, so an eleventh chord ending past the end
    // anchor is tested. On a hit the parameter at the chord's start goes into ratio. A step
    // below 1e-6 (a million chords), or not a number, finds nothing.
    static bool curveUnderPoint(KRVPoint p, const KRVAnchor& a1, const KRVAnchor& a2, double range,
                                double step, double& ratio);
    // The segments with step 0.1, then the closing segment with isSmoothEnd or isPathClosed.
    bool isUnderKRVPoint(KRVPoint p, double range) const;
    // The segments with the given step, the closing one only with isSmoothEnd; on a hit the
    // record (when given) receives startOPoint and endOPoint (the anchors), startIndex,
    // endIndex, shapeType 8, ratio (a float) and subObject (this outline).
    bool isElementUnderKRVPoint(KRVPoint p, double range, double step, QVariantMap* record) const;
    // A segment whose chords cross an edge of r; the closing one only with isSmoothEnd.
    bool isElementOverRect(KRVRect r) const;
    // Chords at the floats nearest 0.1 … 0.9, then to the end anchor; a segment wholly
    // inside r is not over it.
    static bool curveOverRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2);
    // Appends the anchors whose points lie in r, in index order; true when one did.
    bool isElementInRect(KRVRect r, KRVAnchorArray& anchors) const;

    // The point (with its z) of the first anchor in r; KRVNoPoint.
    KRVPoint anchorSnapInRect(KRVRect r) const;
    // The t = 0.5 point of the first segment whose middle lies in r (the closing one only
    // with isSmoothEnd); KRVNoPoint.
    KRVPoint middleSnapInRect(KRVRect r) const;
    // The first segment near the centre of r (range half r's width, step 0.05): its index
    // (count - 1 for the closing curve, tried only with isSmoothEnd), its four points and the
    // parameter; KRVNotFound, points and t untouched, when none.
    unsigned long snappedPointAtRect(KRVRect r, std::array<KRVPoint, 4>& points, double& t) const;
    // The box of the segment's four points and r overlap or touch.
    static bool isContainInRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2);
    // The first straight segment near the centre of r: its end points, and KRVNotFound when
    // there is none (any other answer means found).
    unsigned long highlightedPointAtRect(KRVRect r, std::array<KRVPoint, 2>& points) const;
    // Inner control points on their anchors, or on the chord's line within 0.2 degrees. The
    // scale plays no part in the decision.
    static bool isStraightFrom(const KRVAnchor& a1, const KRVAnchor& a2, double scale);

    // Whether the chord between the curve points at t0 and t1 meets the segment se
    // (touching counts).
    static bool hasCrossFramAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0, double t1,
                                   const std::array<KRVPoint, 2>& se);
    // A crossing of the segment se with the curve inside [t0, t1], by bisection down to
    // parameter intervals below 0.01; KRVNoPoint.
    static KRVPoint crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0,
                                         double t1, const std::array<KRVPoint, 2>& se);
    // The first crossing in the quarters [0, 0.25] … [0.75, 1]; KRVNoPoint.
    static KRVPoint crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, KRVPoint s,
                                         KRVPoint e);

    // Smoothing and division: the anchors change in place without refreshing the shape.

    // Gives the corner anchor at index handles from its neighbours (the closing neighbours
    // only with isSmoothEnd); an anchor with handles, an index out of range and an outline
    // of one anchor are left alone. Registers no undo.
    void makeCurveAtIndex(unsigned long index);
    // Handles of the corner anchor a along the perpendicular of the bisector of the
    // directions to front and back (KRVNoPoint: no such neighbour), each a tenth of the
    // distance to its neighbour.
    static void makeCurveAtAnchor(KRVAnchor& a, KRVPoint front, KRVPoint back);
    // Splits the segment a1 → a2 at t by de Casteljau: a1's control 2 and a2's control 1
    // shorten and the new middle anchor, which the caller inserts, is returned; nullptr for
    // a missing anchor or t (in single precision) at 0 or 1 or outside. The old handles of
    // a1 and a2 are registered for undo, so that undoing the insertion in the same undo
    // group restores the segment.
    std::shared_ptr<KRVAnchor> divideAnchorBetween(const std::shared_ptr<KRVAnchor>& a1,
                                                   const std::shared_ptr<KRVAnchor>& a2, double t);

    // Offset. The offset outline is a new anchor list in the caller's array; the overlap
    // removal then works on that list. Neither changes the receiver.

    // Appends the anchors of the outline offset at the manager's distance and side, with
    // corner pieces of the manager's corner type (an unknown type joins as a bevel); inner
    // corners are bridged by a bevel, recorded in the manager and marked isCross on their
    // anchor. Pieces without length are passed over; an outline of fewer than two anchors,
    // or a distance that is no number, gives nothing. A scale that is no positive number
    // counts as 1. Always true.
    bool offsetCurvesWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors) const;
    // Offsets the piece in piece[0 … 3] (the buffer is split in place, halves in 0 … 3 and
    // 3 … 6) and appends it, with the corner before it, to the flat point list: the first
    // point, then control 1, control 2 and end point of every further cubic. A piece is split
    // at most twelve levels deep: where it turns back on itself no fit ever comes close.
    void offsetCurvesWithManager(KRVOffsetManager& manager, std::vector<KRVPoint>& points,
                                 std::span<KRVPoint, 7> piece) const;
    // Joins the flat list's end (start) to the next offset piece (end) around the outline's
    // point center; nextPiece is the next piece's four points, which the corner may move, or
    // nullptr for the closing corner, which may move the list's first piece instead.
    void makeCornerWithManager(KRVOffsetManager& manager, KRVPoint center, KRVPoint start,
                               KRVPoint end, KRVPoint* nextPiece,
                               std::vector<KRVPoint>& points) const;
    // Whether p lies left of the nearest chord of the open outline (five per piece, the
    // closing piece never taken), or on its line beyond its end. False below two anchors.
    bool isLeftSideThePoint(KRVPoint p) const;

    // The clean-up after an offset: the inner-corner pass, then for a closed outline the
    // walk that keeps the outer loop in anchors and hands the loops of the kept orientation
    // to insides. False only when that second stage fails (fewer than two anchors, or walks
    // that do not use up the anchors). Null entries of anchors are dropped first; chords
    // that are not finite cross nothing.
    bool handleOverlappedAreaWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors,
                                         std::vector<KRVAnchorArray>& insides) const;
    // The second stage: -2 below two anchors, -1 when the walks gave up or one would never
    // have come back to its start (anchors and insides unchanged), 0 when nothing crosses
    // (an inner line of the source's orientation is then appended to insides, its anchors
    // shared with anchors), otherwise the number of entries in insides.
    long makeOverlappedAreaWithManager(KRVOffsetManager& manager, KRVAnchorArray& anchors,
                                       std::vector<KRVAnchorArray>& insides) const;
    // One walk from the chord lines[start]: out receives copies of the anchors of the loop
    // it traces and the anchors made at its turns; used gains the positions in anchors it
    // took. Whether the loop has the orientation the caller keeps. False also for a start out
    // of range and for crossing entries that would send the walk round a circle without its
    // start chord (it stops after as many steps as there are lines and crossing entries).
    bool searchOverlappedAreaWithManager(KRVOffsetManager& manager, const KRVAnchorArray& anchors,
                                         const std::vector<std::shared_ptr<KRVSETLine>>& lines,
                                         KRVAnchorArray& out, pf::IndexSet& used,
                                         unsigned long start) const;
    // Joins the piece a → aNext and the piece b → bNext at their crossing through n (a's
    // control 2, n and bNext's control 1 change); answers the anchor that n replaces when the
    // pieces only meet near their ends (n then merges the nearest pair of end anchors), else
    // nullptr. nullptr, nothing changed, for a missing anchor.
    static std::shared_ptr<KRVAnchor> reformAnchorForCrossFirstAnchor(
        const std::shared_ptr<KRVAnchor>& a, const std::shared_ptr<KRVAnchor>& aNext,
        const std::shared_ptr<KRVAnchor>& b, const std::shared_ptr<KRVAnchor>& bNext,
        const std::shared_ptr<KRVAnchor>& n);

    // Stored forms.

    // Seven items: the anchor texts, isPathClosed, isSmoothEnd, the colour's position, the
    // line width code, the dash code (each or the not-found marker), canDrawStroke.
    QVariantList curvesValueWithGeneral(const KRVGeneralManager& general) const;
    // Appends the anchors of such a form (registering no undo) and takes its flags and
    // stroke attributes directly. A form of fewer than seven items or with an item of the
    // wrong kind changes nothing and answers false with an error.
    bool setCurvesValue(const QVariantList& value, const KRVGeneralManager& general,
                        QString& error);

    QString classNameForCoder() const override { return QStringLiteral("KRVCurves"); }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override;
    void initWithCoder(pf::KeyedUnarchiver& coder) override;
    // KRVCurves and KRVAnchor, for a keyed reader's allow-list.
    static void addCodingClasses(pf::CodingClasses& classes);

private:
    static unsigned long segmentCountOf(const KRVAnchorArray& anchors, bool closes);
    static KRVAnchorSegment segmentOf(const KRVAnchorArray& anchors, unsigned long i);

    // Both control points of the anchor at once, undoable.
    void setControlPointsOfAnchor(const std::shared_ptr<KRVAnchor>& anchor, KRVPoint control1,
                                  KRVPoint control2);
    // Both control points and the break flag of the anchor at once, undoable.
    void setHandlesOfAnchor(const std::shared_ptr<KRVAnchor>& anchor, KRVPoint control1,
                            KRVPoint control2, bool isBreak);

    KRVAnchorArray m_curves;
    bool m_isPathClosed = false;
    bool m_isSmoothEnd = false;
    bool m_isInvertSelected = false;
    mutable std::optional<pf::BezierPath> m_curvePath;
};
