/*
 * Turns the object table of a keyed archive back into values and object graphs, on demand, as
 * callers ask for keys. open() checks the outer dictionary, takes the table and puts the top-level
 * entry on m_containers, whose last element is where keyed lookups search. decodeObject() resolves
 * a reference through decodeUid(), which keeps finished entries by table index, and decodeEntry()
 * picks a builder by the entry's class. For a Coding object, decodeCodingObject() pushes its entry
 * and calls initWithCoder(), which uses the decode methods again, so decoding recurses. The first
 * error stays in m_error and stops further decoding.
 */
#include "platform/KeyedUnarchiver.h"

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiveFormat.h"
#include "platform/PlistNumberKinds.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace pf {

namespace ka = keyed_archive;

namespace {

// For error messages: what kind of value was found.
QString describe(const QVariant& value)
{
    const int type = value.typeId();
    // Tested before the number kinds, so that a boolean is reported as one and not as a number.
    if (type == QMetaType::Bool)
        return QStringLiteral("a boolean");
    if (isPlistInteger(value) || isPlistReal(value))
        return QStringLiteral("a number");
    switch (type) {
    case QMetaType::UnknownType:
        return QStringLiteral("nil");
    case QMetaType::QString:
        return QStringLiteral("a string");
    case QMetaType::QByteArray:
        return QStringLiteral("data");
    case QMetaType::QDateTime:
        return QStringLiteral("a date");
    case QMetaType::QVariantList:
        return QStringLiteral("an array");
    case QMetaType::QVariantMap:
        return QStringLiteral("a dictionary");
    default:
        break;
    }
    // Ids of registered types are assigned at run time, so they cannot be case labels in the
    // switch above.
    if (type == qMetaTypeId<PlistUid>())
        return QStringLiteral("an object reference");
    if (type == qMetaTypeId<Color>())
        return QStringLiteral("a colour");
    if (type == qMetaTypeId<IndexSet>())
        return QStringLiteral("an index set");
    if (const auto object = objectFromVariant<Coding>(value))
        return QStringLiteral("an object of class %1").arg(object->classNameForCoder());
    return QStringLiteral("a value of type %1").arg(QString::fromLatin1(value.typeName()));
}

QString keyError(const QString& key, const QString& message)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the key is not taken
    // for the message's place.
    return QStringLiteral("key \"%1\": %2").arg(key, message);
}

std::optional<Color> colorFromText(const QByteArray& text)
{
    // Splitting at every single space keeps empty parts, so "1 0  0 1" with its double space gives
    // five parts and is refused.
    const QList<QByteArray> parts = text.split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    double channels[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        channels[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(channels[i]))
            return std::nullopt;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

} // namespace

KeyedUnarchiver::KeyedUnarchiver(const QByteArray& data, const CodingClasses& classes)
    : m_classes(classes)
{
    QString error;
    const QVariant root = PropertyList::read(data, error);
    // Either sign of failure counts: an error message, or an invalid root without one.
    if (!error.isEmpty() || !root.isValid()) {
        fail(QStringLiteral("not a property list: %1").arg(error));
        return;
    }
    open(root);
}

KeyedUnarchiver::KeyedUnarchiver(const QVariant& root, const CodingClasses& classes)
    : m_classes(classes)
{
    open(root);
}

bool KeyedUnarchiver::isKeyedArchive(const QVariant& root)
{
    if (root.typeId() != QMetaType::QVariantMap)
        return false;
    // A missing entry gives an invalid variant, whose type is not a string, so it answers false
    // like an entry of another type.
    const QVariant archiver = root.toMap().value(ka::archiverKey());
    return archiver.typeId() == QMetaType::QString && archiver.toString() == ka::archiverName();
}

// Checks the outer structure before any member is set, so a refused archive leaves the table and
// m_containers empty.
void KeyedUnarchiver::open(const QVariant& root)
{
    if (root.typeId() != QMetaType::QVariantMap) {
        fail(QStringLiteral("not a keyed archive: the property list is %1, not a dictionary")
                 .arg(describe(root)));
        return;
    }
    if (!isKeyedArchive(root)) {
        fail(QStringLiteral("not a keyed archive: no \"$archiver\" entry"));
        return;
    }
    const QVariantMap archive = root.toMap();
    const QVariant top = archive.value(ka::topKey());
    if (top.typeId() != QMetaType::QVariantMap) {
        fail(QStringLiteral("damaged keyed archive: \"$top\" is %1, not a dictionary")
                 .arg(describe(top)));
        return;
    }
    const QVariant objects = archive.value(ka::objectsKey());
    if (objects.typeId() != QMetaType::QVariantList) {
        fail(QStringLiteral("damaged keyed archive: \"$objects\" is %1, not an array")
                 .arg(describe(objects)));
        return;
    }
    m_objects = objects.toList();
    // Both vectors run parallel to m_objects and are not resized afterwards; a reference checked
    // against m_objects.size() is therefore a valid index into all three.
    m_states.assign(std::size_t(m_objects.size()), State::Unvisited);
    m_decoded.resize(std::size_t(m_objects.size()));
    // With "$top" as the bottom container, root-level keys are read by the same lookup as the keys
    // of a nested object.
    m_containers.push_back(top.toMap());
}

KeyedUnarchiver::~KeyedUnarchiver() = default;

void KeyedUnarchiver::failWithError(const QString& message)
{
    // An empty m_error means no error, so a message must not be empty if it is to mark the archive
    // as bad.
    if (m_error.isEmpty())
        m_error = message;
}

void KeyedUnarchiver::failWrongClass(const QString& key, const QVariant& value,
                                     const QString& wanted)
{
    fail(keyError(key, QStringLiteral("%1 expected, found %2").arg(wanted, describe(value))));
}

// The pointer leads into the innermost container. Callers finish with it before they start a
// nested decode, which pushes to and pops from m_containers.
const QVariant* KeyedUnarchiver::storedValue(const QString& key) const
{
    if (hasError() || m_containers.empty())
        return nullptr;
    const QVariantMap& container = m_containers.back();
    // Callers' keys go through storedKey() first, while the format's own keys, such as classKey(),
    // are looked up in an entry directly.
    const auto it = container.constFind(ka::storedKey(key));
    return it == container.constEnd() ? nullptr : &*it;
}

bool KeyedUnarchiver::containsValueForKey(const QString& key) const
{
    // A key that holds a reference to object 0, which decodes as nil, still counts as present.
    return storedValue(key) != nullptr;
}

bool KeyedUnarchiver::requireValuesForKeys(const QString& what, std::initializer_list<QString> keys)
{
    for (const QString& key : keys) {
        // The test of hasError() matters: after an error storedValue() finds nothing, and present
        // keys would look missing.
        if (!hasError() && !containsValueForKey(key))
            fail(QStringLiteral("%1 has no \"%2\"").arg(what, key));
    }
    return !hasError();
}

// Accepts both forms of a reference, the PlistUid and a dictionary with one integer entry, and
// gives nullopt for anything else. It does not check the number against the size of the table;
// decodeUid() and classOf() do that.
std::optional<quint64> KeyedUnarchiver::uidOf(const QVariant& value) const
{
    if (value.typeId() == qMetaTypeId<PlistUid>())
        return value.value<PlistUid>().value;
    // The XML form.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        if (map.size() != 1)
            return std::nullopt;
        const QVariant uid = map.constBegin().value();
        if (map.constBegin().key() != ka::xmlUidKey() || !isPlistInteger(uid))
            return std::nullopt;
        // toULongLong() would turn -1 into 18446744073709551615, so negative numbers are refused
        // before the conversion.
        if (plistValueKind(uid) == PlistValueKind::SignedInteger && uid.toLongLong() < 0)
            return std::nullopt;
        return uid.toULongLong();
    }
    return std::nullopt;
}

// Reads the number by its stored kind, because each kind needs its own range check before it can
// become a qint64. A missing key gives 0 without an error.
qint64 KeyedUnarchiver::storedInteger(const QString& key, qint64 min, qint64 max,
                                      const char* wanted)
{
    const QVariant* value = storedValue(key);
    if (!value)
        return 0;
    const PlistValueKind kind = plistValueKind(*value);
    bool inRange = true;
    qint64 result = 0;
    if (kind == PlistValueKind::Boolean) {
        result = value->toBool() ? 1 : 0;
    } else if (kind == PlistValueKind::UnsignedInteger) {
        const quint64 number = value->toULongLong();
        // Compared as unsigned: 2^63 cast to qint64 would be negative and slip below max. The
        // lower bound needs no test, since an unsigned number is at least 0 and both callers pass
        // a negative min.
        inRange = number <= quint64(max);
        result = qint64(number);
    } else if (kind == PlistValueKind::SignedInteger) {
        result = value->toLongLong();
        inRange = result >= min && result <= max;
    } else if (isPlistReal(*value)) {
        // The fraction is dropped before the range check, so 2147483647.9 still fits 32 bits as
        // 2147483647, and -3.7 gives -3.
        const double number = std::trunc(value->toDouble());
        // max + 1 is a power of two, exact as a double.
        inRange = number >= double(min) && number < double(max) + 1.0;
        // Converting a double outside the range of qint64 is undefined behaviour, so the cast
        // happens only after the check.
        result = inRange ? qint64(number) : 0;
    } else {
        fail(keyError(key, QStringLiteral("a number expected, found %1").arg(describe(*value))));
        return 0;
    }
    if (!inRange) {
        fail(keyError(key, QStringLiteral("the number %1 does not fit %2")
                               .arg(value->toString(), QLatin1String(wanted))));
        return 0;
    }
    return result;
}

double KeyedUnarchiver::storedReal(const QString& key, const char* wanted)
{
    const QVariant* value = storedValue(key);
    if (!value)
        return 0;
    if (isPlistNumber(*value))
        return value->toDouble();
    fail(keyError(
        key, QStringLiteral("%1 expected, found %2").arg(QLatin1String(wanted), describe(*value))));
    return 0;
}

bool KeyedUnarchiver::decodeBool(const QString& key)
{
    const QVariant* value = storedValue(key);
    if (!value)
        return false;
    if (value->typeId() == QMetaType::Bool)
        return value->toBool();
    // Goes through the real reader and not the integer one, which would truncate 0.5 to 0 and so
    // to false.
    return storedReal(key, "a boolean") != 0.0;
}

qint32 KeyedUnarchiver::decodeInt32(const QString& key)
{
    // The cast loses nothing, since storedInteger() returns a number within these limits or 0.
    return qint32(storedInteger(key, std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max(), "32 bits"));
}

qint64 KeyedUnarchiver::decodeInt64(const QString& key)
{
    return storedInteger(key, std::numeric_limits<qint64>::min(),
                         std::numeric_limits<qint64>::max(), "64 bits");
}

float KeyedUnarchiver::decodeFloat(const QString& key)
{
    return float(storedReal(key, "a number"));
}

double KeyedUnarchiver::decodeDouble(const QString& key)
{
    return storedReal(key, "a number");
}

// The bytes must be stored directly under the key; a reference to a data object in the table is an
// error here.
QByteArray KeyedUnarchiver::decodeBytes(const QString& key)
{
    const QVariant* value = storedValue(key);
    if (!value)
        return {};
    if (value->typeId() == QMetaType::QByteArray)
        return value->toByteArray();
    fail(keyError(key, QStringLiteral("data expected, found %1").arg(describe(*value))));
    return {};
}

QVariant KeyedUnarchiver::decodeObject(const QString& key)
{
    const QVariant* value = storedValue(key);
    if (!value)
        return {};
    // Objects are stored under a key by reference only, so an inline string or number is refused.
    const std::optional<quint64> uid = uidOf(*value);
    if (!uid) {
        fail(keyError(
            key, QStringLiteral("an object reference expected, found %1").arg(describe(*value))));
        return {};
    }
    return decodeUid(*uid, key);
}

// Gives the value of one table entry and decodes it at most once. An invalid result means either
// nil or failure; only hasError() tells them apart.
QVariant KeyedUnarchiver::decodeUid(quint64 uid, const QString& key)
{
    if (hasError() || uid == 0)
        return {};
    // Compared as quint64, so a huge reference cannot wrap to a valid index in the later cast to
    // qsizetype.
    if (uid >= quint64(m_objects.size())) {
        fail(keyError(key, QStringLiteral("reference %1 beyond the %2 archived objects")
                               .arg(uid)
                               .arg(m_objects.size())));
        return {};
    }
    switch (m_states[uid]) {
    case State::Done:
        return m_decoded[uid];
    // Met when an array or dictionary leads back to itself: its value exists only after its
    // elements are decoded. Coding objects are not caught here, because decodeCodingObject() marks
    // them Done before reading their contents.
    case State::InProgress:
        fail(keyError(key, QStringLiteral("object %1 contains itself").arg(uid)));
        return {};
    case State::Unvisited:
        break;
    }
    // Bounds the recursion, and with it the use of the call stack. With 256 entries in progress
    // the next unvisited one fails, even a plain string; nil and finished entries have returned
    // above and do not count.
    if (m_depth >= maxDepth) {
        fail(keyError(key, QStringLiteral("objects nested deeper than %1").arg(maxDepth)));
        return {};
    }
    m_states[uid] = State::InProgress;
    ++m_depth;
    QVariant value = decodeEntry(uid, m_objects.at(qsizetype(uid)), key);
    --m_depth;
    // After an error the result may be half built, so it is neither returned nor marked Done here.
    if (hasError())
        return {};
    m_states[uid] = State::Done;
    m_decoded[uid] = value;
    return value;
}

QVariant KeyedUnarchiver::decodeEntry(quint64 uid, const QVariant& entry, const QString& key)
{
    const int type = entry.typeId();
    // Plain values stand in the table as themselves, without a class record, and need no further
    // decoding.
    if (isPlistNumber(entry) || type == QMetaType::QString || type == QMetaType::QByteArray ||
        type == QMetaType::QDateTime)
        return entry;
    if (type != QMetaType::QVariantMap) {
        fail(keyError(key,
                      QStringLiteral("archived object %1 is %2").arg(uid).arg(describe(entry))));
        return {};
    }
    const QVariantMap map = entry.toMap();
    // classOf() returns a copy, so the info stays valid while nested decodes add to m_classInfo.
    const std::optional<ClassInfo> info = classOf(map, key);
    if (!info)
        return {};
    switch (info->kind) {
    case Kind::Array:
        return decodeArray(map, key);
    case Kind::Dictionary:
        return decodeDictionary(map, key);
    case Kind::Date:
        return decodeDate(map, key);
    case Kind::Color:
        return decodeColor(map, key);
    case Kind::IndexSet:
        return decodeIndexSet(map, key);
    case Kind::Object:
        return decodeCodingObject(uid, map, *info);
    }
    return {};
}

// Reads the class record straight from the table and not through decodeUid(), so class records
// take no part in the states or the nesting depth.
std::optional<KeyedUnarchiver::ClassInfo> KeyedUnarchiver::classOf(const QVariantMap& entry,
                                                                   const QString& key)
{
    const std::optional<quint64> uid = uidOf(entry.value(ka::classKey()));
    // Reference 0 stands for nil and so cannot name a class.
    if (!uid || *uid == 0 || *uid >= quint64(m_objects.size())) {
        fail(keyError(key, QStringLiteral("an archived object without a valid \"$class\"")));
        return std::nullopt;
    }
    // Objects of one class usually share a record, so the name check and the search of the class
    // list are done once per record.
    if (const auto it = m_classInfo.constFind(*uid); it != m_classInfo.constEnd())
        return *it;

    const QVariant record = m_objects.at(qsizetype(*uid));
    const QVariant name = record.typeId() == QMetaType::QVariantMap
                              ? record.toMap().value(ka::classNameKey())
                              : QVariant();
    if (name.typeId() != QMetaType::QString || name.toString().isEmpty()) {
        fail(keyError(key, QStringLiteral("archived object %1 is no class record").arg(*uid)));
        return std::nullopt;
    }
    ClassInfo info;
    info.name = name.toString();
    // The built-in value classes are matched before the caller's list, so they need no entry in it
    // and an entry of the same name would have no effect.
    if (info.name == ka::arrayClass() || info.name == ka::mutableArrayClass()) {
        info.kind = Kind::Array;
    } else if (info.name == ka::dictionaryClass() || info.name == ka::mutableDictionaryClass()) {
        info.kind = Kind::Dictionary;
    } else if (info.name == ka::dateClass()) {
        info.kind = Kind::Date;
    } else if (info.name == ka::colorClass()) {
        info.kind = Kind::Color;
    } else if (info.name == ka::indexSetClass() || info.name == ka::mutableIndexSetClass()) {
        info.kind = Kind::IndexSet;
    } else {
        info.kind = Kind::Object;
        info.factory = m_classes.find(info.name);
        // The name comes from the archive, so a class without a factory in the list ends the
        // decoding; nothing is built for it.
        if (!info.factory) {
            fail(keyError(key, QStringLiteral("the archive holds an object of class \"%1\", "
                                              "which is not allowed here")
                                   .arg(info.name)));
            return std::nullopt;
        }
    }
    m_classInfo.insert(*uid, info);
    return info;
}

std::optional<QVariantList>
KeyedUnarchiver::decodeUidList(const QVariantMap& entry, const QString& listKey, const QString& key)
{
    const QVariant list = entry.value(listKey);
    // A missing list is an invalid variant and fails here too, reported as nil; an empty container
    // needs an empty list.
    if (list.typeId() != QMetaType::QVariantList) {
        fail(keyError(key,
                      QStringLiteral("\"%1\" is %2, not an array").arg(listKey, describe(list))));
        return std::nullopt;
    }
    const QVariantList uids = list.toList();
    QVariantList values;
    values.reserve(uids.size());
    for (const QVariant& element : uids) {
        const std::optional<quint64> uid = uidOf(element);
        if (!uid) {
            fail(keyError(key, QStringLiteral("\"%1\" holds %2, not an object reference")
                                   .arg(listKey, describe(element))));
            return std::nullopt;
        }
        // A nil element is kept as an invalid variant, so the result has one value per reference
        // and positions stay aligned. Keys and objects of a dictionary are paired by them.
        values.append(decodeUid(*uid, key));
        // A failed element looks just like a nil one, so the error state has to be asked.
        if (hasError())
            return std::nullopt;
    }
    return values;
}

QVariant KeyedUnarchiver::decodeArray(const QVariantMap& entry, const QString& key)
{
    std::optional<QVariantList> values = decodeUidList(entry, ka::objectsOfContainerKey(), key);
    return values ? QVariant(std::move(*values)) : QVariant();
}

QVariant KeyedUnarchiver::decodeDictionary(const QVariantMap& entry, const QString& key)
{
    const QVariant keyList = entry.value(ka::keysKey());
    const QVariant objectList = entry.value(ka::objectsOfContainerKey());
    // Lengths are compared before any element is decoded, and only if both are lists; otherwise
    // decodeUidList() reports which one has the wrong type. Equal lengths make objects->at(i)
    // below valid for each key.
    if (keyList.typeId() == QMetaType::QVariantList &&
        objectList.typeId() == QMetaType::QVariantList &&
        keyList.toList().size() != objectList.toList().size()) {
        fail(keyError(key, QStringLiteral("a dictionary of %1 keys and %2 objects")
                               .arg(keyList.toList().size())
                               .arg(objectList.toList().size())));
        return {};
    }
    const std::optional<QVariantList> keys = decodeUidList(entry, ka::keysKey(), key);
    if (!keys)
        return {};
    const std::optional<QVariantList> objects =
        decodeUidList(entry, ka::objectsOfContainerKey(), key);
    if (!objects)
        return {};
    QVariantMap map;
    for (qsizetype i = 0; i < keys->size(); ++i) {
        const QVariant& dictionaryKey = keys->at(i);
        if (dictionaryKey.typeId() != QMetaType::QString) {
            fail(keyError(key, QStringLiteral("a dictionary key is %1, not a string")
                                   .arg(describe(dictionaryKey))));
            return {};
        }
        // A repeated key replaces the earlier value: keys a, a with objects 1, 2 give a = 2. A nil
        // object stays in the map as an invalid variant.
        map.insert(dictionaryKey.toString(), objects->at(i));
    }
    return map;
}

QVariant KeyedUnarchiver::decodeDate(const QVariantMap& entry, const QString& key)
{
    const QVariant time = entry.value(ka::timeKey());
    const double seconds = time.toDouble();
    // About ±3 million years: far beyond any real date, well inside qint64 milliseconds.
    if (!(isPlistReal(time) || isPlistInteger(time)) || !std::isfinite(seconds) ||
        std::abs(seconds) > 1e14) {
        fail(keyError(key, QStringLiteral("a date whose time is %1")
                               .arg(isPlistReal(time) ? time.toString() : describe(time))));
        return {};
    }
    // Stored seconds count from the format's reference date, so its offset shifts them to the Unix
    // epoch. Rounding goes to the nearest millisecond: 0.0016 seconds become 2 ms, not 1.
    const qint64 msecs = qint64(std::llround(seconds * 1000.0)) + ka::referenceDateMSecsSinceEpoch;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QVariant KeyedUnarchiver::decodeColor(const QVariantMap& entry, const QString& key)
{
    const QVariant space = entry.value(ka::colorSpaceKey());
    const QVariant rgb = entry.value(ka::rgbKey());
    std::optional<Color> color;
    // Only the calibrated RGB space with its channels as text in a data value is read; another
    // space, a missing entry and unreadable text all lead to the one error below.
    if (isPlistInteger(space) && space.toLongLong() == ka::calibratedRgbSpace &&
        rgb.typeId() == QMetaType::QByteArray)
        color = colorFromText(rgb.toByteArray());
    if (!color) {
        fail(keyError(key, QStringLiteral("a damaged colour")));
        return {};
    }
    return QVariant::fromValue(*color);
}

// The data holds 16 bytes per range: a 64-bit location, then a 64-bit length, both little-endian.
// A count of 0 with empty data gives an empty set.
QVariant KeyedUnarchiver::decodeIndexSet(const QVariantMap& entry, const QString& key)
{
    const QVariant countValue = entry.value(ka::rangeCountKey());
    const QVariant dataValue = entry.value(ka::rangeDataKey());
    const QByteArray data = dataValue.toByteArray();
    const qint64 count = countValue.toLongLong();
    if (!isPlistInteger(countValue) || dataValue.typeId() != QMetaType::QByteArray || count < 0 ||
        count != data.size() / 16 || data.size() % 16 != 0) {
        fail(keyError(key, QStringLiteral("a damaged index set")));
        return {};
    }
    IndexSet set;
    for (qint64 i = 0; i < count; ++i) {
        const quint64 location = qFromLittleEndian<quint64>(data.constData() + 16 * i);
        const quint64 length = qFromLittleEndian<quint64>(data.constData() + 16 * i + 8);
        // Location is tested first so that the subtraction cannot wrap, and location + length is
        // not computed because it could. A range that passes ends below NotFound: location 10 with
        // length 3 covers 10 to 12.
        if (length == 0 || location >= NotFound || length > NotFound - location) {
            fail(keyError(
                key,
                QStringLiteral("an index set with the range (%1, %2)").arg(location).arg(length)));
            return {};
        }
        set.addIndexesInRange((unsigned long)(location), (unsigned long)(length));
    }
    return QVariant::fromValue(set);
}

QVariant KeyedUnarchiver::decodeCodingObject(quint64 uid, const QVariantMap& entry,
                                             const ClassInfo& info)
{
    // decodeEntry() comes here only for Kind::Object, for which classOf() has made sure that the
    // factory is set.
    std::shared_ptr<Coding> object = (*info.factory)();
    if (!object) {
        fail(QStringLiteral("class \"%1\" could not be made").arg(info.name));
        return {};
    }
    // Recorded before its contents are read, so that references back to it
    // from inside find this object.
    const QVariant value = objectVariant(object);
    m_decoded[uid] = value;
    // Must come before initWithCoder(): with the state still InProgress, a child's reference to
    // its parent would fail as an object that contains itself. Such a child receives the parent
    // before all its fields are read, so its initWithCoder() should store the pointer and not rely
    // on the parent's contents.
    m_states[uid] = State::Done;
    // While the entry is on the stack, the decode calls of initWithCoder() read this object's
    // keys; the pop gives the enclosing object its own keys back. The two must stay paired, or
    // later lookups search the wrong entry.
    m_containers.push_back(entry);
    object->initWithCoder(*this);
    m_containers.pop_back();
    // Returned even if initWithCoder() failed; decodeUid() checks for the error and drops the
    // value.
    return value;
}

} // namespace pf
