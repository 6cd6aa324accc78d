#pragma once

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "geometry/GeometryTestSupport.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVShape.h"
#include "view/KRVTabViewItem.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace curves_test {

using geometry_test::pointsNear;

// A shape that owns outlines as a spline does, in the section of a real document or in
// none: it drops its outlines' cached paths before it measures itself, and it counts its
// measurements and the redraw requests (didChange, didChangeBounds) its section passes on.
class Owner : public KRVShape {
public:
    // In the document's section; without a document the shape is in no section and edits
    // of its outlines register nothing.
    static std::shared_ptr<Owner> make(SectionDocument* document = nullptr)
    {
        auto owner = std::make_shared<Owner>();
        if (document) {
            owner->setSectionItem(document->section);
            owner->m_redraws = std::make_unique<QSignalSpy>(document->section->tabViewItem().get(),
                                                            &KRVTabViewItem::needsDisplayInRect);
        }
        return owner;
    }

    // Makes the outline this shape's.
    template <class Outline> void adopt(const std::shared_ptr<Outline>& outline)
    {
        outline->setShape(std::static_pointer_cast<KRVShape>(shared_from_this()));
        m_cacheDroppers.push_back([kept = std::weak_ptr<Outline>(outline)] {
            if (const auto outline = kept.lock())
                outline->clearCacheValue();
        });
    }

    void makeRealBounds() override
    {
        ++makeRealBoundsCount;
        for (const std::function<void()>& drop : m_cacheDroppers)
            drop();
        KRVShape::makeRealBounds();
    }
    // The redraw requests heard so far.
    int redraws() const { return m_redraws ? int(m_redraws->count()) : 0; }

    QString classNameForCoder() const override { return QStringLiteral("Owner"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override { return std::nullopt; }

    int makeRealBoundsCount = 0;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<Owner>();
    }

private:
    std::vector<std::function<void()>> m_cacheDroppers;
    std::unique_ptr<QSignalSpy> m_redraws;
};

inline std::shared_ptr<KRVAnchor> corner(double x, double y)
{
    return KRVAnchor::anchorWithPoint(KRVMakePoint(x, y));
}

// An anchor with its two control points.
inline std::shared_ptr<KRVAnchor> anchor(KRVPoint control1, KRVPoint point, KRVPoint control2,
                                         bool isBreak = false)
{
    auto a = std::make_shared<KRVAnchor>();
    a->setControl1Point(control1);
    a->setCurveToPoint(point);
    a->setControl2Point(control2);
    a->setIsBreak(isBreak);
    return a;
}

// An outline of corner anchors at the points.
inline std::shared_ptr<KRVCurves> cornerCurves(std::initializer_list<KRVPoint> points)
{
    auto curves = std::make_shared<KRVCurves>();
    for (KRVPoint p : points)
        curves->appendAnchor(KRVAnchor::anchorWithPoint(p));
    return curves;
}

// The points of an anchor list, in order.
inline std::vector<KRVPoint> pointsOf(const KRVAnchorArray& anchors)
{
    std::vector<KRVPoint> points;
    for (const auto& a : anchors)
        points.push_back(a->curveToPoint());
    return points;
}

inline std::vector<KRVPoint> anchorPoints(const KRVCurves& curves)
{
    return pointsOf(curves.curves());
}

// Every point of two anchors, z included, exactly.
inline ::testing::AssertionResult sameAnchor(const char* aText, const char* bText,
                                             const KRVAnchor& a, const KRVAnchor& b)
{
    if (a.control1Point() == b.control1Point() && a.curveToPoint() == b.curveToPoint() &&
        a.control2Point() == b.control2Point() && a.isBreak() == b.isBreak())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << aText << " is\n"
           << a.description().toStdString() << "\nbut " << bText << " is\n"
           << b.description().toStdString();
}

inline constexpr unsigned long notFound = KRVNotFound;

// Two sides of a square, (0, 0) → (10, 0) → (10, 10), from corner anchors.
inline std::shared_ptr<KRVCurves> rightAngle()
{
    return cornerCurves({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
}

} // namespace curves_test
