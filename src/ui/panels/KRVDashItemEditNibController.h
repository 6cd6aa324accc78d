#pragma once

#include "ui/panels/KRVDashView.h"
#include "ui/panels/KRVEditSheetController.h"

#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class KRVDashItem;
class KRVDashManager;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The dash sheet: a list of copies of the document's dashes in which the user changes each
// dash's ten lengths, phase and number of lengths used, with a preview line and ten length
// fields of which only the used ones show (the drawn lengths grey, the gaps plain). The user
// adds dashes, and renames and removes the ones added by users (the SXF predefined line types
// keep their names and stay; a dash something draws with stays too). OK writes each copy into
// the item it was made of and applies the additions and removals and the order the rows were
// dragged into (the predefined line types keep their places); Cancel drops the copies.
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
    QPushButton& addButton();
    QPushButton& removeButton();

protected:
    // The name, the ten lengths, the phase, then the segment count.
    void writeBack(KRVDashItem& item, const KRVDashItem& copy) override;
    QString refusalToRemove(const KRVDashItem& item) override;
    // The items that follow a removed one take the codes of their new positions.
    void applyListChanges(KRVDashManager& manager, const Items& removed,
                          const Items& added) override;
    // The codes follow the new positions.
    void applyListOrder(KRVDashManager& manager, const Items& listed) override;
    // The predefined line types.
    bool isFixedInPlace(const pf::ObjectPointer& entry) const override;

private:
    void build();
    // The selected entry's values into the fields.
    void showSelection();

    QTableView* m_table = nullptr;
    // Goes with the window, which the application object may take first.
    QPointer<KRVDashView> m_dashView;
    QSpinBox* m_segmentBox = nullptr;
    std::array<QLineEdit*, 10> m_dashFields{};
    QLineEdit* m_phaseField = nullptr;
    QLabel* m_timesString = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    bool m_showing = false;
};
