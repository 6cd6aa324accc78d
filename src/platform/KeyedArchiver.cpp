/*
 * Turns encode calls into flat tables and then writes those tables as one property list. Each call
 * makes a small Field: plain values sit in it directly, while objects, arrays and other values
 * first get an entry in m_entries, whose position is the UID the Field then holds. Fields collect
 * in the innermost open container, or in m_top at the root level, and move to m_fields as one
 * sorted run when their dictionary is complete. finishEncoding runs last: it fills in the
 * conditional references, sorts the top level and writes the tables, directly for the binary form
 * or through a QVariant tree for XML. An error on the way lets encoding go on but leaves the
 * result empty.
 */
#include "platform/KeyedArchiver.h"

#include "platform/BinaryPropertyListWriter.h"
#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiveFormat.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>
#include <QLocale>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace pf {

namespace ka = keyed_archive;

namespace {

// A conditional reference not yet resolved is stored as this UID, counting down
// from the top of the range, until finishEncoding replaces it.
constexpr quint64 unresolvedBase = std::numeric_limits<quint64>::max();

// Red, green, blue and alpha in that order, separated by single spaces. Channels 1, 0.5, 0 and 1
// give "1 0.5 0 1".
QByteArray colorText(const Color& color)
{
    QByteArray text;
    for (double channel : {color.redComponent(), color.greenComponent(), color.blueComponent(),
                           color.alphaComponent()}) {
        // A formatted number is never empty, so the text is empty before the first channel only
        // and no space leads or trails.
        if (!text.isEmpty())
            text += ' ';
        text += QByteArray::number(channel, 'g', QLocale::FloatingPointShortest);
    }
    return text;
}

// Packs each range into 16 bytes and sets count to the number of ranges, so the data is always 16
// * count bytes long. An empty set gives empty data and a count of 0.
QByteArray rangeData(const IndexSet& set, qint64& count)
{
    QByteArray data;
    data.reserve(qsizetype(16 * set.ranges().size()));
    for (const auto& [first, end] : set.ranges()) {
        char pair[16];
        qToLittleEndian<quint64>(first, pair);
        // The range is half open and the length is stored instead of its end: first 3 and end 7
        // become the pair 3, 4.
        qToLittleEndian<quint64>(end - first, pair + 8);
        data.append(pair, sizeof pair);
    }
    count = qint64(set.ranges().size());
    return data;
}

// The XML form has no UID type: each becomes {"CF$UID": n}.
QVariant withXmlUids(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<PlistUid>())
        return QVariantMap{{ka::xmlUidKey(), qint64(value.value<PlistUid>().value)}};
    if (value.typeId() == QMetaType::QVariantList) {
        // The list is a copy, so changing its elements leaves the caller's value as it was. The
        // map below is treated the same way, and its keys are not touched.
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = withXmlUids(element);
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = withXmlUids(it.value());
        return map;
    }
    // Strings, numbers, data and string lists cannot hold a UID and pass through unchanged.
    return value;
}

} // namespace

// Takes UID 0 for the null string before anything else can be archived. The other methods rely on
// this when they return 0 for nil. The string is not entered in m_stringUids, so an encoded string
// with the same text gets a UID of its own and is not read as nil.
KeyedArchiver::KeyedArchiver()
{
    appendEntry({EntryKind::String, 0, 0});
    m_strings.push_back(ka::nullString());
}

KeyedArchiver::~KeyedArchiver() = default;

// Only the first message is kept, as later ones may just follow from it. The message must not be
// empty, because hasError() tests the text itself.
void KeyedArchiver::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

// Where the next field belongs. The reference holds only until another object is encoded, since
// uidForObject may grow m_containers, so callers fetch it after the value has its UID.
std::vector<KeyedArchiver::Field>& KeyedArchiver::currentContainer()
{
    return m_openContainers == 0 ? m_top : m_containers[m_openContainers - 1];
}

// The one way for a class's values into a container. The field comes without its key, which is
// filled in here, and a repeated key is simply appended: storeDictionary drops the earlier one
// later.
void KeyedArchiver::setValue(const QString& key, Field field)
{
    if (m_finished) {
        fail(QStringLiteral("encoding key \"%1\" after the archive was finished").arg(key));
        return;
    }
    field.key = keyIndex(key);
    currentContainer().push_back(field);
}

quint32 KeyedArchiver::keyIndex(const QString& key)
{
    // A literal's text has no header (nothing to mutate) and lives as long as the program.
    // Only QString::fromRawData makes such a string over other memory, and no key is made so.
    const bool literal = !key.data_ptr().isMutable() && !key.isEmpty();
    // The address alone does not identify a key, so the length must match too. A hit gives the
    // index of the stored form of the key and saves both building that form and hashing it; a miss
    // takes the slower way below and overwrites the record.
    if (literal) {
        const auto it = m_literalKeys.find(key.constData());
        if (it != m_literalKeys.end() && it->second.size == key.size())
            return it->second.index;
    }
    const quint32 index = formatKeyIndex(ka::storedKey(key));
    if (literal)
        m_literalKeys[key.constData()] = {key.size(), index};
    return index;
}

// Takes the key as it is, without the escaping that keyIndex applies, which is what the format's
// own keys need. Each text gets one index, so comparing two indexes is as good as comparing the
// texts.
quint32 KeyedArchiver::formatKeyIndex(const QString& key)
{
    const auto it = m_keyIndexes.constFind(key);
    if (it != m_keyIndexes.constEnd())
        return *it;
    const quint32 index = quint32(m_keys.size());
    m_keys.push_back(key);
    m_keyIndexes.insert(key, index);
    return index;
}

KeyedArchiver::Field KeyedArchiver::uidField(quint64 uid)
{
    Field field;
    field.kind = FieldKind::Uid;
    field.value.unsignedInteger = uid;
    return field;
}

// Lists lie one after another in m_uidLists, each led by its length, and the field holds the
// position of that length. UIDs 4 and 7 added when the table has 10 elements give 2, 4, 7 at
// positions 10 to 12, and the field holds 10.
KeyedArchiver::Field KeyedArchiver::uidListField(const std::vector<quint64>& uids)
{
    Field field;
    field.kind = FieldKind::UidList;
    field.value.unsignedInteger = m_uidLists.size();
    m_uidLists.push_back(uids.size());
    m_uidLists.append(uids.begin(), uids.end());
    return field;
}

KeyedArchiver::Field KeyedArchiver::textField(FieldKind kind, QStringList texts)
{
    Field field;
    field.kind = kind;
    field.value.unsignedInteger = m_texts.size();
    m_texts.push_back(std::move(texts));
    return field;
}

void KeyedArchiver::encodeBool(bool value, const QString& key)
{
    Field field;
    field.kind = FieldKind::Boolean;
    field.value.boolean = value;
    setValue(key, field);
}

void KeyedArchiver::encodeInt32(qint32 value, const QString& key)
{
    // Widened without loss, so both integer widths are stored as the same kind of field.
    encodeInt64(value, key);
}

void KeyedArchiver::encodeInt64(qint64 value, const QString& key)
{
    Field field;
    field.kind = FieldKind::Signed;
    field.value.integer = value;
    setValue(key, field);
}

void KeyedArchiver::encodeFloat(float value, const QString& key)
{
    Field field;
    field.kind = FieldKind::Float;
    field.value.single = value;
    setValue(key, field);
}

void KeyedArchiver::encodeDouble(double value, const QString& key)
{
    Field field;
    field.kind = FieldKind::Double;
    field.value.real = value;
    setValue(key, field);
}

void KeyedArchiver::encodeBytes(const QByteArray& bytes, const QString& key)
{
    // After the end, setValue is called just to record the error. Returning here keeps the tables
    // from growing behind an archive already written.
    if (m_finished) {
        setValue(key, {});
        return;
    }
    Field field;
    field.kind = FieldKind::Data;
    field.value.unsignedInteger = m_bytes.size();
    m_bytes.push_back(bytes);
    setValue(key, field);
}

void KeyedArchiver::encodeObject(const QVariant& value, const QString& key)
{
    if (m_finished) {
        setValue(key, {});
        return;
    }
    // The value is archived completely before setValue looks up the container, so nested objects
    // have opened and closed their own containers by then and the field lands in the caller's.
    setValue(key, uidField(uidForValue(value, key)));
}

// Writes a UID at once when it is known, and otherwise a placeholder. A null object is nil whether
// conditional or not, and needs no entry in m_conditionals.
void KeyedArchiver::encodeObjectReference(const std::shared_ptr<const Coding>& object,
                                          const QString& key, bool conditional)
{
    if (m_finished) {
        setValue(key, {});
        return;
    }
    if (!conditional || !object) {
        const quint64 uid = object ? uidForObject(object, key) : 0;
        setValue(key, uidField(uid));
        return;
    }
    const ObjectId id(object.get());
    // This also finds an object whose encoding is still under way, because its UID is recorded
    // before its contents. A child's conditional reference to its parent is therefore resolved
    // here.
    if (const auto it = m_objectUids.constFind(id.address()); it != m_objectUids.cend()) {
        setValue(key, uidField(*it));
        return;
    }
    // Kept alive so that its address stays its own until the end.
    m_retained.push_back(object);
    // m_containerUids has the UID of the object now being encoded at its end; -1 means the
    // reference belongs to the top level.
    const qint64 container = m_containerUids.empty() ? -1 : qint64(m_containerUids.back());
    m_conditionals.push_back({container, keyIndex(key), id});
    // The placeholder tells the position in m_conditionals: the third one, at index 2, is stored
    // as unresolvedBase - 2. resolveConditionals does the same sum to find its field.
    setValue(key, uidField(unresolvedBase - (m_conditionals.size() - 1)));
}

quint64 KeyedArchiver::appendEntry(Entry entry)
{
    m_entries.push_back(entry);
    return quint64(m_entries.size() - 1);
}

quint64 KeyedArchiver::appendScalar(Field field)
{
    m_fields.push_back(field);
    return appendEntry({EntryKind::Scalar, 0, quint64(m_fields.size() - 1)});
}

// Moves the finished fields to the end of m_fields as one unbroken run. This works because a
// dictionary is stored only after all its children are, so no other fields get in between.
KeyedArchiver::Entry KeyedArchiver::storeDictionary(std::vector<Field>& fields)
{
    // Most objects write their keys in the same order each time; sort only when needed.
    const auto byKey = [this](const Field& a, const Field& b) {
        return a.key != b.key && m_keys[a.key] < m_keys[b.key];
    };
    // The sort must be stable, as the loop below takes the last of equal keys to be the latest.
    // Encoding b=1, a=2, b=3 sorts to a=2, b=1, b=3 and is stored as a=2, b=3.
    if (!std::is_sorted(fields.begin(), fields.end(), byKey))
        std::stable_sort(fields.begin(), fields.end(), byKey);
    const quint64 first = m_fields.size();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A later encode under the same key replaces the earlier one.
        if (i + 1 < fields.size() && fields[i + 1].key == fields[i].key)
            continue;
        m_fields.push_back(fields[i]);
    }
    fields.clear();
    return {EntryKind::Dictionary, quint32(m_fields.size() - first), first};
}

quint64 KeyedArchiver::uidForString(const QString& string)
{
    // One look-up for a string seen or not: UID 0 is "$null" and never a string's here.
    quint64& uid = m_stringUids[string];
    if (uid == 0) {
        m_strings.push_back(string);
        uid = appendEntry({EntryKind::String, 0, quint64(m_strings.size() - 1)});
    }
    return uid;
}

// Records are found by name alone: the hierarchy given with the first object of a class is the one
// stored, and later ones are ignored.
quint64 KeyedArchiver::uidForClass(const QString& className, const QStringList& hierarchy)
{
    const auto it = m_classUids.constFind(className);
    if (it != m_classUids.constEnd())
        return *it;
    QStringList classes = hierarchy;
    // The list must start with the class itself. Name "B" with the hierarchy "A", "Root" becomes
    // "B", "A", "Root"; a hierarchy already starting with "B" is kept as it is.
    if (classes.isEmpty() || classes.first() != className)
        classes.prepend(className);
    // A local vector and not m_classed, because appendClassed calls this while m_classed is
    // already filled with the value's own fields.
    std::vector<Field> record;
    record.push_back(textField(FieldKind::String, {className}));
    record.back().key = formatKeyIndex(ka::classNameKey());
    record.push_back(textField(FieldKind::StringList, std::move(classes)));
    record.back().key = formatKeyIndex(ka::classesKey());
    const quint64 uid = appendEntry(storeDictionary(record));
    m_classUids.insert(className, uid);
    return uid;
}

quint64 KeyedArchiver::appendClassed(std::vector<Field>& content, const QString& className)
{
    // The class record is made once; the look-up comes first, so that no list of class names
    // is made for each value.
    const auto known = m_classUids.constFind(className);
    const quint64 classUid = known != m_classUids.constEnd()
                                 ? *known
                                 : uidForClass(className, {className, ka::rootClass()});
    // Its place in the vector does not matter, since storeDictionary sorts the fields by key.
    content.push_back(uidField(classUid));
    content.back().key = formatKeyIndex(ka::classKey());
    return appendEntry(storeDictionary(content));
}

// Each call that returns true must be matched by one --m_depth. On false nothing was counted, so
// the caller returns nil without decrementing. Objects, arrays and dictionaries share the one
// counter, which also bounds the recursion.
bool KeyedArchiver::enterNesting(const QString& key)
{
    if (m_depth >= maxDepth) {
        fail(QStringLiteral("key \"%1\": values nested deeper than %2").arg(key).arg(maxDepth));
        return false;
    }
    ++m_depth;
    return true;
}

// The key is only passed on for error messages, so a failure deep inside names the key of the
// encode call it came from.
quint64 KeyedArchiver::appendArray(const QVariantList& list, const QString& key)
{
    if (!enterNesting(key))
        return 0;
    std::vector<quint64> uids;
    uids.reserve(std::size_t(list.size()));
    for (const QVariant& element : list)
        uids.push_back(uidForValue(element, key));
    --m_depth;
    // m_classed may be filled only now: an element that is itself an array, date or color uses the
    // same vector and empties it again.
    std::vector<Field>& content = m_classed;
    content.push_back(uidListField(uids));
    content.back().key = formatKeyIndex(ka::objectsOfContainerKey());
    return appendClassed(content, ka::arrayClass());
}

// Builds two lists of equal length in which the same position holds a key and its value. The keys
// are archived as ordinary strings, so they share UIDs with equal strings elsewhere and are not
// escaped.
quint64 KeyedArchiver::appendDictionary(const QVariantMap& map, const QString& key)
{
    if (!enterNesting(key))
        return 0;
    std::vector<quint64> keys;
    std::vector<quint64> objects;
    keys.reserve(std::size_t(map.size()));
    objects.reserve(std::size_t(map.size()));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        keys.push_back(uidForString(it.key()));
        objects.push_back(uidForValue(it.value(), key));
    }
    --m_depth;
    std::vector<Field>& content = m_classed;
    content.push_back(uidListField(keys));
    content.back().key = formatKeyIndex(ka::keysKey());
    content.push_back(uidListField(objects));
    content.back().key = formatKeyIndex(ka::objectsOfContainerKey());
    return appendClassed(content, ka::dictionaryClass());
}

// Gives any value an entry and returns its UID, or 0 for nil and for failures. Strings and Coding
// objects already archived are found again; numbers, data, arrays, dates and the other values get
// a new entry each time, even when equal.
quint64 KeyedArchiver::uidForValue(const QVariant& value, const QString& key)
{
    Field scalar;
    switch (plistValueKind(value)) {
    case PlistValueKind::Boolean:
        scalar.kind = FieldKind::Boolean;
        scalar.value.boolean = value.toBool();
        return appendScalar(scalar);
    case PlistValueKind::Float:
        scalar.kind = FieldKind::Float;
        scalar.value.single = value.toFloat();
        return appendScalar(scalar);
    case PlistValueKind::Double:
        scalar.kind = FieldKind::Double;
        scalar.value.real = value.toDouble();
        return appendScalar(scalar);
    case PlistValueKind::Data:
        scalar.kind = FieldKind::Data;
        // The index is read before the push, so it is the position the bytes are about to take.
        scalar.value.unsignedInteger = m_bytes.size();
        m_bytes.push_back(value.toByteArray());
        return appendScalar(scalar);
    case PlistValueKind::SignedInteger:
        scalar.kind = FieldKind::Signed;
        scalar.value.integer = value.toLongLong();
        return appendScalar(scalar);
    case PlistValueKind::UnsignedInteger:
        scalar.kind = FieldKind::Unsigned;
        scalar.value.unsignedInteger = value.toULongLong();
        return appendScalar(scalar);
    case PlistValueKind::String:
        return uidForString(value.toString());
    case PlistValueKind::Array:
        return appendArray(plistArray(value), key);
    case PlistValueKind::Dictionary:
        return appendDictionary(plistDictionary(value), key);
    case PlistValueKind::Date: {
        const QDateTime time = value.toDateTime();
        // An invalid date becomes nil without an error.
        if (!time.isValid())
            return 0;
        Field seconds;
        seconds.key = formatKeyIndex(ka::timeKey());
        seconds.kind = FieldKind::Double;
        // Milliseconds are kept as a fraction: a time 1500 ms after the reference date is stored
        // as 1.5, and earlier times are negative.
        seconds.value.real =
            double(time.toMSecsSinceEpoch() - ka::referenceDateMSecsSinceEpoch) / 1000.0;
        m_classed.push_back(seconds);
        return appendClassed(m_classed, ka::dateClass());
    }
    // Not decided by the kind: these go on to the checks by type below.
    case PlistValueKind::Uid:
    case PlistValueKind::Unsupported:
        break;
    }
    // Both are ordinary ways to say nil, so they must be caught before the error at the end.
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return 0;
    if (value.typeId() == qMetaTypeId<Color>()) {
        std::vector<Field>& content = m_classed;
        content.assign(2, Field());
        content[0].key = formatKeyIndex(ka::colorSpaceKey());
        content[0].kind = FieldKind::Signed;
        content[0].value.integer = ka::calibratedRgbSpace;
        content[1].key = formatKeyIndex(ka::rgbKey());
        content[1].kind = FieldKind::Data;
        content[1].value.unsignedInteger = m_bytes.size();
        m_bytes.push_back(colorText(value.value<Color>()));
        return appendClassed(content, ka::colorClass());
    }
    if (value.typeId() == qMetaTypeId<IndexSet>()) {
        std::vector<Field>& content = m_classed;
        // Exactly two fields, set by position; appendClassed adds the class as the third.
        content.assign(2, Field());
        content[0].key = formatKeyIndex(ka::rangeCountKey());
        content[0].kind = FieldKind::Signed;
        content[1].key = formatKeyIndex(ka::rangeDataKey());
        content[1].kind = FieldKind::Data;
        content[1].value.unsignedInteger = m_bytes.size();
        // rangeData writes the count straight into the first field, so the count and the data come
        // from the same pass.
        m_bytes.push_back(rangeData(value.value<IndexSet>(), content[0].value.integer));
        return appendClassed(content, ka::indexSetClass());
    }
    if (value.typeId() == qMetaTypeId<ObjectPointer>()) {
        const ObjectPointer pointer = value.value<ObjectPointer>();
        if (!pointer)
            return 0;
        // The pointer can hold an object that does not implement Coding, which only the cast at
        // run time can tell.
        if (const auto object = std::dynamic_pointer_cast<const Coding>(pointer))
            return uidForObject(object, key);
        fail(QStringLiteral("key \"%1\": the object is not a Coding object").arg(key));
        return 0;
    }
    if (const auto object = objectFromVariant<Coding>(value))
        return uidForObject(object, key);
    fail(QStringLiteral("key \"%1\": a value of type %2 cannot be archived")
             .arg(key, QString::fromLatin1(value.typeName())));
    return 0;
}

// Archives an object and everything it refers to, or returns the UID it already has. The object's
// own encode calls come back into this archiver and fill the container opened here.
quint64 KeyedArchiver::uidForObject(const std::shared_ptr<const Coding>& object, const QString& key)
{
    const ObjectId id(object.get());
    // Looked up before the nesting is counted, so a reference to a known object is allowed even at
    // the greatest depth. This is also what ends the recursion in a cycle: if A holds B and B
    // holds A, the inner A returns here.
    if (const auto it = m_objectUids.constFind(id.address()); it != m_objectUids.cend())
        return *it;
    if (!enterNesting(key))
        return 0;
    // The UID is taken before the contents are encoded, so that the object and
    // its children can refer back to it.
    const quint64 uid = appendEntry({});
    m_objectUids.insert(id.address(), uid);
    m_retained.push_back(object);

    // A container left from an earlier object at this depth is used again; it is empty because
    // storeDictionary cleared it.
    if (m_openContainers == m_containers.size())
        m_containers.emplace_back();
    ++m_openContainers;
    // Kept in step with the open containers, so that a conditional reference made inside
    // encodeWithCoder knows which entry it belongs to.
    m_containerUids.push_back(uid);
    object->encodeWithCoder(*this);
    m_containerUids.pop_back();

    const QString className = object->classNameForCoder();
    const auto known = m_classUids.constFind(className);
    const quint64 classUid = known != m_classUids.constEnd()
                                 ? *known
                                 : uidForClass(className, object->classHierarchyForCoder());
    // Fetched again: encoding the children may have moved the containers.
    std::vector<Field>& content = m_containers[m_openContainers - 1];
    content.push_back(uidField(classUid));
    content.back().key = formatKeyIndex(ka::classKey());
    // Fills the entry reserved above. Until now it was pending, though its UID may already be in
    // use by the children.
    m_entries[std::size_t(uid)] = storeDictionary(content);
    --m_openContainers;
    --m_depth;
    return uid;
}

// Must wait until nothing more can be encoded, since an unconditional encode may come after the
// conditional one. An object that never got a UID resolves to 0, which is nil.
void KeyedArchiver::resolveConditionals()
{
    for (std::size_t i = 0; i < m_conditionals.size(); ++i) {
        const Conditional& conditional = m_conditionals[i];
        const quint64 uid = m_objectUids.value(conditional.object.address(), 0);
        // A later encode under the same key has replaced the reference.
        const auto patch = [&](Field& field) {
            if (field.key == conditional.key && field.kind == FieldKind::Uid &&
                field.value.unsignedInteger == unresolvedBase - i)
                field.value.unsignedInteger = uid;
        };
        // The top level is still in m_top here, as finishEncoding sorts it afterwards; an object's
        // fields are already in m_fields.
        if (conditional.container < 0) {
            for (Field& field : m_top)
                patch(field);
            continue;
        }
        const Entry& entry = m_entries[std::size_t(conditional.container)];
        if (entry.kind != EntryKind::Dictionary)
            continue;
        for (quint64 f = entry.first; f < entry.first + entry.count; ++f)
            patch(m_fields[std::size_t(f)]);
    }
    m_conditionals.clear();
}

// The stored field as a value for the XML form. For data, texts and UID lists the number in the
// field is a position in the matching table.
QVariant KeyedArchiver::fieldVariant(const Field& field) const
{
    const std::size_t index = std::size_t(field.value.unsignedInteger);
    switch (field.kind) {
    case FieldKind::Boolean:
        return field.value.boolean;
    case FieldKind::Signed:
        return field.value.integer;
    case FieldKind::Unsigned:
        return field.value.unsignedInteger;
    case FieldKind::Float:
        return field.value.single;
    case FieldKind::Double:
        return field.value.real;
    case FieldKind::Data:
        return m_bytes[index];
    case FieldKind::Uid:
        return QVariant::fromValue(PlistUid{field.value.unsignedInteger});
    case FieldKind::UidList: {
        QVariantList uids;
        for (quint64 n = 0; n < m_uidLists[index]; ++n)
            uids.append(QVariant::fromValue(PlistUid{m_uidLists[index + 1 + n]}));
        return uids;
    }
    case FieldKind::String:
        return m_texts[index].first();
    case FieldKind::StringList:
        return m_texts[index];
    }
    return {};
}

QVariantMap KeyedArchiver::dictionaryVariant(const Field* begin, const Field* end) const
{
    QVariantMap map;
    for (const Field* field = begin; field != end; ++field)
        map.insert(m_keys[field->key], fieldVariant(*field));
    return map;
}

// The archive as a QVariant tree, for the XML form.
QVariant KeyedArchiver::archiveVariant() const
{
    QVariantList objects;
    objects.reserve(qsizetype(m_entries.size()));
    // An element's position is its UID, so each case appends one element, in the order of the
    // table.
    for (const Entry& entry : m_entries) {
        switch (entry.kind) {
        case EntryKind::Pending:
            objects.append(QVariant());
            break;
        case EntryKind::String:
            objects.append(m_strings[std::size_t(entry.first)]);
            break;
        case EntryKind::Scalar:
            objects.append(fieldVariant(m_fields[std::size_t(entry.first)]));
            break;
        case EntryKind::Dictionary: {
            const Field* first = m_fields.data() + entry.first;
            objects.append(dictionaryVariant(first, first + entry.count));
            break;
        }
        }
    }
    return QVariantMap{{ka::archiverKey(), ka::archiverName()},
                       {ka::versionKey(), ka::version},
                       {ka::topKey(), dictionaryVariant(m_top.data(), m_top.data() + m_top.size())},
                       {ka::objectsKey(), objects}};
}

// The same property list as archiveVariant() written in the binary form, object
// by object in the order the general writer would take: the keys of a
// dictionary, then its values, each container after its children.
QByteArray KeyedArchiver::writeBinary()
{
    BinaryPropertyListWriter writer;
    writer.reserve(m_entries.size() + m_fields.size() + 8, 16 * m_fields.size(),
                   2 * m_fields.size() + m_entries.size() + m_uidLists.size() + 8);
    // Each UID and each key is looked up in the writer's table of values once
    // (UIDs not at all: only this writer adds them); later uses take the
    // object from here.
    constexpr quint64 none = std::numeric_limits<quint64>::max();
    // One slot for each entry, filled at the first use: a UID that ten fields refer to is added to
    // the writer once.
    std::vector<quint64> uidObjects(m_entries.size(), none);
    const auto uidObject = [&](quint64 uid) {
        if (uid >= uidObjects.size())
            return writer.addUid(uid);
        quint64& object = uidObjects[std::size_t(uid)];
        if (object == none)
            object = writer.addNewUid(uid);
        return object;
    };
    std::vector<quint64> keyObjects(m_keys.size(), none);
    const auto keyObject = [&](quint32 key) {
        quint64& object = keyObjects[key];
        if (object == none)
            object = writer.addString(m_keys[key]);
        return object;
    };
    const auto writeField = [&](const Field& field) -> quint64 {
        const std::size_t index = std::size_t(field.value.unsignedInteger);
        switch (field.kind) {
        case FieldKind::Boolean:
            return writer.addBoolean(field.value.boolean);
        case FieldKind::Signed:
            return writer.addSigned(field.value.integer);
        case FieldKind::Unsigned:
            return writer.addUnsigned(field.value.unsignedInteger);
        case FieldKind::Float:
            return writer.addFloat(field.value.single);
        case FieldKind::Double:
            return writer.addDouble(field.value.real);
        case FieldKind::Data:
            return writer.addData(m_bytes[index]);
        case FieldKind::Uid:
            return uidObject(field.value.unsignedInteger);
        case FieldKind::UidList: {
            const std::size_t mark = writer.openContainer();
            for (quint64 n = 0; n < m_uidLists[index]; ++n)
                writer.appendChild(uidObject(m_uidLists[index + 1 + std::size_t(n)]));
            return writer.closeArray(mark);
        }
        case FieldKind::String:
            return writer.addString(m_texts[index].first());
        case FieldKind::StringList: {
            const std::size_t mark = writer.openContainer();
            for (const QString& text : m_texts[index])
                writer.appendChild(writer.addString(text));
            return writer.closeArray(mark);
        }
        }
        return 0;
    };
    // All keys come first, then all values in the same order, so fields a=1 and b=2 give the
    // children a, b, 1, 2. A container opened for a value is closed before its result is appended
    // to this one.
    const auto writeDictionary = [&](const Field* begin, const Field* end) {
        const std::size_t mark = writer.openContainer();
        for (const Field* field = begin; field != end; ++field)
            writer.appendChild(keyObject(field->key));
        for (const Field* field = begin; field != end; ++field)
            writer.appendChild(writeField(*field));
        return writer.closeDictionary(mark);
    };

    // The root follows the same layout by hand: four keys, then their four values. A change to the
    // order of one group needs the same change in the other.
    const std::size_t root = writer.openContainer();
    for (const QString& key : {ka::archiverKey(), ka::objectsKey(), ka::topKey(), ka::versionKey()})
        writer.appendChild(writer.addString(key));
    writer.appendChild(writer.addString(ka::archiverName()));
    const std::size_t objects = writer.openContainer();
    for (const Entry& entry : m_entries) {
        switch (entry.kind) {
        case EntryKind::Pending: // only after an error, which is reported before this
            break;
        case EntryKind::String:
            writer.appendChild(writer.addString(m_strings[std::size_t(entry.first)]));
            break;
        case EntryKind::Scalar:
            writer.appendChild(writeField(m_fields[std::size_t(entry.first)]));
            break;
        case EntryKind::Dictionary: {
            const Field* first = m_fields.data() + entry.first;
            writer.appendChild(writeDictionary(first, first + entry.count));
            break;
        }
        }
    }
    writer.appendChild(writer.closeArray(objects));
    writer.appendChild(writeDictionary(m_top.data(), m_top.data() + m_top.size()));
    writer.appendChild(writer.addSigned(ka::version));
    return writer.assemble(writer.closeDictionary(root));
}

QByteArray KeyedArchiver::finishEncoding(PropertyListFormat format)
{
    if (m_finished) {
        fail(QStringLiteral("the archive was already finished"));
        return {};
    }
    // True when an object calls this from its own encodeWithCoder. The archive is not marked
    // finished, but the recorded error makes the later call at the root level return empty data
    // too.
    if (m_openContainers != 0) {
        fail(QStringLiteral("finishEncoding called while an object is being encoded"));
        return {};
    }
    // Set before the remaining checks, so a call that fails from here on cannot be repeated, not
    // even with another format.
    m_finished = true;
    if (format == PropertyListFormat::OpenStep)
        fail(QStringLiteral("a keyed archive is written in the binary or the XML form"));
    if (hasError())
        return {};
    // Must come before writing, or the placeholders would be written as if they were UIDs.
    resolveConditionals();
    {
        // The top level's keys in the order of a dictionary, as each object's are.
        std::vector<Field> top = std::move(m_top);
        // Borrows the end of m_fields to sort the top level and drop repeated keys, then copies
        // the run back to m_top and cuts m_fields to its former length. The ranges held by the
        // entries all lie before it and stay valid.
        const Entry sorted = storeDictionary(top);
        m_top.assign(std::make_move_iterator(m_fields.begin() + qptrdiff(sorted.first)),
                     std::make_move_iterator(m_fields.end()));
        m_fields.resize(std::size_t(sorted.first));
    }
    if (format == PropertyListFormat::Binary)
        return writeBinary();
    QString error;
    QByteArray bytes = PropertyList::write(withXmlUids(archiveVariant()), format, error);
    // Empty output counts as a failure even when no message came with it, so the caller can rely
    // on hasError().
    if (!error.isEmpty() || bytes.isEmpty()) {
        fail(QStringLiteral("the archive could not be written: %1").arg(error));
        return {};
    }
    return bytes;
}

} // namespace pf
