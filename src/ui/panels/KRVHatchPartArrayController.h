#pragma once

#include "ui/controls/KRVArrayController.h"

#include <memory>

class KRVHatchItem;

// The parts list of the hatch sheet: the parts of the items list's selected hatch, changed in
// place. A new part belongs to that hatch and takes the document's line width and dash of
// code 1; a hatch keeps its last part.
class KRVHatchPartArrayController : public KRVArrayController {
public:
    // The list whose selected hatch the parts belong to.
    void setItemsController(KRVArrayController* items) { m_items = items; }
    // Shows the hatch's parts (none without one), its current part selected.
    void showPartsOfHatchItem(const std::shared_ptr<KRVHatchItem>& item);
    const std::shared_ptr<KRVHatchItem>& hatchItem() const { return m_item; }

    // Appends a new part to the selected hatch and selects it; nothing without a hatch.
    void add();
    bool canAdd() const;
    // True while more than one part is shown.
    bool canRemove() const;
    // Removes the selected parts, never the last one.
    void remove();

private:
    KRVArrayController* m_items = nullptr;
    std::shared_ptr<KRVHatchItem> m_item;
};
