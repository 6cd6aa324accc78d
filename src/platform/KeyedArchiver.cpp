#include "platform/KeyedArchiver.h"

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/KeyedArchiveFormat.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>
#include <QLocale>
#include <QtEndian>

#include <limits>

namespace pf {

namespace ka = keyed_archive;

namespace {

// A conditional reference not yet resolved is stored as this UID, counting down
// from the top of the range, until finishEncoding replaces it.
constexpr quint64 unresolvedBase = std::numeric_limits<quint64>::max();

QByteArray colorText(const Color& color)
{
    QByteArray text;
    for (double channel : {color.redComponent(), color.greenComponent(), color.blueComponent(),
                           color.alphaComponent()}) {
        if (!text.isEmpty())
            text += ' ';
        text += QByteArray::number(channel, 'g', QLocale::FloatingPointShortest);
    }
    return text;
}

QByteArray rangeData(const IndexSet& set, qint64& count)
{
    QByteArray data;
    data.reserve(qsizetype(16 * set.ranges().size()));
    for (const auto& [first, end] : set.ranges()) {
        char pair[16];
        qToLittleEndian<quint64>(first, pair);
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
    return value;
}

} // namespace

KeyedArchiver::KeyedArchiver()
{
    m_objects.append(ka::nullString());
}

KeyedArchiver::~KeyedArchiver() = default;

void KeyedArchiver::fail(const QString& message)
{
    if (m_error.isEmpty())
        m_error = message;
}

QVariantMap& KeyedArchiver::currentContainer()
{
    return m_containers.empty() ? m_top : m_containers.back();
}

void KeyedArchiver::setValue(const QString& key, QVariant value)
{
    if (m_finished) {
        fail(QStringLiteral("encoding key \"%1\" after the archive was finished").arg(key));
        return;
    }
    currentContainer().insert(ka::storedKey(key), std::move(value));
}

void KeyedArchiver::encodeBool(bool value, const QString& key)
{
    setValue(key, value);
}

void KeyedArchiver::encodeInt32(qint32 value, const QString& key)
{
    setValue(key, qint64(value));
}

void KeyedArchiver::encodeInt64(qint64 value, const QString& key)
{
    setValue(key, value);
}

void KeyedArchiver::encodeFloat(float value, const QString& key)
{
    setValue(key, value);
}

void KeyedArchiver::encodeDouble(double value, const QString& key)
{
    setValue(key, value);
}

void KeyedArchiver::encodeBytes(const QByteArray& bytes, const QString& key)
{
    setValue(key, bytes);
}

void KeyedArchiver::encodeObject(const QVariant& value, const QString& key)
{
    if (m_finished) {
        setValue(key, {});
        return;
    }
    const quint64 uid = uidForValue(value, key);
    setValue(key, QVariant::fromValue(PlistUid{uid}));
}

void KeyedArchiver::encodeObjectReference(const std::shared_ptr<const Coding>& object,
                                          const QString& key, bool conditional)
{
    if (m_finished) {
        setValue(key, {});
        return;
    }
    if (!conditional || !object) {
        const quint64 uid = object ? uidForObject(object, key) : 0;
        setValue(key, QVariant::fromValue(PlistUid{uid}));
        return;
    }
    const ObjectId id(object.get());
    if (const auto it = m_objectUids.constFind(id.address()); it != m_objectUids.cend()) {
        setValue(key, QVariant::fromValue(PlistUid{*it}));
        return;
    }
    // Kept alive so that its address stays its own until the end.
    m_retained.push_back(object);
    const qint64 container = m_containerUids.empty() ? -1 : qint64(m_containerUids.back());
    m_conditionals.push_back({container, ka::storedKey(key), id});
    setValue(key, QVariant::fromValue(PlistUid{unresolvedBase - (m_conditionals.size() - 1)}));
}

quint64 KeyedArchiver::appendObject(QVariant value)
{
    m_objects.append(std::move(value));
    return quint64(m_objects.size() - 1);
}

quint64 KeyedArchiver::uidForString(const QString& string)
{
    // One look-up for a string seen or not: UID 0 is "$null" and never a string's here.
    quint64& uid = m_stringUids[string];
    if (uid == 0)
        uid = appendObject(string);
    return uid;
}

quint64 KeyedArchiver::uidForClass(const QString& className, const QStringList& hierarchy)
{
    const auto it = m_classUids.constFind(className);
    if (it != m_classUids.constEnd())
        return *it;
    QStringList classes = hierarchy;
    if (classes.isEmpty() || classes.first() != className)
        classes.prepend(className);
    const quint64 uid =
        appendObject(QVariantMap{{ka::classNameKey(), className}, {ka::classesKey(), classes}});
    m_classUids.insert(className, uid);
    return uid;
}

quint64 KeyedArchiver::appendClassed(QVariantMap content, const QString& className)
{
    content.insert(ka::classKey(), QVariant::fromValue(PlistUid{
                                       uidForClass(className, {className, ka::rootClass()})}));
    return appendObject(std::move(content));
}

bool KeyedArchiver::enterNesting(const QString& key)
{
    if (m_depth >= maxDepth) {
        fail(QStringLiteral("key \"%1\": values nested deeper than %2").arg(key).arg(maxDepth));
        return false;
    }
    ++m_depth;
    return true;
}

quint64 KeyedArchiver::appendArray(const QVariantList& list, const QString& key)
{
    if (!enterNesting(key))
        return 0;
    QVariantList uids;
    uids.reserve(list.size());
    for (const QVariant& element : list)
        uids.append(QVariant::fromValue(PlistUid{uidForValue(element, key)}));
    --m_depth;
    return appendClassed({{ka::objectsOfContainerKey(), uids}}, ka::arrayClass());
}

quint64 KeyedArchiver::appendDictionary(const QVariantMap& map, const QString& key)
{
    if (!enterNesting(key))
        return 0;
    QVariantList keys;
    QVariantList objects;
    keys.reserve(map.size());
    objects.reserve(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        keys.append(QVariant::fromValue(PlistUid{uidForString(it.key())}));
        objects.append(QVariant::fromValue(PlistUid{uidForValue(it.value(), key)}));
    }
    --m_depth;
    return appendClassed({{ka::keysKey(), keys}, {ka::objectsOfContainerKey(), objects}},
                         ka::dictionaryClass());
}

quint64 KeyedArchiver::uidForValue(const QVariant& value, const QString& key)
{
    switch (plistValueKind(value)) {
    case PlistValueKind::Boolean:
    case PlistValueKind::Float:
    case PlistValueKind::Double:
    case PlistValueKind::Data:
        return appendObject(value);
    case PlistValueKind::SignedInteger:
        return appendObject(value.toLongLong());
    case PlistValueKind::UnsignedInteger:
        return appendObject(value.toULongLong());
    case PlistValueKind::String:
        return uidForString(value.toString());
    case PlistValueKind::Array:
        return appendArray(plistArray(value), key);
    case PlistValueKind::Dictionary:
        return appendDictionary(plistDictionary(value), key);
    case PlistValueKind::Date: {
        const QDateTime time = value.toDateTime();
        if (!time.isValid())
            return 0;
        const double seconds =
            double(time.toMSecsSinceEpoch() - ka::referenceDateMSecsSinceEpoch) / 1000.0;
        return appendClassed({{ka::timeKey(), seconds}}, ka::dateClass());
    }
    case PlistValueKind::Uid:
    case PlistValueKind::Unsupported:
        break;
    }
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return 0;
    if (value.typeId() == qMetaTypeId<Color>()) {
        return appendClassed({{ka::colorSpaceKey(), ka::calibratedRgbSpace},
                              {ka::rgbKey(), colorText(value.value<Color>())}},
                             ka::colorClass());
    }
    if (value.typeId() == qMetaTypeId<IndexSet>()) {
        qint64 count = 0;
        const QByteArray data = rangeData(value.value<IndexSet>(), count);
        return appendClassed({{ka::rangeCountKey(), count}, {ka::rangeDataKey(), data}},
                             ka::indexSetClass());
    }
    if (value.typeId() == qMetaTypeId<ObjectPointer>()) {
        const ObjectPointer pointer = value.value<ObjectPointer>();
        if (!pointer)
            return 0;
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

quint64 KeyedArchiver::uidForObject(const std::shared_ptr<const Coding>& object, const QString& key)
{
    const ObjectId id(object.get());
    if (const auto it = m_objectUids.constFind(id.address()); it != m_objectUids.cend())
        return *it;
    if (!enterNesting(key))
        return 0;
    // The UID is taken before the contents are encoded, so that the object and
    // its children can refer back to it.
    const quint64 uid = appendObject(QVariant());
    m_objectUids.insert(id.address(), uid);
    m_retained.push_back(object);

    m_containers.emplace_back();
    m_containerUids.push_back(uid);
    object->encodeWithCoder(*this);
    QVariantMap content = std::move(m_containers.back());
    m_containers.pop_back();
    m_containerUids.pop_back();

    const QString className = object->classNameForCoder();
    const auto known = m_classUids.constFind(className);
    const quint64 classUid = known != m_classUids.constEnd()
                                 ? *known
                                 : uidForClass(className, object->classHierarchyForCoder());
    content.insert(ka::classKey(), QVariant::fromValue(PlistUid{classUid}));
    m_objects[qsizetype(uid)] = std::move(content);
    --m_depth;
    return uid;
}

void KeyedArchiver::resolveConditionals()
{
    for (std::size_t i = 0; i < m_conditionals.size(); ++i) {
        const Conditional& conditional = m_conditionals[i];
        const quint64 uid = m_objectUids.value(conditional.object.address(), 0);
        auto patch = [&](QVariantMap& map) {
            // A later encode under the same key has replaced the reference.
            const auto it = map.find(conditional.key);
            if (it != map.end() && it->typeId() == qMetaTypeId<PlistUid>() &&
                it->value<PlistUid>().value == unresolvedBase - i)
                *it = QVariant::fromValue(PlistUid{uid});
        };
        if (conditional.container < 0) {
            patch(m_top);
            continue;
        }
        // Taken out of the list first so that the map is not copied on change.
        QVariant& slot = m_objects[conditional.container];
        QVariantMap map = slot.toMap();
        slot = QVariant();
        patch(map);
        slot = std::move(map);
    }
    m_conditionals.clear();
}

QByteArray KeyedArchiver::finishEncoding(PropertyListFormat format)
{
    if (m_finished) {
        fail(QStringLiteral("the archive was already finished"));
        return {};
    }
    if (!m_containers.empty()) {
        fail(QStringLiteral("finishEncoding called while an object is being encoded"));
        return {};
    }
    m_finished = true;
    if (format == PropertyListFormat::OpenStep)
        fail(QStringLiteral("a keyed archive is written in the binary or the XML form"));
    if (hasError())
        return {};
    resolveConditionals();

    QVariantMap archive{{ka::archiverKey(), ka::archiverName()},
                        {ka::versionKey(), ka::version},
                        {ka::topKey(), m_top},
                        {ka::objectsKey(), m_objects}};
    m_top.clear();
    m_objects.clear();
    QVariant root = std::move(archive);
    if (format != PropertyListFormat::Binary)
        root = withXmlUids(root);
    QString error;
    QByteArray bytes = PropertyList::write(root, format, error);
    if (!error.isEmpty() || bytes.isEmpty()) {
        fail(QStringLiteral("the archive could not be written: %1").arg(error));
        return {};
    }
    return bytes;
}

} // namespace pf
