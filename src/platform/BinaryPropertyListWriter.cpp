/*
 * Encodes values as numbered objects, children before their container, and then lays them out as
 * one file. Each add function appends encoded bytes to the end of m_scalars, or moves a
 * container's references from m_pending to the end of m_refs, and finish() either records that
 * tail as a new object or cuts it off in favour of an equal one. The numbers handed back are
 * indexes into m_objects. The file's own numbering and its reference and offset widths depend on
 * the final object count and sizes, so they are settled only in assemble(), which must come last.
 */
#include "platform/BinaryPropertyListWriter.h"

#include "platform/BinaryPropertyListFormat.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <limits>

namespace pf {

using namespace binary_plist;

namespace {

// A size of 0 appends nothing, which addBoolean relies on through addFixed. Bytes of v above the
// given size are dropped, so the caller picks a size that fits.
void appendBigEndian(std::string& out, quint64 v, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        out.push_back(char((v >> shift) & 0xFF));
}

// The marker's low four bits hold the base-2 logarithm of the byte count. For example, 300 needs
// two bytes and becomes 11 01 2C.
void appendUnsignedInt(std::string& out, quint64 v)
{
    const int size = intObjectSize(v);
    out.push_back(char(markerInt | log2Size(size)));
    appendBigEndian(out, v, size);
}

void appendMarkerAndLength(std::string& out, uchar type, quint64 length)
{
    // The low four bits of the marker hold lengths up to 14. The value 15 there means that an
    // integer object with the real length follows, so 20 ASCII characters start with 5F 10 14.
    if (length < 15) {
        out.push_back(char(type | length));
        return;
    }
    out.push_back(char(type | 0x0F));
    appendUnsignedInt(out, length);
}

// Must agree with putMarkerAndLength byte for byte, since assemble() places the offset table from
// these sizes. A length of 300 takes 4 bytes: the marker, the integer marker and two bytes of
// count.
quint64 markerAndLengthSize(quint64 length)
{
    return length < 15 ? 1 : 2 + quint64(intObjectSize(length));
}

// Reads eight bytes at a time in the machine's own byte order. That does no harm because the hash
// only serves the table in memory and is not written to the file.
quint32 hashBytes(const char* p, size_t n, quint64 seed)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ n ^ (seed << 56);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // The last one to seven bytes are padded with zeros. Mixing n into the starting value keeps
    // inputs that differ only in trailing zero bytes from starting alike.
    quint64 w = 0;
    if (i < n) // an empty array's references may have no address at all
        std::memcpy(&w, p + i, n - i);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 29;
    return quint32(h ^ (h >> 32));
}

// Fills from the last byte backwards, taking the lowest byte of v each time, and answers the
// position just after the number so that calls can be chained.
char* putBigEndian(char* out, quint64 v, int size)
{
    for (int i = size - 1; i >= 0; --i) {
        out[i] = char(v & 0xFF);
        v >>= 8;
    }
    return out + size;
}

// The counterpart of appendMarkerAndLength for memory that is already sized. It does no bounds
// check and depends on markerAndLengthSize having counted the same bytes.
char* putMarkerAndLength(char* out, uchar type, quint64 length)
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

} // namespace

std::size_t BinaryPropertyListWriter::StorageHash::operator()(const Storage& s) const noexcept
{
    return std::hash<const void*>()(s.elements) ^ (size_t(s.size) * 0x9E3779B97F4A7C15ull);
}

// On failure the result is an empty array and error holds the message; on success error is
// cleared.
QByteArray BinaryPropertyListWriter::write(const QVariant& value, QString& error)
{
    quint64 top = 0;
    if (!add(value, 0, top)) {
        error = m_error;
        return {};
    }
    error.clear();
    return assemble(top);
}

// Answers false so that a caller can record the message and leave in one statement.
bool BinaryPropertyListWriter::fail(const QString& message)
{
    m_error = message;
    return false;
}

// The bytes an object is compared and hashed by.
const char* BinaryPropertyListWriter::bytesOf(const Object& o) const
{
    // begin and length count references for a container but bytes for a scalar. The pointer holds
    // only until m_refs or m_scalars next grows.
    return o.container ? reinterpret_cast<const char*>(m_refs.data() + o.begin)
                       : m_scalars.data() + o.begin;
}

namespace {

// References take eight bytes each in memory, whatever width the file later gives them.
size_t byteLength(quint64 length, bool container)
{
    return container ? size_t(length) * sizeof(quint64) : size_t(length);
}

} // namespace

void BinaryPropertyListWriter::growTable()
{
    // The size starts at 1024 and doubles, so it stays a power of two and "& (size - 1)" works as
    // the remainder.
    const std::size_t size = std::max<size_t>(1024, 2 * m_slots.size());
    std::vector<Slot> grown(size);
    for (const Slot& slot : m_slots) {
        if (slot.object == 0)
            continue;
        // The stored hash is enough to place a slot again without reading the object's bytes. No
        // equality test is needed, since the entries being moved are already distinct.
        size_t j = slot.hash & (size - 1);
        while (grown[j].object != 0)
            j = (j + 1) & (size - 1);
        grown[j] = slot;
    }
    m_slots.swap(grown);
}

void BinaryPropertyListWriter::reserve(quint64 objects, quint64 scalarBytes, quint64 references)
{
    m_objects.reserve(std::size_t(objects));
    m_scalars.reserve(std::size_t(scalarBytes));
    m_refs.reserve(std::size_t(references));
}

// The candidate, encoded at the end of m_scalars or m_refs, becomes an
// object, or is dropped for an equal one stored before (an open-addressing
// table keyed by the bytes and the kind of object). Equal bytes mean equal
// values: each kind of scalar has its own marker (a boolean is not the
// integer 1, a float not the double of the same value, a date not a real),
// and equal reference lists of one container kind refer to equal children.
quint64 BinaryPropertyListWriter::finish(const Object& candidate)
{
    const quint64 index = m_objects.size();
    // From here on index + 1 would no longer fit the 32 bits of a slot.
    if (index >= maxTableObjects) {
        m_objects.push_back(candidate);
        return index;
    }
    // Keeps at least half of the slots free, so the probe below always meets a free one and ends.
    // With 1024 slots the table grows before the 513th entry. This also creates the table on first
    // use, before the mask is taken from its size.
    if (2 * (m_used + 1) > m_slots.size())
        growTable();
    const char* bytes = bytesOf(candidate);
    const size_t length = byteLength(candidate.length, candidate.container);
    const quint32 hash = hashBytes(bytes, length, candidate.container);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    for (; m_slots[i].object != 0; i = (i + 1) & mask) {
        if (m_slots[i].hash != hash)
            continue;
        const quint64 equal = m_slots[i].object - 1;
        const Object& other = m_objects[equal];
        // The kind is compared as well as the bytes, so an empty array and an empty dictionary
        // stay apart. The length test keeps memcmp away from the address of an empty list, which
        // may be null.
        if (other.container == candidate.container && other.length == candidate.length &&
            (length == 0 || std::memcmp(bytesOf(other), bytes, length) == 0)) {
            // Cutting back to begin removes exactly the candidate, which works only because it is
            // the last thing in its buffer. Nothing may be appended between encoding an object and
            // finishing it.
            if (candidate.container)
                m_refs.resize(candidate.begin);
            else
                m_scalars.resize(candidate.begin);
            return equal;
        }
    }
    // The probe stopped at this free slot. Any growth had to happen before the probe, or i would
    // point into the old table.
    m_slots[i] = {quint32(index + 1), hash};
    ++m_used;
    m_objects.push_back(candidate);
    return index;
}

// Everything appended to m_scalars since begin, marker included, is the object.
quint64 BinaryPropertyListWriter::finishScalar(quint64 begin)
{
    return finish({begin, quint64(m_scalars.size()) - begin, 0, 0});
}

quint64 BinaryPropertyListWriter::addString(const QString& s)
{
    const quint64 begin = m_scalars.size();
    // constData(), not utf16(): that copies a string literal to end it with a NUL.
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    // An empty string counts as ASCII and becomes the single byte 50.
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    if (ascii) {
        appendMarkerAndLength(m_scalars, markerAscii, quint64(n));
        for (qsizetype i = 0; i < n; ++i)
            m_scalars.push_back(char(u[i]));
    } else {
        // The length counts UTF-16 units, not bytes or characters: a surrogate pair counts as 2
        // and takes four bytes.
        appendMarkerAndLength(m_scalars, markerUtf16, quint64(n));
        for (qsizetype i = 0; i < n; ++i) {
            m_scalars.push_back(char(u[i] >> 8));
            m_scalars.push_back(char(u[i] & 0xFF));
        }
    }
    return finishScalar(begin);
}

// Values from zero up go through addUnsigned, so a signed 5 and an unsigned 5 share one object.
// Negative values take the full eight bytes, since the shorter forms are read as unsigned: -1 is
// 13 followed by eight FF bytes.
quint64 BinaryPropertyListWriter::addSigned(qint64 v)
{
    if (v >= 0)
        return addUnsigned(quint64(v));
    const quint64 begin = m_scalars.size();
    m_scalars.push_back(char(markerInt | 3));
    appendBigEndian(m_scalars, quint64(v), 8);
    return finishScalar(begin);
}

quint64 BinaryPropertyListWriter::addUnsigned(quint64 v)
{
    const quint64 begin = m_scalars.size();
    // Eight-byte integers are read as signed, so 2^63 and above would come back negative. They are
    // stored in 16 bytes with a zero upper half.
    if (v > quint64(std::numeric_limits<qint64>::max())) {
        m_scalars.push_back(char(markerInt | 4));
        appendBigEndian(m_scalars, 0, 8);
        appendBigEndian(m_scalars, v, 8);
    } else {
        appendUnsignedInt(m_scalars, v);
    }
    return finishScalar(begin);
}

quint64 BinaryPropertyListWriter::addFixed(uchar marker, quint64 bits, int size)
{
    const quint64 begin = m_scalars.size();
    m_scalars.push_back(char(marker));
    appendBigEndian(m_scalars, bits, size);
    return finishScalar(begin);
}

quint64 BinaryPropertyListWriter::addBoolean(bool value)
{
    return addFixed(value ? markerTrue : markerFalse, 0, 0);
}

quint64 BinaryPropertyListWriter::addFloat(float value)
{
    // Copying the bits keeps the exact value, including the sign of zero. 1.0f is stored as 22 3F
    // 80 00 00.
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return addFixed(markerFloat, bits, 4);
}

quint64 BinaryPropertyListWriter::addDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    return addFixed(markerDouble, bits, 8);
}

// The UID's bytes at the end of m_scalars; answers where they start.
quint64 BinaryPropertyListWriter::encodeUid(quint64 value)
{
    const quint64 begin = m_scalars.size();
    // Unlike an integer marker, a UID marker holds the byte count minus one, so 300 becomes 81 01
    // 2C.
    const int size = intObjectSize(value);
    m_scalars.push_back(char(markerUid | (size - 1)));
    appendBigEndian(m_scalars, value, size);
    return begin;
}

quint64 BinaryPropertyListWriter::addUid(quint64 value)
{
    return finishScalar(encodeUid(value));
}

quint64 BinaryPropertyListWriter::addNewUid(quint64 value)
{
    const quint64 begin = encodeUid(value);
    // The object is not entered in m_slots, so a later addUid with the same value does not find it
    // and makes a second object.
    m_objects.push_back({begin, quint64(m_scalars.size()) - begin, 0, 0});
    return m_objects.size() - 1;
}

quint64 BinaryPropertyListWriter::addData(const QByteArray& data)
{
    const quint64 begin = m_scalars.size();
    appendMarkerAndLength(m_scalars, markerData, quint64(data.size()));
    m_scalars.append(data.constData(), size_t(data.size()));
    return finishScalar(begin);
}

// The container whose children are the references from `pendingBegin` to
// the end of m_pending, which it takes off.
quint64 BinaryPropertyListWriter::finishContainer(uchar type, size_t pendingBegin)
{
    // One more than the tallest child. Scalars have height 0, so an empty container or one holding
    // only scalars has height 1.
    quint16 height = 0;
    for (size_t i = pendingBegin; i < m_pending.size(); ++i)
        height = std::max(height, m_objects[m_pending[i]].height);
    const quint64 begin = m_refs.size();
    // Only the tail from pendingBegin moves, so the references collected for the enclosing
    // containers stay in place below it.
    m_refs.insert(m_refs.end(), m_pending.begin() + qptrdiff(pendingBegin), m_pending.end());
    m_pending.resize(pendingBegin);
    return finish({begin, quint64(m_refs.size()) - begin, type, quint16(height + 1)});
}

quint64 BinaryPropertyListWriter::closeArray(std::size_t mark)
{
    return finishContainer(markerArray, mark);
}

quint64 BinaryPropertyListWriter::closeDictionary(std::size_t mark)
{
    // Checks only that keys and values could pair up; putting all keys before all values is up to
    // the caller.
    Q_ASSERT((m_pending.size() - mark) % 2 == 0);
    return finishContainer(markerDict, mark);
}

// Where the elements of a list or map held as such live, when another
// list or map shares them and the writer may meet them again. Empty
// containers, converted ones (string lists, hashes) and those whose
// elements nothing else holds are not worth remembering.
std::optional<BinaryPropertyListWriter::Storage>
BinaryPropertyListWriter::sharedStorageOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList) {
        // Taken by reference on purpose: a copy would itself share the elements, and isDetached()
        // would then be false for every list.
        const QVariantList& list = held<QVariantList>(value);
        if (!list.isEmpty() && !list.isDetached())
            return Storage{list.constData(), list.size()};
    } else if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap& map = held<QVariantMap>(value);
        // A map has no element array to point at, so the address of its first value stands for its
        // storage.
        if (!map.isEmpty() && !map.isDetached())
            return Storage{&map.cbegin().value(), map.size()};
    }
    return std::nullopt;
}

bool BinaryPropertyListWriter::addContainer(const QVariant& value, bool array, int depth,
                                            quint64& index)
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
    // Children found so far wait on m_pending above this mark. Nested containers push above them
    // and take their own off again before they return.
    const size_t pending = m_pending.size();
    if (array) {
        const QVariantList list = plistArray(value);
        for (const QVariant& item : list) {
            quint64 child = 0;
            if (!add(item, depth + 1, child))
                return false;
            // Pushed only after add() has returned, because a nested container uses the end of
            // m_pending while it is being written.
            m_pending.push_back(child);
        }
        index = finishContainer(markerArray, pending);
    } else {
        // The references to the keys, then to the values.
        const QVariantMap map = plistDictionary(value);
        // QVariantMap iterates in key order, so equal dictionaries give equal reference lists
        // however they were filled. The second loop walks in the same order, which pairs the nth
        // value with the nth key.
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
    // Remembered only once complete, so that a later hit always has a finished object and its
    // height.
    if (storage)
        m_written.emplace(*storage, index);
    return true;
}

// Sets index only on success. Only containers pass depth on, as scalars add no nesting.
bool BinaryPropertyListWriter::add(const QVariant& value, int depth, quint64& index)
{
    const PlistValueKind kind = plistValueKind(value);
    switch (kind) {
    case PlistValueKind::Boolean:
        index = addBoolean(value.toBool());
        return true;
    case PlistValueKind::SignedInteger:
        index = addSigned(value.toLongLong());
        return true;
    case PlistValueKind::UnsignedInteger:
        index = addUnsigned(value.toULongLong());
        return true;
    case PlistValueKind::Float:
        index = addFloat(value.toFloat());
        return true;
    case PlistValueKind::Double:
        index = addDouble(value.toDouble());
        return true;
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
        // Seconds since the start of 2001 as a double, with milliseconds as the fraction: one and
        // a half seconds after that moment gives 1.5, and earlier dates are negative.
        const double seconds = double(date.toMSecsSinceEpoch() - epochOffsetMs) / 1000.0;
        quint64 bits;
        std::memcpy(&bits, &seconds, 8);
        index = addFixed(markerDate, bits, 8);
        return true;
    }
    case PlistValueKind::Array:
    case PlistValueKind::Dictionary:
        return addContainer(value, kind == PlistValueKind::Array, depth, index);
    case PlistValueKind::Uid:
        index = addUid(value.value<PlistUid>().value);
        return true;
    case PlistValueKind::Unsupported:
        break;
    }
    return fail(plistUnsupportedValueError(value));
}

namespace {

quint64 entryCount(quint64 length, uchar container)
{
    // A dictionary's length counts keys and values, but the file states the number of pairs: 6
    // references are 3 entries.
    return container == markerDict ? length / 2 : length;
}

} // namespace

// The objects go out in the reverse of the order they were made in, so
// that the top object comes first and every container before its
// children, as readers commonly expect.
QByteArray BinaryPropertyListWriter::assemble(quint64 top) const
{
    const quint64 count = m_objects.size();
    // With 5 objects, the first one made gets number 4 and the last one number 0. Every object
    // number written to the file has to pass through this.
    const auto number = [count](quint64 made) { return count - 1 - made; };
    // The largest reference is count - 1, so 256 objects still fit one-byte references and 257
    // need two.
    const int refSize = byteCount(count - 1);
    const auto objectSize = [&](const Object& o) {
        return o.container ? markerAndLengthSize(entryCount(o.length, o.container)) +
                                 o.length * quint64(refSize)
                           : o.length;
    };
    // The sizes first, for where the offset table goes and how wide its entries are; the
    // offsets are then written beside the objects, not kept in a table of their own.
    quint64 pos = headerSize;
    // The table holds only where objects start, so the last start decides the entry width. If the
    // last object starts at 250 and ends at 270, one byte is still enough.
    quint64 lastOffset = pos;
    for (quint64 n = 0; n < count; ++n) {
        lastOffset = pos;
        pos += objectSize(m_objects[number(n)]);
    }
    const quint64 tableOffset = pos;
    const int offsetSize = byteCount(lastOffset);
    const quint64 total = tableOffset + count * quint64(offsetSize) + trailerSize;

    // The memory is not initialised, so the steps below must write every byte of it.
    QByteArray bytes(qsizetype(total), Qt::Uninitialized);
    char* const start = bytes.data();
    char* out = start;
    std::memcpy(out, "bplist00", 8);
    out += 8;
    char* offsetOut = start + tableOffset;
    // Two positions advance together: out through the objects and offsetOut through the offset
    // table behind them.
    for (quint64 n = 0; n < count; ++n) {
        offsetOut = putBigEndian(offsetOut, quint64(out - start), offsetSize);
        const Object& o = m_objects[number(n)];
        if (!o.container) {
            // Scalars were encoded in their final form when they were added and are copied as they
            // are.
            std::memcpy(out, m_scalars.data() + o.begin, o.length);
            out += o.length;
            continue;
        }
        out = putMarkerAndLength(out, o.container, entryCount(o.length, o.container));
        // References are stored as numbers in order of making and are turned into file numbers
        // only here, where the count is final.
        for (quint64 r = o.begin; r < o.begin + o.length; ++r)
            out = putBigEndian(out, number(m_refs[r]), refSize);
    }
    // Holds only if the size pass and this pass agree on every object.
    Q_ASSERT(out == start + tableOffset);
    // offsetOut has reached the end of the table, where the trailer begins.
    out = offsetOut;
    // The trailer is 6 zero bytes, 2 widths and three 8-byte numbers, which makes the 32 of
    // trailerSize.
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

} // namespace pf
