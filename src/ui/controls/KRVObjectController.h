#pragma once

#include "ui/controls/KRVObservedValues.h"

#include <QString>
#include <QVariantMap>

#include <map>
#include <utility>

// An object controller over a content of its own: the values a panel's controls are bound to,
// by key path "selection.<key>". Setting a value calls the observers of its key path, even
// when the value is the same, as a control's edit does; a value not set answers no value.
class KRVObjectController : public KRVObservedValues {
public:
    QVariant valueForKeyPath(const QString& keyPath) const override;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

    void addObserverForKeyPath(const void* observer, const QString& keyPath,
                               Handler handler) override;
    void removeObserverForKeyPath(const void* observer, const QString& keyPath) override;

    const QVariantMap& content() const { return m_content; }

private:
    // The key within the content; empty for a key path that is no selection key.
    static QString contentKey(const QString& keyPath);

    QVariantMap m_content;
    std::map<std::pair<QString, const void*>, Handler> m_observers;
};
