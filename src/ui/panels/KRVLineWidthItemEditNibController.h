#pragma once

#include "ui/panels/KRVEditSheetController.h"

#include <memory>
#include <vector>

class KRVColorButton;
class KRVLineWidthItem;
class KRVLineWidthManager;
class QPushButton;
class QTableView;

// The line width sheet: a list of copies of the document's line widths in which the user
// changes each width and reference colour, adds widths and removes the ones added by users
// that nothing draws with (the SXF predefined widths stay). OK writes each copy into the item
// it was made of and applies the additions and removals and the order the rows were dragged
// into (the standard widths keep their places); Cancel drops the copies.
class KRVLineWidthItemEditNibController
    : public KRVListEditSheetController<KRVLineWidthManager, KRVLineWidthItem> {
public:
    KRVLineWidthItemEditNibController();
    static KRVLineWidthItemEditNibController& sharedLineWidthItemEditNibController();

    QTableView& tableView();
    KRVColorButton& colorWell();
    QPushButton& addButton();
    QPushButton& removeButton();

protected:
    // The reference colour, then the width.
    void writeBack(KRVLineWidthItem& item, const KRVLineWidthItem& copy) override;
    QString refusalToRemove(const KRVLineWidthItem& item) override;
    // The items that follow a removed one take the codes of their new positions.
    void applyListChanges(KRVLineWidthManager& manager, const Items& removed,
                          const Items& added) override;
    // The codes follow the new positions.
    void applyListOrder(KRVLineWidthManager& manager, const Items& listed) override;
    // The standard widths.
    bool isFixedInPlace(const pf::ObjectPointer& entry) const override;

private:
    void build();
    // The selected entry's colour into the colour well.
    void showSelection();

    QTableView* m_table = nullptr;
    KRVColorButton* m_colorWell = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};
