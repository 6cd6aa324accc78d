/*
 * Runs the layer panel: a table of the followed document's layers, with one sheet to add or edit a
 * layer and another to delete several. The layers themselves stay in the manager held in
 * m_manager, and without one the panel's actions do nothing beyond an alert or a reload. Clicks,
 * drops and sheets change the manager or its items and end in updateUI, which reloads the table
 * model; layer notifications lead to the same reload. The edit sheet works on a copy, whose values
 * reach the original layer only on OK. Both sheets are built on first use and then kept.
 */
#include "ui/panels/KRVLayerPanelController.h"

#include "app/KRVDocument.h"
#include "geometry/KRVTolerances.h"
#include "platform/Alert.h"
#include "platform/Bundle.h"
#include "platform/KeyValueCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVShapeManager.h"
#include "ui/controls/KRVArrayController.h"
#include "ui/controls/KRVColorButton.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/panels/KRVLayerTableHeaderView.h"
#include "ui/panels/KRVLayerTableModel.h"
#include "ui/panels/KRVTableView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

const QString layerPanelAlertTable = QStringLiteral("LocalizableAlertMessage");

QString layerPanelAlertText(const QString& key)
{
    return pf::StringTable::localizedString(key, layerPanelAlertTable);
}

// A modal alert with the single button "OK".
void layerPanelAlert(const QString& message, const QString& informative)
{
    pf::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {QStringLiteral("OK")};
    alert.runModal();
}

// A sheet of the panel: its controls go into the content layout, above OK and Cancel. Both
// buttons, Escape and the close control go to close (true for OK), which ends the sheet or
// keeps it open.
QDialog* layerPanelSheet(QWidget& panel, const QString& name, const QString& title,
                         QVBoxLayout*& content, QPushButton*& okButton,
                         const std::function<void(bool ok)>& close)
{
    // The panel's window is the parent and so owns the sheet; callers keep plain pointers to it
    // and to the controls made inside it.
    auto* sheet = new QDialog(&panel);
    sheet->setObjectName(name);
    sheet->setWindowTitle(title);
    auto* layout = new QVBoxLayout(sheet);
    content = new QVBoxLayout;
    layout->addLayout(content, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    layout->addWidget(buttons);
    okButton = buttons->button(QDialogButtonBox::Ok);
    // Each lambda holds its own copy of close, since the reference passed in is gone once this
    // function returns. With the sheet as context object, the connections end when it does.
    QObject::connect(okButton, &QPushButton::clicked, sheet, [close] { close(true); });
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, sheet,
                     [close] { close(false); });
    // Escape and the close control go through QDialog::reject, which hides the sheet before it
    // emits rejected. So close(false) can run on a sheet that is already hidden:
    // closeEditLayerWindow then still drops its items, while closeDeleteLayerWindow returns at
    // once.
    QObject::connect(sheet, &QDialog::rejected, sheet, [close] { close(false); });
    return sheet;
}

// The pop-up entry that carries the item; none when none does.
template <class Item> void layerPanelSelectItem(QComboBox& popUp, const Item* item)
{
    // Entries are compared by address, so an equal but separate item is not found. A null item
    // skips the loop, and the remaining -1 leaves the pop-up with no current entry.
    int found = -1;
    for (int index = 0; item && index < popUp.count() && found < 0; ++index)
        if (pf::objectFromVariant<Item>(popUp.itemData(index, KRVItemPopUpButton::itemRole))
                .get() == item)
            found = index;
    popUp.setCurrentIndex(found);
}

} // namespace

KRVLayerPanelController& KRVLayerPanelController::sharedLayerPanelController()
{
    static KRVLayerPanelController controller;
    return controller;
}

// Makes only the model and the images. The table, the buttons and the observers come in
// windowDidLoad, so a document may be set before any of them exists.
KRVLayerPanelController::KRVLayerPanelController()
    : KRVPanelController(QStringLiteral("Layers"), QStringLiteral("KRVLayerPanel")),
      m_model(std::make_unique<KRVLayerTableModel>(*this))
{
    // Made first, the notification centre outlives the shared controller, whose destructor
    // still stops observing.
    (void)pf::NotificationCenter::defaultCenter();
    makeImages();
}

KRVLayerPanelController::~KRVLayerPanelController()
{
    // The observer blocks capture this, so they have to go before the object does. The object's
    // address is the identity under which observe() registered them.
    pf::NotificationCenter::defaultCenter().removeObserver(pf::ObjectId(this));
}

void KRVLayerPanelController::makeImages()
{
    m_void = QImage(12, 12, QImage::Format_ARGB32_Premultiplied);
    m_void.fill(Qt::transparent);
    // The dot starts as a copy of the empty image and so has the same 12 × 12 size. Painting
    // detaches the copy, and m_void stays transparent.
    m_dot = m_void;
    {
        // The block ends the painter before the image is used anywhere else; the same holds for
        // the padlock below.
        QPainter painter(&m_dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(2, 2, 6, 6));
    }
    m_eye = pf::Bundle::image(QStringLiteral("eye"));
    m_snap = pf::Bundle::image(QStringLiteral("snap"));
    // A closed padlock of 8 × 10 points: a shackle over a body.
    m_lock = QImage(8, 10, QImage::Format_ARGB32_Premultiplied);
    m_lock.fill(Qt::transparent);
    {
        QPainter painter(&m_lock);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn, here the
        // upper half. The arc's box runs from 0.6 to 6.6 in height, which puts its ends at 3.6;
        // the two lines lead from there down to 4.5, where the body starts, and the body fills the
        // rest down to 10.
        painter.drawArc(QRectF(1.6, 0.6, 4.8, 6.0), 0, 180 * 16);
        painter.drawLine(QPointF(1.6, 3.6), QPointF(1.6, 4.5));
        painter.drawLine(QPointF(6.4, 3.6), QPointF(6.4, 4.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(0, 4.5, 8, 5.5));
    }
}

void KRVLayerPanelController::windowDidLoad(QWidget& window)
{
    // Observing starts with the window. A manager set before that is already in m_manager, and the
    // updateUI at the end of this method shows it.
    observe();
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(4, 4, 4, 4);
    m_layerTable = new KRVTableView(&window);
    m_layerTable->setObjectName(QStringLiteral("layerTable"));
    m_layerTable->initLayerTable(*this);
    layout->addWidget(m_layerTable, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), &window);
    add->setObjectName(QStringLiteral("addButton"));
    auto* remove = new QPushButton(QStringLiteral("-"), &window);
    remove->setObjectName(QStringLiteral("deleteButton"));
    // Neither button takes the keyboard focus or answers Return, so a click leaves the focus where
    // it was.
    for (QPushButton* button : {add, remove}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(add, &QPushButton::clicked, &window, [this] { showEditLayerWindow(); });
    QObject::connect(remove, &QPushButton::clicked, &window, [this] { showDeleteLayerWindow(); });
    window.resize(300, 260);
    updateUI();
}

void KRVLayerPanelController::observe()
{
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // The handler does not look at the notification, so each of the three names below leads to a
    // full updateUI, also when the change came from this panel.
    const auto reload = [this](const pf::Notification&) { updateUI(); };
    center.addObserver(pf::ObjectId(this), KRVLayerItemsDidChangeNotification, {}, reload);
    center.addObserver(pf::ObjectId(this), KRVLayerItemValueDidChangeNotification, {}, reload);
    center.addObserver(pf::ObjectId(this), KRVCurrentLayerDidChangeNotification, {}, reload);
    // Drawing, deleting, undoing: the counts change, nothing else the table shows does.
    center.addObserver(pf::ObjectId(this), KRVSectionShapesDidChangeNotification, {},
                       [this](const pf::Notification&) { m_model->shapesCountsDidChange(); });
    // The document's managers are dropped and read again: the table stays empty until a
    // drawing window next becomes main.
    center.addObserver(pf::ObjectId(this), KRVRevertNotification, {},
                       [this](const pf::Notification&) {
                           // The manager has to go before updateUI runs, or the reload would still
                           // find the old layers. Until setManager brings a new one, clicks and
                           // drops find no manager and change nothing.
                           m_manager.reset();
                           updateUI();
                       });
}

void KRVLayerPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    KRVPanelController::setDocument(document);
    // A missing document or general manager ends as a null layer manager, which empties the panel
    // instead of leaving the former document's layers in it.
    const auto general = document ? document->generalManager() : nullptr;
    setManager(general ? general->layerManager() : nullptr);
}

void KRVLayerPanelController::setManager(std::shared_ptr<KRVLayerManager> manager)
{
    // The same manager set again is not filtered out: the panel reloads each time.
    m_manager = std::move(manager);
    updateUI();
}

void KRVLayerPanelController::updateUI()
{
    m_model->reload();
    // The delete sheet keeps a list of names of its own, which would go stale beside the table. A
    // hidden sheet is skipped, because showDeleteLayerWindow refills the list each time it opens.
    if (m_deleteWindow && m_deleteWindow->isVisible())
        reloadDeleteLayerTable();
    // Posted after every update of the panel, whatever caused it, with the panel as sender.
    pf::NotificationCenter::defaultCenter().post(QStringLiteral("requestRefreshView"),
                                                 pf::ObjectId(this));
}

// Finds the document by way of the manager, not the one given to setDocument, so the change is
// counted on the document that owns the edited layers. If a link is missing, nothing is counted.
void KRVLayerPanelController::markDocumentChanged() const
{
    const auto general = m_manager ? m_manager->general() : nullptr;
    if (const auto document = general ? general->document() : nullptr)
        document->updateChangeCount(pf::UndoManager::Change::Done);
}

KRVTableView& KRVLayerPanelController::layerTable()
{
    // Called for its effect: loading the window runs windowDidLoad, which sets m_layerTable.
    window();
    return *m_layerTable;
}

QString KRVLayerPanelController::newLayerName() const
{
    // The predicate tells whether a name is taken; without a manager no name counts as taken.
    return KRVArrayController::firstFreeName(
        [this](const QString& name) { return m_manager && m_manager->layerItemFromName(name); });
}

// Acts on one cell: the identifier picks the flag, the row the layer. The rule kept here is that
// the current layer stays visible and editable. Its snap flag is free.
void KRVLayerPanelController::clickedColumn(const QString& identifier, int row)
{
    // A negative row means that no layer was hit; it only clears the selection.
    if (row < 0) {
        if (m_layerTable)
            m_layerTable->clearSelection();
        return;
    }
    const auto layer = m_manager ? m_manager->layerItemAtIndex(row) : nullptr;
    if (!layer)
        return;
    const bool isCurrent = row == m_manager->currentLayerItemIndex();
    if (identifier == QLatin1String("c")) {
        if (isCurrent)
            return;
        // A hidden or locked layer may be chosen as the current one. It is then made visible and
        // editable, which keeps the rule that the "v" and "e" branches guard.
        m_manager->setCurrentLayerItemIndex(row);
        layer->setIsVisible(true);
        layer->setIsEditable(true);
    } else if (identifier == QLatin1String("v")) {
        // Only switching off is refused. If the current layer is hidden for some reason, a click
        // may still show it.
        if (isCurrent && layer->isVisible()) {
            layerPanelAlert(QStringLiteral("Alert"), layerPanelAlertText(QStringLiteral(
                                                         "Current layer can't be unVisible")));
            return;
        }
        layer->setIsVisible(!layer->isVisible());
    } else if (identifier == QLatin1String("s")) {
        layer->setIsSnap(!layer->isSnap());
    } else if (identifier == QLatin1String("e")) {
        if (isCurrent && layer->isEditable()) {
            layerPanelAlert(QStringLiteral("Alert"), layerPanelAlertText(QStringLiteral(
                                                         "Current layer can't be unEditable")));
            return;
        }
        layer->setIsEditable(!layer->isEditable());
    } else {
        // A column without a flag returns here, so the document is not marked as changed.
        return;
    }
    markDocumentChanged();
    updateUI();
}

// Flips the flag of each layer but the current one separately; it does not set them all alike.
// With the first of three layers current, flags on, on, off become on, off, on, and a second press
// brings them back.
void KRVLayerPanelController::clickedHeaderViewColumn(const QString& identifier, long)
{
    // Every press acts: the second press of a double click switches the flags back.
    const int count = m_manager ? m_manager->layerItemCount() : 0;
    // Without a manager the count is 0, so the loop does not run and only the reload is left.
    const int current = m_manager ? m_manager->currentLayerItemIndex() : -1;
    bool changed = false;
    for (int row = 0; row < count; ++row) {
        // Skipped for all three flags: the current layer must stay visible and editable, and its
        // snap flag is left alone as well.
        if (row == current)
            continue;
        KRVLayerItem& layer = *m_manager->items()[std::size_t(row)];
        if (identifier == QLatin1String("v"))
            layer.setIsVisible(!layer.isVisible());
        else if (identifier == QLatin1String("s"))
            layer.setIsSnap(!layer.isSnap());
        else if (identifier == QLatin1String("e"))
            layer.setIsEditable(!layer.isEditable());
        else
            break;
        changed = true;
    }
    // An identifier that is none of the three leaves the loop before any flag is flipped, so
    // changed is still false and the document stays unmarked.
    if (changed)
        markDocumentChanged();
    updateUI();
}

void KRVLayerPanelController::removeObjectAtIndex(unsigned long index)
{
    // The index is unsigned, so a negative row cast to it becomes a huge number and fails this
    // test.
    if (!m_manager || index >= (unsigned long)m_manager->layerItemCount())
        return;
    m_manager->deleteLayerItemAtIndex(int(index));
    updateUI();
}

void KRVLayerPanelController::insertObject(std::shared_ptr<KRVLayerItem> item, unsigned long index)
{
    // An index equal to the count is allowed and appends the item.
    if (!m_manager || !item || index > (unsigned long)m_manager->layerItemCount())
        return;
    // Read before the insertion, which moves every layer from index on down by one. With layer 2
    // current, an insertion at 0 makes it 3, so the same layer stays current.
    const int current = m_manager->currentLayerItemIndex();
    m_manager->insertLayerItem(std::move(item), int(index));
    if (current >= int(index))
        m_manager->setCurrentLayerItemIndex(current + 1);
    updateUI();
}

// Moves a layer from row from to the gap to, where gap n lies above row n and the count is the gap
// below the last row. Gaps are counted before the layer is taken out, so a move down ends at to -
// 1. Marking the document as changed is left to the caller.
void KRVLayerPanelController::replaceObjectFromIndex(unsigned long from, unsigned long to)
{
    if (!m_manager)
        return;
    const unsigned long count = (unsigned long)m_manager->layerItemCount();
    if (from >= count || to > count)
        return;
    const long current = m_manager->currentLayerItemIndex();
    long newCurrent = current;
    // Works out where the current layer ends up. Moving 1 to gap 3 puts the layer at 2, so current
    // 1 becomes 2 and current 2 becomes 1. Moving 3 to gap 1 makes current 3 into 1, and current 1
    // or 2 goes up by one. Rows outside the moved span keep their index.
    if (current == long(from))
        newCurrent = from < to ? long(to) - 1 : long(to);
    else if (to < from && long(to) <= current && current < long(from))
        newCurrent = current + 1;
    else if (from < to && long(from) < current && current < long(to))
        newCurrent = current - 1;
    m_manager->setCurrentLayerItemIndex(int(newCurrent));
    m_manager->replaceLayerItemFromIndex(from, to);
    updateUI();
}

void KRVLayerPanelController::editLayerItemAtRow(int row)
{
    // Rows out of range must stop here: a null item passed on would make showEditWindowWithItem
    // start a new layer.
    if (!m_manager || row < 0 || row >= m_manager->layerItemCount())
        return;
    showEditWindowWithItem(m_manager->layerItemAtIndex(row));
}

void KRVLayerPanelController::showEditWindowWithItem(std::shared_ptr<KRVLayerItem> item)
{
    if (!m_manager)
        return;
    // No item means a new layer. It is not put into the manager yet, so Cancel leaves no trace;
    // sheetDidEnd later knows it as new because the manager does not list it.
    if (!item)
        item = KRVLayerItem::makeWithName(newLayerName(), m_manager);
    m_originalItem = std::move(item);
    m_editItem = m_originalItem->copy();
    // Builds the controls if need be; loadEditWindow uses their pointers unchecked.
    editWindow();
    loadEditWindow();
    QDialog& sheet = *m_editWindow;
    QWidget& panel = window();
    // setParent hides a widget, so it is called only for a different parent and before show().
    if (sheet.parentWidget() != &panel)
        sheet.setParent(&panel, sheet.windowFlags() | Qt::Sheet);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    m_layerNameField->setFocus();
    m_layerNameField->selectAll();
}

void KRVLayerPanelController::loadEditWindow()
{
    const auto general = m_manager ? m_manager->general() : nullptr;
    // The menus are filled before the selection is made, because layerPanelSelectItem searches
    // their entries. A width or dash that the menu does not hold leaves its pop-up without a
    // choice.
    m_lineWidthPopUp->setMenuFromDocument(general ? general->document() : nullptr);
    m_dashPopUp->setMenuFromDocument(general ? general->document() : nullptr);
    m_layerNameField->setText(m_editItem->layerName());
    m_layerColorButton->setSelectedColor(m_editItem->layerColor());
    layerPanelSelectItem(*m_lineWidthPopUp, m_editItem->lineWidthItem().get());
    layerPanelSelectItem(*m_dashPopUp, m_editItem->dashItem().get());
}

QDialog& KRVLayerPanelController::editWindow()
{
    // The accessors of the sheet's controls come through here first, so the pointers they return
    // are set even if the sheet was never shown.
    if (!m_editWindow)
        buildEditWindow();
    return *m_editWindow;
}

QLineEdit& KRVLayerPanelController::layerNameField()
{
    editWindow();
    return *m_layerNameField;
}

KRVColorButton& KRVLayerPanelController::layerColorButton()
{
    editWindow();
    return *m_layerColorButton;
}

KRVItemPopUpButton& KRVLayerPanelController::lineWidthPopUp()
{
    editWindow();
    return *m_lineWidthPopUp;
}

KRVItemPopUpButton& KRVLayerPanelController::dashPopUp()
{
    editWindow();
    return *m_dashPopUp;
}

void KRVLayerPanelController::buildEditWindow()
{
    QVBoxLayout* content = nullptr;
    QDialog* sheet =
        layerPanelSheet(window(), QStringLiteral("editLayerWindow"), QStringLiteral("Layer"),
                        content, m_okButton, [this](bool ok) { closeEditLayerWindow(ok); });
    m_editWindow = sheet;
    auto* form = new QFormLayout;
    m_layerNameField = new QLineEdit(sheet);
    m_layerNameField->setObjectName(QStringLiteral("layerNameField"));
    m_layerColorButton = new KRVColorButton(sheet);
    m_layerColorButton->setObjectName(QStringLiteral("layerColorButton"));
    m_lineWidthPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::LineWidth, sheet);
    m_lineWidthPopUp->setObjectName(QStringLiteral("lineWidthPopUp"));
    m_dashPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Dash, sheet);
    m_dashPopUp->setObjectName(QStringLiteral("dashPopUp"));
    form->addRow(QStringLiteral("Name"), m_layerNameField);
    form->addRow(QStringLiteral("Colour"), m_layerColorButton);
    form->addRow(QStringLiteral("Line width"), m_lineWidthPopUp);
    form->addRow(QStringLiteral("Dash"), m_dashPopUp);
    content->addLayout(form);

    // The controls edit the copy; the name is taken on OK.
    QObject::connect(m_layerColorButton, &KRVColorButton::colorPicked, sheet, [this] {
        // m_editItem is null while no edit is under way, and the button may have no colour;
        // neither case changes anything.
        if (m_editItem && m_layerColorButton->selectedColor())
            m_editItem->setLayerColor(*m_layerColorButton->selectedColor());
    });
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so loading the
    // sheet does not write back into the copy. An entry without an item changes nothing.
    QObject::connect(m_lineWidthPopUp, &QComboBox::activated, sheet, [this] {
        const auto item = pf::objectFromVariant<KRVLineWidthItem>(
            m_lineWidthPopUp->currentData(KRVItemPopUpButton::itemRole));
        if (item && m_editItem)
            m_editItem->setLineWidthItem(item);
    });
    QObject::connect(m_dashPopUp, &QComboBox::activated, sheet, [this] {
        const auto item = pf::objectFromVariant<KRVDashItem>(
            m_dashPopUp->currentData(KRVItemPopUpButton::itemRole));
        if (item && m_editItem)
            m_editItem->setDashItem(item);
    });
}

void KRVLayerPanelController::closeEditLayerWindow(bool ok)
{
    // sheetDidEnd clears both items, so a further close of the same sheet stops here.
    if (!m_originalItem || !m_editItem)
        return;
    if (!ok) {
        m_editWindow->hide();
        sheetDidEnd(-1);
        return;
    }
    // The checks run before anything is stored or hidden. After an alert the sheet is still open
    // with the user's text in it.
    const QString name = m_layerNameField->text();
    if (name.isEmpty()) {
        layerPanelAlert(layerPanelAlertText(QStringLiteral("the name is blank")), name);
        return;
    }
    if (const auto other = m_manager ? m_manager->layerItemFromName(name) : nullptr;
        other && other != m_originalItem) {
        // Only another layer's name is refused; a layer that keeps its own name finds itself and
        // passes.
        layerPanelAlert(layerPanelAlertText(QStringLiteral("this name is already used")), name);
        return;
    }
    m_editItem->setLayerNameValue(name);
    m_editWindow->hide();
    sheetDidEnd(1);
}

void KRVLayerPanelController::sheetDidEnd(int returnCode)
{
    // On OK the copy's values go into the original object, which is not replaced by the copy, so
    // whoever holds a pointer to that layer sees the edit. Any other code only drops the two
    // items.
    if (returnCode == 1 && m_manager && m_originalItem && m_editItem) {
        const QStringList keys = KRVLayerItem::keysForEditProperties();
        // A new layer gets its values before it is inserted, so the reload inside insertObject
        // already shows them. It goes to the top, and insertObject shifts the current index to
        // match.
        if (m_manager->indexOfLayerItem(m_originalItem.get()) == KRVNotFound) {
            for (const QString& key : keys)
                m_originalItem->setValueForKey(m_editItem->valueForKey(key), key);
            insertObject(m_originalItem, 0);
        } else {
            for (const QString& key : keys) {
                // For a layer already listed the name goes through setLayerName, not through its
                // key as for a new one.
                if (key == QLatin1String("layerNameValue"))
                    m_originalItem->setLayerName(m_editItem->layerName());
                else
                    m_originalItem->setValueForKey(m_editItem->valueForKey(key), key);
            }
        }
        markDocumentChanged();
    }
    m_originalItem.reset();
    m_editItem.reset();
    updateUI();
}

QDialog& KRVLayerPanelController::deleteWindow()
{
    if (!m_deleteWindow)
        buildDeleteWindow();
    return *m_deleteWindow;
}

QListWidget& KRVLayerPanelController::deleteLayerTable()
{
    deleteWindow();
    return *m_deleteLayerTable;
}

void KRVLayerPanelController::buildDeleteWindow()
{
    QVBoxLayout* content = nullptr;
    QDialog* sheet = layerPanelSheet(window(), QStringLiteral("deleteLayerWindow"),
                                     QStringLiteral("Delete layers"), content, m_deleteOkButton,
                                     [this](bool ok) { closeDeleteLayerWindow(ok); });
    m_deleteWindow = sheet;
    m_deleteLayerTable = new QListWidget(sheet);
    m_deleteLayerTable->setObjectName(QStringLiteral("deleteLayerTable"));
    // Several rows can be picked with Shift or Ctrl.
    m_deleteLayerTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    content->addWidget(new QLabel(QStringLiteral("Layers to delete:"), sheet));
    content->addWidget(m_deleteLayerTable, 1);
}

void KRVLayerPanelController::reloadDeleteLayerTable()
{
    m_deleteLayerTable->clear();
    if (!m_manager)
        return;
    // The names stand in the manager's order, so a row number is also the layer's index.
    // deleteWindowDidEnd relies on this; the list must not be sorted or filtered.
    for (const auto& layer : m_manager->items())
        m_deleteLayerTable->addItem(layer->layerName());
}

void KRVLayerPanelController::showDeleteLayerWindow()
{
    // A missing manager gets the same alert as a single layer.
    if (!m_manager || m_manager->layerItemCount() <= 1) {
        layerPanelAlert(layerPanelAlertText(QStringLiteral("the number of layerItems is one")),
                        QString());
        return;
    }
    QDialog& sheet = deleteWindow();
    // Refilling also drops a selection left from the last time.
    reloadDeleteLayerTable();
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
}

void KRVLayerPanelController::closeDeleteLayerWindow(bool ok)
{
    if (!m_deleteWindow || !m_deleteWindow->isVisible())
        return;
    if (!ok) {
        m_deleteWindow->hide();
        deleteWindowDidEnd(-1);
        return;
    }
    const auto selected = m_deleteLayerTable->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        layerPanelAlert(layerPanelAlertText(QStringLiteral("you don't select any layerItem")),
                        QString());
        return;
    }
    // A document keeps at least one layer, the current one.
    if (m_manager && selected.size() >= m_manager->layerItemCount()) {
        // With three layers, two may be selected; selecting the third as well ends here, with the
        // sheet still open.
        layerPanelAlert(layerPanelAlertText(QStringLiteral("the number of layerItems is one")),
                        QString());
        return;
    }
    pf::Alert confirm;
    confirm.messageText =
        layerPanelAlertText(QStringLiteral("do you really want to delete layers?"));
    confirm.informativeText =
        layerPanelAlertText(QStringLiteral("if you will OK layer's shape disappear"));
    confirm.buttons = {QStringLiteral("OK"), QStringLiteral("cancel")};
    // Any answer but the first button goes back to the open sheet with its selection intact.
    if (confirm.runModal() != pf::Alert::FirstButtonReturn)
        return;
    // Hidden before the deletion: each removal calls updateUI, which would refill the list if the
    // sheet were still visible.
    m_deleteWindow->hide();
    deleteWindowDidEnd(1);
}

void KRVLayerPanelController::deleteWindowDidEnd(int returnCode)
{
    if (returnCode != 1 || !m_manager)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : m_deleteLayerTable->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorting through reverse iterators puts the highest row first. With rows 1 and 3, deleting 3
    // leaves 1 in place, whereas deleting 1 first would turn row 3 into row 2 and the wrong layer
    // would go.
    std::sort(rows.rbegin(), rows.rend());
    for (const int row : rows)
        removeObjectAtIndex((unsigned long)row);
    // Called once, after the last removal, not for each row.
    m_manager->layerItemsWereDeleted();
}

QMimeData* KRVLayerPanelController::writeRows(const std::vector<int>& rows) const
{
    // Only a single layer can be dragged; with none or several rows there is no drag data.
    if (rows.size() != 1)
        return nullptr;
    QString error;
    const QByteArray list = pf::PropertyList::write(QVariantList{qlonglong(rows.front())},
                                                    pf::PropertyListFormat::Binary, error);
    if (list.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // This format carries no bytes; its presence alone marks a layer drag for draggedRow. The row
    // travels in the second format, as a property list with one number.
    data->setData(layerItemDragType(), QByteArray());
    data->setData(rowsDragType(), list);
    return data;
}

std::optional<long> KRVLayerPanelController::draggedRow(const QMimeData* data,
                                                        const QObject* source) const
{
    // A row number has a meaning only within this table, so data from any other source is refused
    // even if its format fits.
    if (!data || !m_manager || !m_layerTable || source != m_layerTable ||
        !data->hasFormat(layerItemDragType()))
        return std::nullopt;
    QString error;
    const QVariant rows = pf::PropertyList::read(data->data(rowsDragType()), error);
    if (rows.typeId() != QMetaType::QVariantList || rows.toList().size() != 1)
        return std::nullopt;
    // A whole number only: a text or a real that reads as one is not a row.
    const QVariant first = rows.toList().front();
    const int type = first.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
        type != QMetaType::ULongLong)
        return std::nullopt;
    // Tested before the conversion to a signed number, which such a value does not fit.
    if (type == QMetaType::ULongLong && first.toULongLong() > quint64(LLONG_MAX))
        return std::nullopt;
    const qlonglong row = first.toLongLong();
    // Checked against the present count, which may have changed since the drag began.
    if (row < 0 || row >= m_manager->layerItemCount())
        return std::nullopt;
    return long(row);
}

Qt::DropAction KRVLayerPanelController::validateDrop(const QMimeData* data, const QObject* source,
                                                     int proposedRow) const
{
    // A row found here also means that m_manager is set, so it is used below without a test.
    const std::optional<long> from = draggedRow(data, source);
    if (!from)
        return Qt::IgnoreAction;
    // A drop on a row is a drop above it.
    const long to = std::clamp<long>(proposedRow, 0, m_manager->layerItemCount());
    // The gaps right above and right below a layer both leave it in place: for row 2 these are
    // gaps 2 and 3.
    if (to == *from || to == *from + 1)
        return Qt::IgnoreAction;
    return Qt::MoveAction;
}

bool KRVLayerPanelController::acceptDrop(const QMimeData* data, const QObject* source, int row)
{
    // The same test as during the drag is made again at the drop. Once it passes, from holds a row
    // and the manager is there.
    if (validateDrop(data, source, row) != Qt::MoveAction)
        return false;
    const std::optional<long> from = draggedRow(data, source);
    const long to = std::clamp<long>(row, 0, m_manager->layerItemCount());
    replaceObjectFromIndex((unsigned long)*from, (unsigned long)to);
    // replaceObjectFromIndex does not mark the document, so the drop does it here.
    markDocumentChanged();
    return true;
}
