#include "platform/PlainArchiver.h"

#include "platform/Color.h"
#include "platform/IndexSet.h"
#include "platform/PlistNumberKinds.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <shared_mutex>

namespace pf {

namespace {

constexpr qint64 formatVersion = 1;
// Each level is two property-list levels (node and container), which the
// property list allows up to PropertyList::maxDepth.
constexpr int maxDepth = PropertyList::maxDepth / 2 - 2;

QString versionKey()
{
    return QStringLiteral("$plain");
}
QString typeKey()
{
    return QStringLiteral("type");
}
QString valueKey()
{
    return QStringLiteral("value");
}

namespace tag {
QString nil()
{
    return QStringLiteral("nil");
}
QString boolean()
{
    return QStringLiteral("bool");
}
QString signedInteger()
{
    return QStringLiteral("int");
}
QString unsignedInteger()
{
    return QStringLiteral("uint");
}
QString singleReal()
{
    return QStringLiteral("float");
}
QString doubleReal()
{
    return QStringLiteral("double");
}
QString string()
{
    return QStringLiteral("string");
}
QString data()
{
    return QStringLiteral("data");
}
QString date()
{
    return QStringLiteral("date");
}
QString array()
{
    return QStringLiteral("array");
}
QString dictionary()
{
    return QStringLiteral("dictionary");
}
QString color()
{
    return QStringLiteral("color");
}
QString indexSet()
{
    return QStringLiteral("indexSet");
}

bool isBuiltIn(const QString& name)
{
    static const QStringList tags{
        nil(),  boolean(), signedInteger(), unsignedInteger(), singleReal(), doubleReal(), string(),
        data(), date(),    array(),         dictionary(),      color(),      indexSet()};
    return tags.contains(name);
}
} // namespace tag

struct RegisteredType {
    QString tag;
    PlainArchiver::Encoder encode;
    PlainArchiver::Decoder decode;
};

struct Registry {
    std::shared_mutex mutex;
    QHash<int, RegisteredType> byType;
    QHash<QString, int> typeByTag;

    std::optional<RegisteredType> forType(int type)
    {
        std::shared_lock lock(mutex);
        const auto it = byType.constFind(type);
        return it == byType.constEnd() ? std::nullopt : std::optional<RegisteredType>(*it);
    }
    std::optional<RegisteredType> forTag(const QString& name)
    {
        std::shared_lock lock(mutex);
        const auto it = typeByTag.constFind(name);
        return it == typeByTag.constEnd() ? std::nullopt : forTypeLocked(*it);
    }

private:
    std::optional<RegisteredType> forTypeLocked(int type) const { return byType.value(type); }
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

QVariantMap node(const QString& name, QVariant value)
{
    return {{typeKey(), name}, {valueKey(), std::move(value)}};
}

std::optional<QVariantMap> encodeNode(const QVariant& value, QString& error, int depth)
{
    if (depth > maxDepth) {
        error = QStringLiteral("values nested deeper than %1").arg(maxDepth);
        return std::nullopt;
    }
    switch (plistValueKind(value)) {
    case PlistValueKind::Boolean:
        return node(tag::boolean(), value.toBool());
    case PlistValueKind::SignedInteger:
        return node(tag::signedInteger(), value.toLongLong());
    case PlistValueKind::UnsignedInteger:
        return node(tag::unsignedInteger(), value.toULongLong());
    case PlistValueKind::Float:
        return node(tag::singleReal(), value.toFloat());
    case PlistValueKind::Double:
        return node(tag::doubleReal(), value.toDouble());
    case PlistValueKind::String:
        return node(tag::string(), value.toString());
    case PlistValueKind::Data:
        return node(tag::data(), value.toByteArray());
    case PlistValueKind::Date:
        if (!value.toDateTime().isValid()) {
            error = QStringLiteral("an invalid date cannot be archived");
            return std::nullopt;
        }
        return node(tag::date(), value.toDateTime().toUTC());
    case PlistValueKind::Array: {
        QVariantList nodes;
        for (const QVariant& element : plistArray(value)) {
            std::optional<QVariantMap> encoded = encodeNode(element, error, depth + 1);
            if (!encoded)
                return std::nullopt;
            nodes.append(std::move(*encoded));
        }
        return node(tag::array(), nodes);
    }
    case PlistValueKind::Dictionary: {
        QVariantMap nodes;
        const QVariantMap map = plistDictionary(value);
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            std::optional<QVariantMap> encoded = encodeNode(it.value(), error, depth + 1);
            if (!encoded)
                return std::nullopt;
            nodes.insert(it.key(), std::move(*encoded));
        }
        return node(tag::dictionary(), nodes);
    }
    case PlistValueKind::Uid:
    case PlistValueKind::Unsupported:
        break;
    }
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return QVariantMap{{typeKey(), tag::nil()}};
    if (value.typeId() == qMetaTypeId<Color>()) {
        const Color color = value.value<Color>();
        return node(tag::color(), QVariantList{color.redComponent(), color.greenComponent(),
                                               color.blueComponent(), color.alphaComponent()});
    }
    if (value.typeId() == qMetaTypeId<IndexSet>()) {
        QVariantList ranges;
        const IndexSet set = value.value<IndexSet>();
        ranges.reserve(qsizetype(set.ranges().size()));
        for (const auto& [first, end] : set.ranges())
            ranges.append(QVariant(QVariantList{qint64(first), qint64(end - first)}));
        return node(tag::indexSet(), ranges);
    }
    if (const std::optional<RegisteredType> registered = registry().forType(value.typeId())) {
        std::optional<QVariantMap> inner = encodeNode(registered->encode(value), error, depth + 1);
        if (!inner)
            return std::nullopt;
        return node(registered->tag, std::move(*inner));
    }
    error = QStringLiteral("a value of type %1 cannot be archived")
                .arg(QString::fromLatin1(value.typeName()));
    return std::nullopt;
}

QVariant refuse(QString& error, const QString& message)
{
    error = message;
    return {};
}

std::optional<IndexSet> decodeIndexSet(const QVariantList& ranges)
{
    IndexSet set;
    for (const QVariant& range : ranges) {
        if (range.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        const QVariantList pair = range.toList();
        if (pair.size() != 2 || pair[0].typeId() != QMetaType::LongLong ||
            pair[1].typeId() != QMetaType::LongLong)
            return std::nullopt;
        const qint64 location = pair[0].toLongLong();
        const qint64 length = pair[1].toLongLong();
        if (location < 0 || length < 1 || quint64(location) >= NotFound ||
            quint64(length) > NotFound - quint64(location))
            return std::nullopt;
        set.addIndexesInRange((unsigned long)(location), (unsigned long)(length));
    }
    return set;
}

QVariant decodeNode(const QVariant& archived, QString& error, int depth)
{
    if (depth > maxDepth)
        return refuse(error, QStringLiteral("values nested deeper than %1").arg(maxDepth));
    if (archived.typeId() != QMetaType::QVariantMap)
        return refuse(error, QStringLiteral("a value is not tagged with its type"));
    const QVariantMap map = archived.toMap();
    const QVariant name = map.value(typeKey());
    if (name.typeId() != QMetaType::QString)
        return refuse(error, QStringLiteral("a value is not tagged with its type"));
    const QString type = name.toString();
    const QVariant value = map.value(valueKey());
    const int valueType = value.typeId();
    auto wrongValue = [&] {
        return refuse(error, QStringLiteral("a value tagged \"%1\" is damaged").arg(type));
    };

    if (type == tag::nil())
        return {};
    if (type == tag::boolean())
        return valueType == QMetaType::Bool ? value : wrongValue();
    if (type == tag::signedInteger()) {
        if (valueType != QMetaType::LongLong)
            return wrongValue();
        return value;
    }
    if (type == tag::unsignedInteger()) {
        if (!isPlistInteger(value) || (valueType == QMetaType::LongLong && value.toLongLong() < 0))
            return wrongValue();
        return QVariant(value.toULongLong());
    }
    if (type == tag::singleReal())
        return isPlistReal(value) ? QVariant(value.toFloat()) : wrongValue();
    if (type == tag::doubleReal())
        return isPlistReal(value) ? QVariant(value.toDouble()) : wrongValue();
    if (type == tag::string())
        return valueType == QMetaType::QString ? value : wrongValue();
    if (type == tag::data())
        return valueType == QMetaType::QByteArray ? value : wrongValue();
    if (type == tag::date())
        return valueType == QMetaType::QDateTime ? value : wrongValue();
    if (type == tag::array()) {
        if (valueType != QMetaType::QVariantList)
            return wrongValue();
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            list.append(decodeNode(element, error, depth + 1));
            if (!error.isEmpty())
                return {};
        }
        return list;
    }
    if (type == tag::dictionary()) {
        if (valueType != QMetaType::QVariantMap)
            return wrongValue();
        const QVariantMap nodes = value.toMap();
        QVariantMap decoded;
        for (auto it = nodes.constBegin(); it != nodes.constEnd(); ++it) {
            decoded.insert(it.key(), decodeNode(it.value(), error, depth + 1));
            if (!error.isEmpty())
                return {};
        }
        return decoded;
    }
    if (type == tag::color()) {
        const QVariantList channels = value.toList();
        if (valueType != QMetaType::QVariantList || channels.size() != 4)
            return wrongValue();
        double c[4];
        for (int i = 0; i < 4; ++i) {
            if (!isPlistReal(channels[i]) || !std::isfinite(channels[i].toDouble()))
                return wrongValue();
            c[i] = channels[i].toDouble();
        }
        return QVariant::fromValue(Color(c[0], c[1], c[2], c[3]));
    }
    if (type == tag::indexSet()) {
        if (valueType != QMetaType::QVariantList)
            return wrongValue();
        const std::optional<IndexSet> set = decodeIndexSet(value.toList());
        return set ? QVariant::fromValue(*set) : wrongValue();
    }
    if (const std::optional<RegisteredType> registered = registry().forTag(type)) {
        const QVariant inner = decodeNode(value, error, depth + 1);
        if (!error.isEmpty())
            return {};
        QVariant result = registered->decode(inner, error);
        if (!error.isEmpty())
            return {};
        return result;
    }
    return refuse(error, QStringLiteral("unknown value type \"%1\"").arg(type));
}

} // namespace

QByteArray PlainArchiver::archivedData(const QVariant& value, QString& error)
{
    error.clear();
    std::optional<QVariantMap> top = encodeNode(value, error, 0);
    if (!top)
        return {};
    top->insert(versionKey(), formatVersion);
    QByteArray data = PropertyList::write(*top, PropertyListFormat::Binary, error);
    if (!error.isEmpty())
        return {};
    return data;
}

QByteArray PlainArchiver::archivedData(const QVariant& value)
{
    QString error;
    QByteArray data = archivedData(value, error);
    if (!error.isEmpty())
        qWarning("PlainArchiver: %s", qUtf8Printable(error));
    return data;
}

QVariant PlainArchiver::unarchive(const QByteArray& data, QString& error)
{
    error.clear();
    QString plistError;
    const QVariant top = PropertyList::read(data, plistError);
    if (!plistError.isEmpty() || !top.isValid())
        return refuse(error, QStringLiteral("not an archive: %1").arg(plistError));
    const QVariant version =
        top.typeId() == QMetaType::QVariantMap ? top.toMap().value(versionKey()) : QVariant();
    if (!isPlistInteger(version))
        return refuse(error, QStringLiteral("not an archive of a value"));
    if (version.typeId() != QMetaType::LongLong || version.toLongLong() != formatVersion)
        return refuse(
            error, QStringLiteral("archive version %1 is not supported").arg(version.toString()));
    QVariant value = decodeNode(top, error, 0);
    if (!error.isEmpty())
        return {};
    return value;
}

bool PlainArchiver::registerType(QMetaType type, const QString& tag, Encoder encode, Decoder decode)
{
    // The types below User, colours and index sets have tags of their own.
    if (!type.isValid() || type.id() < QMetaType::User || type == QMetaType::fromType<Color>() ||
        type == QMetaType::fromType<IndexSet>() || tag.isEmpty() || tag::isBuiltIn(tag) ||
        !encode || !decode)
        return false;
    Registry& r = registry();
    std::unique_lock lock(r.mutex);
    if (r.byType.contains(type.id()) || r.typeByTag.contains(tag))
        return false;
    r.byType.insert(type.id(), {tag, std::move(encode), std::move(decode)});
    r.typeByTag.insert(tag, type.id());
    return true;
}

} // namespace pf
