/*
 * Translates between script descriptors and the program's QVariant values, colours, dates, anchors
 * and text attributes. KRVScriptDescriptorFromValue and KRVValueFromScriptDescriptor are the
 * general pair: they switch on the type, use the narrower colour, date and file conversions, and
 * recurse into lists and records. The other functions serve particular shapes and differ in how
 * they treat an item they cannot convert: some leave it out, others give up the whole result. No
 * state is kept here between calls; record keywords come from the shared scripting definition and
 * the value-record table.
 */
#include "scripting/KRVScriptConversions.h"

#include "curves/KRVAnchor.h"
#include "curves/KRVAnchorText.h"
#include "platform/KeyValueCoding.h"
#include "platform/NumberText.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptCommand.h"
#include "scripting/KRVScriptDefinition.h"
#include "scripting/KRVScriptRecords.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVTableForScriptController.h"

#include <QFont>
#include <QFontDatabase>
#include <QTimeZone>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr qint64 referenceDateSince1970 = 978307200;

QDateTime referenceDate()
{
    return QDateTime::fromSecsSinceEpoch(referenceDateSince1970, Qt::UTC);
}

// A value as the text item a record or list sends: texts as they are, numbers "%g".
QString textOfValue(const QVariant& value)
{
    if (KRVIsNumberValue(value))
        return pf::formatGeneral(value.toDouble());
    return value.toString();
}

// One row pairs the two spellings of a key. Both directions scan the whole table without stopping
// at a hit, so a name must stay unique within its column and must not appear in the other one.
struct AttributeKey {
    const char* setting;
    const char* attribute;
};

// The text-settings keys against the text system's attribute keys.
constexpr AttributeKey attributeKeys[] = {
    {"NSFontAttributeName", "NSFont"},
    {"NSForegroundColorAttributeName", "NSColor"},
    {"NSUnderlineStyleAttributeName", "NSUnderline"},
    {"NSBackgroundColorAttributeName", "NSBackgroundColor"},
    {"NSLigatureAttributeName", "NSLigature"},
    {"NSBaselineOffsetAttributeName", "NSBaselineOffset"},
    {"NSKernAttributeName", "NSKern"},
    {"NSLinkAttributeName", "NSLink"},
    {"NSStrokeWidthAttributeName", "NSStrokeWidth"},
    {"NSStrokeColorAttributeName", "NSStrokeColor"},
    {"NSUnderlineColorAttributeName", "NSUnderlineColor"},
    {"NSStrikethroughStyleAttributeName", "NSStrikethrough"},
    {"NSStrikethroughColorAttributeName", "NSStrikethroughColor"},
    {"NSObliquenessAttributeName", "NSObliqueness"},
    {"NSExpansionAttributeName", "NSExpansion"},
};

} // namespace

bool KRVIsListValue(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

QString KRVRemoveExtension(const QString& text)
{
    // The first dot counts, not the last: "plan.v2.txt" gives "plan", and a text that starts with
    // a dot gives an empty text.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

// Skips blanks and separators, then reads up to the next separator. With "," as separator, " a ,
// <b>,c d" gives "a " and "c d": white space after an item stays part of it, and runs of
// separators make no empty items.
QStringList KRVScriptingListWithSeparator(const QString& text, const QString& separators)
{
    QStringList items;
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end) {
        while (at < end && (text[at].isSpace() || separators.contains(text[at])))
            ++at;
        const qsizetype start = at;
        while (at < end && !separators.contains(text[at]))
            ++at;
        // The skip loop stops at the start of an item or at the end of the text, so an empty item
        // means that nothing but separators or blanks was left.
        if (at == start)
            break;
        const QString item = text.mid(start, at - start);
        if (!item.startsWith(QLatin1Char('<')) && !item.endsWith(QLatin1Char('>')))
            items << item;
    }
    return items;
}

KRVScriptDescriptor KRVScriptingListDescriptorOfNumbersIn(const QString& text)
{
    QStringList numbers;
    QString run;
    for (QChar c : text) {
        // The dot is collected like a digit, whatever shape the run takes: "-1.5e3" gives "1.5"
        // and "3", while "1.2.3" stays one item.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) {
            run += c;
        } else if (!run.isEmpty()) {
            numbers << run;
            run.clear();
        }
    }
    // A run that reaches the end of the text has no following character to close it.
    if (!run.isEmpty())
        numbers << run;
    return KRVScriptingKRVPointDescriptor(numbers);
}

std::optional<pf::Color> KRVScriptingRGBColorWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    const auto rgb = descriptor.coerced(KRVScriptDescriptor::typeRGBColor);
    if (!rgb)
        return std::nullopt;
    const QByteArray bytes = rgb->data();
    if (bytes.size() != 6)
        return std::nullopt;
    // Three 16-bit numbers in the machine's byte order, as KRVScriptingRGBColorDescriptor writes
    // them; memcpy reads them without needing aligned data. 65535 becomes 1.0 and 13107 becomes
    // 0.2.
    quint16 components[3];
    std::memcpy(components, bytes.constData(), sizeof components);
    return pf::Color(components[0] / 65535.0, components[1] / 65535.0, components[2] / 65535.0,
                     1.0);
}

KRVScriptDescriptor KRVScriptingRGBColorDescriptor(const pf::Color& color)
{
    // The cast drops the fraction: 0.5 × 65535 = 32767.5 is sent as 32767, which reads back as
    // about 0.49999. Components must lie within 0 to 1 for the product to fit 16 bits.
    const quint16 components[3] = {quint16(color.redComponent() * 65535),
                                   quint16(color.greenComponent() * 65535),
                                   quint16(color.blueComponent() * 65535)};
    return KRVScriptDescriptor::typedData(
        KRVScriptDescriptor::typeRGBColor,
        QByteArray(reinterpret_cast<const char*>(components), sizeof components));
}

std::optional<pf::Color> KRVScriptingRGBAColorWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    // Fewer than four numbers would leave components undefined: no colour then.
    if (!descriptor.isList() || descriptor.count() < 4)
        return std::nullopt;
    // Descriptor items count from 1, hence i + 1 below. Alpha must be given, and items after the
    // fourth are not read. {65535, 0, 0, 32767.9} gives red 1 with alpha 32767 / 65535.
    double components[4];
    for (int i = 0; i < 4; ++i) {
        const auto number = descriptor.itemAt(i + 1).doubleValue();
        if (!number)
            return std::nullopt;
        components[i] = std::trunc(*number) / 65535.0;
    }
    return pf::Color(components[0], components[1], components[2], components[3]);
}

KRVScriptDescriptor KRVScriptingRGBAColorDescriptor(const pf::Color& color)
{
    return KRVScriptingRGBColorDescriptor(color);
}

bool KRVIsEqualColor(const pf::Color& color, const std::optional<pf::Color>& other)
{
    if (!other)
        return false;
    // 0.001 is about 65 steps of the 16-bit scale, far more than the one step truncation can lose,
    // so a colour still matches after a trip through 'cRGB'.
    return std::abs(color.redComponent() - other->redComponent()) < 0.001 &&
           std::abs(color.greenComponent() - other->greenComponent()) < 0.001 &&
           std::abs(color.blueComponent() - other->blueComponent()) < 0.001;
}

KRVScriptDescriptor KRVScriptingListDescriptorOfSize(KRVSize size)
{
    return KRVScriptingKRVPointDescriptor(
        {pf::formatGeneral(size.width), pf::formatGeneral(size.height)});
}

std::optional<QDateTime> KRVScriptingDateWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    const auto ldt = descriptor.coerced(KRVScriptDescriptor::typeLongDateTime);
    if (!ldt)
        return std::nullopt;
    const QByteArray bytes = ldt->data();
    if (bytes.size() != 8)
        return std::nullopt;
    // A signed 64-bit count in the machine's byte order. 3061152000 lands exactly on 2001-01-01
    // 00:00:00 UTC, and 3061152060 one minute later.
    qint64 seconds;
    std::memcpy(&seconds, bytes.constData(), sizeof seconds);
    // Beyond about 290 million years either way the date has no QDateTime.
    constexpr qint64 limit = qint64(9'000'000'000'000'000) / 1000;
    // Tested before the subtraction below, which could overflow for a count near the lowest 64-bit
    // value.
    if (seconds > limit || seconds < -limit)
        return std::nullopt;
    return referenceDate().addSecs(seconds - KRVLongDateTimeOf2001);
}

KRVScriptDescriptor KRVScriptingDateDescriptor(const QDateTime& date)
{
    // msecsTo compares instants, so the date's own time zone does not matter. The division cuts
    // toward zero: 1500 ms before the reference date is -1500 / 1000 = -1, sent as 3061151999.
    const qint64 msecs = referenceDate().msecsTo(date);
    const qint64 seconds = msecs / 1000 + KRVLongDateTimeOf2001;
    return KRVScriptDescriptor::typedData(KRVScriptDescriptor::typeLongDateTime,
                                          KRVMachineBytes(seconds));
}

KRVScriptDescriptor KRVScriptingTextDescriptor(const QDateTime& date)
{
    // The offset is literal text in the format, and is true because the date is moved to UTC
    // first.
    return KRVScriptDescriptor::text(
        date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
}

std::optional<QStringList> KRVScriptingKRVPointWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    if (!descriptor.isList())
        return std::nullopt;
    // One item without text voids the whole result, so positions never shift. An empty list gives
    // an empty QStringList, which is not the same as none.
    QStringList texts;
    for (const KRVScriptDescriptor& item : descriptor.listItems()) {
        const auto text = item.stringValue();
        if (!text)
            return std::nullopt;
        texts << *text;
    }
    return texts;
}

KRVScriptDescriptor KRVScriptingKRVPointDescriptor(const QStringList& texts)
{
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    for (const QString& text : texts)
        list.appendItem(KRVScriptDescriptor::text(text));
    return list;
}

std::optional<QVariant> KRVScriptingKRVRectWithDescriptor(const KRVScriptDescriptor& descriptor,
                                                          pf::KeyValueCoding& application)
{
    // What the specifier resolves to is returned as it is, whatever its type. The error number
    // stays local, so a caller that gets none must choose its own error.
    if (auto specifier = descriptor.specifierValue()) {
        int error = 0;
        return specifier->resolve(application, error);
    }
    if (descriptor.isList())
        if (auto texts = KRVScriptingKRVPointWithDescriptor(descriptor))
            return QVariant(*texts);
    return std::nullopt;
}

KRVScriptDescriptor KRVScriptingSpecifierDescriptor(const QVariantList& objects)
{
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    // Values that hold no object, and objects without a specifier, are skipped, so positions in
    // the list need not match those in the input.
    for (const QVariant& value : objects)
        if (auto object = pf::objectFromVariant(value))
            if (auto specifier = KRVScriptSpecifier::ofObject(*object))
                list.appendItem(KRVScriptDescriptor::specifier(specifier));
    return list;
}

std::optional<QVariantList> KRVScriptingListWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    if (!descriptor.isList())
        return std::nullopt;
    QVariantList values;
    for (const KRVScriptDescriptor& item : descriptor.listItems()) {
        // An item of a type not listed is skipped and later items move up.
        // KRVValueFromScriptDescriptor instead fails the whole list when an item has no value.
        switch (item.descriptorType()) {
        case KRVScriptDescriptor::typeBoolean:
            values << QVariant(*item.booleanValue());
            break;
        case KRVScriptDescriptor::typeInteger:
            values << QVariant(*item.int32Value());
            break;
        case KRVScriptDescriptor::typeInteger64:
            values << QVariant(*item.int64Value());
            break;
        case KRVScriptDescriptor::typeDouble:
        case KRVScriptDescriptor::typeSingle:
            values << QVariant(item.doubleValue().value_or(0.0));
            break;
        case KRVScriptDescriptor::typeText:
        case KRVScriptDescriptor::typeCFString:
            values << QVariant(*item.stringValue());
            break;
        case KRVScriptDescriptor::typeList:
            values << QVariant(*KRVScriptingListWithDescriptor(item));
            break;
        case KRVScriptDescriptor::typeRecord:
            values << QVariant(*KRVScriptingRecordWithDescriptor(item));
            break;
        default:
            break;
        }
    }
    return values;
}

KRVScriptDescriptor KRVScriptingListDescriptor(const QVariantList& values)
{
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    for (const QVariant& value : values) {
        if (value.typeId() == QMetaType::QString) {
            list.appendItem(KRVScriptDescriptor::text(value.toString()));
        } else if (value.typeId() == QMetaType::QVariantList ||
                   value.typeId() == QMetaType::QStringList) {
            list.appendItem(KRVScriptingListDescriptor(value.toList()));
        } else if (auto object = pf::objectFromVariant(value)) {
            if (auto specifier = KRVScriptSpecifier::ofObject(*object))
                list.appendItem(KRVScriptDescriptor::specifier(specifier));
        } else {
            list.appendItem(KRVScriptDescriptor::text(pf::formatGeneral(value.toDouble())));
        }
    }
    return list;
}

KRVScriptDescriptor KRVScriptingFileDescriptor(const QList<QUrl>& urls)
{
    KRVScriptDescriptor list = KRVScriptDescriptor::list();
    // The encoded form turns a blank in a path into "%20"; KRVValueFromScriptDescriptor builds a
    // QUrl from such text again.
    for (const QUrl& url : urls)
        list.appendItem(KRVScriptDescriptor::typedData(KRVScriptDescriptor::typeFileURL,
                                                       url.toString(QUrl::FullyEncoded).toUtf8()));
    return list;
}

std::optional<QVariantMap> KRVAttributesDictionaryFromTextSettings(const QVariantMap& settings)
{
    QVariantMap attributes;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        QString key = it.key();
        QVariant value = it.value();
        // Renaming comes first because the tests below use the attribute names. A key without a
        // row keeps its name, so "NSFont" is accepted too; if both spellings are present,
        // "NSFontAttributeName" sorts later in the map and wins.
        for (const AttributeKey& row : attributeKeys)
            if (key == QLatin1StringView(row.setting))
                key = QString::fromLatin1(row.attribute);
        if (key == QLatin1String("NSFont")) {
            const QString text = value.toString();
            // The last word is read as the size: "Helvetica Neue 14" gives the family "Helvetica
            // Neue" at 14 points. "Courier", without a blank, gets 12 points; a family name that
            // contains blanks needs its size written out.
            const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
            const QString family = blank < 0 ? text : text.left(blank);
            // An unknown family fails the whole conversion, because QFont would otherwise quietly
            // substitute another font.
            if (!QFontDatabase::families().contains(family))
                return std::nullopt;
            QFont font(family);
            font.setPointSizeF(blank < 0 ? 12.0 : pf::floatValue(QStringView(text).mid(blank + 1)));
            value = QVariant::fromValue(font);
        } else if (key == QLatin1String("NSObliqueness")) {
            // Going through text lets the angle arrive as a number or as a text. 45 degrees
            // becomes 45 / 180 × π, about 0.785.
            value = pf::doubleValue(textOfValue(value)) / 180.0 * std::numbers::pi;
        }
        attributes.insert(key, value);
    }
    return attributes;
}

QVariantMap KRVTextSettingsFromAttributesDictionary(const QVariantMap& attributes)
{
    QVariantMap settings;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        QString key = it.key();
        QVariant value = it.value();
        // These tests use attribute names as well, so here the value is converted before the key
        // is renamed. The size goes after the last blank, where
        // KRVAttributesDictionaryFromTextSettings looks for it.
        if (key == QLatin1String("NSFont")) {
            const QFont font = value.value<QFont>();
            value = font.family() + QLatin1Char(' ') + pf::formatGeneral(font.pointSizeF());
        } else if (key == QLatin1String("NSObliqueness")) {
            value = value.toDouble() * 180.0 / std::numbers::pi;
        }
        for (const AttributeKey& row : attributeKeys)
            if (key == QLatin1StringView(row.attribute))
                key = QString::fromLatin1(row.setting);
        settings.insert(key, value);
    }
    return settings;
}

std::optional<QVariantMap> KRVScriptingRecordWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    const auto record = descriptor.coerced(KRVScriptDescriptor::typeRecord);
    if (!record)
        return std::nullopt;
    QVariantMap dictionary;
    KRVScriptingRecordToDictionary(*record, dictionary);
    return dictionary;
}

KRVScriptDescriptor KRVScriptingRecordDescriptor(const QVariantMap& record)
{
    const QString tableResultKey = QStringLiteral("tableForScriptResult");
    // This entry takes over the whole reply: other entries in the map are ignored when it is
    // present.
    if (record.contains(tableResultKey))
        return KRVTableForScriptController::resultDescriptor(record.value(tableResultKey).toList());
    KRVScriptDescriptor result = KRVScriptDescriptor::record();
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        bool ok = false;
        // The key is the keyword as a decimal number: "1851878757" is 0x6E616D65, the characters
        // 'name'. The range test keeps the cast to a four-byte code from cutting bits off.
        const qint64 keyword = it.key().toLongLong(&ok);
        if (!ok || keyword < 0 || keyword > 0xFFFFFFFFLL)
            continue;
        if (it.value().typeId() == QMetaType::QDateTime)
            result.setItemForKeyword(KRVFourCharCode(keyword),
                                     KRVScriptingDateDescriptor(it.value().toDateTime()));
        else
            result.setItemForKeyword(KRVFourCharCode(keyword),
                                     KRVScriptDescriptor::text(textOfValue(it.value())));
    }
    return result;
}

std::optional<KRVScriptDescriptor> KRVScriptingKRVRecordDescriptor(const QVariantMap& record)
{
    KRVScriptDescriptor result = KRVScriptDescriptor::record();
    for (auto it = record.cbegin(); it != record.cend(); ++it) {
        // A negative keyword means that the table does not know the key. Unlike
        // KRVScriptingRecordDescriptor, which skips such a key, this gives up the whole record,
        // even when the key sits in a nested one.
        const qint64 keyword = KRVRecordKeywordFromKey(it.key());
        if (keyword < 0)
            return std::nullopt;
        const QVariant& value = it.value();
        KRVScriptDescriptor item;
        if (value.typeId() == QMetaType::QDateTime) {
            item = KRVScriptingDateDescriptor(value.toDateTime());
        } else if (value.typeId() == QMetaType::QVariantList ||
                   value.typeId() == QMetaType::QStringList) {
            item = KRVScriptingListDescriptor(value.toList());
        } else if (value.typeId() == QMetaType::QVariantMap) {
            auto nested = KRVScriptingKRVRecordDescriptor(value.toMap());
            if (!nested)
                return std::nullopt;
            item = *nested;
        } else {
            item = KRVScriptDescriptor::text(textOfValue(value));
        }
        result.setItemForKeyword(KRVFourCharCode(keyword), item);
    }
    return result;
}

std::shared_ptr<KRVAnchor>
KRVScriptingKRVAnchorWithDescriptor(const KRVScriptDescriptor& descriptor)
{
    // The text form is read as Latin-1, matching what KRVScriptingKRVAnchorDescriptor writes. The
    // parser's message is dropped; the caller gets just the pointer.
    if (descriptor.descriptorType() == KRVScriptDescriptor::typeCFString) {
        QString error;
        return KRVAnchorFromString(QString::fromLatin1(descriptor.data()), error);
    }
    if (!descriptor.isList())
        return nullptr;
    // A seventh number is a mistake, not something to leave out.
    if (descriptor.count() != 6)
        return nullptr;
    // Each a finite number, or a text that reads wholly as one: "abc" is no 0.
    double numbers[6];
    for (int i = 0; i < 6; ++i) {
        const std::optional<double> number = descriptor.itemAt(i + 1).doubleValue();
        if (!number)
            return nullptr;
        numbers[i] = *number;
    }
    auto anchor = std::make_shared<KRVAnchor>();
    // The curve point sits between the control points in the list: {1, 2, 3, 4, 5, 6} gives
    // control point 1 (1, 2), curve point (3, 4) and control point 2 (5, 6).
    anchor->setControl1Point(KRVMakePoint(numbers[0], numbers[1]));
    anchor->setCurveToPoint(KRVMakePoint(numbers[2], numbers[3]));
    anchor->setControl2Point(KRVMakePoint(numbers[4], numbers[5]));
    return anchor;
}

KRVScriptDescriptor KRVScriptingKRVAnchorDescriptor(const KRVAnchor& anchor)
{
    return KRVScriptDescriptor::typedData(KRVScriptDescriptor::typeCFString,
                                          KRVStringFromAnchor(anchor).toLatin1());
}

std::optional<KRVFourCharCode> KRVRecordKeywordOfKey(const QString& key)
{
    // The order decides for a key that fits several sources: a property name of four letters gets
    // its code from the definition, not the code its own letters spell. The value-record table is
    // asked last.
    std::optional<KRVFourCharCode> keyword = KRVScriptDefinition::shared().codeForKey(key);
    if (!keyword)
        keyword = KRVFourCharCodeFromText(key);
    if (!keyword && KRVRecordKeywordFromKey(key) >= 0)
        keyword = KRVFourCharCode(KRVRecordKeywordFromKey(key));
    return keyword;
}

std::optional<KRVScriptDescriptor> KRVScriptDescriptorFromValue(const QVariant& value)
{
    // Nil is answered with a descriptor; none is kept for values that cannot be sent at all.
    if (!value.isValid() || value.isNull())
        return KRVScriptDescriptor();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return KRVScriptDescriptor::boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return KRVScriptDescriptor::integer(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        // Wide integer types are sent as 32-bit when the number fits: a LongLong of 7 goes as
        // integer, 2147483648 as integer64.
        const qint64 number = value.toLongLong();
        if (number >= std::numeric_limits<qint32>::min() &&
            number <= std::numeric_limits<qint32>::max())
            return KRVScriptDescriptor::integer(qint32(number));
        return KRVScriptDescriptor::integer64(number);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return KRVScriptDescriptor::real(value.toDouble());
    case QMetaType::QString:
        return KRVScriptDescriptor::text(value.toString());
    case QMetaType::QByteArray:
        return KRVScriptDescriptor::typedData(KRVScriptDescriptor::typeData, value.toByteArray());
    case QMetaType::QDateTime:
        return KRVScriptingDateDescriptor(value.toDateTime());
    case QMetaType::QUrl:
        return KRVScriptingFileDescriptor({value.toUrl()}).itemAt(1);
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        KRVScriptDescriptor list = KRVScriptDescriptor::list();
        for (const QVariant& element : value.toList()) {
            // One element that cannot be sent fails the whole list, at whatever depth it sits, so
            // the script never receives a list with a silent gap.
            auto item = KRVScriptDescriptorFromValue(element);
            if (!item)
                return std::nullopt;
            list.appendItem(*item);
        }
        return list;
    }
    case QMetaType::QVariantMap: {
        KRVScriptDescriptor record = KRVScriptDescriptor::record();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Key and value must both convert. Property names are understood here, which are also
            // the keys KRVValueFromScriptDescriptor prefers for its maps.
            const std::optional<KRVFourCharCode> keyword = KRVRecordKeywordOfKey(it.key());
            auto item = KRVScriptDescriptorFromValue(it.value());
            if (!keyword || !item)
                return std::nullopt;
            record.setItemForKeyword(*keyword, *item);
        }
        return record;
    }
    default:
        break;
    }
    // These types have no QMetaType constant to switch on, so they are compared by metatype after
    // the switch.
    if (value.metaType() == QMetaType::fromType<pf::Color>())
        return KRVScriptingRGBColorDescriptor(value.value<pf::Color>());
    if (value.metaType() == QMetaType::fromType<KRVScriptDescriptor>())
        return value.value<KRVScriptDescriptor>();
    if (value.metaType() == QMetaType::fromType<KRVScriptEnumerated>())
        return KRVScriptDescriptor::enumerated(value.value<KRVScriptEnumerated>().code);
    // Must come before the text fallback: an object without a specifier is refused rather than
    // sent as some text.
    if (auto object = pf::objectFromVariant(value)) {
        if (auto specifier = KRVScriptSpecifier::ofObject(*object))
            return KRVScriptDescriptor::specifier(specifier);
        return std::nullopt;
    }
    if (value.canConvert<QString>())
        return KRVScriptDescriptor::text(value.toString());
    return std::nullopt;
}

// Cases that break reach the end, where the coercion error is set; cases that return leave `error`
// as it was or as a nested call set it. Success does not reset it, so a caller should read it only
// when no value comes back.
std::optional<QVariant> KRVValueFromScriptDescriptor(const KRVScriptDescriptor& descriptor,
                                                     pf::KeyValueCoding& application, int& error)
{
    switch (descriptor.descriptorType()) {
    case KRVScriptDescriptor::typeNull:
        return QVariant();
    case KRVScriptDescriptor::typeBoolean:
        return QVariant(*descriptor.booleanValue());
    case KRVScriptDescriptor::typeInteger:
        return QVariant(*descriptor.int32Value());
    case KRVScriptDescriptor::typeInteger64:
        return QVariant(*descriptor.int64Value());
    case KRVScriptDescriptor::typeSingle:
    case KRVScriptDescriptor::typeDouble:
        if (auto number = descriptor.doubleValue())
            return QVariant(*number);
        break;
    case KRVScriptDescriptor::typeCFString:
        // Binary property-list data (a gradient) is no text: it goes on as the bytes it is.
        if (descriptor.data().startsWith("bplist"))
            return QVariant(descriptor.data());
        return QVariant(*descriptor.stringValue());
    case KRVScriptDescriptor::typeText:
        return QVariant(*descriptor.stringValue());
    case KRVScriptDescriptor::typeFileURL:
        return QVariant(QUrl(*descriptor.stringValue()));
    case KRVScriptDescriptor::typeRGBColor:
        if (auto color = KRVScriptingRGBColorWithDescriptor(descriptor))
            return QVariant::fromValue(*color);
        break;
    case KRVScriptDescriptor::typeLongDateTime:
        if (auto date = KRVScriptingDateWithDescriptor(descriptor))
            return QVariant(*date);
        break;
    case KRVScriptDescriptor::typeEnumerated:
        // The code leaves as plain text, so sending the value back through
        // KRVScriptDescriptorFromValue gives a text, not an 'enum'.
        if (auto code = descriptor.enumCodeValue())
            return QVariant(KRVTextFromFourCharCode(*code));
        break;
    case KRVScriptDescriptor::typeData:
        return QVariant(descriptor.data());
    case KRVScriptDescriptor::typeObjectSpecifier:
        // Returned directly, so that an error number from resolving is not replaced by the
        // coercion error below.
        return descriptor.specifierValue()->resolve(application, error);
    case KRVScriptDescriptor::typeList: {
        QVariantList values;
        for (const KRVScriptDescriptor& item : descriptor.listItems()) {
            auto value = KRVValueFromScriptDescriptor(item, application, error);
            if (!value)
                return std::nullopt;
            values << *value;
        }
        return values;
    }
    case KRVScriptDescriptor::typeRecord: {
        QVariantMap values;
        for (const auto& [keyword, item] : descriptor.recordItems()) {
            auto value = KRVValueFromScriptDescriptor(item, application, error);
            if (!value)
                return std::nullopt;
            // The key is the property name if the definition knows the keyword, and the keyword's
            // own four characters otherwise.
            values.insert(KRVScriptDefinition::shared().keyForCode(keyword).value_or(
                              KRVTextFromFourCharCode(keyword)),
                          *value);
        }
        return values;
    }
    default:
        break;
    }
    error = KRVScriptCommand::errorCoercionFailed;
    return std::nullopt;
}
