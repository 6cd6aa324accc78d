/*
 * Holds pf::Color to its rules: components kept within 0 to 1, a text form with two decimals, and
 * two kinds of equality. Text goes out through colorString and back through colorFromString, which
 * must work alike under a German locale and lose what is finer than hundredths. operator==
 * compares exactly, while isEqualToColor compares in single precision, so each check uses the one
 * that suits its rounding. The rest covers derived colours and the passage to QColor and QVariant.
 */
#include "platform/Color.h"

#include "support/GermanLocale.h"

#include <QColor>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace pf {
// gtest finds this by argument-dependent lookup, so it has to stand in pf. The exact components
// follow the text because two different colours can share the same two decimals.
void PrintTo(const Color& c, std::ostream* os)
{
    *os << c.colorString().toStdString() << " exact (" << c.redComponent() << ", "
        << c.greenComponent() << ", " << c.blueComponent() << ", " << c.alphaComponent() << ")";
}
} // namespace pf

using pf::Color;

namespace {

// One step of single precision in [0.5, 1).
constexpr double floatStep = 0x1p-24;

TEST(ColorTest, colorStringWritesTwoDecimalsInTheCLocale)
{
    struct Row {
        const char* name;
        Color color;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary and therefore true ties: they go to 0.12 and 0.38, each
    // with an even last digit.
    const Row rows[] = {
        {"opaque black", Color::blackColor(), "( 0.00, 0.00, 0.00, 1.00 )"},
        {"opaque red", Color::redColor(), "( 1.00, 0.00, 0.00, 1.00 )"},
        {"clear", Color::clearColor(), "( 0.00, 0.00, 0.00, 0.00 )"},
        {"0.336 is written 0.34", Color(0.336, 0.5, 1.0, 0.25), "( 0.34, 0.50, 1.00, 0.25 )"},
        {"an exact half rounds to even as printf does", Color(0.125, 0.375, 0, 1),
         "( 0.12, 0.38, 0.00, 1.00 )"},
        {"light grey is two thirds", Color::lightGrayColor(), "( 0.67, 0.67, 0.67, 1.00 )"},
        {"brown", Color::brownColor(), "( 0.60, 0.40, 0.20, 1.00 )"},
        {"orange", Color::orangeColor(), "( 1.00, 0.50, 0.00, 1.00 )"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.color.colorString(), QString::fromLatin1(row.text));
    }
}

TEST(ColorTest, colorFromStringReadsTheFirstFourNumbers)
{
    struct Row {
        const char* name;
        const char* text;
        Color expected;
    };
    // Brackets, braces, commas and blanks merely separate, in runs of whatever length. A missing
    // colour channel reads as 0 but a missing alpha as 1, so a short text stays opaque. 1e999 is
    // too large for a double and still ends at 1.
    const Row rows[] = {
        {"the written form", "( 0.50, 0.25, 1.00, 1.00 )", Color(0.5, 0.25, 1, 1)},
        {"braces without blanks", "{0.5,0.25,1,1}", Color(0.5, 0.25, 1, 1)},
        {"runs of separators", "((0.5 ,, 0.25 , 1 ) 1)", Color(0.5, 0.25, 1, 1)},
        {"a token that is no number gives 0", "(x, 1, 0, 1)", Color(0, 1, 0, 1)},
        {"a token is read as far as it is a number", "(0.5abc, 1, 1, 1)", Color(0.5, 1, 1, 1)},
        {"a fifth number is ignored", "(0.2, 0.4, 0.6, 0.8, 0.9)", Color(0.2, 0.4, 0.6, 0.8)},
        {"a missing alpha is 1", "(1, 0, 0)", Color(1, 0, 0, 1)},
        {"missing channels are 0", "(0.5)", Color(0.5, 0, 0, 1)},
        {"empty text is opaque black", "", Color(0, 0, 0, 1)},
        {"only separators", "( , )", Color(0, 0, 0, 1)},
        {"out of range values are clamped", "(2, -1, 1e999, 0.5)", Color(1, 0, 1, 0.5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Compared exactly: the number read must be the same double as the literal, not just near
        // it.
        EXPECT_EQ(Color::colorFromString(QString::fromLatin1(row.text)), row.expected);
    }
}

TEST(ColorTest, textFormRoundTripKeepsHundredths)
{
    const Color original(0.336, 0.1234, 0.999, 0.5);
    const Color read = Color::colorFromString(original.colorString());
    // 0.336 was written as 0.34, 0.1234 as 0.12 and 0.999 as 1.00.
    EXPECT_TRUE(read.isEqualToColor(Color(0.34, 0.12, 1.0, 0.5)));
    EXPECT_FALSE(read.isEqualToColor(original));
    // Once rounded to hundredths, a second trip through text changes nothing.
    EXPECT_EQ(Color::colorFromString(read.colorString()), read);
}

TEST(ColorTest, textFormIgnoresTheUserLocale)
{
    // German writes a decimal comma, and the reader takes a comma as a separator, so "0,34" would
    // come back as two numbers.
    tralm::test::GermanLocale german;
    const Color color(0.336, 0.5, 1.0, 0.25);
    EXPECT_EQ(color.colorString(), QStringLiteral("( 0.34, 0.50, 1.00, 0.25 )"));
    EXPECT_EQ(Color::colorFromString(u"( 0.50, 0.25, 1.00, 1.00 )"), Color(0.5, 0.25, 1, 1));
    EXPECT_TRUE(
        Color::colorFromString(color.colorString()).isEqualToColor(Color(0.34, 0.5, 1, 0.25)));
}

TEST(ColorTest, isEqualToColorComparesInSinglePrecision)
{
    struct Row {
        const char* name;
        Color a;
        Color b;
        bool equal;
    };
    // Near 0.25 floats lie about 3e-8 apart. Adding 5e-8 rounds to two such steps, about 6e-8, and
    // still counts as equal; adding 2e-7 rounds to seven, about 2.1e-7, and does not. In the last
    // row 0.4 of a step rounds to 0 and 2.2 to 2.
    const Row rows[] = {
        {"the same colour", Color(0.2, 0.4, 0.6, 0.8), Color(0.2, 0.4, 0.6, 0.8), true},
        {"grey and the same RGB", Color::fromWhite(0.5, 0.7), Color(0.5, 0.5, 0.5, 0.7), true},
        {"closer than float resolution", Color(0.25, 0.5, 0.5, 1), Color(0.25 + 5e-8, 0.5, 0.5, 1),
         true},
        {"a red difference of 2e-7", Color(0.25, 0.5, 0.5, 1), Color(0.25 + 2e-7, 0.5, 0.5, 1),
         false},
        {"alpha counts", Color(0.25, 0.5, 0.5, 1), Color(0.25, 0.5, 0.5, 0.99), false},
        // 1.8 float steps apart as doubles (less than FLT_EPSILON) but two steps
        // (exactly FLT_EPSILON) once rounded to float: not equal.
        {"rounded to float before comparing", Color(0.5 + 0.4 * floatStep, 0, 0, 1),
         Color(0.5 + 2.2 * floatStep, 0, 0, 1), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.isEqualToColor(row.b), row.equal);
        // Asked both ways round, as equality must not depend on which colour is on the left.
        EXPECT_EQ(row.b.isEqualToColor(row.a), row.equal);
    }
    const Color a(0.25, 0.5, 0.5, 1);
    const Color b(0.25 + 5e-8, 0.5, 0.5, 1);
    EXPECT_TRUE(a.isEqualToColor(b));
    EXPECT_NE(a, b) << "operator== is exact";
}

TEST(ColorTest, derivedColors)
{
    // Each colour channel becomes 1 minus itself and alpha stays. Compared in single precision,
    // since such a subtraction can miss the literal by the last bit.
    EXPECT_TRUE(Color(0.2, 0.4, 1, 0.5).oppositeColor().isEqualToColor(Color(0.8, 0.6, 0, 0.5)));
    EXPECT_EQ(Color::whiteColor().oppositeColor(), Color::blackColor());
    EXPECT_EQ(Color::redColor().withAlphaComponent(0.25), Color(1, 0, 0, 0.25));
    EXPECT_EQ(Color::redColor().withAlphaComponent(3), Color::redColor());
}

TEST(ColorTest, componentsAreClampedAndNeverNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN becomes 0 rather than being kept, as a NaN component would compare unequal even to
    // itself.
    EXPECT_EQ(Color(2, -1, nan, 0.5), Color(1, 0, 0, 0.5));
    EXPECT_EQ(Color::fromWhite(inf, -inf), Color(1, 1, 1, 0));
}

TEST(ColorTest, qColorConversion)
{
    const QColor painted = Color(1, 0.5, 0.25, 0.75).toQColor();
    // QColor keeps 16 bits a channel, steps of about 1.5e-5, so the tolerance lies well above its
    // rounding.
    EXPECT_NEAR(painted.redF(), 1.0, 1e-4);
    EXPECT_NEAR(painted.greenF(), 0.5, 1e-4);
    EXPECT_NEAR(painted.blueF(), 0.25, 1e-4);
    EXPECT_NEAR(painted.alphaF(), 0.75, 1e-4);

    EXPECT_EQ(Color::fromQColor(QColor(Qt::red)), Color::redColor());
    // The HSV form has to be turned into RGB before its channels are read.
    EXPECT_TRUE(Color::fromQColor(QColor::fromHsvF(0, 1, 1)).isEqualToColor(Color::redColor()));
    // A default QColor is invalid and maps to clear, not to black.
    EXPECT_EQ(Color::fromQColor(QColor()), Color::clearColor());
}

TEST(ColorTest, travelsInAQVariant)
{
    const QVariant v = QVariant::fromValue(Color::orangeColor());
    ASSERT_TRUE(v.canConvert<Color>());
    EXPECT_EQ(v.value<Color>(), Color::orangeColor());
}

} // namespace
