#pragma once

#include "platform/KeyValueCoding.h"
#include "ui/controls/KRVObservedValues.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <utility>
#include <vector>

class KRVPaletteController;

// An object controller: the values a panel's controls are bound to, by key path
// "selection.<key>". Its content is one object or a selection of objects, read and written
// through key-value coding, or, while it has none, a dictionary of its own. Setting a value
// calls the observers of its key path, even when the value is the same, as a control's edit
// does; a value not set answers no value.
//
// With a palette controller, every edit of the objects marks the edited manager's document
// changed (the resource editors register no undo); nothing is posted.
class KRVObjectController : public KRVObservedValues {
public:
    using Objects = std::vector<pf::ObjectPointer>;

    KRVPaletteController* paletteController() const { return m_paletteController; }
    void setPaletteController(KRVPaletteController* controller)
    {
        m_paletteController = controller;
    }

    // One object; none goes back to the dictionary.
    void setContentObject(const pf::ObjectPointer& object);
    void setSelectedObjects(Objects objects);
    const Objects& selectedObjects() const { return m_objects; }

    QVariant valueForKeyPath(const QString& keyPath) const override;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

    void addObserverForKeyPath(const void* observer, const QString& keyPath,
                               Handler handler) override;
    void removeObserverForKeyPath(const void* observer, const QString& keyPath) override;

    const QVariantMap& content() const { return m_content; }
    // How many observations are registered, over all key paths.
    std::size_t observerCount() const { return m_observers.size(); }

    // The value the objects share for the key, NoSelection for no object, MultipleValues when
    // they differ.
    static QVariant valueOfObjects(const Objects& objects, const QString& key);
    // The key within the selection; empty for a key path that is no selection key.
    static QString selectionKey(const QString& keyPath);

private:
    void notifyObservers(const QString& keyPath);

    KRVPaletteController* m_paletteController = nullptr;
    Objects m_objects;
    bool m_hasObjects = false;
    QVariantMap m_content;
    std::map<std::pair<QString, const void*>, Handler> m_observers;
};
