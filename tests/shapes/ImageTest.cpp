/*
 * Checks the image shape and the picture it holds: mirrors, turns, hit testing, natural size,
 * opacity, decoding, drawing, copying and archiving. Most cases start from a raster whose left
 * half is red and right half blue, so that a mirror or a turn shows in which colour lands where.
 * PlacedImage puts such a picture into a section of a document with undo, and ImageCanvas adds a
 * bitmap to draw it into and read pixels from. A test that looks at undo makes its change, calls
 * stepRecorded() to close the step, and only then undoes it. The archive tests write a shape with
 * archivedImage() and read it back with imageFromArchive(). Shapes are measured in millimetres,
 * picture sizes in points and rasters in pixels.
 */
#include "ShapeTestSupport.h"

#include "platform/AffineTransform.h"
#include "platform/EventPump.h"
#include "platform/GraphicsContext.h"
#include "platform/ImageIO.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/UndoManager.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// A picture of w × h pixels, its left half red and its right half blue, at 72 pixels an inch
// unless told otherwise.
QImage halvesRaster(int w = 4, int h = 2, int dotsPerMetre = 0)
{
    QImage raster(w, h, QImage::Format_ARGB32);
    raster.fill(Qt::blue);
    // Columns 0 to w / 2 - 1 turn red. The division is a whole-number one, so an odd width leaves
    // its middle column blue.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            raster.setPixelColor(x, y, Qt::red);
    // At 0 neither setter runs and the raster keeps the resolution QImage gives it.
    if (dotsPerMetre > 0) {
        raster.setDotsPerMeterX(dotsPerMetre);
        raster.setDotsPerMeterY(dotsPerMetre);
    }
    return raster;
}

std::shared_ptr<const KRVPicture> halvesPicture()
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and so needs a void function.
    // After a failure the message is reported and the caller gets the null picture.
    QString error;
    auto picture = KRVPicture::pictureWithImage(halvesRaster(), error);
    EXPECT_TRUE(picture) << error.toStdString();
    return picture;
}

// An image in a section of a document, so that its setters register undo.
struct PlacedImage : SectionDocument {
    std::shared_ptr<KRVImage> shape = std::make_shared<KRVImage>();

    explicit PlacedImage(KRVRect rect = {{10, 10, 0}, {40, 20}}, double angle = 0)
    {
        shape->setSectionItem(section);
        // The pause lasts to the end of the constructor, so the rectangle, angle and picture set
        // here register nothing. Otherwise stepRecorded() would answer true before the test had
        // changed anything.
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle(rect);
        shape->setRotationAngle(angle);
        shape->setImage(halvesPicture());
    }

    // Closes the open event group before asking, so that what the test has registered so far
    // counts as a step. Changes made after this call belong to a later group.
    bool stepRecorded()
    {
        undo().endEventGroup();
        return undo().canUndo();
    }
};

pf::CodingClasses imageCodingClasses()
{
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    return classes;
}

QByteArray archivedImage(const std::shared_ptr<const pf::Coding>& shape)
{
    pf::KeyedArchiver archiver;
    // The key has to be the one imageFromArchive() decodes.
    archiver.encodeObject(shape, QStringLiteral("shape"));
    return archiver.finishEncoding();
}

std::shared_ptr<KRVImage> imageFromArchive(const QByteArray& data, QString& error)
{
    pf::KeyedUnarchiver unarchiver(data, imageCodingClasses());
    auto read = unarchiver.decodeObjectOfClass<KRVImage>(QStringLiteral("shape"));
    // Taken after the decode, which is what can fail, and assigned even when it is empty, so that
    // a message from an earlier use of the caller's string does not linger.
    error = unarchiver.errorString();
    return read;
}

// An image written as a file holds it, with its picture's data given as it is.
class RawImage : public KRVImage {
public:
    // Null leaves the image_data key out of the file, while empty but not null data writes the key
    // with no bytes. The two stand for different files.
    QByteArray pictureData;
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // Calls the rectangle's encoder directly and passes over the one of KRVImage, so the
        // mirrors, opacity and path set on the object do not reach the archive through it.
        KRVRectangle::encodeWithCoder(coder);
        if (!pictureData.isNull())
            coder.encodeBytes(pictureData, QStringLiteral("image_data"));
    }
};

// Two pixels a millimetre, y up, as the drawing tests of shapes draw.
constexpr double imagePixelsPerMm = 2;

// A placed image with a bitmap of 120 × 100 pixels, which at two pixels a millimetre shows 60 × 50
// mm. draw() refills the bitmap each time, and at() reads it in the same millimetres the shape
// uses.
struct ImageCanvas : PlacedImage {
    QImage pixels{120, 100, QImage::Format_ARGB32_Premultiplied};

    using PlacedImage::PlacedImage;

    // Like a printer (an image context draws off screen) or like a view on the screen.
    void draw(QColor background = Qt::white, bool toScreen = false)
    {
        pixels.fill(background);
        const shapetest::SheetView view(section);
        // The painter is declared before the scope that refers to it. Locals are destroyed in
        // reverse order, so the scope ends while its painter still exists.
        std::optional<QPainter> painter;
        std::optional<pf::GraphicsContext::Scope> scope;
        if (toScreen) {
            painter.emplace(&pixels);
            // Turns the y axis up: a height of y pixels goes to row 100 - y, since QImage counts
            // its rows from the top.
            painter->setTransform(QTransform(1, 0, 0, -1, 0, pixels.height()));
            scope.emplace(*painter, true);
        } else {
            scope.emplace(pixels);
        }
        // Applied on top of the upward y axis, so the shape draws in millimetres on both paths.
        // The point (30, 8) mm comes to 60 pixels from the left and 16 from the bottom.
        scope->context().concat(QTransform::fromScale(imagePixelsPerMm, imagePixelsPerMm));
        // Makes sure that the two branches really give the two kinds of context. A failure leaves
        // draw() only; the calling test goes on with the bare background.
        ASSERT_EQ(scope->context().isDrawingToScreen(), toScreen);
        shape->drawInView(KRVDrawingOptions::make(general.get(), &view), 1.0f);
    }
    // The pixel at (x, y) millimetres.
    QColor at(double xMm, double yMm) const
    {
        // The bottom row is height - 1, hence the extra 1: (30, 8) mm reads column 60 and row 100
        // - 1 - 16 = 83. The point has to lie within 0 to 60 mm across and 0 to 50 mm up, both
        // upper ends excluded.
        return pixels.pixelColor(int(xMm * imagePixelsPerMm),
                                 pixels.height() - 1 - int(yMm * imagePixelsPerMm));
    }
};

bool imagePixelNear(const QColor& c, Qt::GlobalColor expected)
{
    // Each colour channel may differ by up to 15, which leaves room for blending and resampling.
    // Alpha is not compared.
    const QColor e(expected);
    return std::abs(c.red() - e.red()) < 16 && std::abs(c.green() - e.green()) < 16 &&
           std::abs(c.blue() - e.blue()) < 16;
}

std::string describeImagePixel(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

} // namespace

TEST(ImageModel, NewImageIsOpaqueUnmirroredWithoutFillOrHatch)
{
    const KRVImage image;
    EXPECT_EQ(image.fraction(), 1.0f);
    EXPECT_FALSE(image.flippedHorizontally());
    EXPECT_FALSE(image.flippedVertically());
    EXPECT_TRUE(image.isLinked());
    EXPECT_FALSE(image.canDrawFill());
    EXPECT_FALSE(image.drawsHatch());
    EXPECT_TRUE(image.isArea());
    EXPECT_FALSE(image.image());
}

TEST(ImageModel, SettingThePictureRegistersOnlyAChange)
{
    PlacedImage placed;
    const auto picture = placed.shape->image();
    // Hands back the very picture the shape holds, so there is no change to register.
    placed.shape->setImage(picture);
    EXPECT_FALSE(placed.stepRecorded()) << "the same picture";

    placed.shape->setImage(nullptr);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    // Shared pointers compare by address: undo has to bring back the same picture object, not one
    // with equal contents.
    EXPECT_EQ(placed.shape->image(), picture);
}

// Transforms keep the picture's own orientation: a mirror toggles the flag, the angle is
// that of the mapped base edge.
TEST(ImageModel, TransformsKeepThePicturesOrientation)
{
    const auto scaled = [](double sx, double sy) {
        pf::AffineTransform t;
        t.scaleXBy(sx, sy);
        return t;
    };
    const auto rotated = [](double degrees) {
        pf::AffineTransform t;
        t.rotateByDegrees(degrees);
        return t;
    };
    const struct {
        const char* name;
        pf::AffineTransform transform;
        double angle;
        // What flippedVertically() should answer. In these tests that flag swaps the left and
        // right of the picture.
        bool flipped;
        // The mapped centre of the rectangle (10, 10, 40, 20), which is (30, 20). For the turn by
        // 120° that is (-15 - 17.32, 25.98 - 10), about (-32.32, 15.98). The top to bottom mirror
        // needs angle 180 and the flag together: a left to right mirror followed by a half turn
        // sends (x, y) to (x, -y).
        KRVPoint centre;
    } rows[] = {
        {"mirror left to right", scaled(-1, 1), 0, true, KRVMakePoint(-30, 20)},
        {"mirror top to bottom is a half turn", scaled(1, -1), 180, true, KRVMakePoint(30, -20)},
        {"a turn by 120 stays 120", rotated(120), 120, false,
         KRVMakePoint(30 * std::cos(2 * M_PI / 3) - 20 * std::sin(2 * M_PI / 3),
                      30 * std::sin(2 * M_PI / 3) + 20 * std::cos(2 * M_PI / 3))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedImage placed;
        const KRVFourPoints before = placed.shape->p();
        placed.shape->transformate(row.transform, KRVTransformModeGeneral);
        EXPECT_NEAR(placed.shape->rotationAngle(), row.angle, 1e-4);
        EXPECT_EQ(placed.shape->flippedVertically(), row.flipped);
        // The size is measured along the shape's own axes, so a mirror must not make it negative
        // and a turn must not exchange or stretch the sides.
        EXPECT_NEAR(placed.shape->rectWidth(), 40, 1e-9);
        EXPECT_NEAR(placed.shape->rectHeight(), 20, 1e-9);
        // rectangle() is the unturned rectangle, and the angle turns it about its centre. The
        // centre is therefore the point that can be compared whatever the angle is.
        const KRVRect& r = placed.shape->rectangle();
        shapetest::expectPointNear(
            KRVMakePoint(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2),
            row.centre.x, row.centre.y, 1e-9);

        ASSERT_TRUE(placed.stepRecorded());
        placed.undo().undo();
        // Compared exactly: undo has to put the former values back, and a transform run backwards
        // could leave rounding errors.
        EXPECT_EQ(placed.shape->rotationAngle(), 0);
        EXPECT_FALSE(placed.shape->flippedVertically());
        EXPECT_EQ(placed.shape->p(), before);
        placed.undo().redo();
        EXPECT_EQ(placed.shape->flippedVertically(), row.flipped);
    }
}

TEST(ImageModel, ImagesAreNotOffset)
{
    PlacedImage placed;
    // The answer false goes with an unchanged rectangle; a caller can tell from it that no offset
    // was made.
    EXPECT_FALSE(placed.shape->offsetTransformate(2, KRVMakePoint(100, 100)));
    shapetest::expectRectNear(placed.shape->rectangle(), 10, 10, 40, 20);
}

TEST(ImageModel, TransformToNoNumbersLeavesTheImage)
{
    PlacedImage placed;
    pf::AffineTransform t;
    // One factor that is not a number is enough to refuse the whole transform. The rectangle and
    // its corner stay, and no undo step appears.
    t.scaleXBy(std::numeric_limits<double>::quiet_NaN(), 1);
    placed.shape->transformate(t, KRVTransformModeScaling);
    shapetest::expectRectNear(placed.shape->rectangle(), 10, 10, 40, 20);
    shapetest::expectPointNear(placed.shape->pAt0(), 10, 10);
    EXPECT_FALSE(placed.stepRecorded());
}

// Regression: the handles read the mirrored transform, so that the visual top-left corner of
// a mirrored image answered handle 2, whose drag pins the bottom-left corner and collapsed the
// image onto the pointer's x.
TEST(ImageModel, MirrorDoesNotSwapTheHandles)
{
    PlacedImage placed({{0, 0, 0}, {10, 5}});
    const double side = 1;
    // Taken before the mirror is set, as the reference for the cursor rectangles compared below.
    const QList<NSRect> unmirroredCursorRects = placed.shape->addCursorRectWithReal(side);
    placed.shape->setFlippedVertically(true);
    // The probes lie 0.2 mm inside the edges of the 10 × 5 rectangle, within reach of handles of
    // size 1. The expected handles are those of the visible corners, although the picture is
    // mirrored.
    EXPECT_EQ(placed.shape->nobAtInnerPoint(KRVMakePoint(0.2, 4.8), side), KRVNobMinXMaxY);
    EXPECT_EQ(placed.shape->nobAtInnerPoint(KRVMakePoint(9.8, 0.2), side), KRVNobMaxXMinY);
    EXPECT_EQ(placed.shape->nobAtInnerPoint(KRVMakePoint(0.2, 2.5), side), KRVNobMinXMidY);
    EXPECT_EQ(placed.shape->addCursorRectWithReal(side), unmirroredCursorRects);

    shapetest::SheetView view(placed.section);
    pf::ScriptedEvents script;
    const pf::Event press =
        shapetest::scriptedDragPress(script, *placed.section, {0, 5}, {KRVMakePoint(-2, 8)});
    // The handle comes from the hit test and is not written out, so the test covers the whole way
    // from the pointer to the resize. Dragging the top-left corner from (0, 5) to (-2, 8) pins
    // (10, 0): the width becomes 10 + 2 = 12 and the height 5 + 3 = 8.
    placed.shape->resizeByMouseDragged(
        press, placed.shape->nobAtInnerPoint(KRVMakePoint(0.2, 4.8), side), view);
    shapetest::expectRectNear(placed.shape->rectangle(), -2, 0, 12, 8);
    EXPECT_TRUE(placed.shape->flippedVertically());
}

TEST(ImageModel, TheWholeTurnedQuadIsAHit)
{
    // Turned by 45° about (30, 20): the corners of the unturned bounds lie outside it.
    PlacedImage placed({{10, 10, 0}, {40, 20}}, 45);
    // The near-corner point lies 14 mm from the centre along the turned base, within the half
    // width of 20. The bounds reach (20 + 10) · cos 45° = 21.21 mm from the centre, so the third
    // point is 20.21 mm left of and below it. Along the base that is 28.6 mm, beyond the 20.
    const struct {
        const char* name;
        KRVPoint point;
        bool hit;
    } rows[] = {
        {"centre, far from every edge", KRVMakePoint(30, 20), true},
        {"inside near a turned corner",
         KRVMakePoint(30 + 14 * std::cos(M_PI / 4), 20 + 14 * std::sin(M_PI / 4)), true},
        {"in the bounds, outside the quad",
         KRVMakePoint(placed.shape->realBounds().origin.x + 1,
                      placed.shape->realBounds().origin.y + 1),
         false},
        {"far outside", KRVMakePoint(100, 100), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The range makes no difference to an image: at 0 the centre is still a hit, and at 100
        // the points outside are still misses.
        for (const double range : {0.0, 0.5, 100.0})
            EXPECT_EQ(placed.shape->isUnderPoint(row.point, range), row.hit) << range;
    }
}

TEST(ImageModel, NaturalSizeIsThePicturesSizeInPoints)
{
    const struct {
        const char* name;
        QImage raster;
        double width, height;
    } rows[] = {
        {"200 × 100 pixels without a resolution", halvesRaster(200, 100), 200, 100},
        {"400 × 200 pixels at 144 per inch", halvesRaster(400, 200, qRound(144 / 0.0254)), 200,
         100},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedImage placed;
        QString error;
        // Through the data, as a document brings it.
        const auto written = KRVPicture::pictureWithImage(row.raster, error);
        ASSERT_TRUE(written) << error.toStdString();
        const auto read = KRVPicture::pictureWithData(written->data(), error);
        ASSERT_TRUE(read) << error.toStdString();
        // 400 pixels at 144 per inch are 400 · 72 / 144 = 200 points. The raster stores whole dots
        // per metre, 5669, which is 143.993 per inch and would give 200.01 points, so this
        // tolerance holds only when the resolution is rounded to whole dots per inch.
        EXPECT_NEAR(read->size().width(), row.width, 1e-9);
        EXPECT_NEAR(read->size().height(), row.height, 1e-9);

        placed.shape->setImage(read);
        // Both mirrors are set first so that the call below can be seen to clear them.
        placed.shape->setFlippedVertically(true);
        placed.shape->setFlippedHorizontally(true);
        const KRVRect natural = placed.shape->makeNaturalRectWithOrigin({5, 6, 7});
        // 200 points · 25.4 / 72 = 70.5556 mm, and 100 points are half of that. The call returns
        // the natural rectangle at the given origin, z included, and leaves the shape's own
        // rectangle alone.
        EXPECT_NEAR(natural.size.width, 70.5556, 1e-3);
        EXPECT_NEAR(natural.size.height, 35.2778, 1e-3);
        EXPECT_EQ(natural.origin, (KRVPoint{5, 6, 7}));
        EXPECT_FALSE(placed.shape->flippedVertically());
        EXPECT_FALSE(placed.shape->flippedHorizontally());
        shapetest::expectRectNear(placed.shape->rectangle(), 10, 10, 40, 20);
    }
}

// A raster answers the screen's resolution when its data gave none, so PNG data is asked
// itself: a picture stored at the screen's resolution is not taken at 72 pixels an inch.
TEST(ImagePicture, PngSizeFollowsTheResolutionTheDataGives)
{
    QString error;
    const QImage raster = halvesRaster(200, 100);
    // The resolution a new raster has without being told one; it varies with the screen the test
    // runs on.
    const int screenDotsPerMetre = raster.dotsPerMeterX();
    const QByteArray atScreen = pf::pngData(raster, error);
    // Has to hold before the chunk is cut out: without a match indexOf() answers -1 and the
    // removal would start at a wrong place.
    ASSERT_TRUE(atScreen.contains("pHYs"));
    QByteArray bare = atScreen;
    // A PNG chunk is a length of 4 bytes, a type of 4, the data, here 9 bytes, and a checksum of
    // 4. The match is on the type, so the cut begins 4 bytes earlier and takes all 21 bytes, which
    // leaves the other chunks intact.
    bare.remove(bare.indexOf("pHYs") - 4, 4 + 4 + 9 + 4);

    // Rounded to whole dots per inch, as the expected size needs it. At 3780 dots per metre, for
    // example, 96.012 becomes 96 and the width 200 · 72 / 96 = 150 points.
    const double screenDpi = std::round(screenDotsPerMetre * 0.0254);
    const struct {
        const char* name;
        QByteArray data;
        double width;
    } rows[] = {
        {"no resolution", bare, 200},
        {"the screen's resolution", atScreen, 200 * 72 / screenDpi},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto picture = KRVPicture::pictureWithData(row.data, error);
        ASSERT_TRUE(picture) << error.toStdString();
        EXPECT_NEAR(picture->size().width(), row.width, 1e-9);
        EXPECT_NEAR(picture->size().height(), row.width / 2, 1e-9);
    }
}

TEST(ImageModel, NaturalSizeWithoutPictureOrSection)
{
    KRVImage loose;
    const KRVRect empty = loose.makeNaturalRectWithOrigin({});
    // With neither a picture nor a section to ask, each side falls back to 10 points: 10 · 25.4 /
    // 72 = 3.5278 mm.
    EXPECT_NEAR(empty.size.width, 3.5278, 1e-3) << "10 points";
    EXPECT_NEAR(empty.size.height, 3.5278, 1e-3);
}

TEST(ImageModel, OpacityStaysBetweenTransparentAndOpaque)
{
    const struct {
        const char* name;
        float set, expected;
    } rows[] = {
        {"half", 0.5f, 0.5f},
        {"above opaque", 1.5f, 1.0f},
        {"below transparent", -0.2f, 0.0f},
        {"no number keeps the opacity", std::numeric_limits<float>::quiet_NaN(), 0.25f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVImage image;
        // Starts from a value that is neither the default nor a limit, so that the last row can
        // tell a kept opacity from a reset or clamped one.
        image.setFraction(0.25f);
        image.setFraction(row.set);
        EXPECT_EQ(image.fraction(), row.expected);
    }
}

TEST(ImagePicture, DataIsKeptAsReadAndMadeForARaster)
{
    QString error;
    const QByteArray png = pf::pngData(halvesRaster(), error);
    const auto fromPng = KRVPicture::pictureWithData(png, error);
    ASSERT_TRUE(fromPng) << error.toStdString();
    // The picture hands out the bytes it was read from, without encoding them again. One made from
    // a raster has no such bytes, and its data is made as TIFF.
    EXPECT_EQ(fromPng->data(), png);
    EXPECT_EQ(fromPng->formatName(), QStringLiteral("PNG"));

    const auto fromRaster = KRVPicture::pictureWithImage(halvesRaster(), error);
    ASSERT_TRUE(fromRaster) << error.toStdString();
    EXPECT_EQ(fromRaster->formatName(), QStringLiteral("TIFF"));
    EXPECT_EQ(fromRaster->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST(ImagePicture, UnreadableDataIsRefusedWithAMessage)
{
    QString error;
    const QByteArray png = pf::pngData(halvesRaster(), error);
    const struct {
        const char* name;
        QByteArray data;
        const char* says;
    } rows[] = {
        {"empty", QByteArray(), "empty"},
        {"no image", QByteArray("just some text"), "not an image"},
        {"cut short", png.left(png.size() / 2), "could not be read"},
        {"a PDF header alone", QByteArray("%PDF-1.4\n%...."), "PDF"},
        {"a PDF cut short", tralm::test::inkedPdf().left(300), "PDF"},
        {"EPS", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n"), "EPS"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so that the message of the row before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(KRVPicture::pictureWithData(row.data, error));
        EXPECT_TRUE(error.contains(QLatin1String(row.says))) << error.toStdString();

        PlacedImage placed;
        const auto before = placed.shape->image();
        // Refused data must leave the shape with the picture it had, the same object as before.
        EXPECT_FALSE(placed.shape->setImageData(row.data, error));
        EXPECT_EQ(placed.shape->image(), before) << "the picture stays";
        // Through the key, empty data stands for no picture.
        if (!row.data.isEmpty()) {
            placed.shape->setValueForKey(row.data, QStringLiteral("imageValue"));
            EXPECT_EQ(placed.shape->image(), before) << "the picture stays";
        }
    }
    QImage nothing;
    EXPECT_FALSE(KRVPicture::pictureWithImage(nothing, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ImagePicture, SepiaToneOfOnePixel)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // The odd alpha shows whether the toning passes it through unchanged.
    pixel.setPixel(0, 0, qRgba(100, 150, 200, 77));
    const QRgb toned = KRVSepiaToneImage(pixel).pixel(0, 0);
    // 0.393·100 + 0.769·150 + 0.189·200, and so on.
    EXPECT_EQ(qRed(toned), 192);
    EXPECT_EQ(qGreen(toned), 171);
    // The usual sepia weights give 0.272·100 + 0.534·150 + 0.131·200 = 133.5, right between two
    // values, so either rounding is accepted.
    EXPECT_NEAR(qBlue(toned), 134, 1);
    EXPECT_EQ(qAlpha(toned), 77);

    pixel.setPixel(0, 0, qRgb(255, 255, 255));
    const QRgb white = KRVSepiaToneImage(pixel).pixel(0, 0);
    // The red weights add up to 1.351, which takes 255 to about 344, so the sum has to be cut off
    // at 255.
    EXPECT_EQ(qRed(white), 255) << "clamped";
    // A second argument of 0 gives back the pixel as it was.
    EXPECT_EQ(KRVSepiaToneImage(pixel, 0).pixel(0, 0), pixel.pixel(0, 0));
}

TEST(ImageDrawing, ThePictureLandsInTheTurnedRectangle)
{
    // (10, 10, 40, 20) turned by 90° about (30, 20) covers x 20 to 40, y 0 to 40; the picture's
    // left (red) half is turned to the bottom, or to the top when mirrored.
    const struct {
        const char* name;
        bool flipped;
        Qt::GlobalColor bottom, top;
    } rows[] = {
        {"as it is", false, Qt::red, Qt::blue},
        {"mirrored", true, Qt::blue, Qt::red},
    };
    for (const auto& row : rows)
        for (const bool toScreen : {false, true}) {
            SCOPED_TRACE(row.name);
            SCOPED_TRACE(toScreen ? "on screen" : "printed");
            ImageCanvas canvas({{10, 10, 0}, {40, 20}}, 90);
            canvas.shape->setFlippedVertically(row.flipped);
            canvas.draw(Qt::white, toScreen);
            EXPECT_TRUE(imagePixelNear(canvas.at(30, 8), row.bottom))
                << describeImagePixel(canvas.at(30, 8));
            EXPECT_TRUE(imagePixelNear(canvas.at(30, 32), row.top))
                << describeImagePixel(canvas.at(30, 32));
            // A corner that only the turned rectangle covers: the unturned one begins at x 10, y
            // 10. The two white probes below are the opposite case, inside the unturned rectangle
            // but left and right of the turned one.
            EXPECT_TRUE(imagePixelNear(canvas.at(22, 2), row.bottom))
                << describeImagePixel(canvas.at(22, 2));
            EXPECT_TRUE(imagePixelNear(canvas.at(15, 20), Qt::white))
                << "in the unturned rectangle only";
            EXPECT_TRUE(imagePixelNear(canvas.at(45, 20), Qt::white));
        }
}

TEST(ImageDrawing, OpacityScalesThePicturesAlpha)
{
    const struct {
        const char* name;
        float fraction;
        int alpha;
    } rows[] = {
        {"opaque", 1.0f, 255},
        {"half", 0.5f, 128},
        {"transparent", 0.0f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImageCanvas canvas;
        canvas.shape->setFraction(row.fraction);
        // On a transparent ground the alpha read back is that of the picture alone. Half of 255 is
        // 127.5, hence the tolerance of 1.
        canvas.draw(Qt::transparent);
        EXPECT_NEAR(canvas.at(20, 20).alpha(), row.alpha, 1);
    }
}

TEST(ImageDrawing, ConditionsDecideBetweenPictureShadowAndFrame)
{
    // The default shadow falls 7 points right and down: at (51.5, 15) mm it is just right of
    // the unturned picture (10, 10, 40, 20). The frame lies inside the rectangle, 1 mm wide.
    const struct {
        const char* name;
        quint32 condition;
        bool picture, shadow, frame;
    } rows[] = {
        {"normal", KRVShapeConditionNormal, true, true, false},
        {"resizing", KRVShapeConditionResizing, true, false, false},
        {"editing", KRVShapeConditionEditing, false, false, true},
        {"creating", KRVShapeConditionCreating, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImageCanvas canvas;
        // A line width of 1 mm makes the frame cover x 10 to 11 at the left edge. The probe at
        // 10.4 falls in pixel column 20, inside the frame, and the one at 9.5 in column 19, just
        // outside.
        auto width = std::make_shared<KRVLineWidthItem>();
        width->setLineWidth(1);
        canvas.shape->setLineWidthItem(width);
        canvas.shape->setHasShadow(true);
        canvas.shape->setShapeCondition(row.condition);
        canvas.draw();
        EXPECT_EQ(imagePixelNear(canvas.at(20, 20), Qt::red), row.picture)
            << describeImagePixel(canvas.at(20, 20));
        // The shadow reaches 7 · 25.4 / 72 = 2.47 mm past the right edge at 50, so 51.5 lies
        // within it. On white, a red channel below 230 counts as shaded.
        EXPECT_EQ(canvas.at(51.5, 15).red() < 230, row.shadow)
            << describeImagePixel(canvas.at(51.5, 15));
        EXPECT_EQ(imagePixelNear(canvas.at(10.4, 20), Qt::black), row.frame)
            << describeImagePixel(canvas.at(10.4, 20));
        EXPECT_EQ(imagePixelNear(canvas.at(9.5, 20), Qt::white), true) << "inside only";
    }
}

TEST(ImageDrawing, NothingToDrawIntoDrawsNothing)
{
    const struct {
        const char* name;
        KRVRect rect;
    } rows[] = {
        {"no width", {{10, 10, 0}, {0, 20}}},
        {"no height", {{10, 10, 0}, {40, 0}}},
        {"negative width", {{10, 10, 0}, {-40, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImageCanvas canvas(row.rect);
        canvas.draw();
        // ASSERT ends the test at the first wrong pixel and so spares up to 12000 messages, but
        // the rows after it are not run either.
        for (int y = 0; y < canvas.pixels.height(); ++y)
            for (int x = 0; x < canvas.pixels.width(); ++x)
                ASSERT_EQ(canvas.pixels.pixel(x, y), QColor(Qt::white).rgba()) << x << ", " << y;
    }
}

TEST(ImageCopying, CopyKeepsThePictureAndItsParameters)
{
    PlacedImage placed({{1, 2, 0}, {30, 40}}, 15);
    {
        // The pause ends with this block. The copying below runs with registration on again, which
        // gives the check at the end its meaning.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setFlippedVertically(true);
        placed.shape->setFlippedHorizontally(true);
        placed.shape->setFraction(0.4f);
        placed.shape->setImagePath(QStringLiteral("/pictures/plan.png"));
        // Set to the opposite of the default, so that the copy answering true shows that this flag
        // was left behind.
        placed.shape->setIsLinked(false);
    }
    const auto copy = std::dynamic_pointer_cast<KRVImage>(placed.shape->copy());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->image());
    EXPECT_EQ(copy->imageValue(), placed.shape->imageValue());
    EXPECT_TRUE(copy->flippedVertically());
    EXPECT_TRUE(copy->flippedHorizontally());
    EXPECT_EQ(copy->fraction(), 0.4f);
    EXPECT_EQ(copy->imagePath(), QStringLiteral("/pictures/plan.png"));
    EXPECT_TRUE(copy->isLinked()) << "not copied";
    EXPECT_EQ(copy->rotationAngle(), 15);
    EXPECT_EQ(copy->regularTransform(), placed.shape->regularTransform()) << "the mirror too";
    EXPECT_FALSE(placed.stepRecorded()) << "copying registers nothing";
}

TEST(ImageCoding, KeyedFormKeepsThePictureByteForByte)
{
    PlacedImage placed({{1, 2, 0}, {30, 40}}, 200);
    QString error;
    const QByteArray png = pf::pngData(halvesRaster(6, 3), error);
    // Given as data and not as a raster, so that the archive has PNG bytes to keep; a raster would
    // have been turned into TIFF.
    ASSERT_TRUE(placed.shape->setImageData(png, error)) << error.toStdString();
    placed.shape->setFlippedVertically(true);
    placed.shape->setFlippedHorizontally(true);
    placed.shape->setFraction(0.3f);
    placed.shape->setImagePath(QStringLiteral("/pictures/plan.png"));

    const auto read = imageFromArchive(archivedImage(placed.shape), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(read->imageValue(), png);
    EXPECT_TRUE(read->flippedVertically());
    EXPECT_TRUE(read->flippedHorizontally());
    EXPECT_EQ(read->fraction(), 0.3f);
    EXPECT_EQ(read->imagePath(), QStringLiteral("/pictures/plan.png"));
    EXPECT_EQ(read->rotationAngle(), 200);
    // The transform and bounds are compared as well as the stored values, so a reader that set the
    // angle or mirror without updating what is derived from them would fail here.
    EXPECT_EQ(read->regularTransform(), placed.shape->regularTransform());
    EXPECT_EQ(read->realBounds(), placed.shape->realBounds());
}

TEST(ImageCoding, FileWithoutTheImageKeysReadsTheRectangleOnly)
{
    auto old = std::make_shared<RawImage>();
    old->setRectangle({{1, 2, 0}, {3, 4}});
    old->setRotationAngle(10);
    // The mirror and the opacity are set on purpose although RawImage does not write them: the
    // image read back must show the defaults, not these values.
    old->setFlippedVertically(true);
    old->setFraction(0.5f);
    QString error;
    const auto read = imageFromArchive(archivedImage(old), error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->rectangle(), (KRVRect{{1, 2, 0}, {3, 4}}));
    EXPECT_EQ(read->rotationAngle(), 10);
    EXPECT_FALSE(read->image());
    EXPECT_FALSE(read->flippedVertically());
    EXPECT_EQ(read->fraction(), 1.0f);
    EXPECT_TRUE(read->imagePath().isNull());
}

TEST(ImageCoding, BrokenPictureInAFileIsAnError)
{
    QString error;
    const QByteArray png = pf::pngData(halvesRaster(), error);
    const struct {
        const char* name;
        QByteArray data;
        const char* says;
    } rows[] = {
        {"garbage", QByteArray("\x89PNG\r\n\x1a\nbroken", 14), "picture"},
        {"cut short", png.left(20), "picture"},
        {"a broken PDF", QByteArray("%PDF-1.7"), "PDF"},
        {"empty", QByteArray(""), "empty"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto file = std::make_shared<RawImage>();
        // The empty row uses QByteArray(""), which is not null, so the key is written with no
        // bytes and the reader has to report it. A null array would give a file without a picture,
        // which is no error.
        file->pictureData = row.data;
        // The object returned does not matter here; a broken picture has to show in the error
        // string.
        imageFromArchive(archivedImage(file), error);
        EXPECT_TRUE(error.contains(QLatin1String(row.says))) << error.toStdString();
    }
}

TEST(ImageModel, KeyListsAndPropertyTable)
{
    // Lists compare by order as well as by content, and the order counts here: a positional
    // archive tells its values apart by their place.
    EXPECT_EQ(KRVImage::keysForStoreProperties(),
              (QStringList{"imageValue", "flippedHorizontallyValue", "flippedVerticallyValue",
                           "fraction"}));
    EXPECT_EQ(KRVImage::keysForEditProperties(),
              (QStringList{"fraction", "rotationAngle", "flippedVertically", "rectWidth",
                           "rectHeight", "naturalSize"}));
    EXPECT_EQ(KRVImage::keysForCopyProperties(), KRVRectangle::keysForCopyProperties());

    KRVImage image;
    // Each key in these lists has to be in the property table, since the lists are used to reach
    // values by name.
    for (const QStringList& keys :
         {KRVImage::keysForStoreProperties(), KRVImage::keysForEditProperties(),
          KRVRectangle::keysForStoreProperties()})
        for (const QString& key : keys)
            EXPECT_TRUE(image.propertyTable().containsKey(key)) << key.toStdString();

    // The positional archive's round trip through the store list.
    PlacedImage placed;
    placed.shape->setFlippedVerticallyValue(true);
    placed.shape->setFraction(0.75f);
    KRVImage target;
    // Carries the values over by key alone, as an archive would. The target has no section, so
    // this also shows that the setters work without one.
    for (const QString& key : KRVImage::keysForStoreProperties())
        target.setValueForKey(placed.shape->valueForKey(key), key);
    EXPECT_EQ(target.imageValue(), placed.shape->imageValue());
    EXPECT_TRUE(target.flippedVertically());
    EXPECT_EQ(target.fraction(), 0.75f);
    // The placed picture was made from a raster, so its data is TIFF, and the format comes along
    // with the data.
    EXPECT_EQ(target.valueForKey(QStringLiteral("representationName")).toString(),
              QStringLiteral("TIFF"));
    EXPECT_TRUE(target.valueForKey(QStringLiteral("naturalSize")).toBool());
}

TEST(ImageModel, CoderClassChainNamesImageAndRectangle)
{
    const KRVImage image;
    // The chain runs from the class itself up to the root, and the comparison holds it to that
    // order.
    EXPECT_EQ(image.classHierarchyForCoder(), (QStringList{"KRVImage", "KRVRectangle", "KRVShape",
                                                           "KRVScriptingObject", "NSObject"}));
}
