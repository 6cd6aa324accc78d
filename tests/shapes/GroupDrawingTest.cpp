/*
 * Checks how a group paints its members by drawing it into a small white image and comparing
 * single pixels with expected colours. GroupCanvas keeps that image next to the group it inherits
 * from GroupDocument: a test adds members, sets a drawing mode, calls draw or drawPicture and
 * reads points in millimetres through EXPECT_PIXEL. Order matters, as clip, mask and blend mode
 * apply the last member to those before it. Both drawing calls wipe the image first, so pixels
 * belong to the latest call.
 */
#include "GroupTestSupport.h"

#include "platform/BlendMode.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"

#include <QImage>

#include <gtest/gtest.h>

using grouptest::GroupDocument;
using grouptest::looseMember;
using grouptest::memberRect;

namespace {

// A bare view that supplies the section at a zoom of 1 and shares ownership of it, so the section
// lives at least as long.
class GroupSheet : public KRVDrawingView {
public:
    explicit GroupSheet(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};

// Two pixels a millimetre, y up, on white: the canvas spans 80 by 60 mm.
constexpr double groupPixelsPerMm = 2;

// A group whose members are filled rectangles without outline.
struct GroupCanvas : GroupDocument {
    QImage image{160, 120, QImage::Format_ARGB32_Premultiplied};

    // The stroke is cleared so that pixels near an edge show the fill or the paper. The order of
    // calls sets the stacking, and the member added last becomes the clip, mask or blend source.
    void addFilled(KRVRect rect, const KRVFill& fill)
    {
        auto member = looseMember(rect);
        member->setStrokeColor(std::nullopt);
        member->setFillColor(fill);
        group->addChild(member);
        group->makeRealBounds();
    }

    // A picture of one colour over the rect, half transparent and with a shadow, which falls
    // 7 points (about 2.5 mm) right and down.
    void addPicture(KRVRect rect, QColor colour)
    {
        QImage raster(8, 8, QImage::Format_ARGB32);
        raster.fill(colour);
        QString error;
        auto image = std::make_shared<KRVImage>();
        image->setRectangle(rect);
        image->setImage(KRVPicture::pictureWithImage(raster, error));
        // Half opacity over white would turn blue into about (128, 128, 255), far beyond the
        // tolerance of 6, so a leak cannot pass unnoticed.
        image->setFraction(0.5f);
        image->setHasShadow(true);
        group->addChild(image);
        group->makeRealBounds();
    }

    // The options take the address of the local view, so the view has to outlive drawInView. The
    // scope closes on return, before a test reads a pixel.
    void draw()
    {
        const GroupSheet view(section);
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(groupPixelsPerMm, groupPixelsPerMm));
        group->drawInView(KRVDrawingOptions::make(general.get(), &view), 1.0f);
    }

    void drawPicture(const KRVImageDrawing& drawing)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(groupPixelsPerMm, groupPixelsPerMm));
        group->drawInImageWithScale(drawing);
    }

    // The pixel at the section point (millimetres).
    QColor at(double xMm, double yMm) const
    {
        // Image rows count down while section y goes up, hence the flip: (15, 15) becomes column
        // 30, row 120 - 1 - 30 = 89. The cast truncates, so 29.2 mm reads column 58. Points must
        // stay below 80 mm across and 60 mm up.
        return image.pixelColor(int(xMm * groupPixelsPerMm),
                                image.height() - 1 - int(yMm * groupPixelsPerMm));
    }
    // Compares exactly, without the tolerance of groupColourNear, so even a faint shadow counts as
    // drawn.
    bool isBlank() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
};

// The tolerance applies to each channel alone: 54 against 60 passes, 54 against 61 does not. Alpha
// is not compared.
bool groupColourNear(const QColor& actual, QRgb expected, int tolerance = 6)
{
    return std::abs(actual.red() - qRed(expected)) <= tolerance &&
           std::abs(actual.green() - qGreen(expected)) <= tolerance &&
           std::abs(actual.blue() - qBlue(expected)) <= tolerance;
}

std::string groupDescribe(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

// A macro, so that a failure carries the line of the test using it. The stream stays open for the
// caller to append a reason. Arguments are evaluated more than once and must have no side effects.
#define EXPECT_PIXEL(canvas, x, y, rgb)                                                            \
    EXPECT_TRUE(groupColourNear((canvas).at(x, y), rgb))                                           \
        << "at (" << (x) << ", " << (y) << ") mm: " << groupDescribe((canvas).at(x, y))

constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb blue = qRgb(0, 0, 255);
constexpr QRgb green = qRgb(0, 255, 0);
constexpr QRgb white = qRgb(255, 255, 255);

} // namespace

TEST(GroupDrawing, NormalModeDrawsEveryMemberInOrder)
{
    GroupCanvas canvas;
    // The rectangles overlap from (30, 20) to (50, 40). Point (40, 30) lies in both and shows the
    // later one; the other points lie in one or in none.
    canvas.addFilled(memberRect(10, 10, 40, 30), pf::Color::redColor());
    canvas.addFilled(memberRect(30, 20, 40, 30), pf::Color::blueColor());
    canvas.draw();
    EXPECT_PIXEL(canvas, 15, 15, red);
    EXPECT_PIXEL(canvas, 40, 30, blue);
    EXPECT_PIXEL(canvas, 65, 45, blue);
    EXPECT_PIXEL(canvas, 5, 5, white);
}

TEST(GroupDrawing, ClipModeShowsTheOthersInsideTheLastMembersOutline)
{
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 60, 40), pf::Color::redColor());
    canvas.addFilled(memberRect(30, 20, 20, 20), pf::Color::blueColor());
    auto width = std::make_shared<KRVLineWidthItem>();
    width->setLineWidth(2);
    canvas.member(1)->setLineWidthItem(width);
    canvas.member(1)->setStrokeColor(pf::Color::greenColor());
    canvas.group->setDrawMode(KRVGroupDrawModeClip);
    canvas.draw();
    EXPECT_PIXEL(canvas, 40, 30, red) << "the clip member's own fill is not painted";
    EXPECT_PIXEL(canvas, 20, 30, white);
    // This point sits on the clip member's left edge, so it shows the outline while strokes are on
    // and the clipped red once they are off.
    EXPECT_PIXEL(canvas, 30, 30, green) << "its outline is stroked in its own attributes";

    // Without the stroke the bare clip edge is tested: x 30 reads column 60, the first one inside,
    // and 29.2 reads column 58, just outside.
    canvas.group->setCanDrawStroke(false);
    canvas.draw();
    EXPECT_PIXEL(canvas, 30, 30, red);
    EXPECT_PIXEL(canvas, 29.2, 30, white);
}

TEST(GroupDrawing, ClipModeWithoutAnAreaDrawsEveryMemberUnclipped)
{
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 20, 20), pf::Color::redColor());
    // With no area to clip to, the group falls back to painting both members, here side by side at
    // x 10 to 30 and x 40 to 60.
    auto line = shapetest::BoxShape::make(QRectF(40, 10, 20, 20)); // no area
    line->setFillColor(pf::Color::blueColor());
    line->setStrokeColor(std::nullopt);
    canvas.group->addChild(line);
    canvas.group->setDrawMode(KRVGroupDrawModeClip);
    canvas.draw();
    EXPECT_PIXEL(canvas, 20, 20, red);
    EXPECT_PIXEL(canvas, 50, 20, blue);
}

// Regression: the content and the mask were rendered over their own bounds and laid on each
// other as if they covered the same area, so a mask smaller than the content let all of it
// show.
TEST(GroupDrawing, MaskModeShowsTheContentWhereTheMaskIsPainted)
{
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 60, 40), pf::Color::redColor());
    canvas.addFilled(memberRect(30, 20, 20, 20), pf::Color::whiteColor());
    canvas.group->setDrawMode(KRVGroupDrawModeMask);
    canvas.draw();
    EXPECT_PIXEL(canvas, 40, 30, red);
    EXPECT_PIXEL(canvas, 31, 21, red);
    // This point and the next two lie on the content but outside the mask, which covers x 30 to 50
    // and y 20 to 40.
    EXPECT_PIXEL(canvas, 20, 30, white);
    EXPECT_PIXEL(canvas, 60, 45, white);
    EXPECT_PIXEL(canvas, 40, 45, white);
}

TEST(GroupDrawing, MaskedPictureIsKeptUntilTheCachesAreDropped)
{
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 60, 40), pf::Color::redColor());
    canvas.addFilled(memberRect(30, 20, 20, 20), pf::Color::whiteColor());
    canvas.group->setDrawMode(KRVGroupDrawModeMask);
    canvas.draw();
    ASSERT_TRUE(canvas.group->maskedImageRep());
    // QImage copies share a key and a newly built image gets another, so an equal key after the
    // second draw shows that the picture was reused and not rendered again.
    const qint64 picture = canvas.group->maskedImageRep()->image.cacheKey();
    canvas.draw();
    EXPECT_EQ(canvas.group->maskedImageRep()->image.cacheKey(), picture);

    // The kept picture shows the old position, so a move has to drop it. The mask then starts at x
    // 35, which turns (33, 30) from red to white.
    canvas.group->moveBySize(KRVSize{5, 0});
    EXPECT_FALSE(canvas.group->maskedImageRep());
    canvas.draw();
    EXPECT_PIXEL(canvas, 45, 30, red);
    EXPECT_PIXEL(canvas, 33, 30, white);
}

TEST(GroupDrawing, MaskModeNeedsContentAndAMask)
{
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 60, 40), pf::Color::redColor());
    canvas.group->setDrawMode(KRVGroupDrawModeMask);
    canvas.draw();
    EXPECT_TRUE(canvas.isBlank()) << "a lone member is a mask without content";
    EXPECT_FALSE(canvas.group->maskedImageRep());
}

TEST(GroupDrawing, BlendModeCompositesTheLastMemberOnTheOthers)
{
    // Blue on red. The non-separable modes keep one colour's hue or saturation and the other's
    // luminosity (0.3 r + 0.59 g + 0.11 b).
    const struct {
        const char* name;
        pf::BlendMode mode;
        QRgb expected;
    } rows[] = {
        {"normal", pf::BlendMode::Normal, blue},
        {"multiply", pf::BlendMode::Multiply, qRgb(0, 0, 0)},
        {"screen", pf::BlendMode::Screen, qRgb(255, 0, 255)},
        {"hue", pf::BlendMode::Hue, qRgb(54, 54, 255)},
        {"saturation", pf::BlendMode::Saturation, red},
        {"color", pf::BlendMode::Color, qRgb(54, 54, 255)},
        {"luminosity", pf::BlendMode::Luminosity, qRgb(94, 0, 0)},
    };
    // Hue and color agree because both fills are fully saturated. Blue raised to red's luminosity
    // of 0.3 overshoots and is pulled back into range: red and green become 0.3 - 0.11 * 0.7 /
    // 0.89 = 0.21, or 54 of 255. Luminosity gives red the 0.11 of blue: 0.11 / 0.3 = 0.37, or 94.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupCanvas canvas;
        canvas.addFilled(memberRect(10, 10, 40, 30), pf::Color::redColor());
        canvas.addFilled(memberRect(30, 20, 40, 30), pf::Color::blueColor());
        canvas.group->setDrawMode(KRVGroupDrawModeBlend);
        canvas.group->setBlendMode(static_cast<unsigned long>(row.mode));
        canvas.draw();
        EXPECT_PIXEL(canvas, 40, 30, row.expected);
        EXPECT_PIXEL(canvas, 15, 15, red);
    }
}

// A picture gives the blend and the mask its own pixels: neither its opacity nor its shadow
// shows. Drawn as in the view, the half-transparent blue would tint the red below, and the
// shadow right of the picture would darken the red there or let it show through the mask.
TEST(GroupDrawing, APictureBlendsAndMasksWithItsOwnPixels)
{
    const KRVRect content = memberRect(10, 10, 60, 40);
    const KRVRect picture = memberRect(30, 20, 20, 10);
    const struct {
        const char* name;
        unsigned long mode;
        pf::BlendMode blend;
        // True adds the picture last, which makes it the mask or, in the blend rows, the blend
        // source.
        bool pictureIsMask;
        QRgb onPicture, onShadow;
    } rows[] = {
        {"blend, normal", KRVGroupDrawModeBlend, pf::BlendMode::Normal, true, blue, red},
        {"blend, multiply", KRVGroupDrawModeBlend, pf::BlendMode::Multiply, true, qRgb(0, 0, 0),
         red},
        {"mask of a picture", KRVGroupDrawModeMask, pf::BlendMode::Normal, true, red, white},
        {"picture as the content", KRVGroupDrawModeMask, pf::BlendMode::Normal, false, blue, white},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupCanvas canvas;
        if (row.pictureIsMask) {
            canvas.addFilled(content, pf::Color::redColor());
            canvas.addPicture(picture, row.mode == KRVGroupDrawModeMask ? Qt::white : Qt::blue);
        } else {
            canvas.addPicture(picture, Qt::blue);
            canvas.addFilled(content, pf::Color::whiteColor());
        }
        canvas.group->setDrawMode(row.mode);
        canvas.group->setBlendMode(static_cast<unsigned long>(row.blend));
        canvas.draw();
        EXPECT_PIXEL(canvas, 40, 25, row.onPicture);
        // The picture covers x 30 to 50 and y 20 to 30. Its shadow would cover about x 32.5 to
        // 52.5 and y 17.5 to 27.5, so this point is in the shadow but off the picture.
        EXPECT_PIXEL(canvas, 51.5, 22, row.onShadow);
    }
}

TEST(GroupDrawing, EmptyGroupsAndUnknownModesDrawNothing)
{
    for (const unsigned long mode : {0ul, 1ul, 2ul, 3ul, 4ul}) {
        SCOPED_TRACE(mode);
        GroupCanvas canvas;
        canvas.group->setDrawModeValue(long(mode));
        canvas.group->setHasShadow(true);
        canvas.draw();
        EXPECT_TRUE(canvas.isBlank());
        canvas.drawPicture(KRVImageDrawing{});
        EXPECT_TRUE(canvas.isBlank());
    }
    GroupCanvas canvas;
    canvas.addFilled(memberRect(10, 10, 40, 30), pf::Color::redColor());
    // With a visible member present, a blank canvas has to come from the unknown mode and not from
    // an empty group.
    canvas.group->setDrawModeValue(4);
    canvas.draw();
    EXPECT_TRUE(canvas.isBlank());
}

TEST(GroupDrawing, OffScreenPictureClipsToTheLastMemberWhenAsked)
{
    const struct {
        const char* name;
        bool isClip;
        unsigned long mode;
        QRgb outside;
    } rows[] = {
        {"unclipped", false, KRVGroupDrawModeNormal, red},
        {"clipped in normal mode", true, KRVGroupDrawModeNormal, white},
        {"mask mode draws plain members", false, KRVGroupDrawModeMask, red},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupCanvas canvas;
        canvas.addFilled(memberRect(10, 10, 60, 40), pf::Color::redColor());
        // An empty fill and no stroke paint nothing, so the red at (40, 30) comes from the first
        // member, while the outline can still clip.
        canvas.addFilled(memberRect(30, 20, 20, 20), KRVFill());
        // On this path the switch clips to the last member even in normal mode, and mask mode
        // leaves the content outside that member visible.
        canvas.group->setIsClip(row.isClip);
        canvas.group->setDrawModeValue(long(row.mode));
        KRVImageDrawing drawing;
        drawing.canDrawStroke = 0;
        canvas.drawPicture(drawing);
        EXPECT_PIXEL(canvas, 40, 30, red);
        EXPECT_PIXEL(canvas, 20, 30, row.outside);
    }
}
