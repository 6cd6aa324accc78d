#pragma once

#include "scripting/KRVScriptDescriptor.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

// Descriptors in D-Bus values, as the transport sends and takes them (each a `v`):
// booleans b, 32-bit integers i, 64-bit x, reals d, texts s, lists av, records a{sv} keyed by
// the keyword's four characters, and every other type a (sv) of the type's four characters
// and its value: ('cRGB', (qqq)), ('ldt ', x), ('enum', s), ('furl', s), ('cfst', s),
// ('obj ', a{sv}), ('null', s) and, for any other type, (type, ay).
//
// An object specifier is an a{sv}: "form" ("prop", "indx", "name" or "ID  "), "key" s,
// "seld" (x for an index, s for a name or identifier; absent for a property), and "from",
// the container's specifier, absent for the application.

QVariant KRVDBusValueFromScriptDescriptor(const KRVScriptDescriptor& descriptor);
// The a{sv} of a command's arguments, keyed by their names ("to", "withProperties").
QVariant KRVDBusArgumentsFromScriptArguments(const QMap<QString, KRVScriptDescriptor>& arguments);

// The descriptor of a received value (a QDBusVariant, a QDBusArgument or a plain value);
// none, with the reason in `error`, for a value of another shape or nested too deeply.
std::optional<KRVScriptDescriptor> KRVScriptDescriptorFromDBusValue(const QVariant& value,
                                                                    QString& error);
