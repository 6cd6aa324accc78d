#include "../annotations/LeaderTestSupport.h"
#include "ScriptedSection.h"
#include "annotations/KRVText.h"
#include "platform/UndoManager.h"
#include "support/TextAreaTurns.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

using D = KRVScriptDescriptor;
using Args = QMap<QString, D>;

// A family the text system has, so that settings naming it are taken.
QString installedFamily()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("DejaVu Sans")) ? QStringLiteral("DejaVu Sans")
                                                            : families.value(0);
}

// A text settings record as a script sends it.
D settingsRecord(const QString& font, std::optional<pf::Color> color = std::nullopt)
{
    D record = D::record();
    record.setItemForKeyword(KRVMakeFourCharCode("ftNm"), D::text(font));
    if (color)
        record.setItemForKeyword(KRVMakeFourCharCode("fGcl"),
                                 KRVScriptingRGBColorDescriptor(*color));
    return record;
}

// The runs of a text as (length, font size) pairs.
std::vector<std::pair<qsizetype, double>> runSizes(const KRVText& area)
{
    std::vector<std::pair<qsizetype, double>> sizes;
    for (const pf::TextRun& run : area.contents().runs())
        sizes.emplace_back(run.length, run.attributes.fontSize);
    return sizes;
}

struct TextAreaScript : ScriptedSection {
    std::shared_ptr<KRVText> makeArea(const QString& text = QStringLiteral("Hello world"))
    {
        return std::dynamic_pointer_cast<KRVText>(
            make(QStringLiteral("text area"), {{"scriptingTextContent", text},
                                               {"xOrigin", 10.0},
                                               {"yOrigin", 20.0},
                                               {"widthOfRectangle", 80.0},
                                               {"heightOfRectangle", 30.0}}));
    }

    D command(const KRVText& area, const QString& name, const Args& arguments)
    {
        return run(name, ref(pathOf(area)), arguments);
    }

    // "Hello" at 20 points, " world" at 12.
    std::shared_ptr<KRVText> makeTwoRunArea()
    {
        auto area = makeArea();
        pf::TextAttributes large;
        large.fontSize = 20;
        area->setAttributesContents(large, 0, 5);
        return area;
    }
};

} // namespace

TEST(TextAreaScripting, ATextAreaIsMadeWithItsFrameTextAndSettings)
{
    TextAreaScript s;
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(s.countOfShapes(QStringLiteral("textAreas")), 1);
    EXPECT_EQ(s.countOfShapes(QStringLiteral("rects")), 0);
    EXPECT_EQ(area->rectangle().origin.x, 10.0);
    EXPECT_EQ(area->rectangle().size.height, 30.0);
    const QString path = ScriptedSection::pathOf(*area);
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingTextContent")).stringValue(),
              QStringLiteral("Hello world"));
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingLength")).int32Value(), 11);

    // Settings in the make's record reach the whole text, whatever order the keys come in.
    const QString family = installedFamily();
    const auto styled = std::dynamic_pointer_cast<KRVText>(
        s.make(QStringLiteral("text area"),
               {{"scriptingAttributes", QVariantMap{{"ftNm", family + QStringLiteral(" 18")}}},
                {"scriptingTextContent", QStringLiteral("ab")},
                {"xOrigin", 0.0},
                {"yOrigin", 0.0},
                {"widthOfRectangle", 50.0},
                {"heightOfRectangle", 20.0}}));
    ASSERT_TRUE(styled);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(styled->contents().runs().size(), 1u);
    EXPECT_EQ(styled->contents().runs()[0].attributes.fontName, family);
    EXPECT_EQ(styled->contents().runs()[0].attributes.fontSize, 18.0);

    // Without its text the area is refused: nothing is added.
    const auto partial = s.make(QStringLiteral("text area"), {{"xOrigin", 1.0},
                                                              {"yOrigin", 2.0},
                                                              {"widthOfRectangle", 3.0},
                                                              {"heightOfRectangle", 4.0}});
    EXPECT_EQ(s.errorNumber, -10008);
    EXPECT_FALSE(partial);
}

TEST(TextAreaScripting, MarginsRadiusAndOrientationAreSetAndNonFiniteLengthsRefused)
{
    TextAreaScript s;
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    const QString path = ScriptedSection::pathOf(*area);
    s.set(path + QStringLiteral("/scriptingVerticalMargin"), D::real(2));
    s.set(path + QStringLiteral("/scriptingHorizontalMargin"), D::real(3));
    s.set(path + QStringLiteral("/scriptingCornerRadius"), D::real(4));
    s.set(path + QStringLiteral("/scriptingOrientation"), D::integer(1));
    EXPECT_EQ(area->insetHeight(), 2.0);
    EXPECT_EQ(area->insetWidth(), 3.0);
    EXPECT_EQ(area->radiusOfX(), 4.0);
    EXPECT_TRUE(area->isVertical());
    EXPECT_EQ(s.get(path + QStringLiteral("/scriptingCornerRadius")).doubleValue(), 4.0);

    for (const char* key :
         {"scriptingVerticalMargin", "scriptingHorizontalMargin", "scriptingCornerRadius"}) {
        SCOPED_TRACE(key);
        s.set(path + QLatin1Char('/') + QLatin1String(key), D::text(QStringLiteral("1e999")));
        EXPECT_EQ(s.errorNumber, -1700);
    }
    EXPECT_EQ(area->insetHeight(), 2.0);
    EXPECT_EQ(area->insetWidth(), 3.0);
    EXPECT_EQ(area->radiusOfX(), 4.0);
}

TEST(TextAreaScripting, SearchFindsTheFirstMatchIgnoringCaseWithinTheRange)
{
    struct Row {
        const char* name;
        std::optional<QString> target;
        std::optional<int> location, length;
        std::optional<qint32> answer;
        qint32 error;
    } rows[] = {
        {"whole text", QStringLiteral("WORLD"), {}, {}, 7, 0},
        {"range before the match", QStringLiteral("WORLD"), 1, 5, -1, 0},
        {"range holding the match", QStringLiteral("WORLD"), 7, 5, 7, 0},
        {"second match within the range", QStringLiteral("o"), 6, 6, 8, 0},
        {"a location alone searches everything", QStringLiteral("h"), 5, {}, 1, 0},
        {"empty range", QStringLiteral("o"), 12, 0, -1, 0},
        {"empty target", QString(), {}, {}, -1, 0},
        {"no target", {}, {}, {}, {}, -1701},
        {"location 0", QStringLiteral("o"), 0, 5, {}, -1719},
        {"one past the end", QStringLiteral("o"), 8, 5, {}, -1719},
        {"negative length", QStringLiteral("o"), 3, -1, {}, -1719},
    };
    TextAreaScript s;
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Args arguments;
        if (row.target)
            arguments.insert(QStringLiteral("targetString"), D::text(*row.target));
        if (row.location)
            arguments.insert(QStringLiteral("location"), D::integer(*row.location));
        if (row.length)
            arguments.insert(QStringLiteral("length"), D::integer(*row.length));
        const D answer = s.command(*area, QStringLiteral("searchCharactors"), arguments);
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(answer.int32Value(), row.answer);
    }
    EXPECT_EQ(area->contents().string(), QStringLiteral("Hello world"));
}

TEST(TextAreaScripting, ReplacingCharactersKeepsTheirAttributesAndUndoes)
{
    struct Row {
        const char* name;
        int location, length;
        const char* string;
        const char* text;
        std::vector<std::pair<qsizetype, double>> sizes;
        qint32 error;
    } rows[] = {
        {"the first word takes the H's attributes",
         1,
         5,
         "Goodbye",
         "Goodbye world",
         {{7, 20}, {6, 12}},
         0},
        {"a shorter word across both runs", 5, 3, "-", "Hell-orld", {{5, 20}, {4, 12}}, 0},
        {"at the end the last character lends", 12, 0, "!", "Hello world!", {{5, 20}, {7, 12}}, 0},
        {"one past the end", 8, 5, "x", "Hello world", {{5, 20}, {6, 12}}, -1719},
        {"location 0", 0, 2, "x", "Hello world", {{5, 20}, {6, 12}}, -1719},
    };
    TextAreaScript s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto area = s.makeTwoRunArea();
        ASSERT_TRUE(area);
        s.command(*area, QStringLiteral("replaceCharactors"),
                  {{QStringLiteral("location"), D::integer(row.location)},
                   {QStringLiteral("length"), D::integer(row.length)},
                   {QStringLiteral("withString"), D::text(QString::fromUtf8(row.string))}});
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(area->contents().string(), QString::fromUtf8(row.text));
        EXPECT_EQ(runSizes(*area), row.sizes);
    }

    // The new characters take, place by place, the attributes of those they stand in for.
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    pf::TextAttributes large;
    large.fontSize = 20;
    area->setAttributesContents(large, 0, 1);
    const pf::TextStorage before = area->contents();
    QCoreApplication::processEvents();
    s.command(*area, QStringLiteral("replaceCharactors"),
              {{QStringLiteral("location"), D::integer(1)},
               {QStringLiteral("length"), D::integer(5)},
               {QStringLiteral("withString"), D::text(QStringLiteral("Goodbye"))}});
    EXPECT_EQ(runSizes(*area),
              (std::vector<std::pair<qsizetype, double>>{{1, 20}, {4, 12}, {2, 20}, {6, 12}}));
    area->undoManager()->undo();
    EXPECT_EQ(area->contents(), before);

    // Without all three arguments nothing happens, and the error names the one missing.
    s.command(*area, QStringLiteral("replaceCharactors"),
              {{QStringLiteral("location"), D::integer(1)},
               {QStringLiteral("withString"), D::text(QStringLiteral("x"))}});
    EXPECT_EQ(s.errorNumber, -1701);
    EXPECT_EQ(s.errorText,
              QStringLiteral("replaceCharactors needs length: the number of characters, a whole "
                             "number."));
    EXPECT_EQ(area->contents(), before);
}

TEST(TextAreaScripting, SettingAttributesTouchesTheRangeOnly)
{
    const QString family = installedFamily();
    const pf::Color red(1, 0, 0);
    TextAreaScript s;
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    const pf::TextStorage before = area->contents();
    QCoreApplication::processEvents();
    s.command(
        *area, QStringLiteral("setAttributes"),
        {{QStringLiteral("location"), D::integer(1)},
         {QStringLiteral("length"), D::integer(5)},
         {QStringLiteral("TextSettings"), settingsRecord(family + QStringLiteral(" 24"), red)}});
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_EQ(area->contents().runs().size(), 2u);
    const pf::TextRun hello = area->contents().runs()[0];
    EXPECT_EQ(hello.length, 5);
    EXPECT_EQ(hello.attributes.fontName, family);
    EXPECT_EQ(hello.attributes.fontSize, 24.0);
    EXPECT_EQ(hello.attributes.foregroundColor, red);
    EXPECT_EQ(area->contents().runs()[1].attributes, before.runs()[0].attributes);
    area->undoManager()->undo();
    EXPECT_EQ(area->contents(), before);

    struct Row {
        const char* name;
        int location, length;
        D settings;
        qint32 error;
    } rows[] = {
        {"location 0", 0, 5, settingsRecord(family + QStringLiteral(" 24")), -1719},
        {"past the end", 7, 6, settingsRecord(family + QStringLiteral(" 24")), -1719},
        {"a font not installed", 1, 5, settingsRecord(QStringLiteral("No Such Family 24")), -1700},
        {"no record", 1, 5, D::integer(3), -1700},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.command(*area, QStringLiteral("setAttributes"),
                  {{QStringLiteral("location"), D::integer(row.location)},
                   {QStringLiteral("length"), D::integer(row.length)},
                   {QStringLiteral("TextSettings"), row.settings}});
        EXPECT_EQ(s.errorNumber, row.error) << s.errorText.toStdString();
        EXPECT_EQ(area->contents(), before);
    }
}

TEST(TextAreaScripting, ReplacingAStringReplacesEveryMatchAndAnswersTheCount)
{
    struct Row {
        const char* name;
        const char* text;
        const char* target;
        const char* string;
        const char* result;
        qint32 count;
    } rows[] = {
        {"o by 0", "Hello world", "o", "0", "Hell0 w0rld", 2},
        {"longer, case ignored", "Aaa", "a", "bb", "bbbbbb", 3},
        {"shorter", "abcabc", "BC", "", "aa", 2},
        {"no match", "Hello", "z", "y", "Hello", 0},
        {"empty target matches nothing", "Hello", "", "y", "Hello", 0},
    };
    TextAreaScript s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto area = s.makeArea(QString::fromUtf8(row.text));
        ASSERT_TRUE(area);
        const D answer =
            s.command(*area, QStringLiteral("replaceString"),
                      {{QStringLiteral("targetString"), D::text(QString::fromUtf8(row.target))},
                       {QStringLiteral("withString"), D::text(QString::fromUtf8(row.string))}});
        EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        EXPECT_EQ(answer.int32Value(), row.count);
        EXPECT_EQ(area->contents().string(), QString::fromUtf8(row.result));
    }

    // The replacements keep the attributes of what they replace, and are one step to undo.
    const auto area = s.makeTwoRunArea();
    ASSERT_TRUE(area);
    const pf::TextStorage before = area->contents();
    QCoreApplication::processEvents();
    s.command(*area, QStringLiteral("replaceString"),
              {{QStringLiteral("targetString"), D::text(QStringLiteral("O"))},
               {QStringLiteral("withString"), D::text(QStringLiteral("00"))}});
    EXPECT_EQ(area->contents().string(), QStringLiteral("Hell00 w00rld"));
    EXPECT_EQ(runSizes(*area), (std::vector<std::pair<qsizetype, double>>{{6, 20}, {7, 12}}));
    area->undoManager()->undo();
    EXPECT_EQ(area->contents(), before);

    // Without the new text nothing is replaced and nothing answered.
    const D none = s.command(*area, QStringLiteral("replaceString"),
                             {{QStringLiteral("targetString"), D::text(QStringLiteral("o"))}});
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(area->contents(), before);
}

TEST(TextAreaScripting, TheSettingsPropertyReadsTheFirstCharacterAndSetsTheWholeText)
{
    const QString family = installedFamily();
    TextAreaScript s;
    const auto area = s.makeTwoRunArea();
    ASSERT_TRUE(area);
    const QString key = ScriptedSection::pathOf(*area) + QStringLiteral("/scriptingAttributes");
    const D first = s.get(key);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    ASSERT_TRUE(first.isRecord());
    EXPECT_TRUE(first.itemForKeyword(KRVMakeFourCharCode("ftNm"))
                    .stringValue()
                    .value_or(QString())
                    .endsWith(QStringLiteral(" 20")));

    // What is read sets back to the same attributes.
    s.set(key, first);
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
    EXPECT_EQ(runSizes(*area), (std::vector<std::pair<qsizetype, double>>{{11, 20}}));

    s.set(key, settingsRecord(family + QStringLiteral(" 9")));
    ASSERT_EQ(area->contents().runs().size(), 1u);
    EXPECT_EQ(area->contents().runs()[0].attributes.fontName, family);
    EXPECT_EQ(area->contents().runs()[0].attributes.fontSize, 9.0);

    s.set(key, settingsRecord(QStringLiteral("No Such Family 9")));
    EXPECT_EQ(s.errorNumber, -1700);
    EXPECT_EQ(area->contents().runs()[0].attributes.fontSize, 9.0);

    // An empty text has no settings to read or to take.
    const auto empty = s.makeArea(QString());
    ASSERT_TRUE(empty);
    const QString emptyKey =
        ScriptedSection::pathOf(*empty) + QStringLiteral("/scriptingAttributes");
    s.get(emptyKey);
    EXPECT_EQ(s.errorNumber, -1719);
    s.set(emptyKey, settingsRecord(family + QStringLiteral(" 9")));
    EXPECT_EQ(s.errorNumber, -1719);
    EXPECT_TRUE(empty->contents().runs().empty());
}

TEST(TextAreaScripting, TextCommandsAreForTextAreasOnly)
{
    TextAreaScript s;
    const auto rect = s.makeRect(0, 0, 10, 10);
    ASSERT_TRUE(rect);
    s.run(QStringLiteral("searchCharactors"), s.ref(ScriptedSection::pathOf(*rect)),
          {{QStringLiteral("targetString"), D::text(QStringLiteral("a"))}});
    EXPECT_EQ(s.errorNumber, KRVScriptCommand::errorCantHandleClass);
}

// Regression: a script's rotate left a text area where it was, alone or in a group whose
// other members it turned.
TEST(TextAreaScripting, RotateCarriesTheFrameUprightAloneAndInAGroupAndUndoesExactly)
{
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "in a group" : "alone");
        TextAreaScript s;
        const auto area = s.makeArea(QStringLiteral("Turn me\nover"));
        const auto rect = s.makeRect(100, 0, 20, 10);
        ASSERT_TRUE(area && rect);
        std::shared_ptr<KRVShape> turned = area;
        if (grouped) {
            const QVariantList members{pf::objectVariant(area), pf::objectVariant(rect)};
            turned = s.make(QStringLiteral("group"), {{"scriptingChildren", members}});
            ASSERT_TRUE(turned);
        }
        pf::UndoManager& undo = *s.document.undoManager();
        undo.endEventGroup();
        undo.removeAllActions();
        const textareaturns::AreaLook look = textareaturns::lookOf(*area);
        const textareaturns::StoredSheet before = textareaturns::storedOf({turned}, s.general());

        // A quarter turn about (0, 0): the centre (50, 35) goes to (-35, 50).
        s.run(QStringLiteral("rotate"), s.ref(ScriptedSection::pathOf(*turned)),
              {{"angle", D::real(90)}, {"xCenter", D::real(0)}, {"yCenter", D::real(0)}});
        ASSERT_EQ(s.errorNumber, 0) << s.errorText.toStdString();
        undo.endEventGroup();

        textareaturns::expectCarried(*area, look, KRVMakePoint(-35, 50));
        if (grouped)
            textareaturns::expectHoldsMembers(*turned, {area.get(), rect.get()});
        const textareaturns::StoredSheet after = textareaturns::storedOf({turned}, s.general());
        textareaturns::expectUndoneAndRedoneExactly(undo, {turned}, s.general(), before, after);
    }
}

// Regression: setting the turn of a text area changed its bounds and not its picture. The
// frame is never turned, so the turn is refused, and one a stored form or a copied rectangle
// brings is dropped.
TEST(TextAreaScripting, ATurnIsRefusedAndTheBoundsStayThoseOfTheFrame)
{
    TextAreaScript s;
    const auto area = s.makeArea();
    ASSERT_TRUE(area);
    const QString angle =
        ScriptedSection::pathOf(*area) + QStringLiteral("/scriptingRotationAngle");
    s.set(angle, D::real(30));
    EXPECT_EQ(s.errorNumber, -10007);
    EXPECT_TRUE(s.errorText.contains(QStringLiteral("scriptingRotationAngle")))
        << s.errorText.toStdString();
    EXPECT_EQ(area->rotationAngle(), 0);
    textareaturns::expectNearRect(area->realBounds(), {{10, 20, 0}, {80, 30}}, "bounds");
    EXPECT_EQ(s.get(angle).doubleValue(), 0);
    s.set(angle, D::real(0));
    EXPECT_EQ(s.errorNumber, 0) << s.errorText.toStdString();

    area->setValueForKey(30.0f, QStringLiteral("rotationAngleValue"));
    area->setValueForKey(30.0, QStringLiteral("rotationAngle"));
    EXPECT_EQ(area->rotationAngle(), 0) << "a copied or stored turn";

    // A turn in a keyed archive (as a file written elsewhere may hold) is dropped on reading.
    area->setRotationAngle(30);
    const auto read = annotationtest::keyedRoundTrip<KRVText>(area);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rotationAngle(), 0);
    textareaturns::expectNearRect(read->realBounds(), read->rectangle(), "bounds read");
}
