#include "TextAreaTestSupport.h"

#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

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
