#include "ui/panels/KRVPartItemEditNibController.h"

#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "ui/panels/KRVPartItemCell.h"
#include "ui/panels/KRVPartItemOrder.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

KRVPartItemEditNibController::KRVPartItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Parts"), KRVListContent::InPlace)
{
    window().setObjectName(QStringLiteral("KRVPartItemEditPalette"));
    build();
}

KRVPartItemEditNibController& KRVPartItemEditNibController::sharedPartItemEditNibController()
{
    static KRVPartItemEditNibController editor;
    return editor;
}

void KRVPartItemEditNibController::build()
{
    KRVArrayController& items = itemsController();
    items.setColumnKeys({QStringLiteral("partName")});
    setItemOrder(0);
    m_collectionView = new QTableView(&contentArea());
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    KRVPartItemCell::showPartItemsInTable(items, *m_collectionView);
    m_partImageView = KRVPartItemCell::makeSelectionPreview(items, &contentArea());
    m_orderControl = KRVMakePartItemOrderControl(&contentArea(), m_itemOrder,
                                                 [this](unsigned order) { setItemOrder(order); });
    m_removeButton = sheetButton(QStringLiteral("remove"), QObject::tr("Remove"), &contentArea());
    QObject::connect(m_removeButton, &QPushButton::clicked, m_removeButton,
                     [this] { itemsController().remove(); });

    auto* row = new QHBoxLayout(&contentArea());
    row->addWidget(m_collectionView, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_partImageView);
    side->addWidget(m_orderControl);
    side->addWidget(m_removeButton);
    side->addStretch(1);
    row->addLayout(side);
}

void KRVPartItemEditNibController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    KRVSortPartItems(itemsController(), order);
}

QTableView& KRVPartItemEditNibController::collectionView()
{
    return *m_collectionView;
}

QComboBox& KRVPartItemEditNibController::orderControl()
{
    return *m_orderControl;
}

QPushButton& KRVPartItemEditNibController::removeButton()
{
    return *m_removeButton;
}

QLabel& KRVPartItemEditNibController::partImageView()
{
    return *m_partImageView;
}
