/*
 * Searches the shapes of one section and changes the view's selection with the result. Two
 * candidate lists are read when the section is handed in, the editor's predicate cuts each down to
 * a matching list, and the target tag picks which matching list is counted and acted on. The
 * widgets are made on first need by build(), which the methods that touch them call before
 * anything else. Changed conditions arrive at predicateEditorChanged(), which filters both
 * targets. OK goes through the base sheet and returns at applyEditProperties(), while the second
 * button acts and ends the sheet here; both meet in runAction().
 */
#include "ui/panels/KRVPredicatePaletteController.h"

#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "platform/StringTable.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVFormItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/panels/KRVPredicateEditView.h"
#include "ui/panels/KRVPredicateEditor.h"
#include "ui/panels/KRVPredicateRowTemplate.h"
#include "view/KRVSelectManager.h"
#include "view/KRVTabViewItem.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// The resource changes after which the rows' pop-ups list their document's values again.
const char* const resourceNotifications[] = {
    "hatchItemsDidChange",   "dashItemsDidChange",       "lineWidthItemsDidChange",
    "addLayerItemDidChange", "removeLayerItemDidChange", "layerItemNameDidChange",
};

} // namespace

KRVPredicatePaletteController::KRVPredicatePaletteController()
    : KRVEditSheetController<KRVSectionItem>(
          KRVPredicateRowTemplate::localized(QStringLiteral("ShowPredicatePalette")))
{
    for (const char* name : resourceNotifications)
        m_observations.push_back(pf::NotificationCenter::defaultCenter().observe(
            QLatin1String(name), pf::ObjectId(), [this](const pf::Notification&) {
                // refleshMenuItem() calls build() itself, so without this check a mere resource
                // change would create all the widgets of a palette nobody has opened.
                if (m_built)
                    refleshMenuItem();
            }));
}

KRVPredicatePaletteController::~KRVPredicatePaletteController() = default;

KRVPredicatePaletteController& KRVPredicatePaletteController::sharedPredicatePaletteController()
{
    // Made on the first call and kept until the program ends, so the resource changes are observed
    // only from that call on.
    static KRVPredicatePaletteController palette;
    return palette;
}

void KRVPredicatePaletteController::build()
{
    if (m_built)
        return;
    // Set before the widgets are made, because setTitleOfButtons() at the end calls build() again;
    // set last, the two would call each other without end.
    m_built = true;
    QDialog& sheet = window();
    QWidget& content = contentArea();
    auto* layout = new QVBoxLayout(&content);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(
        new QLabel(KRVPredicateRowTemplate::localized(QStringLiteral("Search in")), &content));
    m_targetPopUp = new QComboBox(&content);
    m_targetPopUp->setObjectName(QStringLiteral("targetPopUp"));
    // The data of the two entries are the target tags themselves, which setSelectTargetTag() looks
    // up with findData(). The signal is connected further down, so filling the pop-up does not
    // reach that method while the label and the preview are still null.
    m_targetPopUp->addItem(KRVPredicateRowTemplate::localized(QStringLiteral("Selectable Shapes")),
                           0);
    m_targetPopUp->addItem(KRVPredicateRowTemplate::localized(QStringLiteral("Selected Shapes")),
                           1);
    m_targetPopUp->setCurrentIndex(m_selectTargetTag != 0 ? 1 : 0);
    top->addWidget(m_targetPopUp);
    top->addStretch(1);
    m_selectedCountLabel = new QLabel(QStringLiteral("0"), &content);
    m_selectedCountLabel->setObjectName(QStringLiteral("selectedCountLabel"));
    top->addWidget(m_selectedCountLabel);
    layout->addLayout(top);

    m_predicateEditor = new KRVPredicateEditor(&content);
    layout->addWidget(m_predicateEditor);
    m_editView = new KRVPredicateEditView(this, &content);
    // The stretch gives the preview the height that the fixed-height editor leaves over, so a
    // window grown by one row height for each new row keeps the preview as tall as it was.
    layout->addWidget(m_editView, 1);

    auto* buttons = sheet.findChild<QDialogButtonBox*>();
    m_OKButton = buttons->button(QDialogButtonBox::Ok);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));
    // Added without a title, which setTitleOfButtons() supplies for the target. The action role
    // neither accepts nor rejects the dialog, so the click has to be connected below and must end
    // the sheet itself.
    m_removeButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    m_removeButton->setObjectName(QStringLiteral("RemoveButton"));
    // Buttons in a dialog are auto-default unless told otherwise, and could then take the Return
    // key over from OK.
    m_removeButton->setAutoDefault(false);
    QObject::connect(m_removeButton, &QPushButton::clicked, &sheet,
                     [this] { buttonAction(Button::Remove); });
    QObject::connect(m_targetPopUp, &QComboBox::currentIndexChanged, &sheet, [this](int index) {
        setSelectTargetTag(index < 0 ? 0 : m_targetPopUp->itemData(index).toULongLong());
    });
    QObject::connect(m_predicateEditor, &KRVPredicateEditor::predicateChanged, &sheet,
                     [this] { predicateEditorChanged(); });

    // The editor's signal is already connected, so adding the row can run
    // predicateEditorChanged(), which replaces this 2 with the real number of rows. The height
    // below is therefore taken from the member and not from a constant.
    m_previousRowCount = 2;
    m_predicateEditor->addRow();
    m_predicateEditor->setFixedHeight(int(m_previousRowCount) * KRVPredicateEditor::rowHeight());
    sheet.resize(560, 460);
    setFrameAutosaveName(QStringLiteral("KRVPredicatePalette"));
    setTitleOfButtons();
}

// Building first lets a caller take the reference before the sheet has ever been opened; the other
// widget accessors do the same.
KRVPredicateEditor& KRVPredicatePaletteController::predicateEditor()
{
    build();
    return *m_predicateEditor;
}

KRVPredicateEditView& KRVPredicatePaletteController::editView()
{
    build();
    return *m_editView;
}

QComboBox& KRVPredicatePaletteController::targetPopUp()
{
    build();
    return *m_targetPopUp;
}

QPushButton& KRVPredicatePaletteController::okButton()
{
    build();
    return *m_OKButton;
}

QPushButton& KRVPredicatePaletteController::removeButton()
{
    build();
    return *m_removeButton;
}

QLabel& KRVPredicatePaletteController::selectedCountLabel()
{
    build();
    return *m_selectedCountLabel;
}

void KRVPredicatePaletteController::setContentObject(std::shared_ptr<KRVSectionItem> section)
{
    build();
    // Comes before the lists are read: selectManager(), menuDocument() and
    // fitVisibleRectForController() find the section through editSectionItem().
    KRVEditSheetController<KRVSectionItem>::setContentObject(section);
    // The lists share ownership of their shapes, so emptying them also releases the last section's
    // shapes once the sheet has ended.
    m_selectable.clear();
    m_selected.clear();
    m_matchingSelectable.clear();
    m_matchingSelected.clear();
    if (!section) {
        m_predicateEditor->setDocument(nullptr);
        m_editView->update();
        return;
    }
    if (const std::shared_ptr<KRVShapeManager> shapes = section->shapeManager())
        m_selectable = shapes->selectableShapes();
    if (const KRVSelectManager* manager = selectManager())
        m_selected = manager->selectedShapes().value_or(ShapeList());
    // The document and its menus come before the filtering, because the conditions take their
    // constants from the entries of those menus.
    m_predicateEditor->setDocument(section->document());
    refleshMenuItem();
    fitVisibleRectForController();
    // Called outright since the candidates are new even where no condition changed, and the
    // matching lists were emptied above.
    predicateEditorChanged();
}

void KRVPredicatePaletteController::setSelectTargetTag(unsigned long tag)
{
    build();
    m_selectTargetTag = tag;
    const int index = m_targetPopUp->findData(qulonglong(tag != 0 ? 1 : 0));
    if (index != m_targetPopUp->currentIndex()) {
        // Without the blocker the new index would signal and call this method again. When the user
        // picks the entry, the index already agrees and this step is skipped.
        const QSignalBlocker blocker(m_targetPopUp);
        m_targetPopUp->setCurrentIndex(index);
    }
    // No filtering is needed here: both matching lists are kept up to date, and the tag only
    // chooses between them.
    m_editView->update();
    refleshSelectedCount();
    setTitleOfButtons();
}

void KRVPredicatePaletteController::setTitleOfButtons()
{
    build();
    // The titles name what runAction() does for this target, so the two must be changed together.
    if (m_selectTargetTag == 0) {
        m_OKButton->setText(KRVPredicateRowTemplate::localized(QStringLiteral("Select")));
        m_removeButton->setText(KRVPredicateRowTemplate::localized(QStringLiteral("Add")));
    } else {
        m_OKButton->setText(
            KRVPredicateRowTemplate::localized(QStringLiteral("Remove From Selected")));
        m_removeButton->setText(
            KRVPredicateRowTemplate::localized(QStringLiteral("Remove The Other Shapes")));
    }
}

// Returns a reference to a member that the next filtering replaces, so a caller that changes the
// selection or the conditions has to copy it first.
const KRVPredicatePaletteController::ShapeList&
KRVPredicatePaletteController::arrangedObjectsOfTarget() const
{
    return m_selectTargetTag == 1 ? m_matchingSelected : m_matchingSelectable;
}

void KRVPredicatePaletteController::refleshSelectedCount()
{
    build();
    m_selectedCountLabel->setText(QString::number(long(arrangedObjectsOfTarget().size())));
}

void KRVPredicatePaletteController::predicateEditorChanged()
{
    build();
    // Adding the fresh row below changes the editor again.
    if (m_applying)
        return;
    // Reset at the very end, so a return added between the two would leave the palette deaf to
    // further changes.
    m_applying = true;
    // Read before the fresh row is added; otherwise an emptied editor would filter with the
    // condition that the new row happens to show.
    const KRVSearchPredicate predicate = m_predicateEditor->predicate();
    if (m_predicateEditor->numberOfRows() == 0)
        m_predicateEditor->addRow();
    // Filtering starts from the full candidates and not from the last result, so loosening a
    // condition brings shapes back.
    m_matchingSelected = predicate.filtered(m_selected);
    m_matchingSelectable = predicate.filtered(m_selectable);
    // Counted after the fresh row: clearing three rows gives 1 here, not 0, and the window shrinks
    // by two row heights.
    const long rows = m_predicateEditor->numberOfRows();
    if (rows != m_previousRowCount)
        growWindowSizeByNewRowCount(rows);
    m_editView->update();
    refleshSelectedCount();
    m_applying = false;
}

void KRVPredicatePaletteController::clearEditorRows()
{
    build();
    m_predicateEditor->clearRows();
    // Applied directly, so the result does not depend on whether clearing signals a change.
    predicateEditorChanged();
}

// The change is a plain distance and the comparison below gives its direction: from 2 rows to 4
// the sheet gains two row heights, from 3 to 1 it loses two. The old count is needed for both, so
// it is replaced last.
void KRVPredicatePaletteController::growWindowSizeByNewRowCount(long rowCount)
{
    build();
    const int change =
        std::abs(KRVPredicateEditor::rowHeight() * int(rowCount - m_previousRowCount));
    QDialog& sheet = window();
    m_predicateEditor->setFixedHeight(int(rowCount) * KRVPredicateEditor::rowHeight());
    // Applies the editor's new height at once. Until then the old layout's minimum height could
    // keep the sheet from shrinking.
    if (sheet.layout())
        sheet.layout()->activate();
    // Qt's y runs down: keeping the top edge keeps the geometry's y.
    QRect frame = sheet.geometry();
    frame.setHeight(rowCount > m_previousRowCount ? frame.height() + change
                                                  : frame.height() - change);
    sheet.setGeometry(frame);
    m_previousRowCount = rowCount;
}

void KRVPredicatePaletteController::refleshMenuItem()
{
    build();
    m_predicateEditor->refreshMenus(menuDocument());
}

// A missing section and a section without a document both fall through to the current document.
std::shared_ptr<KRVDocument> KRVPredicatePaletteController::menuDocument() const
{
    if (const std::shared_ptr<KRVSectionItem>& section = editSectionItem())
        if (std::shared_ptr<KRVDocument> document = section->document())
            return document;
    return KRVDocumentController::sharedDocumentController().currentDocument();
}

void KRVPredicatePaletteController::fitVisibleRectForController()
{
    build();
    // The sheet may not be shown yet: the preview takes its size from the layout first.
    if (QLayout* layout = window().layout())
        layout->activate();
    // Keeps its initial value when the section, its general manager or its form is missing.
    NSRect paper;
    if (const std::shared_ptr<KRVSectionItem>& section = editSectionItem())
        if (const std::shared_ptr<KRVGeneralManager> general = section->generalManager())
            if (const std::shared_ptr<KRVFormItem>& form = general->formItem())
                paper = form->paperRectInDisplay();
    m_editView->vsibleRectFitToRect(paper);
}

void KRVPredicatePaletteController::fitVisibleRectToSelectedShapes()
{
    build();
    // These are the matches of the target, not the view's selection: with target 0 they may
    // include shapes that are not selected.
    const ShapeList& matching = arrangedObjectsOfTarget();
    if (matching.empty())
        return;
    m_editView->vsibleRectFitToRect(KRVGeneralManager::drawingBoundsForShapes(matching));
}

// Walks from the section to its tab, view and select manager, where each link may be missing. The
// pointer is looked up for each use and not kept, and callers must check it for null.
KRVSelectManager* KRVPredicatePaletteController::selectManager() const
{
    const std::shared_ptr<KRVSectionItem>& section = editSectionItem();
    const std::shared_ptr<KRVTabViewItem> tab = section ? section->tabViewItem() : nullptr;
    KRVDrawingView* view = tab ? tab->graphicView() : nullptr;
    return view ? view->selectManager() : nullptr;
}

void KRVPredicatePaletteController::buttonAction(Button button)
{
    switch (button) {
    case Button::OK:
        // Through the sheet's OK: a value still being typed counts first.
        KRVEditSheetWindow::buttonAction(true);
        return;
    case Button::Remove:
        // A call without a running sheet must not touch the selection, as there would be nothing
        // to end.
        if (!isSheetRunning())
            return;
        // Must come before endSheet(): once the section is taken away, the matching lists are
        // empty and no select manager can be found.
        runAction(Button::Remove);
        endSheet(1);
        return;
    case Button::Cancel:
        KRVEditSheetWindow::buttonAction(false);
        return;
    }
}

// Only changes the selection. Ending the sheet is left to the base class, unlike in the second
// button's case.
void KRVPredicatePaletteController::applyEditProperties()
{
    runAction(Button::OK);
}

// With D selected and A and B matching, target 0 gives A, B for OK and D, A, B for the second
// button. With A, B and C selected and A and B matching, target 1 leaves C for OK and A, B for the
// second button.
void KRVPredicatePaletteController::runAction(Button button)
{
    KRVSelectManager* manager = selectManager();
    if (!manager)
        return;
    // A copy: the selection's change may reach the lists that the filter made.
    const ShapeList matching = arrangedObjectsOfTarget();
    if (m_selectTargetTag == 0) {
        if (button == Button::OK)
            manager->replaceSelectedShapes(matching);
        else
            manager->addSelectedShapes(matching);
    } else {
        if (button == Button::OK)
            manager->removeSelectedShapes(matching);
        else
            manager->replaceSelectedShapes(matching);
    }
}
