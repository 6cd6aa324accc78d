#pragma once

#include "../core/CommandTestSupport.h"
#include "../create/PaletteTestSupport.h"
#include "commands/core/KRVCommandManager.h"
#include "curves/KRVVertexes.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"
#include "support/PointExpectations.h"
#include "ui/palettes/KRVModalPaletteController.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace movetest {

// A view of a section that answers the line pick with the end the test gives, keeps an
// element-selection rectangle (display points) and a snap mark, and edits the shape the test
// gives.
class MoveView : public commandtest::RubberBandView {
public:
    explicit MoveView(std::shared_ptr<KRVSectionItem> section)
        : RubberBandView(std::move(section)), m_mark(this)
    {
    }
    KRVSnapMark* snapMark() const override { return &m_mark; }
    NSPoint rubberBandStartPoint() const override { return bandStart; }
    NSPoint rubberBandEndPoint() const override { return bandEnd; }
    std::shared_ptr<KRVShape> editingShape() const override { return edited; }
    void endEditingOfShape(const KRVShape& shape) override
    {
        if (edited.get() == &shape)
            edited.reset();
    }

    // The element-selection rectangle around the section rect, left on screen.
    void keepElementRect(KRVRect inner)
    {
        const KRVSectionItem& shown = *sectionItem();
        bandStart = shown.convertPointToDisplayFromInner(inner.origin);
        bandEnd = shown.convertPointToDisplayFromInner(
            {inner.origin.x + inner.size.width, inner.origin.y + inner.size.height, 0});
        timerDoing = true;
    }
    // The snap mark's last snap: the element of the shape from a to b (a segment unless
    // another type is given).
    void snapToEdge(KRVShape* shape, KRVPoint a, KRVPoint b,
                    unsigned long type = KRVSnappedTypeLine)
    {
        KRVSnappedShape edge;
        edge.object = shape;
        edge.objType = type;
        edge.p[0] = a;
        edge.p[1] = b;
        m_mark.snappedStack().clearSnappedShapes();
        m_mark.snappedStack().setNewSnappedShape(edge, KRVRect{{-1e6, -1e6, 0}, {2e6, 2e6}});
    }

    NSPoint bandStart;
    NSPoint bandEnd;
    std::shared_ptr<KRVShape> edited;

private:
    mutable KRVSnapMark m_mark;
};

// A document with a move view of its section and shapes filed in it.
struct MoveDocument : commandtest::ViewDocument {
    MoveView moving{section};

    std::shared_ptr<KRVRectangle> addRectangle(KRVRect rect)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setSectionItem(section);
        shape->setLayerItem(layers[0]);
        {
            const pf::UndoRegistrationPause pause(&undo());
            shape->setRectangle(rect);
        }
        section->addShapes({shape});
        return shape;
    }
    std::shared_ptr<KRVPolygon> addPolygon(std::initializer_list<KRVPoint> points, bool closed)
    {
        auto shape = std::make_shared<KRVPolygon>();
        for (const KRVPoint& p : points)
            shape->outLine()->appendPoint(p);
        shape->outLine()->setIsPathClosed(closed);
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }
    void select(const std::vector<std::shared_ptr<KRVShape>>& shapes)
    {
        moving.selectManager()->replaceSelectedShapes(shapes);
    }
    std::vector<std::shared_ptr<KRVShape>> selection()
    {
        const auto& selected = moving.selectManager()->selectedShapes();
        return selected ? *selected : std::vector<std::shared_ptr<KRVShape>>{};
    }
    // A press at the section point.
    pf::Event press(KRVPoint inner, quint64 flags = 0) const
    {
        const NSPoint shown = section->convertPointToDisplayFromInner(inner);
        pf::Event made;
        made.type = pf::EventType::LeftMouseDown;
        made.locationInWindow = QPointF(shown.x, shown.y);
        made.modifierFlags = flags;
        return made;
    }
    // Runs the tool as one undo step from a clean undo stack.
    void run(KRVCommand& tool, const pf::Event* event, KRVDrawingView* view = nullptr)
    {
        undo().beginUndoGrouping();
        tool.actionCommandWithEvent(event, view ? view : &moving);
        undo().endUndoGrouping();
    }
};

// The tool as the command registry of the bundle makes it, with its tag: the move tools
// find the element-selection rectangle still on screen only by their tags.
template <class Tool> std::shared_ptr<Tool> registeredTool(const QString& commandName)
{
    KRVCommandManager registry;
    EXPECT_TRUE(registry.setUpCommandFromPlistName(QStringLiteral("commandClassList")));
    auto tool = std::dynamic_pointer_cast<Tool>(registry.commandFromName(commandName));
    EXPECT_TRUE(tool) << commandName.toStdString();
    return tool;
}

// Plays the user's part in the small modal dialogs.
using DialogAnswers = palettetest::ModalAnswers<KRVModalPaletteController>;

// The same points in any order.
inline void expectSamePoints(std::vector<KRVPoint> got, std::vector<KRVPoint> want,
                             double tolerance = 1e-9)
{
    const auto byXThenY = [](const KRVPoint& a, const KRVPoint& b) {
        return a.x < b.x - 1e-6 || (std::abs(a.x - b.x) <= 1e-6 && a.y < b.y);
    };
    std::sort(got.begin(), got.end(), byXThenY);
    std::sort(want.begin(), want.end(), byXThenY);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        expectPoint(got[i], want[i], tolerance);
}

} // namespace movetest
