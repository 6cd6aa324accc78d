#pragma once

#include "../view/ShownViewFixture.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVSelectCommand.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "platform/EventPump.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"
#include "view/KRVSelectManager.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace editingtest {

// A shown sheet at zoom 1 and scale 1 (one display point is 0.3528 mm; a polygon vertex is
// picked within 5 mm, a spline anchor within 2.1 mm), the select tool current, the shapes
// filed on the first layer without undo.
struct EditedSheet : viewtest::ShownView {
    std::shared_ptr<KRVSelectCommand> tool = std::make_shared<KRVSelectCommand>();
    std::shared_ptr<KRVCommand> kept = commands().currentCommand();

    EditedSheet()
    {
        section->setScaleFactor(1);
        showAt(1, section->convertPointToDisplayFromInner({50, 50, 0}));
        tool->setCommandName(QStringLiteral("select"));
        commands().setCurrentCommand(tool, nullptr);
    }
    ~EditedSheet()
    {
        if (const auto edited = view().editingShape())
            view().endEditing();
        commands().setCurrentCommand(kept, nullptr);
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }
    static KRVCommandManager& commands()
    {
        return KRVAppDelegate::sharedAppDelegate().commandManager();
    }

    template <class Shape> void file(const std::shared_ptr<Shape>& shape)
    {
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->makeRealBounds();
        section->addShapes({shape});
    }
    std::shared_ptr<KRVPolygon> polygon(const std::vector<KRVPoint>& outline, bool closed = true,
                                        const std::vector<std::vector<KRVPoint>>& holes = {})
    {
        const pf::UndoRegistrationPause pause(&undo());
        auto shape = std::make_shared<KRVPolygon>();
        shape->outLine()->vertexes() = outline;
        shape->outLine()->setIsPathClosed(closed);
        for (const auto& points : holes) {
            auto hole = std::make_shared<KRVVertexes>();
            hole->vertexes() = points;
            hole->setIsPathClosed(true);
            shape->addInsideLine(hole);
        }
        file(shape);
        return shape;
    }
    // Corner anchors through the points, then the changes the test makes to them.
    static std::shared_ptr<KRVCurves> corners(const std::vector<KRVPoint>& points,
                                              bool closed = false)
    {
        auto curve = std::make_shared<KRVCurves>();
        for (const KRVPoint p : points)
            curve->appendAnchor(KRVAnchor::anchorWithPoint(p));
        curve->setIsSmoothEnd(closed);
        return curve;
    }
    std::shared_ptr<KRVSpline> spline(const std::shared_ptr<KRVCurves>& outline,
                                      const std::vector<std::shared_ptr<KRVCurves>>& holes = {})
    {
        const pf::UndoRegistrationPause pause(&undo());
        auto shape = std::make_shared<KRVSpline>();
        shape->setOutCurve(outline);
        for (const auto& hole : holes)
            shape->addInsideCurve(hole);
        file(shape);
        return shape;
    }

    NSPoint display(KRVPoint inner) { return section->convertPointToDisplayFromInner(inner); }
    pf::Event press(KRVPoint inner, quint64 flags = 0, int clicks = 1)
    {
        return event(pf::EventType::LeftMouseDown, display(inner), flags, clicks);
    }
    // Queues a drag through the points and the release at the last (or a release at once).
    void queueDrag(const std::vector<KRVPoint>& through, KRVPoint release, quint64 flags = 0)
    {
        for (const KRVPoint p : through)
            queue(pf::EventType::LeftMouseDragged, display(p), flags);
        queue(pf::EventType::LeftMouseUp, display(release), flags);
    }
    // A press the view handles; a loop it starts ends at once (nothing more is queued).
    void click(KRVPoint inner, quint64 flags = 0, int clicks = 1)
    {
        pf::ScriptedEvents script;
        view().mouseDown(press(inner, flags, clicks));
    }
    // A press with the flags, then the drag and release with the drag's own (by default the
    // same).
    void pressAndDrag(KRVPoint from, const std::vector<KRVPoint>& through, quint64 flags = 0,
                      std::optional<quint64> dragFlags = std::nullopt)
    {
        pf::ScriptedEvents script;
        queueDrag(through, through.empty() ? from : through.back(), dragFlags.value_or(flags));
        view().mouseDown(press(from, flags));
        pf::EventPump::shared().discardEventsMatchingMask(pf::AnyEventMask);
    }
    // The item of the edited shape's element menu with the title key, chosen in the view.
    void choose(const char* key)
    {
        QMenu* menu = view().editingShape() ? view().editingShape()->contextMenu(&view()) : nullptr;
        ASSERT_TRUE(menu) << "no element menu";
        QAction* item = menu->findChild<QAction*>(QString::fromLatin1(key));
        ASSERT_TRUE(item) << key;
        KRVAppDelegate::sharedAppDelegate().shapeContextMenuActionInView(item, &view());
    }
    // The shape selected alone and double-clicked at the point.
    void startEditing(const std::shared_ptr<KRVShape>& shape, KRVPoint at)
    {
        view().selectManager()->replaceSelectedShapes({shape});
        click(at, 0, 2);
    }
    // Closes the step the test's gesture made.
    void endStep() { undo().endEventGroup(); }
};

// Counts the beeps while alive.
struct Beeps {
    int count = 0;
    pf::HookScope<pf::BeepHook, &pf::setBeepHook> scope{[this] { ++count; }};
};

inline std::vector<unsigned long> selectedOf(const KRVOutline& list)
{
    std::vector<unsigned long> indexes;
    for (const unsigned long i : list.selectedIndexes())
        indexes.push_back(i);
    return indexes;
}

} // namespace editingtest
