#pragma once

#include "ui/panels/KRVPanelController.h"

#include <memory>
#include <vector>

class KRVDrawingView;
class KRVShape;

// The floating inspector panel of the selected shapes. It follows the current graphic view of
// the main drawing window's document, and refreshes when the selection or the current view
// changes; at the end of each refresh the shadow panel, while it is open, loads its values.
class KRVInspectorPanelController : public KRVPanelController {
public:
    static KRVInspectorPanelController& sharedInspectorPanelController();
    KRVInspectorPanelController();
    ~KRVInspectorPanelController() override;

    // The current view of the document followed; none without a document or a window.
    KRVDrawingView* view() const;

    void setDocument(const std::shared_ptr<KRVDocument>& document) override;
    void refresh();

    // Whether some shape is of another class than the first, the exact class counting (a
    // circle differs from a rectangle). False for one shape or none.
    static bool hasDiffAboutClassInShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
};
