#include "ui/controls/KRVObjectController.h"

#include <vector>

QString KRVObjectController::contentKey(const QString& keyPath)
{
    static const QString prefix = QStringLiteral("selection.");
    return keyPath.startsWith(prefix) ? keyPath.mid(prefix.size()) : QString();
}

QVariant KRVObjectController::valueForKeyPath(const QString& keyPath) const
{
    return m_content.value(contentKey(keyPath));
}

void KRVObjectController::setValueForKeyPath(const QVariant& value, const QString& keyPath)
{
    const QString key = contentKey(keyPath);
    if (key.isEmpty())
        return;
    m_content.insert(key, value);
    // Copied first: a handler may add or remove observers.
    std::vector<Handler> handlers;
    for (const auto& [observed, handler] : m_observers)
        if (observed.first == keyPath)
            handlers.push_back(handler);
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
