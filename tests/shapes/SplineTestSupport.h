#pragma once

#include "../curves/CurvesTestSupport.h"
#include "ShapeTestSupport.h"

#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVSpline.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace splinetest {

using curves_test::anchorPoints;
using curves_test::cornerCurves;

// A closed outline of corner anchors (straight segments) through the points, closed by a
// curve segment back to the first (isSmoothEnd).
inline std::shared_ptr<KRVCurves> closedCorners(std::initializer_list<KRVPoint> points)
{
    std::shared_ptr<KRVCurves> curves = cornerCurves(points);
    curves->setIsSmoothEnd(true);
    return curves;
}

// The square of side 10 at the origin, counter-clockwise, and the hole (3, 3) to (7, 7).
inline std::shared_ptr<KRVCurves> outerSquare()
{
    return closedCorners({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
}
inline std::shared_ptr<KRVCurves> innerSquare()
{
    return closedCorners({{3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}});
}

// A spline in a section of a document, so that its lists register undo; built with
// registration off and its bounds made.
struct SplineInSection : SectionDocument {
    std::shared_ptr<KRVSpline> spline = std::make_shared<KRVSpline>();

    explicit SplineInSection(std::shared_ptr<KRVCurves> outline = outerSquare(),
                             std::vector<std::shared_ptr<KRVCurves>> holes = {})
    {
        spline->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        spline->setOutCurve(std::move(outline));
        for (const std::shared_ptr<KRVCurves>& hole : holes)
            spline->addInsideCurve(hole);
        spline->makeRealBounds();
    }

    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

// Every anchor of the spline's lists, outline first, with both control points.
inline std::vector<KRVPoint> allAnchorPoints(const KRVSpline& spline)
{
    std::vector<KRVPoint> points;
    const auto add = [&points](const KRVCurves& curves) {
        for (const std::shared_ptr<KRVAnchor>& a : curves.curves()) {
            points.push_back(a->control1Point());
            points.push_back(a->curveToPoint());
            points.push_back(a->control2Point());
        }
    };
    add(*spline.outCurve());
    for (const std::shared_ptr<KRVCurves>& hole : spline.insideCurves())
        add(*hole);
    return points;
}

} // namespace splinetest
