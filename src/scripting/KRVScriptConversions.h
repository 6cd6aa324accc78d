#pragma once

#include "geometry/KRVNumberValue.h"
#include "geometry/KRVPoint.h"
#include "platform/Color.h"
#include "scripting/KRVScriptDescriptor.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRVAnchor;
namespace pf {
class KeyValueCoding;
}

// The conversions between script descriptors and the program's values. A conversion that
// has no answer gives none (std::nullopt or a null pointer); the command layer turns that
// into its coercion error (-1700). Numbers that leave inside lists and records are texts
// formatted "%g".

// Seconds from 1904-01-01 00:00:00, where 'ldt ' counts from, to 2001-01-01 00:00:00.
inline constexpr qint64 KRVLongDateTimeOf2001 = 3061152000;

// Whether the value is a list (of values or of texts).
bool KRVIsListValue(const QVariant& value);

// Texts.
// The text before its first "."; a text without one is answered whole.
QString KRVRemoveExtension(const QString& text);
// Items separated by runs of any of the separator characters, white space before an item
// skipped; items starting with "<" or ending with ">" are dropped.
QStringList KRVScriptingListWithSeparator(const QString& text, const QString& separators);
// Every run of the characters 0-9 and "." as a text item of a list (signs and exponents are
// not part of a number).
KRVScriptDescriptor KRVScriptingListDescriptorOfNumbersIn(const QString& text);

// Colours.
// 'cRGB' of three unsigned 16-bit components, each / 65535, alpha 1.
std::optional<pf::Color> KRVScriptingRGBColorWithDescriptor(const KRVScriptDescriptor& descriptor);
// Components × 65535 truncated toward zero.
KRVScriptDescriptor KRVScriptingRGBColorDescriptor(const pf::Color& color);
// A list of four numbers red, green, blue, alpha on a 0 to 65535 scale, each truncated toward
// zero. Fewer than four numbers, or an item that is no finite number, give none.
std::optional<pf::Color> KRVScriptingRGBAColorWithDescriptor(const KRVScriptDescriptor& descriptor);
// Alpha is not sent: the 'cRGB' of the colour.
KRVScriptDescriptor KRVScriptingRGBAColorDescriptor(const pf::Color& color);
// Red, green and blue each less than 0.001 apart; alpha is not compared. None is unequal.
bool KRVIsEqualColor(const pf::Color& color, const std::optional<pf::Color>& other);

// Sizes and dates.
// The width and height as texts "%g".
KRVScriptDescriptor KRVScriptingListDescriptorOfSize(KRVSize size);
// 'ldt ': seconds since 1904-01-01 00:00:00, with no time-zone shift.
std::optional<QDateTime> KRVScriptingDateWithDescriptor(const KRVScriptDescriptor& descriptor);
// Whole seconds since 2001-01-01 00:00:00 (truncated toward zero) + 3061152000.
KRVScriptDescriptor KRVScriptingDateDescriptor(const QDateTime& date);
KRVScriptDescriptor KRVScriptingTextDescriptor(const QDateTime& date);

// Arrays.
// The text of each list item, in order; none when the descriptor is no list or an item has
// no text.
std::optional<QStringList>
KRVScriptingKRVPointWithDescriptor(const KRVScriptDescriptor& descriptor);
// One text item per element.
KRVScriptDescriptor KRVScriptingKRVPointDescriptor(const QStringList& texts);
// A list as KRVScriptingKRVPointWithDescriptor; an object specifier resolved from the
// application (the object itself); none otherwise.
std::optional<QVariant> KRVScriptingKRVRectWithDescriptor(const KRVScriptDescriptor& descriptor,
                                                          pf::KeyValueCoding& application);
// The descriptors of the objects' specifiers; objects with none are left out.
KRVScriptDescriptor KRVScriptingSpecifierDescriptor(const QVariantList& objects);
// 'bool', 'long', 'comp', 'doub', 'sing', texts, nested lists and records, in order; items of
// any other type are left out. None when the descriptor is no list.
std::optional<QVariantList> KRVScriptingListWithDescriptor(const KRVScriptDescriptor& descriptor);
// Texts as text items, lists nested, objects as their specifiers, anything else as "%g" of
// its number.
KRVScriptDescriptor KRVScriptingListDescriptor(const QVariantList& values);
// Each URL as a 'furl' of its absolute text in UTF-8.
KRVScriptDescriptor KRVScriptingFileDescriptor(const QList<QUrl>& urls);

// Text settings (script side, keyed "NSFontAttributeName" ...) and text attributes (keyed by
// the text system's keys, "NSFont" ...). Obliqueness is degrees on the script side and
// radians on the text side. None when the named font is not installed.
std::optional<QVariantMap> KRVAttributesDictionaryFromTextSettings(const QVariantMap& settings);
QVariantMap KRVTextSettingsFromAttributesDictionary(const QVariantMap& attributes);

// Records.
// The record's items as KRVScriptingRecordToDictionary makes them (document values, text
// attributes and table entries); none when the descriptor is no record.
std::optional<QVariantMap> KRVScriptingRecordWithDescriptor(const KRVScriptDescriptor& descriptor);
// Keys are four-character keywords as decimal numbers; dates become 'ldt ', anything else
// text. Keys that are no such number are left out. The table panel's result dictionary
// ("tableForScriptResult") gives the panel's result record.
KRVScriptDescriptor KRVScriptingRecordDescriptor(const QVariantMap& record);
// A value record (keys of the value-record keyword table): dates as 'ldt ', lists as lists,
// dictionaries as nested records, anything else text. None when a key has no keyword.
std::optional<KRVScriptDescriptor> KRVScriptingKRVRecordDescriptor(const QVariantMap& record);

// Anchors.
// 'cfst': the anchor's text form; 'list': first control point (items 1, 2), curve point (3,
// 4), second control point (5, 6), z = 0; a list of other than 6 items, or one of the six
// that is no finite number (nor a text that reads wholly as one), gives none.
std::shared_ptr<KRVAnchor>
KRVScriptingKRVAnchorWithDescriptor(const KRVScriptDescriptor& descriptor);
KRVScriptDescriptor KRVScriptingKRVAnchorDescriptor(const KRVAnchor& anchor);

// The general conversions that get and set use for values of any kind.
// Booleans, numbers, texts, data, dates ('ldt '), colours ('cRGB'), lists, maps (as records:
// keys of four characters, or of the value-record table) and scriptable objects (as their
// specifiers); the null descriptor for nil. None for a value that has no descriptor.
std::optional<KRVScriptDescriptor> KRVScriptDescriptorFromValue(const QVariant& value);
// The keyword of a record key: a property name of the scripting definition, four characters,
// or a key of the value-record table; none for any other text.
std::optional<KRVFourCharCode> KRVRecordKeywordOfKey(const QString& key);
// The value of a descriptor: object specifiers are resolved from the application, records
// become maps keyed by the keyword text, 'enum' the code text. None, with a script error
// number in `error`, when it has no value here.
std::optional<QVariant> KRVValueFromScriptDescriptor(const KRVScriptDescriptor& descriptor,
                                                     pf::KeyValueCoding& application, int& error);
