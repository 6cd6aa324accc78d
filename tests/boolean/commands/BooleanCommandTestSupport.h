#pragma once

#include "../../commands/core/CommandTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVPolygon.h"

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
