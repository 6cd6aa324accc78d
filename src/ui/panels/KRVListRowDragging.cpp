#include "ui/panels/KRVListRowDragging.h"

#include "platform/Bundle.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVDragArrayController.h"
#include "ui/controls/KRVTrashView.h"

#include <QBoxLayout>
#include <QPixmap>
#include <QTableView>

#include <algorithm>

void KRVAddRowDragging(KRVArrayController& items, QTableView& table, QBoxLayout& listButtons,
                       std::function<bool(const pf::ObjectPointer&)> isFixedInPlace)
{
    auto* dragging = new KRVDragArrayController(&table);
    dragging->setMyTable(&table);

    auto* trash = new KRVTrashView(table.parentWidget());
    trash->setObjectName(QStringLiteral("trash"));
    trash->setToolTip(QObject::tr("Drag a row here to remove it"));
    const QImage picture = pf::Bundle::image(QStringLiteral("Dispose"));
    if (picture.isNull())
        trash->setText(QObject::tr("Trash"));
    else
        trash->setPixmap(QPixmap::fromImage(picture));
    trash->setAlignment(Qt::AlignCenter);
    trash->setMinimumSize(32, 32);
    listButtons.addWidget(trash);

    if (!isFixedInPlace)
        return;
    items.setMoveTest([&items, isFixedInPlace](std::size_t from, std::size_t to) {
        const KRVArrayController::Objects listed = items.arrangedObjects();
        for (std::size_t i = std::min(from, to); i <= std::max(from, to) && i < listed.size(); ++i)
            if (isFixedInPlace(listed[i]))
                return false;
        return true;
    });
}
