#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pf {

// Writes the binary form "bplist00" (BinaryPropertyList documents it), either
// from a whole QVariant value (write) or value by value from a caller that
// holds its data in its own form and would otherwise build a QVariant tree
// only to have it walked once (the keyed archiver).
//
// Value by value, objects are made bottom-up: each add answers the object's
// number; a container is opened, its children's numbers appended (for a
// dictionary: all the keys, then all the values, in the same order) and then
// closed, which answers its own number. Containers nest: an open container's
// children may be containers opened and closed in turn. assemble() then lays
// out the file with the given object at the top.
//
// The writer stores each distinct value once. Objects are made bottom-up, the
// children of a container before it, so that a container's references are
// known when it is finished: equal containers then have equal reference lists,
// and one hash table keyed by the encoded bytes (scalars) or the reference
// list (containers) finds them, as it finds equal scalars. A list or map met
// again through a shared copy (the reader shares every object referred to more
// than once) is recognised by where its elements live and not walked again,
// so writing takes time in proportion to the distinct containers, not to what
// the references expand to.
class BinaryPropertyListWriter {
public:
    QByteArray write(const QVariant& value, QString& error);

    quint64 addBoolean(bool value);
    quint64 addSigned(qint64 value);
    quint64 addUnsigned(quint64 value);
    quint64 addFloat(float value);
    quint64 addDouble(double value);
    quint64 addString(const QString& value);
    quint64 addData(const QByteArray& value);
    quint64 addUid(quint64 value);
    // A UID value met for the first time, from a caller that adds every UID
    // through here once and remembers the answer: stored without looking for
    // an equal object, which then takes no look-up in a table as large as the
    // whole file.
    quint64 addNewUid(quint64 value);

    // The mark to close the container with.
    std::size_t openContainer() const { return m_pending.size(); }
    void appendChild(quint64 object) { m_pending.push_back(object); }
    quint64 closeArray(std::size_t mark);
    quint64 closeDictionary(std::size_t mark);

    // Room for about this many objects, bytes of scalars and references, so
    // that a large write does not copy its tables as they grow. The table that
    // finds equal values grows with what is stored in it instead: most objects
    // of a keyed archive are UIDs added as new, and a table sized for them all
    // would be memory touched for nothing.
    void reserve(quint64 objects, quint64 scalarBytes, quint64 references);

    QByteArray assemble(quint64 top) const;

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
        std::size_t operator()(const Storage& s) const noexcept;
    };

    // The hash beside the object index, so that a probe reads one place; the
    // table is what the writer touches most at random, so a slot is kept to
    // eight bytes. Objects past the first 2^32 - 1 (far beyond what memory
    // holds) are stored without looking for an equal one.
    struct Slot {
        quint32 object = 0; // index + 1; 0 for a free slot
        quint32 hash = 0;
    };
    static constexpr quint64 maxTableObjects = 0xFFFFFFFFu;

    bool fail(const QString& message);
    const char* bytesOf(const Object& o) const;
    void growTable();
    quint64 finish(const Object& candidate);
    quint64 finishScalar(quint64 begin);
    quint64 addFixed(uchar marker, quint64 bits, int size);
    quint64 encodeUid(quint64 value);
    quint64 finishContainer(uchar type, std::size_t pendingBegin);
    static std::optional<Storage> sharedStorageOf(const QVariant& value);
    bool addContainer(const QVariant& value, bool array, int depth, quint64& index);
    bool add(const QVariant& value, int depth, quint64& index);

    std::string m_scalars;
    std::vector<Object> m_objects;
    std::vector<quint64> m_refs;
    // The children of the containers being written, innermost last.
    std::vector<quint64> m_pending;
    std::vector<Slot> m_slots;
    quint64 m_used = 0;
    // Lists and maps written so far, by where their elements live.
    std::unordered_map<Storage, quint64, StorageHash> m_written;
    QString m_error;
};

} // namespace pf
