#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"

#include <QString>

#include <optional>

#include <initializer_list>

namespace pf {
class Coding;
class KeyedUnarchiver;
} // namespace pf

// Whether the archive holds the keys the object's writer always writes (see
// pf::KeyedUnarchiver::requireValuesForKeys), the object named in words by its stored class:
// "a straight dimension has no \"sDim_distance\"".
bool KRVDecodeNeededKeys(pf::KeyedUnarchiver& coder, const pf::Coding& object,
                         std::initializer_list<QString> keys);

// Typed values of a keyed archive that the resource readers take as they are. A missing key
// gives nullopt; a value of another type gives nullopt and marks the archive as bad, naming
// `what` ("the layer's name").
std::optional<QString> KRVDecodeString(pf::KeyedUnarchiver& coder, const QString& key,
                                       const QString& what);
std::optional<pf::Color> KRVDecodeColor(pf::KeyedUnarchiver& coder, const QString& key,
                                        const QString& what);
// The point or rect text under the key, read as a drawing stores it (KRVStoredPointFromString,
// KRVStoredRectFromString): a missing key gives nullopt; a value that is no text, or a text
// that is not wholly the point's (rect's) numbers, gives nullopt and marks the archive as bad.
std::optional<KRVPoint> KRVDecodePointText(pf::KeyedUnarchiver& coder, const QString& key,
                                           const QString& what);
std::optional<KRVRect> KRVDecodeRectText(pf::KeyedUnarchiver& coder, const QString& key,
                                         const QString& what);
