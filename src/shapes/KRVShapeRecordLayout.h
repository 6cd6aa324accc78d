#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class KRVGeneralManager;
class KRVShape;

// How the positional record of one shape class is laid out and checked (see KRVShapeRecord.h
// for the record itself). Every class a record may make has one layout; the table of layouts
// is the allow-list of shape records.

// What an element of a record must hold.
enum class KRVRecordKind {
    Text,
    RectText,   // a rectangle's text form of finite numbers
    PointText,  // a point's text form of finite numbers
    PointTexts, // an array of those
    Double,     // a finite number
    Float,      // a number finite in single precision
    Integer,    // an integer or a boolean
    Data,
    Array,
    ColorOrArray, // a fill: a colour index or a gradient's array
    Anything,     // the reserved element
};

struct KRVRecordElement {
    KRVRecordKind kind;
    bool mayBeAbsent = true;
    // What the element holds, for the reason a record is refused: "the line width code".
    QString name = {};
};

// A class level written from its store key list: one element per key.
struct KRVStoreTail {
    QStringList keys;
    QList<KRVRecordKind> kinds;
};

// The elements a class's own code writes after the store-key tails, appended to the record.
using KRVWriteOwnTail =
    std::function<void(const KRVShape& shape, const KRVGeneralManager& general, QVariantList&)>;
// Reads them back from `position` on; the elements were checked against the layout. False
// with a note in `problem` for a value the shape refuses (the record is skipped).
using KRVReadOwnTail =
    std::function<bool(KRVShape& shape, const QVariantList& record, qsizetype position,
                       const KRVGeneralManager& general, QString& problem)>;

// How a class's record is laid out after the base record: the store-key tails of the classes
// in its chain, superclass first, then the elements its own code writes.
struct KRVRecordLayout {
    std::function<std::shared_ptr<KRVShape>()> make;
    QList<KRVStoreTail> storeTails;
    QList<KRVRecordElement> ownTail;
    // For own tails not written by the shape record itself (the polygon, spline, group and
    // part tails are).
    KRVWriteOwnTail writeOwnTail = {};
    KRVReadOwnTail readOwnTail = {};
    // Elements after the own tail that a record may end before: values the class began to
    // keep after records without them had been written. A missing one reads as its default.
    QList<KRVRecordElement> optionalTail = {};

    // The elements every record of the class holds, the optional ones not counted.
    qsizetype length() const;
};

using KRVRecordLayouts = QHash<QString, KRVRecordLayout>;

// Whether an element holds a value of the kind (the marker is not looked at here).
bool KRVRecordElementHasKind(const QVariant& element, KRVRecordKind kind);
// Whether a stored value of the kind may be the not-found marker: a writer puts it for a text or
// an object of none, never for a number, a point's or rectangle's text or data (a picture or a
// format of none is empty data).
bool KRVRecordKindMayBeAbsent(KRVRecordKind kind);
// "a text", "a finite number"…: what a malformed element should have held.
QString KRVRecordKindName(KRVRecordKind kind);
// Why a record is refused for one element: "element 2 (the line width code) of a rectangle
// record is not an integer". Elements count from the class name, which is element 0.
QString KRVRecordElementProblem(qsizetype index, const QString& name, const QString& className,
                                KRVRecordKind kind);
// Why a record is refused for what one element holds: "element 10 (the outline): point 2 of a
// point list is not …".
QString KRVRecordElementFailure(qsizetype index, const QString& name, const QString& problem);
// A stored key as an element's name: "\"ratio_x\"".
QString KRVRecordKeyName(const QString& key);

// The tails of the text-bearing and annotation shapes (KRVAnnotationRecords.cpp).
void KRVAddAnnotationRecordLayouts(KRVRecordLayouts& layouts);
