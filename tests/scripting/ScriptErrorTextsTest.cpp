/*
 * Checks the error number and the wording a script gets when a get, set or make fails. Each test
 * builds a fresh ScriptedSection, takes its object paths from live specifiers and then sends one
 * command for each row of a table, reading errorNumber and errorText before the next command
 * replaces them. The expected texts are put together from the same paths and counts the commands
 * work on, so they follow the document and not fixed numbers. The last test also compares the
 * layer and the section with their state before, because a refused value must leave them as they
 * were.
 */
#include "ScriptedSection.h"
#include "app/KRVDocument.h"
#include "resources/KRVLineWidthManager.h"
#include "scripting/KRVScriptCommand.h"

#include <gtest/gtest.h>

namespace {

using D = KRVScriptDescriptor;

// The path comes from the specifier of the live document, so a row's command and the text expected
// for it spell the document alike.
QString documentPath(const ScriptedSection& s)
{
    return KRVScriptSpecifier::ofObject(s.document)->path();
}

// Dereferences the current layer's item, so the document must have a current layer before this is
// called.
QString layerPath(ScriptedSection& s)
{
    return KRVScriptSpecifier::ofObject(*s.layers().currentLayerItem())->path();
}

} // namespace

TEST(ScriptErrorTexts, AMissingPartOfAPathIsNamedWithWhatThereIs)
{
    ScriptedSection s;
    const QString document = documentPath(s);
    const QString layer = layerPath(s);
    const QString sheet = s.sectionPath();
    // Both counts are read from the drawing, so the expected texts stay right if a new document
    // gets more layers or line widths. The layer rows choose "layer" or "layers" by this count.
    const long layers = long(s.layers().items().size());
    const long widths = long(s.general().lineWidthManager()->items().size());
    ASSERT_GT(layers, 0);
    // failure is what follows "Can't get <path>: " and may be just the beginning of it: the row on
    // documents[99] stops at "it has" and leaves the count open. The numbers tell the cases apart:
    // an index past a list, such as rects[9] where there are 0 rects, is -1719, while a name,
    // identifier or property that nothing has is -1728.
    struct Row {
        const char* name;
        QString path;
        int number;
        QString failure;
    } rows[] = {
        {"a layer by a name none has",
         document + QStringLiteral("/layers[\"D-NOPE\"]/.propertyName"), -1728,
         QStringLiteral("%1 has no layer named \"D-NOPE\"; it has %2 layer%3")
             .arg(document)
             .arg(layers)
             .arg(layers == 1 ? "" : "s")},
        {"a layer by an identifier none has",
         document + QStringLiteral("/layers[id:SSO-0-0]/.propertyName"), -1728,
         QStringLiteral("%1 has no layer with the identifier \"SSO-0-0\"; it has %2 layer%3")
             .arg(document)
             .arg(layers)
             .arg(layers == 1 ? "" : "s")},
        {"a line width of two words, by a name", document + QStringLiteral("/lineWidths[\"x\"]"),
         -1728,
         QStringLiteral("%1 has no line width named \"x\"; it has %2 line widths")
             .arg(document)
             .arg(widths)},
        {"a rect beyond a sheet's list", sheet + QStringLiteral("/rects[9]"), -1719,
         QStringLiteral("%1 has no rect 9; it has 0 rects").arg(sheet)},
        {"a document beyond the application's list", QStringLiteral("documents[99]/.propertyName"),
         -1719, QStringLiteral("the application has no document 99; it has")},
        {"a misspelt property, and the nearest the layer has",
         layer + QStringLiteral("/.scriptingLayerNam"), -1728,
         QStringLiteral("a layer has no property or list \"scriptingLayerNam\"; the nearest it "
                        "has is \"scriptingLayerName\"")},
        {"a misspelt list of a document", document + QStringLiteral("/layerz[1]/.propertyName"),
         -1728,
         QStringLiteral("a document has no property or list \"layerz\"; the nearest it has is "
                        "\"layers\"")},
        {"a name that holds %1", document + QStringLiteral("/layers[\"50%1\"]/.propertyName"),
         -1728, document + QStringLiteral(" has no layer named \"50%1\"; it has")},
        {"a value taken for an object", layer + QStringLiteral("/.scriptingLayerName/.x"), -1728,
         QStringLiteral("%1/.scriptingLayerName is a value, not an object with properties or "
                        "lists")
             .arg(layer)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(s.get(row.path).isNull());
        EXPECT_EQ(s.errorNumber, row.number);
        // There is a single arg call here because text put in by arg is not scanned by that same
        // call, so the path with layers["50%1"] keeps its %1. A second arg chained on would write
        // into the path. The row itself joins its failure text with + for the same reason.
        const QString start = QStringLiteral("Can't get %1: ").arg(row.path);
        EXPECT_TRUE(s.errorText.startsWith(start + row.failure)) << s.errorText.toStdString();
        // The rows leave out the full stop and some leave out more, so startsWith can't see how
        // the sentence ends; this line does.
        EXPECT_TRUE(s.errorText.endsWith(QLatin1Char('.'))) << s.errorText.toStdString();
    }

    // A misspelt property in a set and in a make's record names the nearest as well.
    s.set(layer + QStringLiteral("/.scriptingLayerNam"), D::text(QStringLiteral("x")));
    // A failed set carries no "Can't get" prefix: its sentence begins with a capital and speaks of
    // a property only, where the get above says "property or list". The whole text is compared
    // here.
    EXPECT_EQ(s.errorNumber, -1728);
    EXPECT_EQ(s.errorText, QStringLiteral("A layer has no property \"scriptingLayerNam\"; the "
                                          "nearest it has is \"scriptingLayerName\"."));
    // The record is filled by code and not through ScriptedSection::record, which takes property
    // names and expects each to have a code in the definition. For the same reason the make below
    // goes through run.
    D record = D::record();
    record.setItemForKeyword(KRVMakeFourCharCode("wdtH"), D::real(3));
    s.run(QStringLiteral("make"), {},
          {{QStringLiteral("new"), D::text(QStringLiteral("rect"))},
           {QStringLiteral("at"), ScriptedSection::ref(s.sectionPath())},
           {QStringLiteral("withProperties"), record}});
    EXPECT_EQ(s.errorNumber, -1728);
    // Which name is nearest to wdtH is left open: the comparison ends at the quotation mark that
    // opens it.
    EXPECT_TRUE(s.errorText.startsWith(QStringLiteral("A rect has no property \"wdtH\"; the "
                                                      "nearest it has is \"")))
        << s.errorText.toStdString();
}

// Two kinds of refusal are told apart by number. A value that can't be read as what the property
// takes, such as 2.5 for a whole number, is -1700. One of the right kind that is not among the
// codes, such as 99 where the codes are 1 to 9, is -10007 and its text lists the codes. Each text
// is compared whole.
TEST(ScriptErrorTexts, AValueOfTheWrongKindIsSaidInWords)
{
    ScriptedSection s;
    const QString layer = layerPath(s);
    const auto rect = s.makeRect(0, 0, 10, 5);
    ASSERT_TRUE(rect);
    const QString shape = ScriptedSection::pathOf(*rect);
    // Serves the row on scriptingPlacement, which needs a shape made as a "string".
    const auto letter =
        s.make(QStringLiteral("string"),
               {{"scriptingContent", QStringLiteral("A")}, {"xOrigin", 0.0}, {"yOrigin", 0.0}});
    ASSERT_TRUE(letter);
    // Longer than the 200 characters a message quotes, so the expected text holds 200 of the 300
    // and an ellipsis inside the quotation marks.
    const QString longText(300, QLatin1Char('x'));
    struct Row {
        const char* name;
        QString path;
        D value;
        int number;
        QString text;
    } rows[] = {
        {"a text for a switch", layer + QStringLiteral("/.scriptingVisible"),
         D::text(QStringLiteral("abc")), -1700,
         QStringLiteral("scriptingVisible takes true or false, not the text \"abc\".")},
        {"a fraction for a whole number", layer + QStringLiteral("/.scriptingLineWidthCode"),
         D::real(2.5), -1700,
         QStringLiteral("scriptingLineWidthCode takes a whole number, not the number 2.5.")},
        {"a text among the numbers", shape + QStringLiteral("/.widthOfRectangle"),
         D::text(QStringLiteral("wide")), -1700,
         QStringLiteral("widthOfRectangle takes a number, not the text \"wide\".")},
        {"a list for a colour", layer + QStringLiteral("/.scriptingLayerColor"),
         D::list({D::integer(1), D::text(QStringLiteral("abc"))}), -1700,
         QStringLiteral("scriptingLayerColor takes a colour, rgb(red, green, blue) of 0 to 65535 "
                        "each, not the list (1, abc).")},
        {"a long text is cut short", layer + QStringLiteral("/.scriptingVisible"),
         D::text(longText), -1700,
         QStringLiteral("scriptingVisible takes true or false, not the text \"%1…\".")
             .arg(longText.left(200))},
        {"a code of another enumeration",
         ScriptedSection::pathOf(*letter) + QStringLiteral("/.scriptingPlacement"),
         D::enumerated(KRVMakeFourCharCode("Azro")), -10007,
         QStringLiteral("code is out of range: scriptingPlacement takes one of the codes mdCt, "
                        "mdLf, mdRt, unCt, unLf, unRt, upCt, upLf, upRt, not the code Azro.")},
        {"a line width code no width of the new drawing carries",
         layer + QStringLiteral("/.scriptingLineWidthCode"), D::integer(99), -10007,
         QStringLiteral("code is out of range: scriptingLineWidthCode takes the codes 1 to 9, "
                        "not 99.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.set(row.path, row.value);
        EXPECT_EQ(s.errorNumber, row.number);
        EXPECT_EQ(s.errorText, row.text);
    }
}

TEST(ScriptErrorTexts, ASwitchTakesTrueFalseOneAndZeroAndRefusesOtherNumbers)
{
    ScriptedSection s;
    const auto layer = s.layers().currentLayerItem();
    const QString visible = layerPath(s) + QStringLiteral("/.scriptingVisible");
    struct Row {
        const char* name;
        D value;
        // The visibility expected after the set; empty means that the value must be refused with
        // -1700.
        std::optional<bool> taken;
    } rows[] = {
        {"true", D::boolean(true), true},
        {"false", D::boolean(false), false},
        {"the number 1", D::integer(1), true},
        {"the number 0", D::real(0), false},
        {"the text 1", D::text(QStringLiteral("1")), true},
        {"the text 0", D::text(QStringLiteral("0")), false},
        {"the text true", D::text(QStringLiteral("true")), true},
        {"the text false", D::text(QStringLiteral("false")), false},
        {"2.5", D::text(QStringLiteral("2.5")), std::nullopt},
        {"7 from another language", D::integer(7), std::nullopt},
        {"-1", D::real(-1), std::nullopt},
        {"yes", D::text(QStringLiteral("yes")), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each value is tried from both states. Setting true on a layer that is already visible
        // would pass even if the value were ignored, and a refused value could hide a change that
        // happens to match the old state.
        for (const bool before : {false, true}) {
            layer->setIsVisible(before);
            s.set(visible, row.value);
            // Asks whether a value is expected at all, not whether it is true: the rows that
            // expect false come through here too.
            if (row.taken) {
                EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
                EXPECT_EQ(layer->isVisible(), *row.taken);
            } else {
                EXPECT_EQ(s.errorNumber, -1700);
                EXPECT_EQ(layer->isVisible(), before) << "a refused value changes nothing";
            }
        }
    }

    // The same in a make's record: the shape is not made.
    const auto before = s.section->shapes().size();
    // Only scriptingHasShadow is at fault; the four numbers for place and size are good, so the
    // refusal comes from the 7 alone.
    s.make(QStringLiteral("rect"), {{"xOrigin", 0.0},
                                    {"yOrigin", 0.0},
                                    {"widthOfRectangle", 3.0},
                                    {"heightOfRectangle", 3.0},
                                    {"scriptingHasShadow", 7}});
    EXPECT_EQ(s.errorNumber, -1700);
    EXPECT_EQ(s.errorText,
              QStringLiteral("scriptingHasShadow takes true or false, not the number 7."));
    // An unchanged count shows that no rect with just its good values stays behind in the section.
    EXPECT_EQ(s.section->shapes().size(), before);
}
