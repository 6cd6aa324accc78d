#pragma once

#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "ui/panels/KRVEditSheetController.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The part item sheet: the document's part items, each with its name and preview, edited in
// place. Removing one goes by the list controller's rules (a part item that placed parts use
// is removed with them after a question; one used inside other items stays). Items cannot be
// dragged out of the list.
class KRVPartItemEditNibController
    : public KRVListEditSheetController<KRVPartItemManager, KRVPartItem> {
public:
    KRVPartItemEditNibController();
    static KRVPartItemEditNibController& sharedPartItemEditNibController();

    // 0 sorts by name ascending (case ignored), any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);

    QTableView& collectionView();
    QComboBox& orderControl();
    QPushButton& removeButton();
    // The preview of the chosen item.
    QLabel& partImageView();

private:
    void build();

    unsigned m_itemOrder = 0;
    QTableView* m_collectionView = nullptr;
    QComboBox* m_orderControl = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLabel* m_partImageView = nullptr;
};
