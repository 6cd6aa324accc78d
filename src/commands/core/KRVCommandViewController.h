#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The shared command panel: the numeric settings of the tools (lengths, angles, counts,
// offsets, radii, kinds) in one store that lives for the whole run. Tools read and write
// them only through the four typed accessors, so a value typed into the panel and a value
// set by a tool (the measured distance, say) meet in one place.
//
// The store keeps every setting under the key path "selection." followed by its plain key,
// as the panel's fields are bound to it.
class KRVCommandViewController {
public:
    // The one panel, created with its initial values on first use.
    static KRVCommandViewController& sharedCommandViewController();

    // The 33 settings keyed by "selection." and the plain key, with their initial values.
    static QVariantMap initialValues();
    // Sets every value of the dictionary at its key path.
    void initValuesControllerWithDict(const QVariantMap& values);
    // Back to the initial values.
    void resetValues();

    // The value at "selection.<key>" as a number; 0 when nothing is stored there.
    double doubleForKey(const QString& key) const;
    void setDouble(double value, const QString& key);
    long integerForKey(const QString& key) const;
    void setInteger(long value, const QString& key);

    // The raw store, by key path.
    QVariant valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QVariant& value, const QString& keyPath);

private:
    KRVCommandViewController();

    QVariantMap m_values;
};
