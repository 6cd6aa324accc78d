#pragma once

#include <memory>
#include <variant>

class KRVDocument;
class KRVGeneralManager;
class KRVGradientManager;
class KRVManager;

// The resource manager an editor shows: one of a document's managers or the application's
// gradients, which belong to no document.
using KRVEditManager =
    std::variant<std::monostate, std::shared_ptr<KRVManager>, std::shared_ptr<KRVGradientManager>>;

// The editor (sheet, window or panel) that owns list and object controllers: it tells them
// which manager they edit, and through it which document an edit changes.
class KRVPaletteController {
public:
    virtual ~KRVPaletteController() = default;

    virtual KRVEditManager paletteEditManager() const = 0;

    // The edited manager's general manager (for the gradients, the current document's);
    // none when a link is missing.
    std::shared_ptr<KRVGeneralManager> general() const;
    // Counts one change of the document the edited manager belongs to; nothing without one.
    // Resource edits register no undo: the change count alone tells the document is edited.
    void markDocumentChanged() const;
};
