#pragma once

#include "../core/CommandTestSupport.h"
#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace transformtest {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// A view whose point picks answer what the test gave: the three points of a turn and the two
// ends of a line, with Option held at the end when asked; during a pick it may run what the
// user does with the context menu.
class PickView : public commandtest::RecordingView {
public:
    using RecordingView::RecordingView;
    void lineRubberBandForRotateCommandAtCenter(KRVPoint& c, KRVPoint& s, KRVPoint& e,
                                                bool& copy) override
    {
        if (duringPick)
            duringPick();
        c = center;
        s = start;
        e = end;
        copy = copy || optionAtEnd;
    }
    void lineRubberBandFromStartPoint(KRVPoint& s, KRVPoint& e, bool, bool& copy) override
    {
        if (duringPick)
            duringPick();
        s = start;
        e = end;
        copy = copy || optionAtEnd;
    }
    KRVPoint center, start, end;
    bool optionAtEnd = false;
    std::function<void()> duringPick;
};

// A document with one view of its section, and shapes on its first layer.
struct TransformDocument : commandtest::ViewDocument {
    PickView pickView{section};

    std::shared_ptr<KRVPolygon> polygon(std::vector<KRVPoint> points, bool closed)
    {
        auto shape = std::make_shared<KRVPolygon>();
        for (const KRVPoint& p : points)
            shape->outLine()->appendPoint(p);
        shape->outLine()->setIsPathClosed(closed);
        return add(shape);
    }
    std::shared_ptr<KRVRectangle> rectangle(KRVRect rect, double radius = 0)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(rect);
        shape->setRadiusOfX(radius);
        shape->setRadiusOfY(radius);
        return add(shape);
    }
    template <class Shape> std::shared_ptr<Shape> add(std::shared_ptr<Shape> shape)
    {
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->setShapeCondition(KRVShapeConditionNormal);
        shape->makeRealBounds();
        section->addShapes({shape});
        undo().removeAllActions();
        return shape;
    }
    ShapeList onSheet() const
    {
        const ShapeList* shapes = section->shapeManager()->shapesAtLayerItem(layers[0].get());
        return shapes ? *shapes : ShapeList();
    }
    void select(const ShapeList& shapes)
    {
        pickView.selectManager()->replaceSelectedShapes(shapes);
    }
    // Ends the event's undo group, as the event loop does after each user event.
    void endEvent() { undo().endEventGroup(); }
    // A press at a section point, as the view's window reports it.
    pf::Event pressAt(KRVPoint p, quint64 flags = 0) const
    {
        const NSPoint shown = section->convertPointToDisplayFromInner(p);
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = QPointF(shown.x, shown.y);
        event.modifierFlags = flags;
        return event;
    }
};

inline void expectRect(KRVRect actual, KRVRect expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

inline std::vector<KRVPoint> outlineOf(const KRVPolygon& shape)
{
    return shape.outLine()->vertexes();
}

} // namespace transformtest
