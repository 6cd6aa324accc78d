/*
 * Decodes a binary property list into a QVariant tree and hands encoding to a separate writer
 * class. Reading starts at the fixed-size trailer at the end of the data, which gives the offset
 * table, the width of offsets and references, and the top object; from there objects are decoded
 * depth first, containers following their references back into the same routine. Per-object tables
 * shared by the recursion hold decoded values, progress, height and expanded size, so shared
 * objects are decoded once and cycles are caught. The trailer has to be accepted before any object
 * is read, because later bounds checks rest on its fields. The first failure ends the whole read
 * with a message and an invalid value.
 */
#include "platform/BinaryPropertyList.h"

#include "platform/BinaryPropertyListFormat.h"
#include "platform/BinaryPropertyListWriter.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace pf {

namespace {

using namespace binary_plist;

// Good for one read: the running count of values is not reset between reads. It keeps a bare
// pointer into the caller's bytes, so the byte array has to outlive the reader; the decoded values
// own their data.
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size())
    {
    }

    // On failure the error is never empty because of its prefix, and on success it is cleared, so
    // a caller can tell the two apart by the error alone.
    QVariant read(QString& error)
    {
        QVariant value;
        if (!readTrailer() || !readObject(m_topObject, 0, value)) {
            error = QStringLiteral("binary property list: ") + m_error;
            return {};
        }
        error.clear();
        return value;
    }

private:
    // Unread turns to Open when a container's children are being read, and to Cached once the
    // value is complete. Scalars go straight from Unread to Cached.
    enum class State : uchar { Unread, Cached, Open };

    // Returns false so that a check can record its message and give up in one statement.
    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    // Checks the header and trailer and sizes the per-object tables. The order matters: each
    // length check comes before the bytes it covers are read, and the object count is bounded by
    // the data before anything is allocated from it.
    bool readTrailer()
    {
        if (m_size < headerSize || std::memcmp(m_data, "bplist", 6) != 0)
            return fail(QStringLiteral("the data does not start with \"bplist\""));
        if (std::memcmp(m_data + 6, "00", 2) != 0)
            return fail(
                QStringLiteral("version \"%1\" is not supported")
                    .arg(QString::fromLatin1(reinterpret_cast<const char*>(m_data) + 6, 2)));
        if (m_size < headerSize + 1 + trailerSize)
            return fail(QStringLiteral("the data is truncated (%1 bytes)").arg(m_size));
        const uchar* trailer = m_data + m_size - trailerSize;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = readBigEndian(trailer + 8, 8);
        m_topObject = readBigEndian(trailer + 16, 8);
        const quint64 tableOffset = readBigEndian(trailer + 24, 8);
        const quint64 tableEnd = quint64(m_size - trailerSize);

        if (m_offsetSize < 1 || m_offsetSize > 8)
            return fail(QStringLiteral("bad offset size %1 in the trailer").arg(m_offsetSize));
        if (m_refSize < 1 || m_refSize > 8)
            return fail(
                QStringLiteral("bad object reference size %1 in the trailer").arg(m_refSize));
        // Compared as unsigned 64-bit numbers, before the offset is narrowed to qsizetype. It also
        // keeps the two subtractions in the count check below from wrapping. That check divides
        // rather than multiplies for the same reason: a 20-byte table with 2-byte offsets admits
        // at most 10 objects.
        if (tableOffset <= quint64(headerSize) || tableOffset > tableEnd)
            return fail(QStringLiteral("the offset table lies outside the data"));
        if (m_objectCount == 0)
            return fail(QStringLiteral("the list holds no object"));
        // Every object takes at least one byte between the header and the table.
        if (m_objectCount > (tableEnd - tableOffset) / quint64(m_offsetSize) ||
            m_objectCount > tableOffset - quint64(headerSize))
            return fail(QStringLiteral("the object count %1 exceeds the data").arg(m_objectCount));
        if (m_topObject >= m_objectCount)
            return fail(QStringLiteral("the top object %1 is out of range").arg(m_topObject));

        m_tableOffset = qsizetype(tableOffset);
        m_cache.resize(m_objectCount);
        m_state.assign(m_objectCount, State::Unread);
        m_height.assign(m_objectCount, 0);
        m_expanded.assign(m_objectCount, 0);
        // The allowance on top of the input size leaves room for honest sharing in small files:
        // 100 bytes of input may expand to 1048676 values.
        m_valueLimit = quint64(m_size) + (1u << 20);
        return true;
    }

    // Each object is decoded once; later references share the value (lists
    // and maps are implicitly shared), so time and memory follow the input
    // size. What a reference would expand to is still bounded: the nesting
    // below it (its height) against maxDepth at the depth of this reference,
    // and its count of values against the limit on the whole value, so that
    // code walking the result recursively meets the same bounds.
    bool readObject(quint64 index, int depth, QVariant& out)
    {
        if (index >= m_objectCount)
            return fail(QStringLiteral("object reference %1 is out of range").arg(index));
        switch (m_state[index]) {
        // A shared value is charged again in full for each reference, although nothing is decoded:
        // its stored height is added to the depth of this reference, and its stored count to the
        // running total.
        case State::Cached:
            if (depth + int(m_height[index]) > PropertyList::maxDepth)
                return fail(plistNestingError());
            if (!countValues(m_expanded[index]))
                return false;
            out = m_cache[index];
            return true;
        // Reached when a child refers back to a container whose children are still being read;
        // without this state the recursion would not end on its own account of the cycle.
        case State::Open:
            return fail(QStringLiteral("object %1 contains itself").arg(index));
        case State::Unread:
            break;
        }

        // The index was checked against the object count, and the trailer check made sure that
        // many offsets fit in the table, so this read stays inside the data.
        const quint64 offset =
            readBigEndian(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        // Objects lie between the header and the offset table. This guarantees that the marker
        // byte can be read and that the position after it is at most the start of the table.
        if (offset < quint64(headerSize) || offset >= quint64(m_tableOffset))
            return fail(QStringLiteral("object %1 has a bad offset %2").arg(index).arg(offset));
        const qsizetype pos = qsizetype(offset);
        const uchar marker = m_data[pos];
        switch (marker & 0xF0) {
        case markerArray:
        case markerDict: {
            // A container needs a level for its children, so it is refused at maxDepth itself,
            // while a scalar may still stand there. This agrees with the cached case, where a
            // container's height is at least 1 and a scalar's is 0.
            if (depth >= PropertyList::maxDepth)
                return fail(plistNestingError());
            const quint64 valuesBefore = m_values;
            if (!countValues(1))
                return false;
            m_state[index] = State::Open;
            quint16 height = 0;
            if (!((marker & 0xF0) == markerArray ? readArray(marker, pos + 1, depth, height, out)
                                                 : readDict(marker, pos + 1, depth, height, out)))
                return false;
            // One level more than the tallest child: an empty array or an array of scalars has
            // height 1, an array holding that array has height 2.
            m_height[index] = quint16(height + 1);
            // The total grew by this container and by all it expands to. An array with two
            // references to one string counts 1 + 1 + 1 = 3; an outer array that refers to it
            // twice counts 1 + 3 + 3 = 7.
            m_expanded[index] = m_values - valuesBefore;
            break;
        }
        default:
            if (!countValues(1) || !readScalar(marker, pos + 1, out))
                return false;
            m_expanded[index] = 1;
            break;
        }
        m_cache[index] = out;
        m_state[index] = State::Cached;
        return true;
    }

    bool countValues(quint64 n)
    {
        // n never exceeds the limit, so the sum cannot wrap.
        m_values += n;
        if (m_values > m_valueLimit)
            return fail(QStringLiteral("shared references expand to more than %1 values")
                            .arg(m_valueLimit));
        return true;
    }

    // Bytes left before the offset table, which is where object data has to end. Callers pass
    // positions no further than the table, so the result is not negative and can be cast to
    // unsigned.
    qsizetype available(qsizetype pos) const { return m_tableOffset - pos; }

    // A low nibble below 15 is the length itself and leaves pos alone. The value 15 means that an
    // integer object follows with the length, and pos is then moved past it to the payload. That
    // integer's own low nibble is a power of two: 2 means 1 << 2 = 4 bytes. The length may be any
    // 64-bit number, so callers have to compare it with the room left.
    bool readLength(uchar marker, qsizetype& pos, quint64& length)
    {
        if ((marker & 0x0F) != 0x0F) {
            length = marker & 0x0F;
            return true;
        }
        if (available(pos) < 1 || (m_data[pos] & 0xF0) != markerInt || (m_data[pos] & 0x0F) > 3)
            return fail(QStringLiteral("bad length after marker 0x%1").arg(marker, 2, 16));
        const int size = 1 << (m_data[pos] & 0x0F);
        if (available(pos + 1) < size)
            return fail(QStringLiteral("a length runs past the objects"));
        length = readBigEndian(m_data + pos + 1, size);
        pos += 1 + size;
        return true;
    }

    bool truncated(uchar marker)
    {
        return fail(QStringLiteral("an object (marker 0x%1) runs past the objects")
                        .arg(marker, 2, 16, QLatin1Char('0')));
    }

    // pos is the byte after the marker. A break out of the switch leads to the unsupported-marker
    // error at the end, which is how a known high nibble with an unusable low one is refused.
    bool readScalar(uchar marker, qsizetype pos, QVariant& out)
    {
        const int info = marker & 0x0F;
        const qsizetype room = available(pos);
        const uchar* p = m_data + pos;
        switch (marker & 0xF0) {
        case 0x00:
            if (marker != markerFalse && marker != markerTrue)
                break;
            out = QVariant(marker == markerTrue);
            return true;
        case markerInt: {
            if (info > 4)
                break;
            // The low nibble is the exponent of the size, so 4 stands for 16 bytes.
            if (room < (qsizetype(1) << info))
                return truncated(marker);
            if (info < 3) { // 1, 2 and 4 bytes are unsigned
                out = QVariant(qint64(readBigEndian(p, 1 << info)));
                return true;
            }
            // Eight bytes are signed, unlike the shorter forms: eight 0xFF bytes give -1, while a
            // single 0xFF byte gives 255.
            if (info == 3) {
                out = QVariant(qint64(readBigEndian(p, 8)));
                return true;
            }
            // The 16-byte form is accepted when its value fits 64 bits. A high half of zero gives
            // a qint64 below 2^63 and a quint64 from there on. A high half of all ones with the
            // low sign bit set is a sign-extended negative number. Anything else would lose bits.
            const quint64 high = readBigEndian(p, 8);
            const quint64 low = readBigEndian(p + 8, 8);
            const quint64 signBit = quint64(1) << 63;
            if (high == 0 && low < signBit)
                out = QVariant(qint64(low));
            else if (high == 0)
                out = QVariant(quint64(low));
            else if (high == ~quint64(0) && (low & signBit))
                out = QVariant(qint64(low));
            else
                return fail(QStringLiteral("a 16-byte integer is out of the 64-bit range"));
            return true;
        }
        case 0x20:
            if (marker == markerFloat) {
                if (room < 4)
                    return truncated(marker);
                // readBigEndian yields the bit pattern as a host integer, so copying the bits
                // gives the float without a further byte swap. The value stays a float in the
                // variant and is not widened to double.
                const quint32 bits = quint32(readBigEndian(p, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                out = QVariant(f);
                return true;
            }
            if (marker == markerDouble) {
                if (room < 8)
                    return truncated(marker);
                const quint64 bits = readBigEndian(p, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                out = QVariant(d);
                return true;
            }
            break;
        case 0x30: {
            if (marker != markerDate)
                break;
            if (room < 8)
                return truncated(marker);
            const quint64 bits = readBigEndian(p, 8);
            double seconds;
            std::memcpy(&seconds, &bits, 8);
            // Checked before the rounding, since llround has no defined result for a value that
            // does not fit. NaN needs the isfinite test because its comparison with the limit
            // would be false.
            if (!std::isfinite(seconds) || std::fabs(seconds) > maxDateSeconds)
                return fail(QStringLiteral("a date is out of range"));
            // The file's seconds are turned into whole milliseconds and shifted to the Unix epoch
            // that QDateTime counts from: 1.5 seconds becomes 1500 + epochOffsetMs.
            const qint64 ms = std::llround(seconds * 1000.0) + epochOffsetMs;
            out = QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
            return true;
        }
        case markerData:
        case markerAscii:
        case markerUtf16: {
            quint64 length = 0;
            if (!readLength(marker, pos, length))
                return false;
            const bool utf16 = (marker & 0xF0) == markerUtf16;
            // A UTF-16 length counts 16-bit units, not bytes. Dividing the room avoids overflow
            // with a huge length: 19 bytes left hold 9 units, so a length of 10 is refused.
            if (length > quint64(available(pos)) / (utf16 ? 2 : 1))
                return truncated(marker);
            const char* text = reinterpret_cast<const char*>(m_data + pos);
            if ((marker & 0xF0) == markerData) {
                out = QVariant(QByteArray(text, qsizetype(length)));
            } else if (!utf16) {
                // Latin-1 maps each byte to one character, so a byte above 0x7F is accepted rather
                // than reported.
                out = QVariant(QString::fromLatin1(text, qsizetype(length)));
            } else {
                QString s(qsizetype(length), Qt::Uninitialized);
                char16_t* d = reinterpret_cast<char16_t*>(s.data());
                const uchar* u = m_data + pos;
                // Units are stored high byte first, so the bytes 0x20 0xAC become 0x20AC on any
                // host. Surrogates are copied as they come, without a check that they pair up.
                for (quint64 i = 0; i < length; ++i)
                    d[i] = char16_t((u[2 * i] << 8) | u[2 * i + 1]);
                out = QVariant(std::move(s));
            }
            return true;
        }
        case markerUid:
            if (info > 7)
                break;
            // The low nibble is the byte count less one, so 1 means a two-byte number.
            if (room < info + 1)
                return truncated(marker);
            out = QVariant::fromValue(PlistUid{readBigEndian(p, info + 1)});
            return true;
        default:
            break;
        }
        return fail(
            QStringLiteral("unsupported object marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }

    // Reads a container's entry count and makes sure all its references lie before the offset
    // table; perEntry is 1 for arrays and 2 for dictionaries. With 20 bytes left and 2-byte
    // references a dictionary can have 20 / (2 * 2) = 5 entries. Both refAt and the reservation in
    // readArray depend on this bound.
    bool readRefs(uchar marker, qsizetype& pos, quint64 perEntry, quint64& count)
    {
        if (!readLength(marker, pos, count))
            return false;
        if (count > quint64(available(pos)) / (perEntry * quint64(m_refSize)))
            return fail(
                QStringLiteral("a container of %1 entries runs past the objects").arg(count));
        return true;
    }

    quint64 refAt(qsizetype pos, quint64 i) const
    {
        return readBigEndian(m_data + pos + qsizetype(i) * m_refSize, m_refSize);
    }

    // The height of the tallest child, for the container's own.
    void noteChild(quint64 index, quint16& height) const
    {
        if (m_state[index] == State::Cached)
            height = std::max(height, m_height[index]);
    }

    bool readArray(uchar marker, qsizetype pos, int depth, quint16& height, QVariant& out)
    {
        quint64 count = 0;
        if (!readRefs(marker, pos, 1, count))
            return false;
        QVariantList list;
        list.reserve(qsizetype(count));
        for (quint64 i = 0; i < count; ++i) {
            QVariant item;
            const quint64 ref = refAt(pos, i);
            if (!readObject(ref, depth + 1, item))
                return false;
            noteChild(ref, height);
            list.append(std::move(item));
        }
        out = QVariant(std::move(list));
        return true;
    }

    // The key references come first as one block, then the value references in the same order:
    // with 3 entries, key 1 is reference 1 and its value is reference 3 + 1 = 4. The map sorts by
    // key, so the order in the file is not kept, and of two equal keys the later entry replaces
    // the earlier.
    bool readDict(uchar marker, qsizetype pos, int depth, quint16& height, QVariant& out)
    {
        quint64 count = 0;
        if (!readRefs(marker, pos, 2, count))
            return false;
        QVariantMap map;
        for (quint64 i = 0; i < count; ++i) {
            QVariant key;
            QVariant value;
            if (!readObject(refAt(pos, i), depth + 1, key))
                return false;
            // Tested after the key has been decoded, so a container used as a key is read in full
            // before it is refused. Accepted keys are strings of height 0, which is why only the
            // value is passed to noteChild.
            if (key.typeId() != QMetaType::QString)
                return fail(QStringLiteral("a dictionary key is not a string"));
            const quint64 ref = refAt(pos, count + i);
            if (!readObject(ref, depth + 1, value))
                return false;
            noteChild(ref, height);
            map.insert(held<QString>(key), std::move(value));
        }
        out = QVariant(std::move(map));
        return true;
    }

    const uchar* m_data;
    qsizetype m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    qsizetype m_tableOffset = 0;
    std::vector<QVariant> m_cache;
    std::vector<State> m_state;
    // Per object once read: the levels of containers it spans (0 for a
    // scalar) and the values it expands to, itself included.
    std::vector<quint16> m_height;
    // Kept in 64 bits like the running total it is taken from; an entry cannot exceed
    // m_valueLimit, because countValues fails first.
    std::vector<quint64> m_expanded;
    quint64 m_values = 0;
    quint64 m_valueLimit = 0;
    QString m_error;
};

} // namespace

// A new reader for each call keeps the cache and the value count of one input from reaching the
// next.
QVariant BinaryPropertyList::read(const QByteArray& bytes, QString& error)
{
    return BinaryReader(bytes).read(error);
}

QByteArray BinaryPropertyList::write(const QVariant& value, QString& error)
{
    return BinaryPropertyListWriter().write(value, error);
}

} // namespace pf
