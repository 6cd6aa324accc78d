/*
 * Keeps an outline as an ordered list of shared anchors and answers questions about its path,
 * bounds, length, area, hits and snaps. The geometric queries walk the segments through
 * segmentCount and segmentAt, which settle whether the last anchor is joined to the first by a
 * curve. Undoable edits register their inverse first, then change the list or an anchor; most
 * inverses call the same method with the old values, which in turn registers the redo. The path is
 * built on demand and held in m_curvePath. Two stored forms exist, a positional list and a keyed
 * archive.
 */
#include "curves/KRVCurves.h"

#include "curves/KRVAnchorText.h"
#include "curves/KRVElementRecord.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVQtConversions.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"
#include "resources/KRVArchiveValues.h"

#include <algorithm>
#include <cmath>

namespace {

const QString curvesKey = QStringLiteral("curves");
const QString closedPathKey = QStringLiteral("curves_closedPath");
const QString smoothEndKey = QStringLiteral("curves_smoothEnd");
// The prefix of the stroke attribute keys of the keyed form.
const QString keyPrefix = QStringLiteral("curves_");
// Follows "an " in the decoding message and is handed to the stroke decoding for its own.
const QString what = QStringLiteral("anchor list");

// Anchor texts, closed path, smooth end, stroke colour, line width, dash and can-draw-stroke, in
// that order. curvesValueWithGeneral writes by position and setCurvesValue reads by position, so
// the three must change together.
constexpr int valueFormCount = 7;
// Chords per segment of the length, the area and the straight closing line.
constexpr unsigned long measureChords = 40;

bool isNoPoint(KRVPoint p)
{
    return KRVEqualPoints(p, KRVNoPoint);
}

// Tells whether the curve from the last anchor back to the first counts as a segment. isPathClosed
// alone means a straight closing line, which is why it counts in just one of the modes.
bool closesBy(KRVSegmentClosing closing, bool isSmoothEnd, bool isPathClosed)
{
    switch (closing) {
    case KRVSegmentClosing::SmoothEnd:
        return isSmoothEnd;
    case KRVSegmentClosing::SmoothEndOrClosedPath:
        return isSmoothEnd || isPathClosed;
    case KRVSegmentClosing::Always:
        return true;
    }
    return false;
}

// Cross products along three chords of the segment, cut near its thirds. Summed round a closed
// ring they give twice the signed area of that polygon. This rough cut serves for the sign;
// areaOfCurves uses measureChords.
double orientationTerm(const KRVBezierSegment& s)
{
    const KRVPoint p0 = s[0], p1 = KRVCurvePointAtParameter(s, 0.33),
                   p2 = KRVCurvePointAtParameter(s, 0.66), p3 = s[3];
    return (p0.x * p1.y - p1.x * p0.y) + (p1.x * p2.y - p2.x * p1.y) + (p2.x * p3.y - p3.x * p2.y);
}

} // namespace

const pf::PropertyTable& KRVCurves::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<KRVCurves>(KRVOutline::staticPropertyTable())
            .property("isPathClosed", &KRVCurves::isPathClosed, &KRVCurves::setIsPathClosed)
            .property("isSmoothEnd", &KRVCurves::isSmoothEnd, &KRVCurves::setIsSmoothEnd)
            .property("isInvertSelected", &KRVCurves::isInvertSelected,
                      &KRVCurves::setIsInvertSelected)
            .readOnly("count", &KRVCurves::count);
    return table;
}

KRVCurves::KRVCurves() = default;
KRVCurves::~KRVCurves() = default;

// The anchors are copied one by one, so edits to either outline leave the other alone.
// isInvertSelected is not passed on.
std::shared_ptr<KRVCurves> KRVCurves::copy() const
{
    auto copy = std::make_shared<KRVCurves>();
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        copy->appendAnchor(anchor->copy());
    copy->setIsPathClosed(m_isPathClosed);
    copy->setIsSmoothEnd(m_isSmoothEnd);
    copyStrokeAttributesTo(*copy);
    return copy;
}

void KRVCurves::setCurves(KRVAnchorArray anchors)
{
    // This compares the shared pointers, not the coordinates: the same anchors in the same order
    // make no undo step.
    if (anchors == m_curves)
        return;
    // The old list holds pointers, not copies, so this step restores which anchors there are and
    // their order, not changes made within an anchor.
    registerInverse(*this, [old = m_curves](KRVCurves& c) { c.setCurves(old); });
    m_curves = std::move(anchors);
    refreshBoundsWhileUndoing();
}

unsigned long KRVCurves::lastIndex() const
{
    // An empty list has to be caught, as size() - 1 would wrap.
    return m_curves.empty() ? KRVNotFound : m_curves.size() - 1;
}

unsigned long KRVCurves::segmentCountOf(const KRVAnchorArray& anchors, bool closes)
{
    if (anchors.empty())
        return 0;
    // Four anchors make three segments, or four when the end is joined by a curve. A single anchor
    // with a closing curve makes one segment, from itself to itself.
    return anchors.size() - 1 + (closes ? 1 : 0);
}

KRVAnchorSegment KRVCurves::segmentOf(const KRVAnchorArray& anchors, unsigned long i)
{
    // The anchor after the last is the first: with three anchors, i = 2 runs from 2 to 0. i must
    // be below the size. The segment holds plain pointers, good as long as the array keeps its
    // anchors.
    const unsigned long end = i + 1 < anchors.size() ? i + 1 : 0;
    return {i, end, anchors[i].get(), anchors[end].get()};
}

unsigned long KRVCurves::segmentCount(KRVSegmentClosing closing) const
{
    return segmentCountOf(m_curves, closesBy(closing, m_isSmoothEnd, m_isPathClosed));
}

KRVAnchorSegment KRVCurves::segmentAt(unsigned long i) const
{
    return segmentOf(m_curves, i);
}

std::shared_ptr<KRVAnchor> KRVCurves::anchorAtIndex(unsigned long index) const
{
    return index < m_curves.size() ? m_curves[index] : nullptr;
}

unsigned long KRVCurves::indexOfAnchor(const KRVAnchor& anchor) const
{
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        // Compared by value, and the first match wins. nextAtAnchor, beforeAtAnchor and
        // removeAnchor inherit this: given the second of two equal anchors, they work on the
        // first.
        if (m_curves[i]->isEqual(anchor))
            return i;
    }
    return KRVNotFound;
}

std::shared_ptr<KRVAnchor> KRVCurves::nextAtAnchor(const KRVAnchor& anchor) const
{
    const unsigned long i = indexOfAnchor(anchor);
    if (i == KRVNotFound)
        return nullptr;
    // The walk wraps from the last anchor to the first in an open outline too.
    return i == lastIndex() ? m_curves.front() : m_curves[i + 1];
}

std::shared_ptr<KRVAnchor> KRVCurves::beforeAtAnchor(const KRVAnchor& anchor) const
{
    const unsigned long i = indexOfAnchor(anchor);
    // Index 0 was found, so the list is not empty and back() is valid. KRVNotFound has to be ruled
    // out before the subtraction below.
    if (i == 0)
        return m_curves.back();
    if (i == KRVNotFound)
        return nullptr;
    return m_curves[i - 1];
}

void KRVCurves::insertAnchor(const std::shared_ptr<KRVAnchor>& anchor, unsigned long index)
{
    // An index equal to the size is allowed and appends.
    if (!anchor || index == KRVNotFound || index > m_curves.size())
        return;
    // The index is enough: undo runs backwards, so by then the list is again as it was right after
    // this insertion.
    registerInverse(*this, [index](KRVCurves& c) { c.removeAnchorAtIndex(index); });
    m_curves.insert(m_curves.begin() + std::ptrdiff_t(index), anchor);
    refreshBoundsWhileUndoing();
}

void KRVCurves::appendAnchor(const std::shared_ptr<KRVAnchor>& anchor)
{
    insertAnchor(anchor, m_curves.size());
}

unsigned long KRVCurves::removeAnchorAtIndex(unsigned long index)
{
    // The answer is the number of anchors left, here the unchanged one.
    if (index >= m_curves.size())
        return m_curves.size();
    // The capture keeps the removed anchor alive, and undo puts back that same object. Inverses of
    // earlier edits that hold the anchor by pointer therefore still reach the right one.
    registerInverse(*this, [removed = m_curves[index], index](KRVCurves& c) {
        c.insertAnchor(removed, index);
    });
    m_curves.erase(m_curves.begin() + std::ptrdiff_t(index));
    refreshBoundsWhileUndoing();
    return m_curves.size();
}

unsigned long KRVCurves::removeAnchor(const KRVAnchor& anchor)
{
    const unsigned long index = indexOfAnchor(anchor);
    if (index == KRVNotFound)
        return m_curves.size();
    return removeAnchorAtIndex(index);
}

// Working downwards keeps the indexes still to come valid: for 1 and 3, anchor 3 goes first and 1
// still means the same anchor. Each removal registers its own inverse.
unsigned long KRVCurves::removeAnchorWithIndexSet(const pf::IndexSet& indexes)
{
    // From the last index that exists: a range may reach far past the end.
    for (unsigned long i = indexes.indexLessThanIndex(m_curves.size()); i != pf::NotFound;
         i = indexes.indexLessThanIndex(i))
        removeAnchorAtIndex(i);
    return m_curves.size();
}

void KRVCurves::moveAnchorAtIndex(unsigned long index, KRVSize d)
{
    if (index >= m_curves.size())
        return;
    // Undo is the opposite shift, found by index. It needs no saved points, because moveBySize
    // shifts the point and both control points alike.
    registerInverse(*this, [index, d](KRVCurves& c) {
        c.moveAnchorAtIndex(index, {-d.width, -d.height});
    });
    m_curves[index]->moveBySize(d);
    refreshBoundsWhileUndoing();
}

void KRVCurves::moveAnchorWithIndexSet(const pf::IndexSet& indexes, KRVSize d)
{
    // Ranges exclude their end, and the end is cut to the number of anchors, so a range reaching
    // past the list is harmless.
    for (const auto& [first, end] : indexes.ranges()) {
        for (unsigned long i = first; i < std::min<unsigned long>(end, m_curves.size()); ++i)
            moveAnchorAtIndex(i, d);
    }
}

void KRVCurves::replaceAnchorAtIndex(unsigned long index, KRVPoint p)
{
    if (index >= m_curves.size())
        return;
    // The old point alone is enough: moveToPoint shifts the control points by the same difference,
    // so moving back returns them too.
    registerInverse(*this, [index, old = m_curves[index]->curveToPoint()](KRVCurves& c) {
        c.replaceAnchorAtIndex(index, old);
    });
    m_curves[index]->moveToPoint(p);
    refreshBoundsWhileUndoing();
}

void KRVCurves::anchorAtIndexMoveToPoint(unsigned long index, KRVPoint p)
{
    replaceAnchorAtIndex(index, p);
}

void KRVCurves::anchorAtIndexMoveControlToPoint(unsigned long index, KRVPoint p,
                                                unsigned long control, bool reflect)
{
    const std::shared_ptr<KRVAnchor> anchor = anchorAtIndex(index);
    if (!anchor)
        return;
    // Re-running the move with the old position of one control point cannot restore the
    // other one (a reflected drag leaves control 1 mirrored, a drag of a handle whose twin
    // was not opposite turns the twin): the inverse puts both back.
    registerInverse(*this, [anchor, control1 = anchor->control1Point(),
                            control2 = anchor->control2Point()](KRVCurves& c) {
        c.setControlPointsOfAnchor(anchor, control1, control2);
    });
    // Any control number other than 1 means control 2.
    anchor->moveControlToPoint(p, control == 1 ? 1 : 2, reflect);
    refreshBoundsWhileUndoing();
}

// Sets both control points as one undoable step. The anchor must not be null. It is held by
// pointer rather than by index, so insertions and removals in the same undo group do not mislead
// the inverse.
void KRVCurves::setControlPointsOfAnchor(const std::shared_ptr<KRVAnchor>& anchor,
                                         KRVPoint control1, KRVPoint control2)
{
    registerInverse(*this, [anchor, old1 = anchor->control1Point(), old2 = anchor->control2Point()](
                               KRVCurves& c) { c.setControlPointsOfAnchor(anchor, old1, old2); });
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    refreshBoundsWhileUndoing();
}

// Runs change on one anchor as an undoable step. The inverse saves the control points and isBreak
// but not the curve point, so change must leave that point where it is, or undo will not bring it
// back.
void KRVCurves::changeAnchorAtIndex(unsigned long index,
                                    const std::function<void(KRVAnchor&)>& change)
{
    const std::shared_ptr<KRVAnchor> anchor = anchorAtIndex(index);
    if (!anchor)
        return;
    registerInverse(*this,
                    [anchor, control1 = anchor->control1Point(), control2 = anchor->control2Point(),
                     isBreak = anchor->isBreak()](KRVCurves& c) {
                        c.setHandlesOfAnchor(anchor, control1, control2, isBreak);
                    });
    change(*anchor);
    // The anchor reports nothing about its changes, and bezierPath goes on answering a path it has
    // kept, so values derived from the old handles are dropped here.
    clearCacheValue();
}

void KRVCurves::setHandlesOfAnchor(const std::shared_ptr<KRVAnchor>& anchor, KRVPoint control1,
                                   KRVPoint control2, bool isBreak)
{
    // Works like setControlPointsOfAnchor with isBreak added, and registers itself again for redo.
    registerInverse(*this, [anchor, old1 = anchor->control1Point(), old2 = anchor->control2Point(),
                            oldBreak = anchor->isBreak()](KRVCurves& c) {
        c.setHandlesOfAnchor(anchor, old1, old2, oldBreak);
    });
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    anchor->setIsBreak(isBreak);
    clearCacheValue();
    refreshBoundsWhileUndoing();
}

void KRVCurves::setIsSmoothEndUndoably(bool smoothEnd)
{
    registerInverse(*this, [old = m_isSmoothEnd](KRVCurves& c) { c.setIsSmoothEndUndoably(old); });
    m_isSmoothEnd = smoothEnd;
    // The flag decides whether the closing curve is a segment, so a path built before the change
    // has one segment too many or too few.
    clearCacheValue();
    refreshBoundsWhileUndoing();
}

// Registers no inverse, unlike moveAnchorWithIndexSet; a caller that wants undo has to arrange it.
void KRVCurves::offsetByX(double dx, double dy)
{
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        anchor->moveBySize({dx, dy});
}

void KRVCurves::usingTransform(const pf::AffineTransform& transform)
{
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        anchor->transformate(transform);
}

void KRVCurves::invertAnchors()
{
    if (m_curves.size() < 2)
        return;
    // The order alone is not enough: a segment from A to B uses A's control 2 and B's control 1.
    // Run from B to A it needs them in the opposite roles, so each anchor swaps its pair.
    std::reverse(m_curves.begin(), m_curves.end());
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        anchor->reverse();
}

void KRVCurves::removeSameAnchor()
{
    if (m_curves.empty())
        return;
    // Taken once, before anything is removed. Walking from the end, a removal shifts only anchors
    // already looked at. For points A, A, B, B, index 3 goes, then 2 is compared with 1 and stays,
    // then 1 goes, leaving A, B. The earlier anchor of a pair is the one kept.
    const unsigned long last = lastIndex();
    for (unsigned long k = 0; k < last; ++k) {
        if (m_curves[last - k]->isEqualCurveToPoint(*m_curves[last - k - 1]))
            removeAnchorAtIndex(last - k);
    }
    // A single anchor is no repeat of itself.
    if (m_isPathClosed && m_curves.size() > 1 &&
        m_curves.front()->isEqualCurveToPoint(*m_curves.back()))
        removeAnchorAtIndex(lastIndex());
}

// Answers the first anchor whose successor has the same point, the last anchor being compared with
// the first whether or not the outline is closed. KRVEqualPoints is stricter than
// removeSameAnchor: points 0.005 apart are removed there but not reported here.
unsigned long KRVCurves::checkTheEqualAnchor() const
{
    if (m_curves.empty())
        return KRVNotFound;
    for (std::size_t i = 0; i + 1 < m_curves.size(); ++i) {
        if (KRVEqualPoints(m_curves[i]->curveToPoint(), m_curves[i + 1]->curveToPoint()))
            return i;
    }
    if (KRVEqualPoints(m_curves.back()->curveToPoint(), m_curves.front()->curveToPoint()))
        return m_curves.size() - 1;
    return KRVNotFound;
}

unsigned long KRVCurves::moveElementBySize(KRVSize d, KRVRect r)
{
    pf::IndexSet moved;
    return moveElementBySize(d, r, moved);
}

// Answers 0 with nothing moved when r covers the whole outline, 1 when some anchors moved and 2
// when none lay in r. No inverse is registered; moved names the shifted anchors for the caller.
unsigned long KRVCurves::moveElementBySize(KRVSize d, KRVRect r, pf::IndexSet& moved)
{
    moved.removeAllIndexes();
    if (KRVContainsRect(r, KRVBounds()))
        return 0;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        if (KRVPointInRect(m_curves[i]->curveToPoint(), r)) {
            m_curves[i]->moveBySize(d);
            moved.addIndex(i);
        }
    }
    return moved.isEmpty() ? 2 : 1;
}

// Adds to the selection without clearing it first. The answer is true for an anchor in r even if
// it was already selected.
bool KRVCurves::selectedIndexesWithRect(KRVRect r)
{
    bool found = false;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        if (KRVPointInRect(m_curves[i]->curveToPoint(), r)) {
            selectedIndexes().addIndex(i);
            found = true;
        }
    }
    return found;
}

unsigned long KRVCurves::selectedIndexAtPoint(KRVPoint p, double range) const
{
    // The first anchor in list order inside the square is answered, which need not be the nearest
    // one.
    const KRVRect square = KRVSquareRectAroundPoint(p, range);
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        if (KRVPointInRect(m_curves[i]->curveToPoint(), square))
            return i;
    }
    return KRVNotFound;
}

void KRVCurves::drawEditHandlesInView(const KRVDrawingView* view, const KRVShape* shape) const
{
    // Just the curve points are collected here, not the control points.
    std::vector<KRVPoint> points;
    points.reserve(m_curves.size());
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        points.push_back(anchor->curveToPoint());
    drawEditHandlesAtPoints(points, view, shape);
}

std::optional<pf::BezierPath> KRVCurves::bezierPath() const
{
    // A path kept from an earlier call is answered as it is, so a change to the anchors shows up
    // only after m_curvePath has been dropped.
    if (m_curvePath)
        return m_curvePath;
    if (m_curves.empty())
        return std::nullopt;
    pf::BezierPath path;
    path.moveToPoint(KRVQPointF(m_curves.front()->curveToPoint()));
    // A smooth end adds the curve from the last anchor to the first as one more segment.
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        const KRVAnchorSegment segment = segmentAt(i);
        path.curveToPoint(KRVQPointF(segment.end->curveToPoint()),
                          KRVQPointF(segment.start->control2Point()),
                          KRVQPointF(segment.end->control1Point()));
    }
    // Without a smooth end, a closed path gets its straight closing line here. With one, the last
    // curve has already come back to the start.
    if (!m_isSmoothEnd && m_isPathClosed)
        path.closePath();
    m_curvePath = std::move(path);
    return m_curvePath;
}

KRVRect KRVCurves::KRVBounds() const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    // An outline without anchors answers a default rect rather than failing.
    return path ? KRVRectFromQRectF(path->bounds()) : KRVRect();
}

KRVRect KRVCurves::KRVControlPointBounds() const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    if (!path)
        return KRVRect();
    const KRVRect bounds = KRVRectFromQRectF(path->controlPointBounds());
    // The path of a lone anchor without a smooth end is a bare starting point and holds no control
    // point, so control 1 is joined in separately.
    if (m_curves.size() == 1)
        return KRVUnionRectAndPoint(bounds, m_curves.front()->control1Point());
    return bounds;
}

double KRVCurves::lengthFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n)
{
    return KRVCurveChordLength(KRVAnchorSegment::pointsOf(a1, a2), n);
}

// Adds up chords per segment. The straight line of a merely closed path is not counted: four
// corner anchors on a square of side 10 give 30, and 40 with a smooth end.
double KRVCurves::lengthOfCurves() const
{
    double sum = 0;
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i)
        sum += KRVCurveChordLength(segmentAt(i).points(), measureChords);
    return sum;
}

double KRVCurves::areaFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n)
{
    return KRVCurveChordArea(KRVAnchorSegment::pointsOf(a1, a2), n);
}

double KRVCurves::areaOfCurves() const
{
    if (m_curves.size() < 2)
        return 0;
    double sum = 0;
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i)
        sum += KRVCurveChordArea(segmentAt(i).points(), measureChords);
    // Without a closing curve the figure is closed by a straight line, isPathClosed or not.
    if (!m_isSmoothEnd)
        sum += KRVChordAreaTerm(m_curves.back()->curveToPoint(), m_curves.front()->curveToPoint());
    // The sum is twice the signed area. For the square (0, 0), (10, 0), (10, 10), (0, 10) it is
    // 200, so the answer is 100. Dropping the sign makes the direction irrelevant, but loops
    // running opposite ways within one outline still cancel each other.
    return std::abs(sum) * 0.5;
}

bool KRVCurves::isClockwise() const
{
    return isClockwiseWithAnchors(m_curves);
}

bool KRVCurves::isClockwiseWithAnchors(const KRVAnchorArray& anchors)
{
    double sum = 0;
    // The ring is closed by a curve whatever the outline's flags say, since an orientation needs a
    // closed figure.
    const unsigned long segments = segmentCountOf(anchors, true);
    for (unsigned long i = 0; i < segments; ++i)
        sum += orientationTerm(segmentOf(anchors, i).points());
    // Negative means clockwise where y points up. The square (0, 0), (10, 0), (10, 10), (0, 10)
    // gives +200 and so false; an empty list gives 0 and also false.
    return sum < 0;
}

bool KRVCurves::isContainsPoint(KRVPoint p) const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    return path && path->containsPoint(KRVQPointF(p));
}

bool KRVCurves::isContainsCurves(const KRVCurves& other) const
{
    // Tests the curve points alone, so a segment may still bulge outside between two of them. An
    // other outline without anchors counts as contained.
    return std::all_of(other.m_curves.begin(), other.m_curves.end(),
                       [this](const std::shared_ptr<KRVAnchor>& anchor) {
                           return isContainsPoint(anchor->curveToPoint());
                       });
}

KRVPoint KRVCurves::elementPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t)
{
    // Written as a negated test so that a NaN is refused as well.
    if (!(t >= 0 && t <= 1))
        return KRVNoPoint;
    return KRVCurvePointAtParameter(KRVAnchorSegment::pointsOf(a1, a2), t);
}

bool KRVCurves::curveUnderPoint(KRVPoint p, const KRVAnchor& a1, const KRVAnchor& a2, double range,
                                double step, double& ratio)
{
    return KRVCurveUnderPoint(KRVAnchorSegment::pointsOf(a1, a2), p, range, step, ratio);
}

bool KRVCurves::isUnderKRVPoint(KRVPoint p, double range) const
{
    double ratio = 0;
    // Here a closed path counts its closing segment even without a smooth end. It is tested as the
    // cubic through the end anchors' control points, which for corner anchors is the straight
    // line.
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEndOrClosedPath);
    for (unsigned long i = 0; i < segments; ++i) {
        if (KRVCurveUnderPoint(segmentAt(i).points(), p, range, 0.1, ratio))
            return true;
    }
    return false;
}

bool KRVCurves::isElementUnderKRVPoint(KRVPoint p, double range, double step,
                                       QVariantMap* record) const
{
    // A straight closing line is no segment in this walk, so a point on it finds nothing, unlike
    // in isUnderKRVPoint.
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        const KRVAnchorSegment segment = segmentAt(i);
        double ratio = 0;
        if (!KRVCurveUnderPoint(segment.points(), p, range, step, ratio))
            continue;
        // The record is optional and stays untouched when nothing is hit. The first segment hit in
        // order ends the search. On the closing segment the start index is the last anchor's and
        // the end index is 0. The outline must be owned by a shared_ptr, or weak_from_this()
        // yields a null sub-object.
        if (record) {
            (*record)[KRVElementStartPointKey] = pf::objectVariant(m_curves[segment.startIndex]);
            (*record)[KRVElementEndPointKey] = pf::objectVariant(m_curves[segment.endIndex]);
            (*record)[KRVElementStartIndexKey] = QVariant::fromValue(qint64(segment.startIndex));
            (*record)[KRVElementEndIndexKey] = QVariant::fromValue(qint64(segment.endIndex));
            (*record)[KRVElementShapeTypeKey] = KRVElementShapeTypeCurve;
            (*record)[KRVElementRatioKey] = static_cast<float>(ratio);
            (*record)[KRVElementSubObjectKey] =
                pf::objectVariant(std::static_pointer_cast<KRVCurves>(
                    std::const_pointer_cast<KRVOutline>(weak_from_this().lock())));
        }
        return true;
    }
    return false;
}

bool KRVCurves::isElementOverRect(KRVRect r) const
{
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        if (KRVCurveOverRect(segmentAt(i).points(), r))
            return true;
    }
    return false;
}

bool KRVCurves::curveOverRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2)
{
    return KRVCurveOverRect(KRVAnchorSegment::pointsOf(a1, a2), r);
}

bool KRVCurves::isElementInRect(KRVRect r, KRVAnchorArray& anchors) const
{
    bool found = false;
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves) {
        if (KRVPointInRect(anchor->curveToPoint(), r)) {
            // Found anchors are added behind what the caller's list already holds, and they are
            // the outline's own objects, not copies.
            anchors.push_back(anchor);
            found = true;
        }
    }
    return found;
}

KRVPoint KRVCurves::anchorSnapInRect(KRVRect r) const
{
    // The first anchor in list order wins, not the one nearest the centre of r.
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves) {
        if (KRVPointInRect(anchor->curveToPoint(), r))
            return anchor->curveToPoint();
    }
    return KRVNoPoint;
}

KRVPoint KRVCurves::middleSnapInRect(KRVRect r) const
{
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        // This is the point at parameter 0.5, not at half the length. With x values 0, 0, 0 and 8
        // for the four points it lies at x = 1, while the halfway mark is 4.
        const KRVPoint middle = KRVCurvePointAtParameter(segmentAt(i).points(), 0.5);
        if (KRVPointInRect(middle, r))
            return middle;
    }
    return KRVNoPoint;
}

unsigned long KRVCurves::snappedPointAtRect(KRVRect r, std::array<KRVPoint, 4>& points,
                                            double& t) const
{
    if (m_curves.size() < 2)
        return KRVNotFound;
    const KRVPoint centre =
        KRVMakePoint(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
    // Half the width is the reach in every direction, so r is best a square: 20 wide and 10 high
    // still gives 10.
    const double range = r.size.width * 0.5;
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        const KRVBezierSegment s = segmentAt(i).points();
        // A cubic never leaves the box round its four points, so a box clear of r rules the
        // segment out before the costlier search along the curve.
        if (KRVRectsOverlapOrTouch(KRVBoundsOfPoints(s.data(), 4), r) &&
            KRVCurveUnderPoint(s, centre, range, 0.05, t)) {
            points = s;
            return i;
        }
    }
    return KRVNotFound;
}

bool KRVCurves::isContainInRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2)
{
    const KRVBezierSegment s = KRVAnchorSegment::pointsOf(a1, a2);
    // Overlap or mere touching is enough, and the box is that of the control points. The answer
    // can therefore be true although the curve itself misses r.
    return KRVRectsOverlapOrTouch(KRVBoundsOfPoints(s.data(), 4), r);
}

unsigned long KRVCurves::highlightedPointAtRect(KRVRect r, std::array<KRVPoint, 2>& points) const
{
    // The section's scale would go to isStraightFrom, which does not use it.
    constexpr double scale = 1.0;
    const KRVPoint centre =
        KRVMakePoint(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
    const double range = r.size.width * 0.5;
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    for (unsigned long i = 0; i < segments; ++i) {
        const KRVAnchorSegment segment = segmentAt(i);
        double t = 0;
        // Curved segments are passed over, so just straight ones can be highlighted.
        if (isStraightFrom(*segment.start, *segment.end, scale) &&
            KRVCurveUnderPoint(segment.points(), centre, range, 0.1, t)) {
            // With four anchors, segment 0 answers 1, while both segment 2 and a closing segment
            // answer 3. The two points tell those apart.
            points = {segment.start->curveToPoint(), segment.end->curveToPoint()};
            // The closing segment answers the last anchor rather than the first.
            return std::max(segment.startIndex, segment.endIndex);
        }
    }
    return KRVNotFound;
}

bool KRVCurves::isStraightFrom(const KRVAnchor& a1, const KRVAnchor& a2, double)
{
    const KRVPoint p0 = a1.curveToPoint(), c1 = a1.control2Point();
    const KRVPoint c2 = a2.control1Point(), p3 = a2.curveToPoint();
    // Both handles resting on their own anchors make the segment straight without a look at any
    // angle. Otherwise each handle must lie along the line between the anchors within the
    // tolerance.
    if (KRVEqualPoints(c1, p0) && KRVEqualPoints(c2, p3))
        return true;
    return KRVPointOnLineWithinAngle(0.2, c1, p0, p3) && KRVPointOnLineWithinAngle(0.2, c2, p0, p3);
}

bool KRVCurves::hasCrossFramAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0, double t1,
                                   const std::array<KRVPoint, 2>& se)
{
    // The chord between the two parameters stands in for the curve, so a piece that bulges across
    // the line while its chord does not is missed. Short ranges keep this small.
    return KRVSegmentsIntersect(elementPointFromAnchor(a1, a2, t0),
                                elementPointFromAnchor(a1, a2, t1), se[0], se[1]);
}

KRVPoint KRVCurves::crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0,
                                         double t1, const std::array<KRVPoint, 2>& se)
{
    if (!hasCrossFramAnchor(a1, a2, t0, t1, se))
        return KRVNoPoint;
    // Halving from a range of 0.25 passes 0.125, 0.0625, 0.03125 and 0.015625 and stops at
    // 0.0078125. The middle of that last chord is the answer, so the result is an approximation.
    if (std::abs(t0 - t1) < 0.01)
        return KRVMidPoint(elementPointFromAnchor(a1, a2, t0), elementPointFromAnchor(a1, a2, t1));
    const double m = (t0 + t1) * 0.5;
    const KRVPoint first = crossPointFromAnchor(a1, a2, t0, m, se);
    // The earlier half is tried first, so the crossing with the lower parameter wins. If neither
    // half's chord meets the line, the answer is KRVNoPoint although the longer chord did.
    return isNoPoint(first) ? crossPointFromAnchor(a1, a2, m, t1, se) : first;
}

KRVPoint KRVCurves::crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, KRVPoint s,
                                         KRVPoint e)
{
    const std::array<KRVPoint, 2> se = {s, e};
    // Quarters find crossings that one chord from end to end would miss, as when a line cuts
    // through an arch above its feet. The quarters are exact in binary, so the last range ends at
    // exactly 1 and elementPointFromAnchor accepts it.
    for (double t0 : {0.0, 0.25, 0.5, 0.75}) {
        const KRVPoint cross = crossPointFromAnchor(a1, a2, t0, t0 + 0.25, se);
        if (!isNoPoint(cross))
            return cross;
    }
    return KRVNoPoint;
}

void KRVCurves::makeCurveAtIndex(unsigned long index)
{
    const std::size_t n = m_curves.size();
    // An outline of one anchor has no neighbours to take a direction from.
    if (index >= n || n < 2)
        return;
    // The neighbours are the ends of the segments that end and start at the anchor, as far
    // as the walk over the segments has them.
    const unsigned long segments = segmentCount(KRVSegmentClosing::SmoothEnd);
    // The segment ending at anchor 0 is the closing one, number n - 1. In an open outline of four
    // anchors there are three segments, so anchor 0 gets no front and anchor 3 no back, and each
    // receives a single handle.
    const unsigned long before = index > 0 ? index - 1 : n - 1;
    const KRVPoint front = before < segments ? segmentAt(before).start->curveToPoint() : KRVNoPoint;
    const KRVPoint back = index < segments ? segmentAt(index).end->curveToPoint() : KRVNoPoint;
    makeCurveAtAnchor(*m_curves[index], front, back);
}

void KRVCurves::makeCurveAtAnchor(KRVAnchor& a, KRVPoint front, KRVPoint back)
{
    // Handles that are already drawn out are left as they are.
    if (!a.isCorner())
        return;
    const KRVPoint p = a.curveToPoint();
    const bool hasFront = !isNoPoint(front), hasBack = !isNoPoint(back);
    if (!hasFront && !hasBack)
        return;
    if (!hasFront) {
        // A single neighbour draws the handle straight towards itself for a tenth of the distance:
        // from (0, 0) with back at (100, 0), control 2 goes to (10, 0). Control 1 stays on the
        // point.
        a.setControl2Point(KRVPointAtDistanceAndAngle(KRVDistanceBetweenPoints(p, back) / 10,
                                                      KRVAngleOfLine(p, back), p));
        return;
    }
    if (!hasBack) {
        a.setControl1Point(KRVPointAtDistanceAndAngle(KRVDistanceBetweenPoints(p, front) / 10,
                                                      KRVAngleOfLine(p, front), p));
        return;
    }
    const double angleFront = KRVAngleOfLine(p, front), angleBack = KRVAngleOfLine(p, back);
    const double distanceFront = KRVDistanceBetweenPoints(p, front) / 10;
    const double distanceBack = KRVDistanceBetweenPoints(p, back) / 10;
    // The plain average, possibly the outer bisector: its perpendicular is the same line.
    const double bisector = KRVNormalizeAngle((angleFront + angleBack) * 0.5);
    // The sign puts each handle on its own neighbour's side. Angles 180 for front and 0 for back
    // give bisector 90 and handles at 180 and 0. For 350 and 10 the average is 180, the outer
    // bisector, and the handles at 270 and 90 still lie nearer their own neighbours.
    const double turn = angleFront > angleBack ? 90 : -90;
    a.setControl1Point(
        KRVPointAtDistanceAndAngle(distanceFront, KRVNormalizeAngle(bisector + turn), p));
    a.setControl2Point(
        KRVPointAtDistanceAndAngle(distanceBack, KRVNormalizeAngle(bisector - turn), p));
}

// Splits a segment at t without changing its shape. The new anchor is returned but not inserted;
// until the caller puts it between a1 and a2, their shortened handles describe a different curve.
std::shared_ptr<KRVAnchor> KRVCurves::divideAnchorBetween(const std::shared_ptr<KRVAnchor>& a1,
                                                          const std::shared_ptr<KRVAnchor>& a2,
                                                          double t)
{
    if (!a1 || !a2)
        return nullptr;
    const float ratio = static_cast<float>(t);
    // At either end the new anchor would fall on a1 or a2, so nothing is divided.
    if (KRVEqualFloats(ratio, 0) || KRVEqualFloats(ratio, 1))
        return nullptr;
    t = KRVWidenedFloat(ratio);
    // A t outside 0 to 1 yields KRVNoPoint, so it is refused before any handle has changed.
    const KRVPoint middle = elementPointFromAnchor(*a1, *a2, t);
    if (isNoPoint(middle))
        return nullptr;
    const KRVPoint p0 = a1->curveToPoint(), c1 = a1->control2Point();
    const KRVPoint c2 = a2->control1Point(), p3 = a2->curveToPoint();
    // De Casteljau's construction. For (0, 0), (0, 8), (8, 8), (8, 0) and t = 0.5 the first round
    // gives (0, 4), (4, 8), (8, 4), the second (2, 6) and (6, 6), and the new point is (4, 6)
    // between them. All four points are read above, before the handles are overwritten.
    const KRVPoint q0 = KRVPointAtRatio(t, p0, c1), q1 = KRVPointAtRatio(t, c1, c2),
                   q2 = KRVPointAtRatio(t, c2, p3);
    const KRVPoint r0 = KRVPointAtRatio(t, q0, q1), r1 = KRVPointAtRatio(t, q1, q2);

    // The neighbours' handles change in place; registering their old pairs lets the undo
    // of the whole division (the caller's insertion in the same group) restore the segment.
    setControlPointsOfAnchor(a1, a1->control1Point(), q0);
    auto anchor = std::make_shared<KRVAnchor>();
    anchor->setControl1Point(r0);
    anchor->setCurveToPoint(middle);
    anchor->setControl2Point(r1);
    // a2's control 2 is read after a1 was changed. If both are the same anchor, in a closed loop
    // of one, the handle just set on it is kept.
    setControlPointsOfAnchor(a2, q2, a2->control2Point());
    return anchor;
}

QVariantList KRVCurves::curvesValueWithGeneral(const KRVGeneralManager& general) const
{
    QVariantList texts;
    texts.reserve(qsizetype(m_curves.size()));
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        texts.append(KRVStringFromAnchor(*anchor));
    return {texts,
            m_isPathClosed,
            m_isSmoothEnd,
            strokeColorArchiveValue(general),
            lineWidthArchiveValue(),
            dashArchiveValue(),
            canDrawStroke()};
}

bool KRVCurves::setCurvesValue(const QVariantList& value, const KRVGeneralManager& general,
                               QString& error)
{
    // Longer lists are accepted, and items after the seventh are ignored.
    if (value.size() < valueFormCount) {
        error = QStringLiteral("an anchor list's stored form holds %1 items, not %2")
                    .arg(value.size())
                    .arg(valueFormCount);
        return false;
    }
    if (pf::plistValueKind(value[0]) != pf::PlistValueKind::Array) {
        error = QStringLiteral("an anchor list's stored form has no list of anchor texts");
        return false;
    }
    // The texts are read into a separate list and all checks come before the first change, so a
    // refused form leaves the outline as it was.
    KRVAnchorArray anchors;
    const QVariantList texts = pf::plistArray(value[0]);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].typeId() != QMetaType::QString) {
            error = QStringLiteral("anchor %1 of an anchor list is no text").arg(i + 1);
            return false;
        }
        QString anchorError;
        std::shared_ptr<KRVAnchor> anchor = KRVAnchorFromString(texts[i].toString(), anchorError);
        if (!anchor) {
            error = QStringLiteral("anchor %1 of an anchor list: %2").arg(i + 1).arg(anchorError);
            return false;
        }
        anchors.push_back(std::move(anchor));
    }
    for (int i = 1; i < valueFormCount; ++i) {
        if (!KRVArchiveIsInteger(value[i])) {
            error = QStringLiteral("item %1 of an anchor list's stored form is no integer").arg(i);
            return false;
        }
    }

    {
        // Loading is no edit, but appendAnchor registers an inverse, so registration is paused for
        // this block. The anchors go behind any already held, so the form is meant for an empty
        // outline.
        const pf::UndoRegistrationPause pause(undoManager());
        for (const std::shared_ptr<KRVAnchor>& anchor : anchors)
            appendAnchor(anchor);
    }
    m_isPathClosed = KRVArchiveBoolValue(value[1]);
    m_isSmoothEnd = KRVArchiveBoolValue(value[2]);
    takeStrokeArchiveValues(value[3], value[4], value[5], general);
    takeCanDrawStroke(KRVArchiveBoolValue(value[6]));
    error.clear();
    return true;
}

void KRVCurves::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    // isInvertSelected is not written; decoding sets it back to false.
    coder.encodeObject(m_curves, curvesKey);
    coder.encodeBool(m_isPathClosed, closedPathKey);
    coder.encodeBool(m_isSmoothEnd, smoothEndKey);
    encodeStrokeAttributes(coder, keyPrefix);
}

void KRVCurves::initWithCoder(pf::KeyedUnarchiver& coder)
{
    resetForDecoding();
    m_isInvertSelected = false;
    // A path kept from before would describe the old anchors.
    m_curvePath.reset();
    coder.requireValuesForKeys(QStringLiteral("an ") + what,
                               {curvesKey, closedPathKey, smoothEndKey, canStrokeKey(keyPrefix)});

    // The list replaces the old one directly, with no undo step, unlike setCurves.
    m_curves = coder.decodeArrayOfObjectsOfClass<KRVAnchor>(curvesKey);
    m_isPathClosed = coder.decodeBool(closedPathKey);
    m_isSmoothEnd = coder.decodeBool(smoothEndKey);
    decodeStrokeAttributes(coder, keyPrefix, what);
}

void KRVCurves::addCodingClasses(pf::CodingClasses& classes)
{
    // An archived outline contains its anchors as objects, so both classes have to be known to the
    // decoder.
    classes.add<KRVCurves>(QStringLiteral("KRVCurves"));
    classes.add<KRVAnchor>(QStringLiteral("KRVAnchor"));
}
