#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace pf {

// The binary form "bplist00" of PropertyList, which documents the values.
//
// The reader checks the trailer, the offset table and every count and
// reference against the input, refuses reference cycles and nesting deeper
// than PropertyList::maxDepth, and decodes each object once: later references
// share the value, so reading takes time and memory in proportion to the
// input. Counted with every reference expanded, the value may hold at most the
// input size in bytes plus 2^20 values and nest at most maxDepth deep, so that
// a small file cannot make a walk over the value take exponential time.
//
// The writer stores each distinct value once (equal scalars, data, arrays and
// dictionaries become one object that every occurrence refers to), so that a
// value read from a list with shared references writes back about as small as
// it came, and uses the fewest bytes for object references and offsets.
// Values of different kinds never share an object: a boolean and the integer
// 1, an integer and a real, a float and a double, a date and a real stay
// apart, and reals are compared by their bits.
class BinaryPropertyList {
public:
    static QVariant read(const QByteArray& bytes, QString& error);
    static QByteArray write(const QVariant& value, QString& error);
};

} // namespace pf
