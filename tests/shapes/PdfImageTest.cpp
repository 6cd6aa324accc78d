#include "ShapeTestSupport.h"

#include "platform/GraphicsContext.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVImage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <optional>

namespace {

// An image of the inked PDF page (its left half black, a red square at its top-right corner)
// placed on (10, 10, 40, 20) millimetres of a section.
struct PdfImageOnSheet : SectionDocument {
    std::shared_ptr<KRVImage> shape = std::make_shared<KRVImage>();
    QByteArray pdf = tralm::test::inkedPdf();

    PdfImageOnSheet()
    {
        shape->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle({{10, 10, 0}, {40, 20}});
        QString error;
        EXPECT_TRUE(shape->setImageData(pdf, error)) << error.toStdString();
    }

    // The sheet from (0, 0) to (60, 40) millimetres at `pixelsPerMm`, y up, on white.
    QImage draw(double pixelsPerMm, bool toScreen) const
    {
        QImage pixels(int(60 * pixelsPerMm), int(40 * pixelsPerMm),
                      QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::white);
        const shapetest::SheetView view(section);
        std::optional<QPainter> painter;
        std::optional<pf::GraphicsContext::Scope> scope;
        if (toScreen) {
            painter.emplace(&pixels);
            painter->setTransform(QTransform(1, 0, 0, -1, 0, pixels.height()));
            scope.emplace(*painter, true);
        } else {
            scope.emplace(pixels);
        }
        scope->context().concat(QTransform::fromScale(pixelsPerMm, pixelsPerMm));
        shape->drawInView(KRVDrawingOptions::make(general.get(), &view), 1.0f);
        return pixels;
    }
};

// The colour ("#aarrggbb") of the pixel whose lower-left corner is at (x, y) millimetres.
std::string pdfImagePixel(const QImage& pixels, double pixelsPerMm, double xMm, double yMm)
{
    return pixels.pixelColor(int(xMm * pixelsPerMm), pixels.height() - 1 - int(yMm * pixelsPerMm))
        .name(QColor::HexArgb)
        .toStdString();
}

const std::string pdfInk = "#ff000000";
const std::string pdfRed = "#ffff0000";
const std::string pdfSheet = "#ffffffff";

TEST(PdfImage, KeepsItsDataAndThePagesNaturalSize)
{
    PdfImageOnSheet sheet;
    ASSERT_TRUE(sheet.shape->image());
    EXPECT_EQ(sheet.shape->imageValue(), sheet.pdf) << "stored as read, byte for byte";
    EXPECT_EQ(sheet.shape->representationName(), QStringLiteral("PDF"));
    EXPECT_TRUE(sheet.shape->image()->isVector());
    EXPECT_EQ(sheet.shape->image()->size(), QSizeF(40, 20));
    const KRVRect natural = sheet.shape->makeNaturalRectWithOrigin({1, 2, 0});
    EXPECT_NEAR(natural.size.width, 40 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(natural.size.height, 20 * 25.4 / 72, 1e-9);

    // Pixels for what needs them: the page at 72 pixels an inch.
    const QImage& raster = sheet.shape->image()->image();
    ASSERT_EQ(raster.size(), QSize(40, 20));
    EXPECT_EQ(raster.pixelColor(5, 10), QColor(Qt::black));
    EXPECT_EQ(raster.dotsPerMeterX(), 2835);
}

TEST(PdfImage, DrawsTheInkSharplyAtEveryScale)
{
    PdfImageOnSheet sheet;
    for (const double scale : {2.0, 16.0})
        for (const bool toScreen : {false, true}) {
            SCOPED_TRACE(scale);
            SCOPED_TRACE(toScreen ? "on screen" : "off screen");
            const QImage pixels = sheet.draw(scale, toScreen);
            const auto at = [&](double x, double y) { return pdfImagePixel(pixels, scale, x, y); };
            // The page's left half is the rectangle's: x 10 to 30.
            EXPECT_EQ(at(15, 20), pdfInk);
            EXPECT_EQ(at(28, 12), pdfInk);
            EXPECT_EQ(at(45, 25), pdfRed) << "the top-right quarter of the page";
            // Where the page draws nothing the sheet shows through.
            EXPECT_EQ(at(45, 15), pdfSheet);
            EXPECT_EQ(at(35, 20), pdfSheet);
            EXPECT_EQ(at(5, 20), pdfSheet) << "outside the rectangle";
            // Rendered afresh for the scale, the edge of the ink is no wider than a pixel: the
            // pixels on either side of x = 30 are whole ink and whole sheet.
            const double pixel = 1 / scale;
            EXPECT_EQ(at(30 - pixel, 20), pdfInk);
            EXPECT_EQ(at(30, 20), pdfSheet);
        }
}

TEST(PdfImage, OpacityAndCopiesKeepThePage)
{
    PdfImageOnSheet sheet;
    sheet.shape->setFraction(0.5f);
    const QImage half = sheet.draw(2, true);
    EXPECT_NEAR(half.pixelColor(30, half.height() - 40).red(), 128, 2)
        << "black at half over white";

    const auto copy = std::dynamic_pointer_cast<KRVImage>(sheet.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->image(), sheet.shape->image()) << "pictures never change: shared";
    EXPECT_EQ(copy->imageValue(), sheet.pdf);
    EXPECT_EQ(copy->representationName(), QStringLiteral("PDF"));
    EXPECT_EQ(copy->fraction(), 0.5f);

    // The positional record carries the data under the store keys.
    KRVImage stored;
    for (const QString& key : KRVImage::keysForStoreProperties())
        stored.setValueForKey(sheet.shape->valueForKey(key), key);
    ASSERT_TRUE(stored.image());
    EXPECT_EQ(stored.imageValue(), sheet.pdf);
    EXPECT_TRUE(stored.image()->isVector());
}

} // namespace
