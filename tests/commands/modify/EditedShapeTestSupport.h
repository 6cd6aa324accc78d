#pragma once

#include "MoveTestSupport.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "shapes/KRVSpline.h"

#include <vector>

namespace editedtest {

// A move document whose view edits a shape in place, and clicks for the tools' own loops.
struct EditingDocument : movetest::MoveDocument {
    // Clicks a tool did not read go with the document.
    ~EditingDocument() { pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask); }

    std::shared_ptr<KRVSpline> addSpline(const std::vector<std::shared_ptr<KRVAnchor>>& anchors,
                                         bool smoothEnd)
    {
        auto shape = std::make_shared<KRVSpline>();
        for (const std::shared_ptr<KRVAnchor>& anchor : anchors)
            shape->outCurve()->appendAnchor(anchor->copy());
        shape->outCurve()->setIsPathClosed(smoothEnd);
        shape->outCurve()->setIsSmoothEnd(smoothEnd);
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }
    // A left click at the section point, for a loop that reads events itself.
    void click(KRVPoint inner)
    {
        pf::Event down = press(inner);
        pf::EventPump::shared().postEvent(down);
        down.type = pf::EventType::LeftMouseUp;
        pf::EventPump::shared().postEvent(down);
    }
    // A hole through the points added to the polygon (closed unless told).
    static std::shared_ptr<KRVVertexes>
    addHole(KRVPolygon& polygon, std::initializer_list<KRVPoint> points, bool closed = true)
    {
        auto hole = std::make_shared<KRVVertexes>();
        for (const KRVPoint& p : points)
            hole->appendPoint(p);
        hole->setIsPathClosed(closed);
        polygon.addInsideLine(hole);
        return hole;
    }
    // Section millimetres of one display point.
    double displayPoint() const { return section->scaleFactor(); }

    pf::ScriptedEvents scripted;
};

inline std::shared_ptr<KRVAnchor> anchorWithHandles(KRVPoint control1, KRVPoint point,
                                                    KRVPoint control2)
{
    auto anchor = KRVAnchor::anchorWithPoint(point);
    anchor->setControl1Point(control1);
    anchor->setControl2Point(control2);
    return anchor;
}

inline std::shared_ptr<KRVAnchor> corner(KRVPoint point)
{
    return KRVAnchor::anchorWithPoint(point);
}

inline std::vector<KRVPoint> pointsOf(const KRVVertexes& line)
{
    return line.vertexes();
}

} // namespace editedtest
