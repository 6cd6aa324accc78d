#include "SectionFixtures.h"

#include "platform/GraphicsContext.h"
#include "resources/KRVAttachArrowSectionItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVDrawingOptions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A red-stroked, blue-filled square of side 20 at (10, 10) in an arrow preview's section,
// with a line width item of the given width.
struct PreviewSquare {
    std::shared_ptr<KRVAttachArrowSectionItem> section = KRVAttachArrowSectionItem::make();
    std::shared_ptr<KRVLineWidthItem> width = std::make_shared<KRVLineWidthItem>();
    std::shared_ptr<RectShape> shape = RectShape::make({{10, 10, 0}, {20, 20}});

    explicit PreviewSquare(double millimetres)
    {
        width->setLineWidth(millimetres);
        shape->setLineWidthItem(width);
        shape->setStrokeColor(pf::Color(1, 0, 0, 1));
        shape->setFillColor(pf::Color(0, 0, 1, 1));
        shape->setSectionItem(section);
    }
};

} // namespace

TEST(AttachArrowSection, DrawsAtScaleOneInTheShapesOwnWidthAndColour)
{
    PreviewSquare preview(0.5);
    preview.section->setRatio_x(100);
    EXPECT_EQ(preview.section->scaleFactor(), 1.0);

    // Whatever a drawing would otherwise do without a document (nothing) or in a window.
    for (const bool inWindow : {false, true}) {
        SCOPED_TRACE(inWindow ? "in a window" : "without a document");
        KRVDrawingOptions options;
        options.hasDocument = inWindow;
        options.hasWindow = inWindow;
        options.strokeColorMode = 4;
        EXPECT_DOUBLE_EQ(preview.section->strokeWidthOnShape(*preview.shape, options, 0.25f), 0.5);
        EXPECT_EQ(preview.section->strokeColorOnShape(*preview.shape, options),
                  pf::Color(1, 0, 0, 1));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(
            preview.section->fillColorOnShape(*preview.shape, options)));
    }

    preview.shape->setLineWidthItem(nullptr);
    EXPECT_EQ(preview.section->strokeWidthOnShape(*preview.shape, {}, 1), 0);
}

TEST(AttachArrowSection, AFilledShapeIsDrawnWithoutItsFill)
{
    PreviewSquare preview(2);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const pf::GraphicsContext::Scope scope(painter, false);
        preview.shape->drawInView(KRVDrawingOptions{}, 1);
    }
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::red));
    // Two units wide: a point one unit outside the square's edge is on the line.
    EXPECT_EQ(image.pixelColor(20, 9), QColor(Qt::red));
}
