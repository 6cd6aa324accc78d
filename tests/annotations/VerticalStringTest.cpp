/*
 * Checks how a single line of text is set vertically: the line is turned to run down the centre of
 * a rectangle, while full-width characters are turned back to stand upright. The tests measure
 * this in three ways, by mapping points through the line's transform, by the bounding box of the
 * outline, and by counting dark pixels in a drawn image. Two table tests cover the character
 * functions, one giving the vertical form of a character and the other telling whether it is
 * full-width.
 */
#include "AnnotationTestSupport.h"

#include "annotations/KRVTextLine.h"
#include "annotations/KRVVerticalForms.h"
#include "annotations/KRVVerticalString.h"
#include "platform/GraphicsContext.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

KRVStringAttributes verticalAttributes(double size = 10)
{
    KRVStringAttributes attributes;
    attributes.font = std::make_shared<pf::FontMetrics>(QStringLiteral("Osaka"), size);
    attributes.verticalForms = true;
    return attributes;
}

// Points of the line's own frame as drawInRect places them.
KRVPoint placedInRect(KRVRect rect, double u, double v)
{
    const QPointF p = KRVVerticalString::lineTransformInRect(rect).map(QPointF(u, v));
    return KRVMakePoint(p.x(), p.y());
}

} // namespace

// The sides are swapped and the new width is 1.4 times the ink height, so ink 30 wide and 10 high
// gives 14 by 30, with the origin unchanged. Vertical forms are switched off so that both classes
// measure the same glyphs.
TEST(VerticalString, ImageBoundsTurnTheLinesInkBounds)
{
    const QString text = QStringLiteral("Tralm");
    KRVStringAttributes attributes = verticalAttributes();
    attributes.verticalForms = false;
    const KRVRect ink = KRVTextLine(text, attributes).imageBounds();
    ASSERT_GT(ink.size.width, ink.size.height);
    const KRVRect bounds = KRVVerticalString(text, attributes).imageBounds();
    EXPECT_EQ(bounds.origin, ink.origin);
    EXPECT_DOUBLE_EQ(bounds.size.width, 1.4 * ink.size.height);
    EXPECT_DOUBLE_EQ(bounds.size.height, ink.size.width);
    EXPECT_EQ(KRVVerticalString(QString(), attributes).imageBounds(), KRVRect{});
}

TEST(VerticalString, LineRunsDownTheCentreFromTheTop)
{
    // A line 30 wide and 10 high is 14 wide and 30 high set vertically.
    const KRVRect rect{{0, 0, 0}, {14, 30}};
    shapetest::expectPointNear(placedInRect(rect, 0, 0), 7, 30);
    shapetest::expectPointNear(placedInRect(rect, 30, 0), 7, 0);
    // The ascent points right.
    shapetest::expectPointNear(placedInRect(rect, 0, 5), 12, 30);
    const KRVRect moved{{100, 200, 0}, {14, 30}};
    // The centre is 100 + 14 / 2 = 107, and 10 units down from the top at 200 + 30 = 230 is 220.
    shapetest::expectPointNear(placedInRect(moved, 10, 0), 107, 220);
}

TEST(VerticalString, FullWidthCharactersStandUpright)
{
    // An ideograph keeps its shape turned back upright: its ink in the vertical line has the
    // proportions of the ink set horizontally. A Latin letter lies on its side.
    KRVStringAttributes horizontal = verticalAttributes();
    horizontal.verticalForms = false;
    const QString ideograph = QStringLiteral("\u4E00"); // one horizontal stroke
    const KRVRect flat = KRVTextLine(ideograph, horizontal).imageBounds();
    // Makes sure the font really draws a flat stroke. A substitute glyph of roughly square shape
    // would make the later comparison meaningless, so the test stops here.
    ASSERT_GT(flat.size.width, 2 * flat.size.height);
    const KRVRect rect{{0, 0, 0}, {20, 20}};
    const QRectF upright =
        KRVVerticalString(ideograph, verticalAttributes()).outlineInRect(rect).boundingRect();
    EXPECT_GT(upright.width(), 2 * upright.height()) << "the stroke stays horizontal";

    const QRectF sideways = KRVVerticalString(QStringLiteral("-"), verticalAttributes())
                                .outlineInRect(rect)
                                .boundingRect();
    EXPECT_GT(sideways.height(), 2 * sideways.width()) << "a Latin dash turns with the line";
}

TEST(VerticalString, UprightCharactersSitOnTheCentreLine)
{
    const KRVRect rect{{0, 0, 0}, {20, 40}};
    const QRectF ink = KRVVerticalString(QStringLiteral("\u6F22\u5B57"), verticalAttributes())
                           .outlineInRect(rect)
                           .boundingRect();
    EXPECT_NEAR(ink.center().x(), 10, 1.0);
    // QRectF calls the larger y its bottom. With y pointing up that is the top of the ink, which
    // must not rise above the rectangle's top edge at 40.
    EXPECT_LE(ink.bottom(), 40 + 1e-9);
}

TEST(VerticalForms, PunctuationTakesItsVerticalForm)
{
    struct Row {
        const char* name;
        char32_t horizontal;
        char32_t vertical;
    };
    const Row rows[] = {
        {"ideographic comma", 0x3001, 0xFE11},
        {"ideographic full stop", 0x3002, 0xFE12},
        {"corner bracket", 0x300C, 0xFE41},
        {"closing corner bracket", 0x300D, 0xFE42},
        {"full-width parenthesis", 0xFF08, 0xFE35},
        {"ellipsis", 0x2026, 0xFE19},
        {"em dash", 0x2014, 0xFE31},
        {"a letter stays", U'A', U'A'},
        {"an ideograph stays", 0x6F22, 0x6F22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVVerticalFormOfCharacter(row.horizontal), row.vertical);
    }
}

// Half-width katakana sits close to the full-width letters in the code table but counts as narrow,
// so a simple range over that area would be wrong. The extension B character lies above 16 bits,
// hence the char32_t type.
TEST(VerticalForms, FullWidthIsEastAsianWideOrFullWidth)
{
    struct Row {
        const char* name;
        char32_t character;
        bool fullWidth;
    };
    const Row rows[] = {
        {"ideograph", 0x6F22, true},
        {"hiragana", 0x3042, true},
        {"katakana", 0x30A2, true},
        {"hangul syllable", 0xAC00, true},
        {"full-width A", 0xFF21, true},
        {"extension B ideograph", 0x20000, true},
        {"Latin letter", U'A', false},
        {"digit", U'1', false},
        {"half-width katakana", 0xFF71, false},
        {"Greek letter", 0x03B1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVIsFullWidthCharacter(row.character), row.fullWidth);
    }
}

TEST(VerticalString, DrawsItsInkInsideTheRectColumn)
{
    // Ten pixels a unit, y up.
    QImage image(200, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    KRVStringAttributes attributes = verticalAttributes(10);
    attributes.foregroundColor = pf::Color::blackColor();
    const KRVVerticalString string(QStringLiteral("\u6F22\u5B57\u6F22"), attributes);
    {
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(10, 10));
        string.drawInRect({{0, 0, 0}, {20, 40}});
    }
    int dark = 0;
    // Starts with the limits reversed, so that the first dark pixel sets both.
    int minX = image.width(), maxX = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++dark;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    // Needed before the centre is computed: with no dark pixel at all the limits would still be
    // 200 and 0, whose mean is exactly the expected 100, and a blank image would pass.
    ASSERT_GT(dark, 0);
    // The middle of the 20-unit rectangle is at 10 units, or 100 pixels; the tolerance of 10
    // pixels is one unit.
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 10) << "centred on the rect's middle";
}
