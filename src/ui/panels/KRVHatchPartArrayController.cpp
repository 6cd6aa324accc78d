/*
 * Keeps a list of hatch parts in step with the hatch that owns them. Adding and removing both work
 * on a copy of the hatch's part vector, hand it back, correct the hatch's current index, refill
 * the list from the hatch, and then mark the document changed and notify through the hatch. Adding
 * asks the items list for its selected hatch, while removing uses the hatch last shown.
 */
#include "ui/panels/KRVHatchPartArrayController.h"

#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthManager.h"
#include "ui/controls/KRVPaletteController.h"

#include <algorithm>

void KRVHatchPartArrayController::showPartsOfHatchItem(const std::shared_ptr<KRVHatchItem>& item)
{
    m_item = item;
    if (!item) {
        setContent({});
        return;
    }
    // The content goes in before the selection, because the index counts into the new parts.
    const auto& parts = item->hatchParts();
    setContent(Objects(parts.begin(), parts.end()));
    if (item->currentHatchPartIndex() < parts.size())
        setSelectionIndex(item->currentHatchPartIndex());
}

bool KRVHatchPartArrayController::canAdd() const
{
    return m_items && m_items->selectedObjectAs<KRVHatchItem>();
}

void KRVHatchPartArrayController::add()
{
    const std::shared_ptr<KRVHatchItem> item =
        m_items ? m_items->selectedObjectAs<KRVHatchItem>() : nullptr;
    // A part belongs to a hatch: with none selected there is nothing to add it to.
    if (!item)
        return;
    auto part = std::make_shared<KRVHatchPart>();
    part->setHatch(item);
    if (const std::shared_ptr<KRVGeneralManager> owner = general()) {
        if (const auto widths = owner->lineWidthManager())
            part->setLineWidthItem(widths->lineWidthItemFromSxfCode(1));
        if (const auto dashes = owner->dashManager())
            part->setDashItem(dashes->dashItemFromSxfCode(1));
    }
    auto parts = item->hatchParts();
    parts.push_back(part);
    item->setHatchParts(std::move(parts));
    // The index is set before the list is refilled, since showPartsOfHatchItem selects whatever
    // part the hatch calls current.
    item->setCurrentHatchPartIndex(unsigned(item->hatchParts().size() - 1));
    showPartsOfHatchItem(item);
    if (paletteController())
        paletteController()->markDocumentChanged();
    item->doChangeValue();
}

bool KRVHatchPartArrayController::canRemove() const
{
    return arrangedObjects().size() > 1;
}

void KRVHatchPartArrayController::remove()
{
    if (!m_item || !canRemove())
        return;
    const Objects selected = selectedObjects();
    auto parts = m_item->hatchParts();
    // With three parts all selected, the first two are erased and the loop stops at the third.
    for (const Object& object : selected) {
        if (parts.size() < 2)
            break;
        const auto found = std::find(parts.begin(), parts.end(), object);
        if (found != parts.end())
            parts.erase(found);
    }
    m_item->setHatchParts(std::move(parts));
    // An index still in range stays as it is: removing part 0 of three while it is current makes
    // the next part current. Removing part 2 while it is current leaves two parts and moves the
    // index to 1.
    if (m_item->currentHatchPartIndex() >= m_item->hatchParts().size())
        m_item->setCurrentHatchPartIndex(unsigned(m_item->hatchParts().size() - 1));
    showPartsOfHatchItem(m_item);
    if (paletteController())
        paletteController()->markDocumentChanged();
    m_item->doChangeValue();
}
