#pragma once

#include <memory>
#include <vector>

class KRVShape;

// The inspector panel's tests of a selection of shapes.
class KRVInspectorPanelController {
public:
    // Whether some shape is of another class than the first, the exact class counting (a
    // circle differs from a rectangle). False for one shape or none.
    static bool hasDiffAboutClassInShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
};
