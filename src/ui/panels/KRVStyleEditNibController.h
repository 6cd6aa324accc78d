#pragma once

#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/controls/KRVTextAttributedView.h"
#include "ui/panels/KRVEditSheetController.h"

#include <QPointer>

#include <memory>
#include <vector>

class KRVDimension;
class KRVStyleManager;
class QLineEdit;
class QTableView;

// The style sheet. It edits the document's dimension styles in place and keeps a copy of
// every entry aside when it opens: Cancel puts the copies back, so nothing done in the sheet
// (imports included) stays; OK keeps the edits and makes the selected entry the current
// style. A sample string follows the selected entry's kerning, expansion and slant.
class KRVStyleEditNibController : public KRVEditSheetController<KRVStyleManager>,
                                  public KRVPaletteController {
public:
    KRVStyleEditNibController();
    ~KRVStyleEditNibController() override;
    static KRVStyleEditNibController& sharedStyleEditNibController();

    KRVEditManager paletteEditManager() const override;
    // Keeps copies of the manager's entries, shows its own list and selects its current
    // entry; none unbinds and drops the copies.
    void setContentObject(std::shared_ptr<KRVStyleManager> manager);
    KRVArrayController& dimensionWithStyleController() { return m_controller; }
    const std::vector<std::shared_ptr<KRVDimension>>& editStyles() const { return m_editStyles; }
    KRVTextAttributedView& textAttributedView() { return *m_sample; }
    QTableView& styleTable() { return *m_table; }

    // 0 sorts the list by style name ascending, any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);
    // The import of styles from another drawing through the import list.
    void importAction();

protected:
    // OK: the first selected entry becomes the manager's current one.
    void applyEditProperties() override;
    // Cancel: the copies made on opening replace the manager's entries.
    void discardEditProperties() override;

private:
    void build();
    void showSelection();

    KRVArrayController m_controller;
    std::vector<std::shared_ptr<KRVDimension>> m_editStyles;
    // The window may go first (its parent window deletes it); the sample must not outlive
    // its observation of the list.
    QPointer<KRVTextAttributedView> m_sample;
    QTableView* m_table = nullptr;
    std::vector<std::pair<QLineEdit*, QString>> m_fields;
    unsigned m_itemOrder = 0;
};
