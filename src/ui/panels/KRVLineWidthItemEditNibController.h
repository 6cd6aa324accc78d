#pragma once

#include "ui/panels/KRVEditSheetController.h"

#include <memory>
#include <vector>

class KRVColorButton;
class KRVLineWidthItem;
class KRVLineWidthManager;
class QTableView;

// The line width sheet: a list of copies of the document's line widths in which the user
// changes each width and reference colour. OK writes copy i into the manager's item i; Cancel
// drops the copies. Items are neither added, removed nor reordered here.
class KRVLineWidthItemEditNibController
    : public KRVListEditSheetController<KRVLineWidthManager, KRVLineWidthItem> {
public:
    KRVLineWidthItemEditNibController();
    static KRVLineWidthItemEditNibController& sharedLineWidthItemEditNibController();

    QTableView& tableView();
    KRVColorButton& colorWell();

protected:
    // The reference colour, then the width.
    void writeBack(KRVLineWidthItem& item, const KRVLineWidthItem& copy) override;

private:
    void build();
    // The selected entry's colour into the colour well.
    void showSelection();

    QTableView* m_table = nullptr;
    KRVColorButton* m_colorWell = nullptr;
};
