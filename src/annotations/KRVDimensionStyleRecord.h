#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class KRVAnnotationStyle;

// The positional record of a dimension style, carried whole inside its dimension's shape
// record: [class name, then the values of the store key list of the class that lays the
// record out]. The dimension styles and their per-kind subclasses write 12 elements
// (formatter data, name, flag word, six lengths, two arrow scales); the leader-note and
// balloon styles 5 (name, arrow scale, style code, position). Lengths are stored as the style
// keeps them, full size.
//
// A record comes from a file or the clipboard: only the style classes of the table are made,
// and only from a record of exactly their length whose elements are of their kinds.

// The record; a style of a class outside the table is written in its base class's layout
// under its own name (and is then refused on reading until its class is in the table).
QVariantList KRVArrayOfArchiveDimensionStyle(const KRVAnnotationStyle& style);
// A new style of the class element 0 names, its values read from the record (a marker leaves
// the value a new style has). nullptr with `problem` set for a record that is not such a
// record.
std::shared_ptr<KRVAnnotationStyle> KRVUnArchiveDimensionStyleFromArray(const QVariant& record,
                                                                        QString& problem);
// Why the element is no style record a reader makes a style from; empty when it is one.
QString KRVDimensionStyleRecordMalformation(const QVariant& record);
