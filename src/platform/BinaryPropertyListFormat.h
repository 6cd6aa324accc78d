#pragma once

#include <QVariant>
#include <QtGlobal>

// Constants and small helpers of the binary form "bplist00", shared by its
// reader (BinaryPropertyList) and its writer (BinaryPropertyListWriter).
namespace pf::binary_plist {

inline constexpr qsizetype headerSize = 8;
inline constexpr qsizetype trailerSize = 32;
// The binary form counts dates from 2001-01-01 00:00:00 UTC.
inline constexpr qint64 epochOffsetMs = 978307200000;
// Dates further than this from 2001 (about 31 million years) are refused
// rather than overflowing the millisecond count.
inline constexpr double maxDateSeconds = 1e15;

inline constexpr uchar markerFalse = 0x08;
inline constexpr uchar markerTrue = 0x09;
inline constexpr uchar markerInt = 0x10;
inline constexpr uchar markerFloat = 0x22;
inline constexpr uchar markerDouble = 0x23;
inline constexpr uchar markerDate = 0x33;
inline constexpr uchar markerData = 0x40;
inline constexpr uchar markerAscii = 0x50;
inline constexpr uchar markerUtf16 = 0x60;
inline constexpr uchar markerUid = 0x80;
inline constexpr uchar markerArray = 0xA0;
inline constexpr uchar markerDict = 0xD0;

inline quint64 readBigEndian(const uchar* p, int size)
{
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Bytes needed for an unsigned value, 1 to 8.
inline int byteCount(quint64 v)
{
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0)
        ++n;
    return n;
}

// Integer objects and counts use 1, 2, 4 or 8 bytes.
inline int intObjectSize(quint64 v)
{
    return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFF ? 4 : 8;
}

inline int log2Size(int size)
{
    return size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : size == 8 ? 3 : 4;
}

// The value a QVariant holds, by reference, once its type is known.
template <typename T> const T& held(const QVariant& value)
{
    Q_ASSERT(value.metaType() == QMetaType::fromType<T>());
    return *static_cast<const T*>(value.constData());
}

} // namespace pf::binary_plist
