#include "boolean/gb/GBArea.h"

#include "boolean/KRVBooleanFailure.h"
#include "boolean/gb/GBSegment.h"
#include "boolean/gb/GBVector.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <algorithm>
#include <cmath>

namespace {
void gbRequireScale(double scale)
{
    if (!(std::isfinite(scale) && scale > 0))
        throw KRVBooleanFailure("the scale of an outline must be a positive number");
}

void gbKeepContour(GBArea::VectorArray& vectors, std::shared_ptr<GBVector> vector)
{
    // A list that gives no segment (empty, one point) is no contour.
    if (vector->countOfSegments() > 0)
        vectors.push_back(std::move(vector));
}
} // namespace

std::shared_ptr<GBArea> GBArea::makeWithShape(const std::shared_ptr<KRVShape>& shape, double scale,
                                              const pf::AffineTransform* transform)
{
    gbRequireScale(scale);
    auto area = std::make_shared<GBArea>();
    area->m_scaleFactor = scale;
    area->m_shape = shape;
    if (shape)
        area->m_vectors = area->makeVectorsWithShape(*shape, transform);
    return area;
}

std::shared_ptr<GBArea> GBArea::makeWithBezierPath(const pf::BezierPath& path, double scale,
                                                   const pf::AffineTransform* transform)
{
    gbRequireScale(scale);
    auto area = std::make_shared<GBArea>();
    area->m_scaleFactor = scale;
    area->m_path = path;
    gbKeepContour(area->m_vectors, GBVector::makeWithBezierPath(&path, area, transform));
    return area;
}

std::shared_ptr<GBArea> GBArea::makeForCutoff(double y)
{
    auto area = std::make_shared<GBArea>();
    area->m_yCod = y;
    area->m_opType = Cutoff;
    return area;
}

GBArea::VectorArray GBArea::makeVectorsWithShape(const KRVShape& shape,
                                                 const pf::AffineTransform* transform)
{
    VectorArray vectors;
    const auto self = shared_from_this();
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        if (polygon->outLine())
            gbKeepContour(vectors,
                          GBVector::makeWithVertexes(*polygon->outLine(), self, transform));
        if (polygon->hasInside()) {
            for (const auto& hole : *polygon->insideLines()) {
                if (hole)
                    gbKeepContour(vectors, GBVector::makeWithVertexes(*hole, self, transform));
            }
        }
    } else if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        gbKeepContour(vectors, GBVector::makeWithCurves(spline->outCurve().get(), self, transform));
        for (const auto& hole : spline->insideCurves())
            gbKeepContour(vectors, GBVector::makeWithCurves(hole.get(), self, transform));
    }
    return vectors;
}

std::shared_ptr<GBArea> GBArea::copy() const
{
    auto area = std::make_shared<GBArea>();
    area->m_shape = m_shape;
    area->m_path = m_path;
    area->m_scaleFactor = m_scaleFactor;
    area->m_opType = m_opType;
    area->m_yCod = m_yCod;
    for (const auto& vector : m_vectors) {
        auto c = vector->copy();
        c->setMyArea(area);
        area->m_vectors.push_back(std::move(c));
    }
    return area;
}

std::vector<std::shared_ptr<KRVVertexes>> GBArea::krvVertexesArray() const
{
    std::vector<std::shared_ptr<KRVVertexes>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvVertexes());
    return lists;
}

std::vector<std::shared_ptr<KRVCurves>> GBArea::krvCurvesArray() const
{
    std::vector<std::shared_ptr<KRVCurves>> lists;
    for (const auto& vector : m_vectors)
        lists.push_back(vector->krvCurves());
    return lists;
}

bool GBArea::hasEdgeInCurves(const GBVector& vector) const
{
    return std::any_of(vector.curves().begin(), vector.curves().end(),
                       [](const auto& s) { return s->edgeCount() != 0; });
}

void GBArea::setVectors(VectorArray vectors)
{
    m_vectors = std::move(vectors);
}

bool GBArea::isContainsPoint(KRVPoint p) const
{
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(m_shape.get()))
        return polygon->isContainsPoint(p);
    if (const auto* spline = dynamic_cast<const KRVSpline*>(m_shape.get()))
        return spline->isContainsPoint(p);
    if (m_path)
        return m_path->containsPoint({p.x, p.y});
    return false;
}

bool GBArea::isInsideVector(const GBVector& vector) const
{
    if (vector.curves().empty())
        throw KRVBooleanFailure("a contour without segments has no inside point");
    return isContainsPoint(vector.curves().front()->pointFromPara(0.05));
}

GBArea::SegmentArray GBArea::sortedCurves() const
{
    SegmentArray all;
    for (const auto& vector : m_vectors)
        all.insert(all.end(), vector->curves().begin(), vector->curves().end());
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return KRVCompareGBSegmentsByTop(*a, *b);
    });
    return all;
}

void GBArea::newCheckCrossCurveArray(const SegmentArray& a, const SegmentArray* b)
{
    if (!b)
        return;
    for (const auto& s : a) {
        const double minY = s->minY(), maxY = s->maxY(), minX = s->minX(), maxX = s->maxX();
        for (const auto& o : *b) {
            if (o->maxY() < minY)
                break;
            if (o->minY() < maxY && o->maxX() > minX && maxX > o->minX() && s->newCheckCross(*o)) {
                s->vectorChecked()->setHasCross(true);
                o->vectorChecked()->setHasCross(true);
            }
        }
    }
}
