#pragma once

#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVHatchPartArrayController.h"
#include "ui/panels/KRVHatchView.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class KRVColorButton;
class KRVHatchItem;
class KRVHatchManager;
class KRVShape;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The hatch sheet. It edits the document's hatches in place: the items list is the manager's
// own list, and every edit, import included, stays whether the sheet ends with OK or Cancel.
// Beside the list: the selected hatch's parts, its name (unique among the hatches), the
// fields of its parts and of its symbol pattern, the colours of the selected part and of the
// pattern, and the preview with its zoom and magnification label. OK gives the selected hatch
// to the selected shapes of the document's current view, as one undo step.
class KRVHatchItemEditNibController
    : public KRVListEditSheetController<KRVHatchManager, KRVHatchItem> {
public:
    KRVHatchItemEditNibController();
    ~KRVHatchItemEditNibController() override;
    static KRVHatchItemEditNibController& sharedHatchItemEditNibController();

    void setContentObject(std::shared_ptr<KRVHatchManager> manager);

    KRVHatchPartArrayController& itemPartsController() { return m_partsController; }
    KRVHatchView& hatchView() { return *m_hatchView; }
    KRVColorButton& strokeColorButton() { return *m_strokeColorButton; }
    KRVColorButton& patternColorButton() { return *m_patternColorButton; }
    QLineEdit& hatchNameField() { return *m_hatchNameField; }
    QLabel& magnificationField() { return *m_magnificationField; }
    QTableView& itemsTable() { return *m_itemsTable; }
    QTableView& partsTable() { return *m_partsTable; }
    QPushButton& addPartButton() { return *m_addPartButton; }
    QPushButton& removePartButton() { return *m_removePartButton; }

    // Gives the selected hatch to each shape (undoable), dropping its cached hatch paths;
    // nothing without a selected hatch.
    void applyHatchItemToShapes(const std::vector<std::shared_ptr<KRVShape>>& shapes);
    // The label: "%.0f times" of 1/m below 1, else "1/%.0f times" of m.
    void setMagnification(double magnification);
    static QString magnificationText(double magnification);
    // Whether the name field may take the text: not when another hatch has that name, which
    // the user is then told.
    bool hatchNameShouldEndEditing(const QString& text);
    // 0 sorts the list by name ascending, any other value descending.
    unsigned itemOrder() const { return m_itemOrder; }
    void setItemOrder(unsigned order);
    // The import of hatches from another drawing through the import list.
    void importAction();

protected:
    void applyEditProperties() override;

private:
    void build();
    // The parts list, name field and colour buttons follow the selected hatch.
    void showSelectedItem();
    void showSelectedPart();
    void endNameEditing();

    KRVHatchPartArrayController m_partsController;
    QPointer<KRVHatchView> m_hatchView;
    KRVColorButton* m_strokeColorButton = nullptr;
    KRVColorButton* m_patternColorButton = nullptr;
    QLineEdit* m_hatchNameField = nullptr;
    QLabel* m_magnificationField = nullptr;
    QTableView* m_itemsTable = nullptr;
    QTableView* m_partsTable = nullptr;
    QPushButton* m_addPartButton = nullptr;
    QPushButton* m_removePartButton = nullptr;
    std::vector<std::pair<QLineEdit*, QString>> m_itemFields;
    unsigned m_itemOrder = 0;
    bool m_refusingName = false;
};
