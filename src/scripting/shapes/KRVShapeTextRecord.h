#pragma once

#include "geometry/KRVPoint.h"
#include "platform/Color.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class KRVDashItem;
class KRVGeneralManager;
class KRVHatchItem;
class KRVLineWidthItem;

// One record of the shape text form as its readers take it: the record that a script gave as
// property-list text (every scalar a text) or that a writer built (numbers as numbers).
//
// Scalars read leniently in the C locale: a number is the leading number of a text ("12abc"
// is 12, "abc" is 0), a boolean is true when the text begins with Y, y, T, t or a digit 1 to
// 9. A value of the wrong kind (a list or record where a scalar goes, a text where data goes,
// a number that is not finite) is no value the record can give: the getter answers none and
// marks the whole reading as failed, so that the shape is refused whole. A missing key answers
// none and fails nothing.
//
// The records of a shape and of all its children share one reading, which also holds the
// hatch items that the reading would add to the document: they are added only once the whole
// record has been read, so that a refused record leaves the document as it was.
class KRVShapeTextRecord {
public:
    struct Reading {
        explicit Reading(KRVGeneralManager& general) : general(general) {}
        KRVGeneralManager& general;
        QString error;
        std::vector<std::shared_ptr<KRVHatchItem>> pendingHatchItems;
    };

    KRVShapeTextRecord(const QVariantMap& values, Reading& reading)
        : m_values(values), m_reading(&reading)
    {
    }
    // A record read as part of this one (a group's child), sharing its reading.
    KRVShapeTextRecord recordWithValues(const QVariantMap& values) const
    {
        return KRVShapeTextRecord(values, *m_reading);
    }

    const QVariantMap& values() const { return m_values; }
    Reading& reading() const { return *m_reading; }
    KRVGeneralManager& general() const { return m_reading->general; }
    bool contains(const QString& key) const { return m_values.contains(key); }

    // Marks the reading as failed; the first reason is kept.
    void fail(const QString& reason) const;
    bool failed() const { return !m_reading->error.isEmpty(); }

    // The values of keys, by the value forms of the text form.
    std::optional<QString> text(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<float> singleReal(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<KRVPoint> point(const QString& key) const;
    std::optional<KRVRect> rect(const QString& key) const;
    std::optional<NSPoint> planePoint(const QString& key) const;
    std::optional<NSSize> planeSize(const QString& key) const;
    std::optional<pf::Color> color(const QString& key) const;
    // UTF-8 bytes as data.
    std::optional<QString> nameData(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QVariantList> list(const QString& key) const;
    std::optional<QVariantMap> record(const QString& key) const;
    // A list of point texts, each checked and written again in the point text form.
    std::optional<QStringList> pointTexts(const QString& key) const;
    // The document's line width or dash of the SXF code under the key, the code checked as a
    // script's code argument is (KRVScriptingLineWidthOfValue): none, failing nothing, when the
    // key is missing or the document keeps no such list; none, failing the reading, for a
    // value that is no whole number or a code no item carries: the shape would be left with
    // no line width, or with a dash it was not given. Inside a script command, the check's
    // error (-1700, -10007) becomes the command's when it is the reading's first failure.
    std::shared_ptr<KRVLineWidthItem> lineWidthItem(const QString& key) const;
    std::shared_ptr<KRVDashItem> dashItem(const QString& key) const;

    // The same forms for a value that is an element of a list; `what` names it in the error.
    std::optional<QString> textOf(const QVariant& value, const QString& what) const;
    std::optional<double> realOf(const QVariant& value, const QString& what) const;
    std::optional<float> singleRealOf(const QVariant& value, const QString& what) const;
    std::optional<qint64> integerOf(const QVariant& value, const QString& what) const;
    std::optional<KRVPoint> pointOf(const QVariant& value, const QString& what) const;
    std::optional<NSSize> planeSizeOf(const QVariant& value, const QString& what) const;
    std::optional<pf::Color> colorOf(const QVariant& value, const QString& what) const;
    std::optional<QVariantList> listOf(const QVariant& value, const QString& what) const;
    std::optional<QVariantMap> recordOf(const QVariant& value, const QString& what) const;

private:
    std::optional<QVariant> valueOf(const QString& key) const;
    template <class Item, class OfValue>
    std::shared_ptr<Item> itemOfCode(const QString& key, bool hasList, OfValue ofValue) const;

    QVariantMap m_values;
    Reading* m_reading;
};

// The writers' forms of values that are not plain numbers or texts.
namespace KRVShapeText {
// "%g", as a text.
QVariant generalNumber(double value);
// A single-precision number: the value narrowed on writing.
QVariant singleReal(double value);
QVariant boolean(bool value);
// The UTF-8 bytes of the name.
QVariant nameData(const QString& name);
QVariant color(const pf::Color& color);
// "{x, y}" with each number in its shortest form.
QVariant planePoint(NSPoint point);
QVariant planeSize(NSSize size);
// A list of texts.
QVariant pointTexts(const QStringList& texts);
} // namespace KRVShapeText
