#include "curves/KRVCurves.h"

#include "curves/KRVAnchorText.h"
#include "curves/KRVElementRecord.h"
#include "curves/KRVOutlineResources.h"
#include "geometry/KRVAngles.h"
#include "geometry/KRVBezierCurve.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PropertyListValues.h"
#include "platform/UndoManager.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

const QString curvesKey = QStringLiteral("curves");
const QString closedPathKey = QStringLiteral("curves_closedPath");
const QString smoothEndKey = QStringLiteral("curves_smoothEnd");
// The prefix of the stroke attribute keys of the keyed form.
const QString keyPrefix = QStringLiteral("curves_");
const QString what = QStringLiteral("anchor list");

constexpr int valueFormCount = 7;
// Chords per segment of the length, the area and the straight closing line.
constexpr unsigned long measureChords = 40;
// The finest parameter step the sampled point test takes.
constexpr double minimumSampleStep = 1e-6;

using Segment = std::array<KRVPoint, 4>;

Segment segmentOf(const KRVAnchor& a1, const KRVAnchor& a2)
{
    return {a1.curveToPoint(), a1.control2Point(), a2.control1Point(), a2.curveToPoint()};
}

KRVPoint curvePoint(const Segment& s, double t)
{
    return KRVMakePoint(KRVCurveXAtParameter(s, t), KRVCurveYAtParameter(s, t));
}

QPointF toQPointF(KRVPoint p)
{
    return {p.x, p.y};
}

KRVRect fromQRectF(const QRectF& r)
{
    return {{r.x(), r.y(), 0}, {r.width(), r.height()}};
}

bool isNoPoint(KRVPoint p)
{
    return KRVEqualPoints(p, KRVNoPoint);
}

// The sum of a term over the chords between the samples of a segment at t = i / n,
// i = 1 … n, with t in single precision; the first chord starts at a1's point.
template <class Term>
double sumOverChords(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n, Term term)
{
    const Segment s = segmentOf(a1, a2);
    KRVPoint previous = s[0];
    double sum = 0;
    for (unsigned long i = 1; i <= n; ++i) {
        const double t = KRVWidenedFloat(static_cast<float>(i) / static_cast<float>(n));
        const KRVPoint sample = curvePoint(s, t);
        sum += term(previous, sample);
        previous = sample;
    }
    return sum;
}

// The sum of a segment measure over the segments from anchor i to anchor i+1 and, when
// closing is set, over the closing curve from the last anchor to the first.
template <class Measure>
double sumOverSegments(const KRVAnchorArray& anchors, bool closing, Measure measure)
{
    double sum = 0;
    for (std::size_t i = 0; i + 1 < anchors.size(); ++i)
        sum += measure(*anchors[i], *anchors[i + 1]);
    if (closing && !anchors.empty())
        sum += measure(*anchors.back(), *anchors.front());
    return sum;
}

// The trapezoid term of one chord; nothing for a vertical one.
double trapezoidTerm(KRVPoint previous, KRVPoint next)
{
    const double dx = previous.x - next.x;
    return KRVEqualDoubles(dx, 0) ? 0 : dx * (previous.y + next.y);
}

double orientationTerm(const KRVAnchor& a1, const KRVAnchor& a2)
{
    const Segment s = segmentOf(a1, a2);
    const KRVPoint p0 = s[0], p1 = curvePoint(s, 0.33), p2 = curvePoint(s, 0.66), p3 = s[3];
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

// ---- access

void KRVCurves::setCurves(KRVAnchorArray anchors)
{
    if (anchors == m_curves)
        return;
    registerInverse(*this, [old = m_curves](KRVCurves& c) { c.setCurves(old); });
    m_curves = std::move(anchors);
    refreshBoundsWhileUndoing();
}

unsigned long KRVCurves::lastIndex() const
{
    return m_curves.empty() ? KRVNotFound : m_curves.size() - 1;
}

std::shared_ptr<KRVAnchor> KRVCurves::anchorAtIndex(unsigned long index) const
{
    return index < m_curves.size() ? m_curves[index] : nullptr;
}

unsigned long KRVCurves::indexOfAnchor(const KRVAnchor& anchor) const
{
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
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
    return i == lastIndex() ? m_curves.front() : m_curves[i + 1];
}

std::shared_ptr<KRVAnchor> KRVCurves::beforeAtAnchor(const KRVAnchor& anchor) const
{
    const unsigned long i = indexOfAnchor(anchor);
    if (i == 0)
        return m_curves.back();
    if (i == KRVNotFound)
        return nullptr;
    return m_curves[i - 1];
}

// ---- undoable edits

void KRVCurves::insertAnchor(const std::shared_ptr<KRVAnchor>& anchor, unsigned long index)
{
    if (!anchor || index == KRVNotFound || index > m_curves.size())
        return;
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
    if (index >= m_curves.size())
        return m_curves.size();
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
    registerInverse(*this, [index, d](KRVCurves& c) {
        c.moveAnchorAtIndex(index, {-d.width, -d.height});
    });
    m_curves[index]->moveBySize(d);
    refreshBoundsWhileUndoing();
}

void KRVCurves::moveAnchorWithIndexSet(const pf::IndexSet& indexes, KRVSize d)
{
    for (const auto& [first, end] : indexes.ranges()) {
        for (unsigned long i = first; i < std::min<unsigned long>(end, m_curves.size()); ++i)
            moveAnchorAtIndex(i, d);
    }
}

void KRVCurves::replaceAnchorAtIndex(unsigned long index, KRVPoint p)
{
    if (index >= m_curves.size())
        return;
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
    anchor->moveControlToPoint(p, control == 1 ? 1 : 2, reflect);
    refreshBoundsWhileUndoing();
}

void KRVCurves::setControlPointsOfAnchor(const std::shared_ptr<KRVAnchor>& anchor,
                                         KRVPoint control1, KRVPoint control2)
{
    registerInverse(*this, [anchor, old1 = anchor->control1Point(), old2 = anchor->control2Point()](
                               KRVCurves& c) { c.setControlPointsOfAnchor(anchor, old1, old2); });
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    refreshBoundsWhileUndoing();
}

// ---- plain edits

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
    std::reverse(m_curves.begin(), m_curves.end());
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        anchor->reverse();
}

void KRVCurves::removeSameAnchor()
{
    if (m_curves.empty())
        return;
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
    if (KRVContainsRect(r, KRVBounds()))
        return 0;
    bool moved = false;
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves) {
        if (KRVPointInRect(anchor->curveToPoint(), r)) {
            anchor->moveBySize(d);
            moved = true;
        }
    }
    return moved ? 1 : 2;
}

// ---- selection and edit handles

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
    const KRVRect square = KRVSquareRectAroundPoint(p, range);
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        if (KRVPointInRect(m_curves[i]->curveToPoint(), square))
            return i;
    }
    return KRVNotFound;
}

void KRVCurves::drawEditHandlesInView(QObject* view, const KRVOutlineOwner* shape) const
{
    std::vector<KRVPoint> points;
    points.reserve(m_curves.size());
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        points.push_back(anchor->curveToPoint());
    drawEditHandlesAtPoints(points, view, shape);
}

// ---- path and measures

std::optional<pf::BezierPath> KRVCurves::bezierPath() const
{
    if (m_curvePath)
        return m_curvePath;
    if (m_curves.empty())
        return std::nullopt;
    pf::BezierPath path;
    path.moveToPoint(toQPointF(m_curves.front()->curveToPoint()));
    for (std::size_t i = 1; i < m_curves.size(); ++i) {
        path.curveToPoint(toQPointF(m_curves[i]->curveToPoint()),
                          toQPointF(m_curves[i - 1]->control2Point()),
                          toQPointF(m_curves[i]->control1Point()));
    }
    if (m_isSmoothEnd) {
        path.curveToPoint(toQPointF(m_curves.front()->curveToPoint()),
                          toQPointF(m_curves.back()->control2Point()),
                          toQPointF(m_curves.front()->control1Point()));
    } else if (m_isPathClosed) {
        path.closePath();
    }
    m_curvePath = std::move(path);
    return m_curvePath;
}

KRVRect KRVCurves::KRVBounds() const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    return path ? fromQRectF(path->bounds()) : KRVRect();
}

KRVRect KRVCurves::KRVControlPointBounds() const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    if (!path)
        return KRVRect();
    const KRVRect bounds = fromQRectF(path->controlPointBounds());
    if (m_curves.size() == 1)
        return KRVUnionRectAndPoint(bounds, m_curves.front()->control1Point());
    return bounds;
}

double KRVCurves::lengthFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n)
{
    return sumOverChords(a1, a2, n, KRVDistanceBetweenPoints);
}

double KRVCurves::lengthOfCurves() const
{
    return sumOverSegments(m_curves, m_isSmoothEnd, [](const KRVAnchor& a1, const KRVAnchor& a2) {
        return lengthFromAnchor1(a1, a2, measureChords);
    });
}

double KRVCurves::areaFromAnchor1(const KRVAnchor& a1, const KRVAnchor& a2, unsigned long n)
{
    return sumOverChords(a1, a2, n, trapezoidTerm);
}

double KRVCurves::areaOfCurves() const
{
    if (m_curves.size() < 2)
        return 0;
    double sum =
        sumOverSegments(m_curves, m_isSmoothEnd, [](const KRVAnchor& a1, const KRVAnchor& a2) {
            return areaFromAnchor1(a1, a2, measureChords);
        });
    // Without a closing curve the figure is closed by a straight line, isPathClosed or not.
    if (!m_isSmoothEnd)
        sum += trapezoidTerm(m_curves.back()->curveToPoint(), m_curves.front()->curveToPoint());
    return std::abs(sum) * 0.5;
}

bool KRVCurves::isClockwise() const
{
    return isClockwiseWithAnchors(m_curves);
}

bool KRVCurves::isClockwiseWithAnchors(const KRVAnchorArray& anchors)
{
    // Whatever the closing flags say, the list is taken as closed by a curve segment.
    return sumOverSegments(anchors, true, orientationTerm) < 0;
}

bool KRVCurves::isContainsPoint(KRVPoint p) const
{
    const std::optional<pf::BezierPath> path = bezierPath();
    return path && path->containsPoint(toQPointF(p));
}

bool KRVCurves::isContainsCurves(const KRVCurves& other) const
{
    return std::all_of(other.m_curves.begin(), other.m_curves.end(),
                       [this](const std::shared_ptr<KRVAnchor>& anchor) {
                           return isContainsPoint(anchor->curveToPoint());
                       });
}

// ---- hit testing and element records

KRVPoint KRVCurves::elementPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t)
{
    if (!(t >= 0 && t <= 1))
        return KRVNoPoint;
    return curvePoint(segmentOf(a1, a2), t);
}

bool KRVCurves::curveUnderPoint(KRVPoint p, const KRVAnchor& a1, const KRVAnchor& a2, double range,
                                double step, double& ratio)
{
    // Steps come from code, 0.01 to 0.1; one that would take more than a million chords
    // (or none, or NaN) would never end in practice.
    if (!(step >= minimumSampleStep))
        return false;
    const Segment s = segmentOf(a1, a2);
    KRVPoint previous = s[0];
    double t = 0;
    while (t < 1) {
        const double t0 = t;
        t += step;
        // Past t = 1 the polynomial runs on beyond the end anchor.
        const KRVPoint sample = curvePoint(s, t);
        if (KRVPointOnSegment(range, p, previous, sample)) {
            ratio = t0;
            return true;
        }
        previous = sample;
    }
    return false;
}

bool KRVCurves::isUnderKRVPoint(KRVPoint p, double range) const
{
    double ratio = 0;
    for (std::size_t i = 0; i + 1 < m_curves.size(); ++i) {
        if (curveUnderPoint(p, *m_curves[i], *m_curves[i + 1], range, 0.1, ratio))
            return true;
    }
    if (!m_curves.empty() && (m_isSmoothEnd || m_isPathClosed))
        return curveUnderPoint(p, *m_curves.back(), *m_curves.front(), range, 0.1, ratio);
    return false;
}

bool KRVCurves::isElementUnderKRVPoint(KRVPoint p, double range, double step,
                                       QVariantMap* record) const
{
    if (m_curves.empty())
        return false;
    const std::size_t n = m_curves.size();
    const std::size_t segments = m_isSmoothEnd ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t end = i + 1 < n ? i + 1 : 0;
        double ratio = 0;
        if (!curveUnderPoint(p, *m_curves[i], *m_curves[end], range, step, ratio))
            continue;
        if (record) {
            (*record)[KRVElementStartPointKey] = pf::objectVariant(m_curves[i]);
            (*record)[KRVElementEndPointKey] = pf::objectVariant(m_curves[end]);
            (*record)[KRVElementStartIndexKey] = QVariant::fromValue(qint64(i));
            (*record)[KRVElementEndIndexKey] = QVariant::fromValue(qint64(end));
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
    for (std::size_t i = 0; i + 1 < m_curves.size(); ++i) {
        if (curveOverRect(r, *m_curves[i], *m_curves[i + 1]))
            return true;
    }
    return !m_curves.empty() && m_isSmoothEnd &&
           curveOverRect(r, *m_curves.back(), *m_curves.front());
}

bool KRVCurves::curveOverRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2)
{
    const Segment s = segmentOf(a1, a2);
    KRVPoint previous = s[0];
    for (float t = 0.1f; t < 1.0f; t = static_cast<float>(t + 0.1f)) {
        const KRVPoint sample = curvePoint(s, KRVWidenedFloat(t));
        if (KRVSegmentCrossesRect(r, previous, sample))
            return true;
        previous = sample;
    }
    return KRVSegmentCrossesRect(r, previous, s[3]);
}

bool KRVCurves::isElementInRect(KRVRect r, KRVAnchorArray& anchors) const
{
    bool found = false;
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves) {
        if (KRVPointInRect(anchor->curveToPoint(), r)) {
            anchors.push_back(anchor);
            found = true;
        }
    }
    return found;
}

// ---- snapping

KRVPoint KRVCurves::anchorSnapInRect(KRVRect r) const
{
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves) {
        if (KRVPointInRect(anchor->curveToPoint(), r))
            return anchor->curveToPoint();
    }
    return KRVNoPoint;
}

KRVPoint KRVCurves::middleSnapInRect(KRVRect r) const
{
    for (std::size_t i = 0; i + 1 < m_curves.size(); ++i) {
        const KRVPoint middle = elementPointFromAnchor(*m_curves[i], *m_curves[i + 1], 0.5);
        if (KRVPointInRect(middle, r))
            return middle;
    }
    if (!m_curves.empty() && m_isSmoothEnd) {
        const KRVPoint middle = elementPointFromAnchor(*m_curves.back(), *m_curves.front(), 0.5);
        if (KRVPointInRect(middle, r))
            return middle;
    }
    return KRVNoPoint;
}

unsigned long KRVCurves::snappedPointAtRect(KRVRect r, std::array<KRVPoint, 4>& points,
                                            double& t) const
{
    const std::size_t n = m_curves.size();
    if (n < 2)
        return KRVNotFound;
    const KRVPoint centre =
        KRVMakePoint(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
    const double range = r.size.width * 0.5;
    const std::size_t segments = m_isSmoothEnd ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const KRVAnchor& a1 = *m_curves[i];
        const KRVAnchor& a2 = *m_curves[i + 1 < n ? i + 1 : 0];
        if (isContainInRect(r, a1, a2) && curveUnderPoint(centre, a1, a2, range, 0.05, t)) {
            points = segmentOf(a1, a2);
            return i;
        }
    }
    return KRVNotFound;
}

bool KRVCurves::isContainInRect(KRVRect r, const KRVAnchor& a1, const KRVAnchor& a2)
{
    const Segment s = segmentOf(a1, a2);
    return KRVIntersectsRect(KRVBoundsOfPoints(s.data(), 4), r);
}

unsigned long KRVCurves::highlightedPointAtRect(KRVRect r, std::array<KRVPoint, 2>& points) const
{
    // The section's scale would go to isStraightFrom, which does not use it.
    constexpr double scale = 1.0;
    const std::size_t n = m_curves.size();
    if (n == 0)
        return KRVNotFound;
    const KRVPoint centre =
        KRVMakePoint(r.origin.x + r.size.width * 0.5, r.origin.y + r.size.height * 0.5);
    const double range = r.size.width * 0.5;
    const std::size_t segments = m_isSmoothEnd ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const KRVAnchor& a1 = *m_curves[i];
        const KRVAnchor& a2 = *m_curves[i + 1 < n ? i + 1 : 0];
        double t = 0;
        if (isStraightFrom(a1, a2, scale) && curveUnderPoint(centre, a1, a2, range, 0.1, t)) {
            points = {a1.curveToPoint(), a2.curveToPoint()};
            return i + 1 < n ? i + 1 : n - 1;
        }
    }
    return KRVNotFound;
}

bool KRVCurves::isStraightFrom(const KRVAnchor& a1, const KRVAnchor& a2, double)
{
    const KRVPoint p0 = a1.curveToPoint(), c1 = a1.control2Point();
    const KRVPoint c2 = a2.control1Point(), p3 = a2.curveToPoint();
    if (KRVEqualPoints(c1, p0) && KRVEqualPoints(c2, p3))
        return true;
    return KRVPointOnLineWithinAngle(0.2, c1, p0, p3) && KRVPointOnLineWithinAngle(0.2, c2, p0, p3);
}

// ---- crossings

bool KRVCurves::hasCrossFramAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0, double t1,
                                   const std::array<KRVPoint, 2>& se)
{
    return KRVSegmentsIntersect(elementPointFromAnchor(a1, a2, t0),
                                elementPointFromAnchor(a1, a2, t1), se[0], se[1]);
}

KRVPoint KRVCurves::crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, double t0,
                                         double t1, const std::array<KRVPoint, 2>& se)
{
    if (!hasCrossFramAnchor(a1, a2, t0, t1, se))
        return KRVNoPoint;
    if (std::abs(t0 - t1) < 0.01)
        return KRVMidPoint(elementPointFromAnchor(a1, a2, t0), elementPointFromAnchor(a1, a2, t1));
    const double m = (t0 + t1) * 0.5;
    const KRVPoint first = crossPointFromAnchor(a1, a2, t0, m, se);
    return isNoPoint(first) ? crossPointFromAnchor(a1, a2, m, t1, se) : first;
}

KRVPoint KRVCurves::crossPointFromAnchor(const KRVAnchor& a1, const KRVAnchor& a2, KRVPoint s,
                                         KRVPoint e)
{
    const std::array<KRVPoint, 2> se = {s, e};
    for (double t0 : {0.0, 0.25, 0.5, 0.75}) {
        const KRVPoint cross = crossPointFromAnchor(a1, a2, t0, t0 + 0.25, se);
        if (!isNoPoint(cross))
            return cross;
    }
    return KRVNoPoint;
}

// ---- smoothing and division

void KRVCurves::makeCurveAtIndex(unsigned long index)
{
    const std::size_t n = m_curves.size();
    // An outline of one anchor has no neighbours to take a direction from.
    if (index >= n || n < 2)
        return;
    const std::size_t last = n - 1;
    KRVPoint front, back;
    if (index == 0) {
        front = m_isSmoothEnd ? m_curves[last]->curveToPoint() : KRVNoPoint;
        back = m_curves[1]->curveToPoint();
    } else if (index == last) {
        front = m_curves[index - 1]->curveToPoint();
        back = m_isSmoothEnd ? m_curves[0]->curveToPoint() : KRVNoPoint;
    } else {
        front = m_curves[index - 1]->curveToPoint();
        back = m_curves[index + 1]->curveToPoint();
    }
    makeCurveAtAnchor(*m_curves[index], front, back);
}

void KRVCurves::makeCurveAtAnchor(KRVAnchor& a, KRVPoint front, KRVPoint back)
{
    if (!a.isCorner())
        return;
    const KRVPoint p = a.curveToPoint();
    const bool hasFront = !isNoPoint(front), hasBack = !isNoPoint(back);
    if (!hasFront && !hasBack)
        return;
    if (!hasFront) {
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
    const double turn = angleFront > angleBack ? 90 : -90;
    a.setControl1Point(
        KRVPointAtDistanceAndAngle(distanceFront, KRVNormalizeAngle(bisector + turn), p));
    a.setControl2Point(
        KRVPointAtDistanceAndAngle(distanceBack, KRVNormalizeAngle(bisector - turn), p));
}

std::shared_ptr<KRVAnchor> KRVCurves::divideAnchorBetween(const std::shared_ptr<KRVAnchor>& a1,
                                                          const std::shared_ptr<KRVAnchor>& a2,
                                                          double t)
{
    if (!a1 || !a2)
        return nullptr;
    const float ratio = static_cast<float>(t);
    if (KRVEqualFloats(ratio, 0) || KRVEqualFloats(ratio, 1))
        return nullptr;
    t = KRVWidenedFloat(ratio);
    const KRVPoint middle = elementPointFromAnchor(*a1, *a2, t);
    if (isNoPoint(middle))
        return nullptr;
    const KRVPoint p0 = a1->curveToPoint(), c1 = a1->control2Point();
    const KRVPoint c2 = a2->control1Point(), p3 = a2->curveToPoint();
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
    setControlPointsOfAnchor(a2, q2, a2->control2Point());
    return anchor;
}

// ---- stored forms

QVariantList KRVCurves::curvesValueWithGeneral(const KRVOutlineResources& general) const
{
    QVariantList texts;
    texts.reserve(qsizetype(m_curves.size()));
    for (const std::shared_ptr<KRVAnchor>& anchor : m_curves)
        texts.append(KRVStringFromAnchor(*anchor));
    return {texts,
            m_isPathClosed,
            m_isSmoothEnd,
            strokeColorArchiveValue(general),
            lineWidthArchiveValue(general),
            dashArchiveValue(general),
            canDrawStroke()};
}

bool KRVCurves::setCurvesValue(const QVariantList& value, const KRVOutlineResources& general,
                               QString& error)
{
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
    KRVAnchorArray anchors;
    for (const QVariant& text : pf::plistArray(value[0])) {
        if (text.typeId() != QMetaType::QString) {
            error = QStringLiteral("an anchor list's stored form holds an anchor that is no text");
            return false;
        }
        QString anchorError;
        std::shared_ptr<KRVAnchor> anchor = KRVAnchorFromString(text.toString(), anchorError);
        if (!anchor) {
            error = anchorError;
            return false;
        }
        anchors.push_back(std::move(anchor));
    }
    for (int i = 1; i < valueFormCount; ++i) {
        if (!KRVIsStoredNumber(value[i])) {
            error = QStringLiteral("item %1 of an anchor list's stored form is no number").arg(i);
            return false;
        }
    }

    pf::UndoManager* undo = undoManager();
    if (undo)
        undo->disableUndoRegistration();
    for (const std::shared_ptr<KRVAnchor>& anchor : anchors)
        appendAnchor(anchor);
    if (undo)
        undo->enableUndoRegistration();
    m_isPathClosed = KRVStoredBool(value[1]);
    m_isSmoothEnd = KRVStoredBool(value[2]);
    takeStrokeArchiveValues(value[3], value[4], value[5], general);
    takeCanDrawStroke(KRVStoredBool(value[6]));
    error.clear();
    return true;
}

void KRVCurves::encodeWithCoder(pf::KeyedArchiver& coder) const
{
    coder.encodeObject(m_curves, curvesKey);
    coder.encodeBool(m_isPathClosed, closedPathKey);
    coder.encodeBool(m_isSmoothEnd, smoothEndKey);
    encodeStrokeAttributes(coder, keyPrefix);
}

void KRVCurves::initWithCoder(pf::KeyedUnarchiver& coder)
{
    resetForDecoding();
    m_isInvertSelected = false;
    m_curvePath.reset();

    m_curves = coder.decodeArrayOfObjectsOfClass<KRVAnchor>(curvesKey);
    m_isPathClosed = coder.decodeBool(closedPathKey);
    m_isSmoothEnd = coder.decodeBool(smoothEndKey);
    decodeStrokeAttributes(coder, keyPrefix, what);
}

void KRVCurves::addCodingClasses(pf::CodingClasses& classes)
{
    classes.add<KRVCurves>(QStringLiteral("KRVCurves"));
    classes.add<KRVAnchor>(QStringLiteral("KRVAnchor"));
}
