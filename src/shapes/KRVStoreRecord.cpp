/*
 * Writes an object's keyed values as consecutive entries of a list and reads them back. Only its
 * place ties a value to its key, so both directions need the same keys in the same order. The
 * marker keeps the place of a missing value.
 */
#include "shapes/KRVStoreRecord.h"

#include "platform/KeyValueCoding.h"
#include "resources/KRVArchiveValues.h"
#include "shapes/KRVShapeRecordLayout.h"

void KRVAppendStoreValues(const pf::KeyValueCoding& object, const QStringList& keys,
                          QVariantList& record)
{
    for (const QString& key : keys) {
        QVariant value = object.valueForKeyPath(key);
        // Getters answer nil as the invalid QVariant, and a text form's "none" as a null string.
        const bool none =
            !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull());
        record.append(none ? KRVArchiveNotFoundMarker() : std::move(value));
    }
}

bool KRVReadStoreValues(pf::KeyValueCoding& object, const QStringList& keys,
                        const QVariantList& record, qsizetype& position, QString& error)
{
    // Checked for all keys before any is set: 10 values read from position 7 leave 3, too few for
    // 4 keys.
    if (position < 0 || position > record.size() || record.size() - position < keys.size()) {
        error = QStringLiteral("a record of %1 values has no room for %2 values from position %3")
                    .arg(record.size())
                    .arg(keys.size())
                    .arg(position);
        return false;
    }
    for (const QString& key : keys) {
        // Moves on before the value is tried, so after a refusal position stands one past the
        // refused element, and the keys set before it keep their new values.
        const qsizetype index = position++;
        const QVariant& value = record.at(index);
        // Only the marker itself is skipped: -1 and 0xFFFFFFFF are values like any other.
        QString problem;
        if (!KRVArchiveIsExactNotFoundMarker(value) &&
            !object.setStoredValueForKey(value, key, problem)) {
            error = KRVRecordElementFailure(index, KRVRecordKeyName(key), problem);
            return false;
        }
    }
    error.clear();
    return true;
}
