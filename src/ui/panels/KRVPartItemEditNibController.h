#pragma once

#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "ui/panels/KRVEditSheetController.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The part item sheet: the document's part items, each with its name and preview, edited in
// place. Add makes a new item of copies of the shapes selected in the document's current view
// (the shapes stay); a name is changed in the list, and no two items share one. Removing one
// goes by the list controller's rules (a part item that placed parts use is removed with them
// after a question; one used inside other items stays). Items cannot be dragged out of the
// list.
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
    QPushButton& addButton();
    QPushButton& removeButton();
    // A new item, named "untitled" or the first free name after it, of the selected shapes of
    // the document's current view; a beep without a selection.
    void addAction();
    // The preview of the chosen item.
    QLabel& partImageView();

private:
    void build();

    unsigned m_itemOrder = 0;
    QTableView* m_collectionView = nullptr;
    QComboBox* m_orderControl = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLabel* m_partImageView = nullptr;
};
