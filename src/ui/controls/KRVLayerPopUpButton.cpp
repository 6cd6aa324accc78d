/*
 * Fills a combo box with a copy of a document's layer menu. The manager followed and the entries
 * shown change separately: setMenuFromDocument fills without following, and
 * receiveMainWindowChanged follows without filling. A layer change refills only when its sender is
 * the followed manager, so none does before the first receiveMainWindowChanged or after a resign.
 */
#include "ui/controls/KRVLayerPopUpButton.h"

#include "app/KRVDocument.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "ui/controls/KRVItemPopUpButton.h"

#include <QMenu>

namespace {

std::shared_ptr<KRVLayerManager> layerManagerOf(const std::shared_ptr<KRVDocument>& document)
{
    const auto general = document ? document->generalManager() : nullptr;
    return general ? general->layerManager() : nullptr;
}

} // namespace

KRVLayerPopUpButton::KRVLayerPopUpButton(QWidget* parent) : QComboBox(parent) {}

void KRVLayerPopUpButton::setMenuFromDocument(const std::shared_ptr<KRVDocument>& document)
{
    if (const auto layers = layerManagerOf(document))
        showMenuOf(*layers);
}

void KRVLayerPopUpButton::receiveLayerItemsDidChange(KRVLayerManager* sender)
{
    if (sender && sender == m_manager.get())
        showMenuOf(*sender);
}

void KRVLayerPopUpButton::receiveMainWindowChanged(const std::shared_ptr<KRVDocument>& document)
{
    if (auto layers = layerManagerOf(document))
        m_manager = std::move(layers);
}

void KRVLayerPopUpButton::receiveMainWindowResigned()
{
    m_manager.reset();
}

void KRVLayerPopUpButton::showMenuOf(KRVLayerManager& manager)
{
    const std::shared_ptr<QMenu> menu = manager.itemsMenu();
    if (!menu)
        return;
    // Keeps the index changes of the refill from reaching the owner as choices. Without a menu the
    // old entries stay, as the return comes before clear.
    const QSignalBlocker blocker(this);
    clear();
    KRVItemPopUpButton::appendMenuEntries(*this, *menu);
}
