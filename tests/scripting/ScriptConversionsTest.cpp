/*
 * Checks that values crossing between script descriptors and native colours, dates, lists,
 * anchors, records and text attributes come out as expected, and that unusable input gives an
 * empty result and not a default. The small helpers build descriptors and UTC dates, so an
 * expected value can be compared whole with what a converter returns. Several tests feed a
 * converter's output to its counterpart to show which details survive the trip and which are
 * dropped. The tests share no state and can run in any order.
 */
#include "curves/KRVAnchor.h"
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptRecords.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstring>
#include <limits>

namespace {

using D = KRVScriptDescriptor;

// The three 16-bit components lie back to back in host byte order, which makes exactly 6 bytes.
// The bytes are copied into the QByteArray, so the local array may go out of scope.
D rgb(quint16 r, quint16 g, quint16 b)
{
    const quint16 c[3] = {r, g, b};
    return D::typedData(D::typeRGBColor, QByteArray(reinterpret_cast<const char*>(c), 6));
}

// Takes the raw count of seconds from the start of 1904, so ldt(0) is midnight on 1 January 1904.
D ldt(qint64 seconds)
{
    return D::typedData(D::typeLongDateTime, KRVMachineBytes(seconds));
}

// The explicit UTC keeps the expected dates independent of the time zone of the machine that runs
// the tests.
QDateTime utc(int year, int month, int day, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, s), Qt::UTC);
}

// Numbers often leave the converters as texts, so this also builds the expected result for number
// lists.
D texts(std::initializer_list<const char*> items)
{
    D list = D::list();
    for (const char* item : items)
        list.appendItem(D::text(QString::fromUtf8(item)));
    return list;
}

TEST(ScriptTexts, ExtensionsListsAndNumberRuns)
{
    // The cut is at the first dot, not the last: "plan.v2.vexo" loses ".v2" as well. A name
    // without a dot and a null string come back unchanged.
    EXPECT_EQ(KRVRemoveExtension(QStringLiteral("plan.v2.vexo")), QStringLiteral("plan"));
    EXPECT_EQ(KRVRemoveExtension(QStringLiteral("plan")), QStringLiteral("plan"));
    EXPECT_EQ(KRVRemoveExtension(QString()), QString());

    // An item holding an angle bracket is dropped, and one bracket is enough, as "gamma>" shows.
    EXPECT_EQ(KRVScriptingListWithSeparator(QStringLiteral("alpha, <beta>, gamma>"),
                                            QStringLiteral(", ")),
              QStringList{QStringLiteral("alpha")});
    // Leading blanks and the empty item between two separators go, but the blank after b stays, so
    // this is not a full trim.
    EXPECT_EQ(KRVScriptingListWithSeparator(QStringLiteral("  a,,b ,c"), QStringLiteral(",")),
              (QStringList{"a", "b ", "c"}));

    // A run holds digits and a decimal point. The minus sign is not part of it, so -3 is found as
    // 3.
    EXPECT_EQ(KRVScriptingListDescriptorOfNumbersIn(QStringLiteral("width 12.5, height -3")),
              texts({"12.5", "3"}));
    // An exponent is not understood either: the letter e ends the first run and "3" starts a
    // second one.
    EXPECT_EQ(KRVScriptingListDescriptorOfNumbersIn(QStringLiteral("-2.5e3")), texts({"2.5", "3"}));
}

TEST(ScriptColors, ComponentsTruncateAndAlphaStaysBehind)
{
    // Components are scaled by 65535, so 32768 becomes 32768 / 65535, about 0.500008, and not
    // exactly one half.
    const auto color = KRVScriptingRGBColorWithDescriptor(rgb(65535, 0, 32768));
    ASSERT_TRUE(color);
    EXPECT_EQ(color->redComponent(), 1.0);
    EXPECT_EQ(color->greenComponent(), 0.0);
    EXPECT_NEAR(color->blueComponent(), 0.500008, 1e-6);
    EXPECT_EQ(color->alphaComponent(), 1.0);

    // On the way out the scaled value is truncated: 0.5 * 65535 = 32767.5 leaves as 32767.
    // Rounding would give 32768 and fail here.
    EXPECT_EQ(KRVScriptingRGBColorDescriptor(pf::Color(0.5, 1, 0)), rgb(32767, 65535, 0));

    // A colour with alpha arrives as a list of four integers on the same 0 to 65535 scale, since
    // the packed RGB form has no room for a fourth component.
    const D rgba = D::list({D::integer(65535), D::integer(0), D::integer(0), D::integer(32767)});
    const auto withAlpha = KRVScriptingRGBAColorWithDescriptor(rgba);
    ASSERT_TRUE(withAlpha);
    EXPECT_NEAR(withAlpha->alphaComponent(), 0.499992, 1e-6);
    EXPECT_EQ(withAlpha->redComponent(), 1.0);
    // The way back writes the packed RGB form, so the alpha of about 0.5 is lost and a round trip
    // yields an opaque colour.
    EXPECT_EQ(KRVScriptingRGBAColorDescriptor(*withAlpha), rgb(65535, 0, 0));

    // Equality has a tolerance per component: a difference of 0.0009 passes and 0.002 does not.
    EXPECT_TRUE(KRVIsEqualColor(pf::Color(0.5, 0.5, 0.5), pf::Color(0.5009, 0.5, 0.5)));
    EXPECT_FALSE(KRVIsEqualColor(pf::Color(0.5, 0.5, 0.5), pf::Color(0.502, 0.5, 0.5)));
    // Alpha takes no part in the comparison, so 1 and 0.2 count as equal.
    EXPECT_TRUE(KRVIsEqualColor(pf::Color(0.5, 0.5, 0.5, 1), pf::Color(0.5, 0.5, 0.5, 0.2)));
    EXPECT_FALSE(KRVIsEqualColor(pf::Color(0.5, 0.5, 0.5), std::nullopt));
}

TEST(ScriptColors, UnusableColoursGiveNoColour)
{
    // The name goes into the failure trace and tells which row broke.
    struct Row {
        const char* name;
        D descriptor;
    };
    const Row rows[] = {
        {"RGB of five bytes", D::typedData(D::typeRGBColor, QByteArray(5, '\0'))},
        {"text", D::text("red")},
        {"RGBA of three numbers", D::list({D::integer(1), D::integer(2), D::integer(3)})},
        {"RGBA with a word", D::list({D::integer(1), D::integer(2), D::integer(3), D::text("x")})},
        {"RGBA with NaN", D::list({D::integer(1), D::integer(2), D::integer(3),
                                   D::real(std::numeric_limits<double>::quiet_NaN())})},
    };
    // The RGBA converter must refuse each row, including the packed RGB one that is a byte short
    // of six.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(KRVScriptingRGBAColorWithDescriptor(row.descriptor));
    }
    // The RGB converter is tried with the first two rows by index, so their place in the table
    // matters.
    EXPECT_FALSE(KRVScriptingRGBColorWithDescriptor(rows[0].descriptor));
    EXPECT_FALSE(KRVScriptingRGBColorWithDescriptor(rows[1].descriptor));
}

TEST(ScriptDates, LongDateTimesCountFrom1904WithoutTimeZone)
{
    EXPECT_EQ(KRVScriptingDateWithDescriptor(ldt(KRVLongDateTimeOf2001)), utc(2001, 1, 1));
    // Fractions of a second are cut off towards the 2001 reference, from both sides: 900 ms after
    // it and 900 ms before it (23:59:59.1) both give the reference count. Rounding down would make
    // the second case one less.
    EXPECT_EQ(KRVScriptingDateDescriptor(utc(2001, 1, 1).addMSecs(900)),
              ldt(KRVLongDateTimeOf2001));
    EXPECT_EQ(KRVScriptingDateDescriptor(utc(2000, 12, 31, 23, 59, 59).addMSecs(100)),
              ldt(KRVLongDateTimeOf2001));
    EXPECT_EQ(KRVScriptingDateWithDescriptor(ldt(0)), utc(1904, 1, 1));
    EXPECT_FALSE(KRVScriptingDateWithDescriptor(D::text("tomorrow")));
    // The right type without its eight bytes is refused, as is the smallest 64-bit count, so
    // neither turns into some odd date.
    EXPECT_FALSE(KRVScriptingDateWithDescriptor(D::typedData(D::typeLongDateTime, {})));
    EXPECT_FALSE(KRVScriptingDateWithDescriptor(ldt(std::numeric_limits<qint64>::min())));
}

TEST(ScriptLists, NumbersLeaveAsGeneralTextsAndUnknownItemsAreDropped)
{
    EXPECT_EQ(KRVScriptingListDescriptorOfSize({3, 4.5}), texts({"3", "4.5"}));
    // General format keeps six significant digits, so 1234567 leaves as "1.23457e+06" and loses
    // its last digits. A nested list is converted by the same rules.
    EXPECT_EQ(KRVScriptingListDescriptor({1234567, QStringLiteral("a"), QVariantList{0.5}}),
              D::list({D::text("1.23457e+06"), D::text("a"), texts({"0.5"})}));

    // The enumerated item has no native counterpart here and is dropped without failing the list.
    // Five items become four and the record moves up to index 3, where it is an empty map.
    const D mixed = D::list({D::boolean(true), D::integer(-4), D::single(0.25f),
                             D::enumerated(KRVMakeFourCharCode("yes ")), D::record()});
    const auto values = KRVScriptingListWithDescriptor(mixed);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 4);
    EXPECT_EQ(values->at(0), QVariant(true));
    EXPECT_EQ(values->at(1).toInt(), -4);
    EXPECT_EQ(values->at(2).toDouble(), 0.25);
    EXPECT_EQ(values->at(3).typeId(), QMetaType::QVariantMap);

    // Descriptor items count from 1, unlike the Qt lists. A file is stored as its encoded URL, so
    // the blank in the name becomes %20.
    const D files = KRVScriptingFileDescriptor(
        {QUrl(QStringLiteral("file:///tmp/a b.vexo")), QUrl(QStringLiteral("file:///tmp/c.vexo"))});
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.itemAt(1).descriptorType(), D::typeFileURL);
    EXPECT_EQ(files.itemAt(1).data(), QByteArray("file:///tmp/a%20b.vexo"));

    EXPECT_EQ(KRVScriptingKRVPointWithDescriptor(texts({"1", "2"})),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Unlike the general list conversion, a point does not skip an item it can't use: the whole
    // value is refused.
    EXPECT_FALSE(KRVScriptingKRVPointWithDescriptor(D::list({D::record()})));
}

TEST(ScriptAnchors, ListsOfSixNumbersOrTheTextForm)
{
    D five = D::list();
    for (int i = 1; i <= 5; ++i)
        five.appendItem(D::real(i));
    // The count must be exactly six, so the lists on both sides of it are tried as well.
    EXPECT_FALSE(KRVScriptingKRVAnchorWithDescriptor(five));

    D six = five;
    six.appendItem(D::real(6));
    // Growing this copy must leave the six-item list as it was, because that one is converted
    // afterwards.
    D seven = six;
    seven.appendItem(D::real(7));
    EXPECT_FALSE(KRVScriptingKRVAnchorWithDescriptor(seven)) << "a seventh number is no anchor's";
    const auto anchor = KRVScriptingKRVAnchorWithDescriptor(six);
    ASSERT_TRUE(anchor);
    // The order is first control point, curve point, second control point, each as x then y.
    // Swapping pairs would bend curves without any error, hence six distinct numbers.
    EXPECT_EQ(anchor->control1Point().x, 1);
    EXPECT_EQ(anchor->control1Point().y, 2);
    EXPECT_EQ(anchor->curveToPoint().x, 3);
    EXPECT_EQ(anchor->curveToPoint().y, 4);
    EXPECT_EQ(anchor->control2Point().x, 5);
    EXPECT_EQ(anchor->control2Point().y, 6);

    // An anchor leaves as text and not as the list it came from. The text must read back to an
    // equal anchor.
    const D text = KRVScriptingKRVAnchorDescriptor(*anchor);
    EXPECT_EQ(text.descriptorType(), D::typeCFString);
    const auto back = KRVScriptingKRVAnchorWithDescriptor(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*anchor));
    EXPECT_FALSE(KRVScriptingKRVAnchorWithDescriptor(D::text("{}")));
}

TEST(ScriptRecords, DocumentValuesDatesAttributesAndTableEntries)
{
    const D record = D::record({
        {KRVMakeFourCharCode("pJnm"), D::text("Bridge")},
        {KRVMakeFourCharCode("dAt2"), ldt(KRVLongDateTimeOf2001)},
        {KRVMakeFourCharCode("oBqn"), D::text("0.2")},
        {KRVMakeFourCharCode("zzzz"), D::text("ignored")},
        {KRVMakeFourCharCode("aThr"), D()},
    });
    // Two of the five entries vanish: the unknown code zzzz and the known-looking aThr, whose
    // value is a null descriptor. Neither makes the record fail.
    const auto values = KRVScriptingRecordWithDescriptor(record);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 3);
    EXPECT_EQ(values->value("contract__name"), QVariant(QStringLiteral("Bridge")));
    EXPECT_EQ(values->value("document_date_2").toDateTime(), utc(2001, 1, 1));
    EXPECT_EQ(values->value("NSObliqueness").toDouble(), 0.2);

    const D table = D::record({
        {KRVMakeFourCharCode("dWnb"), D::integer(12)},
        {KRVMakeFourCharCode("ABol"), D::boolean(false)},
        {KRVMakeFourCharCode("BLst"),
         D::list({D::text("one"), D::enumerated(KRVMakeFourCharCode("yes ")), D::text("two")})},
    });
    QVariantMap entries;
    // A recognised code is stored under its name, with the number turned into text. Others go
    // under their position counted from 1, as a map of key and value. The first entry has a name
    // here, so "1" is absent and the numbering goes on with "2".
    KRVScriptingRecordToDictionary(table, entries);
    EXPECT_EQ(entries.value("draughting_number"), QVariant(QStringLiteral("12")));
    EXPECT_FALSE(entries.contains("1"));
    const QVariantMap second = entries.value("2").toMap();
    EXPECT_EQ(second.value("key").toInt(), int(KRVMakeFourCharCode("ABol")));
    EXPECT_EQ(second.value("value"), QVariant(false));
    // The enumerated item inside the list is dropped here too, leaving the two texts.
    EXPECT_EQ(entries.value("3").toMap().value("value").toList(),
              (QVariantList{QStringLiteral("one"), QStringLiteral("two")}));

    QVariantMap empty;
    KRVScriptingRecordToDictionary(D::record(), empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ScriptRecords, RecordsLeaveWithKeywords)
{
    // Keys are four-character codes written as decimal numbers. A key that is no number is left
    // out, and the rest of the map still converts.
    const QVariantMap byNumber{{QString::number(KRVMakeFourCharCode("pJnm")), QStringLiteral("A")},
                               {QStringLiteral("notanumber"), 1}};
    EXPECT_EQ(KRVScriptingRecordDescriptor(byNumber),
              D::record({{KRVMakeFourCharCode("pJnm"), D::text("A")}}));

    const auto value = KRVScriptingKRVRecordDescriptor(
        {{QStringLiteral("xReal"), 0.5}, {QStringLiteral("zList"), QVariantList{2}}});
    ASSERT_TRUE(value);
    EXPECT_EQ(value->itemForKeyword(KRVMakeFourCharCode("XraL")), D::text("0.5"));
    EXPECT_EQ(value->itemForKeyword(KRVMakeFourCharCode("ZlsT")), texts({"2"}));
    // This converter answers with an optional, and a map with nothing but wValue gives no record
    // at all, not an empty one.
    EXPECT_FALSE(KRVScriptingKRVRecordDescriptor({{QStringLiteral("wValue"), 1}}));
}

TEST(ScriptTextSettings, ObliquenessTurnsBetweenDegreesAndRadians)
{
    // Setting names lose their AttributeName ending and 180 degrees becomes pi, while a name that
    // isn't known passes through unchanged.
    const auto attributes = KRVAttributesDictionaryFromTextSettings(
        {{QStringLiteral("NSObliquenessAttributeName"), 180.0},
         {QStringLiteral("NSKernAttributeName"), 1.5},
         {QStringLiteral("custom"), 3}});
    ASSERT_TRUE(attributes);
    EXPECT_NEAR(attributes->value("NSObliqueness").toDouble(), M_PI, 1e-12);
    EXPECT_EQ(attributes->value("NSKern").toDouble(), 1.5);
    EXPECT_EQ(attributes->value("custom").toInt(), 3);
    const QVariantMap settings = KRVTextSettingsFromAttributesDictionary(*attributes);
    EXPECT_NEAR(settings.value("NSObliquenessAttributeName").toDouble(), 180.0, 1e-9);

    // A font that can't be found refuses the settings as a whole, so a caller must check the
    // result before use.
    EXPECT_FALSE(KRVAttributesDictionaryFromTextSettings(
        {{QStringLiteral("NSFontAttributeName"), QStringLiteral("No Such Font Anywhere 12")}}));
}

} // namespace
