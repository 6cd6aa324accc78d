// Data dragged onto the layer panel's table, from the table itself or from anywhere else:
// whatever its formats, bytes, sender and drop row, the panel takes only its own one-row
// layer drags, and a drop only ever reorders the layers, keeping the current one current.
//
// Input: byte 0 holds the sender (bit 0: the layer table itself) and the drop row (bits 4-7,
// minus 2: -2 to 13); the rest is a format name, a zero byte and the data in that format.
// The layer drag type itself is added when bit 1 of byte 0 is set.

#include "FuzzSupport.h"

#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "ui/panels/KRVLayerPanelController.h"
#include "ui/panels/KRVTableView.h"

#include <QMimeData>

#include <algorithm>
#include <memory>
#include <vector>

TRALM_FUZZ_TARGET(layer_row_drag)
{
    if (size < 1)
        return 0;
    const bool fromTable = data[0] & 1U;
    const bool marked = data[0] & 2U;
    const int row = int(data[0] >> 4) - 2;
    const QByteArray rest = fuzz::bytesOf(data + 1, size - 1);
    const qsizetype split = rest.indexOf('\0');
    const QString format = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    const QByteArray payload = split < 0 ? QByteArray() : rest.mid(split + 1);

    static KRVLayerPanelController panel;
    const auto manager = KRVLayerManager::make();
    for (const char* name : {"A", "B", "C", "D"})
        manager->items().push_back(KRVLayerItem::makeWithName(QString::fromLatin1(name), manager));
    manager->setCurrentLayerItemIndex(2);
    panel.setManager(manager);
    const std::vector<std::shared_ptr<KRVLayerItem>> before = manager->items();
    const auto current = manager->currentLayerItem();
    KRVTableView stranger;

    QMimeData mime;
    if (marked)
        mime.setData(KRVLayerPanelController::layerItemDragType(), QByteArray());
    if (!format.isEmpty())
        mime.setData(format, payload);
    const QObject* source = fromTable ? static_cast<QObject*>(&panel.layerTable()) : &stranger;
    const Qt::DropAction action = panel.validateDrop(&mime, source, row);
    const bool accepted = panel.acceptDrop(&mime, source, row);
    fuzz::check(accepted == (action == Qt::MoveAction), "a drop is taken as it was offered");
    fuzz::check(!accepted || fromTable, "only the table's own drag moves a layer");
    fuzz::check(!accepted || mime.hasFormat(KRVLayerPanelController::layerItemDragType()),
                "only a layer drag moves a layer");
    fuzz::check(std::is_permutation(before.begin(), before.end(), manager->items().begin(),
                                    manager->items().end()),
                "a drop keeps every layer once");
    fuzz::check(accepted || manager->items() == before, "a refused drop changes nothing");
    fuzz::check(manager->currentLayerItem() == current, "the current layer stays current");
    panel.setManager(nullptr);
    return 0;
}
