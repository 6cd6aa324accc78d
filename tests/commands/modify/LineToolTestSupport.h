#pragma once

#include "../core/CommandTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "curves/KRVVertexes.h"
#include "platform/UndoManager.h"
#include "shapes/KRVPolygon.h"
#include "support/PointExpectations.h"
#include "view/KRVSnapMark.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace linetest {

// A view of the section with a snap mark, whose rubber bands answer what the test gives: the
// rect dragged (set in section millimetres) and the end of a line.
class LineToolView : public commandtest::RubberBandView {
public:
    explicit LineToolView(std::shared_ptr<KRVSectionItem> section)
        : RubberBandView(section), m_section(section), m_mark(this)
    {
    }
    KRVSnapMark* snapMark() const override { return &m_mark; }
    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& lineEnd, bool acceptSnap,
                                      bool& copy) override
    {
        RubberBandView::lineRubberBandFromStartPoint(start, lineEnd, acceptSnap, copy);
        if (whileBanding)
            whileBanding();
        // As the window's band does: the element under the release, for the running tool.
        if (const KRVCommand* running =
                KRVAppDelegate::sharedAppDelegate().commandManager().actionCommand();
            running && running->highlightType() > 0)
            m_mark.highlightPathAtPoint(lineEnd, *this, quint64(running->highlightType()));
    }

    void dragOver(KRVRect inner)
    {
        const NSPoint a = m_section->convertPointToDisplayFromInner(inner.origin);
        const NSPoint b = m_section->convertPointToDisplayFromInner(
            {inner.origin.x + inner.size.width, inner.origin.y + inner.size.height, 0});
        dragged = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                   {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
    }
    // The view's highlight search at the point, as a move of the pointer there makes it.
    void hover(KRVPoint inner) { m_mark.highlightPathAtPoint(inner, *this, 1); }
    // What the user does while the line follows the pointer.
    std::function<void()> whileBanding;

private:
    std::shared_ptr<KRVSectionItem> m_section;
    mutable KRVSnapMark m_mark;
};

using Points = std::vector<KRVPoint>;

struct LineDocument : commandtest::ViewDocument {
    LineToolView lineView{section};

    std::shared_ptr<KRVPolygon> addPolyline(const Points& points)
    {
        auto polyline = std::make_shared<KRVPolygon>();
        for (const KRVPoint& point : points)
            polyline->outLine()->appendPoint(point);
        add(polyline);
        return polyline;
    }
    std::shared_ptr<KRVPolygon> addLine(KRVPoint a, KRVPoint b) { return addPolyline({a, b}); }
    void add(const std::shared_ptr<KRVShape>& shape)
    {
        shape->setLayerItem(layers[0]);
        shape->setSectionItem(section);
        shape->makeRealBounds();
        section->addShapes({shape});
    }

    // A press at the point, in the view's coordinates.
    pf::Event pressAt(KRVPoint inner) const
    {
        const NSPoint shown = section->convertPointToDisplayFromInner(inner);
        pf::Event press;
        press.type = pf::EventType::LeftMouseDown;
        press.locationInWindow = QPointF(shown.x, shown.y);
        return press;
    }
    // The tool run on a press as one user event: one undo step.
    void run(KRVCommand& tool, KRVPoint pressed = {})
    {
        const pf::Event press = pressAt(pressed);
        tool.actionCommandWithEvent(&press, &lineView);
        undo().endEventGroup();
    }
};

inline Points pointsOf(const KRVPolygon& polygon)
{
    return polygon.outLine()->vertexes();
}

} // namespace linetest
