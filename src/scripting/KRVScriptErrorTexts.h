#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class KRVScriptCommand;
namespace pf {
class KeyValueCoding;
}

// The words of script error texts that a user can act on: which part of a path was not found,
// what a property takes and what it was given. The names of classes, properties and element
// lists are the scripting definition's, which are the names scripts write; everything else is
// said in words.

// An object as the start of a sentence about it: "a layer", "an ellipse", "the application";
// "the object" for one of a class the definition does not name.
QString KRVScriptObjectInWords(const pf::KeyValueCoding& object);

// The object a running make is making, as the start of a sentence: the class the make asks
// for ("an ellipse", though a circle of no size yet would answer "a circle"), else the object's
// own as KRVScriptObjectInWords says it.
QString KRVScriptMadeObjectInWords(const pf::KeyValueCoding& object);

// What is missing when a path names a key that the object has neither as a property nor as a
// list of elements: "a layer has no property "scriptingLayerNam"; the nearest it has is
// "scriptingLayerName"". The nearest name is the one fewest typing changes away.
QString KRVScriptNoSuchKeyText(const pf::KeyValueCoding& object, const QString& key);
// The same for the classes of an object about to be made ("rect", "shape", "item").
QString KRVScriptNoSuchPropertyText(const QStringList& classes, const QString& key);

// Words as a sentence lists them: "a", "a and b", "a, b and c".
QString KRVScriptListInWords(const QStringList& words);
// Whether a make's record holds every key the new object needs. When it does not, -10008 is
// set on the running command naming what the object lacks: "your properties is
// insufficiency: a rect needs widthOfRectangle and heightOfRectangle." The subject, when
// given, stands for the made object's words ("a pattern hatch").
bool KRVScriptRecordHoldsKeys(const pf::KeyValueCoding& object, const QVariantMap& properties,
                              const QStringList& keys, const QString& subject = QString());

// The elements under the key of a container in words, singular for a count of 1: "layer",
// "line widths", "straight dims"; the key itself when the definition does not list it.
QString KRVScriptElementsInWords(const pf::KeyValueCoding& container, const QString& key,
                                 long count);

// What a property of the definition's type takes: "true or false", "a whole number", "one of
// the codes unCt, unLf, …"; the current value's kind where the type says nothing.
QString KRVScriptTypeInWords(const QString& type, const QVariant& current);
// A value a script gave, for a sentence "… not <value>": "the text "abc"", "the number 2.5",
// "the list (1, abc)"; quoting at most KRVScriptDescriptor::maxMessageCharacters of it.
QString KRVScriptValueInWords(const KRVScriptDescriptor& value);

// What a parameter of a command of the definition takes: its description there, else its type
// in words ("a list of two numbers (x, y)", "one of the codes P21, SFC, VEXO"); empty for a
// parameter the definition does not list.
QString KRVScriptParameterInWords(const QString& command, const QString& parameter);
// What the command lacks of what the definition asks: its direct parameter, unless the
// command takes none or may go without, then each parameter not marked optional, in order:
// "addPoint needs withPoint: a list of two numbers (x, y)". None when nothing is missing and
// for a command the definition does not list.
std::optional<QString> KRVScriptMissingParameterText(const KRVScriptCommand& command);
