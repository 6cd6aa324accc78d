#include "platform/FontConfiguration.h"
#include "platform/FontMetrics.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(
            pf::installFontConfiguration(tralm::test::sourcePath(QStringLiteral("bundle"))));
    }
};

TEST_F(Fonts, DrawingFontNamesResolveToInstalledFonts)
{
    struct Row {
        const char* name;
        const char* expected; // part of the family name
    };
    const Row rows[] = {
        {"Osaka", "Noto Sans CJK JP"},
        {"Osaka-Mono", "Noto Sans Mono CJK JP"},
        {"HiraKakuPro-W3", "Noto Sans CJK JP"},
        {"HiraMinPro-W3", "Noto Serif CJK JP"},
        {"MS-Mincho", "Noto Serif CJK JP"},
        {"MS Gothic", "Noto Sans CJK JP"},
        {"ＭＳ 明朝", "Noto Serif CJK JP"},
        {"ＭＳ ゴシック", "Noto Sans CJK JP"},
        {"Helvetica", "Sans"},
        {"Times New Roman", "Serif"},
        {"Courier", "Mono"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString family = QFontInfo(QFont(QString::fromUtf8(row.name))).family();
        EXPECT_TRUE(family.contains(QLatin1String(row.expected))) << family.toStdString();
        EXPECT_EQ(pf::FontMetrics(QString::fromUtf8(row.name), 12).familyName(), family);
    }
}

// Real glyphs, not the empty boxes of a font without the characters: each
// character has a glyph of its own and the three render differently.
TEST_F(Fonts, OsakaRendersJapanese)
{
    const QString text = QStringLiteral("日本語");
    const pf::FontMetrics metrics(QStringLiteral("Osaka"), 32);
    ASSERT_TRUE(metrics.isValid());
    const QList<quint32> glyphs = metrics.glyphIndexes(text);
    ASSERT_EQ(glyphs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(metrics.supportsCharacter(text.at(i).unicode()));
        EXPECT_NE(glyphs[i], 0u);
    }
    EXPECT_NE(glyphs[0], glyphs[1]);
    for (const QPointF& advance : metrics.advances(glyphs))
        EXPECT_NEAR(advance.x(), 32.0, 0.5) << "full-width characters";

    QFont font(QStringLiteral("Osaka"));
    font.setPixelSize(32);
    auto render = [&](const QString& s) {
        QImage image(40 * s.size(), 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(2, 36), s);
        painter.end();
        return image;
    };
    const QImage all = render(text);
    int ink = 0;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x)
            ink += qGray(all.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 150);
    EXPECT_NE(render(text.mid(0, 1)), render(text.mid(1, 1)));
    EXPECT_NE(render(text.mid(1, 1)), render(text.mid(2, 1)));
}

TEST_F(Fonts, MetricsHaveThePlatformSignsAndScaleWithSize)
{
    const pf::FontMetrics small(QStringLiteral("Osaka"), 10);
    const pf::FontMetrics large(QStringLiteral("Osaka"), 20);
    ASSERT_TRUE(small.isValid());
    EXPECT_GT(small.ascender(), 0.0);
    EXPECT_LT(small.descender(), 0.0) << "below the baseline";
    EXPECT_GE(small.leading(), 0.0);
    EXPECT_DOUBLE_EQ(small.lineHeight(), small.ascender() - small.descender() + small.leading());
    EXPECT_NEAR(large.ascender(), 2 * small.ascender(), 0.05);
    EXPECT_NEAR(large.descender(), 2 * small.descender(), 0.05);

    const pf::FontMetrics fractional(QStringLiteral("Osaka"), 10.5);
    EXPECT_NEAR(fractional.ascender(), 1.05 * small.ascender(), 0.05);

    for (double bad : {0.0, -3.0, std::nan("")}) {
        const pf::FontMetrics none(QStringLiteral("Osaka"), bad);
        EXPECT_FALSE(none.isValid());
        EXPECT_EQ(none.ascender(), 0.0);
        EXPECT_EQ(none.glyphIndexes(QStringLiteral("ab")).size(), 2);
    }
}

TEST_F(Fonts, AFamilyMatchesByItsOwnFacesOrItsConfiguredStandIn)
{
    struct Row {
        const char* family;
        bool matched;
    };
    for (const Row& row :
         {Row{"DejaVu Sans", true}, Row{"dejavu serif", true}, Row{"Osaka", true},
          Row{"sans-serif", true}, Row{"No Such Face At All", false}, Row{"", false}}) {
        SCOPED_TRACE(row.family);
        EXPECT_EQ(pf::isFontFamilyMatched(QString::fromUtf8(row.family)), row.matched);
    }
}

TEST_F(Fonts, MissingConfigurationIsReported)
{
    EXPECT_FALSE(pf::installFontConfiguration(QStringLiteral("/nonexistent/bundle")));
    // The loaded configuration stays in force.
    EXPECT_TRUE(QFontInfo(QFont(QStringLiteral("Osaka"))).family().contains(QLatin1String("CJK")));
}

// A font without Japanese (or none named) sets it from the face the font configuration
// falls back on, as the platform's own text layout does: real, distinct glyphs of a full
// width, not the font's empty box for each.
TEST_F(Fonts, CharactersAFontLacksComeFromItsFallback)
{
    const QString text = QStringLiteral("日本語");
    for (const QString& name :
         {QStringLiteral("Helvetica"), QStringLiteral("Times New Roman"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        const pf::FontMetrics metrics(name, 20);
        ASSERT_TRUE(metrics.isValid());
        ASSERT_EQ(metrics.glyphIndexes(text).value(0), 0u) << "the font itself lacks them";
        const QList<pf::FontMetrics::Glyph> glyphs = metrics.glyphs(QStringLiteral("A") + text);
        ASSERT_EQ(glyphs.size(), 4);
        EXPECT_EQ(glyphs[0].index, metrics.glyphIndexes(QStringLiteral("A")).value(0))
            << "what the font has stays its own";
        for (int i = 1; i < 4; ++i) {
            EXPECT_TRUE(metrics.supportsCharacter(text.at(i - 1).unicode()));
            EXPECT_NE(glyphs[i].index, 0u);
            EXPECT_NE(glyphs[i].face, glyphs[0].face);
            EXPECT_NEAR(metrics.advance(glyphs[i]), 20.0, 0.5) << "full width at the size";
            EXPECT_FALSE(metrics.glyphOutline(glyphs[i]).isEmpty());
        }
        EXPECT_NE(glyphs[1].index, glyphs[2].index);
        EXPECT_NE(metrics.glyphOutline(glyphs[1]), metrics.glyphOutline(glyphs[2]));
    }
}

// A character no installed font has (Gujarati here) is laid out by the platform in a face of
// drawn boxes that has no name or tables: it gives no glyph rather than a face to ask.
TEST_F(Fonts, ACharacterNoFontHasGivesNoGlyph)
{
    const pf::FontMetrics metrics(QStringLiteral("DejaVu Serif"), 20);
    ASSERT_TRUE(metrics.isValid());
    const QList<pf::FontMetrics::Glyph> glyphs = metrics.glyphs(QStringLiteral("A\u0A9E"));
    ASSERT_EQ(glyphs.size(), 2);
    EXPECT_NE(glyphs[0].index, 0u);
    EXPECT_EQ(glyphs[1].index, 0u);
}

// Every text of a font and size shares one set of metrics; another size or name is another
// set, and the shared one falls back like any other.
TEST_F(Fonts, SharedMetricsAreOnePerFontAndSize)
{
    const auto first = pf::FontMetrics::shared(QStringLiteral("Helvetica"), 3.5);
    ASSERT_TRUE(first && first->isValid());
    EXPECT_EQ(pf::FontMetrics::shared(QStringLiteral("Helvetica"), 3.5), first);
    const auto larger = pf::FontMetrics::shared(QStringLiteral("Helvetica"), 7.0);
    EXPECT_NE(larger, first);
    EXPECT_DOUBLE_EQ(larger->size(), 7.0);
    EXPECT_NE(pf::FontMetrics::shared(QStringLiteral("Osaka"), 3.5), first);
    EXPECT_FALSE(pf::FontMetrics::shared(QStringLiteral("Helvetica"), 0.0)->isValid());
    const pf::FontMetrics own(QStringLiteral("Helvetica"), 3.5);
    const QString text = QStringLiteral("A日");
    const QList<pf::FontMetrics::Glyph> shared = first->glyphs(text);
    const QList<pf::FontMetrics::Glyph> made = own.glyphs(text);
    ASSERT_EQ(shared.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shared[i].index, made[i].index);
        EXPECT_EQ(shared[i].face, made[i].face);
        EXPECT_DOUBLE_EQ(first->advance(shared[i]), own.advance(made[i]));
    }
}

// Text is measured at one size and drawn at another (the zoom, the section's scale): the
// widths must keep their proportions exactly, which hinted or rounded advances do not.
TEST_F(Fonts, AdvancesAndOutlinesScaleExactlyWithTheSize)
{
    const pf::FontMetrics small(QStringLiteral("Osaka"), 2.8222);
    const pf::FontMetrics large(QStringLiteral("Osaka"), 3 * 2.8222);
    ASSERT_TRUE(small.isValid());
    const QList<pf::FontMetrics::Glyph> glyphs = small.glyphs(QStringLiteral("Wide text"));
    ASSERT_EQ(glyphs.size(), 9);
    for (const pf::FontMetrics::Glyph& glyph : glyphs)
        EXPECT_NEAR(large.advance(glyph), 3 * small.advance(glyph), 1e-12);
    EXPECT_NEAR(large.ascender(), 3 * small.ascender(), 1e-12);
    const QRectF smallBox = small.glyphOutline(glyphs[0]).boundingRect();
    const QRectF largeBox = large.glyphOutline(glyphs[0]).boundingRect();
    EXPECT_NEAR(largeBox.width(), 3 * smallBox.width(), 1e-9);
    EXPECT_NEAR(largeBox.height(), 3 * smallBox.height(), 1e-9);
}

// Sizes come from files: a text's full size at a large scale, or a number no text has. The
// font engine overflows far below them, and drawing its glyphs could crash.
TEST_F(Fonts, HugeSizesKeepTheirProportions)
{
    const pf::FontMetrics reference(QStringLiteral("Osaka"), 10);
    const QList<pf::FontMetrics::Glyph> glyphs = reference.glyphs(QStringLiteral("W\u6F22"));
    const double width = reference.advance(glyphs.at(0));
    const double height = reference.glyphOutline(glyphs.at(1)).boundingRect().height();
    for (const double size : {1e5, 1e8, 3e38}) {
        SCOPED_TRACE(size);
        const pf::FontMetrics huge(QStringLiteral("Osaka"), size);
        ASSERT_TRUE(huge.isValid());
        EXPECT_NEAR(huge.advance(glyphs.at(0)) / size, width / 10, 1e-12);
        EXPECT_NEAR(huge.glyphOutline(glyphs.at(1)).boundingRect().height() / size, height / 10,
                    1e-9);
    }
}

} // namespace
