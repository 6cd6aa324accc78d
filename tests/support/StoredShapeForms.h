#pragma once

#include "geometry/KRVPointArchiving.h"
#include "platform/KeyedArchiver.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListValues.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVShape.h"
#include "shapes/KRVShapeRecord.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QVariant>
#include <QtEndian>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// What a drawing stores of its shapes, for tests that compare a shape with itself after a
// change and its undo, a save and an open, a copy and a paste.
namespace storedforms {

// Both forms of one shape: its positional record, which names the document's items by their
// codes and names and its colours by their places in the document's colour list (compare
// records of two documents only after their lists were made from their shapes alike, as every
// writer does first), and its keyed form archived alone, which holds every value whole but
// none of the document's items (a shape refers to those conditionally).
struct StoredShape {
    QVariant record;
    QByteArray keyed;
};

inline StoredShape storedShape(const KRVShape& shape, const KRVGeneralManager& general)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape.shared_from_this()),
                          QStringLiteral("shape"));
    return {QVariant(KRVArrayOfArchiveShape(shape, general)), archiver.finishEncoding()};
}

// One stored value: where it is (the form, the element or key, "member N (class)" for a
// group's member) and its text.
using StoredValue = std::pair<std::string, std::string>;

namespace detail {

// The shortest text that reads back as the same double.
inline std::string numberText(double value)
{
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Bytes as they read: the coordinates of a shape's points, a colour's channels, the rest in hex
// (long data by its length and digest).
inline void recordValues(const QVariant& value, const std::string& path,
                         std::vector<StoredValue>& out);

inline std::string bytesText(const QByteArray& bytes, const std::string& key)
{
    if (key.find("dashItem_dash") != std::string::npos && bytes.size() % 8 == 0) {
        std::string text;
        for (qsizetype at = 0; at < bytes.size(); at += 8)
            text += (at ? " " : "") + numberText(qFromLittleEndian<double>(bytes.constData() + at));
        return text;
    }
    // A property list inside, such as a gradient's: its values.
    if (bytes.startsWith("bplist")) {
        QString error;
        const QVariant list = pf::PropertyList::read(bytes, error);
        if (error.isEmpty()) {
            std::vector<StoredValue> values;
            recordValues(list, "", values);
            std::string text = "{";
            for (const auto& [where, value] : values)
                text += (text.size() > 1 ? "; " : "") + where + " = " + value;
            return text + "}";
        }
    }
    if (key.size() >= 5 && key.compare(key.size() - 5, 5, "NSRGB") == 0)
        return "\"" + bytes.toStdString() + "\"";
    if (key.find("vertexes_points") != std::string::npos) {
        QString error;
        if (const std::optional<KRVPoint> p = KRVPointFromArchivedData(bytes, error))
            return numberText(p->x) + " " + numberText(p->y) + " " + numberText(p->z);
    }
    if (key == "points" && bytes.size() % 8 == 0) {
        std::string text;
        for (qsizetype at = 0; at < bytes.size(); at += 8)
            text += (at ? " " : "") + numberText(qFromLittleEndian<double>(bytes.constData() + at));
        return text;
    }
    if (bytes.size() <= 64)
        return "<" + bytes.toHex().toStdString() + ">";
    return std::to_string(bytes.size()) + " bytes, digest " +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16).toStdString();
}

inline std::string scalarText(const QVariant& value, const std::string& key)
{
    switch (pf::plistValueKind(value)) {
    case pf::PlistValueKind::Boolean:
        return value.toBool() ? "true" : "false";
    case pf::PlistValueKind::SignedInteger:
        return std::to_string(value.toLongLong());
    case pf::PlistValueKind::UnsignedInteger:
        return std::to_string(value.toULongLong());
    case pf::PlistValueKind::Float:
        return numberText(value.toFloat()) + "f";
    case pf::PlistValueKind::Double:
        return numberText(value.toDouble());
    case pf::PlistValueKind::String:
        return "\"" + value.toString().toStdString() + "\"";
    case pf::PlistValueKind::Data:
        return bytesText(value.toByteArray(), key);
    default:
        return value.typeName() ? value.typeName() : "nothing";
    }
}

// The names of a record's first elements, which every shape's record has.
inline std::string recordElementName(qsizetype index)
{
    static const char* const names[] = {
        "class",         "layer name", "line width code", "dash code",        "hatch name",
        "stroke colour", "fill",       "shadow",          "reserved element", "flag word"};
    return index < qsizetype(std::size(names)) ? names[index] : "element " + std::to_string(index);
}

// The first element of a list that is a shape's record: its class name.
inline std::optional<QString> recordClass(const QVariantList& list)
{
    if (list.size() < 10 || pf::plistValueKind(list[0]) != pf::PlistValueKind::String)
        return std::nullopt;
    const QString name = list[0].toString();
    return name.startsWith(QLatin1String("KRV")) ? std::optional(name) : std::nullopt;
}

inline void recordValues(const QVariant& value, const std::string& path,
                         std::vector<StoredValue>& out)
{
    if (pf::plistValueKind(value) == pf::PlistValueKind::Dictionary) {
        const QVariantMap map = pf::plistDictionary(value);
        for (auto it = map.begin(); it != map.end(); ++it)
            recordValues(it.value(), path + "." + it.key().toStdString(), out);
        return;
    }
    if (pf::plistValueKind(value) != pf::PlistValueKind::Array) {
        out.emplace_back(path, scalarText(value, path));
        return;
    }
    const QVariantList list = pf::plistArray(value);
    const std::optional<QString> shapeClass = recordClass(list);
    out.emplace_back(shapeClass ? path + "record length" : path + " count",
                     std::to_string(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (shapeClass && *shapeClass == QLatin1String("KRVGroup") && i == 10 &&
            pf::plistValueKind(list[i]) == pf::PlistValueKind::Array) {
            const QVariantList members = pf::plistArray(list[i]);
            out.emplace_back(path + "record member count", std::to_string(members.size()));
            for (qsizetype m = 0; m < members.size(); ++m) {
                const QVariantList member = pf::plistArray(members[m]);
                const QString name = member.isEmpty() ? QString() : member[0].toString();
                recordValues(members[m],
                             path + "member " + std::to_string(m + 1) + " (" + name.toStdString() +
                                 "): ",
                             out);
            }
            continue;
        }
        const std::string element =
            shapeClass ? "record " + recordElementName(i) : "[" + std::to_string(i) + "]";
        recordValues(list[i], path + element, out);
    }
}

// A key under the path of the keys that lead to it.
inline std::string keyPath(const std::string& path, const std::string& key)
{
    return path.empty() || path.back() == ' ' ? path + key : path + "." + key;
}

inline quint64 uidOf(const QVariant& value)
{
    return value.userType() == qMetaTypeId<pf::PlistUid>() ? value.value<pf::PlistUid>().value : 0;
}

inline std::string archivedClassName(const QVariantList& objects, quint64 uid)
{
    const QVariantMap object = pf::plistDictionary(objects.value(qsizetype(uid)));
    const QVariantMap classRecord = pf::plistDictionary(
        objects.value(qsizetype(uidOf(object.value(QStringLiteral("$class"))))));
    return classRecord.value(QStringLiteral("$classname")).toString().toStdString();
}

// The keyed archive's object graph from the object `uid`, each value under the path of the
// keys that lead to it; a reference back to an object on the way there reads "(an owner)".
inline void keyedValues(const QVariantList& objects, quint64 uid, const std::string& path,
                        std::vector<quint64>& way, std::vector<StoredValue>& out)
{
    if (uid == 0 || uid >= quint64(objects.size())) {
        out.emplace_back(path, uid == 0 ? "$null" : "(no object)");
        return;
    }
    if (std::find(way.begin(), way.end(), uid) != way.end() || way.size() > 64) {
        out.emplace_back(path, "(an owner)");
        return;
    }
    const QVariant& object = objects[qsizetype(uid)];
    if (pf::plistValueKind(object) != pf::PlistValueKind::Dictionary) {
        out.emplace_back(path, scalarText(object, path));
        return;
    }
    way.push_back(uid);
    const QVariantMap map = pf::plistDictionary(object);
    for (auto it = map.begin(); it != map.end(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant& value = it.value();
        if (key == "$class") {
            out.emplace_back(keyPath(path, "$class"), archivedClassName(objects, uid));
        } else if (key == "group_children") {
            const QVariantList members =
                pf::plistArray(pf::plistDictionary(objects.value(qsizetype(uidOf(value))))
                                   .value(QStringLiteral("NS.objects")));
            out.emplace_back(keyPath(path, "member count"), std::to_string(members.size()));
            for (qsizetype m = 0; m < members.size(); ++m) {
                const quint64 member = uidOf(members[m]);
                keyedValues(objects, member,
                            path + "member " + std::to_string(m + 1) + " (" +
                                archivedClassName(objects, member) + "): ",
                            way, out);
            }
        } else if (pf::plistValueKind(value) == pf::PlistValueKind::Array) {
            const QVariantList items = pf::plistArray(value);
            out.emplace_back(keyPath(path, key + " count"), std::to_string(items.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const std::string at = keyPath(path, key + "[" + std::to_string(i) + "]");
                if (items[i].userType() == qMetaTypeId<pf::PlistUid>())
                    keyedValues(objects, uidOf(items[i]), at, way, out);
                else
                    out.emplace_back(at, scalarText(items[i], key));
            }
        } else if (value.userType() == qMetaTypeId<pf::PlistUid>()) {
            keyedValues(objects, uidOf(value), keyPath(path, key), way, out);
        } else {
            out.emplace_back(keyPath(path, key), scalarText(value, key));
        }
    }
    way.pop_back();
}

} // namespace detail

// Every value of both forms, in order: the record's elements, then the keyed form's keys.
inline std::vector<StoredValue> storedValues(const StoredShape& stored)
{
    std::vector<StoredValue> values;
    detail::recordValues(stored.record, "", values);
    QString error;
    const QVariantMap archive = pf::plistDictionary(pf::PropertyList::read(stored.keyed, error));
    const QVariantList objects = pf::plistArray(archive.value(QStringLiteral("$objects")));
    const QVariant top =
        pf::plistDictionary(archive.value(QStringLiteral("$top"))).value(QStringLiteral("shape"));
    std::vector<quint64> way;
    if (top.userType() == qMetaTypeId<pf::PlistUid>())
        detail::keyedValues(objects, top.value<pf::PlistUid>().value, "keyed ", way, values);
    else
        values.emplace_back("keyed form", "unreadable: " + error.toStdString());
    return values;
}

// Whether a value's text before and after, at the place named, are alike; without one, only
// equal texts are. A value gone after reads "(missing)".
using ValuesAlike =
    std::function<bool(const std::string& where, const std::string& before, const std::string& after)>;

// The first value in which the values after differ from the values before, as "where: before →
// after"; none when they are alike.
inline std::optional<std::string> firstValueDifference(const std::vector<StoredValue>& was,
                                                       const std::vector<StoredValue>& is,
                                                       const ValuesAlike& alike = {})
{
    if (was == is)
        return std::nullopt;
    std::map<std::string, std::string> found;
    for (const StoredValue& value : is)
        found.insert(value);
    std::set<std::string> known;
    for (const auto& [where, text] : was) {
        known.insert(where);
        const auto it = found.find(where);
        if (it == found.end()) {
            if (alike && alike(where, text, "(missing)"))
                continue;
            return where + ": " + text + " → (missing)";
        }
        if (it->second != text && !(alike && alike(where, text, it->second)))
            return where + ": " + text + " → " + it->second;
    }
    for (const auto& [where, text] : is) {
        if (!known.count(where))
            return where + ": (missing) → " + text;
    }
    return std::nullopt;
}

// The first stored value in which the shape after differs from the shape before, as "where:
// before → after"; none when both forms are the same, or their values alike.
inline std::optional<std::string> firstStoredDifference(const StoredShape& before,
                                                        const StoredShape& after,
                                                        const ValuesAlike& alike = {})
{
    if (before.record == after.record && before.keyed == after.keyed)
        return std::nullopt;
    if (const auto difference =
            firstValueDifference(storedValues(before), storedValues(after), alike))
        return difference;
    if (alike)
        return std::nullopt;
    return std::string("the stored forms differ in a way their values do not show");
}

} // namespace storedforms
