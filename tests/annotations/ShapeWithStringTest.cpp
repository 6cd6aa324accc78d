/*
 * Pins down how a letter shape stores its text settings, turns them into string attributes and
 * measures the result; KRVTextLine is then tested directly. Setters store the value and register
 * an undo step when the change counts as real. The attributes are derived from the settings, the
 * section scale and the fill colour, and are kept until something drops them, so a measurement can
 * depend on the order of calls. Tests that need undo or a scale put the letter in a section
 * through LetterInSection; a bare KRVLetter behaves as if the scale were 1.
 */
#include "AnnotationTestSupport.h"

#include "annotations/KRVTextLine.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using annotationtest::LetterInSection;

TEST(ShapeWithString, NewShapeHasTheTextDefaults)
{
    const KRVLetter letter;
    EXPECT_EQ(letter.fontName(), QStringLiteral("Osaka"));
    EXPECT_EQ(letter.fontSize(), 8.0);
    EXPECT_EQ(letter.stringInterval(), 10.0);
    EXPECT_EQ(letter.stringAngle(), 0.0);
    EXPECT_EQ(letter.stringSlant(), 0.0);
    EXPECT_EQ(letter.kerning(), 0.0f);
    EXPECT_EQ(letter.expansion(), 0.0f);
    EXPECT_EQ(letter.stringDirect(), 1u);
    EXPECT_EQ(letter.stringPlacement(), 1u);
    EXPECT_TRUE(letter.isDisplayString());
    EXPECT_FALSE(letter.canHasShadow());
}

// The tolerance is relative to the old value. Floats near 8 lie 2^-20 apart: 8 × 2^-24 = 2^-21 is
// half such a step and registers nothing, while 8 × 2^-21 = 2^-18 is four steps and does. The rows
// for -5 and NaN fix the odd ends: both register, even though -5 is set to itself.
TEST(ShapeWithString, RealSettersRegisterOnlyARealChange)
{
    struct Row {
        const char* name;
        double old;
        double value;
        bool registers;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"the same value", 8, 8, false},
        {"within the old value's float step", 8, 8 + 8 * 0x1p-24, false},
        {"beyond the float step", 8, 8 + 8 * 0x1p-21, true},
        {"from zero to zero", 0, 0, false},
        {"a negative old value always changes", -5, -5, true},
        {"NaN is a change", 8, nan, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LetterInSection fixture;
        {
            // The old value is stored with registration paused; otherwise moving from the default
            // slant of 0 to 8 would itself leave a step and the check below could not tell the two
            // calls apart.
            const pf::UndoRegistrationPause pause(&fixture.undo());
            fixture.letter->setStringSlant(row.old);
        }
        fixture.letter->setStringSlant(row.value);
        EXPECT_EQ(fixture.stepRecorded(), row.registers);
        // Stored either way.
        if (std::isnan(row.value))
            EXPECT_TRUE(std::isnan(fixture.letter->stringSlant()));
        else
            EXPECT_EQ(fixture.letter->stringSlant(), row.value);
    }
}

// Undo goes by the text and storage by the string object. Passing back the very string the letter
// holds changes nothing, an equal string from elsewhere registers no step, and a different text
// registers one.
TEST(ShapeWithString, FontNameOfTheHeldStringDoesNothingAnEqualCopyIsStored)
{
    LetterInSection fixture;
    const QString held = fixture.letter->fontName();
    fixture.letter->setFontName(held);
    EXPECT_FALSE(fixture.stepRecorded());
    EXPECT_TRUE(KRVIsSameString(fixture.letter->fontName(), held));

    // Building from a pointer and a length copies the characters, so this string equals the held
    // one but shares no data with it; a plain assignment would share the data and defeat the test.
    const QString equal(held.constData(), held.size());
    fixture.letter->setFontName(equal);
    EXPECT_FALSE(fixture.stepRecorded()) << "equal text registers no undo";
    EXPECT_EQ(fixture.letter->fontName(), held);
    EXPECT_FALSE(KRVIsSameString(fixture.letter->fontName(), equal)) << "a copy is stored";

    fixture.letter->setFontName(QStringLiteral("Helvetica"));
    EXPECT_TRUE(fixture.stepRecorded());
    // One undo is enough to reach Osaka again, because the two earlier calls left no step of their
    // own.
    fixture.undo().undo();
    EXPECT_EQ(fixture.letter->fontName(), QStringLiteral("Osaka"));
}

// The bounds are cached. A direct setter call leaves them stale until clearCacheValue and
// makeRealBounds run, in that order, whereas undoing the same change has to bring the bounds up to
// date by itself, since no editor code follows it.
TEST(ShapeWithString, UndoOfTheAngleRefreshesTheShape)
{
    LetterInSection fixture(QStringLiteral("Tralm"), KRVMakePoint(10, 20));
    const KRVRect flat = fixture.letter->realBounds();
    fixture.letter->setStringAngle(30);
    // Ordinary editing leaves the refresh to the editor.
    EXPECT_EQ(fixture.letter->realBounds(), flat);
    fixture.letter->clearCacheValue();
    fixture.letter->makeRealBounds();
    // Turning a wide, low text by 30 degrees makes its enclosing box taller, which shows that the
    // bounds were really rebuilt.
    EXPECT_GT(fixture.letter->realBounds().size.height, flat.size.height);

    fixture.undoStep();
    EXPECT_EQ(fixture.letter->stringAngle(), 0.0);
    shapetest::expectRectNear(fixture.letter->realBounds(), flat.origin.x, flat.origin.y,
                              flat.size.width, flat.size.height);
}

// Placements 1 to 9 count three columns by three rows. Column (p - 1) % 3 shifts the rectangle
// left by half its width, and row (p - 1) / 3 shifts it down by half its height. Placement 5 is
// column 1, row 1: x = 10 - 2 = 8 and y = 20 - 1 = 19. Values outside the range, here 0 and 12,
// give the same result as 9.
TEST(ShapeWithString, PlacementGridPutsTheNamedPointOnTheOrigin)
{
    struct Row {
        unsigned long placement;
        double x, y;
    };
    // A 4 × 2 rectangle whose grid point lies on (10, 20).
    const Row rows[] = {{1, 10, 20}, {2, 8, 20}, {3, 6, 20}, {4, 10, 19}, {5, 8, 19}, {6, 6, 19},
                        {7, 10, 18}, {8, 8, 18}, {9, 6, 18}, {0, 6, 18},  {12, 6, 18}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.placement);
        const KRVRect r =
            KRVShapeWithString::drawRectFromOrigin(KRVMakePoint(10, 20), 4, 2, row.placement);
        EXPECT_EQ(r, (KRVRect{{row.x, row.y, 0}, {4, 2}}));
    }
}

TEST(ShapeWithString, AttributesFollowTheSettings)
{
    KRVLetter letter;
    letter.setFontSize(10);
    letter.setKerningPoint(2);
    letter.setStringSlant(0.25);
    letter.setExpansion(-0.5f);
    letter.setFillColor(pf::Color::redColor());
    KRVStringAttributes& attributes = letter.stringAttributes();
    // The kern is kerning × font size × 0.05, here 2 × 10 × 0.05 = 1; with no section the scale
    // does not enter.
    EXPECT_EQ(attributes.kern, 1.0f);
    EXPECT_EQ(attributes.obliqueness, 0.25f);
    EXPECT_EQ(attributes.expansion, -0.5f);
    ASSERT_TRUE(attributes.backgroundColor);
    EXPECT_TRUE(attributes.backgroundColor->isEqualToColor(pf::Color::redColor()));
    ASSERT_TRUE(attributes.font);
    EXPECT_NEAR(attributes.font->size(), 10 * 0.35277777777778, 1e-12);

    // The stroke colour set this way lives in the attributes and not in a setting of the letter,
    // so it is lost when they are dropped, as the last check shows.
    letter.setStrokeColorToAttributes(pf::Color::blueColor());
    EXPECT_TRUE(letter.strokeColorFromAttributes()->isEqualToColor(pf::Color::blueColor()));
    // The fill is the background: changing it drops the attributes.
    letter.setFillColor(std::monostate());
    // The attributes are fetched again here, because the reference taken earlier belongs to the
    // set that the fill change dropped.
    EXPECT_FALSE(letter.stringAttributes().backgroundColor);
    EXPECT_FALSE(letter.strokeColorFromAttributes());
}

TEST(ShapeWithString, VerticalFormsOnlyForDirectionTwo)
{
    for (const unsigned long direct : {1ul, 2ul, 3ul}) {
        SCOPED_TRACE(direct);
        KRVLetter letter;
        letter.setStringDirect(direct);
        EXPECT_EQ(letter.stringAttributes().verticalForms, direct == 2);
    }
}

TEST(ShapeWithString, PaperValuesDivideByTheSectionScale)
{
    LetterInSection fixture;
    fixture.section->setScaleFactor(100);
    fixture.letter->setFontPoint(3.5);
    EXPECT_DOUBLE_EQ(fixture.letter->fontSize(), 350);
    EXPECT_DOUBLE_EQ(fixture.letter->fontPoint(), 3.5);
    fixture.letter->setKerningPoint(0.5f);
    EXPECT_EQ(fixture.letter->kerning(), 50.0f);
    EXPECT_EQ(fixture.letter->kerningPoint(), 0.5f);

    KRVLetter loose;
    loose.setFontPoint(3.5);
    EXPECT_EQ(loose.fontSize(), 3.5);
    EXPECT_EQ(loose.fontPoint(), 3.5);
}

// The size, angle, slant and spacing come back whole, as the property-list form keeps them
// (they were cut to single precision, so that a size typed as 11 read back otherwise); the
// kerning and the expansion are single precision in both forms.
TEST(ShapeWithString, KeyedArchiveKeepsSizesAndAnglesWholeAndKerningInSinglePrecision)
{
    auto letter = std::make_shared<KRVLetter>();
    letter->setLine(QStringLiteral("abc"));
    // 10.1, 33.3, 0.1 and 2.2 have no exact float form, so a pass through single precision would
    // fail the equality checks. The kerning 1.5 and the expansion 0.25 are exact in a float and
    // can be compared directly.
    letter->setFontSize(10.1);
    letter->setStringAngle(33.3);
    letter->setStringSlant(0.1);
    letter->setStringInterval(2.2);
    letter->setKerning(1.5f);
    letter->setExpansion(0.25f);
    letter->setFontName(QStringLiteral("Helvetica"));
    letter->setStringPlacement(5);
    letter->setStringDirect(2);

    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(letter),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    pf::CodingClasses classes;
    // The shape classes must be in the table before decoding, because the unarchiver is handed
    // this table to work with.
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto read = unarchiver.decodeObjectOfClass<KRVLetter>(QStringLiteral("shape"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_EQ(read->fontSize(), 10.1);
    EXPECT_EQ(read->stringAngle(), 33.3);
    EXPECT_EQ(read->stringSlant(), 0.1);
    EXPECT_EQ(read->stringInterval(), 2.2);
    EXPECT_EQ(read->kerning(), 1.5f);
    EXPECT_EQ(read->expansion(), 0.25f);
    EXPECT_EQ(read->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(read->stringPlacement(), 5u);
    EXPECT_EQ(read->stringDirect(), 2u);
    EXPECT_EQ(read->line(), QStringLiteral("abc"));
}

namespace {

// A four-character text whose width is 100 at kerning 0 and 140 at kerning 20: the font size
// makes the plain width 100 (widths scale with the size), and the section scale makes the
// kern of kerning 20 add 10 a character (kern = kerning / scale × size × 0.05).
struct FittingText : LetterInSection {
    const QString text = QStringLiteral("Wide");

    // The order matters: the width is measured at the default size, the size is scaled to make it
    // 100, and the section scale is then tied to that size. With scale = size / 10 the size
    // cancels out: 20 / (size / 10) × size × 0.05 = 10 a character, or 40 for the four.
    FittingText()
    {
        const double plain = letter->widthOfString(text);
        const double size = letter->fontSize() * 100 / plain;
        {
            const pf::UndoRegistrationPause pause(&undo());
            letter->setFontSize(size);
        }
        section->setScaleFactor(size / 10);
        // Measuring the plain width already built attributes for the old size and scale; they have
        // to go before the next width is taken.
        letter->clearCacheAttribute();
    }
};

} // namespace

// Kerning is interpolated between the widths at 0 and 20: a target of 120 gives 20 × (120 - 100) /
// (140 - 100) = 10. A narrower target reports an expansion, which stays 0 at half the width and is
// about -0.548 at 40. Targets of zero or less answer 0 and not an infinite or NaN value.
TEST(ShapeWithString, FittingFindsKerningOrExpansion)
{
    struct Row {
        const char* name;
        double target;
        float value;
        bool isKerning;
    };
    const Row rows[] = {
        {"wider: kerning", 120, 10, true},
        {"narrower but not by much: no expansion", 50, 0, false},
        {"much narrower: expansion", 40, -std::sqrt(0.3f), false},
        {"a zero width cannot be fitted", 0, 0, false},
        {"a negative width cannot be fitted", -10, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FittingText fitting;
        ASSERT_NEAR(fitting.letter->widthOfString(fitting.text), 100, 1e-6);
        // The flag starts as the opposite of the expected answer, so the check below proves that
        // the call wrote it.
        bool isKerning = !row.isKerning;
        const float value =
            fitting.letter->valueForString(fitting.text, NSSize{row.target, 0}, isKerning);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NEAR(value, row.value, 1e-3);
        EXPECT_EQ(isKerning, row.isKerning);
        // The fit needs a trial at kerning 20, yet neither the kerning nor the attributes built
        // for the trial may stay behind.
        EXPECT_EQ(fitting.letter->kerning(), 0.0f);
        EXPECT_NEAR(fitting.letter->widthOfString(fitting.text), 100, 1e-6)
            << "no attributes of kerning 20 are left";
    }
}

// An empty string is as wide at kerning 20 as at 0, so the interpolation would divide by zero; the
// call answers 0 before choosing between kerning and expansion.
TEST(ShapeWithString, FittingAStringThatKerningDoesNotWidenAnswersZero)
{
    KRVLetter letter;
    bool isKerning = true;
    EXPECT_EQ(letter.valueForString(QString(), NSSize{50, 0}, isKerning), 0.0f);
    EXPECT_TRUE(isKerning) << "the flag is left alone";
}

// The kern is added after each character, the last included: 3 × 2 = 6. The expansion is the
// natural logarithm of the stretch, so 0.5 widens the line by e^0.5, about 1.65 times.
TEST(TextLine, WidthGrowsByTheKernAndTheExpansion)
{
    KRVStringAttributes attributes;
    attributes.font = std::make_shared<pf::FontMetrics>(QStringLiteral("Osaka"), 10);
    const double plain = KRVTextLine(QStringLiteral("abc"), attributes).width();
    ASSERT_GT(plain, 0);
    attributes.kern = 2;
    EXPECT_NEAR(KRVTextLine(QStringLiteral("abc"), attributes).width(), plain + 6, 1e-9);
    attributes.kern = 0;
    attributes.expansion = 0.5f;
    EXPECT_NEAR(KRVTextLine(QStringLiteral("abc"), attributes).width(), plain * std::exp(0.5),
                1e-9);
    attributes.font = std::make_shared<pf::FontMetrics>(QStringLiteral("Osaka"), 20);
    attributes.expansion = 0;
    EXPECT_NEAR(KRVTextLine(QStringLiteral("abc"), attributes).width(), 2 * plain, 1e-9)
        << "unhinted widths scale with the size";
}

TEST(TextLine, SlantLeansTheInkRight)
{
    KRVStringAttributes attributes;
    attributes.font = std::make_shared<pf::FontMetrics>(QStringLiteral("Osaka"), 10);
    const KRVRect upright = KRVTextLine(QStringLiteral("I"), attributes).imageBounds();
    attributes.obliqueness = 0.5f;
    const KRVRect slanted = KRVTextLine(QStringLiteral("I"), attributes).imageBounds();
    EXPECT_NEAR(slanted.size.height, upright.size.height, 1e-6);
    // A slant of 0.5 moves the top of the ink right by about half its height; the factor 0.4
    // leaves room for the shape of the glyph.
    EXPECT_GT(slanted.size.width, upright.size.width + 0.4 * upright.size.height);
}

TEST(TextLine, WithoutFontOrTextThereIsNothing)
{
    const KRVStringAttributes noFont;
    EXPECT_EQ(KRVTextLine(QStringLiteral("abc"), noFont).size(), KRVSize{});
    KRVStringAttributes attributes;
    attributes.font = std::make_shared<pf::FontMetrics>(QStringLiteral("Osaka"), 10);
    EXPECT_EQ(KRVTextLine(QString(), attributes).size(), KRVSize{});
    // A space has no ink, so its image bounds are empty even with a font set.
    EXPECT_EQ(KRVTextLine(QStringLiteral(" "), attributes).imageBounds(), KRVRect{});
}
