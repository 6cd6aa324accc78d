/*
 * Exercises a text area shape: the geometry of its container, the test whether text fits, its
 * letters, edits with undo, its stored forms and the values a script may assign. Many tests walk a
 * table of rows, building a new fixture for each one and naming the row in a trace, so that no row
 * sees another's state. Setup that must not count as an undo step runs while undo registration is
 * paused, in the fixture's constructor or in the test. The edit under test then runs with
 * registration on, and undoStep closes its group and reverts it. Tests that change the section's
 * ratio or angle call setTransform before they read any geometry.
 */
#include "TextAreaTestSupport.h"

#include "annotations/KRVLetter.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "view/KRVTabViewItem.h"

#include <gtest/gtest.h>

#include <cmath>

using annotationtest::richText;
using annotationtest::TextAreaInSection;

namespace {

const QString osaka = QStringLiteral("Osaka");

// Compares the sides and the x and y of the origin; the third coordinate is not looked at. A
// failure is reported at a line in here, so callers that loop need a trace to show which row it
// came from.
void expectRectNear(KRVRect expected, KRVRect actual)
{
    EXPECT_NEAR(expected.origin.x, actual.origin.x, 1e-9);
    EXPECT_NEAR(expected.origin.y, actual.origin.y, 1e-9);
    EXPECT_NEAR(expected.size.width, actual.size.width, 1e-9);
    EXPECT_NEAR(expected.size.height, actual.size.height, 1e-9);
}

} // namespace

TEST(TextArea, NewAreaIsHorizontalWithoutInsetsOrText)
{
    KRVText area;
    EXPECT_EQ(area.orientation(), KRVText::horizontalOrientation);
    EXPECT_EQ(area.insetWidth(), 0);
    EXPECT_EQ(area.insetHeight(), 0);
    EXPECT_EQ(area.contents().length(), 0);
    EXPECT_FALSE(area.drawsHatch());
    EXPECT_FALSE(area.drawsDashLine());
    EXPECT_FALSE(area.drawsLineWidth());
    EXPECT_TRUE(area.letters().empty());
}

// Insets are taken off on both sides and multiplied by the section's ratio. With the default 100
// by 50 rectangle and insets 2 and 3, the width is 100 - 2*2 = 96 and the height 50 - 2*3 = 44. At
// ratio 2 the insets count as 4 and 6, which leaves 100 - 8 = 92 by 50 - 12 = 38.
TEST(TextArea, ContainerIsTheRectangleInsetAtTheSectionScale)
{
    struct Row {
        const char* name;
        double scale;
        KRVRect expected;
    };
    const Row rows[] = {
        {"scale 1", 1, {{2, 3, 0}, {96, 44}}},
        {"scale 2 doubles the insets", 2, {{4, 6, 0}, {92, 38}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture;
        fixture.section->setRatio_x(float(row.scale));
        fixture.section->setRatio_y(float(row.scale));
        fixture.section->setTransform();
        fixture.area->setInsetWidth(2);
        fixture.area->setInsetHeight(3);
        expectRectNear(row.expected, fixture.area->textContainerRect());
    }
}

// The side that depends on the text is its depth plus both insets plus the pad. Horizontally that
// is 10 + 2*3 + 0.1 = 16.1, hung from the top edge at 20 + 50 = 70. Vertically it is 10 + 2*2 +
// 0.1 = 14.1, measured leftwards from the right edge at 10 + 100 = 110. The other side keeps its
// old length, whatever the text size says.
TEST(TextArea, NaturalRectangleKeepsTheEdgeTheTextStartsFrom)
{
    struct Row {
        const char* name;
        long orientation;
        KRVSize size;
        KRVRect expected;
    };
    // Rectangle (10, 20, 100, 50), insets 2 and 3, pad 0.1.
    const Row rows[] = {
        {"horizontal keeps top edge and width", 0, {30, 10}, {{10, 70 - 16.1, 0}, {100, 16.1}}},
        {"vertical keeps right edge and height", 1, {10, 30}, {{110 - 14.1, 20, 0}, {14.1, 50}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{10, 20, 0}, {100, 50}});
        fixture.area->setInsetWidth(2);
        fixture.area->setInsetHeight(3);
        fixture.area->setOrientation(row.orientation);
        expectRectNear(row.expected, fixture.area->naturalRectangleFromTextSize(row.size));
    }
}

TEST(TextArea, MakeNaturalRectangleFitsTheTextAndKeepsTheTopEdge)
{
    TextAreaInSection fixture({{10, 20, 0}, {100, 50}},
                              richText({{QStringLiteral("one\ntwo"), osaka, 12}}));
    fixture.area->makeNaturalRectangle();
    const KRVRect r = fixture.area->rectangle();
    // The y axis points up, so keeping the top edge at 20 + 50 = 70 while the height shrinks means
    // that the origin has to rise.
    EXPECT_NEAR(r.origin.y + r.size.height, 70, 1e-9);
    EXPECT_EQ(r.size.width, 100);
    EXPECT_LT(r.size.height, 50);
    // The fitted height has to pass the area's own fit test; a result even slightly too small
    // would cut off the last line.
    EXPECT_TRUE(fixture.area->isContainAllStrings());
}

// Lines stack along the height when horizontal and along the width when vertical. The same two
// sizes are therefore used for both orientations, and the expected answers are reversed.
TEST(TextArea, FitTestFollowsTheContainerWithSwappedSidesWhenVertical)
{
    // Ten lines of 12-point text need well over 40 points of depth.
    const pf::TextStorage text =
        richText({{QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"), osaka, 12}});
    struct Row {
        const char* name;
        long orientation;
        KRVSize size;
        bool fits;
    };
    const Row rows[] = {
        {"horizontal, tall", 0, {20, 100}, true},
        {"horizontal, low", 0, {100, 20}, false},
        {"vertical, wide", 1, {100, 20}, true},
        {"vertical, narrow", 1, {20, 100}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, row.size}, text);
        fixture.area->setOrientation(row.orientation);
        EXPECT_EQ(fixture.area->isContainAllStrings(), row.fits);
    }
}

// Both areas hold the same text, so the depth of the three lines must be the same number in each,
// found in the height of one and in the width of the other.
TEST(TextArea, NaturalSizeOfVerticalTextLiesAcrossTheLines)
{
    const pf::TextStorage text = richText({{QStringLiteral("ab\ncd\nef"), osaka, 12}});
    TextAreaInSection horizontal({{0, 0, 0}, {100, 100}}, text);
    TextAreaInSection vertical({{0, 0, 0}, {100, 100}}, text);
    vertical.area->setOrientation(KRVText::verticalOrientation);
    const KRVSize h = horizontal.area->naturalSize();
    const KRVSize v = vertical.area->naturalSize();
    // Three lines one above the other, or side by side.
    EXPECT_GT(h.height, h.width);
    EXPECT_GT(v.width, v.height);
    EXPECT_NEAR(v.width, h.height, 1e-9);
}

// A value is either a factor or a step in points, depending on the flag. Refused values must leave
// no undo step at all, whereas a step that is accepted but would make a font too small (1.2 - 1 =
// 0.2) is still recorded while the size stays as it was.
TEST(TextArea, FontSizeChanges)
{
    struct Row {
        const char* name;
        double startSize;
        double value;
        bool magnification;
        double expected;
        bool recorded;
    };
    const Row rows[] = {
        {"magnified by 2", 8, 2, true, 16, true},
        {"one point smaller", 8, -1, false, 7, true},
        {"a size of 0.5 or less is left alone", 1.2, -1, false, 1.2, true},
        // Regression: a magnification of 0 registered 1/0 and undo set infinite sizes.
        {"magnification 0 is refused", 8, 0, true, 8, false},
        {"negative magnification is refused", 8, -2, true, 8, false},
        {"step that is no number is refused", 8, std::nan(""), false, 8, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The two runs differ in font, so fontSizes gives two entries and the test shows that the
        // change reaches every run, not just the first.
        TextAreaInSection fixture(
            {{0, 0, 0}, {100, 50}},
            richText({{QStringLiteral("ab"), osaka, row.startSize},
                      {QStringLiteral("cd"), QStringLiteral("MS-Mincho"), row.startSize}}));
        fixture.area->changeFontSizeWithValue(row.value, row.magnification);
        EXPECT_EQ(fixture.fontSizes(), (std::vector<double>{row.expected, row.expected}));
        EXPECT_EQ(fixture.stepRecorded(), row.recorded);
        // For the refused rows there is nothing to undo. The call is made all the same, to show
        // that no infinite or undefined size can come back from the undo stack.
        fixture.undoStep();
        for (const double size : fixture.fontSizes()) {
            EXPECT_TRUE(std::isfinite(size));
        }
        if (row.expected != row.startSize) {
            EXPECT_EQ(fixture.fontSizes(), (std::vector<double>{row.startSize, row.startSize}));
        }
    }
}

// Fonts, insets and corner radii all follow the ratio of new to old height: 50 becoming 100 gives
// the factor 2, so the 8-point font becomes 16 and the inset of 3 becomes 6. Tripling the width
// alone gives 50 / 50 = 1 and leaves them unchanged.
TEST(TextArea, TransformScalesTextWithTheHeight)
{
    struct Row {
        const char* name;
        unsigned long mode;
        double scaleX;
        double scaleY;
        double factor;
    };
    const Row rows[] = {
        {"twice the height", KRVTransformModeScaling, 1, 2, 2},
        {"moved and scaled", KRVTransformModeTranslation, 2, 2, 2},
        {"width only keeps the fonts", KRVTransformModeScaling, 3, 1, 1},
        {"a turn leaves the size and the text", KRVTransformModeRotation, 1, 2, 1},
        {"general mode changes nothing", KRVTransformModeGeneral, 1, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, {100, 50}},
                                  richText({{QStringLiteral("ab"), osaka, 8}}));
        {
            // Registration is paused so that the transform is the only step. Otherwise the undo
            // further down could also take back the insets and radii set here, and the values 3
            // and 4 expected there would be lost.
            const pf::UndoRegistrationPause pause(&fixture.undo());
            fixture.area->setInsetWidth(2);
            fixture.area->setInsetHeight(3);
            fixture.area->setRadiusOfX(4);
            fixture.area->setRadiusOfY(5);
        }
        pf::AffineTransform scale;
        scale.scaleXBy(row.scaleX, row.scaleY);
        fixture.area->transformate(scale, row.mode);
        // The comparison with 1 relies on the numeric values of the mode constants: translation
        // and scaling must be at most 1, rotation and general above it. Renumbering them would
        // silently change what this test expects.
        EXPECT_NEAR(fixture.area->rectHeight(), row.mode <= 1 ? 50 * row.scaleY : 50, 1e-9);
        EXPECT_EQ(fixture.fontSizes(), std::vector<double>{8 * row.factor});
        EXPECT_NEAR(fixture.area->insetWidth(), 2 * row.factor, 1e-9);
        EXPECT_NEAR(fixture.area->insetHeight(), 3 * row.factor, 1e-9);
        EXPECT_NEAR(fixture.area->radiusOfX(), 4 * row.factor, 1e-9);
        EXPECT_NEAR(fixture.area->radiusOfY(), 5 * row.factor, 1e-9);

        if (row.mode <= 1) {
            fixture.undoStep();
            // A single undo has to restore the rectangle, fonts, insets and radii together, since
            // one transform changes them all.
            expectRectNear({{0, 0, 0}, {100, 50}}, fixture.area->rectangle());
            EXPECT_EQ(fixture.fontSizes(), std::vector<double>{8});
            EXPECT_EQ(fixture.area->insetHeight(), 3);
            EXPECT_EQ(fixture.area->radiusOfX(), 4);
        }
    }
}

// Regression: an area of no height scaled its fonts, insets and radii by new / 0.
TEST(TextArea, TransformOfAnAreaWithoutHeightKeepsSizesFinite)
{
    // The old height is 0 and stays 0 when doubled, so the ratio would be 0 / 0. The sizes are
    // compared exactly because they must not be touched at all.
    TextAreaInSection fixture({{0, 0, 0}, {100, 0}}, richText({{QStringLiteral("ab"), osaka, 8}}));
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setInsetWidth(2);
        fixture.area->setRadiusOfX(4);
    }
    pf::AffineTransform scale;
    scale.scaleXBy(1, 2);
    fixture.area->transformate(scale, KRVTransformModeScaling);
    EXPECT_EQ(fixture.fontSizes(), std::vector<double>{8});
    EXPECT_EQ(fixture.area->insetWidth(), 2);
    EXPECT_EQ(fixture.area->radiusOfX(), 4);
}

// Each line of the text becomes one letter object, in reading order, with the line break dropped
// from its string. The direction and placement depend on the area's orientation.
TEST(TextArea, LettersOneALineWithoutTheLineBreak)
{
    struct Row {
        const char* name;
        long orientation;
        unsigned long direct;
        unsigned long placement;
    };
    const Row rows[] = {
        {"horizontal", KRVText::horizontalOrientation, KRVShapeWithString::horizontalDirect, 1},
        {"vertical", KRVText::verticalOrientation, KRVShapeWithString::verticalDirect, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, {100, 100}},
                                  richText({{QStringLiteral("ab\ncd"), osaka, 12}}));
        fixture.section->setScaleFactor(2);
        fixture.area->setOrientation(row.orientation);
        const std::vector<std::shared_ptr<KRVLetter>> letters = fixture.area->letters();
        ASSERT_EQ(letters.size(), 2u);
        EXPECT_EQ(letters[0]->line(), QStringLiteral("ab"));
        EXPECT_EQ(letters[1]->line(), QStringLiteral("cd"));
        for (const auto& letter : letters) {
            EXPECT_EQ(letter->stringDirect(), row.direct);
            EXPECT_EQ(letter->stringPlacement(), row.placement);
            // Letters carry the size at the section's scale factor: 12 * 2 = 24.
            EXPECT_EQ(letter->fontSize(), 24);
            EXPECT_EQ(letter->fontName(), osaka);
        }
        if (row.orientation == KRVText::horizontalOrientation) {
            // With y pointing up, the first line has the larger y, and both lines share the same
            // left start.
            EXPECT_GT(letters[0]->origin().y, letters[1]->origin().y);
            EXPECT_EQ(letters[0]->origin().x, letters[1]->origin().x);
        } else {
            // Columns follow each other leftwards from the right edge.
            EXPECT_GT(letters[0]->origin().x, letters[1]->origin().x);
            EXPECT_EQ(letters[0]->origin().y, letters[1]->origin().y);
        }
    }
}

// Comparing the address of the layout shows that setting the same orientation neither rebuilds it
// nor registers a step.
TEST(TextArea, SettingTheSameOrientationKeepsTheLayout)
{
    TextAreaInSection fixture({{0, 0, 0}, {100, 50}}, richText({{QStringLiteral("ab"), osaka, 8}}));
    const KRVTextAreaLayout* before = &fixture.area->layoutManagerInDraw();
    fixture.area->setOrientation(KRVText::horizontalOrientation);
    EXPECT_EQ(&fixture.area->layoutManagerInDraw(), before);
    EXPECT_FALSE(fixture.stepRecorded());
    // From here on the old pointer is not used again, because a real change of orientation may
    // replace the layout it points to.
    fixture.area->setOrientation(KRVText::verticalOrientation);
    EXPECT_TRUE(fixture.area->layoutManagerInDraw().isVertical());
}

// The range of two characters from index 1 covers "bc", which straddles the border between the
// 8-point and the 14-point run. Undo therefore has to restore two different sets of attributes,
// not just the characters.
TEST(TextArea, TextEditsUndo)
{
    const pf::TextStorage text =
        richText({{QStringLiteral("ab"), osaka, 8}, {QStringLiteral("cd"), osaka, 14}});
    pf::TextAttributes bold;
    bold.fontName = QStringLiteral("MS-Gothic");
    bold.fontSize = 20;
    bold.foregroundColor = pf::Color::redColor();

    struct Row {
        const char* name;
        std::function<void(KRVText&)> edit;
        QString editedString;
    };
    const Row rows[] = {
        {"whole text", [](KRVText& a) { a.setContents(QStringLiteral("xyz")); },
         QStringLiteral("xyz")},
        {"range by plain text",
         [](KRVText& a) { a.replaceContentsInRange(1, 2, QStringLiteral("XYZ")); },
         QStringLiteral("aXYZd")},
        {"range by rich text",
         [&bold](KRVText& a) {
             a.replaceContentsInRange(1, 2, pf::TextStorage(QStringLiteral("Q"), bold));
         },
         QStringLiteral("aQd")},
        {"attributes across two runs", [&bold](KRVText& a) { a.setAttributesContents(bold, 1, 2); },
         QStringLiteral("abcd")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture({{0, 0, 0}, {100, 50}}, text);
        row.edit(*fixture.area);
        EXPECT_EQ(fixture.area->contents().string(), row.editedString);
        fixture.undoStep();
        // Compares the whole text with its attributes. For the row that only changes attributes,
        // this is the check that matters, since its string is "abcd" before and after.
        EXPECT_EQ(fixture.area->contents(), text);
    }
}

TEST(TextArea, SeveralFontsAndColoursSurviveTheStoredForms)
{
    pf::TextStorage text =
        richText({{QStringLiteral("ab"), osaka, 8},
                  {QStringLiteral("\u5BDD\u5BA4"), QStringLiteral("MS-Mincho"), 14}});
    pf::TextAttributes coloured = text.attributesAtIndex(0);
    coloured.foregroundColor = pf::Color::redColor();
    coloured.backgroundColor = pf::Color(0, 0, 1, 0.5);
    // Only the second character is coloured, which splits the 8-point run, so the text has
    // differences in colour as well as in font and size to carry through each form.
    text.setAttributes(coloured, 1, 1);

    TextAreaInSection fixture({{0, 0, 0}, {100, 50}}, text);
    {
        const pf::UndoRegistrationPause pause(&fixture.undo());
        fixture.area->setInsetWidth(2);
        fixture.area->setOrientation(KRVText::verticalOrientation);
    }

    SCOPED_TRACE("contentsValue");
    KRVText other;
    other.setContentsValue(fixture.area->contentsValue());
    EXPECT_EQ(other.contents(), text);

    // Traces last until the end of the test and pile up, so a failure here also lists the earlier
    // label; the newest one names the form that failed.
    SCOPED_TRACE("copy");
    const auto copied = std::dynamic_pointer_cast<KRVText>(fixture.area->copy());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->contents(), text);
    EXPECT_EQ(copied->insetWidth(), 2);
    EXPECT_EQ(copied->orientation(), KRVText::verticalOrientation);
    EXPECT_EQ(copied->rectangle(), fixture.area->rectangle());

    SCOPED_TRACE("keyed archive");
    pf::KeyedArchiver archiver;
    // The area is encoded through its base type and read back as a text area, so the archive has
    // to record the real class. The classes registered below let the unarchiver find it by name.
    archiver.encodeObject(std::static_pointer_cast<KRVShape>(fixture.area), QStringLiteral("root"));
    const QByteArray data = archiver.finishEncoding();
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto read = unarchiver.decodeObjectOfClass<KRVText>(QStringLiteral("root"));
    ASSERT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->contents(), text);
    EXPECT_EQ(read->insetWidth(), 2);
    EXPECT_EQ(read->orientation(), KRVText::verticalOrientation);
}

TEST(TextArea, ContentsValueThatIsNoTextLeavesTheTextAlone)
{
    const pf::TextStorage text = richText({{QStringLiteral("keep"), osaka, 8}});
    TextAreaInSection fixture({{0, 0, 0}, {100, 50}}, text);
    pf::KeyedArchiver archiver;
    // This archive is well formed but holds a plain string where a text belongs, so it gets past
    // the parsing that stops the other two inputs and tests the type of the value.
    archiver.encodeObject(QStringLiteral("not a text"), QStringLiteral("text_contets"));
    const QByteArray wrongType = archiver.finishEncoding();
    for (const QByteArray& data : {QByteArray(), QByteArray("garbage"), wrongType}) {
        fixture.area->setContentsValue(data);
        EXPECT_EQ(fixture.area->contents(), text);
    }
}

// Without a view the size is zero on both axes. With one, it is what remains between the origin of
// the area's bounds and 32768, less 36.
TEST(TextArea, MaxSizeIsTheRoomLeftOnTheGraphicView)
{
    TextAreaInSection fixture({{100, 50, 0}, {30, 20}});
    EXPECT_EQ(fixture.area->maxSize().width, 0) << "no view";
    EXPECT_EQ(fixture.area->maxSize().height, 0);

    shapetest::SheetView view(fixture.section);
    fixture.section->tabViewItem()->setGraphicView(&view);
    // Both values are read while the view is attached, since the size falls to zero without it.
    const NSRect bounds = fixture.area->bounds();
    const NSSize room = fixture.area->maxSize();
    // The view is a local object that dies before the fixture, so it is detached first and the
    // section's tab is not left pointing to it.
    fixture.section->tabViewItem()->setGraphicView(nullptr);
    EXPECT_DOUBLE_EQ(room.width, 32768 - bounds.origin.x - 36);
    EXPECT_DOUBLE_EQ(room.height, 32768 - bounds.origin.y - 36);
    EXPECT_GT(room.width, 0);
}

// Changes only the height, keeps the bottom edge, and is undone in one step. At 1:50 the rectangle
// is 5000 by 2500, and the tolerance grows by the same factor, 50 * 1e-3 = 0.05, because rounding
// in display coordinates is magnified on the way back.
TEST(TextArea, HeightToMatchContentsIsTheNaturalHeightInMillimetres)
{
    struct Row {
        const char* name;
        double scale;
        double tolerance;
        double sheetAngle = 0;
    };
    // The display bounds carry single-precision coordinates near 16384 points. On a turned
    // sheet the rectangle keeps its own sides, not those of the rect covering it on screen.
    const Row rows[] = {{"full size", 1, 1e-3},
                        {"at 1:50", 50, 0.05},
                        {"on a sheet turned by 90 degrees", 1, 1e-3, 90},
                        {"on a sheet turned by 30 degrees", 1, 1e-3, 30}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextAreaInSection fixture;
        fixture.section->setRatio_x(float(row.scale));
        fixture.section->setRatio_y(float(row.scale));
        fixture.section->setAngle(row.sheetAngle);
        fixture.section->setTransform();
        {
            const pf::UndoRegistrationPause pause(&fixture.undo());
            fixture.area->setRectangle(
                {{10 * row.scale, 20 * row.scale, 0}, {100 * row.scale, 50 * row.scale}});
            fixture.area->setContents(richText({{QStringLiteral("one\ntwo"), osaka, 12}}));
            // The fixture already made the bounds once, with its own rectangle and before the
            // ratio and angle were set, so they have to be made again before anything is measured.
            fixture.area->makeRealBounds();
        }
        const KRVRect before = fixture.area->rectangle();
        const double natural = fixture.area->naturalSize().height;
        ASSERT_GT(natural, 0);

        fixture.area->setHeightToMatchContents();
        const KRVRect r = fixture.area->rectangle();
        EXPECT_NEAR(r.size.height, natural, row.tolerance);
        EXPECT_NEAR(r.origin.x, before.origin.x, row.tolerance);
        EXPECT_NEAR(r.origin.y, before.origin.y, row.tolerance) << "the bottom edge stays";
        EXPECT_NEAR(r.size.width, before.size.width, row.tolerance);

        fixture.undoStep();
        // Undo is held to 1e-9, much closer than the edit itself, so it has to bring back the
        // saved rectangle and not one recomputed from rounded display bounds.
        expectRectNear(before, fixture.area->rectangle());
    }

    // Outside a section there are no display bounds to start from: nothing changes.
    auto loose = std::make_shared<KRVText>();
    loose->setRectangle({{0, 0, 0}, {40, 30}});
    loose->setContents(QStringLiteral("text"));
    loose->setHeightToMatchContents();
    expectRectNear({{0, 0, 0}, {40, 30}}, loose->rectangle());
}

// Strings and text objects pass through; a number or an empty variant gives an invalid variant,
// which a caller can tell from a real value.
TEST(TextArea, ScriptValuesForTheTextCoerceToStringsOrTexts)
{
    const QVariant string(QStringLiteral("plain"));
    EXPECT_EQ(KRVText::coerceValueForContents(string), string);

    const auto storage = std::make_shared<pf::TextStorage>(QStringLiteral("rich"));
    const QVariant object = pf::objectVariant(storage);
    // Compares shared pointers, so the very same object must come back, not an equal copy.
    EXPECT_EQ(pf::objectFromVariant<pf::TextStorage>(KRVText::coerceValueForContents(object)),
              storage);

    EXPECT_FALSE(KRVText::coerceValueForContents(QVariant(12)).isValid());
    EXPECT_FALSE(KRVText::coerceValueForContents(QVariant()).isValid());
}
