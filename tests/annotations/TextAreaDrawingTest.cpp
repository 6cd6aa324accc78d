#include "TextAreaTestSupport.h"

#include "platform/GraphicsContext.h"
#include "resources/KRVLineUnits.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <iterator>
#include <set>

using annotationtest::richText;
using annotationtest::TextAreaInSection;

namespace {

// Ten pixels a millimetre, y up, on white.
constexpr double areaPixelsPerMm = 10;

struct AreaCanvas : TextAreaInSection {
    QImage image{600, 600, QImage::Format_ARGB32_Premultiplied};

    AreaCanvas(KRVSize size, const QString& text)
        : TextAreaInSection({{5, 5, 0}, size}, richText({{text, QStringLiteral("Osaka"), 24}}))
    {
    }

    void draw(quint32 condition)
    {
        KRVDrawingOptions options;
        options.hasDocument = true;
        options.viewKind = KRVDrawingView::Kind::Graphic;
        options.viewSection = section;
        options.antialias = false;
        area->setShapeCondition(condition);
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(areaPixelsPerMm, areaPixelsPerMm));
        area->drawInView(options, 1.0f);
    }

    void drawPicture(const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(areaPixelsPerMm, areaPixelsPerMm));
        area->drawInImageWithScale(drawing);
    }
    QColor at(double x, double y) const
    {
        return image.pixelColor(int(x * areaPixelsPerMm),
                                image.height() - 1 - int(y * areaPixelsPerMm));
    }
    // Black pixels (the text's colour) between the section x values, inside the rectangle
    // shrunk by a millimetre.
    int textPixelsBetween(double left, double right) const
    {
        const KRVRect r = area->rectangle();
        int count = 0;
        for (int y = int((r.origin.y + 1) * areaPixelsPerMm);
             y < int((r.origin.y + r.size.height - 1) * areaPixelsPerMm); ++y)
            for (int x = int(left * areaPixelsPerMm); x < int(right * areaPixelsPerMm); ++x) {
                const QColor c = image.pixelColor(x, image.height() - 1 - y);
                count += c.red() < 60 && c.green() < 60 && c.blue() < 60 ? 1 : 0;
            }
        return count;
    }

    // Pixels of the colour (within a small tolerance) anywhere, and dark ones inside the rect
    // shrunk by a millimetre.
    int pixelsOf(QColor colour) const
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - colour.red()) < 20 &&
                                 std::abs(c.green() - colour.green()) < 20 &&
                                 std::abs(c.blue() - colour.blue()) < 20
                             ? 1
                             : 0;
            }
        return count;
    }
    int inkInside() const
    {
        const KRVRect r = area->rectangle();
        int dark = 0;
        for (int y = int((r.origin.y + 1) * areaPixelsPerMm);
             y < int((r.origin.y + r.size.height - 1) * areaPixelsPerMm); ++y)
            for (int x = int((r.origin.x + 1) * areaPixelsPerMm);
                 x < int((r.origin.x + r.size.width - 1) * areaPixelsPerMm); ++x)
                dark += qGray(image.pixel(x, image.height() - 1 - y)) < 128 ? 1 : 0;
        return dark;
    }
};

} // namespace

TEST(TextAreaDrawing, ResizeOutlineShowsWhetherTheTextFits)
{
    const QColor red(255, 0, 0);
    const QColor darkGrey(85, 85, 85);
    struct Row {
        const char* name;
        KRVSize size;
        long orientation;
        bool fits;
    };
    // Three lines of 24-point text take between 25 and 40 mm across the lines.
    const Row rows[] = {
        {"horizontal, fits", {50, 45}, KRVText::horizontalOrientation, true},
        {"horizontal, cut off", {50, 12}, KRVText::horizontalOrientation, false},
        {"vertical, fits", {45, 30}, KRVText::verticalOrientation, true},
        {"vertical, cut off", {12, 45}, KRVText::verticalOrientation, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AreaCanvas canvas(row.size, QStringLiteral("a\nb\nc"));
        canvas.area->setOrientation(row.orientation);
        canvas.draw(KRVShapeConditionResizing);
        EXPECT_EQ(canvas.pixelsOf(red) > 0, !row.fits);
        EXPECT_EQ(canvas.pixelsOf(darkGrey) > 0, row.fits);
    }
}

TEST(TextAreaDrawing, TextIsDrawnInsideTheFrameExceptWhileEdited)
{
    struct Row {
        const char* name;
        QString text;
        long orientation;
        quint32 condition;
        bool ink;
    };
    const Row rows[] = {
        {"horizontal", QStringLiteral("HHH\nHHH"), 0, KRVShapeConditionNormal, true},
        {"vertical, upright kana", QStringLiteral("\u3042\u3044\n\u3046"), 1,
         KRVShapeConditionNormal, true},
        {"empty text draws only the frame", QString(), 0, KRVShapeConditionNormal, false},
        {"while edited in place", QStringLiteral("HHH"), 0, KRVShapeConditionEditing, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AreaCanvas canvas({40, 30}, row.text);
        canvas.area->setOrientation(row.orientation);
        canvas.draw(row.condition);
        EXPECT_EQ(canvas.inkInside() > 0, row.ink);
    }
}

TEST(TextAreaDrawing, PictureShowsFrameAndTextWhateverTheStrokeAndTextSwitches)
{
    struct Row {
        const char* name;
        long orientation;
        std::optional<pf::Color> given;
        bool fill;
        QColor frame;
    };
    // The area runs from (5, 5) to (45, 35): its left edge is at x = 5.
    const Row rows[] = {
        {"as the dragging image draws it", 0, pf::Color::greenColor(), false, QColor(0, 255, 0)},
        {"in its own colour, with its fill", 0, std::nullopt, true, QColor(0, 0, 255)},
        {"vertical", 1, pf::Color::greenColor(), false, QColor(0, 255, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AreaCanvas canvas({40, 30}, QStringLiteral("HHH"));
        canvas.area->setOrientation(row.orientation);
        canvas.area->setStrokeColor(pf::Color::blueColor());
        canvas.area->setFillColor(pf::Color::redColor());
        KRVImageDrawing drawing;
        drawing.strokeWidth = 0.5;
        drawing.strokeColor = row.given;
        drawing.canDrawFill = row.fill;
        drawing.canDrawStroke = 0;
        drawing.canDrawString = false;
        drawing.canDrawHatch = false;
        drawing.canDrawDash = false;
        drawing.canDrawArrow = false;
        canvas.drawPicture(drawing);

        EXPECT_EQ(canvas.at(5, 20), row.frame) << "the frame";
        EXPECT_EQ(canvas.at(25, 8) == QColor(255, 0, 0), row.fill) << "the fill";
        // Horizontal text starts at the top left; vertical text runs down the right edge.
        const bool vertical = row.orientation != 0;
        EXPECT_EQ(canvas.textPixelsBetween(5, 25) > 0, !vertical);
        EXPECT_EQ(canvas.textPixelsBetween(25, 45) > 0, vertical);
    }
}

namespace {

// How far the ink of each glyph, one above the other, leans to the right: per unit of height,
// from the mean x of its lowest quarter of rows to that of its highest. Glyphs are told apart
// by the empty rows between them.
std::vector<double> inkLeans(const QImage& image)
{
    struct Row {
        int y;
        double meanX;
    };
    std::vector<std::vector<Row>> glyphs(1);
    for (int y = 0; y < image.height(); ++y) {
        double sum = 0;
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                sum += x;
                ++count;
            }
        if (count > 0)
            glyphs.back().push_back({y, sum / count});
        else if (!glyphs.back().empty())
            glyphs.emplace_back();
    }
    if (glyphs.back().empty())
        glyphs.pop_back();
    std::vector<double> leans;
    for (const std::vector<Row>& rows : glyphs) {
        const std::size_t quarter = std::max<std::size_t>(rows.size() / 4, 1);
        double topX = 0, topY = 0, bottomX = 0, bottomY = 0;
        for (std::size_t i = 0; i < quarter; ++i) {
            topX += rows[i].meanX;
            topY += rows[i].y;
            bottomX += rows[rows.size() - 1 - i].meanX;
            bottomY += rows[rows.size() - 1 - i].y;
        }
        // Image rows grow downwards.
        leans.push_back((topX - bottomX) / (bottomY - topY));
    }
    return leans;
}

} // namespace

TEST(TextAreaDrawing, SlantedRunsLeanAboutTheirBaselineRunByRun)
{
    struct Row {
        const char* name;
        QString text;
        long orientation;
    };
    // The first glyph is slanted by 0.5 and the second upright. Vertical text stacks the
    // full-width letters upright, one below the other, each leaning in its own frame.
    const Row rows[] = {
        {"horizontal, one a line", QStringLiteral("I\nI"), 0},
        {"vertical, upright letters", QStringLiteral("\uFF29\uFF29"), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AreaCanvas canvas({40, 50}, row.text);
        canvas.area->setOrientation(row.orientation);
        pf::TextAttributes slanted = canvas.area->contents().attributesAtIndex(0);
        slanted.obliqueness = 0.5;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.area->setAttributesContents(slanted, 0, 1);
        }
        canvas.area->setStrokeColor(std::nullopt);
        canvas.draw(KRVShapeConditionNormal);
        const std::vector<double> leans = inkLeans(canvas.image);
        ASSERT_EQ(leans.size(), 2u);
        EXPECT_NEAR(leans[0], 0.5, 0.1);
        EXPECT_NEAR(leans[1], 0, 0.05);
    }
}

namespace {

// The dark pixels of the canvas inside the section rect, moved so that their bounds start at
// (0, 0): a glyph's picture wherever in its cell it lies.
std::set<std::pair<int, int>> inkPicture(const QImage& image, KRVRect r)
{
    std::vector<QPoint> dark;
    int left = image.width(), top = image.height();
    for (int y = int(r.origin.y * areaPixelsPerMm);
         y < int((r.origin.y + r.size.height) * areaPixelsPerMm); ++y)
        for (int x = int(r.origin.x * areaPixelsPerMm);
             x < int((r.origin.x + r.size.width) * areaPixelsPerMm); ++x) {
            const QPoint p(x, image.height() - 1 - y);
            if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) {
                dark.push_back(p);
                left = std::min(left, p.x());
                top = std::min(top, p.y());
            }
        }
    std::set<std::pair<int, int>> picture;
    for (const QPoint& p : dark)
        picture.insert({p.x() - left, p.y() - top});
    return picture;
}

} // namespace

// Regression: a vertical text area drew each character from its run's font alone, so a font
// without Japanese (the unnamed default one among them) showed empty boxes, where the same
// text set horizontally, or as a one-line text, drew from the face the font falls back on.
// Down the column each character's cell holds ink, and the seven different characters make
// seven different pictures (empty boxes would all look alike).
TEST(TextAreaDrawing, VerticalJapaneseDrawsEveryCharacterWhateverTheFont)
{
    const QString text = QStringLiteral("日本語の縦書き");
    constexpr double points = 12;
    // A full-width character advances a whole em down the column.
    const double em = points * KRVMillimetresPerPoint;
    for (const QString& font : {QStringLiteral("Osaka"), QStringLiteral("Helvetica"),
                                QStringLiteral("Times New Roman"), QString()}) {
        SCOPED_TRACE(font.toStdString());
        AreaCanvas canvas({20, 50}, QString());
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.area->setContents(richText({{text, font, points}}));
        }
        canvas.area->setOrientation(KRVText::verticalOrientation);
        canvas.area->setStrokeColor(std::nullopt);
        canvas.draw(KRVShapeConditionNormal);

        // The column runs down the right edge from the top.
        const KRVRect r = canvas.area->textContainerRect();
        std::vector<std::set<std::pair<int, int>>> cells;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const double top = r.origin.y + r.size.height - double(i) * em;
            cells.push_back(inkPicture(
                canvas.image, {{r.origin.x + r.size.width - 2 * em, top - em, 0}, {2 * em, em}}));
            EXPECT_GT(cells.back().size(), 20u) << "ink in cell " << i;
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j) {
                std::vector<std::pair<int, int>> differing;
                std::set_symmetric_difference(cells[i].begin(), cells[i].end(), cells[j].begin(),
                                              cells[j].end(), std::back_inserter(differing));
                EXPECT_GT(differing.size(), std::min(cells[i].size(), cells[j].size()) / 5)
                    << "cells " << i << " and " << j << " look alike";
            }
    }
}
