#pragma once

#include "platform/KeyValueCoding.h"
#include "ui/controls/KRVObservedValues.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class KRVGeneralManager;
class KRVHatchItem;
class KRVPaletteController;
class KRVPartItem;
class QTableView;

// The list controller of the resource editors. Its content is either a list of its own (the
// copies an editor writes back on OK) or the edited manager's own list, changed in place by
// add and remove. It shows the content arranged under one sort, keeps several selected entries,
// and is the table model of the editor's list: edits of a cell or of "selection.<key>" go to
// the entries through key-value coding.
//
// Every edit made through it marks the edited manager's document changed (the editors
// register no undo); nothing is posted. add and remove know the hatch, style, gradient and
// part item lists (see add and remove).
class KRVArrayController : public QAbstractTableModel, public KRVObservedValues {
public:
    using Object = pf::ObjectPointer;
    using Objects = std::vector<Object>;

    KRVArrayController();
    ~KRVArrayController() override;

    KRVPaletteController* paletteController() const { return m_paletteController; }
    void setPaletteController(KRVPaletteController* controller)
    {
        m_paletteController = controller;
    }
    // The edited manager's general manager; none without a palette controller.
    std::shared_ptr<KRVGeneralManager> general() const;

    // A list of its own: the copies an editor shows. Drops the selection.
    void setContent(Objects objects);
    // The palette controller's manager's own list (hatches, styles, gradients, part items),
    // read afresh each time and changed in place. Drops the selection.
    void bindContentToEditManager();
    // No content, no selection.
    void unbindContent();
    bool isBoundToEditManager() const { return m_bound; }
    Objects content() const;

    // The sort of the arranged objects: by the key's value, texts compared case-insensitively;
    // an empty key keeps the content's order.
    void setSortDescriptor(const QString& key, bool ascending = true);
    Objects arrangedObjects() const;

    // Indexes into the arranged objects, ascending.
    std::vector<std::size_t> selectionIndexes() const;
    // Indexes outside the list are passed over.
    void setSelectionIndexes(const std::vector<std::size_t>& indexes);
    std::optional<std::size_t> selectionIndex() const;
    void setSelectionIndex(std::size_t index) { setSelectionIndexes({index}); }
    void clearSelection() { setSelectionIndexes({}); }
    Objects selectedObjects() const;
    // The first selected entry; none when nothing is selected.
    Object selectedObject() const;
    template <class T> std::shared_ptr<T> selectedObjectAs() const
    {
        return std::dynamic_pointer_cast<T>(selectedObject());
    }
    // An object not in the list (or none) leaves nothing selected.
    void setSelectedObject(const Object& object);
    template <class T> void setSelectedObject(const std::shared_ptr<T>& object)
    {
        setSelectedObject(Object(object));
    }

    // Appends the object to the content and selects it.
    void addObject(const Object& object);
    // Puts the object at that place of the arranged objects (the end for an index past it)
    // and selects it.
    void insertObjectAtArrangedObjectIndex(const Object& object, std::size_t index);
    // Takes the object out of the content (and the selection).
    void removeObject(const Object& object);
    // The actions of the list's add and remove buttons; see the source for each list kind.
    void add();
    void remove();
    // The plain new object of a list the controller knows nothing of (the class the list
    // holds); none: add adds nothing there.
    void setNewObjectMaker(std::function<Object()> maker) { m_newObject = std::move(maker); }
    // Whether remove may take the entry out of a list the controller knows nothing of; a test
    // that refuses has told the user why, and nothing is removed then. Without one every
    // entry may go.
    void setRemovalTest(std::function<bool(const Object&)> test) { m_mayRemove = std::move(test); }
    // Whether the entry at the arranged index may move to the other one (every move without
    // a test).
    void setMoveTest(std::function<bool(std::size_t from, std::size_t to)> test)
    {
        m_mayMove = std::move(test);
    }
    // Whether the table lets the user change the entry's value of the key (every cell without
    // a test).
    void setEditableTest(std::function<bool(const Object&, const QString& key)> test)
    {
        m_isEditable = std::move(test);
    }
    // The key of the entries' names: a name that another entry has, or an empty one, is
    // refused with an alert, through the table as through "selection.<key>". None: names are
    // not looked at.
    void setNameKey(QString key) { m_nameKey = std::move(key); }

    // The first name no hatch of the manager has, and no style: the localized "untitled",
    // then "untitled-1", "untitled-2" and so on.
    QString newHatchName() const;
    QString newStyleName() const;
    // The first of those names that isTaken refuses.
    static QString firstFreeName(const std::function<bool(const QString&)>& isTaken);

    // The confirmations before removing a hatch or a part item that shapes use: 1 for "OK",
    // 0 for "Cancle".
    static int alertRemoveHatchItem(const KRVHatchItem& item, long count);
    static int alertRemovePartItem(const KRVPartItem& item, long count);
    // An "Alert" with the text and the buttons "OK" and "Cancle": 1 for "OK", 0 for "Cancle".
    static int alertConfirm(const QString& informativeText);
    // An "Alert" with the text and the only button "OK": an action was refused.
    static void alertRefusal(const QString& informativeText);
    // Every shape of the document that uses the old hatch, within groups and part items at
    // any depth, takes the new one (undoable) and redraws.
    void replaceHatchItemOfShapes(const std::shared_ptr<KRVHatchItem>& old,
                                  const std::shared_ptr<KRVHatchItem>& replacement);
    // Every part of the document that places the old part item, within groups and part items
    // at any depth, places the new one (not undoable, as the list's replacement) and makes its
    // bounds; each sheet shape holding one makes its bounds and redraws where it was and is.
    void replacePartItemOfShapes(const std::shared_ptr<KRVPartItem>& old,
                                 const std::shared_ptr<KRVPartItem>& replacement);

    // The values of the selection by "selection.<key>": the entries' common value, a marker
    // for no selection or differing values. Setting one writes every selected entry.
    QVariant valueForKeyPath(const QString& keyPath) const override;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);
    void addObserverForKeyPath(const void* observer, const QString& keyPath,
                               Handler handler) override;
    void removeObserverForKeyPath(const void* observer, const QString& keyPath) override;

    // Shows the table's rows through this model, one selected at a time, and keeps the
    // table's selection and the controller's the same.
    void bindTableView(QTableView& table);

    // The table: a row per arranged object, a column per key, headed by the key's title
    // (KRVTitleText).
    void setColumnKeys(QStringList keys);
    const QStringList& columnKeys() const { return m_columnKeys; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The row dragged in the table (KRVDragArrayController): one row of a list of its own
    // moves before the destination row, as the move test allows, and the document is marked
    // changed. A sorted list, whose order is the sort's, and a manager's own list (changed in
    // place, where a move could not be taken back) refuse.
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;
    // The row dropped on a trash view: removed as the list's remove button removes the
    // selected entry, with its questions and refusals; whether it is gone.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Marks the document changed and tells the observers of the selection's values.
    void didEdit();
    void notifySelectionObservers();
    // The superclass's add and remove: a plain new entry, and every selected entry out.
    void addPlainObject();
    void removeSelectedObjects();
    void insertIntoContent(const Object& object, std::optional<std::size_t> index = std::nullopt);
    void eraseFromContent(const Object& object);
    void removeHatchItem(const std::shared_ptr<KRVHatchItem>& item);
    // Whether the entries may take the value as their name (see setNameKey); the user is
    // told why not.
    bool acceptsName(const Objects& entries, const QString& key, const QVariant& value) const;
    void removePartItem(const std::shared_ptr<KRVPartItem>& item);
    void reset(const std::function<void()>& change);

    KRVPaletteController* m_paletteController = nullptr;
    bool m_bound = false;
    Objects m_content;
    QString m_sortKey;
    bool m_sortAscending = true;
    Objects m_selection;
    QStringList m_columnKeys;
    std::map<std::pair<QString, const void*>, Handler> m_observers;
    std::function<Object()> m_newObject;
    std::function<bool(const Object&)> m_mayRemove;
    std::function<bool(std::size_t, std::size_t)> m_mayMove;
    std::function<bool(const Object&, const QString&)> m_isEditable;
    QString m_nameKey;
    bool m_showingSelection = false;
};
