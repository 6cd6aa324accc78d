#include "platform/BinaryPropertyList.h"

#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {

namespace {

constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;
// The binary form counts dates from 2001-01-01 00:00:00 UTC.
constexpr qint64 epochOffsetMs = 978307200000;
// Dates further than this from 2001 (about 31 million years) are refused
// rather than overflowing the millisecond count.
constexpr double maxDateSeconds = 1e15;

constexpr uchar markerFalse = 0x08;
constexpr uchar markerTrue = 0x09;
constexpr uchar markerInt = 0x10;
constexpr uchar markerFloat = 0x22;
constexpr uchar markerDouble = 0x23;
constexpr uchar markerDate = 0x33;
constexpr uchar markerData = 0x40;
constexpr uchar markerAscii = 0x50;
constexpr uchar markerUtf16 = 0x60;
constexpr uchar markerUid = 0x80;
constexpr uchar markerArray = 0xA0;
constexpr uchar markerDict = 0xD0;

quint64 readBigEndian(const uchar* p, int size)
{
    quint64 v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Bytes needed for an unsigned value, 1 to 8.
int byteCount(quint64 v)
{
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0)
        ++n;
    return n;
}

// Integer objects and counts use 1, 2, 4 or 8 bytes.
int intObjectSize(quint64 v)
{
    return v <= 0xFF ? 1 : v <= 0xFFFF ? 2 : v <= 0xFFFFFFFF ? 4 : 8;
}

int log2Size(int size)
{
    return size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : size == 8 ? 3 : 4;
}

// The value a QVariant holds, by reference, once its type is known.
template <typename T> const T& held(const QVariant& value)
{
    Q_ASSERT(value.metaType() == QMetaType::fromType<T>());
    return *static_cast<const T*>(value.constData());
}

class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size())
    {
    }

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
    enum class State : uchar { Unread, Cached, Open };

    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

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
        case State::Cached:
            if (depth + int(m_height[index]) > PropertyList::maxDepth)
                return fail(plistNestingError());
            if (!countValues(m_expanded[index]))
                return false;
            out = m_cache[index];
            return true;
        case State::Open:
            return fail(QStringLiteral("object %1 contains itself").arg(index));
        case State::Unread:
            break;
        }

        const quint64 offset =
            readBigEndian(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        if (offset < quint64(headerSize) || offset >= quint64(m_tableOffset))
            return fail(QStringLiteral("object %1 has a bad offset %2").arg(index).arg(offset));
        const qsizetype pos = qsizetype(offset);
        const uchar marker = m_data[pos];
        switch (marker & 0xF0) {
        case markerArray:
        case markerDict: {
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
            m_height[index] = quint16(height + 1);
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

    qsizetype available(qsizetype pos) const { return m_tableOffset - pos; }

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
            if (room < (qsizetype(1) << info))
                return truncated(marker);
            if (info < 3) { // 1, 2 and 4 bytes are unsigned
                out = QVariant(qint64(readBigEndian(p, 1 << info)));
                return true;
            }
            if (info == 3) {
                out = QVariant(qint64(readBigEndian(p, 8)));
                return true;
            }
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
            if (!std::isfinite(seconds) || std::fabs(seconds) > maxDateSeconds)
                return fail(QStringLiteral("a date is out of range"));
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
            if (length > quint64(available(pos)) / (utf16 ? 2 : 1))
                return truncated(marker);
            const char* text = reinterpret_cast<const char*>(m_data + pos);
            if ((marker & 0xF0) == markerData) {
                out = QVariant(QByteArray(text, qsizetype(length)));
            } else if (!utf16) {
                out = QVariant(QString::fromLatin1(text, qsizetype(length)));
            } else {
                QString s(qsizetype(length), Qt::Uninitialized);
                char16_t* d = reinterpret_cast<char16_t*>(s.data());
                const uchar* u = m_data + pos;
                for (quint64 i = 0; i < length; ++i)
                    d[i] = char16_t((u[2 * i] << 8) | u[2 * i + 1]);
                out = QVariant(std::move(s));
            }
            return true;
        }
        case markerUid:
            if (info > 7)
                break;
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
    std::vector<quint64> m_expanded;
    quint64 m_values = 0;
    quint64 m_valueLimit = 0;
    QString m_error;
};

void appendBigEndian(std::string& out, quint64 v, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

void appendUnsignedInt(std::string& out, quint64 v)
{
    const int size = intObjectSize(v);
    out.push_back(char(markerInt | log2Size(size)));
    appendBigEndian(out, v, size);
}

void appendMarkerAndLength(std::string& out, uchar type, quint64 length)
{
    if (length < 15) {
        out.push_back(char(type | length));
        return;
    }
    out.push_back(char(type | 0x0F));
    appendUnsignedInt(out, length);
}

quint64 markerAndLengthSize(quint64 length)
{
    return length < 15 ? 1 : 2 + quint64(intObjectSize(length));
}

// The writer stores each distinct value once. Objects are made bottom-up, the
// children of a container before it, so that a container's references are
// known when it is finished: equal containers then have equal reference lists,
// and one hash table keyed by the encoded bytes (scalars) or the reference
// list (containers) finds them, as it finds equal scalars. A list or map met
// again through a shared copy (the reader shares every object referred to more
// than once) is recognised by where its elements live and not walked again,
// so writing takes time in proportion to the distinct containers, not to what
// the references expand to.
class BinaryWriter {
public:
    QByteArray write(const QVariant& value, QString& error)
    {
        quint64 top = 0;
        if (!add(value, 0, top)) {
            error = m_error;
            return {};
        }
        error.clear();
        return assemble(top);
    }

private:
    // A scalar is a slice of m_scalars holding its encoded object; a container
    // is a run of m_refs (dictionaries: the keys, then the values).
    struct Object {
        quint64 begin;
        quint64 length;
        uchar container; // 0, markerArray or markerDict
        quint16 height;  // levels of containers it spans, 0 for a scalar
    };

    // A list's or map's elements in memory, with their count: copies of one
    // container share them, and two live containers with the same elements at
    // the same address hold the same values.
    struct Storage {
        const void* elements;
        qsizetype size;
        bool operator==(const Storage&) const = default;
    };
    struct StorageHash {
        size_t operator()(const Storage& s) const noexcept
        {
            return std::hash<const void*>()(s.elements) ^ (size_t(s.size) * 0x9E3779B97F4A7C15ull);
        }
    };

    bool fail(const QString& message)
    {
        m_error = message;
        return false;
    }

    static quint32 hashBytes(const char* p, size_t n, quint64 seed)
    {
        quint64 h = 0x9E3779B97F4A7C15ull ^ n ^ (seed << 56);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        quint64 w = 0;
        if (i < n) // an empty array's references may have no address at all
            std::memcpy(&w, p + i, n - i);
        h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
        return quint32(h ^ (h >> 32));
    }

    // The bytes an object is compared and hashed by.
    const char* bytesOf(const Object& o) const
    {
        return o.container ? reinterpret_cast<const char*>(m_refs.data() + o.begin)
                           : m_scalars.data() + o.begin;
    }

    static size_t byteLength(const Object& o)
    {
        return o.container ? size_t(o.length) * sizeof(quint64) : size_t(o.length);
    }

    void growTable()
    {
        const size_t size = std::max<size_t>(1024, 2 * m_slots.size());
        std::vector<Slot> grown(size);
        for (const Slot& slot : m_slots) {
            if (slot.object == 0)
                continue;
            size_t j = slot.hash & (size - 1);
            while (grown[j].object != 0)
                j = (j + 1) & (size - 1);
            grown[j] = slot;
        }
        m_slots.swap(grown);
    }

    // The candidate, encoded at the end of m_scalars or m_refs, becomes an
    // object, or is dropped for an equal one stored before (an open-addressing
    // table keyed by the bytes and the kind of object). Equal bytes mean equal
    // values: each kind of scalar has its own marker (a boolean is not the
    // integer 1, a float not the double of the same value, a date not a real),
    // and equal reference lists of one container kind refer to equal children.
    quint64 finish(const Object& candidate)
    {
        const quint64 index = m_objects.size();
        if (index >= maxTableObjects) {
            m_objects.push_back(candidate);
            return index;
        }
        if (2 * (m_used + 1) > m_slots.size())
            growTable();
        const char* bytes = bytesOf(candidate);
        const size_t length = byteLength(candidate);
        const quint32 hash = hashBytes(bytes, length, candidate.container);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        for (; m_slots[i].object != 0; i = (i + 1) & mask) {
            if (m_slots[i].hash != hash)
                continue;
            const quint64 equal = m_slots[i].object - 1;
            const Object& other = m_objects[equal];
            if (other.container == candidate.container && other.length == candidate.length &&
                (length == 0 || std::memcmp(bytesOf(other), bytes, length) == 0)) {
                if (candidate.container)
                    m_refs.resize(candidate.begin);
                else
                    m_scalars.resize(candidate.begin);
                return equal;
            }
        }
        m_slots[i] = {quint32(index + 1), hash};
        ++m_used;
        m_objects.push_back(candidate);
        return index;
    }

    quint64 finishScalar(quint64 begin)
    {
        return finish({begin, quint64(m_scalars.size()) - begin, 0, 0});
    }

    quint64 addString(const QString& s)
    {
        const quint64 begin = m_scalars.size();
        // constData(), not utf16(): that copies a string literal to end it with a NUL.
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        const qsizetype n = s.size();
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i)
            ascii = u[i] < 0x80;
        if (ascii) {
            appendMarkerAndLength(m_scalars, markerAscii, quint64(n));
            for (qsizetype i = 0; i < n; ++i)
                m_scalars.push_back(char(u[i]));
        } else {
            appendMarkerAndLength(m_scalars, markerUtf16, quint64(n));
            for (qsizetype i = 0; i < n; ++i) {
                m_scalars.push_back(char(u[i] >> 8));
                m_scalars.push_back(char(u[i] & 0xFF));
            }
        }
        return finishScalar(begin);
    }

    quint64 addSigned(qint64 v)
    {
        if (v >= 0)
            return addUnsigned(quint64(v));
        const quint64 begin = m_scalars.size();
        m_scalars.push_back(char(markerInt | 3));
        appendBigEndian(m_scalars, quint64(v), 8);
        return finishScalar(begin);
    }

    quint64 addUnsigned(quint64 v)
    {
        const quint64 begin = m_scalars.size();
        if (v > quint64(std::numeric_limits<qint64>::max())) {
            m_scalars.push_back(char(markerInt | 4));
            appendBigEndian(m_scalars, 0, 8);
            appendBigEndian(m_scalars, v, 8);
        } else {
            appendUnsignedInt(m_scalars, v);
        }
        return finishScalar(begin);
    }

    quint64 addFixed(uchar marker, quint64 bits, int size)
    {
        const quint64 begin = m_scalars.size();
        m_scalars.push_back(char(marker));
        appendBigEndian(m_scalars, bits, size);
        return finishScalar(begin);
    }

    quint64 addData(const QByteArray& data)
    {
        const quint64 begin = m_scalars.size();
        appendMarkerAndLength(m_scalars, markerData, quint64(data.size()));
        m_scalars.append(data.constData(), size_t(data.size()));
        return finishScalar(begin);
    }

    // The container whose children are the references from `pendingBegin` to
    // the end of m_pending, which it takes off.
    quint64 finishContainer(uchar type, size_t pendingBegin)
    {
        quint16 height = 0;
        for (size_t i = pendingBegin; i < m_pending.size(); ++i)
            height = std::max(height, m_objects[m_pending[i]].height);
        const quint64 begin = m_refs.size();
        m_refs.insert(m_refs.end(), m_pending.begin() + qptrdiff(pendingBegin), m_pending.end());
        m_pending.resize(pendingBegin);
        return finish({begin, quint64(m_refs.size()) - begin, type, quint16(height + 1)});
    }

    // Where the elements of a list or map held as such live, when another
    // list or map shares them and the writer may meet them again. Empty
    // containers, converted ones (string lists, hashes) and those whose
    // elements nothing else holds are not worth remembering.
    static std::optional<Storage> sharedStorageOf(const QVariant& value)
    {
        if (value.typeId() == QMetaType::QVariantList) {
            const QVariantList& list = held<QVariantList>(value);
            if (!list.isEmpty() && !list.isDetached())
                return Storage{list.constData(), list.size()};
        } else if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap& map = held<QVariantMap>(value);
            if (!map.isEmpty() && !map.isDetached())
                return Storage{&map.cbegin().value(), map.size()};
        }
        return std::nullopt;
    }

    bool addContainer(const QVariant& value, PlistValueKind kind, int depth, quint64& index)
    {
        const std::optional<Storage> storage = sharedStorageOf(value);
        if (storage) {
            const auto seen = m_written.find(*storage);
            if (seen != m_written.end()) {
                // Refused where a copy would nest too deep, as the reader does.
                if (depth + m_objects[seen->second].height > PropertyList::maxDepth)
                    return fail(plistNestingError());
                index = seen->second;
                return true;
            }
        }
        if (depth >= PropertyList::maxDepth)
            return fail(plistNestingError());
        const size_t pending = m_pending.size();
        if (kind == PlistValueKind::Array) {
            const QVariantList list = plistArray(value);
            for (const QVariant& item : list) {
                quint64 child = 0;
                if (!add(item, depth + 1, child))
                    return false;
                m_pending.push_back(child);
            }
            index = finishContainer(markerArray, pending);
        } else {
            // The references to the keys, then to the values.
            const QVariantMap map = plistDictionary(value);
            for (auto it = map.keyBegin(); it != map.keyEnd(); ++it)
                m_pending.push_back(addString(*it));
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                quint64 child = 0;
                if (!add(it.value(), depth + 1, child))
                    return false;
                m_pending.push_back(child);
            }
            index = finishContainer(markerDict, pending);
        }
        if (storage)
            m_written.emplace(*storage, index);
        return true;
    }

    bool add(const QVariant& value, int depth, quint64& index)
    {
        const PlistValueKind kind = plistValueKind(value);
        switch (kind) {
        case PlistValueKind::Boolean:
            index = addFixed(value.toBool() ? markerTrue : markerFalse, 0, 0);
            return true;
        case PlistValueKind::SignedInteger:
            index = addSigned(value.toLongLong());
            return true;
        case PlistValueKind::UnsignedInteger:
            index = addUnsigned(value.toULongLong());
            return true;
        case PlistValueKind::Float: {
            const float f = value.toFloat();
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            index = addFixed(markerFloat, bits, 4);
            return true;
        }
        case PlistValueKind::Double: {
            const double d = value.toDouble();
            quint64 bits;
            std::memcpy(&bits, &d, 8);
            index = addFixed(markerDouble, bits, 8);
            return true;
        }
        case PlistValueKind::String:
            index = addString(held<QString>(value));
            return true;
        case PlistValueKind::Data:
            index = addData(held<QByteArray>(value));
            return true;
        case PlistValueKind::Date: {
            const QDateTime& date = held<QDateTime>(value);
            if (!date.isValid())
                return fail(QStringLiteral("cannot store an invalid date in a property list"));
            const double seconds = double(date.toMSecsSinceEpoch() - epochOffsetMs) / 1000.0;
            quint64 bits;
            std::memcpy(&bits, &seconds, 8);
            index = addFixed(markerDate, bits, 8);
            return true;
        }
        case PlistValueKind::Array:
        case PlistValueKind::Dictionary:
            return addContainer(value, kind, depth, index);
        case PlistValueKind::Uid: {
            const quint64 uid = value.value<PlistUid>().value;
            const int size = intObjectSize(uid);
            index = addFixed(uchar(markerUid | (size - 1)), uid, size);
            return true;
        }
        case PlistValueKind::Unsupported:
            break;
        }
        return fail(plistUnsupportedValueError(value));
    }

    static char* putBigEndian(char* out, quint64 v, int size)
    {
        for (int i = size - 1; i >= 0; --i) {
            out[i] = char(v & 0xFF);
            v >>= 8;
        }
        return out + size;
    }

    static char* putMarkerAndLength(char* out, uchar type, quint64 length)
    {
        if (length < 15) {
            *out++ = char(type | length);
            return out;
        }
        *out++ = char(type | 0x0F);
        const int size = intObjectSize(length);
        *out++ = char(markerInt | log2Size(size));
        return putBigEndian(out, length, size);
    }

    static quint64 entryCount(const Object& o)
    {
        return o.container == markerDict ? o.length / 2 : o.length;
    }

    // The objects go out in the reverse of the order they were made in, so
    // that the top object comes first and every container before its
    // children, as readers commonly expect.
    QByteArray assemble(quint64 top) const
    {
        const quint64 count = m_objects.size();
        const auto number = [count](quint64 made) { return count - 1 - made; };
        const int refSize = byteCount(count - 1);
        std::vector<quint64> offsets(count);
        quint64 pos = headerSize;
        for (quint64 n = 0; n < count; ++n) {
            const Object& o = m_objects[number(n)];
            offsets[n] = pos;
            pos += o.container ? markerAndLengthSize(entryCount(o)) + o.length * quint64(refSize)
                               : o.length;
        }
        const quint64 tableOffset = pos;
        const int offsetSize = byteCount(offsets.back());
        const quint64 total = tableOffset + count * quint64(offsetSize) + trailerSize;

        QByteArray bytes(qsizetype(total), Qt::Uninitialized);
        char* out = bytes.data();
        std::memcpy(out, "bplist00", 8);
        out += 8;
        for (quint64 n = 0; n < count; ++n) {
            const Object& o = m_objects[number(n)];
            if (!o.container) {
                std::memcpy(out, m_scalars.data() + o.begin, o.length);
                out += o.length;
                continue;
            }
            out = putMarkerAndLength(out, o.container, entryCount(o));
            for (quint64 r = o.begin; r < o.begin + o.length; ++r)
                out = putBigEndian(out, number(m_refs[r]), refSize);
        }
        Q_ASSERT(out == bytes.data() + tableOffset);
        for (quint64 offset : offsets)
            out = putBigEndian(out, offset, offsetSize);
        std::memset(out, 0, 6);
        out += 6;
        *out++ = char(offsetSize);
        *out++ = char(refSize);
        out = putBigEndian(out, count, 8);
        out = putBigEndian(out, number(top), 8);
        out = putBigEndian(out, tableOffset, 8);
        Q_ASSERT(out == bytes.data() + total);
        return bytes;
    }

    std::string m_scalars;
    std::vector<Object> m_objects;
    std::vector<quint64> m_refs;
    // The children of the containers being written, innermost last.
    std::vector<quint64> m_pending;
    // The hash beside the object index, so that a probe reads one place; the
    // table is what the writer touches most at random, so a slot is kept to
    // eight bytes. Objects past the first 2^32 - 1 (far beyond what memory
    // holds) are stored without looking for an equal one.
    struct Slot {
        quint32 object = 0; // index + 1; 0 for a free slot
        quint32 hash = 0;
    };
    static constexpr quint64 maxTableObjects = 0xFFFFFFFFu;
    std::vector<Slot> m_slots;
    quint64 m_used = 0;
    // Lists and maps written so far, by where their elements live.
    std::unordered_map<Storage, quint64, StorageHash> m_written;
    QString m_error;
};

} // namespace

QVariant BinaryPropertyList::read(const QByteArray& bytes, QString& error)
{
    return BinaryReader(bytes).read(error);
}

QByteArray BinaryPropertyList::write(const QVariant& value, QString& error)
{
    return BinaryWriter().write(value, error);
}

} // namespace pf
