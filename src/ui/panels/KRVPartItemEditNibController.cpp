#include "ui/panels/KRVPartItemEditNibController.h"

#include "platform/Alert.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "shapes/KRVDrawingView.h"
#include "ui/panels/KRVPartItemCell.h"
#include "ui/panels/KRVPartItemOrder.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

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
    setFrameAutosaveName(QStringLiteral("KRVPartItemEditPalette"));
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
    items.setNameKey(QStringLiteral("partName"));
    setItemOrder(0);
    m_collectionView = new QTableView(&contentArea());
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    KRVPartItemCell::showPartItemsInTable(items, *m_collectionView);
    // The names are edited here, in the list.
    m_collectionView->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed);
    m_partImageView = KRVPartItemCell::makeSelectionPreview(items, &contentArea());
    m_orderControl = KRVMakePartItemOrderControl(&contentArea(), m_itemOrder,
                                                 [this](unsigned order) { setItemOrder(order); });
    m_addButton = sheetButton(QStringLiteral("add"), QObject::tr("&Add"), &contentArea());
    QObject::connect(m_addButton, &QPushButton::clicked, m_addButton, [this] { addAction(); });
    m_removeButton = sheetButton(QStringLiteral("remove"), QObject::tr("Remove"), &contentArea());
    QObject::connect(m_removeButton, &QPushButton::clicked, m_removeButton,
                     [this] { itemsController().remove(); });

    auto* row = new QHBoxLayout(&contentArea());
    row->addWidget(m_collectionView, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_partImageView);
    side->addWidget(m_orderControl);
    side->addWidget(m_addButton);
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

void KRVPartItemEditNibController::addAction()
{
    const std::shared_ptr<KRVPartItemManager>& manager = editManager();
    const std::shared_ptr<KRVGeneralManager> general = manager ? manager->general() : nullptr;
    KRVDrawWindowController* window = general ? general->drawWindowController() : nullptr;
    KRVDrawingView* view = window ? window->currentView() : nullptr;
    KRVSelectManager* selection = view ? view->selectManager() : nullptr;
    if (!selection || !selection->isSelectedShapes()) {
        pf::beep();
        return;
    }
    itemsController().addObject(KRVPartItem::makeWithCopiesOfShapes(
        newEntryName(QStringLiteral("partName")), manager, *selection->selectedShapes()));
}

QPushButton& KRVPartItemEditNibController::addButton()
{
    return *m_addButton;
}

QPushButton& KRVPartItemEditNibController::removeButton()
{
    return *m_removeButton;
}

QLabel& KRVPartItemEditNibController::partImageView()
{
    return *m_partImageView;
}
