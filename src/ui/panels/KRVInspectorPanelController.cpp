/*
 * Shows the measures and drawing attributes of the selected shapes and writes the user's choices
 * back to those that can take them. Changes of selection, bounds, view, resources or undo state
 * arrive as notifications and lead to updateUI, which reads the current view's selection afresh
 * and fills the controls for none, one or several shapes. The other way, a chosen entry or colour
 * runs an action that sets the value on the selected shapes. The layer pop-up follows m_manager,
 * which is bound with the document and dropped for a revert. The controls exist only after
 * windowDidLoad, so updateUI and showLayers check for them and the accessors call window() first.
 */
#include "ui/panels/KRVInspectorPanelController.h"

#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "commands/core/KRVPanelManager.h"
#include "geometry/KRVTolerances.h"
#include "platform/Alert.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVShape.h"
#include "ui/controls/KRVItemCell.h"
#include "ui/controls/KRVItemPopUpButton.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVShapeColorWell.h"
#include "ui/controls/KRVShapeKinds.h"
#include "ui/controls/KRVTitleText.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <typeinfo>

namespace {

// Entries the update adds for a title the pop-up has no entry of (the mixed "???", a "None"
// the list lacks); the next update takes them out again and choosing one changes nothing.
constexpr int temporaryRole = Qt::UserRole + 7;

void removeTemporaryEntries(QComboBox& popUp)
{
    // Taking out the current entry moves the current index; the blocker keeps that change from
    // listeners, as it comes from the panel and not from the user.
    const QSignalBlocker blocker(popUp);
    // Backwards, so that a removal shifts only entries already looked at: with temporary entries
    // at 3 and 4, taking out 4 leaves 3 in its place.
    for (int index = popUp.count() - 1; index >= 0; --index)
        if (popUp.itemData(index, temporaryRole).toBool())
            popUp.removeItem(index);
}

// Selects the entry of that title, or adds a temporary one and selects it.
void setTitle(QComboBox& popUp, const QString& title)
{
    // Blocked for the whole search, since both adding an entry and making it current would emit
    // signals.
    const QSignalBlocker blocker(popUp);
    for (int index = 0; index < popUp.count(); ++index) {
        // A temporary entry of the same title does not count as a match. Each call that finds no
        // lasting entry therefore adds one, and updateUI must clear the old ones before it fills
        // the pop-ups.
        if (popUp.itemText(index) == title && !popUp.itemData(index, temporaryRole).toBool()) {
            popUp.setCurrentIndex(index);
            return;
        }
    }
    popUp.addItem(title);
    // The mark goes on the entry just added, the last one. It is what makes temporaryChosen refuse
    // the entry and removeTemporaryEntries find it.
    popUp.setItemData(popUp.count() - 1, true, temporaryRole);
    popUp.setCurrentIndex(popUp.count() - 1);
}

// True also when nothing is selected (index -1), so an action that asks this first needs no check
// of its own for an empty or blank pop-up.
bool temporaryChosen(const QComboBox& popUp)
{
    return popUp.currentIndex() < 0 || popUp.currentData(temporaryRole).toBool();
}

// Selects without a signal; -1 leaves the pop-up blank.
void selectIndex(QComboBox& popUp, int index)
{
    const QSignalBlocker blocker(popUp);
    popUp.setCurrentIndex(index);
}

// Finds the entry by the identity of its item, not by its title, so two resources of the same name
// stay apart. An item that is null or not in the list leaves the pop-up blank.
template <class Item> void selectItem(QComboBox& popUp, const Item* item)
{
    for (int index = 0; index < popUp.count(); ++index) {
        // The test for null comes first: without it a null item could match an entry that carries
        // no item.
        if (item && pf::objectFromVariant<Item>(popUp.itemData(index, KRVItemPopUpButton::itemRole))
                            .get() == item) {
            selectIndex(popUp, index);
            return;
        }
    }
    selectIndex(popUp, -1);
}

// The tag is wrapped as qint64, the type the line style entries are stored with in windowDidLoad.
// A tag no entry has gives -1 from findData and so a blank pop-up.
void selectData(QComboBox& popUp, qint64 tag)
{
    selectIndex(popUp, popUp.findData(QVariant::fromValue(tag)));
}

// Null stands for "no resource chosen": a temporary entry, a blank pop-up or an entry without an
// item of this type. Callers that give null a meaning of their own, as the hatch action does, must
// tell these cases apart.
template <class Item> std::shared_ptr<Item> chosenItem(const QComboBox& popUp)
{
    if (temporaryChosen(popUp))
        return nullptr;
    return pf::objectFromVariant<Item>(popUp.currentData(KRVItemPopUpButton::itemRole));
}

// Whether some shape's value differs from the first's: one walk, stopping at the first.
template <class Value>
bool hasDiffAbout(const KRVInspectorPanelController::ShapeList& shapes, Value value)
{
    // No shapes, or no first shape to compare with, counts as no difference.
    if (shapes.empty() || !shapes.front())
        return false;
    // The first value is worked out once and kept; each later shape is compared with it and not
    // with its neighbour. A null among the later shapes counts as a difference, so a caller that
    // gets false for a non-empty list with a first shape knows that the rest are there too.
    const auto first = value(*shapes.front());
    for (std::size_t index = 1; index < shapes.size(); ++index)
        if (!shapes[index] || !(value(*shapes[index]) == first))
            return true;
    return false;
}

// Areas in square metres to the square millimetre.
constexpr int areaDecimalPlaces = 6;

// What the number fields show of a shape: the width and height of its bounds, its area in
// square metres and its length in metres.
using ShapeMeasure = double (*)(const KRVShape&);
constexpr ShapeMeasure widthOfShape = [](const KRVShape& shape) { return shape.deltaWidth(); };
constexpr ShapeMeasure heightOfShape = [](const KRVShape& shape) { return shape.deltaHeight(); };
// Shapes measure in millimetres, and a square metre is 1,000,000 square millimetres: 2000 by 1500
// gives 3,000,000, shown as 3.
constexpr ShapeMeasure squareMetresOfShape = [](const KRVShape& shape) {
    return shape.areaOfShape() / 1000000;
};
// Millimetres to metres: a length of 2500 shows as 2.5.
constexpr ShapeMeasure metresOfShape = [](const KRVShape& shape) {
    return shape.lengthOfShape() / 1000;
};

// Shows the measure the shapes share, enabled, or "???", disabled, where they differ. They
// share it when the field shows it alike for each: the same size at two places is worked out
// from different coordinates and may differ in its last bits.
void showSharedMeasure(KRVRealTextField& field,
                       const KRVInspectorPanelController::ShapeList& shapes, ShapeMeasure measure)
{
    // The list must not be empty and its first shape must exist; updateUI comes here only with a
    // selection.
    const double first = measure(*shapes.front());
    const QString shown = KRVRealTextField::numberText(first, field.decimalPlaces());
    // Compares the texts at the field's own number of decimals, so the area is compared to six
    // places. A null shape later in the list makes the measure mixed before it could be read.
    const bool shared = !hasDiffAbout(shapes, [&field, measure](const KRVShape& shape) {
        return KRVRealTextField::numberText(measure(shape), field.decimalPlaces());
    });
    // Set in both cases, because the selection shown before may have left the field in the other
    // state.
    field.setEnabled(shared);
    if (shared)
        field.setDoubleValue(first);
    else
        field.setText(KRVInspectorPanelController::mixedTitle);
}

// Cap and join with an undo step of their own: the shapes' setters store only, as the readers
// that set them need.
void setLineStyleUndoably(KRVShape& shape, unsigned long cap, unsigned long join)
{
    // The old values are registered before the new ones are stored. Undoing calls this function
    // again, which registers the values it replaces in turn, so the step can also be redone. A
    // shape without an undo manager is changed all the same, with no step.
    if (pf::UndoManager* undo = shape.undoManager()) {
        undo->registerUndo(shape, [oldCap = shape.lineCapStyle(),
                                   oldJoin = shape.lineJoinStyle()](KRVShape& target) {
            setLineStyleUndoably(target, oldCap, oldJoin);
        });
    }
    shape.setLineCapStyle(cap);
    shape.setLineJoinStyle(join);
    // Announced once, after both values are stored, so that observers do not see the new cap with
    // the old join.
    shape.didChange();
}

// The shape's layer name with an undo step: its setter stores only, and a name left behind by
// an undone layer change would name a layer the shape is no longer on.
void setLayerNameUndoably(KRVShape& shape, const QString& name)
{
    // As with the line style, the undo runs through this same function and so registers its own
    // reverse. There is no didChange here: layerPopUpButtonAction calls it once the layer item is
    // set as well.
    if (pf::UndoManager* undo = shape.undoManager()) {
        undo->registerUndo(shape, [old = shape.layerName()](KRVShape& target) {
            setLayerNameUndoably(target, old);
        });
    }
    shape.setLayerName(name);
}

// The order is part of the data: an entry's place is cap * 3 + join, with the caps in the order
// butt, round, square and the joins miter, round, bevel. "Round · Bevel" is 1 * 3 + 2 = 5. Moving
// a title would give the shapes another style than the one named.
const char* const lineStyleTitles[] = {
    "Butt · Miter",  "Butt · Round",   "Butt · Bevel",   "Round · Miter",  "Round · Round",
    "Round · Bevel", "Square · Miter", "Square · Round", "Square · Bevel",
};

} // namespace

// Made on the first call and destroyed at program exit; the constructor relies on this lifetime
// for the order in which it and the notification centre go.
KRVInspectorPanelController& KRVInspectorPanelController::sharedInspectorPanelController()
{
    static KRVInspectorPanelController controller;
    return controller;
}

KRVInspectorPanelController::KRVInspectorPanelController()
    : KRVPanelController(QStringLiteral("Inspector"), QStringLiteral("KRVInspectorPanel"))
{
    // Made first, the notification centre outlives the shared controller, whose destructor
    // still stops observing.
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    // One handler serves all these names, as updateUI takes nothing from the notification and
    // reads the whole state again.
    const auto updating = [this](const pf::Notification&) { updateUI(); };
    // The shapes' stores announce their bounds changes once per event; an undo or redo may
    // change attributes that no bounds show.
    for (const QString& name :
         {KRVSelectedShapesDidChangeNotification, KRVResizeBoundsDidChangeNotification,
          KRVCurrentViewDidChangeNotification, KRVDashItemsDidChangeNotification,
          QStringLiteral("lineWidthItemsDidChange"), pf::UndoManagerDidUndoChangeNotification,
          pf::UndoManagerDidRedoChangeNotification})
        center.addObserver(pf::ObjectId(this), name, {}, updating);
    // A change of the layers rebuilds only the layer list. With no manager bound, before a
    // document is set or during a revert, there is nothing to list.
    center.addObserver(pf::ObjectId(this), KRVLayerItemsDidChangeNotification, {},
                       [this](const pf::Notification&) {
                           if (m_manager)
                               showLayers();
                       });
    // Registered without a sender, so receiveRevert itself compares the sender with the document
    // shown.
    center.addObserver(
        pf::ObjectId(this), KRVRevertNotification, {},
        [this](const pf::Notification& notification) { receiveRevert(notification.object); });
}

KRVInspectorPanelController::~KRVInspectorPanelController()
{
    // The handlers capture this and are registered under its id; removing that id takes them all
    // out before the object is gone.
    pf::NotificationCenter::defaultCenter().removeObserver(pf::ObjectId(this));
}

// Null when there is no document or the document has no window controller; callers check before
// they use it.
KRVDrawingView* KRVInspectorPanelController::view() const
{
    const auto followed = document();
    KRVDrawWindowController* window = followed ? followed->drawWindowController() : nullptr;
    return window ? window->currentView() : nullptr;
}

void KRVInspectorPanelController::setDocument(const std::shared_ptr<KRVDocument>& document)
{
    // The same document is taken again when no manager is bound, as after a revert or when its
    // layers could not be reached before. Setting no document twice does nothing.
    if (document == this->document() && (!document || m_manager))
        return;
    // The old layers go first, so that setting no document also empties the layer list.
    unBindController();
    if (document)
        bindController(document);
    // The base class stores the document, and updateUI finds the selection through document().
    // Updating before this line would show the selection of the previous document.
    KRVPanelController::setDocument(document);
    updateUI();
}

void KRVInspectorPanelController::bindController(const std::shared_ptr<KRVDocument>& document)
{
    // A missing document or general manager leaves m_manager empty, and showLayers then leaves the
    // pop-up empty.
    const auto general = document ? document->generalManager() : nullptr;
    m_manager = general ? general->layerManager() : nullptr;
    showLayers();
}

void KRVInspectorPanelController::unBindController()
{
    m_manager.reset();
    showLayers();
}

void KRVInspectorPanelController::showLayers()
{
    // The pop-up is made in windowDidLoad, while a document may be set earlier; windowDidLoad
    // binds again and fills it then.
    if (!m_layerPopUpButton)
        return;
    const QSignalBlocker blocker(m_layerPopUpButton);
    // Cleared before the check of the manager, so that unbinding empties the list instead of
    // leaving the old names.
    m_layerPopUpButton->clear();
    if (!m_manager)
        return;
    for (const auto& layer : m_manager->items())
        if (layer)
            m_layerPopUpButton->addItem(layer->layerName());
}

void KRVInspectorPanelController::receiveRevert(pf::ObjectId sender)
{
    // Other documents may be reverted while this one is shown; only the sender that is the
    // followed document counts.
    const auto followed = document();
    if (!followed || pf::ObjectId(followed.get()) != sender)
        return;
    // The layer list is let go at once, so that the panel neither shows nor offers the old layers
    // while the revert reads the file.
    unBindController();
    // Without a window the layer list is bound when the window loads.
    if (!isWindowLoaded())
        return;
    // The revert reads its file into a new drawing after this notification: once it is back
    // in the event loop, the layer list follows the document's layers again (the new ones,
    // or the old ones when the read failed).
    QTimer::singleShot(0, &window(), [this] {
        // The document is asked for again, because the panel may follow another or none by the
        // time the timer fires. The window is the timer's context: if it is destroyed first, the
        // call is dropped.
        if (const auto reverted = document()) {
            bindController(reverted);
            updateUI();
        }
    });
}

// Returns a copy of the list, so an action can go on walking it even if changing a shape alters
// the selection. Empty without a view, a selection manager or a list.
KRVInspectorPanelController::ShapeList KRVInspectorPanelController::selectedShapes() const
{
    const KRVDrawingView* current = view();
    const KRVSelectManager* selection = current ? current->selectManager() : nullptr;
    if (!selection || !selection->selectedShapes())
        return {};
    return *selection->selectedShapes();
}

void KRVInspectorPanelController::updateUI()
{
    // Before the window is loaded the control pointers are not set. The shadow panel below is
    // updated either way.
    if (isWindowLoaded()) {
        for (QComboBox* popUp : {m_layerPopUpButton, static_cast<QComboBox*>(m_dashItemPopUp),
                                 static_cast<QComboBox*>(m_lineWidthItemPopUp),
                                 static_cast<QComboBox*>(m_hatchItemPopUp), m_lineStylePopUp})
            removeTemporaryEntries(*popUp);
        const KRVDrawingView* current = view();
        const KRVSelectManager* selection = current ? current->selectManager() : nullptr;
        // isSelectedShapes is asked before the first shape or the list is dereferenced; a
        // selection of none falls through to showNothing.
        if (selection && selection->isSelectedShapes() && selection->isOnlyOneSelectedShapes()) {
            showOneShape(*selection->selectedFirstShape());
        } else if (selection && selection->isSelectedShapes()) {
            showSeveralShapes(*selection->selectedShapes());
        } else {
            showNothing();
        }
    }
    // The panel manager's flag is clear while the shadow panel is open.
    if (!KRVAppDelegate::sharedAppDelegate().panelManager().isShowShadowPanel() &&
        KRVShadowPanelController::sharedShadowPanelController().isVisible())
        KRVShadowPanelController::sharedShadowPanelController().updateUI();
}

void KRVInspectorPanelController::showOneShape(const KRVShape& shape)
{
    // Each control is switched on again, as showNothing or a mixed measure may have switched it
    // off. The hatch pop-up is left out: it depends on the shape and is set at the end.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_classField, m_deltaXField, m_deltaYField, m_areaField, m_lengthField,
             m_fillColorWell, m_strokeColorWell, m_layerPopUpButton, m_dashItemPopUp,
             m_lineWidthItemPopUp, m_lineStylePopUp, m_showGradientButton, m_showShadowButton})
        control->setEnabled(true);
    m_classField->setText(KRVShapeKindTitle(shape));
    m_deltaXField->setDoubleValue(widthOfShape(shape));
    m_deltaYField->setDoubleValue(heightOfShape(shape));
    m_areaField->setDoubleValue(squareMetresOfShape(shape));
    m_lengthField->setDoubleValue(metresOfShape(shape));
    m_numOfSelectedField->setText(QStringLiteral("1"));
    // The fill is a variant and the well shows only a plain colour; any other fill shows as no
    // colour. The named copy must stay, because get_if returns a pointer into it.
    const KRVFill fill = shape.fillColor();
    const pf::Color* plain = std::get_if<pf::Color>(&fill);
    m_fillColorWell->setSelectedColor(plain ? std::optional<pf::Color>(*plain) : std::nullopt);
    m_strokeColorWell->setSelectedColor(shape.strokeColor());
    // Found by name, since the entries of this pop-up carry no item. A name not in the list gives
    // -1 and a blank pop-up.
    const int layerIndex = m_layerPopUpButton->findText(shape.layerName());
    selectIndex(*m_layerPopUpButton, layerIndex);
    if (const auto dash = shape.dashItem())
        selectItem(*m_dashItemPopUp, dash.get());
    else
        selectIndex(*m_dashItemPopUp, 0);
    selectItem(*m_lineWidthItemPopUp, shape.lineWidthItem().get());
    selectData(*m_lineStylePopUp, qint64(shape.lineStyleNumber()));
    // A shape that draws no hatch (a text, a dimension) shows none, and the pop-up that
    // could not give it one is off: left as the shape shown before had it, it named a hatch
    // the new shape does not have.
    m_hatchItemPopUp->setEnabled(shape.drawsHatch());
    if (!shape.drawsHatch())
        selectData(*m_hatchItemPopUp, qint64(KRVItemPopUpButton::noneTag));
    else if (const auto hatch = shape.hatchItem())
        selectItem(*m_hatchItemPopUp, hatch.get());
    else
        setTitle(*m_hatchItemPopUp, KRVTitleText(QStringLiteral("None")));
}

// Shows what the shapes share. For each pop-up the difference is tested first, because the first
// shape's value speaks for the selection only when all agree.
void KRVInspectorPanelController::showSeveralShapes(const ShapeList& shapes)
{
    const KRVShape& first = *shapes.front();
    m_classField->setEnabled(true);
    // A line and a polygon are of one class and of two kinds.
    const QString kind = KRVShapeKindTitle(first);
    // Different classes already settle it; the titles are compared only when the classes agree.
    const bool mixedKinds =
        hasDiffAboutClassInShapes(shapes) ||
        std::any_of(shapes.begin(), shapes.end(), [&kind](const std::shared_ptr<KRVShape>& shape) {
            return shape && KRVShapeKindTitle(*shape) != kind;
        });
    m_classField->setText(mixedKinds ? mixedTitle : kind);
    showSharedMeasure(*m_deltaXField, shapes, widthOfShape);
    showSharedMeasure(*m_deltaYField, shapes, heightOfShape);
    showSharedMeasure(*m_areaField, shapes, squareMetresOfShape);
    showSharedMeasure(*m_lengthField, shapes, metresOfShape);
    m_numOfSelectedField->setText(QString::number(shapes.size()));
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fillColorWell, m_strokeColorWell, m_layerPopUpButton, m_dashItemPopUp,
             m_lineWidthItemPopUp, m_lineStylePopUp, m_hatchItemPopUp, m_showGradientButton,
             m_showShadowButton})
        control->setEnabled(true);
    // The wells show the colours of the first shape, whatever the others have.
    const KRVFill fill = first.fillColor();
    const pf::Color* plain = std::get_if<pf::Color>(&fill);
    m_fillColorWell->setSelectedColor(plain ? std::optional<pf::Color>(*plain) : std::nullopt);
    m_strokeColorWell->setSelectedColor(first.strokeColor());

    // Compares the layer items themselves, so two layers of the same name count as mixed.
    if (hasDiffAboutLayerItemInShapes(shapes)) {
        setTitle(*m_layerPopUpButton, mixedTitle);
    } else {
        // Relies on showLayers filling the pop-up in the manager's order, so that the layer's
        // index there serves as the entry's. Without a manager, or for a layer it does not hold,
        // the pop-up goes blank.
        const long index =
            m_manager ? m_manager->indexOfLayerItem(first.layerItem().get()) : KRVNotFound;
        selectIndex(*m_layerPopUpButton, index == KRVNotFound ? -1 : int(index));
    }
    if (hasDiffAboutDashItemInShapes(shapes))
        setTitle(*m_dashItemPopUp, mixedTitle);
    else if (const auto dash = first.dashItem())
        selectItem(*m_dashItemPopUp, dash.get());
    else
        setTitle(*m_dashItemPopUp, KRVTitleText(QStringLiteral("None")));
    if (hasDiffAboutLineWidthItemInShapes(shapes))
        setTitle(*m_lineWidthItemPopUp, mixedTitle);
    else
        selectItem(*m_lineWidthItemPopUp, first.lineWidthItem().get());
    if (hasDiffAboutLineStyleNumberInShapes(shapes))
        setTitle(*m_lineStylePopUp, mixedTitle);
    else
        selectData(*m_lineStylePopUp, qint64(first.lineStyleNumber()));
    if (hasDiffAboutHatchItemInShapes(shapes))
        setTitle(*m_hatchItemPopUp, mixedTitle);
    else if (const auto hatch = first.hatchItem())
        selectItem(*m_hatchItemPopUp, hatch.get());
    else
        selectData(*m_hatchItemPopUp, qint64(KRVItemPopUpButton::noneTag));
}

// Blanks and switches off the controls, so that no value of the last selection stays readable and
// no action can start without a shape.
void KRVInspectorPanelController::showNothing()
{
    for (QLineEdit* field : std::initializer_list<QLineEdit*>{
             m_classField, m_deltaXField, m_deltaYField, m_areaField, m_lengthField}) {
        field->setEnabled(false);
        field->clear();
    }
    m_numOfSelectedField->clear();
    for (KRVShapeColorWell* well : {m_fillColorWell, m_strokeColorWell}) {
        well->setSelectedColor(std::nullopt);
        well->setEnabled(false);
    }
    for (QComboBox* popUp : {m_layerPopUpButton, static_cast<QComboBox*>(m_dashItemPopUp),
                             static_cast<QComboBox*>(m_lineWidthItemPopUp),
                             static_cast<QComboBox*>(m_hatchItemPopUp), m_lineStylePopUp}) {
        // Through selectIndex, so that blanking sends no signal. The entries stay for the next
        // selection.
        selectIndex(*popUp, -1);
        popUp->setEnabled(false);
    }
    m_showGradientButton->setEnabled(false);
    m_showShadowButton->setEnabled(false);
}

void KRVInspectorPanelController::colorAction(const KRVShapeColorWell& sender)
{
    const std::optional<pf::Color> color = sender.color();
    // The well is told by its address, so the sender must be one of the panel's own two wells;
    // whichever is not the fill well is taken as the stroke well.
    const bool fill = &sender == m_fillColorWell;
    for (const auto& shape : selectedShapes()) {
        // A shape that cannot draw the fill or stroke in question is passed over and gets no
        // didChange, while the rest of the selection still takes the colour.
        if (fill && shape->canDrawFill()) {
            // A well without a colour gives the default fill.
            shape->setFillColor(color ? KRVFill(*color) : KRVFill());
            shape->didChange();
        } else if (!fill && shape->canDrawStroke()) {
            shape->setStrokeColor(color);
            shape->didChange();
        }
    }
    // Reads the colours back, so that the wells show what the shapes hold and not only what was
    // picked.
    updateUI();
}

void KRVInspectorPanelController::layerPopUpButtonAction()
{
    if (!m_manager || temporaryChosen(*m_layerPopUpButton))
        return;
    const QString name = m_layerPopUpButton->currentText();
    // The entries hold only names, so the layer is looked up again; a name the manager does not
    // know changes nothing.
    const auto layer = m_manager->layerItemFromName(name);
    if (!layer)
        return;
    // Checked before the loop, so that a locked layer takes none of the shapes.
    if (!layer->isEditable()) {
        pf::Alert alert;
        alert.messageText = QStringLiteral("Alert");
        // The name is put in after the text is localized, so a translation can place %@ where its
        // grammar needs it.
        alert.informativeText =
            pf::StringTable::localizedString(QStringLiteral("This Layer %@ is unEditable"),
                                             QStringLiteral("LocalizableAlertMessage"))
                .replace(QLatin1String("%@"), name);
        alert.buttons = {QStringLiteral("OK")};
        alert.runModal();
        // The pop-up already shows the refused layer; the update puts it back to the layer the
        // shapes are on.
        updateUI();
        return;
    }
    for (const auto& shape : selectedShapes()) {
        // Read before anything changes, as the section needs the layer the shape leaves as well as
        // the one it goes to.
        const auto old = shape->layerItem();
        // A shape already on the layer is left alone and gets neither an undo step for its name
        // nor a change notice.
        if (old == layer)
            continue;
        // The section is told while the shape is still on its old layer.
        if (const auto section = shape->sectionItem())
            section->changeLayerItemOfShape(shape, old, layer);
        // The name first: it is read as the layer's while the shape has none of its own.
        setLayerNameUndoably(*shape, layer->layerName());
        shape->setLayerItem(layer);
        shape->didChange();
    }
}

void KRVInspectorPanelController::dashLinePopUpButtonAction()
{
    const auto item = chosenItem<KRVDashItem>(*m_dashItemPopUp);
    if (!item)
        return;
    for (const auto& shape : selectedShapes()) {
        shape->setDashItem(item);
        shape->didChange();
    }
}

void KRVInspectorPanelController::lineWidthPopUpButtonAction()
{
    // As with the dash, only an entry that carries an item reaches the shapes.
    const auto item = chosenItem<KRVLineWidthItem>(*m_lineWidthItemPopUp);
    if (!item)
        return;
    for (const auto& shape : selectedShapes()) {
        shape->setLineWidthItem(item);
        shape->didChange();
    }
}

void KRVInspectorPanelController::hatchPopUpButtonAction()
{
    // "None" removes the hatches.
    if (temporaryChosen(*m_hatchItemPopUp))
        return;
    // A null item alone is not enough to go on: the tag must be that of "None". Any other entry
    // without an item stops here, so it cannot remove hatches by accident.
    const QVariant tag = m_hatchItemPopUp->currentData();
    const auto item = chosenItem<KRVHatchItem>(*m_hatchItemPopUp);
    if (!item && tag != QVariant::fromValue(qint64(KRVItemPopUpButton::noneTag)))
        return;
    for (const auto& shape : selectedShapes()) {
        // The selection may mix shapes with and without a hatch; those that draw none are skipped
        // and keep what they have.
        if (!shape->drawsHatch())
            continue;
        // The item is null here when "None" was chosen, and setting it clears the hatch.
        shape->setHatchItem(item);
        shape->didChange();
    }
}

void KRVInspectorPanelController::lineStylePopUpButtonAction()
{
    if (temporaryChosen(*m_lineStylePopUp))
        return;
    // The tag is taken apart the way the titles are ordered: 7 gives cap 7 / 3 = 2 and join 7 % 3
    // = 1, "Square · Round".
    const long tag = long(m_lineStylePopUp->currentData().toLongLong());
    for (const auto& shape : selectedShapes())
        setLineStyleUndoably(*shape, (unsigned long)(tag / 3), (unsigned long)(tag % 3));
}

// The panel is reached by making its command the current one, by name; this controller does not
// touch the panel itself.
void KRVInspectorPanelController::showGradientPanelAction()
{
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
        QStringLiteral("showGradientPanel"));
}

void KRVInspectorPanelController::showShadowPanelAction()
{
    KRVAppDelegate::sharedAppDelegate().changeCurrentCommandToCommandName(
        QStringLiteral("showShadowPanel"));
}

bool KRVInspectorPanelController::hasDiffAboutClassInShapes(const ShapeList& shapes)
{
    // typeid of the reference gives the shape's actual class, not KRVShape. The lambda returns a
    // pointer because a type_info cannot be copied, and hasDiffAbout keeps the first value.
    return hasDiffAbout(
        shapes, [](const KRVShape& shape) -> const std::type_info* { return &typeid(shape); });
}

bool KRVInspectorPanelController::hasDiffAboutFillColorInShapes(const ShapeList& shapes)
{
    if (shapes.empty() || !shapes.front())
        return false;
    // The lambda below holds a pointer into this copy, so it must live until the walk ends.
    const KRVFill first = shapes.front()->fillColor();
    const pf::Color* color = std::get_if<pf::Color>(&first);
    // The value compared is "agrees with the first shape", which the first gives as true for
    // itself. With fills red, red and a gradient the values are true, true, false, so the shapes
    // differ. Two fills that are both not plain count as alike, whatever they hold.
    return hasDiffAbout(shapes, [color](const KRVShape& shape) {
        const KRVFill fill = shape.fillColor();
        const pf::Color* other = std::get_if<pf::Color>(&fill);
        // A shape whose fill is no plain colour agrees only with a first shape alike.
        return color && other ? color->isEqualToColor(*other) : !color && !other;
    });
}

bool KRVInspectorPanelController::hasDiffAboutStrokeColorInShapes(const ShapeList& shapes)
{
    if (shapes.empty() || !shapes.front())
        return false;
    const std::optional<pf::Color> first = shapes.front()->strokeColor();
    // The same way of comparing: two shapes without a stroke agree, while one with and one without
    // differ.
    return hasDiffAbout(shapes, [&first](const KRVShape& shape) {
        const std::optional<pf::Color> other = shape.strokeColor();
        return first && other ? first->isEqualToColor(*other) : !first && !other;
    });
}

bool KRVInspectorPanelController::hasDiffAboutLayerItemInShapes(const ShapeList& shapes)
{
    // Compares by identity, as the three tests of resources below do; shapes that all have none
    // agree.
    return hasDiffAbout(shapes, [](const KRVShape& shape) { return shape.layerItem().get(); });
}

bool KRVInspectorPanelController::hasDiffAboutHatchItemInShapes(const ShapeList& shapes)
{
    return hasDiffAbout(shapes, [](const KRVShape& shape) { return shape.hatchItem().get(); });
}

bool KRVInspectorPanelController::hasDiffAboutDashItemInShapes(const ShapeList& shapes)
{
    return hasDiffAbout(shapes, [](const KRVShape& shape) { return shape.dashItem().get(); });
}

bool KRVInspectorPanelController::hasDiffAboutLineWidthItemInShapes(const ShapeList& shapes)
{
    return hasDiffAbout(shapes, [](const KRVShape& shape) { return shape.lineWidthItem().get(); });
}

bool KRVInspectorPanelController::hasDiffAboutLineStyleNumberInShapes(const ShapeList& shapes)
{
    return hasDiffAbout(shapes, [](const KRVShape& shape) { return shape.lineStyleNumber(); });
}

// Asking for window() first gets the window loaded, so that windowDidLoad has set the pointer
// returned here. The accessors below rely on the same step.
QComboBox& KRVInspectorPanelController::layerPopUp()
{
    window();
    return *m_layerPopUpButton;
}
QLineEdit& KRVInspectorPanelController::classField()
{
    window();
    return *m_classField;
}
QLineEdit& KRVInspectorPanelController::deltaXField()
{
    window();
    return *m_deltaXField;
}
QLineEdit& KRVInspectorPanelController::deltaYField()
{
    window();
    return *m_deltaYField;
}
QLineEdit& KRVInspectorPanelController::areaField()
{
    window();
    return *m_areaField;
}
QLineEdit& KRVInspectorPanelController::lengthField()
{
    window();
    return *m_lengthField;
}
QLineEdit& KRVInspectorPanelController::numOfSelectedField()
{
    window();
    return *m_numOfSelectedField;
}
KRVItemPopUpButton& KRVInspectorPanelController::hatchItemPopUp()
{
    window();
    return *m_hatchItemPopUp;
}
KRVItemPopUpButton& KRVInspectorPanelController::dashItemPopUp()
{
    window();
    return *m_dashItemPopUp;
}
KRVItemPopUpButton& KRVInspectorPanelController::lineWidthItemPopUp()
{
    window();
    return *m_lineWidthItemPopUp;
}
QComboBox& KRVInspectorPanelController::lineStylePopUp()
{
    window();
    return *m_lineStylePopUp;
}
KRVShapeColorWell& KRVInspectorPanelController::fillColorWell()
{
    window();
    return *m_fillColorWell;
}
KRVShapeColorWell& KRVInspectorPanelController::strokeColorWell()
{
    window();
    return *m_strokeColorWell;
}
QAbstractButton& KRVInspectorPanelController::showGradientButton()
{
    window();
    return *m_showGradientButton;
}
QAbstractButton& KRVInspectorPanelController::showShadowButton()
{
    window();
    return *m_showShadowButton;
}

// Makes the controls, connects them and only then fills them from the document. The window is the
// parent of each control and so owns them; the members only point to them.
void KRVInspectorPanelController::windowDidLoad(QWidget& window)
{
    // Laid out at fixed places, as a panel drawn once: the rows are 26 apart, labels on the
    // left, controls from x 80.
    window.setFixedSize(250, 370);
    constexpr int left = 8, controlX = 80, controlWidth = 160, rowHeight = 26;
    int y = 8;
    // Puts a label on the current row without moving on, so that the colour row, which holds two
    // controls, can use it too. It captures y by reference and must be called before y changes.
    const auto label = [&](const char* text) {
        auto* shown = new QLabel(QString::fromUtf8(text), &window);
        shown->setGeometry(left, y, controlX - left - 4, 22);
    };
    // Adds one row and moves y to the next: the first is at 8, the second at 34. Seven rows, the
    // 30 of the colours and four more rows bring y to 324, so the buttons end at 354, inside the
    // height of 370.
    const auto place = [&](QWidget* control, const char* text) {
        label(text);
        control->setGeometry(controlX, y, controlWidth, 22);
        y += rowHeight;
    };
    m_layerPopUpButton = new QComboBox(&window);
    place(m_layerPopUpButton, "Layer");
    m_classField = new QLineEdit(&window);
    m_numOfSelectedField = new QLineEdit(&window);
    for (KRVRealTextField** field : {&m_deltaXField, &m_deltaYField, &m_areaField, &m_lengthField})
        *field = new KRVRealTextField(&window);
    // Six decimals keep a single square millimetre visible, 0.000001 square metres;
    // showSharedMeasure also compares areas to this precision.
    m_areaField->setDecimalPlaces(areaDecimalPlaces);
    // The fields only report: no action reads them, so typing into them would have no effect on
    // the shapes.
    for (QLineEdit* field :
         std::initializer_list<QLineEdit*>{m_classField, m_deltaXField, m_deltaYField, m_areaField,
                                           m_lengthField, m_numOfSelectedField})
        field->setReadOnly(true);
    place(m_classField, "Class");
    place(m_deltaXField, "Width");
    place(m_deltaYField, "Height");
    place(m_areaField, "Area (m²)");
    place(m_lengthField, "Length (m)");
    place(m_numOfSelectedField, "Count");

    m_fillColorWell = new KRVShapeColorWell(&window);
    m_strokeColorWell = new KRVShapeColorWell(&window);
    label("Colours");
    m_fillColorWell->setToolTip(QStringLiteral("Fill colour"));
    m_strokeColorWell->setToolTip(QStringLiteral("Stroke colour"));
    m_fillColorWell->move(controlX, y);
    m_strokeColorWell->move(controlX + 90, y);
    y += 30;

    m_lineWidthItemPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::LineWidth, &window);
    m_dashItemPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Dash, &window);
    m_hatchItemPopUp = new KRVItemPopUpButton(KRVItemPopUpButton::Kind::Hatch, &window);
    for (KRVItemPopUpButton* popUp : {m_dashItemPopUp, m_hatchItemPopUp, m_lineWidthItemPopUp})
        popUp->setShowEditMenuItem(true);
    place(m_lineWidthItemPopUp, "Width");
    place(m_dashItemPopUp, "Dash");
    m_lineStylePopUp = new QComboBox(&window);
    // The tag is stored as qint64 under the default role, where selectData looks for it and
    // lineStylePopUpButtonAction reads it back.
    for (int tag = 0; tag < 9; ++tag)
        m_lineStylePopUp->addItem(QString::fromUtf8(lineStyleTitles[tag]),
                                  QVariant::fromValue(qint64(tag)));
    place(m_lineStylePopUp, "Line style");
    place(m_hatchItemPopUp, "Hatch");

    auto* gradient = new QPushButton(QStringLiteral("Gradient…"), &window);
    auto* shadow = new QPushButton(QStringLiteral("Shadow…"), &window);
    gradient->setGeometry(left, y + 4, 112, 26);
    shadow->setGeometry(left + 120, y + 4, 112, 26);
    m_showGradientButton = gradient;
    m_showShadowButton = shadow;
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_hatchItemPopUp, m_showGradientButton, m_showShadowButton, m_dashItemPopUp,
             m_lineWidthItemPopUp, m_layerPopUpButton, m_lineStylePopUp})
        KRVItemCell::setShowsBorderOnlyWhileMouseInside(*control);

    // The window is the context of the connections, so they end with it and no action runs on
    // controls already destroyed.
    QObject::connect(m_fillColorWell, &KRVColorWell::colorPicked, &window,
                     [this] { colorAction(*m_fillColorWell); });
    QObject::connect(m_strokeColorWell, &KRVColorWell::colorPicked, &window,
                     [this] { colorAction(*m_strokeColorWell); });
    // activated is sent only for a choice by the user, so the selections made by updateUI do not
    // come back as changes to the shapes.
    QObject::connect(m_layerPopUpButton, &QComboBox::activated, &window,
                     [this] { layerPopUpButtonAction(); });
    // "Edit" opens the resource's editor (and the hatch pop-up goes back to the entry shown
    // before): it chooses nothing.
    const auto unlessEdit = [&window](KRVItemPopUpButton* popUp, auto action) {
        // The lambda keeps copies of the pop-up pointer and the action, as unlessEdit's own
        // parameters are gone when the signal comes.
        QObject::connect(popUp, &QComboBox::activated, &window, [popUp, action](int index) {
            if (!popUp->isEditEntry(index))
                action();
        });
    };
    unlessEdit(m_dashItemPopUp, [this] { dashLinePopUpButtonAction(); });
    unlessEdit(m_lineWidthItemPopUp, [this] { lineWidthPopUpButtonAction(); });
    unlessEdit(m_hatchItemPopUp, [this] { hatchPopUpButtonAction(); });
    QObject::connect(m_lineStylePopUp, &QComboBox::activated, &window,
                     [this] { lineStylePopUpButtonAction(); });
    QObject::connect(gradient, &QPushButton::clicked, &window,
                     [this] { showGradientPanelAction(); });
    QObject::connect(shadow, &QPushButton::clicked, &window, [this] { showShadowPanelAction(); });

    // A document set before the window was loaded is kept; otherwise the main window's is
    // followed. The base class only stores it here, because binding and updating have to wait for
    // the menus below.
    if (const KRVDrawWindowController* main =
            KRVDrawWindowController::mainDocumentWindowController())
        if (!document())
            KRVPanelController::setDocument(main->document());
    const auto followed = document();
    // The menus come before updateUI, which selects a shape's resource by searching the entries:
    // in an empty menu it would find none. Without a document the layer list stays empty and
    // updateUI finds no view.
    for (KRVItemPopUpButton* popUp : {m_dashItemPopUp, m_hatchItemPopUp, m_lineWidthItemPopUp})
        popUp->setMenuFromDocument(followed);
    bindController(followed);
    updateUI();
}
