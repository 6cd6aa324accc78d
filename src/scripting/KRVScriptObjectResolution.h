#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QString>
#include <QVariantList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class KRVScriptCommand;
class KRVShape;
namespace pf {
class KeyValueCoding;
}

// How the object commands (delete, duplicate, move, rotate, scale, align) find what they act
// on. One specifier is resolved by KRVScriptSpecifier::resolve, from the application down one
// level at a time through each container's accessors (KRVScriptContainer): a document and the
// application answer every kind of specifier, a section names no shape by name, a shape
// answers its properties only.

// The objects a value names: one object specifier, or a list of them resolved in order.
struct KRVScriptObjects {
    QVariantList objects;
    // Whether the value was a list, also a list of one.
    bool isList = false;
};

// None, with the script error number in `error`, when the value is neither a specifier nor a
// list of specifiers (-1700), or when one of them does not resolve (-1728 or the resolution's
// own number): a list is taken whole or not at all.
std::optional<KRVScriptObjects> KRVObjectFromValue(const KRVScriptDescriptor& value,
                                                   pf::KeyValueCoding& application, int& error);

// The shapes the command's direct parameter names, in order. None when it names nothing;
// an error is set on the command unless `quietWhenUnresolved` and the parameter is a single
// specifier that does not resolve (a missing list item is always an error: -1728), and -1700
// is set when an object is no shape.
std::optional<KRVScriptObjects> KRVShapesOfDirectParameter(KRVScriptCommand& command,
                                                           pf::KeyValueCoding& application,
                                                           bool quietWhenUnresolved);
std::vector<std::shared_ptr<KRVShape>> KRVShapesOfObjects(const KRVScriptObjects& objects);

// A number argument: a number, or a text read as its leading number ("12abc" is 12, "abc" 0);
// none when the argument was not given.
std::optional<double> KRVScriptRealArgument(const KRVScriptCommand& command, const QString& key);
// Whether the numbers a command read are all finite ("1e999" is not): otherwise -1700 is set
// and the command changes nothing.
bool KRVAreFiniteScriptArguments(KRVScriptCommand& command, std::initializer_list<double> numbers);
