#pragma once

#include "ui/panels/KRVEditSheetController.h"
#include "ui/panels/KRVHatchPartArrayController.h"
#include "ui/panels/KRVHatchView.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

class KRVArrayController;
class KRVColorButton;
class KRVItemPopUpButton;
class KRVHatchItem;
class KRVHatchManager;
class KRVShape;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The hatch sheet. It edits the document's hatches in place: the items list is the manager's
// own list, and every edit, import included, stays whether the sheet ends with OK or Cancel.
// Beside the list: the selected hatch's parts, its name (unique among the hatches), its kind,
// the fields of its parts and of its symbol pattern (the symbol chosen from the document's),
// the colour, line width and dash of the selected part and of the pattern, chosen from the
// document's, and the preview with its zoom and magnification label. OK gives the selected hatch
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
    // Lines (0) or a symbol pattern (1).
    QComboBox& hatchKindPopUp() { return *m_hatchKindPopUp; }
    KRVItemPopUpButton& symbolPopUp() { return *m_symbolPopUp; }
    KRVItemPopUpButton& partLineWidthPopUp() { return *m_partLineWidthPopUp; }
    KRVItemPopUpButton& partDashPopUp() { return *m_partDashPopUp; }
    KRVItemPopUpButton& patternLineWidthPopUp() { return *m_patternLineWidthPopUp; }
    KRVItemPopUpButton& patternDashPopUp() { return *m_patternDashPopUp; }

    // Gives the selected hatch to each shape that draws one (undoable), dropping its cached
    // hatch paths; nothing without a selected hatch.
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
    // A pop-up of the document's resources that shows and sets the key of the list's
    // selection, named and added to the form under the label.
    KRVItemPopUpButton* addResourcePopUp(QFormLayout& form, const QString& name,
                                         const QString& label, KRVItemPopUpButton* popUp,
                                         KRVArrayController& list, const QString& key);
    void showResourcePopUps();
    void showHatchKind();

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
    struct ResourcePopUp {
        KRVItemPopUpButton* popUp;
        KRVArrayController* list;
        QString key;
    };
    std::vector<ResourcePopUp> m_resourcePopUps;
    QComboBox* m_hatchKindPopUp = nullptr;
    KRVItemPopUpButton* m_symbolPopUp = nullptr;
    KRVItemPopUpButton* m_partLineWidthPopUp = nullptr;
    KRVItemPopUpButton* m_partDashPopUp = nullptr;
    KRVItemPopUpButton* m_patternLineWidthPopUp = nullptr;
    KRVItemPopUpButton* m_patternDashPopUp = nullptr;
    unsigned m_itemOrder = 0;
    bool m_refusingName = false;
};
