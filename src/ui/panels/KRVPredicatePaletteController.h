#pragma once

#include "platform/NotificationCenter.h"
#include "ui/panels/KRVEditSheetController.h"

#include <memory>
#include <vector>

class KRVDocument;
class KRVPredicateEditView;
class KRVPredicateEditor;
class KRVSectionItem;
class KRVSelectManager;
class KRVShape;
class QComboBox;
class QLabel;
class QPushButton;

// The shape search sheet: finds the shapes of one section that meet the editor's conditions,
// among its selectable shapes (target 0: the top-level shapes of the visible and editable
// layers) or among the shapes selected in its view (target 1), counts and previews them, and
// changes the view's selection with them:
//
//   target   OK button                         second button
//   0        "Select": they replace it         "Add": they join it
//   1        "Remove From Selected"            "Remove The Other Shapes": they replace it
//
// Either button ends the sheet with 1; Cancel ends it with -1 and changes nothing. The
// candidates are read when the section is handed in; every change of the conditions filters
// them again at once. One palette serves every document: its rows, target, zoom and size stay
// from one opening to the next.
class KRVPredicatePaletteController : public KRVEditSheetController<KRVSectionItem> {
public:
    using ShapeList = std::vector<std::shared_ptr<KRVShape>>;
    enum class Button { OK, Remove, Cancel };

    KRVPredicatePaletteController();
    ~KRVPredicatePaletteController() override;

    static KRVPredicatePaletteController& sharedPredicatePaletteController();

    // The section searched (its candidates read now), or none once the sheet has ended.
    void setContentObject(std::shared_ptr<KRVSectionItem> section);
    const std::shared_ptr<KRVSectionItem>& editSectionItem() const { return contentObject(); }

    unsigned long selectTargetTag() const { return m_selectTargetTag; }
    // Redraws the preview and shows the count and the button titles of the target.
    void setSelectTargetTag(unsigned long tag);

    using KRVEditSheetWindow::buttonAction;
    void buttonAction(Button button);
    // Filters the candidates with the editor's conditions; an editor left without rows gets a
    // fresh row, the conditions applied then being none.
    void predicateEditorChanged();
    // Removes every row, then applies (which adds a fresh one).
    void clearEditorRows();
    // The window grows or shrinks by a row height per row, its top edge in place.
    void growWindowSizeByNewRowCount(long rowCount);
    void setTitleOfButtons();
    // The matching shapes of the target.
    const ShapeList& arrangedObjectsOfTarget() const;
    void refleshSelectedCount();
    // The rows' resource pop-ups list the searched (else the current) document's values again.
    void refleshMenuItem();
    // The preview fits the paper, or the matching shapes (nothing without any).
    void fitVisibleRectForController();
    void fitVisibleRectToSelectedShapes();

    KRVPredicateEditor& predicateEditor();
    KRVPredicateEditView& editView();
    QComboBox& targetPopUp();
    QPushButton& okButton();
    QPushButton& removeButton();
    QLabel& selectedCountLabel();
    long previousRowCount() const { return m_previousRowCount; }

protected:
    // The OK button's action.
    void applyEditProperties() override;

private:
    void build();
    void runAction(Button button);
    KRVSelectManager* selectManager() const;
    std::shared_ptr<KRVDocument> menuDocument() const;

    bool m_built = false;
    bool m_applying = false;
    unsigned long m_selectTargetTag = 0;
    long m_previousRowCount = 2;
    KRVPredicateEditor* m_predicateEditor = nullptr;
    KRVPredicateEditView* m_editView = nullptr;
    QComboBox* m_targetPopUp = nullptr;
    QPushButton* m_OKButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLabel* m_selectedCountLabel = nullptr;
    // The candidates of both targets and those of them that match.
    ShapeList m_selectable;
    ShapeList m_selected;
    ShapeList m_matchingSelectable;
    ShapeList m_matchingSelected;
    std::vector<pf::ObserverToken> m_observations;
};
