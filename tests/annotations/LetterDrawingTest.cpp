#include "AnnotationTestSupport.h"

#include "platform/GraphicsContext.h"
#include "resources/KRVGeneralManager.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

using annotationtest::LetterInSection;

namespace {

// Twenty pixels a millimetre, y up, on white; the letter's text is black.
constexpr double letterPixelsPerMm = 20;

struct LetterCanvas : LetterInSection {
    QImage image{400, 200, QImage::Format_ARGB32_Premultiplied};

    LetterCanvas() : LetterInSection(QStringLiteral("HHHH"), KRVMakePoint(2, 2))
    {
        letter->setStrokeColor(pf::Color::blackColor());
    }

    // The options of a sheet in a document window at the zoom, on screen or printed.
    KRVDrawingOptions sheetOptions(double zoom, bool toScreen) const
    {
        KRVDrawingOptions options;
        options.hasDocument = true;
        options.hasWindow = true;
        options.viewKind = KRVDrawingView::Kind::Graphic;
        options.viewSection = section;
        options.viewSectionZoom = zoom;
        options.zoom = zoom;
        options.drawingToScreen = toScreen;
        options.antialias = true;
        return options;
    }

    void draw(const KRVDrawingOptions& options)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(letterPixelsPerMm, letterPixelsPerMm));
        letter->drawInView(options, 1.0f);
    }

    // Dark pixels inside the text rectangle shrunk by a quarter of its height on every side
    // (where only text puts ink), and on its bottom edge (where a frame does).
    int inkInside() const { return darkIn(0.25, 0.25); }
    int inkOnFrame() const
    {
        const KRVRect r = letter->realBounds();
        int dark = 0;
        const int y = image.height() - 1 - int(r.origin.y * letterPixelsPerMm);
        for (int x = int(r.origin.x * letterPixelsPerMm) + 2;
             x < int((r.origin.x + r.size.width) * letterPixelsPerMm) - 2; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return dark;
    }

private:
    int darkIn(double insetX, double insetY) const
    {
        const KRVRect r = letter->realBounds();
        const double inset = r.size.height * insetY;
        int dark = 0;
        for (double y = r.origin.y + inset; y < r.origin.y + r.size.height - inset; y += 0.05)
            for (double x = r.origin.x + insetX; x < r.origin.x + r.size.width - insetX; x += 0.05)
                dark += qGray(image.pixel(int(x * letterPixelsPerMm),
                                          image.height() - 1 - int(y * letterPixelsPerMm))) < 128
                            ? 1
                            : 0;
        return dark;
    }
};

} // namespace

TEST(LetterDrawing, ReadableTextIsSet)
{
    LetterCanvas canvas;
    canvas.draw(canvas.sheetOptions(1, true));
    EXPECT_GT(canvas.inkInside(), 20);
    EXPECT_LT(canvas.inkOnFrame(), 10);
}

TEST(LetterDrawing, TextTooSmallOnScreenIsFramed)
{
    // At half zoom the text's 4 mm height is 2 points on screen.
    LetterCanvas canvas;
    canvas.draw(canvas.sheetOptions(0.5, true));
    EXPECT_EQ(canvas.inkInside(), 0);
    EXPECT_GT(canvas.inkOnFrame(), 20);

    canvas.draw(canvas.sheetOptions(0.5, false));
    EXPECT_GT(canvas.inkInside(), 20) << "printed, the text is set";
}

TEST(LetterDrawing, LetterBeingWorkedOnIsFramed)
{
    LetterCanvas canvas;
    canvas.letter->setShapeCondition(KRVShapeConditionCreating);
    canvas.draw(canvas.sheetOptions(1, true));
    EXPECT_EQ(canvas.inkInside(), 0);
    EXPECT_GT(canvas.inkOnFrame(), 20);
}

TEST(LetterDrawing, VerticalLetterDrawsInsideItsRectangle)
{
    LetterCanvas canvas;
    canvas.letter->setLine(QStringLiteral("\u6F22\u5B57"));
    canvas.letter->setStringDirect(2);
    canvas.letter->clearCacheStringSize();
    canvas.letter->clearCacheStringRect();
    canvas.letter->makeRealBounds();
    canvas.draw(canvas.sheetOptions(1, true));
    EXPECT_GT(canvas.inkInside(), 20);
}

TEST(LetterDrawing, OutlineFollowsTheDrawnText)
{
    LetterInSection fixture(QStringLiteral("HHHH"), KRVMakePoint(10, 20));
    const std::optional<pf::BezierPath> flat = fixture.letter->bezierPathWithRatio(1);
    ASSERT_TRUE(flat);
    const QRectF ink = flat->bounds();
    const KRVRect r = fixture.letter->realBounds();
    EXPECT_TRUE(QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).contains(ink));
    EXPECT_GT(ink.width(), 0.8 * r.size.width);

    fixture.letter->setStringAngle(90);
    fixture.letter->clearCacheValue();
    fixture.letter->makeRealBounds();
    const QRectF turned = fixture.letter->bezierPathWithRatio(1)->bounds();
    EXPECT_NEAR(turned.height(), ink.width(), 1e-6);
    EXPECT_LE(turned.right(), 10 + 1e-9) << "turned left of the origin";
}

TEST(LetterDrawing, NewTextShapeTakesTheSectionsScale)
{
    LetterInSection fixture;
    fixture.section->setScaleFactor(100);
    fixture.general->setCurrentAttribute(*fixture.letter);
    EXPECT_DOUBLE_EQ(fixture.letter->fontSize(), 800);
    EXPECT_DOUBLE_EQ(fixture.letter->fontPoint(), 8);
    EXPECT_FALSE(fixture.stepRecorded());
}
