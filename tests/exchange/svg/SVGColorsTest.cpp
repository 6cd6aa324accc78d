/*
 * Checks how SVG colour text is turned into a colour, "none" or an invalid reading, and how
 * colours are turned back into text. The reading tests compare against expected values built by
 * rgb255, once from a hand-written table and once from Qt's own keyword list. The writing test
 * fixes the rounding and the number of decimals, which decide the exact text of an exported file.
 */
#include "exchange/svg/SVGColors.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

namespace {

// The divisor is a double, so 170 becomes about 0.667; an integer division would give 0 for any
// channel below 255.
SVGColorReading rgb255(int r, int g, int b)
{
    return SVGColorReading::of(pf::Color(r / 255.0, g / 255.0, b / 255.0));
}

void PrintTo(const SVGColorReading& c, std::ostream* os)
{
    *os << int(c.kind) << " " << c.color.redComponent() << ", " << c.color.greenComponent() << ", "
        << c.color.blueComponent() << ", " << c.color.alphaComponent();
}

TEST(SVGColors, TextsReadAsColoursNoneOrInvalid)
{
    struct Row {
        const char* text;
        SVGColorReading expected;
    };
    // A short form doubles its digits, so #abc is aa, bb, cc or 170, 187, 204, and the 8 of #abc8
    // is 88, an alpha of 136 / 255. Out-of-range channels are clamped and a left-out third one
    // counts as 0, while an empty, non-finite or unit-bearing one makes the whole text invalid.
    const Row rows[] = {
        {"#abc", rgb255(170, 187, 204)},
        {"#FFF", rgb255(255, 255, 255)},
        {"#ffffff", rgb255(255, 255, 255)},
        {"#1a2B3c", rgb255(26, 43, 60)},
        {"#abc8",
         SVGColorReading::of(pf::Color(170 / 255.0, 187 / 255.0, 204 / 255.0, 136 / 255.0))},
        {"#ff000080", SVGColorReading::of(pf::Color(1, 0, 0, 128 / 255.0))},
        {"  #abc  ", rgb255(170, 187, 204)},
        {"rgb(100%, 50%, 0%)", SVGColorReading::of(pf::Color(1, 0.5, 0))},
        {"rgba(0,0,255,0.5)", SVGColorReading::of(pf::Color(0, 0, 1, 0.5))},
        {"rgba(0,0,255,50%)", SVGColorReading::of(pf::Color(0, 0, 1, 0.5))},
        {"RGB( 10 , 20 , 30 )", rgb255(10, 20, 30)},
        {"rgb(10,20)", rgb255(10, 20, 0)},
        {"rgb(300,0,-5)", rgb255(255, 0, 0)},
        {"rgba(0,0,0,2)", rgb255(0, 0, 0)},
        {"red", rgb255(255, 0, 0)},
        {"RED", rgb255(255, 0, 0)},
        {" Red ", rgb255(255, 0, 0)},
        {"green", rgb255(0, 128, 0)},
        {"gray", rgb255(128, 128, 128)},
        {"darkGrey", rgb255(169, 169, 169)},
        {"orange", rgb255(255, 165, 0)},
        {"burlywood", rgb255(222, 184, 135)},
        {"MediumPurple", rgb255(147, 112, 219)},
        {"PaleVioletRed", rgb255(219, 112, 147)},
        {"MediumSlateBlue", rgb255(123, 104, 238)},
        {"MediumSpringGreen", rgb255(0, 250, 154)},
        {"none", SVGColorReading::none()},
        {" NONE", SVGColorReading::none()},
        {"#zzz", SVGColorReading::invalid()},
        {"#12345", SVGColorReading::invalid()},
        {"#1234567", SVGColorReading::invalid()},
        {"#", SVGColorReading::invalid()},
        {"url(#grad12)", SVGColorReading::invalid()},
        {"currentColor", SVGColorReading::invalid()},
        {"rgb(1,2,3", SVGColorReading::invalid()},
        {"rgb()", SVGColorReading::invalid()},
        {"rgb(1,,3)", SVGColorReading::invalid()},
        {"rgb(1e400,0,0)", SVGColorReading::invalid()},
        {"rgb(nan,0,0)", SVGColorReading::invalid()},
        {"rgb(1px,0,0)", SVGColorReading::invalid()},
        {"alice blue", SVGColorReading::invalid()},
        {"", SVGColorReading::invalid()},
        {"transparent", SVGColorReading::invalid()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(colorInSVGFromString(QString::fromLatin1(row.text)), row.expected);
    }
}

// Qt's table of the SVG keywords is an independent copy of the same list.
TEST(SVGColors, EveryKeywordHasItsSVGValue)
{
    // Counted so that the test cannot pass on an empty or shortened list from Qt.
    int keywords = 0;
    for (const QString& name : QColor::colorNames()) {
        // Qt lists this name beside the SVG keywords, but the table above expects it to be
        // invalid.
        if (name == u"transparent")
            continue;
        SCOPED_TRACE(name.toStdString());
        ++keywords;
        const QColor expected = QColor::fromString(name);
        // Upper case, because the lookup must ignore case for the whole list and not only for the
        // names tried above.
        const SVGColorReading got = colorInSVGFromName(name.toUpper());
        ASSERT_TRUE(got.isColor());
        // Rounding undoes the division by 255, whose result may lie a hair below the whole number.
        EXPECT_EQ(int(std::lround(got.color.redComponent() * 255)), expected.red());
        EXPECT_EQ(int(std::lround(got.color.greenComponent() * 255)), expected.green());
        EXPECT_EQ(int(std::lround(got.color.blueComponent() * 255)), expected.blue());
        EXPECT_EQ(got.color.alphaComponent(), 1);
    }
    EXPECT_EQ(keywords, 147);
}

TEST(SVGColors, DigitsAreHexadecimalOnly)
{
    EXPECT_EQ(integerFromDigit(u'f'), 15);
    EXPECT_EQ(integerFromDigit(u'B'), 11);
    EXPECT_EQ(integerFromDigit(u'7'), 7);
    EXPECT_EQ(integerFromDigit(u'g'), std::nullopt);
}

TEST(SVGColors, ColoursAreWrittenAsTruncatedHexadecimal)
{
    // 0.5 × 255 is 127.5, cut to 127 or 7f; rounding would write 80.
    EXPECT_EQ(svgString(pf::Color(1, 0.5, 0)), "#ff7f00");
    EXPECT_EQ(svgString(pf::Color(0, 0, 0)), "#000000");
    // Truncation must still bring whole channel values back unchanged: 26 is 1a, and a product
    // slightly under 26 must not become 19.
    EXPECT_EQ(svgString(pf::Color(26 / 255.0, 43 / 255.0, 60 / 255.0)), "#1a2b3c");
    EXPECT_EQ(svgOpacityString(pf::Color(1, 0, 0, 0.5)), "0.50");
    EXPECT_EQ(svgOpacityString(pf::Color(1, 0, 0)), "1.00");
}

} // namespace
