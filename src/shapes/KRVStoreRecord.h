#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace pf {
class KeyValueCoding;
}

// The positional record of one class level of a shape or style: one value per key of the
// class's store list (keysForStoreProperties), in list order, after the values of the levels
// above it. A record is outside input once it comes from a file or the pasteboard.

// Appends the object's value for each key path. No value (nil or a null string) is written
// as KRVArchiveNotFoundMarker().
void KRVAppendStoreValues(const pf::KeyValueCoding& object, const QStringList& keys,
                          QVariantList& record);

// Sets the object's value for each key from the record as a stored value
// (setStoredValueForKey), starting at position, which moves on by one per key; a position that
// holds the marker leaves its key as it is. A record too short for the keys sets nothing, keeps
// the position and answers false with an error. A value its key's reader does not take whole
// stops the reading there: false, and the error names the element and the key ("element 26
// (\"pointsValue\"): …"). The setters run as they are: a reader pauses undo registration
// around its records.
bool KRVReadStoreValues(pf::KeyValueCoding& object, const QStringList& keys,
                        const QVariantList& record, qsizetype& position, QString& error);
