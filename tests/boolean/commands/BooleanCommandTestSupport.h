#pragma once

#include "../../commands/core/CommandTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <memory>
#include <optional>
#include <vector>

namespace booleancommandtest {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

inline std::shared_ptr<KRVPolygon> polygonShape(const std::vector<KRVPoint>& points,
                                                bool closed = true)
{
    auto list = std::make_shared<KRVVertexes>();
    list->vertexes() = points;
    list->setIsPathClosed(closed);
    auto shape = std::make_shared<KRVPolygon>();
    shape->setOutLine(list);
    return shape;
}

inline std::shared_ptr<KRVPolygon> squareShape(double x0, double y0, double x1, double y1)
{
    return polygonShape({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
}

inline std::shared_ptr<KRVCircle> circleShape(double x, double y, double diameter)
{
    auto circle = std::make_shared<KRVCircle>();
    circle->setRectangle({{x, y, 0}, {diameter, diameter}});
    return circle;
}

// A group of the shapes, in their order; groups in it stay groups.
inline std::shared_ptr<KRVGroup> groupShape(const std::vector<std::shared_ptr<KRVShape>>& members)
{
    auto group = std::make_shared<KRVGroup>();
    for (const auto& member : members)
        group->addChild(member);
    return group;
}

// The shapes go into the document's section on its layer.
inline void placeOnLayer(commandtest::ViewDocument& doc, const ShapeList& shapes)
{
    for (const auto& shape : shapes) {
        shape->setLayerItem(doc.layers[0]);
        shape->setSectionItem(doc.section);
        shape->makeRealBounds();
    }
    doc.section->addShapes(shapes);
}

inline ShapeList shapesOnLayer(const commandtest::ViewDocument& doc)
{
    const ShapeList* shapes = doc.section->shapeManager()->shapesAtLayerItem(doc.layers[0].get());
    return shapes ? *shapes : ShapeList();
}

inline std::size_t holesOf(const KRVShape& shape)
{
    if (const auto* p = dynamic_cast<const KRVPolygon*>(&shape))
        return p->hasInside() ? p->insideLines()->size() : 0;
    if (const auto* s = dynamic_cast<const KRVSpline*>(&shape))
        return s->insideCurves().size();
    return 0;
}

// Every coordinate that says where a shape lies: its four points, a polygon's lines, a
// spline's anchors with their handles and a group's members'.
inline std::vector<KRVPoint> placeOf(const KRVShape& shape)
{
    std::vector<KRVPoint> points(shape.p().begin(), shape.p().end());
    if (const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape)) {
        const auto& line = polygon->outLine()->vertexes();
        points.insert(points.end(), line.begin(), line.end());
    }
    if (const auto* spline = dynamic_cast<const KRVSpline*>(&shape)) {
        for (const auto& anchor : spline->outCurve()->curves()) {
            points.push_back(anchor->control1Point());
            points.push_back(anchor->curveToPoint());
            points.push_back(anchor->control2Point());
        }
    }
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape)) {
        for (const auto& member : group->children()) {
            const std::vector<KRVPoint> inner = placeOf(*member);
            points.insert(points.end(), inner.begin(), inner.end());
        }
    }
    return points;
}

// Both roads: the outline engine ("defaultGLOperation" YES) and the other engine (NO), with
// how far a result's area may stray: the other engine gives its results on its grid (a
// thousandth of the section's scale), on the turned drawing.
struct Road {
    const char* name;
    bool outlineEngine;
    double areaTolerance; // mm² for shapes of some 10 mm
};
inline const Road roads[] = {{"outline engine", true, 1e-6}, {"other engine", false, 0.05}};

// A document whose application defaults choose the outline engine (or not), and whose
// alerts are counted rather than shown.
struct BooleanDocument : commandtest::ViewDocument {
    QVariantMap savedDefaults = KRVAppDelegate::sharedAppDelegate().applicationDefault();
    pf::AlertPresenterScope alerts{[this](const pf::Alert& alert) {
        shownAlerts.push_back(alert);
        return pf::Alert::FirstButtonReturn;
    }};
    std::vector<pf::Alert> shownAlerts;

    explicit BooleanDocument(std::optional<bool> outlineEngine = true)
    {
        QVariantMap defaults;
        if (outlineEngine)
            defaults.insert(QStringLiteral("defaultGLOperation"), *outlineEngine);
        KRVAppDelegate::sharedAppDelegate().setApplicationDefault(defaults);
    }
    ~BooleanDocument() { KRVAppDelegate::sharedAppDelegate().setApplicationDefault(savedDefaults); }

    // The shapes go into the section on its layer, and the selection takes them in order.
    void place(const ShapeList& shapes)
    {
        placeOnLayer(*this, shapes);
        view.selectManager()->replaceSelectedShapes(shapes);
        undo().removeAllActions();
    }
    ShapeList onLayer() const { return shapesOnLayer(*this); }
    ShapeList selected() const
    {
        const auto& shapes = view.selectManager()->selectedShapes();
        return shapes ? *shapes : ShapeList();
    }
    void run(KRVCommand& command) { command.actionCommandWithEvent(nullptr, &view); }
};

} // namespace booleancommandtest
