#include "ui/panels/KRVPartItemCell.h"

#include "resources/KRVPartItem.h"
#include "ui/controls/KRVArrayController.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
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

QLabel* KRVPartItemCell::makeSelectionPreview(KRVArrayController& items, QWidget* parent)
{
    auto* preview = new QLabel(parent);
    preview->setObjectName(QStringLiteral("partImageView"));
    preview->setFixedSize(int(KRVPartItem::previewSize), int(KRVPartItem::previewSize));
    const QString keyPath = QStringLiteral("selection.self");
    items.addObserverForKeyPath(preview, keyPath, [&items, preview](const QString&) {
        const auto selected = items.selectedObjectAs<KRVPartItem>();
        preview->setPixmap(selected ? QPixmap::fromImage(selected->partItemImage()) : QPixmap());
    });
    QObject::connect(preview, &QObject::destroyed, preview, [&items, preview, keyPath] {
        items.removeObserverForKeyPath(preview, keyPath);
    });
    return preview;
}
