#include "ui/panels/KRVPartItemCell.h"

#include "resources/KRVPartItem.h"
#include "ui/controls/KRVArrayController.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTableView>

KRVPartItemCell::KRVPartItemCell(const KRVArrayController& items, QObject* parent)
    : QStyledItemDelegate(parent), m_items(items)
{
}

void KRVPartItemCell::showPartItemsInTable(KRVArrayController& items, QTableView& table)
{
    items.bindTableView(table);
    table.setItemDelegateForColumn(0, new KRVPartItemCell(items, &table));
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setDragEnabled(false);
    table.setDragDropMode(QAbstractItemView::NoDragDrop);
    table.setIconSize(QSize(previewSide, previewSide));
    table.verticalHeader()->hide();
    table.verticalHeader()->setDefaultSectionSize(previewSide + 4);
}

void KRVPartItemCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const KRVArrayController::Objects arranged = m_items.arrangedObjects();
    if (!index.isValid() || std::size_t(index.row()) >= arranged.size())
        return;
    const auto item = std::dynamic_pointer_cast<KRVPartItem>(arranged[std::size_t(index.row())]);
    if (!item)
        return;
    const QImage preview = item->partItemImage();
    if (preview.isNull())
        return;
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = QIcon(QPixmap::fromImage(preview));
    option->decorationSize = QSize(previewSide, previewSide);
}
