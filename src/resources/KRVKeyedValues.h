#pragma once

#include "platform/Color.h"

#include <QString>

#include <optional>

namespace pf {
class KeyedUnarchiver;
}

// Typed values of a keyed archive that the resource readers take as they are. A missing key
// gives nullopt; a value of another type gives nullopt and marks the archive as bad, naming
// `what` ("the layer's name").
std::optional<QString> KRVDecodeString(pf::KeyedUnarchiver& coder, const QString& key,
                                       const QString& what);
std::optional<pf::Color> KRVDecodeColor(pf::KeyedUnarchiver& coder, const QString& key,
                                        const QString& what);
