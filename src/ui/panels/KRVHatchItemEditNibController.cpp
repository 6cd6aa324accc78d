/*
 * Runs the sheet that edits a document's hatches: a list of hatches, the parts of the selected
 * one, the fields of both and a preview. Data goes round in one circle: a control writes through
 * its array controller under a "selection." key, and the observers of "selection.self" bring the
 * new state back through showSelectedItem and showSelectedPart. These two also enable or disable
 * the controls, so that nothing can be edited without a selection. build creates everything once;
 * setContentObject then attaches or detaches a manager, and the preview must be bound only while
 * the lists have one. Applying the hatch to shapes is a separate step that works on the current
 * view's selection.
 */
#include "ui/panels/KRVHatchItemEditNibController.h"

#include "app/KRVDocument.h"
#include "platform/Alert.h"
#include "platform/Color.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVSymbolPopUpButton.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/panels/KRVHatchView.h"
#include "ui/panels/KRVResourceImportPaletteController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Put before a property's key to address the selected object of a list: with "xStep" it makes
// "selection.xStep".
const QString hatchSelectionPrefix = QStringLiteral("selection.");
// Observed on both lists to learn that the selection, or the object in it, has changed.
const QString hatchSheetSelectionKey = QStringLiteral("selection.self");

// The symbol pattern's number fields, by key of the hatch.
const QStringList hatchPatternFieldKeys = {
    QStringLiteral("xStep"),      QStringLiteral("yStep"),        QStringLiteral("xAngle"),
    QStringLiteral("yAngle"),     QStringLiteral("markerXScale"), QStringLiteral("markerYScale"),
    QStringLiteral("markerAngle")};

// Whether the pop-up entry stands for the value: the same item, or the same symbol name.
bool entryStandsFor(const QVariant& entry, const QVariant& value)
{
    // Objects are compared by identity, so another item with equal values does not match.
    if (const pf::ObjectPointer object = pf::objectFromVariant(value))
        return pf::objectFromVariant(entry) == object;
    // An empty name or an invalid value matches no entry, which leaves the pop-up without a
    // current one.
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty() &&
           entry.typeId() == QMetaType::QString && entry.toString() == value.toString();
}

QTableView* hatchSheetTable(const QString& name, QWidget* parent)
{
    auto* made = new QTableView(parent);
    made->setObjectName(name);
    made->verticalHeader()->hide();
    return made;
}

} // namespace

// The parts controller gets its palette and its items list before build, which binds its table and
// ends by showing the selection through it. The sort order comes last, when the items table is
// already bound.
KRVHatchItemEditNibController::KRVHatchItemEditNibController()
    : KRVListEditSheetController(QStringLiteral("Hatches"), KRVListContent::InPlace)
{
    setFrameAutosaveName(QStringLiteral("KRVHatchItemEditPalette"));
    m_partsController.setPaletteController(this);
    m_partsController.setItemsController(&itemsController());
    build();
    setItemOrder(0);
}

KRVHatchItemEditNibController::~KRVHatchItemEditNibController()
{
    // The preview observes the lists, which go before the window does.
    if (m_hatchView) {
        m_hatchView->unbindValue();
        m_hatchView->unbindPartsValue();
    }
}

KRVHatchItemEditNibController& KRVHatchItemEditNibController::sharedHatchItemEditNibController()
{
    // Made at the first call and shared by all callers after it.
    static KRVHatchItemEditNibController editor;
    return editor;
}

// Makes the controls, connects them, lays them out and lastly starts observing the lists. Each
// connection has its own control as context object, so it ends together with that control.
void KRVHatchItemEditNibController::build()
{
    QWidget& area = contentArea();
    KRVArrayController& items = itemsController();
    items.setColumnKeys({QStringLiteral("hatchName")});
    items.setNameKey(QStringLiteral("hatchName"));
    m_itemsTable = hatchSheetTable(QStringLiteral("hatchItemsTable"), &area);
    items.bindTableView(*m_itemsTable);
    auto* addItem = sheetButton(QStringLiteral("addHatchItemButton"), QObject::tr("&Add"), &area);
    auto* removeItem =
        sheetButton(QStringLiteral("removeHatchItemButton"), QObject::tr("Remove"), &area);
    auto* import =
        sheetButton(QStringLiteral("importHatchItemsButton"), QObject::tr("&Import…"), &area);
    // The list is changed through its controller, not through the table, so that the table and the
    // observers follow.
    QObject::connect(addItem, &QPushButton::clicked, addItem, [this] { itemsController().add(); });
    QObject::connect(removeItem, &QPushButton::clicked, removeItem,
                     [this] { itemsController().remove(); });
    QObject::connect(import, &QPushButton::clicked, import, [this] { importAction(); });

    m_partsController.setColumnKeys({QStringLiteral("hatchDegree"), QStringLiteral("hatchPitch"),
                                     QStringLiteral("hatchOffset")});
    m_partsTable = hatchSheetTable(QStringLiteral("hatchPartsTable"), &area);
    m_partsController.bindTableView(*m_partsTable);
    m_addPartButton =
        sheetButton(QStringLiteral("addHatchPartButton"), QObject::tr("Add Part"), &area);
    m_removePartButton =
        sheetButton(QStringLiteral("removeHatchPartButton"), QObject::tr("Remove Part"), &area);
    QObject::connect(m_addPartButton, &QPushButton::clicked, m_addPartButton,
                     [this] { m_partsController.add(); });
    QObject::connect(m_removePartButton, &QPushButton::clicked, m_removePartButton,
                     [this] { m_partsController.remove(); });

    m_hatchNameField = new QLineEdit(&area);
    m_hatchNameField->setObjectName(QStringLiteral("hatchNameField"));
    // editingFinished comes on Return as well as on loss of focus, so endNameEditing has to cope
    // with being called for a name that has not changed.
    QObject::connect(m_hatchNameField, &QLineEdit::editingFinished, m_hatchNameField,
                     [this] { endNameEditing(); });

    m_strokeColorButton = new KRVColorButton(&area);
    m_strokeColorButton->setObjectName(QStringLiteral("strokeColorButton"));
    m_patternColorButton = new KRVColorButton(&area);
    m_patternColorButton->setObjectName(QStringLiteral("patternColorButton"));
    // The two colour buttons write to different lists: this one to the selected part, the
    // pattern's to the selected hatch. Both check the optional colour before they read it.
    QObject::connect(m_strokeColorButton, &KRVColorButton::colorPicked, m_strokeColorButton,
                     [this] {
                         if (m_strokeColorButton->selectedColor())
                             m_partsController.setValueForKeyPath(
                                 QVariant::fromValue(*m_strokeColorButton->selectedColor()),
                                 QStringLiteral("selection.strokeColor"));
                     });
    QObject::connect(m_patternColorButton, &KRVColorButton::colorPicked, m_patternColorButton,
                     [this] {
                         if (m_patternColorButton->selectedColor())
                             itemsController().setValueForKeyPath(
                                 QVariant::fromValue(*m_patternColorButton->selectedColor()),
                                 QStringLiteral("selection.patternColor"));
                     });

    auto* fields = new QFormLayout;
    fields->addRow(QObject::tr("&Name"), m_hatchNameField);
    m_hatchKindPopUp = new QComboBox(&area);
    m_hatchKindPopUp->setObjectName(QStringLiteral("hatchKindPopUp"));
    // The entry's data, 0 or 1, is the hatchKind value itself: the handler below writes it and
    // showHatchKind looks it up, so entries may be reordered or translated freely as long as the
    // data stays.
    m_hatchKindPopUp->addItem(QObject::tr("Lines"), 0);
    m_hatchKindPopUp->addItem(QObject::tr("Symbol pattern"), 1);
    // activated is sent for a choice by the user but not for setCurrentIndex, so showing a hatch
    // never writes back into it.
    QObject::connect(m_hatchKindPopUp, &QComboBox::activated, m_hatchKindPopUp, [this](int index) {
        if (!itemsController().selectedObject())
            return;
        itemsController().setValueForKeyPath(m_hatchKindPopUp->itemData(index),
                                             hatchSelectionPrefix + QStringLiteral("hatchKind"));
        // The preview is created further down in build; the handlers can use it because they run
        // only on user input, after build has finished.
        m_hatchView->update();
    });
    fields->addRow(KRVTitleText(QStringLiteral("hatchKind")), m_hatchKindPopUp);
    fields->addRow(QObject::tr("Part colour"), m_strokeColorButton);
    m_partLineWidthPopUp = addResourcePopUp(
        *fields, QStringLiteral("partLineWidthPopUp"), QObject::tr("Part line width"),
        new KRVItemPopUpButton(KRVItemPopUpButton::Kind::LineWidth, &area), m_partsController,
        QStringLiteral("lineWidthItem"));
    m_partDashPopUp =
        addResourcePopUp(*fields, QStringLiteral("partDashPopUp"), QObject::tr("Part dash"),
                         new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Dash, &area),
                         m_partsController, QStringLiteral("dashItem"));
    m_symbolPopUp = addResourcePopUp(
        *fields, QStringLiteral("symbolPopUp"), KRVTitleText(QStringLiteral("symbolName")),
        new KRVSymbolPopUpButton(&area), itemsController(), QStringLiteral("symbolName"));
    // One field for each key, named after it ("xStep" gives "xStepField"). The pairs kept in
    // m_itemFields let showSelectedItem fill them all, so a new number of the hatch needs just its
    // key in the list above.
    for (const QString& key : hatchPatternFieldKeys) {
        auto* field = new QLineEdit(&area);
        field->setObjectName(key + QStringLiteral("Field"));
        m_itemFields.emplace_back(field, key);
        QObject::connect(field, &QLineEdit::editingFinished, field, [this, field, key] {
            if (!itemsController().selectedObject())
                return;
            itemsController().setValueForKeyPath(field->text().toDouble(),
                                                 hatchSelectionPrefix + key);
            m_hatchView->update();
        });
        fields->addRow(KRVTitleText(key), field);
    }
    fields->addRow(QObject::tr("Pattern colour"), m_patternColorButton);
    m_patternLineWidthPopUp = addResourcePopUp(
        *fields, QStringLiteral("patternLineWidthPopUp"), QObject::tr("Pattern line width"),
        new KRVItemPopUpButton(KRVItemPopUpButton::Kind::LineWidth, &area), itemsController(),
        QStringLiteral("lineWidthItem"));
    m_patternDashPopUp =
        addResourcePopUp(*fields, QStringLiteral("patternDashPopUp"), QObject::tr("Pattern dash"),
                         new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Dash, &area),
                         itemsController(), QStringLiteral("dashItem"));

    m_hatchView = new KRVHatchView(&area);
    m_hatchView->setObjectName(QStringLiteral("hatchView"));
    m_hatchView->setFixedSize(200, 200);
    // The preview holds the scale and reports it here; the buttons below ask the preview to change
    // it and do not touch the label themselves.
    m_hatchView->setMagnificationReceiver([this](double m) { setMagnification(m); });
    m_magnificationField = new QLabel(&area);
    m_magnificationField->setObjectName(QStringLiteral("magnificationField"));
    auto* enlarge = sheetButton(QStringLiteral("enlargeButton"), QStringLiteral("+"), &area);
    auto* reduce = sheetButton(QStringLiteral("reduceButton"), QStringLiteral("-"), &area);
    QObject::connect(enlarge, &QPushButton::clicked, enlarge,
                     [this] { m_hatchView->enlargeScale(); });
    QObject::connect(reduce, &QPushButton::clicked, reduce, [this] { m_hatchView->reduceScale(); });

    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(addItem);
    itemButtons->addWidget(removeItem);
    itemButtons->addWidget(import);
    addRowDragging(*m_itemsTable, *itemButtons);
    auto* partButtons = new QHBoxLayout;
    partButtons->addWidget(m_addPartButton);
    partButtons->addWidget(m_removePartButton);
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(reduce);
    zoom->addWidget(m_magnificationField, 1);
    zoom->addWidget(enlarge);

    auto* lists = new QVBoxLayout;
    lists->addWidget(m_itemsTable, 1);
    lists->addLayout(itemButtons);
    lists->addWidget(m_partsTable, 1);
    lists->addLayout(partButtons);
    auto* preview = new QVBoxLayout;
    preview->addWidget(m_hatchView);
    preview->addLayout(zoom);
    preview->addLayout(fields);
    auto* layout = new QHBoxLayout(&area);
    layout->addLayout(lists, 1);
    layout->addLayout(preview);

    // Observed only now, since both callbacks use nearly every control made above. The call after
    // them sets the first state, as no change of selection has been announced yet.
    items.addObserverForKeyPath(this, hatchSheetSelectionKey,
                                [this](const QString&) { showSelectedItem(); });
    m_partsController.addObserverForKeyPath(this, hatchSheetSelectionKey,
                                            [this](const QString&) { showSelectedPart(); });
    showSelectedItem();
}

// Sets up one pop-up of items or symbols that edits the given key of the list's selected object,
// and records the three together for showResourcePopUps. The handler keeps a reference to the
// list, so the list must live as long as the pop-up; the callers pass the sheet's own two
// controllers.
KRVItemPopUpButton*
KRVHatchItemEditNibController::addResourcePopUp(QFormLayout& form, const QString& name,
                                                const QString& label, KRVItemPopUpButton* popUp,
                                                KRVArrayController& list, const QString& key)
{
    // The sheet edits one document's hatches: another window becoming main must not bring
    // its items here.
    popUp->setFollowsMainWindow(false);
    popUp->setObjectName(name);
    m_resourcePopUps.push_back({popUp, &list, key});
    QObject::connect(popUp, &QComboBox::activated, popUp, [this, popUp, &list, key](int index) {
        // An edit entry stands for no value, so choosing it must not overwrite the property.
        if (!list.selectedObject() || popUp->isEditEntry(index))
            return;
        list.setValueForKeyPath(popUp->itemData(index, KRVItemPopUpButton::itemRole),
                                hatchSelectionPrefix + key);
        m_hatchView->update();
    });
    // A rebuilt menu may hold the same item at another index or not at all, so the current entry
    // has to be looked up again.
    QObject::connect(popUp, &KRVItemPopUpButton::entriesDidChange, popUp,
                     [this] { showResourcePopUps(); });
    form.addRow(label, popUp);
    return popUp;
}

// Makes each pop-up show the value of its list's selected object, and disables it when there is
// none. Pop-ups of the hatch and of the part are treated alike, as each record carries its own
// list and key.
void KRVHatchItemEditNibController::showResourcePopUps()
{
    for (const ResourcePopUp& shown : m_resourcePopUps) {
        const KRVArrayController::Object selected = shown.list->selectedObject();
        const QVariant value = selected ? selected->valueForKeyPath(shown.key) : QVariant();
        int index = -1;
        // Stops at the first match: if entries 2 and 5 both stand for the value, index becomes 2
        // and the loop ends. Without a match it stays −1, which shows no entry.
        for (int entry = 0; entry < shown.popUp->count() && index < 0; ++entry)
            if (entryStandsFor(shown.popUp->itemData(entry, KRVItemPopUpButton::itemRole), value))
                index = entry;
        // Setting the index is display only; its signals must not reach listeners as if the user
        // had chosen.
        const QSignalBlocker blocker(shown.popUp);
        shown.popUp->setCurrentIndex(index);
        shown.popUp->setEnabled(bool(selected));
    }
}

void KRVHatchItemEditNibController::showHatchKind()
{
    const auto item = itemsController().selectedObjectAs<KRVHatchItem>();
    const QSignalBlocker blocker(m_hatchKindPopUp);
    // findData answers −1 for a kind that has no entry, the same index that is used for no hatch.
    m_hatchKindPopUp->setCurrentIndex(item ? m_hatchKindPopUp->findData(item->hatchKind()) : -1);
    m_hatchKindPopUp->setEnabled(bool(item));
}

// Attaches the sheet to a manager or, with null, detaches it. The order matters: the pop-ups get
// the document's menus first, so that values can be found in them when the selection is shown; the
// preview is unbound before the base class lets go of the content, and bound only after it has
// taken the new one.
void KRVHatchItemEditNibController::setContentObject(std::shared_ptr<KRVHatchManager> manager)
{
    // Noted here because the manager is moved from below, after which the pointer can no longer
    // tell the two cases apart.
    const bool binding = bool(manager);
    if (const std::shared_ptr<KRVGeneralManager> owner = manager ? manager->general() : nullptr)
        for (const ResourcePopUp& shown : m_resourcePopUps)
            shown.popUp->setMenuFromDocument(owner->document());
    if (!binding) {
        m_hatchView->unbindValue();
        m_hatchView->unbindPartsValue();
    }
    KRVListEditSheetController::setContentObject(std::move(manager));
    if (binding) {
        m_hatchView->bindValue(&itemsController());
        m_hatchView->bindPartsValue(&m_partsController);
    }
    showSelectedItem();
}

// Brings every control of the hatch in line with the selection, and then those of the part. It
// runs on each notification, also those caused by the sheet's own edits, so it must not disturb
// what the user is typing.
void KRVHatchItemEditNibController::showSelectedItem()
{
    const auto item = itemsController().selectedObjectAs<KRVHatchItem>();
    // The parts are loaded again only for another hatch or another number of parts, say 3 in the
    // hatch while the list shows 2. A changed name or step leaves the parts list alone.
    if (item != m_partsController.hatchItem() ||
        (item && m_partsController.content().size() != item->hatchParts().size()))
        m_partsController.showPartsOfHatchItem(item);
    // A focused field keeps the text being typed, unless no hatch is left for it to name.
    if (!m_hatchNameField->hasFocus() || !item)
        m_hatchNameField->setText(item ? item->hatchName() : QString());
    m_hatchNameField->setEnabled(bool(item));
    for (const auto& [field, key] : m_itemFields) {
        // Here too, a notification from another control must not replace a number that is half
        // typed.
        if (!field->hasFocus())
            field->setText(item ? KRVRealTextField::valueText(item->valueForKeyPath(key))
                                : QString());
        field->setEnabled(bool(item));
    }
    m_patternColorButton->setSelectedColor(item ? std::optional<pf::Color>(item->patternColor())
                                                : std::nullopt);
    m_patternColorButton->setEnabled(bool(item));
    showHatchKind();
    m_addPartButton->setEnabled(m_partsController.canAdd());
    // Called even if the parts list did not change, because it also refreshes the hatch's own
    // pop-ups.
    showSelectedPart();
}

// Shows the selected part's colour and sets what can be done with it. With no part selected the
// button has no colour and is disabled.
void KRVHatchItemEditNibController::showSelectedPart()
{
    const auto part = m_partsController.selectedObjectAs<KRVHatchPart>();
    m_strokeColorButton->setSelectedColor(part ? std::optional<pf::Color>(part->strokeColor())
                                               : std::nullopt);
    m_strokeColorButton->setEnabled(bool(part));
    m_removePartButton->setEnabled(m_partsController.canRemove());
    showResourcePopUps();
}

// Goes from the manager to its document's drawing window, the current view and that view's
// selected shapes. Any of these may be absent, and then nothing is applied.
void KRVHatchItemEditNibController::applyEditProperties()
{
    const std::shared_ptr<KRVHatchManager> manager = editManager();
    const std::shared_ptr<KRVGeneralManager> owner = manager ? manager->general() : nullptr;
    KRVDrawWindowController* window = owner ? owner->drawWindowController() : nullptr;
    KRVDrawingView* view = window ? window->currentView() : nullptr;
    if (!view || !view->selectManager() || !view->selectManager()->selectedShapes())
        return;
    applyHatchItemToShapes(*view->selectManager()->selectedShapes());
}

void KRVHatchItemEditNibController::applyHatchItemToShapes(
    const std::vector<std::shared_ptr<KRVShape>>& shapes)
{
    const auto item = itemsController().selectedObjectAs<KRVHatchItem>();
    if (!item || shapes.empty())
        return;
    const std::shared_ptr<KRVHatchManager> manager = editManager();
    const std::shared_ptr<KRVGeneralManager> owner = manager ? manager->general() : nullptr;
    // One step for the whole selection, whatever event the sheet ends in.
    const pf::UndoGroup step(owner ? owner->undoManager() : nullptr);
    for (const std::shared_ptr<KRVShape>& shape : shapes) {
        // A text, a dimension or a group would keep a hatch it never draws, named in its
        // record while the inspector shows none.
        if (!shape || !shape->drawsHatch())
            continue;
        // All the shapes are given the same hatch object, not copies of it.
        shape->setHatchItem(item);
        // Emptied so that no paths of the previous hatch stay with the shape; didChange comes
        // last, when the shape's state is complete.
        shape->setHatchPaths({});
        shape->didChange();
    }
}

// The value is the inverse of the size shown: 0.5 gives "2 times" and 4 gives "1/4 times". Exactly
// 1 takes the second form, "1/1 times". Both are rounded to whole numbers, so 0.3 gives "3 times".
QString KRVHatchItemEditNibController::magnificationText(double magnification)
{
    if (magnification < 1)
        return QString::asprintf("%.0f times", 1 / magnification);
    return QString::asprintf("1/%.0f times", magnification);
}

void KRVHatchItemEditNibController::setMagnification(double magnification)
{
    m_magnificationField->setText(magnificationText(magnification));
}

// Tells whether the text may become the selected hatch's name. A name that no hatch has, or that
// the selected hatch has itself, is accepted, and so is any name without a manager. A name found
// on another hatch brings up a modal alert, and the answer is false once it is closed.
bool KRVHatchItemEditNibController::hatchNameShouldEndEditing(const QString& text)
{
    const std::shared_ptr<KRVHatchManager> manager = editManager();
    const auto named = manager ? manager->hatchItemFromName(text) : nullptr;
    if (!named || named == itemsController().selectedObjectAs<KRVHatchItem>())
        return true;
    pf::Alert alert;
    alert.messageText = pf::StringTable::localizedString(QStringLiteral("Alert"),
                                                         QStringLiteral("LocalizableAlertMessage"));
    alert.informativeText = pf::StringTable::localizedString(
        QStringLiteral("this name is already used"), QStringLiteral("LocalizableAlertMessage"));
    alert.buttons = {
        pf::StringTable::localizedString(QStringLiteral("OK"), QStringLiteral("Localizable"))};
    alert.runModal();
    return false;
}

// Takes the name over from the field when editing ends, provided it has changed and is not in use
// by another hatch. A refused name stays in the field and is not written to the hatch.
void KRVHatchItemEditNibController::endNameEditing()
{
    // The modal alert takes the focus from the field, which ends its editing again; the flag keeps
    // that nested call from raising a second alert.
    if (m_refusingName)
        return;
    const auto item = itemsController().selectedObjectAs<KRVHatchItem>();
    const QString text = m_hatchNameField->text();
    if (!item || text == item->hatchName())
        return;
    m_refusingName = true;
    const bool accepted = hatchNameShouldEndEditing(text);
    m_refusingName = false;
    // Done from the event loop, because the focus may be on its way to another control while this
    // runs and would leave the field again. With the field as context the call is dropped if the
    // field is gone.
    if (!accepted) {
        // The field keeps the editing: the user corrects the name there.
        QTimer::singleShot(0, m_hatchNameField, [field = m_hatchNameField] {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        });
        return;
    }
    itemsController().setValueForKeyPath(text, QStringLiteral("selection.hatchName"));
}

// Order 0 sorts the hatches by name ascending, any other value descending.
void KRVHatchItemEditNibController::setItemOrder(unsigned order)
{
    m_itemOrder = order;
    itemsController().setSortDescriptor(QStringLiteral("hatchName"), order == 0);
}

void KRVHatchItemEditNibController::importAction()
{
    // Imports straight into this sheet's list, with the sheet's window as parent. The controls are
    // refreshed afterwards in any case, whether or not the import changed the selection.
    KRVResourceImportPaletteController::sharedHatchItemImportPaletteController().runImport(
        itemsController(), &window());
    showSelectedItem();
}
