#pragma once

#include "ui/panels/KRVEditSheetController.h"

#include <array>
#include <memory>
#include <vector>

class KRVDashItem;
class KRVDashManager;
class KRVDashView;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

// The dash sheet: a list of copies of the document's dashes in which the user changes each
// dash's ten lengths, phase and number of lengths used, with a preview line and ten length
// fields of which only the used ones show (the drawn lengths grey, the gaps plain). OK writes
// copy i into the manager's item i; Cancel drops the copies.
class KRVDashItemEditNibController
    : public KRVListEditSheetController<KRVDashManager, KRVDashItem> {
public:
    KRVDashItemEditNibController();
    ~KRVDashItemEditNibController() override;
    static KRVDashItemEditNibController& sharedDashItemEditNibController();

    // Besides the copies, the preview follows the selected entry.
    void setContentObject(std::shared_ptr<KRVDashManager> manager);

    // Shows the first n length fields, n the segment box's value, and hides the others.
    void setHiddenDashTextBoxes();
    // The drawn lengths' fields (even indexes) get a light grey.
    void setBackgroundColorDashTextBoxes();

    QTableView& tableView();
    KRVDashView& dashView();
    QSpinBox& segmentBox();
    QLineEdit& dashField(int index);
    QLabel& timesString();

protected:
    // The ten lengths, the phase, then the segment count.
    void writeBack(KRVDashItem& item, const KRVDashItem& copy) override;

private:
    void build();
    // The selected entry's values into the fields.
    void showSelection();

    QTableView* m_table = nullptr;
    KRVDashView* m_dashView = nullptr;
    QSpinBox* m_segmentBox = nullptr;
    std::array<QLineEdit*, 10> m_dashFields{};
    QLineEdit* m_phaseField = nullptr;
    QLabel* m_timesString = nullptr;
    bool m_showing = false;
};
