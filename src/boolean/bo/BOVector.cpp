#include "boolean/bo/BOVector.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/bo/BOArea.h"
#include "boolean/bo/BOEdge.h"
#include "boolean/bo/BOSegment.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "geometry/KRVBezierImplicit.h"
#include "geometry/KRVLineGeometry.h"
#include "geometry/KRVPointGeometry.h"
#include "platform/BezierPath.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>

namespace {

// The flatness, in y, under which an anchor piece becomes a line; absolute, not scaled.
constexpr double flatInY = 0.01;

KRVPoint contourPointFrom(QPointF p)
{
    return {p.x(), p.y(), 0};
}

// The control point that comes into the next anchor: a curve's second control, a line's end.
KRVPoint incomingControl(const BOSegment& segment)
{
    return segment.isCurve() ? segment.ptr()[2] : segment.ptr()[3];
}
// The point that leaves an anchor along its segment: a curve's first control, a line's end.
KRVPoint outgoingDirection(const BOSegment& segment)
{
    return segment.isCurve() ? segment.ptr()[1] : segment.ptr()[3];
}

void moveEdgesToSegment(const std::vector<std::shared_ptr<BOEdge>>& edges, BOSegment& from,
                        const std::shared_ptr<BOSegment>& to)
{
    for (const auto& edge : edges) {
        from.deleteEdge(*edge);
        to->addEdge(edge);
        edge->setMySeg(to);
    }
}

} // namespace

BOVector::BOVector(const std::shared_ptr<BOArea>& area) : m_myArea(area), m_area(area.get()) {}

std::shared_ptr<BOVector> BOVector::withArea(const std::shared_ptr<BOArea>& area)
{
    return std::shared_ptr<BOVector>(new BOVector(area));
}

std::shared_ptr<BOVector> BOVector::withVertexes(const KRVVertexes& vertexes,
                                                 const std::shared_ptr<BOArea>& area)
{
    auto vector = withArea(area);
    vector->makeSegmentsWithVertexes(vertexes);
    return vector;
}

std::shared_ptr<BOVector> BOVector::withCurves(const KRVCurves& curves,
                                               const std::shared_ptr<BOArea>& area)
{
    auto vector = withArea(area);
    vector->makeSegmentsWithCurves(curves);
    return vector;
}

std::shared_ptr<BOVector> BOVector::withBezierPath(const pf::BezierPath& path,
                                                   const std::shared_ptr<BOArea>& area)
{
    auto vector = withArea(area);
    vector->makeSegmentsWithBezierPath(path);
    if (!vector->isClockwise())
        vector->reverse();
    return vector;
}

double BOVector::scale() const
{
    const BOArea* area = myAreaPointer();
    return area ? area->scaleFactor() : 0;
}

void BOVector::adopt(std::shared_ptr<BOSegment> segment)
{
    adopt(std::move(segment), weak_from_this(), scale() * 0.001);
}

void BOVector::adopt(std::shared_ptr<BOSegment> segment, const std::weak_ptr<BOVector>& self,
                     double margin)
{
    segment->setMyVector(self, this);
    segment->makeBoundsWithMargin(margin);
    segment->setIndexHint(m_curves.size());
    m_curves.push_back(std::move(segment));
}

void BOVector::makeSegmentsWithVertexes(const KRVVertexes& vertexes)
{
    const std::vector<KRVPoint>& points = vertexes.vertexes();
    const std::size_t n = points.size();
    if (n == 0)
        return;
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(vertexes.shape());
    const bool outer = polygon && polygon->outLine().get() == &vertexes;
    m_curves.reserve(m_curves.size() + n);
    const std::weak_ptr<BOVector> self = weak_from_this();
    const double margin = scale() * 0.001;
    // Each vertex is rounded to the grid once for the two lines that meet there.
    std::vector<KRVPoint> grid(n);
    std::transform(points.begin(), points.end(), grid.begin(), BOSegment::gridPoint);
    const auto line = [&](std::size_t a, std::size_t b) {
        adopt(BOSegment::makeLineOnGrid(points[a], points[b], grid[a], grid[b]), self, margin);
    };
    if (vertexes.isClockwise() == outer) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            line(i, i + 1);
        line(n - 1, 0);
    } else {
        for (std::size_t i = n - 1; i >= 1; --i)
            line(i, i - 1);
        line(0, n - 1);
    }
}

void BOVector::makeSegmentsWithCurves(const KRVCurves& curves)
{
    const KRVAnchorArray& anchors = curves.curves();
    const std::size_t n = anchors.size();
    if (n == 0 || std::any_of(anchors.begin(), anchors.end(), [](const auto& a) { return !a; }))
        return;
    m_curves.reserve(m_curves.size() + n);
    const std::weak_ptr<BOVector> self = weak_from_this();
    const double margin = scale() * 0.001;
    const auto piece = [&](KRVPoint q0, KRVPoint q1, KRVPoint q2, KRVPoint q3) {
        const std::array<KRVPoint, 4> q{q0, q1, q2, q3};
        adopt(KRVBezierIsFlatInY(q, flatInY) ? BOSegment::makeLine(q0, q3)
                                             : BOSegment::makeCurve(q),
              self, margin);
    };
    const auto spline = std::dynamic_pointer_cast<KRVSpline>(curves.shape());
    const bool outer = spline && spline->outCurve().get() == &curves;
    if (curves.isClockwise() == outer) {
        for (std::size_t i = 0; i + 1 < n; ++i)
            piece(anchors[i]->curveToPoint(), anchors[i]->control2Point(),
                  anchors[i + 1]->control1Point(), anchors[i + 1]->curveToPoint());
        piece(anchors[n - 1]->curveToPoint(), anchors[n - 1]->control2Point(),
              anchors[0]->control1Point(), anchors[0]->curveToPoint());
    } else {
        for (std::size_t i = n - 1; i >= 1; --i)
            piece(anchors[i]->curveToPoint(), anchors[i]->control1Point(),
                  anchors[i - 1]->control2Point(), anchors[i - 1]->curveToPoint());
        piece(anchors[0]->curveToPoint(), anchors[0]->control1Point(),
              anchors[n - 1]->control2Point(), anchors[n - 1]->curveToPoint());
    }
}

void BOVector::makeSegmentsWithBezierPath(const pf::BezierPath& path)
{
    using Type = pf::BezierPath::ElementType;
    KRVPoint current, start;
    std::array<QPointF, 3> points;
    for (long i = 0; i < path.elementCount(); ++i) {
        switch (path.elementAtIndex(i, points)) {
        case Type::MoveTo:
            current = start = contourPointFrom(points[0]);
            break;
        case Type::LineTo: {
            const KRVPoint p = contourPointFrom(points[0]);
            adopt(BOSegment::makeLine(current, p));
            if (KRVEqualPoints(p, start))
                return;
            current = p;
            break;
        }
        case Type::CurveTo: {
            const std::array<KRVPoint, 4> q{current, contourPointFrom(points[0]),
                                            contourPointFrom(points[1]),
                                            contourPointFrom(points[2])};
            adopt(BOSegment::makeCurve(q));
            if (KRVEqualPoints(q[3], start))
                return;
            current = q[3];
            break;
        }
        case Type::ClosePath:
            adopt(BOSegment::makeLine(current, start));
            return;
        }
    }
}

std::shared_ptr<BOVector> BOVector::copy() const
{
    auto vector = withArea(m_myArea.lock());
    vector->m_hasCross = m_hasCross;
    vector->m_isOpend = m_isOpend;
    vector->m_myParent = m_myParent;
    for (const auto& segment : m_curves) {
        auto copied = segment->copy();
        copied->setMyVector(vector);
        vector->m_curves.push_back(copied);
    }
    vector->renumber();
    return vector;
}

void BOVector::transformWithTransform(const pf::AffineTransform& transform)
{
    const double margin = scale() * 0.001;
    for (const auto& segment : m_curves) {
        segment->transformWithTransform(transform);
        segment->makeBoundsWithMargin(margin);
    }
}

std::size_t BOVector::countOfAliveSegments() const noexcept
{
    return std::count_if(m_curves.begin(), m_curves.end(),
                         [](const auto& s) { return s->alive(); });
}

const std::shared_ptr<BOSegment>& BOVector::segmentAtIndex(std::size_t index) const
{
    if (index >= m_curves.size())
        throw KRVBooleanFailure("a contour was asked for a segment it does not have");
    return m_curves[index];
}

void BOVector::setCurves(std::vector<std::shared_ptr<BOSegment>> curves)
{
    m_curves = std::move(curves);
    renumber();
}

void BOVector::renumber()
{
    m_firstAlive = 0;
    for (std::size_t i = 0; i < m_curves.size(); ++i)
        m_curves[i]->setIndexHint(i);
}

long BOVector::indexOfSegment(const BOSegment& segment) const noexcept
{
    const std::size_t hint = segment.indexHint();
    if (hint < m_curves.size() && m_curves[hint].get() == &segment)
        return static_cast<long>(hint);
    const auto found = std::find_if(m_curves.begin(), m_curves.end(),
                                    [&](const auto& s) { return s.get() == &segment; });
    return found == m_curves.end() ? KRVNotFound : long(found - m_curves.begin());
}

std::shared_ptr<BOSegment> BOVector::firstSegment() const noexcept
{
    // The walks only ever kill segments: the dead ones before the last answer stay dead, and
    // the search goes on from there. A segment brought back to life before it (only ever on
    // a contour the walk has not touched) restarts the search.
    if (m_firstAlive > m_curves.size() || (m_firstAlive > 0 && m_curves[0]->alive()))
        m_firstAlive = 0;
    while (m_firstAlive < m_curves.size() && !m_curves[m_firstAlive]->alive())
        ++m_firstAlive;
    return m_firstAlive == m_curves.size() ? nullptr : m_curves[m_firstAlive];
}

std::uint64_t BOVector::checkCrossTypes() const noexcept
{
    std::uint64_t sum = 0;
    for (const auto& segment : m_curves)
        if (segment->edgeCount() > 0)
            for (const auto& edge : segment->edges())
                sum += edge->crossType();
    return sum;
}

bool BOVector::isClockwise() const noexcept
{
    return isClockwiseWithArray(m_curves);
}

bool BOVector::isClockwiseWithArray(std::span<const std::shared_ptr<BOSegment>> segments) noexcept
{
    if (segments.size() < 2)
        return false;
    double sum = 0;
    const auto add = [&sum](KRVPoint a, KRVPoint b) { sum += a.x * b.y - a.y * b.x; };
    for (const auto& segment : segments) {
        const auto p = segment->ptr();
        if (segment->isCurve()) {
            const KRVPoint a = segment->pointAtPara(0.33), b = segment->pointAtPara(0.66);
            add(p[0], a);
            add(a, b);
            add(b, p[3]);
        } else {
            add(p[0], p[3]);
        }
    }
    return sum < 0;
}

bool BOVector::linesVector() const noexcept
{
    return std::none_of(m_curves.begin(), m_curves.end(),
                        [](const auto& s) { return s->segType() != BOSegment::LineType; });
}

void BOVector::addIndex(std::size_t index)
{
    m_removeIndexes.push_back(index);
}

void BOVector::removeSegmentsAtIndexes()
{
    for (const std::size_t index : m_removeIndexes)
        if (index < m_curves.size())
            m_curves[index]->setAlive(false);
    m_removeIndexes.clear();
}

void BOVector::removeSegmentsWithIndexes(const pf::IndexSet& indexes)
{
    for (const unsigned long index : indexes.toList())
        if (index < m_curves.size())
            m_curves[index]->setAlive(false);
}

void BOVector::reverse()
{
    const std::size_t n = m_curves.size();
    if (n == 0)
        return;
    for (const auto& segment : m_curves)
        segment->reverse();
    // Each crossing sat at the end of its segment, which is now the start: it moves to the
    // segment before, which (once the order is turned) comes after and ends there.
    const BOSegment& last = *m_curves[n - 1];
    const auto lastEdges =
        last.edgeCount() > 0 ? last.edges() : std::vector<std::shared_ptr<BOEdge>>{};
    for (std::size_t i = n - 1; i >= 1; --i) {
        BOSegment& from = *m_curves[i - 1];
        if (from.edgeCount() > 0)
            moveEdgesToSegment(std::vector(from.edges()), from, m_curves[i]);
    }
    if (!lastEdges.empty())
        moveEdgesToSegment(lastEdges, *m_curves[n - 1], m_curves[0]);
    std::reverse(m_curves.begin(), m_curves.end());
    renumber();
}

namespace {
// A piece cut between crossings shorter than this many point tolerances marks a near meeting.
constexpr double boShortPieceTolerances = 4;
} // namespace

void BOVector::addjustSegments()
{
    std::vector<std::shared_ptr<BOSegment>> pieces;
    pieces.reserve(m_curves.size());
    std::vector<std::shared_ptr<BOEdge>> atContourStart;
    bool nearMeeting = false;
    for (auto& segment : m_curves) {
        // Most segments cross nothing and stay as they are.
        if (segment->edgeCount() == 0) {
            pieces.push_back(std::move(segment));
            continue;
        }
        std::vector<std::shared_ptr<BOEdge>> atStart;
        auto made = segment->adjustmentWithEdges(atStart);
        // Crossings within a few tolerances of each other or of a corner (a corner that dips
        // across the other's edge by about the tolerance) leave short pieces, where the pieces
        // of the two outlines, each ending on its own grid point, can cross by a grid step:
        // the rings traced are then split where they cross themselves.
        if (made.size() > 1 && !nearMeeting) {
            const double reach = boShortPieceTolerances * BOPointTolerancePerScale * scale();
            for (const auto& piece : made) {
                if (KRVDistanceBetweenPoints(piece->ptr()[0], piece->ptr()[3]) < reach) {
                    nearMeeting = true;
                    if (const BOArea* area = myAreaPointer())
                        area->noteNearMeeting();
                    break;
                }
            }
        }
        for (const auto& edge : atStart) {
            if (pieces.empty()) {
                atContourStart.push_back(edge);
            } else {
                pieces.back()->addEdge(edge);
                edge->setMySeg(pieces.back());
            }
        }
        pieces.insert(pieces.end(), made.begin(), made.end());
    }
    // A crossing on the very start of a ring ends its last piece. An open run that starts on
    // the line is not cut there: no piece of it ends there, and a crossing held by its first
    // piece would end a run where that piece ends.
    if (!atContourStart.empty() && !pieces.empty() && !m_isOpend) {
        for (const auto& edge : atContourStart) {
            pieces.back()->addEdge(edge);
            edge->setMySeg(pieces.back());
        }
    }
    m_curves = std::move(pieces);
    renumber();
}

void BOVector::addjustSegmentsForCutoff()
{
    std::vector<std::shared_ptr<BOSegment>> pieces;
    if (const auto first = firstSegment())
        first->addjustForCutoff(pieces);
    m_curves = std::move(pieces);
    renumber();
}

std::shared_ptr<KRVVertexes> BOVector::krvVertexes() const
{
    auto vertexes = std::make_shared<KRVVertexes>();
    for (const auto& segment : m_curves)
        vertexes->appendPoint(segment->ptr()[0]);
    if (m_isOpend) {
        if (!m_curves.empty())
            vertexes->appendPoint(m_curves.back()->ptr()[3]);
    } else {
        vertexes->setIsPathClosed(true);
    }
    return vertexes;
}

std::shared_ptr<KRVCurves> BOVector::krvCurves() const
{
    const double tolerance = scale() * 0.002;
    auto curves = std::make_shared<KRVCurves>();
    const auto isBreak = [tolerance](KRVPoint in, KRVPoint at, KRVPoint out) {
        // After a line the incoming control is the anchor itself, which the collinearity test
        // (its cross product 0) calls collinear under any tolerance above 0: no break, and no
        // square roots for it on every anchor of a polygon.
        if (in.x == at.x && in.y == at.y && tolerance > 0)
            return false;
        return !KRVPointsCollinearWithTolerance(tolerance, in, at, out);
    };
    // Handed over as one list rather than appended one at a time.
    KRVAnchorArray anchors;
    anchors.reserve(m_curves.size() + 1);
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
        const BOSegment& segment = *m_curves[i];
        const KRVPoint at = segment.ptr()[0];
        const KRVPoint in = i == 0 ? at : incomingControl(*m_curves[i - 1]);
        auto anchor = std::make_shared<KRVAnchor>();
        anchor->setCurveToPoint(at);
        anchor->setControl1Point(in);
        anchor->setControl2Point(segment.isCurve() ? segment.ptr()[1] : at);
        anchor->setIsBreak(isBreak(in, at, outgoingDirection(segment)));
        anchors.push_back(std::move(anchor));
    }
    if (m_curves.empty())
        return curves;
    const BOSegment& last = *m_curves.back();
    if (m_isOpend) {
        auto anchor = std::make_shared<KRVAnchor>();
        anchor->setCurveToPoint(last.ptr()[3]);
        anchor->setControl2Point(last.ptr()[3]);
        anchor->setControl1Point(incomingControl(last));
        anchors.push_back(std::move(anchor));
        curves->setCurves(std::move(anchors));
    } else {
        curves->setCurves(std::move(anchors));
        const auto& first = curves->curves().front();
        first->setControl1Point(incomingControl(last));
        first->setIsBreak(isBreak(first->control1Point(), first->curveToPoint(),
                                  outgoingDirection(*m_curves.front())));
        curves->setIsSmoothEnd(true);
    }
    return curves;
}
