/*
 * Answers and sets the values bound controls use, on a selection of objects or, without one, on a
 * dictionary of its own. A set goes to every object present, then marks the document changed, then
 * calls the observers of that key path. Replacing the content calls no observer, so an owner has
 * to refresh its controls itself.
 */
#include "ui/controls/KRVObjectController.h"

#include "ui/controls/KRVPaletteController.h"

QString KRVObjectController::selectionKey(const QString& keyPath)
{
    static const QString prefix = QStringLiteral("selection.");
    // "selection.width" gives "width"; "width" alone gives an empty key, which setValueForKeyPath
    // ignores.
    return keyPath.startsWith(prefix) ? keyPath.mid(prefix.size()) : QString();
}

QVariant KRVObjectController::valueOfObjects(const Objects& objects, const QString& key)
{
    if (objects.empty())
        return QVariant::fromValue(KRVSelectionMarker::NoSelection);
    const auto valueOf = [&key](const pf::ObjectPointer& object) {
        // A null object counts as having no value, so beside an object that has one it gives
        // MultipleValues.
        return object ? object->valueForKeyPath(key) : QVariant();
    };
    const QVariant first = valueOf(objects.front());
    for (const pf::ObjectPointer& object : objects)
        if (valueOf(object) != first)
            return QVariant::fromValue(KRVSelectionMarker::MultipleValues);
    return first;
}

void KRVObjectController::setContentObject(const pf::ObjectPointer& object)
{
    m_hasObjects = bool(object);
    m_objects = object ? Objects{object} : Objects{};
}

void KRVObjectController::setSelectedObjects(Objects objects)
{
    // True even for an empty list: an empty selection answers NoSelection, whereas no content
    // object falls back to the dictionary.
    m_hasObjects = true;
    m_objects = std::move(objects);
}

QVariant KRVObjectController::valueForKeyPath(const QString& keyPath) const
{
    const QString key = selectionKey(keyPath);
    if (m_hasObjects)
        return key.isEmpty() ? QVariant() : valueOfObjects(m_objects, key);
    return m_content.value(key);
}

void KRVObjectController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    const QString key = selectionKey(keyPath);
    if (key.isEmpty())
        return;
    if (m_hasObjects) {
        // With nothing selected the edit is dropped and no observer is called.
        if (m_objects.empty())
            return;
        for (const pf::ObjectPointer& object : m_objects)
            if (object)
                object->setValueForKeyPath(value, key);
        // Once per edit, however many objects it changed.
        if (m_paletteController)
            m_paletteController->markDocumentChanged();
    } else {
        m_content.insert(key, value);
    }
    notifyObservers(keyPath);
}

void KRVObjectController::notifyObservers(const QString& keyPath)
{
    // Copied first: a handler may add or remove observers.
    std::vector<Handler> handlers;
    for (const auto& [observed, handler] : m_observers)
        if (observed.first == keyPath)
            handlers.push_back(handler);
    // A handler removed by an earlier one in this round still gets this call.
    for (const Handler& handler : handlers)
        handler(keyPath);
}

void KRVObjectController::addObserverForKeyPath(const void* observer, const QString& keyPath,
                                                Handler handler)
{
    m_observers[{keyPath, observer}] = std::move(handler);
}

void KRVObjectController::removeObserverForKeyPath(const void* observer, const QString& keyPath)
{
    m_observers.erase({keyPath, observer});
}
