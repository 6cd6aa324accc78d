#include "ScriptedSection.h"
#include "annotations/KRVLetter.h"
#include "geometry/KRVRectGeometry.h"
#include "platform/UndoManager.h"
#include "scripting/KRVScriptCodes.h"
#include "scripting/KRVScriptTextOperations.h"
#include "shapes/KRVGroup.h"
#include "support/PointExpectations.h"
#include "view/KRVTabViewItem.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using D = KRVScriptDescriptor;
using Args = QMap<QString, D>;

std::shared_ptr<KRVLetter> makeString(ScriptedSection& s, const QString& content)
{
    return std::dynamic_pointer_cast<KRVLetter>(
        s.make(QStringLiteral("string"),
               {{"scriptingContent", content}, {"xOrigin", 10.0}, {"yOrigin", 20.0}}));
}

D runOn(ScriptedSection& s, const KRVShape& shape, const char* command, const Args& arguments)
{
    return s.run(QLatin1String(command), s.ref(ScriptedSection::pathOf(shape)), arguments);
}

} // namespace

TEST(StringScripting, AStringIsMadeFromItsContentAndOriginAndKeepsADocumentKeyRaw)
{
    ScriptedSection s;
    const auto letter = makeString(s, QStringLiteral("$$document_memo"));
    ASSERT_TRUE(letter);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(letter->containerProperty(), QStringLiteral("strings"));
    expectPoint(letter->origin(), KRVMakePoint(10, 20));
    const QString path = ScriptedSection::pathOf(*letter);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingContent")).stringValue(),
              QStringLiteral("$$document_memo"));

    // The origin moves one coordinate at a time; a coordinate that is no finite number moves
    // nothing.
    s.set(path + QStringLiteral("/yOrigin"), D::real(-5));
    expectPoint(letter->origin(), KRVMakePoint(10, -5));
    s.set(path + QStringLiteral("/xOrigin"), D::text(QStringLiteral("1e999")));
    EXPECT_EQ(s.errorNumber, -1700);
    expectPoint(letter->origin(), KRVMakePoint(10, -5));

    s.set(path + QStringLiteral("/scriptingContent"), D::text(QStringLiteral("Plan")));
    EXPECT_EQ(letter->line(), QStringLiteral("Plan"));

    const auto partial = s.make(QStringLiteral("string"),
                                {{"scriptingContent", QStringLiteral("x")}, {"xOrigin", 1.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_FALSE(partial) << "a refused make adds nothing";
}

TEST(StringScripting, TextSettingsTakeTheirValuesAndRefuseBadOnesWithoutAChange)
{
    struct Row {
        const char* name;
        const char* key;
        D value;
        qint32 error;
        const char* font;          // scriptingFont read back
        const char* expectedValue; // the key read back as text, when given
    } rows[] = {
        {"a font reads back as set", "scriptingFont", D::text(QStringLiteral("Osaka 4")), 0,
         "Osaka 4", nullptr},
        {"a font name keeps its blanks", "scriptingFont",
         D::text(QStringLiteral("Noto Sans CJK JP 2.5")), 0, "Noto Sans CJK JP 2.5", nullptr},
        {"a font without a blank", "scriptingFont", D::text(QStringLiteral("Osaka")), -1700,
         "Osaka 8", nullptr},
        {"a font size beyond single precision", "scriptingFont",
         D::text(QStringLiteral("Osaka 1e39")), -1700, "Osaka 8", nullptr},
        {"a size that is no number reads as 0", "scriptingFont",
         D::text(QStringLiteral("Osaka big")), 0, "Osaka 0", nullptr},
        {"a negative size", "scriptingFont", D::text(QStringLiteral("Osaka -3")), 0, "Osaka -3",
         nullptr},
        {"an interval", "scriptingInterval", D::real(4), 0, "Osaka 8", "4"},
        {"an interval that is no finite number", "scriptingInterval",
         D::text(QStringLiteral("1e999")), -1700, "Osaka 8", "10"},
        {"direction 3", "scriptingDirect", D::integer(3), 0, "Osaka 8", "3"},
        {"direction 0", "scriptingDirect", D::integer(0), 0, "Osaka 8", "0"},
        {"direction 4 does not fit two bits", "scriptingDirect", D::integer(4), -10007, "Osaka 8",
         "1"},
        {"direction -1", "scriptingDirect", D::integer(-1), -10007, "Osaka 8", "1"},
        {"slant in degrees", "scriptingSlant", D::real(30), 0, "Osaka 8", "30"},
        {"kerning beyond single precision", "scriptingKerning", D::real(1e300), -1700, "Osaka 8",
         "0"},
        {"angle", "scriptingStringAngle", D::real(45), 0, "Osaka 8", "45"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto letter = makeString(s, QStringLiteral("Plan"));
        ASSERT_TRUE(letter);
        const QString path = ScriptedSection::pathOf(*letter);
        s.set(path + QLatin1Char('/') + QLatin1String(row.key), row.value);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(s.get(path + QStringLiteral("/scriptingFont")).stringValue(),
                  QLatin1String(row.font));
        if (row.expectedValue)
            EXPECT_EQ(s.get(path + QLatin1Char('/') + QLatin1String(row.key)).stringValue(),
                      QLatin1String(row.expectedValue));
    }

    ScriptedSection s;
    const auto letter = makeString(s, QStringLiteral("Plan"));
    ASSERT_TRUE(letter);
    const QString path = ScriptedSection::pathOf(*letter);
    s.set(path + QStringLiteral("/scriptingSlant"), D::real(90));
    EXPECT_NEAR(letter->stringSlant(), std::numbers::pi / 2, 1e-12);
    s.set(path + QStringLiteral("/scriptingPlacement"), D::enumerated(KRVMakeFourCharCode("mdCt")));
    EXPECT_EQ(letter->stringPlacement(), 5u);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingPlacement")).enumCodeValue(),
              KRVMakeFourCharCode("mdCt"));
    s.set(path + QStringLiteral("/scriptingPlacement"), D::enumerated(KRVMakeFourCharCode("none")));
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_EQ(letter->stringPlacement(), 5u) << "a code outside the placements changes nothing";
    s.set(path + QStringLiteral("/scriptingIsDisplay"), D::boolean(false));
    EXPECT_FALSE(letter->isDisplayString());
}

TEST(StringScripting, SearchCountsFromOneInUtf16UnitsIgnoringCase)
{
    struct Row {
        const char* name;
        QString text;
        Args arguments;
        D result;
        qint32 error;
    } rows[] = {
        {"found",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("AB"))}},
         D::integer(3),
         0},
        {"not found",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("zz"))}},
         D::integer(-1),
         0},
        {"in a range",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("b"))},
          {"location", D::integer(4)},
          {"length", D::integer(1)}},
         D::integer(4),
         0},
        {"a match must lie inside the range",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("ab"))},
          {"location", D::integer(1)},
          {"length", D::integer(3)}},
         D::integer(-1),
         0},
        {"a location without a length searches everything",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("a"))}, {"location", D::integer(4)}},
         D::integer(3),
         0},
        {"without a target", QStringLiteral("xxab"), {}, D(), -1701},
        {"an empty target",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QString())}},
         D::integer(-1),
         0},
        {"a character outside the first plane counts twice",
         QStringLiteral(u"\U0001F600ab"),
         {{"targetString", D::text(QStringLiteral("B"))}},
         D::integer(4),
         0},
        {"a location below 1",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("x"))},
          {"location", D::integer(0)},
          {"length", D::integer(2)}},
         D(),
         -1719},
        {"a range past the end",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("b"))},
          {"location", D::integer(4)},
          {"length", D::integer(2)}},
         D(),
         -1719},
        {"a huge length",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("b"))},
          {"location", D::integer(1)},
          {"length", D::real(1e300)}},
         D(),
         -1719},
        {"a location that is no number",
         QStringLiteral("xxab"),
         {{"targetString", D::text(QStringLiteral("b"))},
          {"location", D::text(QStringLiteral("first"))},
          {"length", D::integer(1)}},
         D(),
         -1700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto letter = makeString(s, row.text);
        ASSERT_TRUE(letter);
        const D result = runOn(s, *letter, "searchCharactors", row.arguments);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(result, row.result);
    }
}

TEST(StringScripting, ReplacingCharactersTakesOnlyARangeInsideTheText)
{
    struct Row {
        const char* name;
        Args arguments;
        const char* expected;
        qint32 error;
    } rows[] = {
        {"inside",
         {{"withString", D::text(QStringLiteral("XY"))},
          {"location", D::integer(2)},
          {"length", D::integer(2)}},
         "aXYd",
         0},
        {"an empty range at the end appends",
         {{"withString", D::text(QStringLiteral("e"))},
          {"location", D::integer(5)},
          {"length", D::integer(0)}},
         "abcde",
         0},
        {"past the end",
         {{"withString", D::text(QStringLiteral("XY"))},
          {"location", D::integer(4)},
          {"length", D::integer(2)}},
         "abcd",
         -1719},
        {"a location below 1",
         {{"withString", D::text(QStringLiteral("XY"))},
          {"location", D::integer(0)},
          {"length", D::integer(1)}},
         "abcd",
         -1719},
        {"a negative length",
         {{"withString", D::text(QStringLiteral("XY"))},
          {"location", D::integer(2)},
          {"length", D::integer(-1)}},
         "abcd",
         -1719},
        {"without the new text",
         {{"location", D::integer(2)}, {"length", D::integer(2)}},
         "abcd",
         -1701},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto letter = makeString(s, QStringLiteral("abcd"));
        ASSERT_TRUE(letter);
        const D result = runOn(s, *letter, "replaceCharactors", row.arguments);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_TRUE(result.isNull());
        EXPECT_EQ(letter->line(), QLatin1String(row.expected));
    }

    // The change is the letter's own undoable one.
    ScriptedSection s;
    const auto letter = makeString(s, QStringLiteral("abcd"));
    ASSERT_TRUE(letter);
    QCoreApplication::processEvents();
    runOn(s, *letter, "replaceCharactors",
          {{"withString", D::text(QStringLiteral("XY"))},
           {"location", D::integer(2)},
           {"length", D::integer(2)}});
    letter->undoManager()->undo();
    EXPECT_EQ(letter->line(), QStringLiteral("abcd"));
}

TEST(StringScripting, ReplacingAStringReplacesEveryOccurrenceAndCountsThem)
{
    struct Row {
        const char* name;
        QString text;
        Args arguments;
        QString expected;
        D count;
    } rows[] = {
        {"every occurrence, ignoring case",
         QStringLiteral("Aaa"),
         {{"targetString", D::text(QStringLiteral("a"))},
          {"withString", D::text(QStringLiteral("bb"))}},
         QStringLiteral("bbbbbb"),
         D::integer(3)},
        {"occurrences do not overlap",
         QStringLiteral("aaa"),
         {{"targetString", D::text(QStringLiteral("aa"))},
          {"withString", D::text(QStringLiteral("b"))}},
         QStringLiteral("ba"),
         D::integer(1)},
        {"a replacement holding the target is not searched again",
         QStringLiteral("xax"),
         {{"targetString", D::text(QStringLiteral("a"))},
          {"withString", D::text(QStringLiteral("aa"))}},
         QStringLiteral("xaax"),
         D::integer(1)},
        {"an empty target matches nothing",
         QStringLiteral("abc"),
         {{"targetString", D::text(QString())}, {"withString", D::text(QStringLiteral("z"))}},
         QStringLiteral("abc"),
         D::integer(0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedSection s;
        const auto letter = makeString(s, row.text);
        ASSERT_TRUE(letter);
        const D count = runOn(s, *letter, "replaceString", row.arguments);
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(count, row.count);
        EXPECT_EQ(letter->line(), row.expected);
    }
}

TEST(StringScripting, TextCommandsAreForTextBearingShapesOnly)
{
    ScriptedSection s;
    const auto rect = s.makeRect(0, 0, 10, 10);
    ASSERT_TRUE(rect);
    for (const char* command : {"searchCharactors", "replaceCharactors", "replaceString"}) {
        SCOPED_TRACE(command);
        runOn(s, *rect, command,
              {{"targetString", D::text(QStringLiteral("a"))},
               {"withString", D::text(QStringLiteral("b"))},
               {"location", D::integer(1)},
               {"length", D::integer(1)}});
        EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCantHandleClass);
    }
}

TEST(StringScripting, SetAttributesAppliesTheSettingsWithObliquenessInDegrees)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    const QString family = families.first();

    ScriptedSection s;
    const auto letter = makeString(s, QStringLiteral("Plan"));
    ASSERT_TRUE(letter);
    const QString path = ScriptedSection::pathOf(*letter);
    D settings = D::record();
    settings.setItemForKeyword(KRVMakeFourCharCode("ftNm"),
                               D::text(family + QStringLiteral(" 12")));
    settings.setItemForKeyword(KRVMakeFourCharCode("fGcl"),
                               KRVScriptingRGBColorDescriptor(pf::Color(1, 0, 0, 1)));
    settings.setItemForKeyword(KRVMakeFourCharCode("kErn"), D::text(QStringLiteral("1.5")));
    settings.setItemForKeyword(KRVMakeFourCharCode("oBqn"), D::text(QStringLiteral("30")));
    runOn(s, *letter, "setAttributes", {{"TextSettings", settings}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(letter->fontName(), family);
    EXPECT_NEAR(letter->fontPoint(), 12, 1e-9);
    ASSERT_TRUE(letter->strokeColor());
    EXPECT_EQ(letter->strokeColor()->redComponent(), 1);
    EXPECT_EQ(letter->kerning(), 1.5f);
    // Degrees in, degrees out: the slant is not turned into radians twice.
    EXPECT_NEAR(s.get(path + QStringLiteral("/scriptingSlant")).doubleValue().value_or(0), 30,
                1e-9);

    runOn(s, *letter, "setAttributes", {{"TextSettings", D::text(QStringLiteral("bold"))}});
    EXPECT_EQ(s.errorNumber, -1700);
    EXPECT_EQ(letter->fontName(), family);

    D infinite = D::record();
    infinite.setItemForKeyword(KRVMakeFourCharCode("eXps"), D::text(QStringLiteral("1e999")));
    runOn(s, *letter, "setAttributes", {{"TextSettings", infinite}});
    EXPECT_EQ(s.errorNumber, -1700);
    EXPECT_EQ(letter->expansion(), 0.0f);
}

TEST(StringScripting, RefreshMeasuresTheTextAgain)
{
    ScriptedSection s;
    const auto letter = makeString(s, QStringLiteral("Plan Plan"));
    ASSERT_TRUE(letter);
    const double width = letter->realBounds().size.width;
    ASSERT_GT(width, 0);
    // The model setter leaves the measures to whoever changed it.
    letter->setFontSize(letter->fontSize() * 2);
    EXPECT_EQ(letter->realBounds().size.width, width);
    runOn(s, *letter, "refresh", {});
    EXPECT_NEAR(letter->realBounds().size.width, 2 * width, width * 0.2);
}

// Regression: a string showing a document value kept the size of the value before after a script
// set it (1.72 wide for 26 letters), and one inside a group was never measured again. Both
// measure the new value at once, the group takes their bounds and the sheet draws them.
TEST(StringScripting, TextsShowingADocumentValueFollowAScriptsChangeAlsoInAGroup)
{
    ScriptedSection s;
    const QString value = QStringLiteral("documents[1]/scriptingProjectName");
    s.set(value, D::text(QStringLiteral("A")));
    const auto loose = makeString(s, QStringLiteral("$$P_Name"));
    const auto group = std::dynamic_pointer_cast<KRVGroup>(s.make(QStringLiteral("group")));
    ASSERT_TRUE(loose && group);
    s.run(QStringLiteral("make"), {},
          {{QStringLiteral("new"), D::text(QStringLiteral("string"))},
           {QStringLiteral("at"), s.ref(ScriptedSection::pathOf(*group))},
           {QStringLiteral("withProperties"),
            ScriptedSection::record({{"scriptingContent", QStringLiteral("$$P_Name")},
                                     {"xOrigin", 10.0},
                                     {"yOrigin", 60.0}})}});
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(group->children().size(), 1u);
    const auto member = std::dynamic_pointer_cast<KRVLetter>(group->children().front());
    ASSERT_TRUE(member);
    const double narrow = loose->realBounds().size.width;
    ASSERT_GT(narrow, 0);
    std::vector<NSRect> redrawn;
    QObject::connect(s.section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect,
                     [&](NSRect rect) { redrawn.push_back(rect); });
    const auto isRedrawn = [&](NSRect wanted) {
        return std::any_of(redrawn.begin(), redrawn.end(),
                           [&](NSRect r) { return KRVDisplayRectContainsRect(r, wanted); });
    };

    s.set(value, D::text(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    for (const auto* letter : {loose.get(), member.get()}) {
        SCOPED_TRACE(letter == loose.get() ? "on the sheet" : "in the group");
        EXPECT_EQ(letter->reference(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        EXPECT_GT(letter->realBounds().size.width, 10 * narrow);
    }
    EXPECT_EQ(group->realBounds(), member->realBounds());
    EXPECT_TRUE(isRedrawn(loose->drawingBounds()));
    EXPECT_TRUE(isRedrawn(group->drawingBounds()));

    s.set(value, D::text(QStringLiteral("A")));
    EXPECT_DOUBLE_EQ(loose->realBounds().size.width, narrow);
    EXPECT_DOUBLE_EQ(member->realBounds().size.width, narrow);
}

TEST(ScriptTextOperations, OccurrencesAreFoundInOneForwardScan)
{
    EXPECT_EQ(KRVScriptTextOccurrences(QStringLiteral("aAaA"), QStringLiteral("aa")),
              (QList<qsizetype>{0, 2}));
    EXPECT_TRUE(KRVScriptTextOccurrences(QStringLiteral("abc"), QString()).isEmpty());
    EXPECT_EQ(KRVSearchScriptText(QStringLiteral("abcabc"), QStringLiteral("C"), {3, 3}), 6);
}
