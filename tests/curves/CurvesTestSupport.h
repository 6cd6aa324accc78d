#pragma once

#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVOutlineOwner.h"
#include "geometry/GeometryTestSupport.h"
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

namespace curves_test {

using geometry_test::pointsNear;

// A shape standing in for the spline that owns outlines: it hands out a document's undo
// manager, drops its outlines' caches in makeRealBounds as a spline does, and counts the
// refreshes it is asked for.
class Owner : public KRVOutlineOwner {
public:
    explicit Owner(pf::UndoManager* undoManager = nullptr) : m_undoManager(undoManager) {}

    pf::UndoManager* undoManager() const override { return m_undoManager; }
    void makeRealBounds() override
    {
        ++makeRealBoundsCount;
        for (const std::weak_ptr<KRVCurves>& outline : outlines) {
            if (const auto curves = outline.lock())
                curves->clearCacheValue();
        }
    }
    void didChangeBounds() override { ++didChangeBoundsCount; }
    void didChange() override { ++didChangeCount; }
    KRVEditHandleStyle editHandleStyle(QObject*, const KRVOutlineOwner*) const override
    {
        return handleStyle;
    }

    // Makes the outline this shape's.
    void adopt(const std::shared_ptr<KRVCurves>& curves)
    {
        outlines.push_back(curves);
        curves->setShape(shared());
    }
    std::shared_ptr<Owner> shared() { return m_self.lock(); }
    static std::shared_ptr<Owner> make(pf::UndoManager* undoManager = nullptr)
    {
        auto owner = std::make_shared<Owner>(undoManager);
        owner->m_self = owner;
        return owner;
    }

    int makeRealBoundsCount = 0;
    int didChangeBoundsCount = 0;
    int didChangeCount = 0;
    KRVEditHandleStyle handleStyle;
    std::vector<std::weak_ptr<KRVCurves>> outlines;

private:
    pf::UndoManager* m_undoManager;
    std::weak_ptr<Owner> m_self;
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

inline std::vector<KRVPoint> anchorPoints(const KRVCurves& curves)
{
    std::vector<KRVPoint> points;
    for (const std::shared_ptr<KRVAnchor>& a : curves.curves())
        points.push_back(a->curveToPoint());
    return points;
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
