/*
 * Checks the text forms of script paths and values, and the limits and coercions of descriptors,
 * without a document. Paths go from text to a KRVScriptSpecifier and back, values from text to a
 * KRVScriptDescriptor and back. Both parsers signal failure twice, by an empty result and by a
 * reason in the error argument, and the refusal tests ask for both. The two syntaxes meet in
 * ref(...), which holds a path inside a value.
 */
#include "scripting/KRVScriptConversions.h"
#include "scripting/KRVScriptSpecifier.h"
#include "scripting/KRVScriptValueText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using D = KRVScriptDescriptor;

TEST(ScriptPaths, PathsReadBackAsTheyAreWritten)
{
    for (const QString& path :
         {QStringLiteral("name"), QStringLiteral("documents[1]"),
          QStringLiteral("documents[-1]/sections[\"Plan \\\"A\\\" \\\\ 2\"]/rects[id:SSO-1-5]"),
          QStringLiteral("documents[2]/sections[1]/.scriptingBounds")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        const auto specifier = KRVScriptSpecifier::fromPath(path, error);
        ASSERT_TRUE(specifier) << error.toStdString();
        EXPECT_EQ(specifier->path(), path);
    }
    QString error;
    // The last step has no leading dot here and still reads as a property. The chain is then
    // followed outwards: the property, the rect by its identifier, and the section by its name.
    const auto bounds = KRVScriptSpecifier::fromPath(
        QStringLiteral("documents[1]/sections[\"Plan\"]/rects[id:SSO-1-5]/scriptingBounds"), error);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->form(), KRVScriptSpecifier::Form::Property);
    EXPECT_EQ(bounds->key(), QStringLiteral("scriptingBounds"));
    const auto rect = bounds->containerSpecifier();
    EXPECT_EQ(rect->form(), KRVScriptSpecifier::Form::UniqueID);
    EXPECT_EQ(rect->selector(), QVariant(QStringLiteral("SSO-1-5")));
    EXPECT_EQ(rect->containerSpecifier()->form(), KRVScriptSpecifier::Form::Name);
}

// Index 0 is refused although 1 and -1 are accepted above, and an index too large for a 64-bit
// integer is refused and not wrapped into some other index. The rest are empty steps, a stray
// blank, a word as an index, and brackets or quotation marks left open.
TEST(ScriptPaths, TextThatIsNoPathIsRefusedWithAReason)
{
    for (const QString& path :
         {QString(), QStringLiteral("/name"), QStringLiteral("documents[0]"),
          QStringLiteral("documents[x]"), QStringLiteral("documents[1"),
          QStringLiteral("sections[\"open"), QStringLiteral("a//b"), QStringLiteral("a b"),
          QStringLiteral("documents[99999999999999999999]")}) {
        SCOPED_TRACE(path.toStdString());
        // Declared inside the loop, so that a reason left by the path before can't satisfy the
        // check.
        QString error;
        EXPECT_FALSE(KRVScriptSpecifier::fromPath(path, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ScriptValueText, ValuesReadAndPrintInOneSyntax)
{
    // printed is the form format() writes, which can differ from text: a property name becomes its
    // code, so {propertyName = P;} prints as { pnam = P; }, and blanks and quotation marks are set
    // anew.
    struct Row {
        const char* name;
        QString text;
        D value;
        QString printed;
    };
    // A colour is three 16-bit numbers in the machine's own byte order, which is why the rows copy
    // 6 bytes straight from this array.
    const quint16 rgb[3] = {65535, 0, 32768};
    // Bare digits read as text, so (1, two) holds the text "1", while the four numbers of an RGBA
    // colour become a list of integers. Dates count seconds from the start of 1904: 35430 days of
    // 86400 seconds make 3061152000, the start of 2001. 400000000000 seconds lie beyond the year
    // 9999 and so print as a number.
    const Row rows[] = {
        {"bare text", "Tralm", D::text("Tralm"), "Tralm"},
        {"quoted text", "\"a b\"", D::text("a b"), "\"a b\""},
        {"list", "(1, two)", D::list({D::text("1"), D::text("two")}), "(1, two)"},
        {"record by code", "{pJnm = Bridge;}",
         D::record({{KRVMakeFourCharCode("pJnm"), D::text("Bridge")}}), "{ pJnm = Bridge; }"},
        {"record by property name", "{propertyName = P;}",
         D::record({{KRVMakeFourCharCode("pnam"), D::text("P")}}), "{ pnam = P; }"},
        {"colour", "rgb(65535, 0, 32768)",
         D::typedData(D::typeRGBColor, QByteArray(reinterpret_cast<const char*>(rgb), 6)),
         "rgb(65535, 0, 32768)"},
        {"RGBA list", "rgb(1, 2, 3, 4)",
         D::list({D::integer(1), D::integer(2), D::integer(3), D::integer(4)}), "(1, 2, 3, 4)"},
        {"date", "date(2001-01-01 00:00:00)",
         D::typedData(D::typeLongDateTime, KRVMachineBytes(KRVLongDateTimeOf2001)),
         "date(2001-01-01 00:00:00)"},
        {"date in seconds", "date(3061152000)",
         D::typedData(D::typeLongDateTime, KRVMachineBytes(KRVLongDateTimeOf2001)),
         "date(2001-01-01 00:00:00)"},
        {"date past the year 9999, in seconds", "date(400000000000)",
         D::typedData(D::typeLongDateTime, KRVMachineBytes(qint64(400000000000))),
         "date(400000000000)"},
        {"code with a blank", "code(doT )", D::enumerated(KRVMakeFourCharCode("doT ")),
         "code(doT )"},
        {"reference", "ref(documents[1]/name)",
         D::specifier(KRVScriptSpecifier::property(
             "name", KRVScriptSpecifier::index(QStringLiteral("documents"), 1))),
         "ref(documents[1]/.name)"},
        {"data", "<0aff>", D::typedData(D::typeData, QByteArray("\x0a\xff", 2)), "<0aff>"},
        {"record of typed values",
         "{colr = rgb(65535, 0, 32768); \"dAt1\" = date(3061152000); kind = code(hKln); "
         "from = ref(documents[1]); pnam = (code(Aone), {\"x   \" = rgb(0,0,0,1);});}",
         D::record(
             {{KRVMakeFourCharCode("colr"),
               D::typedData(D::typeRGBColor, QByteArray(reinterpret_cast<const char*>(rgb), 6))},
              {KRVMakeFourCharCode("dAt1"),
               D::typedData(D::typeLongDateTime, KRVMachineBytes(KRVLongDateTimeOf2001))},
              {KRVMakeFourCharCode("kind"), D::enumerated(KRVMakeFourCharCode("hKln"))},
              {KRVMakeFourCharCode("from"),
               D::specifier(KRVScriptSpecifier::index(QStringLiteral("documents"), 1))},
              {KRVMakeFourCharCode("pnam"),
               D::list({D::enumerated(KRVMakeFourCharCode("Aone")),
                        D::record({{KRVMakeFourCharCode("x   "),
                                    D::list({D::integer(0), D::integer(0), D::integer(0),
                                             D::integer(1)})}})})}}),
         "{ colr = rgb(65535, 0, 32768); dAt1 = date(2001-01-01 00:00:00); kind = code(hKln); "
         "from = ref(documents[1]); pnam = (code(Aone), { \"x   \" = (0, 0, 0, 1); "
         "}); }"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto value = KRVScriptValueText::parse(row.text, error);
        ASSERT_TRUE(value) << error.toStdString();
        EXPECT_EQ(*value, row.value);
        EXPECT_EQ(KRVScriptValueText::format(*value).toStdString(), row.printed.toStdString());
        // The second round compares the printed texts and not the values, because a type can
        // change on the way: rgb(1, 2, 3, 4) gives integers and prints as (1, 2, 3, 4), and a
        // plain list of digits reads back as texts.
        const auto again = KRVScriptValueText::parse(row.printed, error);
        ASSERT_TRUE(again) << error.toStdString();
        EXPECT_EQ(KRVScriptValueText::format(*again), row.printed);
    }
    // These are checked for printing only. 0.1 prints in its short form, without the further
    // digits of its binary value.
    EXPECT_EQ(KRVScriptValueText::format(D::real(0.1)), QStringLiteral("0.1"));
    EXPECT_EQ(KRVScriptValueText::format(D::boolean(true)), QStringLiteral("true"));
    EXPECT_EQ(KRVScriptValueText::format(D()), QStringLiteral("null"));
}

// Among the faults are a colour with two parts where three or four are taken, a part above 65535,
// a code that is not four characters long, and a key that is too long for a code and is no known
// property name either. Several return inside a record, to show that the reason comes out from
// there too.
TEST(ScriptValueText, BadValuesAreRefusedWithAReason)
{
    for (const QString& text :
         {QStringLiteral("rgb(1, 2)"), QStringLiteral("rgb(1, 2, 70000)"),
          QStringLiteral("rgb(a, b, c)"), QStringLiteral("date(yesterday)"),
          QStringLiteral("code(toolong)"), QStringLiteral("ref(a//b)"), QStringLiteral("(1, 2"),
          QStringLiteral("{longkeyname = 1;}"), QStringLiteral("\"open"),
          QStringLiteral("{a = rgb(1, 2);}"), QStringLiteral("{a rgb(1, 2, 3);}"),
          QStringLiteral("{longkeyname = code(abcd);}"), QStringLiteral("{a = (code(x);}")}) {
        SCOPED_TRACE(text.toStdString());
        QString error;
        EXPECT_FALSE(KRVScriptValueText::parse(text, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ScriptDescriptors, OutsideValuesBeyondTheLimitsAreCaught)
{
    EXPECT_TRUE(D::list({D::real(1), D::text("x")}).isWithinLimits());
    EXPECT_FALSE(D::real(std::numeric_limits<double>::quiet_NaN()).isWithinLimits());
    // The infinite number sits inside a list, so the check has to look into the items as well.
    EXPECT_FALSE(D::list({D::single(std::numeric_limits<float>::infinity())}).isWithinLimits());
    EXPECT_FALSE(D::typedData(D::typeData, QByteArray(D::maxBytes + 1, '\0')).isWithinLimits());
    // Each turn wraps the record built so far in a new one, which leaves 600 records around the
    // empty one. No single value here is too large; the depth alone must fail.
    D deep = D::record();
    for (int i = 0; i < 600; ++i)
        deep = D::record({{KRVMakeFourCharCode("deep"), deep}});
    EXPECT_FALSE(deep.isWithinLimits());
}

// A text is read as a number only if the whole of it is one: blanks around 12 are allowed, but
// 12abc does not give 12, and nan is no number. A single value coerced to a list becomes a list of
// one item.
TEST(ScriptDescriptors, CoercionsBetweenNumbersTextsAndColours)
{
    EXPECT_EQ(D::text(" 12 ").coerced(D::typeInteger), D::integer(12));
    EXPECT_FALSE(D::text("12abc").coerced(D::typeInteger));
    EXPECT_FALSE(D::text("nan").coerced(D::typeDouble));
    // 3e10 is above 2147483647, the largest 32-bit integer, and gives no result instead of a
    // cut-off number.
    EXPECT_FALSE(D::real(3e10).coerced(D::typeInteger));
    EXPECT_EQ(D::integer(3).coerced(D::typeText), D::text("3"));
    // Six significant digits are kept, so 1234567 can't be read back exactly from this text.
    EXPECT_EQ(D::real(1234567).stringValue(), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(D::text("a").coerced(D::typeList), D::list({D::text("a")}));
    EXPECT_FALSE(
        D::list({D::integer(1), D::integer(2), D::integer(70000)}).coerced(D::typeRGBColor));
    EXPECT_EQ(D::list({D::integer(1), D::integer(2)}).description(),
              QStringLiteral("'list'[1, 2]"));
}

} // namespace
