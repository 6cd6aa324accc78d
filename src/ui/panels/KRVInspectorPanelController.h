#pragma once

#include "ui/panels/KRVPanelController.h"

#include <memory>
#include <vector>

class KRVShape;

// The floating inspector panel of the selected shapes.
class KRVInspectorPanelController : public KRVPanelController {
public:
    static KRVInspectorPanelController& sharedInspectorPanelController();
    KRVInspectorPanelController();

    // Whether some shape is of another class than the first, the exact class counting (a
    // circle differs from a rectangle). False for one shape or none.
    static bool hasDiffAboutClassInShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
};
