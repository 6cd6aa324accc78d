#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

namespace pf {

// Archives one value into data and back, in a stable form of our own: what
// stands in for the platform's classic (non-keyed) archiver, for colours in
// the user defaults and in data values, the index sets of dragged table rows,
// the print info and the number formatters.
//
// Format, version 1: a binary property list whose top is a dictionary
//   {"$plain": 1, "type": <tag>, "value": <value>}
// and in which every nested value is a node {"type": <tag>, "value": <value>}:
//   "nil"        no value; no "value" entry (an invalid QVariant)
//   "bool"       boolean
//   "int"        integer, signed: reads as qint64
//   "uint"       integer, unsigned: reads as quint64
//   "float"      4-byte real: reads as float
//   "double"     8-byte real: reads as double
//   "string"     string
//   "data"       data (QByteArray)
//   "date"       date (QDateTime, UTC, to the millisecond)
//   "array"      array of nodes (QVariantList, QStringList)
//   "dictionary" dictionary of nodes with string keys (QVariantMap, QVariantHash)
//   "color"      array of the four reals red, green, blue, alpha (pf::Color)
//   "indexSet"   array of integer pairs [location, length], ascending (pf::IndexSet)
//   a registered tag: a node of the value its encoder made
// A reader refuses another "$plain" version, unknown tags and values of the
// wrong type with an error; unarchive never crashes on bad data.
class PlainArchiver {
public:
    // The data, empty when the value (or a value inside it) has a type with
    // no tag; error says which.
    static QByteArray archivedData(const QVariant& value, QString& error);
    static QByteArray archivedData(const QVariant& value);
    // The value; an invalid QVariant and an error for data that is not such
    // an archive (or holds an unregistered tag).
    static QVariant unarchive(const QByteArray& data, QString& error);

    // Stores values of `type` under `tag`: encode turns the value into one
    // that archives (numbers, strings, lists, maps… nested registered types
    // too), decode turns that back, setting error for a value it cannot use.
    // False, and nothing registered, when the tag or the type is taken (the
    // built-in types all are).
    // Register at start-up, before archiving from other threads.
    using Encoder = std::function<QVariant(const QVariant& value)>;
    using Decoder = std::function<QVariant(const QVariant& archived, QString& error)>;
    static bool registerType(QMetaType type, const QString& tag, Encoder encode, Decoder decode);
};

} // namespace pf
