#pragma once

#include "../geometry/GeometryTestSupport.h"
#include "../resources/SectionFixtures.h"
#include "geometry/KRVRectGeometry.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVSnapReceiver.h"
#include "shapes/KRVSnappedShape.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"
#include "view/KRVSnapMark.h"
#include "view/KRVTabViewItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace snaptest {

// A shape that snaps as each test tells it: its real bounds are given, it keeps the ranges it
// was asked with, and its snap answer, surface point and ellipse are the test's.
class ProbeShape : public KRVShape {
public:
    using SnapAnswer = std::function<bool(ProbeShape&, KRVRect, quint64, KRVSnapReceiver&)>;

    static std::shared_ptr<ProbeShape> make(KRVRect bounds, SnapAnswer answer = {})
    {
        auto shape = std::make_shared<ProbeShape>();
        shape->setRealBounds(bounds);
        shape->answer = std::move(answer);
        return shape;
    }

    QString classNameForCoder() const override { return QStringLiteral("ProbeShape"); }
    void encodeWithCoder(pf::KeyedArchiver&) const override {}
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    bool snappedPointAtRect(KRVRect rect, quint64 snapMask, KRVSnapReceiver& mark) override
    {
        askedRanges.push_back(rect);
        return answer ? answer(*this, rect, snapMask, mark) : false;
    }
    // The point the record carries as found, as rectangles and polygons answer.
    KRVPoint surfaceSnappedPoint(const KRVSnappedShape& record) const override
    {
        ++surfaceAsked;
        return record.p[3];
    }
    std::optional<KRVSnappingEllipse> snappingEllipse() const override { return ellipse; }
    std::optional<pf::BezierPath> bezierPathWithRatio(float) override { return outline; }

    SnapAnswer answer;
    std::optional<KRVSnappingEllipse> ellipse;
    std::optional<pf::BezierPath> outline;
    std::vector<KRVRect> askedRanges;
    mutable int surfaceAsked = 0;

protected:
    std::shared_ptr<KRVShape> makeShapeOfSameClass() const override
    {
        return std::make_shared<ProbeShape>();
    }
};

// Answers: a point of a kind when the mask has the bit; a segment recorded with the mark
// (its crossing with an earlier element reported as kind 3).
inline ProbeShape::SnapAnswer snapsTo(KRVPoint point, quint64 kind, quint64 maskBit)
{
    return [=](ProbeShape&, KRVRect, quint64 mask, KRVSnapReceiver& mark) {
        if (!(mask & maskBit))
            return false;
        mark.setSnappedPoint(point, kind);
        return true;
    };
}

// Records the segment a to b (its point found: found) with the mark when the mask asks for
// crossings, and snaps to a crossing with an element recorded before, as polygons do.
inline ProbeShape::SnapAnswer recordsSegment(KRVPoint a, KRVPoint b, KRVPoint found = KRVNoPoint)
{
    return [=](ProbeShape& shape, KRVRect range, quint64 mask, KRVSnapReceiver& mark) {
        if (!(mask & (KRVSnapMaskCrossing | KRVSnapMaskOnLine)))
            return false;
        const std::array<KRVPoint, 4> points{a, b, KRVNoPoint, found};
        const KRVPoint crossing =
            mark.snappedObject(&shape, nullptr, points.data(), 0, 0, range, KRVSnappedTypeLine);
        if (KRVEqualPoints(crossing, KRVNoPoint))
            return false;
        mark.setSnappedPoint(crossing, KRVSnapKindCrossing);
        return true;
    };
}

inline KRVSnappedShape segmentRecord(KRVShape* object, KRVPoint a, KRVPoint b,
                                     KRVPoint found = KRVNoPoint)
{
    KRVSnappedShape record;
    record.object = object;
    record.p = {a, b, KRVNoPoint, found};
    record.objType = KRVSnappedTypeLine;
    return record;
}

inline KRVSnappedShape circleRecord(KRVShape* object, KRVPoint center, double radius)
{
    KRVSnappedShape record;
    record.object = object;
    record.p = {KRVMakePoint(center.x + radius, center.y), KRVNoPoint, center, KRVNoPoint};
    record.objType = KRVSnappedTypeCircle;
    return record;
}

inline KRVSnappedShape ellipseRecord(KRVShape* object, double para)
{
    KRVSnappedShape record;
    record.object = object;
    record.para = para;
    record.objType = KRVSnappedTypeEllipse;
    return record;
}

inline KRVSnappedShape curveRecord(KRVShape* object, std::array<KRVPoint, 4> points, double para)
{
    KRVSnappedShape record;
    record.object = object;
    record.p = points;
    record.para = para;
    record.objType = KRVSnappedTypeCurve;
    return record;
}

// The range of side 3 centred on the point.
inline KRVRect rangeAround(double x, double y)
{
    return KRVSquareRectAroundPoint(KRVMakePoint(x, y), 3);
}

// A graphic view of a section that owns a snap mark and a selection, and keeps the repaint
// requests and the highlight path it is given.
class TestView : public KRVDrawingView {
public:
    explicit TestView(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}

    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override
    {
        return m_section ? m_section->tabViewItem()->zoomFactor() : 1.0;
    }
    KRVSnapMark* snapMark() const override { return &m_mark; }
    void setNeedsDisplayInRect(NSRect rect) override { repaints.push_back(rect); }
    KRVSelectManager* selectManager() const override { return &m_selection; }
    void setHighlightPath(const std::optional<pf::BezierPath>& path) override
    {
        highlightPath = path;
        ++highlightPathsSet;
    }

    KRVSnapMark& mark() { return m_mark; }
    KRVSelectManager& selection() { return m_selection; }

    std::vector<NSRect> repaints;
    std::optional<pf::BezierPath> highlightPath;
    int highlightPathsSet = 0;

private:
    std::shared_ptr<KRVSectionItem> m_section;
    mutable KRVSnapMark m_mark{this};
    mutable KRVSelectManager m_selection{this};
};

// A document with a window controller, one layer, and a graphic view of its section.
struct SnapDocument : SectionDocument {
    KRVDrawWindowController window;
    std::vector<std::shared_ptr<KRVLayerItem>> layers = addLayers({"L"});
    TestView view{section};

    SnapDocument() { general->setDrawWindowController(&window); }
    ~SnapDocument() { general->setDrawWindowController(nullptr); }

    KRVSnapMark& mark() { return view.mark(); }

    std::shared_ptr<ProbeShape> place(KRVRect bounds, ProbeShape::SnapAnswer answer = {},
                                      const std::shared_ptr<KRVLayerItem>& layer = nullptr)
    {
        auto shape = ProbeShape::make(bounds, std::move(answer));
        shape->setLayerItem(layer ? layer : layers[0]);
        shape->setSectionItem(section);
        section->shapeManager()->addShape(shape);
        return shape;
    }

    KRVPoint snap(KRVPoint point, quint64 mask)
    {
        window.setSelectedSnapMask(mask);
        return mark().snappedPointAtPoint(point, view);
    }
};

} // namespace snaptest
