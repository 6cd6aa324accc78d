#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace pf {
class KeyValueCoding;
}

// What scripts may read and write of an object: only the properties and elements that the
// scripting definition lists for the object's class and the classes it derives from. The
// model's own keys (flags, parents, cached bounds, names that have panels of their own) stay
// out of reach, whatever the object's key table holds.

// The definition's classes of an object, its own first, then those it derives from ("circle",
// "rect", "shape", "item"); empty for an object of a class the definition does not name, whose
// keys are not restricted (no listed key leads to one).
QStringList KRVScriptClassesOfObject(const pf::KeyValueCoding& object);
// The same for a class named by its definition name ("ellipse arc" → … "shape", "item").
QStringList KRVScriptClassesOfClassName(const QString& className);

// The names of the classes' properties; the same with their element lists.
QStringList KRVScriptPropertyKeysOfClasses(const QStringList& classes);
QStringList KRVScriptKeysOfClasses(const QStringList& classes);
// The class of the elements the classes list under the key ("layers" → "layer"); empty when
// none lists it.
QString KRVScriptElementClassOfClasses(const QStringList& classes, const QString& key);

// Whether a script may name the key on the object: a property or an element list of its
// classes.
bool KRVIsScriptKeyOfObject(const pf::KeyValueCoding& object, const QString& key);

// The definition's property of the classes under its key, or under its code.
std::optional<QString> KRVScriptPropertyKeyForCode(const QStringList& classes,
                                                   KRVFourCharCode code);

// A value a script gives a property (set, and make's properties record), converted and
// checked against the definition: the property must be one of the classes' own (-1728) and
// writable (-10003); the value must have the property's type (-1700: a number for a number,
// a whole one for an integer, numbers for a list of numbers) and that of the current value
// when there is one; a code must be one of its enumeration's (-10007); a size or radius must
// not be negative, a name not blank (-10008). None,
// with the error number and text, when it is refused; nothing is changed here.
std::optional<QVariant> KRVScriptPropertyValue(const QStringList& classes, const QString& key,
                                               const KRVScriptDescriptor& value,
                                               const QVariant& current,
                                               pf::KeyValueCoding& application, int& error,
                                               QString& errorText);

// Whether a script would give a layer, section or hatch the name of another of its document
// (-10024, set with its text): two of one name would merge when the file is read again.
bool KRVIsScriptNameTaken(const pf::KeyValueCoding& object, const QString& key,
                          const QVariant& value, int& error, QString& errorText);
