#include "ui/panels/KRVInspectorPanelController.h"

#include "shapes/KRVShape.h"

#include <algorithm>
#include <typeinfo>

KRVInspectorPanelController& KRVInspectorPanelController::sharedInspectorPanelController()
{
    static KRVInspectorPanelController controller;
    return controller;
}

KRVInspectorPanelController::KRVInspectorPanelController()
    : KRVPanelController(QStringLiteral("Inspector"), QStringLiteral("KRVInspectorPanel"))
{
}

bool KRVInspectorPanelController::hasDiffAboutClassInShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    if (shapes.empty() || !shapes.front())
        return false;
    const std::type_info& first = typeid(*shapes.front());
    return std::any_of(shapes.begin() + 1, shapes.end(),
                       [&](const auto& shape) { return !shape || typeid(*shape) != first; });
}
