/*
 * Serves a list of keyed objects as an editable Qt table model with sorting, a selection and key
 * access to the selected objects. The list is the controller's own or, once bound, that of the
 * palette's current manager, read afresh at each use. Rows and selection indexes count in the
 * arranged order, while the selection is kept as objects and so survives a new sort. Apart from
 * the move of a row, the list changes inside reset, which tells the views and then the selection
 * observers. Adding, removing, moving and setting values end in didEdit, which marks the document
 * changed and notifies the observers again.
 */
#include "ui/controls/KRVArrayController.h"

#include "annotations/KRVDimension.h"
#include "annotations/KRVDimensionStyle.h"
#include "annotations/KRVStraightDimension.h"
#include "platform/Alert.h"
#include "platform/StringTable.h"
#include "platform/UndoManager.h"
#include "resources/KRVDashManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVGradient.h"
#include "resources/KRVGradientManager.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVHatchPart.h"
#include "resources/KRVLineWidthManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVResourceUsers.h"
#include "resources/KRVSectionItem.h"
#include "resources/KRVSectionManager.h"
#include "resources/KRVShapeManager.h"
#include "resources/KRVStyleManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"
#include "ui/controls/KRVObjectController.h"
#include "ui/controls/KRVPaletteController.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTitleText.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

namespace {

using ShapePointer = std::shared_ptr<KRVShape>;
using Shapes = std::vector<ShapePointer>;

const QString alertTable = QStringLiteral("LocalizableAlertMessage");
const QString defaultTable = QStringLiteral("Localizable");

// Answers null without a palette or when its manager is of another kind, so callers use it to ask
// which kind of list is being edited. The gradient manager is an alternative of its own in the
// variant and cannot be reached by the cast from KRVManager.
template <class Manager> std::shared_ptr<Manager> managerAs(const KRVPaletteController* palette)
{
    if (!palette)
        return nullptr;
    const KRVEditManager manager = palette->paletteEditManager();
    if constexpr (std::is_same_v<Manager, KRVGradientManager>) {
        const auto* gradients = std::get_if<std::shared_ptr<KRVGradientManager>>(&manager);
        return gradients ? *gradients : nullptr;
    } else {
        const auto* resources = std::get_if<std::shared_ptr<KRVManager>>(&manager);
        return resources ? std::dynamic_pointer_cast<Manager>(*resources) : nullptr;
    }
}

// Copies the pointers, not the objects: the result can be sorted without touching the manager's
// list, while its entries are the very ones the manager holds.
template <class List> KRVArrayController::Objects objectsOf(const List& list)
{
    return KRVArrayController::Objects(list.begin(), list.end());
}

// Compares by name, so a part whose item is another object of the same name counts too.
bool placesPartNamed(const KRVShape& shape, const QString& name)
{
    const auto* part = dynamic_cast<const KRVPart*>(&shape);
    return part && part->partItem() && part->partItem()->partName() == name;
}

// "%@" and "%d" of the stored texts as QString places.
QString formatted(QString text, const QString& name, long count)
{
    text.replace(QStringLiteral("%@"), name);
    text.replace(QStringLiteral("%d"), QString::number(count));
    return text;
}

// The name goes into the message; the informative text is shown as the table has it.
void alertRefusalOfName(const QString& messageKey, const QString& informativeKey,
                        const QString& name)
{
    pf::Alert alert;
    alert.messageText =
        formatted(pf::StringTable::localizedString(messageKey, alertTable), name, 0);
    alert.informativeText = pf::StringTable::localizedString(informativeKey, alertTable);
    alert.buttons = {pf::StringTable::localizedString(QStringLiteral("OK"), defaultTable)};
    alert.runModal();
}

// Waits for the answer: 1 for the first button, OK, and 0 for anything else. Callers compare with
// 1 before they change anything.
int confirm(const QString& text)
{
    pf::Alert alert;
    alert.messageText = pf::StringTable::localizedString(QStringLiteral("Alert"), alertTable);
    alert.informativeText = text;
    alert.buttons = {pf::StringTable::localizedString(QStringLiteral("OK"), defaultTable),
                     pf::StringTable::localizedString(QStringLiteral("Cancle"), defaultTable)};
    return alert.runModal() == pf::Alert::FirstButtonReturn ? 1 : 0;
}

} // namespace

KRVArrayController::KRVArrayController() = default;
KRVArrayController::~KRVArrayController() = default;

// Null without a palette controller; the callers test for it before they search the document.
std::shared_ptr<KRVGeneralManager> KRVArrayController::general() const
{
    return m_paletteController ? m_paletteController->general() : nullptr;
}

// The change runs between the two reset signals, and the observers only after the second, when
// rows can be read again. A reset empties a view's selection model without a selectionChanged
// signal, so m_selection stays as it was and the notification lets a bound table show it again.
void KRVArrayController::reset(const std::function<void()>& change)
{
    beginResetModel();
    change();
    endResetModel();
    notifySelectionObservers();
}

// Ends a binding as well. The selection goes because its objects belong to the list being
// replaced.
void KRVArrayController::setContent(Objects objects)
{
    reset([&] {
        m_bound = false;
        m_content = std::move(objects);
        m_selection.clear();
    });
}

// The controller's own list is dropped, not set aside: unbinding later gives an empty list. No
// manager is remembered either, so the content follows whichever one the palette has at the time.
void KRVArrayController::bindContentToEditManager()
{
    reset([&] {
        m_bound = true;
        m_content.clear();
        m_selection.clear();
    });
}

void KRVArrayController::unbindContent()
{
    setContent({});
}

// Returns a copy in list order. A bound list whose palette is missing or has none of these
// managers is empty.
KRVArrayController::Objects KRVArrayController::content() const
{
    if (!m_bound)
        return m_content;
    if (const auto hatches = managerAs<KRVHatchManager>(m_paletteController))
        return objectsOf(hatches->items());
    if (const auto styles = managerAs<KRVStyleManager>(m_paletteController))
        return objectsOf(styles->styles());
    if (const auto gradients = managerAs<KRVGradientManager>(m_paletteController))
        return objectsOf(gradients->items());
    if (const auto parts = managerAs<KRVPartItemManager>(m_paletteController))
        return objectsOf(parts->items());
    return {};
}

// An empty key turns sorting off, which moveRows needs. The selected objects stay selected in
// their new rows.
void KRVArrayController::setSortDescriptor(const QString& key, bool ascending)
{
    reset([&] {
        m_sortKey = key;
        m_sortAscending = ascending;
    });
}

// Works out the order anew at every call, so rows are valid only until the list, the sort or a
// sorted value changes. Methods that need several rows take one copy and index into that.
KRVArrayController::Objects KRVArrayController::arrangedObjects() const
{
    Objects arranged = content();
    if (m_sortKey.isEmpty())
        return arranged;
    const auto before = [this](const Object& a, const Object& b) {
        // A null entry is compared as an invalid value instead of being asked for its key.
        const QVariant left = a ? a->valueForKeyPath(m_sortKey) : QVariant();
        const QVariant right = b ? b->valueForKeyPath(m_sortKey) : QVariant();
        // One string is enough to compare both sides as text without regard to case, so "beta"
        // comes before "Gamma".
        if (left.typeId() == QMetaType::QString || right.typeId() == QMetaType::QString)
            return QString::compare(left.toString(), right.toString(), Qt::CaseInsensitive) < 0;
        // Values that have no order between them count as not less, in either direction.
        return QVariant::compare(left, right) == QPartialOrdering::Less;
    };
    std::stable_sort(arranged.begin(), arranged.end(), [&](const Object& a, const Object& b) {
        // Descending swaps the arguments. Negating the result would put equal entries before each
        // other, which std::stable_sort does not allow; this way they keep their list order in
        // both directions.
        return m_sortAscending ? before(a, b) : before(b, a);
    });
    return arranged;
}

// Rows come in ascending order, whatever the order of selecting. A selected object that is no
// longer in the list has no row and is passed over, so a bound list may change in its manager
// without leaving stale indexes here.
std::vector<std::size_t> KRVArrayController::selectionIndexes() const
{
    const Objects arranged = arrangedObjects();
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < arranged.size(); ++i)
        if (std::find(m_selection.begin(), m_selection.end(), arranged[i]) != m_selection.end())
            indexes.push_back(i);
    return indexes;
}

// Replaces the selection. Rows past the end are ignored and a repeated row counts once: {2, 2, 9}
// in a list of five selects the object of row 2 alone. Observers are told even when the selection
// comes out the same.
void KRVArrayController::setSelectionIndexes(const std::vector<std::size_t>& indexes)
{
    const Objects arranged = arrangedObjects();
    m_selection.clear();
    for (std::size_t index : indexes)
        if (index < arranged.size() &&
            std::find(m_selection.begin(), m_selection.end(), arranged[index]) == m_selection.end())
            m_selection.push_back(arranged[index]);
    notifySelectionObservers();
}

// The topmost selected row, not the one selected first.
std::optional<std::size_t> KRVArrayController::selectionIndex() const
{
    const std::vector<std::size_t> indexes = selectionIndexes();
    if (indexes.empty())
        return std::nullopt;
    return indexes.front();
}

// selectionIndexes() arranges the list a second time; its rows fit this copy because nothing
// changes the list in between.
KRVArrayController::Objects KRVArrayController::selectedObjects() const
{
    const Objects arranged = arrangedObjects();
    Objects selected;
    for (std::size_t index : selectionIndexes())
        selected.push_back(arranged[index]);
    return selected;
}

KRVArrayController::Object KRVArrayController::selectedObject() const
{
    const Objects selected = selectedObjects();
    return selected.empty() ? nullptr : selected.front();
}

// A null object, or one the list does not hold, clears the selection.
void KRVArrayController::setSelectedObject(const Object& object)
{
    const Objects arranged = arrangedObjects();
    const auto found = std::find(arranged.begin(), arranged.end(), object);
    if (object && found != arranged.end())
        setSelectionIndex(std::size_t(found - arranged.begin()));
    else
        clearSelection();
}

// Changes the list without any model signal, so it has to run inside reset. With a manager, an
// object that is not of that manager's type leaves the list as it is. Hatches, styles and part
// items take no notice of the index.
void KRVArrayController::insertIntoContent(const Object& object, std::optional<std::size_t> index)
{
    if (!m_bound) {
        // No index, or one past the end, appends: index 9 in a list of three inserts at 3.
        m_content.insert(m_content.begin() +
                             long(std::min(index.value_or(m_content.size()), m_content.size())),
                         object);
        return;
    }
    // The manager's own list, changed without its notification: the editor posts on OK.
    if (const auto hatches = managerAs<KRVHatchManager>(m_paletteController)) {
        if (auto item = std::dynamic_pointer_cast<KRVHatchItem>(object)) {
            item->setManager(hatches);
            hatches->items().push_back(item);
        }
    } else if (const auto styles = managerAs<KRVStyleManager>(m_paletteController)) {
        if (auto entry = std::dynamic_pointer_cast<KRVDimension>(object)) {
            // The styles are changed in a copy and handed back whole through setStyles; pushing to
            // the copy alone would change nothing.
            auto entries = styles->styles();
            entries.push_back(entry);
            styles->setStyles(std::move(entries));
        }
    } else if (const auto gradients = managerAs<KRVGradientManager>(m_paletteController)) {
        if (auto gradient = std::dynamic_pointer_cast<KRVGradient>(object)) {
            // The same clamping as for the controller's own list, with the count standing for no
            // index.
            const long count = long(gradients->items().size());
            gradients->insertGradient(gradient, std::min(long(index.value_or(count)), count));
        }
    } else if (const auto parts = managerAs<KRVPartItemManager>(m_paletteController)) {
        if (auto item = std::dynamic_pointer_cast<KRVPartItem>(object))
            parts->addPartItem(item);
    }
}

// Takes out the first entry that is this very object, compared by pointer and not by name; an
// object not in the list changes nothing. Like the insertion it sends no model signal and belongs
// inside reset.
void KRVArrayController::eraseFromContent(const Object& object)
{
    // The answer tells whether anything went, so that the styles are set again only after a real
    // change.
    const auto eraseFrom = [&object](auto& list) {
        const auto found = std::find(list.begin(), list.end(), object);
        if (found == list.end())
            return false;
        list.erase(found);
        return true;
    };
    if (!m_bound) {
        eraseFrom(m_content);
        return;
    }
    if (const auto hatches = managerAs<KRVHatchManager>(m_paletteController)) {
        eraseFrom(hatches->items());
    } else if (const auto styles = managerAs<KRVStyleManager>(m_paletteController)) {
        auto entries = styles->styles();
        if (eraseFrom(entries))
            styles->setStyles(std::move(entries));
    } else if (const auto gradients = managerAs<KRVGradientManager>(m_paletteController)) {
        // The gradients are only read here; the removal itself goes through the manager by index.
        const auto& items = gradients->items();
        const auto found = std::find(items.begin(), items.end(), object);
        if (found != items.end())
            gradients->removeGradientAtIndex(long(found - items.begin()));
    } else if (const auto parts = managerAs<KRVPartItemManager>(m_paletteController)) {
        eraseFrom(parts->items());
    }
}

// Moves one row of the controller's own unsorted list. A sorted list refuses, since its rows
// follow the key and not the places in m_content.
bool KRVArrayController::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                  const QModelIndex& destinationParent, int destinationChild)
{
    const int rows = rowCount();
    // destinationChild is the row the entry is put before, counted while the entry is still in
    // place. The values sourceRow and sourceRow + 1 both mean where it already is, and
    // beginMoveRows does not accept them.
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1 ||
        !m_sortKey.isEmpty() || sourceRow < 0 || sourceRow >= rows || destinationChild < 0 ||
        destinationChild > rows || destinationChild == sourceRow ||
        destinationChild == sourceRow + 1)
        return false;
    const std::size_t from = std::size_t(sourceRow);
    // The place after the entry has been taken out: moving row 1 of a, b, c, d before row 3 gives
    // 2 and the order a, c, b, d. Upward nothing shifts: row 3 before row 1 gives 1 and a, d, b,
    // c.
    const std::size_t to =
        std::size_t(destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
    // A bound list lies with its manager and is not moved here. m_mayMove is asked with the final
    // place, before any signal is sent.
    if (m_bound || (m_mayMove && !m_mayMove(from, to)))
        return false;
    // Qt wants the uncorrected destination here, not the place worked out for the insertion.
    beginMoveRows(QModelIndex(), sourceRow, sourceRow, QModelIndex(), destinationChild);
    // A copy of the pointer, because the erase destroys the element it comes from.
    const Object moved = m_content[from];
    m_content.erase(m_content.begin() + long(from));
    m_content.insert(m_content.begin() + long(to), moved);
    endMoveRows();
    didEdit();
    return true;
}

// Takes the way of remove(), so the same questions and refusals hold for a removal asked for
// through the model. That works on the selection, hence the row is selected first, and it stays
// selected if the removal is refused.
bool KRVArrayController::removeRows(int row, int count, const QModelIndex& parent)
{
    const Objects arranged = arrangedObjects();
    if (parent.isValid() || count != 1 || row < 0 || std::size_t(row) >= arranged.size())
        return false;
    const Object entry = arranged[std::size_t(row)];
    setSelectionIndex(std::size_t(row));
    remove();
    // remove() returns nothing, so the list itself is asked whether the entry has gone.
    const Objects left = content();
    return std::find(left.begin(), left.end(), entry) == left.end();
}

// The new object becomes the whole selection within the same reset, so observers see the list and
// the selection change together. A null object is ignored.
void KRVArrayController::addObject(const Object& object)
{
    if (!object)
        return;
    reset([&] {
        insertIntoContent(object);
        m_selection = {object};
    });
    didEdit();
}

// Unsorted lists only are put in place (the gradients' and a list of its own); the others append.
void KRVArrayController::insertObjectAtArrangedObjectIndex(const Object& object, std::size_t index)
{
    if (!object)
        return;
    reset([&] {
        insertIntoContent(object, index);
        m_selection = {object};
    });
    didEdit();
}

// Removes without asking and without looking for users; those checks belong to remove(). The
// object leaves the selection too, which would otherwise keep it alive.
void KRVArrayController::removeObject(const Object& object)
{
    if (!object)
        return;
    reset([&] {
        eraseFromContent(object);
        std::erase(m_selection, object);
    });
    didEdit();
}

// Without a maker nothing is added, and a maker may answer null to add nothing.
void KRVArrayController::addPlainObject()
{
    if (m_newObject)
        addObject(m_newObject());
}

void KRVArrayController::removeSelectedObjects()
{
    // Collected before the first removal: the rows shift as entries go, the pointers do not.
    const Objects selected = selectedObjects();
    if (selected.empty())
        return;
    reset([&] {
        for (const Object& object : selected)
            eraseFromContent(object);
        m_selection.clear();
    });
    didEdit();
}

// Makes an entry of the kind the palette's manager holds and completes it before addObject, so
// that observers do not meet a half-made one. Without one of the three managers tested here the
// maker given to the controller is used.
void KRVArrayController::add()
{
    if (const auto hatches = managerAs<KRVHatchManager>(m_paletteController)) {
        const std::shared_ptr<KRVHatchItem> item = KRVHatchItem::make();
        item->setHatchName(newHatchName());
        // The first part gets the line width and the dash found under code 1. If the general
        // manager or either of the two managers is missing, the part keeps what it was made with.
        if (const std::shared_ptr<KRVHatchPart> part = item->hatchPartAtIndex(0)) {
            if (const auto owner = general()) {
                if (const auto widths = owner->lineWidthManager())
                    part->setLineWidthItem(widths->lineWidthItemFromSxfCode(1));
                if (const auto dashes = owner->dashManager())
                    part->setDashItem(dashes->dashItemFromSxfCode(1));
            }
        }
        item->setManager(hatches);
        addObject(item);
    } else if (managerAs<KRVStyleManager>(m_paletteController)) {
        // A style entry is a dimension carrying its style, made by the dimension's own style
        // class. The dimension base class has no stored form of its own, so the entry is a
        // straight dimension, which every file can hold.
        const auto dimension = std::make_shared<KRVStraightDimension>();
        // styleClass() answers a maker, which is called at once. If what it makes is no
        // KRVDimensionStyle, nothing is added.
        const auto style = std::dynamic_pointer_cast<KRVDimensionStyle>(dimension->styleClass()());
        if (!style)
            return;
        style->setStyleName(newStyleName());
        // The style and its dimension point to each other; both links are set before the entry
        // enters the list.
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        addObject(dimension);
    } else if (const auto gradients = managerAs<KRVGradientManager>(m_paletteController)) {
        const std::shared_ptr<KRVGradient> gradient = KRVGradient::make();
        gradient->setManager(gradients.get());
        addObject(gradient);
    } else {
        addPlainObject();
    }
}

// Removes the selection under the rule of its kind: styles and gradients keep a last entry,
// hatches and part items look for users first, and other lists ask m_mayRemove.
void KRVArrayController::remove()
{
    if (managerAs<KRVStyleManager>(m_paletteController) ||
        managerAs<KRVGradientManager>(m_paletteController)) {
        // The last style and the last gradient stay: shapes and new shapes need one.
        if (arrangedObjects().size() < 2)
            return;
        removeSelectedObjects();
    } else if (managerAs<KRVHatchManager>(m_paletteController)) {
        removeHatchItem(selectedObjectAs<KRVHatchItem>());
    } else if (managerAs<KRVPartItemManager>(m_paletteController)) {
        removePartItem(selectedObjectAs<KRVPartItem>());
    } else {
        // Every selected object is asked before the first one goes, so a single refusal keeps them
        // all.
        if (m_mayRemove)
            for (const Object& object : selectedObjects())
                if (!m_mayRemove(object))
                    return;
        removeSelectedObjects();
    }
}

// Shapes keep their hatch by name in the stored document: a user the walk missed would name
// a hatch the list no longer has. So every shape within groups at any depth, and within part
// items, is a user; each top-level shape counts once however many members use the hatch.
void KRVArrayController::removeHatchItem(const std::shared_ptr<KRVHatchItem>& item)
{
    // Without a hatch or a document there are no users to look for, and the selection is removed
    // as it is.
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (!item || !owner) {
        removeSelectedObjects();
        return;
    }
    const Shapes users = KRVShapesUsingHatchItem(*owner, item.get());
    if (!users.empty()) {
        // Any answer but 1 leaves both the shapes and the list untouched.
        if (alertRemoveHatchItem(*item, long(users.size())) != 1)
            return;
        for (const ShapePointer& user : users) {
            // The members are compared by pointer, so a hatch of the same name that is another
            // object stays where it is.
            KRVForEachShapeWithin(user, [&item](KRVShape& shape) {
                if (shape.hatchItem() == item)
                    shape.setHatchItem(nullptr);
            });
            // Told once for each user, after all its members have let go of the hatch.
            user->didChange();
        }
    }
    removeSelectedObjects();
}

// Only parts placed at the top level of a sheet can be taken away with the item; a part
// inside a group or inside another item's shapes would keep an item that is gone, so the
// item stays while any such user exists.
void KRVArrayController::removePartItem(const std::shared_ptr<KRVPartItem>& item)
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (!item || !owner) {
        removeSelectedObjects();
        return;
    }
    const QString& name = item->partName();
    Shapes users;
    bool nested = false;
    // The flag is only ever raised, so one find anywhere decides the result however many shapes
    // follow.
    const auto findNested = [&](const ShapePointer& shape) {
        KRVForEachShapeWithin(shape,
                              [&](KRVShape& s) { nested = nested || placesPartNamed(s, name); });
    };
    if (const auto sections = owner->sectionManager()) {
        for (const auto& section : sections->items()) {
            for (const ShapePointer& shape : section->shapes()) {
                // A part placed directly on the sheet can be removed and goes into the list of
                // users. Only groups are searched inside; what another item's shapes contain is
                // covered by the loop over the items.
                if (placesPartNamed(*shape, name))
                    users.push_back(shape);
                else if (dynamic_cast<const KRVGroup*>(shape.get()))
                    findNested(shape);
            }
        }
    }
    if (const auto parts = owner->partItemManager())
        for (const auto& other : parts->items())
            if (other != item)
                for (const ShapePointer& shape : other->shapes())
                    findNested(shape);
    // Refused before the question about the other users is asked, while nothing has been removed
    // yet.
    if (nested) {
        alertRefusalOfName(QStringLiteral("This partItem %@ cann't be removed!"),
                           QStringLiteral("Because it is used by some blocks."), name);
        return;
    }
    if (!users.empty()) {
        if (alertRemovePartItem(*item, long(users.size())) != 1)
            return;
        // The walk goes over the list collected above, not over the section's own, which shrinks
        // as the shapes are removed. A part without a section or without a shape manager is passed
        // over.
        for (const ShapePointer& user : users)
            if (const auto section = user->sectionItem())
                if (const auto& shapes = section->shapeManager())
                    shapes->removeShape(user);
    }
    removeSelectedObjects();
}

// Tries the localized base name, then the base with -1, -2 and so on: with "untitled" and
// "untitled-1" taken it gives "untitled-2". The loop ends only when isTaken answers false, so the
// test must leave some name free.
QString KRVArrayController::firstFreeName(const std::function<bool(const QString&)>& isTaken)
{
    const QString base = pf::StringTable::localizedString(QStringLiteral("untitled"), defaultTable);
    QString name = base;
    for (long number = 1; isTaken(name); ++number)
        name = QStringLiteral("%1-%2").arg(base).arg(number);
    return name;
}

// Without a hatch manager no name counts as taken and the base name is the answer.
QString KRVArrayController::newHatchName() const
{
    const auto hatches = managerAs<KRVHatchManager>(m_paletteController);
    return firstFreeName(
        [&](const QString& name) { return hatches && hatches->hatchItemFromName(name); });
}

// Looks among the dimensions by the name of the style they carry, since these are the entries of
// the style list.
QString KRVArrayController::newStyleName() const
{
    const auto styles = managerAs<KRVStyleManager>(m_paletteController);
    return firstFreeName(
        [&](const QString& name) { return styles && styles->dimensionWithStyleFromName(name); });
}

// The count is of top-level shapes, as removeHatchItem collects them. The answer 1 means go on.
int KRVArrayController::alertRemoveHatchItem(const KRVHatchItem& item, long count)
{
    return confirm(formatted(
        pf::StringTable::localizedString(
            QStringLiteral("Hatch %@ is used with %dshape(s) \n Are you sure remove it ?"),
            alertTable),
        item.hatchName(), count));
}

// Shows the text as given, so the caller has to localize it first. Answers 1 for OK and 0
// otherwise.
int KRVArrayController::alertConfirm(const QString& informativeText)
{
    return confirm(informativeText);
}

// One button and no answer: the decision has been made before this is called.
void KRVArrayController::alertRefusal(const QString& informativeText)
{
    pf::Alert alert;
    alert.messageText = pf::StringTable::localizedString(QStringLiteral("Alert"), alertTable);
    alert.informativeText = informativeText;
    alert.buttons = {pf::StringTable::localizedString(QStringLiteral("OK"), defaultTable)};
    alert.runModal();
}

// Names find resources in lookups and stored documents (the first of a name wins), so no two
// entries of a list share one.
bool KRVArrayController::acceptsName(const Objects& entries, const QString& key,
                                     const QVariant& value) const
{
    // A list without a name key has no rule for names, and other keys are not checked.
    if (m_nameKey.isEmpty() || key != m_nameKey)
        return true;
    const QString name = value.toString();
    QString refusal;
    // A name of nothing but spaces counts as empty. The trimming serves this test only; the
    // comparisons below take the name as it was entered.
    if (name.trimmed().isEmpty()) {
        refusal = QStringLiteral("a name cannot be empty");
    } else if (entries.size() > 1) {
        // Setting one name on several entries would make the duplicates by itself, so no
        // comparison with the others is needed.
        refusal = QStringLiteral("this name is already used");
    } else {
        // The entry being renamed is left out, so giving it the name it already has is accepted.
        // With no entries given, the name is compared with the whole list.
        for (const Object& other : arrangedObjects())
            if (other && (entries.empty() || other != entries.front()) &&
                other->valueForKeyPath(key).toString() == name)
                refusal = QStringLiteral("this name is already used");
    }
    if (refusal.isEmpty())
        return true;
    // The refusal is the key of the text in the alert table, so a change of its wording needs the
    // table changed too.
    alertRefusal(pf::StringTable::localizedString(refusal, alertTable));
    return false;
}

// Goes through the members of the shapes as well as the shapes themselves and swaps the hatch by
// pointer, not by name. Nothing happens without an old hatch or a document.
void KRVArrayController::replaceHatchItemOfShapes(const std::shared_ptr<KRVHatchItem>& old,
                                                  const std::shared_ptr<KRVHatchItem>& replacement)
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (!old || !owner)
        return;
    // The list's replacement is not undone, so neither is this: an undo would give the
    // shapes back a hatch the list no longer has.
    const pf::UndoRegistrationPause pause(owner->undoManager());
    for (const ShapePointer& shape : KRVTopLevelShapesOfDocument(*owner))
        KRVForEachShapeWithin(shape, [&](KRVShape& member) {
            if (member.hatchItem() != old)
                return;
            member.setHatchItem(replacement);
            // The paths at hand belong to the old hatch, so they are emptied together with the
            // change.
            member.setHatchPaths({});
            // Its groups and the parts placing it show it anew.
            member.didChange();
        });
}

// Compares items by pointer, where removePartItem goes by name: a part that places another object
// of the same name is left alone.
void KRVArrayController::replacePartItemOfShapes(const std::shared_ptr<KRVPartItem>& old,
                                                 const std::shared_ptr<KRVPartItem>& replacement)
{
    const std::shared_ptr<KRVGeneralManager> owner = general();
    if (!old || !owner)
        return;
    // As for hatches: the list's replacement is not undone, so neither is this.
    const pf::UndoRegistrationPause pause(owner->undoManager());
    for (const ShapePointer& shape : KRVTopLevelShapesOfDocument(*owner))
        KRVForEachShapeWithin(shape, [&](KRVShape& member) {
            auto* part = dynamic_cast<KRVPart*>(&member);
            if (!part || part->partItem() != old)
                return;
            // The order matters: the bounds are made from the new item, and didChangeBounds tells
            // the others only when they are up to date.
            part->setPartItem(replacement);
            part->makeRealBounds();
            // Its groups and the parts placing the item it belongs to follow its new bounds;
            // the sheet shows the old definition's place and the new one's.
            part->didChangeBounds();
        });
}

// The count is of parts placed directly on sheets. removePartItem takes them away only for the
// answer 1.
int KRVArrayController::alertRemovePartItem(const KRVPartItem& item, long count)
{
    return confirm(formatted(
        pf::StringTable::localizedString(
            QStringLiteral("PartItem %@ is used with %d shape(s) \n Are you sure remove it ?"),
            alertTable),
        item.partName(), count));
}

// A path for which selectionKey gives no key reads as an invalid value. Otherwise the selected
// objects are read together, in row order.
QVariant KRVArrayController::valueForKeyPath(const QString& keyPath) const
{
    const QString key = KRVObjectController::selectionKey(keyPath);
    return key.isEmpty() ? QVariant() : KRVObjectController::valueOfObjects(selectedObjects(), key);
}

// Sets the value on every selected object or on none: the name check comes before the first
// change.
void KRVArrayController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    const QString key = KRVObjectController::selectionKey(keyPath);
    const Objects selected = selectedObjects();
    if (key.isEmpty() || selected.empty() || !acceptsName(selected, key, value))
        return;
    for (const Object& object : selected)
        object->setValueForKeyPath(value, key);
    // Arranged anew after the change, because the new values may have altered the order; so all
    // cells are reported, not just the selected rows. Without rows or columns there is no valid
    // index to report.
    const Objects arranged = arrangedObjects();
    if (!arranged.empty() && columnCount() > 0)
        emit dataChanged(index(0, 0), index(int(arranged.size()) - 1, columnCount() - 1));
    didEdit();
}

// One handler for each pair of path and observer: registering the pair again replaces the handler.
// It is not called on registration, so an observer that needs the present value reads it itself.
void KRVArrayController::addObserverForKeyPath(const void* observer, const QString& keyPath,
                                               Handler handler)
{
    m_observers[{keyPath, observer}] = std::move(handler);
}

void KRVArrayController::removeObserverForKeyPath(const void* observer, const QString& keyPath)
{
    m_observers.erase({keyPath, observer});
}

void KRVArrayController::didEdit()
{
    // Without a palette no document is marked, but the observers are still told.
    if (m_paletteController)
        m_paletteController->markDocumentChanged();
    notifySelectionObservers();
}

// Any edit or change of selection may change any value of the selection: every observer
// reads its own afresh.
void KRVArrayController::notifySelectionObservers()
{
    // The handlers are copied first because one of them may add or remove observers, which would
    // upset a walk over the map. A handler removed during the round is still called in it.
    std::vector<std::pair<QString, Handler>> handlers;
    for (const auto& [observed, handler] : m_observers)
        handlers.emplace_back(observed.first, handler);
    for (const auto& [keyPath, handler] : handlers)
        handler(keyPath);
}

// Ties the table's selection and the controller's together in both directions, with
// m_showingSelection stopping each from answering the other. The connections end with the table
// but use the controller, which therefore has to outlive it.
void KRVArrayController::bindTableView(QTableView& table)
{
    table.setModel(this);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the editor's other fields, as in any form.
    table.setTabKeyNavigation(false);
    table.horizontalHeader()->setStretchLastSection(true);
    // Fetched after setModel, which gives the view a new selection model; one taken earlier would
    // no longer be the table's.
    QItemSelectionModel* rows = table.selectionModel();
    QObject::connect(rows, &QItemSelectionModel::selectionChanged, &table, [this, rows] {
        if (m_showingSelection)
            return;
        std::vector<std::size_t> indexes;
        for (const QModelIndex& index : rows->selectedRows())
            indexes.push_back(std::size_t(index.row()));
        // setSelectionIndexes notifies the observers, this table's own among them. The flag keeps
        // that one from rewriting the selection the user is just making.
        m_showingSelection = true;
        setSelectionIndexes(indexes);
        m_showingSelection = false;
    });
    addObserverForKeyPath(&table, QStringLiteral("selection.self"), [this, rows](const QString&) {
        if (m_showingSelection)
            return;
        // Clearing and selecting rows emit selectionChanged. Without the flag the first of these
        // would write an empty selection back to the controller before its rows were read.
        m_showingSelection = true;
        rows->clearSelection();
        const std::vector<std::size_t> selected = selectionIndexes();
        for (std::size_t row : selected)
            rows->select(index(int(row), 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The keyboard acts where the selection is: F2 or typing edits the selected entry.
        if (!selected.empty())
            rows->setCurrentIndex(index(int(selected.front()), 0), QItemSelectionModel::NoUpdate);
        m_showingSelection = false;
    });
    // The handler holds the table's selection model, so it has to leave the map with the table;
    // the next notification would call it on a dead object.
    QObject::connect(&table, &QObject::destroyed, &table, [this, &table] {
        removeObserverForKeyPath(&table, QStringLiteral("selection.self"));
    });
}

// The keys decide the number of columns, their titles and the value each cell reads, so the views
// start over.
void KRVArrayController::setColumnKeys(QStringList keys)
{
    reset([&] { m_columnKeys = std::move(keys); });
}

// Rows have no children, so a valid parent has a count of 0.
int KRVArrayController::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(arrangedObjects().size());
}

int KRVArrayController::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnKeys.size());
}

QVariant KRVArrayController::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const Objects arranged = arrangedObjects();
    if (!index.isValid() || std::size_t(index.row()) >= arranged.size() ||
        index.column() >= m_columnKeys.size() || !arranged[std::size_t(index.row())])
        return QVariant();
    const QVariant value =
        arranged[std::size_t(index.row())]->valueForKeyPath(m_columnKeys[index.column()]);
    // The editor gets the value itself, not the text shown: an edit starts from all decimals and
    // from the stored name.
    if (role == Qt::EditRole)
        return value;
    // A cell reads as the fields do: numbers to their decimal places, and the names the
    // program gives ("userDefinition", a new dash's) in words.
    switch (value.typeId()) {
    case QMetaType::QString:
        return KRVTitleText(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
        return KRVRealTextField::valueText(value);
    default:
        return value;
    }
}

// Sets one cell and answers false, with nothing changed, when the role, the index, the column or
// the name check refuses.
bool KRVArrayController::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    const Objects arranged = arrangedObjects();
    if (!index.isValid() || std::size_t(index.row()) >= arranged.size() ||
        index.column() >= m_columnKeys.size() || !arranged[std::size_t(index.row())])
        return false;
    const Object& entry = arranged[std::size_t(index.row())];
    const QString& key = m_columnKeys[index.column()];
    // Whether the cell can be edited is asked first, so a locked cell is refused without an alert
    // about its name.
    if ((m_isEditable && !m_isEditable(entry, key)) || !acceptsName({entry}, key, value))
        return false;
    entry->setValueForKeyPath(value, key);
    emit dataChanged(index, index);
    didEdit();
    return true;
}

// Cells can be edited unless m_isEditable refuses that entry and key. setData asks the same test,
// so a value set without an editor meets it too.
Qt::ItemFlags KRVArrayController::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    if (m_isEditable && index.column() < m_columnKeys.size()) {
        const Objects arranged = arrangedObjects();
        if (std::size_t(index.row()) < arranged.size() &&
            !m_isEditable(arranged[std::size_t(index.row())], m_columnKeys[index.column()]))
            return flags;
    }
    return flags | Qt::ItemIsEditable;
}

// A column's title comes from its key; row headers and other roles are left to the base class.
QVariant KRVArrayController::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columnKeys.size())
        return KRVTitleText(m_columnKeys[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}
