#pragma once

#include "../geometry/GeometryTestSupport.h"

#include "platform/EventPump.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSnapReceiver.h"
#include "view/KRVSnapMark.h"

#include <QRectF>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace shapetest {

// A shape whose outline is the rectangle spanned by points 0 and 2.
class BoxShape : public KRVShape {
public:
    static std::shared_ptr<BoxShape> make(const QRectF& rect = {})
    {
        auto shape = std::make_shared<BoxShape>();
        shape->setPAt0(KRVMakePoint(rect.left(), rect.top()));
        shape->setPAt2(KRVMakePoint(rect.right(), rect.bottom()));
        return shape;
    }

    QString classNameForCoder() const override { return QStringLiteral("BoxShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    std::optional<pf::BezierPath> bezierPathWithRatio(float) override
    {
        if (pAt0() == pAt2())
            return std::nullopt;
        return pf::BezierPath::bezierPathWithRect(
            QRectF(QPointF(pAt0().x, pAt0().y), QPointF(pAt2().x, pAt2().y)).normalized());
    }

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<BoxShape>();
    }
};

// A shape that owns member shapes, as a group does: the members point back at it.
class Holder : public BoxShape {
public:
    void add(const std::shared_ptr<KRVShape>& child)
    {
        child->setParents(std::static_pointer_cast<KRVShape>(shared_from_this()));
        child->setIsChild(true);
        children.push_back(child);
    }

    std::vector<std::shared_ptr<KRVShape>> children;
};

// Near within the tolerance, with both values printed on failure.
inline void expectRectNear(KRVRect actual, double x, double y, double width, double height,
                           double tolerance = geometry_test::nearTolerance)
{
    EXPECT_TRUE(geometry_test::rectsNear("actual", "expected", actual,
                                         KRVRect{{x, y, 0}, {width, height}}, tolerance));
}
inline void expectPointNear(KRVPoint actual, double x, double y,
                            double tolerance = geometry_test::nearTolerance)
{
    EXPECT_TRUE(
        geometry_test::pointsNear("actual", "expected", actual, KRVMakePoint(x, y), tolerance));
}

// A snap receiver that keeps what a shape tells it: the last point and kind, the last element
// recorded; it answers crossings with `crossing`.
class SnapRecorder : public KRVSnapReceiver {
public:
    void setSnappedPoint(KRVPoint point, quint64 type) override
    {
        snapped = point;
        kind = type;
    }
    KRVPoint snappedObject(KRVShape*, const KRVOutline*, const KRVPoint* points, unsigned long,
                           double para, KRVRect, unsigned long objType) override
    {
        recordedType = objType;
        parameter = para;
        if (points)
            std::copy(points, points + 4, recorded.begin());
        return crossing;
    }
    quint64 highlightType() const override { return highlight; }

    KRVPoint snapped = KRVNoPoint;
    quint64 kind = 0;
    unsigned long recordedType = 0;
    double parameter = -1;
    std::array<KRVPoint, 4> recorded{KRVNoPoint, KRVNoPoint, KRVNoPoint, KRVNoPoint};
    KRVPoint crossing = KRVNoPoint;
    quint64 highlight = 0;
};

// A sheet whose display coordinates are its window's, with a snap mark or without one; a
// section's sheet unless another kind of view is asked for.
class SheetView : public KRVDrawingView {
public:
    explicit SheetView(std::shared_ptr<KRVSectionItem> section, bool withMark = true,
                       Kind kind = Kind::Graphic)
        : m_section(std::move(section)), m_mark(this), m_withMark(withMark), m_kind(kind)
    {
    }
    Kind drawingViewKind() const override { return m_kind; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1; }
    KRVSnapMark* snapMark() const override { return m_withMark ? &m_mark : nullptr; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
    mutable KRVSnapMark m_mark;
    bool m_withMark;
    Kind m_kind;
};

// Queues a left-button drag from `from` through the section points (the last one the
// release) on the event pump, in window points of a SheetView of the section, and takes the
// press back out: a tracking loop starts from the press and reads the rest.
inline pf::Event scriptedDragPress(pf::ScriptedEvents& script, const KRVSectionItem& section,
                                   KRVPoint from, const std::vector<KRVPoint>& through,
                                   quint64 modifiers = 0)
{
    const auto windowPoint = [&](KRVPoint p) {
        const NSPoint display = section.convertPointToDisplayFromInner(p);
        return QPointF(display.x, display.y);
    };
    std::vector<QPointF> points;
    for (const KRVPoint& p : through)
        points.push_back(windowPoint(p));
    script.leftDrag(windowPoint(from), points, modifiers);
    const std::optional<pf::Event> press =
        pf::EventPump::shared().nextEventMatchingMask(pf::eventMask(pf::EventType::LeftMouseDown));
    return press.value_or(pf::Event{});
}

// Resizes the shape by the handle as the view does: in the resizing condition, not snapping
// to itself, along a scripted drag from the origin through the section points.
inline void resizeByScriptedDrag(KRVShape& shape, const KRVSectionItem& section,
                                 KRVDrawingView& view, unsigned long nob,
                                 const std::vector<KRVPoint>& sectionPoints, quint64 modifiers = 0)
{
    pf::ScriptedEvents script;
    const pf::Event press =
        scriptedDragPress(script, section, KRVMakePoint(0, 0), sectionPoints, modifiers);
    shape.setShapeCondition(KRVShapeConditionResizing);
    shape.setIgnoreSnap(true);
    shape.resizeByMouseDragged(press, nob, view);
    shape.setIgnoreSnap(false);
    shape.setShapeCondition(KRVShapeConditionNormal);
    EXPECT_EQ(pf::EventPump::shared().queuedCount(), 0) << "the release ends the loop";
}

} // namespace shapetest
