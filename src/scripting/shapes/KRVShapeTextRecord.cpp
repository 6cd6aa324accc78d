/*
 * Turns the loosely typed values of one shape record into checked C++ values, and builds such
 * values for the writers. A keyed getter fetches its value with valueOf and, as a rule, hands it
 * to the matching converter whose name ends in "Of", passing the quoted key as the name to use in
 * an error. A missing key gives none and records nothing, while a value of the wrong kind goes
 * through fail into the Reading that parent and child records share. Callers therefore have to
 * look at failed() to tell a refused value from an absent one. The KRVShapeText functions at the
 * end are the writing side and choose types that the getters accept.
 */
#include "scripting/shapes/KRVShapeTextRecord.h"

#include "geometry/KRVTextForms.h"
#include "platform/NumberText.h"
#include "resources/KRVGeneralManager.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/resources/KRVResourceScripting.h"

#include <cmath>

namespace {

bool isScalar(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool ||
           KRVIsNumberValue(value);
}

// Words for the error messages. A boolean passes isScalar in the default branch and so is called
// "a number"; an invalid variant becomes "no value".
QString kindName(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("a list");
    case QMetaType::QVariantMap:
        return QStringLiteral("a record");
    case QMetaType::QByteArray:
        return QStringLiteral("data");
    case QMetaType::QString:
        return QStringLiteral("a text");
    default:
        return isScalar(value) ? QStringLiteral("a number") : QStringLiteral("no value");
    }
}

// Texts read leniently; numbers as they are (reals truncated to integers).
double doubleOfScalar(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? pf::doubleValue(value.toString())
                                                : value.toDouble();
}

// Reals need a case of their own because QVariant::toLongLong rounds them: 2.7 would become 3,
// where the cast here gives 2 and turns -2.7 into -2.
qint64 integerOfScalar(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return pf::integerValue(value.toString());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Casting a real outside the qint64 range is undefined, so the limit sits just below 2^63
        // (about 9.22e18). NaN, the infinities and larger values such as 1e19 give 0 and record no
        // failure.
        return std::isfinite(number) && std::abs(number) < 9.2e18 ? qint64(number) : 0;
    }
    default:
        return value.toLongLong();
    }
}

// Any number other than zero is true, so 0.5 counts as true without being truncated to 0 first.
bool boolOfScalar(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? pf::boolValue(value.toString())
                                                : value.toDouble() != 0;
}

} // namespace

// Const, like the getters that call it, because it writes through the pointer to the shared
// reading and not into the record. The reason must not be empty: failed() knows a failure only by
// the text stored here.
void KRVShapeTextRecord::fail(const QString& reason) const
{
    if (m_reading->error.isEmpty())
        m_reading->error = reason;
}

std::optional<QVariant> KRVShapeTextRecord::valueOf(const QString& key) const
{
    // A key that is present but holds an invalid variant is found here, so it fails later in a
    // converter as "no value" instead of passing for a missing key.
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

// Numbers and booleans are accepted and written out by QVariant, so the integer 12 reads as "12".
// Data is refused here although QVariant could convert it.
std::optional<QString> KRVShapeTextRecord::textOf(const QVariant& value, const QString& what) const
{
    if (!isScalar(value)) {
        fail(QStringLiteral("%1 is %2, not a text").arg(what, kindName(value)));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<double> KRVShapeTextRecord::realOf(const QVariant& value, const QString& what) const
{
    const std::optional<double> number =
        isScalar(value) ? std::optional<double>(doubleOfScalar(value)) : std::nullopt;
    if (!number) {
        fail(QStringLiteral("%1 is %2, not a number").arg(what, kindName(value)));
        return std::nullopt;
    }
    // The scalar itself may be NaN or infinite; stopping it here keeps such numbers out of the
    // geometry and also covers singleRealOf.
    if (!std::isfinite(*number)) {
        fail(QStringLiteral("%1 is no finite number").arg(what));
        return std::nullopt;
    }
    return number;
}

std::optional<float> KRVShapeTextRecord::singleRealOf(const QVariant& value,
                                                      const QString& what) const
{
    const std::optional<double> number = realOf(value, what);
    if (!number)
        return std::nullopt;
    // A value can be finite as a double and still overflow on narrowing: 1e300 passes realOf but
    // is infinite as a float, hence the second check.
    const float narrowed = static_cast<float>(*number);
    if (!std::isfinite(narrowed)) {
        fail(QStringLiteral("%1 is beyond single precision").arg(what));
        return std::nullopt;
    }
    return narrowed;
}

std::optional<qint64> KRVShapeTextRecord::integerOf(const QVariant& value,
                                                    const QString& what) const
{
    // The bits of an unsigned 64-bit value are kept, so one above 2^63 - 1 comes out negative:
    // 2^64 - 1 reads as -1.
    if (value.typeId() == QMetaType::ULongLong)
        return static_cast<qint64>(value.toULongLong());
    const std::optional<qint64> number =
        isScalar(value) ? std::optional<qint64>(integerOfScalar(value)) : std::nullopt;
    if (!number) {
        fail(QStringLiteral("%1 is %2, not a number").arg(what, kindName(value)));
        return std::nullopt;
    }
    return static_cast<qint64>(*number);
}

std::optional<KRVPoint> KRVShapeTextRecord::pointOf(const QVariant& value,
                                                    const QString& what) const
{
    // A wrong kind has already been recorded by textOf, so none is passed on without a second
    // reason. What is checked here is only that the parsed coordinates are finite.
    const std::optional<QString> text = textOf(value, what);
    if (!text)
        return std::nullopt;
    const KRVPoint point = KRVPointFromString(*text);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) {
        fail(QStringLiteral("%1 holds a number that is not finite").arg(what));
        return std::nullopt;
    }
    return point;
}

// A size shares the text form of a plane point, x being the width and y the height. Negative sizes
// are not refused here.
std::optional<NSSize> KRVShapeTextRecord::planeSizeOf(const QVariant& value,
                                                      const QString& what) const
{
    const std::optional<QString> text = textOf(value, what);
    if (!text)
        return std::nullopt;
    const NSPoint pair = KRVNSPointFromString(*text);
    if (!std::isfinite(pair.x) || !std::isfinite(pair.y)) {
        fail(QStringLiteral("%1 holds a number that is not finite").arg(what));
        return std::nullopt;
    }
    return NSSize{pair.x, pair.y};
}

std::optional<pf::Color> KRVShapeTextRecord::colorOf(const QVariant& value,
                                                     const QString& what) const
{
    const std::optional<QString> text = textOf(value, what);
    if (!text)
        return std::nullopt;
    // Only the kind of the value is checked in this method; the content of the text is left to
    // colorFromString, and no failure is recorded for it here.
    return pf::Color::colorFromString(*text);
}

std::optional<QVariantList> KRVShapeTextRecord::listOf(const QVariant& value,
                                                       const QString& what) const
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    // A string list is rebuilt as a list of variants, so that callers can pass its elements to the
    // other converters just as they do for a general list.
    if (value.typeId() == QMetaType::QStringList)
        return QVariant(value.toStringList()).toList();
    fail(QStringLiteral("%1 is %2, not a list").arg(what, kindName(value)));
    return std::nullopt;
}

std::optional<QVariantMap> KRVShapeTextRecord::recordOf(const QVariant& value,
                                                        const QString& what) const
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    fail(QStringLiteral("%1 is %2, not a record").arg(what, kindName(value)));
    return std::nullopt;
}

std::optional<QString> KRVShapeTextRecord::text(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? textOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<double> KRVShapeTextRecord::real(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? realOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<float> KRVShapeTextRecord::singleReal(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? singleRealOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<qint64> KRVShapeTextRecord::integer(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? integerOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<bool> KRVShapeTextRecord::boolean(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    if (!value)
        return std::nullopt;
    // There is no separate converter for list elements here, so the kind is tested in place:
    // lists, records and data fail, other scalars go to boolOfScalar.
    const std::optional<bool> flag =
        isScalar(*value) ? std::optional<bool>(boolOfScalar(*value)) : std::nullopt;
    if (!flag)
        fail(QStringLiteral("\"%1\" is %2, not a boolean").arg(key, kindName(*value)));
    return flag;
}

std::optional<KRVPoint> KRVShapeTextRecord::point(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? pointOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<KRVRect> KRVShapeTextRecord::rect(const QString& key) const
{
    const std::optional<QString> value = text(key);
    if (!value)
        return std::nullopt;
    // Reads through text(), which has already reported a wrong kind; both origin coordinates and
    // both extents must then be finite.
    const KRVRect rect = KRVRectFromString(*value);
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) ||
        !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height)) {
        fail(QStringLiteral("\"%1\" holds a number that is not finite").arg(key));
        return std::nullopt;
    }
    return rect;
}

std::optional<NSPoint> KRVShapeTextRecord::planePoint(const QString& key) const
{
    // Shares the parsing and the finite check of planeSize, and maps the width back to x and the
    // height back to y.
    const std::optional<NSSize> pair = planeSize(key);
    return pair ? std::optional<NSPoint>(NSPoint{pair->width, pair->height}) : std::nullopt;
}

std::optional<NSSize> KRVShapeTextRecord::planeSize(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? planeSizeOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<pf::Color> KRVShapeTextRecord::color(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? colorOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

// Reverses KRVShapeText::nameData. Bytes that are not valid UTF-8 do not fail the reading:
// QString::fromUtf8 puts replacement characters in their place.
std::optional<QString> KRVShapeTextRecord::nameData(const QString& key) const
{
    const std::optional<QByteArray> bytes = data(key);
    return bytes ? std::optional<QString>(QString::fromUtf8(*bytes)) : std::nullopt;
}

std::optional<QByteArray> KRVShapeTextRecord::data(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    if (!value)
        return std::nullopt;
    // No leniency here: a text is refused and not taken as its bytes, which is why the writers
    // must store a QByteArray.
    if (value->typeId() != QMetaType::QByteArray) {
        fail(QStringLiteral("\"%1\" is %2, not data").arg(key, kindName(*value)));
        return std::nullopt;
    }
    return value->toByteArray();
}

std::optional<QVariantList> KRVShapeTextRecord::list(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? listOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<QVariantMap> KRVShapeTextRecord::record(const QString& key) const
{
    const std::optional<QVariant> value = valueOf(key);
    return value ? recordOf(*value, QStringLiteral("\"%1\"").arg(key)) : std::nullopt;
}

std::optional<QStringList> KRVShapeTextRecord::pointTexts(const QString& key) const
{
    const std::optional<QVariantList> texts = list(key);
    if (!texts)
        return std::nullopt;
    QStringList points;
    points.reserve(texts->size());
    for (const QVariant& text : *texts) {
        // One bad element gives up the whole list, and pointOf has by then recorded the reason. An
        // empty list is a valid answer and comes back as an empty QStringList, not as none.
        const std::optional<KRVPoint> point =
            pointOf(text, QStringLiteral("a point of \"%1\"").arg(key));
        if (!point)
            return std::nullopt;
        points.append(KRVStringFromPoint(*point));
    }
    return points;
}

// Shared by lineWidthItem and dashItem, which differ only in the item type, the list that must
// exist and the function that looks the code up. A null result is not a failure in itself: a
// missing key, a document without the list or an earlier failure also give null, and only fail()
// marks the reading.
template <class Item, class OfValue>
std::shared_ptr<Item> KRVShapeTextRecord::itemOfCode(const QString& key, bool hasList,
                                                     OfValue ofValue) const
{
    const std::optional<QVariant> value = valueOf(key);
    // After a failure the record is refused whole, for its first reason.
    if (!value || !hasList || failed())
        return nullptr;
    const std::optional<KRVScriptDescriptor> given = KRVScriptDescriptorFromValue(*value);
    if (!given) {
        fail(QStringLiteral("\"%1\" is %2, not a code").arg(key, kindName(*value)));
        return nullptr;
    }
    // The check reports to the running command. Run under one of its own, its error (number
    // and text) is the reading's reason, and becomes the caller's command's error too, so that
    // a script hears of a record's code as of the same code given as an argument.
    KRVScriptCommand* const caller = KRVScriptCommand::currentCommand();
    // The caller's command is fetched before the scope below makes this one current; fetched
    // later, the error would be copied onto the check itself.
    KRVScriptCommand check(QStringLiteral("read a shape record"));
    std::shared_ptr<Item> item;
    {
        KRVScriptCommand::RunningScope running(check);
        // shared_from_this needs the manager to be owned by a shared_ptr already, and throws
        // std::bad_weak_ptr otherwise.
        item = ofValue(m_reading->general.shared_from_this(), *given, key);
    }
    // A null item without an error number leaves the reading unfailed. As failed() was false on
    // entry, the error copied to the caller belongs to the first failure of the reading; outside a
    // script command there is no caller to tell.
    if (!item && check.scriptErrorNumber() != 0) {
        fail(check.scriptErrorString());
        if (caller)
            caller->setScriptError(check.scriptErrorNumber(), check.scriptErrorString());
    }
    return item;
}

std::shared_ptr<KRVLineWidthItem> KRVShapeTextRecord::lineWidthItem(const QString& key) const
{
    return itemOfCode<KRVLineWidthItem>(key, general().lineWidthManager() != nullptr,
                                        &KRVScriptingLineWidthOfValue);
}

std::shared_ptr<KRVDashItem> KRVShapeTextRecord::dashItem(const QString& key) const
{
    return itemOfCode<KRVDashItem>(key, general().dashManager() != nullptr,
                                   &KRVScriptingDashOfValue);
}

namespace KRVShapeText {

QVariant generalNumber(double value)
{
    return pf::formatGeneral(value);
}

QVariant singleReal(double value)
{
    // The variant holds a float, not a double, so 0.1 is stored as the nearest single-precision
    // number and reads back as about 0.1000000015.
    return static_cast<float>(value);
}

QVariant boolean(bool value)
{
    return value;
}

QVariant nameData(const QString& name)
{
    // Stored as a QByteArray because the reading side goes through data(), which refuses a text.
    return name.toUtf8();
}

QVariant color(const pf::Color& color)
{
    return color.colorString();
}

QVariant planePoint(NSPoint point)
{
    return KRVStringFromNSPoint(point);
}

QVariant pointTexts(const QStringList& texts)
{
    return QVariant(texts).toList();
}

QVariant planeSize(NSSize size)
{
    // Width goes to x and height to y, the order in which planeSizeOf takes them apart.
    return KRVStringFromNSPoint(NSPoint{size.width, size.height});
}

} // namespace KRVShapeText
