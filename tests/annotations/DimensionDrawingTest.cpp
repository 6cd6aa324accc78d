#include "DimensionTestSupport.h"
#include "LeaderTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "geometry/KRVTransformHelpers.h"

#include "platform/GraphicsContext.h"
#include "shapes/KRVDrawingOptions.h"

#include <gtest/gtest.h>

#include <QImage>

using annotationtest::DimensionInSection;

namespace {

// Twenty pixels a millimetre, y up, on white.
constexpr double dimensionPixelsPerMm = 20;

// A dimension from (2, 5) to (18, 5) with big arrowheads (7.5 mm long, 2.5 mm wide).
struct DimensionCanvas : DimensionInSection {
    QImage image{400, 200, QImage::Format_ARGB32_Premultiplied};

    DimensionCanvas()
    {
        const pf::UndoRegistrationPause pause(&undo());
        dimension->setPAt0({2, 5, 0});
        dimension->setPAt1({18, 5, 0});
        dimension->setStrokeColor(pf::Color::blackColor());
        dimension->setIsDisplayString(false);
        style->setArrow1Scale(1);
        style->setArrow2Scale(1);
        dimension->makeRealBounds();
    }

    void draw()
    {
        KRVDrawingOptions options;
        options.hasDocument = true;
        options.hasWindow = true;
        options.viewKind = KRVDrawingView::Kind::Graphic;
        options.viewSection = section;
        options.antialias = true;
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(dimensionPixelsPerMm, dimensionPixelsPerMm));
        dimension->drawInView(options, 1.0f);
    }

    void drawPicture(const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(dimensionPixelsPerMm, dimensionPixelsPerMm));
        dimension->drawInImageWithScale(drawing);
    }
    QColor at(KRVPoint p) const
    {
        return image.pixelColor(int(p.x * dimensionPixelsPerMm),
                                image.height() - 1 - int(p.y * dimensionPixelsPerMm));
    }
    // The text, laid out again for the points set above.
    void placeText()
    {
        {
            const pf::UndoRegistrationPause pause(&undo());
            dimension->setIsDisplayString(true);
        }
        dimension->clearCacheStringRect();
        dimension->clearCacheTransform();
        dimension->makeRealBounds();
    }
    // The middle of the left side of the text's rectangle, in the section.
    KRVPoint textFrameLeft()
    {
        const KRVRect r = dimension->currentStringRect();
        return KRVTransformPoint(dimension->currentStringTransform(),
                                 {r.origin.x, r.origin.y + r.size.height / 2, 0});
    }

    // Dark pixels of the image inside the text's bounds, less a tenth of them all round.
    long darkInText()
    {
        KRVRect r = dimension->currentStringBounds();
        r = {{r.origin.x + r.size.width / 10, r.origin.y + r.size.height / 10, 0},
             {r.size.width * 0.8, r.size.height * 0.8}};
        const double top =
            std::min(r.origin.y + r.size.height, image.height() / dimensionPixelsPerMm);
        long dark = 0;
        for (double x = r.origin.x; x < r.origin.x + r.size.width; x += 0.05)
            for (double y = r.origin.y; y < top; y += 0.05)
                dark += darkAt(x, y);
        return dark;
    }

    bool darkAt(double x, double y) const
    {
        return qGray(image.pixel(int(x * dimensionPixelsPerMm),
                                 image.height() - 1 - int(y * dimensionPixelsPerMm))) < 128;
    }
};

bool near(const QColor& actual, const QColor& expected)
{
    return std::abs(actual.red() - expected.red()) <= 2 &&
           std::abs(actual.green() - expected.green()) <= 2 &&
           std::abs(actual.blue() - expected.blue()) <= 2;
}

// Keeps the sheets' background colour for the test's lifetime.
struct SheetBackground {
    explicit SheetBackground(pf::Color color)
        : previous(KRVAppDelegate::sharedAppDelegate().backGroundColor())
    {
        KRVAppDelegate::sharedAppDelegate().setBackGroundColor(color);
    }
    ~SheetBackground() { KRVAppDelegate::sharedAppDelegate().setBackGroundColor(previous); }
    std::optional<pf::Color> previous;
};

// The off-screen picture as the dragging image asks for it, with the arrowheads switched as
// given.
KRVImageDrawing outlinePicture(std::optional<pf::Color> colour, bool arrows)
{
    KRVImageDrawing drawing;
    drawing.strokeWidth = 0.3;
    drawing.strokeColor = colour;
    drawing.canDrawHatch = false;
    drawing.canDrawDash = false;
    drawing.canDrawFill = false;
    drawing.canDrawString = false;
    drawing.canDrawArrow = arrows;
    return drawing;
}

} // namespace

TEST(DimensionDrawing, PictureTakesTheGivenColourElseItsOwnElseGrey)
{
    struct Row {
        const char* name;
        std::optional<pf::Color> given;
        std::optional<pf::Color> own;
        pf::Color expected;
    };
    const Row rows[] = {
        {"given", pf::Color::greenColor(), pf::Color::blueColor(), pf::Color::greenColor()},
        {"its own", std::nullopt, pf::Color::blueColor(), pf::Color::blueColor()},
        {"neither", std::nullopt, std::nullopt, pf::Color::grayColor()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionCanvas canvas;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.dimension->setStrokeColor(row.own);
        }
        canvas.placeText();
        canvas.drawPicture(outlinePicture(row.given, false));
        const QColor expected = row.expected.toQColor();
        EXPECT_TRUE(near(canvas.at({12, 5, 0}), expected)) << "the dimension line";
        EXPECT_TRUE(near(canvas.at(canvas.textFrameLeft()), expected)) << "the text's frame";
        EXPECT_EQ(canvas.dimension->stringAttributes().foregroundColor, row.expected)
            << "the colour stays in the text's attributes";
    }

    // Asked to draw its text without a colour, a dimension draws it yellow.
    DimensionCanvas canvas;
    canvas.placeText();
    canvas.image.fill(Qt::white);
    {
        pf::GraphicsContext::Scope scope(canvas.image);
        scope.context().concat(QTransform::fromScale(dimensionPixelsPerMm, dimensionPixelsPerMm));
        canvas.dimension->drawStringWithStringColor(std::nullopt, 0.3, false);
    }
    EXPECT_TRUE(near(canvas.at(canvas.textFrameLeft()), QColor(255, 255, 0)));
    EXPECT_FALSE(canvas.darkAt(12, 5)) << "only the text";
}

TEST(DimensionDrawing, PictureArrowheadsFollowTheSwitchAndTheirCode)
{
    const SheetBackground background(pf::Color::cyanColor());
    struct Row {
        const char* name;
        int code;
        bool arrows;
        QColor inside;
        QColor edge;
    };
    // Inside arrowhead 1 at (7, 5.6), off the dimension line; on its back edge at (9.5, 5.6).
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const Row rows[] = {
        {"6: solid", 6, true, black, black},
        {"1: hollow, on the sheets' background", 1, true, QColor(0, 255, 255), black},
        {"switched off", 6, false, white, white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionCanvas canvas;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.style->setArrow1StyleCode(row.code);
        }
        canvas.drawPicture(outlinePicture(pf::Color::blackColor(), row.arrows));
        EXPECT_TRUE(near(canvas.at({7, 5.6, 0}), row.inside));
        EXPECT_TRUE(near(canvas.at({9.5, 5.6, 0}), row.edge));
    }
}

TEST(DimensionDrawing, LeaderNotesAndBalloonsDrawTheirPictureAsDimensions)
{
    annotationtest::BalloonInSection balloon({KRVMakePoint(0, 0), KRVMakePoint(20, 0)});
    balloon.quietly([](KRVBalloon& shape) { shape.setRadius(5); });
    QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // Ten pixels a millimetre, y up, the section's origin at pixel (20, 50) from the lower
        // left.
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform(10, 0, 0, 10, 20, 50));
        balloon.shape->drawInImageWithScale(outlinePicture(pf::Color::blueColor(), false));
    }
    const auto at = [&image](double x, double y) {
        return image.pixelColor(int(20 + 10 * x), image.height() - 1 - int(50 + 10 * y));
    };
    EXPECT_TRUE(near(at(8, 0), QColor(0, 0, 255))) << "the leader";
    EXPECT_TRUE(near(at(20, 5), QColor(0, 0, 255))) << "the top of the circle";
    EXPECT_TRUE(near(at(20, 2), QColor(255, 255, 255))) << "inside the circle";
}

TEST(DimensionDrawing, ArrowheadsAreFilledByTheirCode)
{
    struct Row {
        const char* name;
        int code;
        quint32 condition;
        bool filled;
        bool outlined;
    };
    // Inside arrowhead 1 at (7, 5.6), off the dimension line; on its back edge at (9.5, 5.6).
    const Row rows[] = {
        {"6: solid", 6, KRVShapeConditionNormal, true, true},
        {"11: outline only", 11, KRVShapeConditionNormal, false, true},
        {"1: hollow, on the background", 1, KRVShapeConditionNormal, false, true},
        {"none while being created", 6, KRVShapeConditionCreating, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimensionCanvas canvas;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.style->setArrow1StyleCode(row.code);
        }
        canvas.dimension->setShapeCondition(row.condition);
        canvas.draw();
        EXPECT_EQ(canvas.darkAt(7, 5.6), row.filled);
        EXPECT_EQ(canvas.darkAt(9.5, 5.6), row.outlined);
        EXPECT_TRUE(canvas.darkAt(12, 5)) << "the dimension line";
    }
}

// The fault: a text switched off (Show text unticked, or scriptingIsDisplay false) was drawn in
// the window, the print and the picture all the same, while the files left it out. Switched
// off, it is drawn nowhere, takes no room in the bounds and is not hit.
TEST(DimensionDrawing, ATextSwitchedOffIsNeitherDrawnNorHit)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "switched off");
        DimensionCanvas canvas;
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.dimension->setStrSpaceHeight(1.5);
        }
        canvas.placeText();
        const KRVRect text = canvas.dimension->currentStringBounds();
        ASSERT_GT(text.size.width, 0);
        ASSERT_GT(text.origin.y, 6.25) << "the text stands clear of the line and arrowheads";
        {
            const pf::UndoRegistrationPause pause(&canvas.undo());
            canvas.dimension->setIsDisplayString(shown);
        }
        canvas.dimension->makeRealBounds();
        const KRVPoint middle{text.origin.x + text.size.width / 2,
                              text.origin.y + text.size.height / 2, 0};

        canvas.draw();
        EXPECT_EQ(canvas.darkInText() > 0, shown) << "in the window";
        KRVImageDrawing picture = outlinePicture(pf::Color::blackColor(), true);
        picture.canDrawString = true;
        canvas.drawPicture(picture);
        EXPECT_EQ(canvas.darkInText() > 0, shown) << "in the picture";
        EXPECT_TRUE(canvas.darkAt(12, 5)) << "the dimension line either way";

        EXPECT_EQ(canvas.dimension->isUnderPoint(middle, 0.1), shown);
        const KRVRect bounds = canvas.dimension->realBounds();
        EXPECT_EQ(bounds.origin.y + bounds.size.height >= text.origin.y + text.size.height, shown);
    }
}
