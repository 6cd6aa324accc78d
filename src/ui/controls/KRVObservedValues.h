#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

// What an object controller answers for a key path in place of a value.
enum class KRVSelectionMarker { NoSelection, NotApplicable, MultipleValues };
Q_DECLARE_METATYPE(KRVSelectionMarker)

inline bool KRVIsSelectionMarker(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<KRVSelectionMarker>();
}

// The values a view is bound to: an object controller of the palettes answers the values of
// its selection by key path ("selection.kerningPoint") and calls its observers after one
// changed.
class KRVObservedValues {
public:
    using Handler = std::function<void(const QString& keyPath)>;

    virtual ~KRVObservedValues() = default;
    virtual QVariant valueForKeyPath(const QString& keyPath) const = 0;
    // One handler per observer and key path; adding again replaces it.
    virtual void addObserverForKeyPath(const void* observer, const QString& keyPath,
                                       Handler handler) = 0;
    virtual void removeObserverForKeyPath(const void* observer, const QString& keyPath) = 0;
};
