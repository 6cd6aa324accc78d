/*
 * Checks the rendering of shapes into a bitmap and the tool that replaces the selected shapes by
 * such an image. The first half calls the two rendering methods directly with a minimal view, on
 * shapes that are never added to the section, and reads sizes and pixels. The second half uses a
 * document with two layers, where the tool takes its resolution from the user defaults, puts the
 * image on the current layer and plays a sound. Sizes are given in points, so at resolution 1 a
 * point becomes one pixel.
 */
#include "TransformTestSupport.h"

#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "platform/Sound.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "resources/KRVLineUnits.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVImage.h"
#include "shapes/KRVPicture.h"
#include "shapes/KRVRectangle.h"
#include "support/UserDefaultsGuard.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The least a view has to answer for a rendering: its kind, its section and a zoom of 1, which
// leaves the pixel count to the resolution argument.
class BitmapSheet : public KRVDrawingView {
public:
    explicit BitmapSheet(std::shared_ptr<KRVSectionItem> section) : m_section(std::move(section)) {}
    Kind drawingViewKind() const override { return Kind::Graphic; }
    std::shared_ptr<KRVSectionItem> sectionItem() const override { return m_section; }
    double zoomFactor() const override { return 1.0; }

private:
    std::shared_ptr<KRVSectionItem> m_section;
};

// Filled rectangles without outline in a section at scale 1, where a display unit is a point.
struct BitmapDocument : SectionDocument {
    BitmapSheet view{section};
    KRVConvertShapesToImageCommand command;

    std::shared_ptr<KRVShape> filled(KRVRect rect, const pf::Color& fill)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setSectionItem(section);
        const pf::UndoRegistrationPause pause(&undo());
        shape->setRectangle(rect);
        // Without an outline the drawing bounds are the rectangle itself; the exact pixel sizes
        // expected below depend on that.
        shape->setStrokeColor(std::nullopt);
        shape->setFillColor(fill);
        return shape;
    }
};

// Shapes are measured in millimetres. Converting here lets the tests state sizes in points, so
// that a 72 × 36 rectangle gives 72 × 36 pixels at resolution 1.
KRVRect pointsRect(double x, double y, double width, double height)
{
    return KRVRect{{x * KRVMillimetresPerPoint, y * KRVMillimetresPerPoint, 0},
                   {width * KRVMillimetresPerPoint, height * KRVMillimetresPerPoint}};
}

} // namespace

TEST(ConvertShapesToImage, TheBitmapCoversTheDrawingBoundsAtTheResolution)
{
    BitmapDocument doc;
    const auto shape = doc.filled(pointsRect(10, 10, 72, 36), pf::Color::redColor());
    for (const unsigned long resolution : {1ul, 2ul}) {
        SCOPED_TRACE(resolution);
        const QImage bitmap = doc.command.bitmapImageRepFromShapes({shape}, resolution, &doc.view);
        ASSERT_FALSE(bitmap.isNull());
        // 72 × 36 at resolution 1, 144 × 72 at resolution 2.
        EXPECT_EQ(bitmap.width(), int(72 * resolution));
        EXPECT_EQ(bitmap.height(), int(36 * resolution));
        EXPECT_EQ(bitmap.pixelColor(bitmap.width() / 2, bitmap.height() / 2), QColor(Qt::red));
        EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::red));
    }
}

// The image made of the bitmap lies unturned in the section, as the shapes do: on a turned
// sheet the bitmap holds them at their own size, not the size of the rect covering them on
// the screen.
TEST(ConvertShapesToImage, OnATurnedSheetTheBitmapHoldsTheShapesUnturned)
{
    for (const double angle : {90.0, 30.0}) {
        SCOPED_TRACE(angle);
        BitmapDocument doc;
        doc.section->setAngle(angle);
        // The transform is set up again after the angle has changed, before anything is rendered
        // through the view.
        doc.section->setTransform();
        const auto shape = doc.filled(pointsRect(10, 10, 72, 36), pf::Color::redColor());
        const QImage bitmap = doc.command.bitmapImageRepFromShapes({shape}, 1, &doc.view);
        ASSERT_FALSE(bitmap.isNull());
        // The rect covering the shape on the screen would be 36 × 72 at 90 degrees and about 80 ×
        // 67 at 30 degrees, so neither angle could pass with it.
        EXPECT_EQ(bitmap.width(), 72);
        EXPECT_EQ(bitmap.height(), 36);
        // All four corners are probed because a shape drawn at 30 degrees would leave some of them
        // uncovered.
        for (const QPoint p : {QPoint(1, 1), QPoint(70, 1), QPoint(1, 34), QPoint(70, 34)})
            EXPECT_EQ(bitmap.pixelColor(p), QColor(Qt::red)) << p.x() << ", " << p.y();
    }
}

TEST(ConvertShapesToImage, RenderingsOverOneRectLineUp)
{
    BitmapDocument doc;
    const auto large = doc.filled(pointsRect(0, 0, 40, 20), pf::Color::redColor());
    const auto small = doc.filled(pointsRect(30, 0, 10, 10), pf::Color::blueColor());
    const KRVRect common = pointsRect(0, 0, 40, 20);
    // Both renderings use the common rect instead of the shapes' own bounds, so the 10 × 10 square
    // also gets a 40 × 20 image with the same origin.
    const QImage first = doc.command.bitmapImageRepFromShapesInRect({large}, common, 1, &doc.view);
    const QImage second = doc.command.bitmapImageRepFromShapesInRect({small}, common, 1, &doc.view);
    ASSERT_EQ(first.size(), second.size());
    // Image rows run from the top; the small square sits at the bottom right.
    EXPECT_EQ(second.pixelColor(35, 15), QColor(Qt::blue));
    // The square spans x 30 to 40 and the lowest 10 of 20 rows, which are image rows 10 to 19.
    // Column 25 lies left of it and row 5 above it, and both stay transparent.
    EXPECT_EQ(second.pixelColor(25, 15).alpha(), 0);
    EXPECT_EQ(second.pixelColor(35, 5).alpha(), 0);
}

TEST(ConvertShapesToImage, NothingToRenderGivesNoBitmap)
{
    BitmapDocument doc;
    const auto shape = doc.filled(pointsRect(0, 0, 10, 10), pf::Color::redColor());
    const auto empty = doc.filled(KRVRect{}, pf::Color::redColor());
    // No shapes, no view, a shape without extent and a resolution of 0 each give a null image.
    EXPECT_TRUE(doc.command.bitmapImageRepFromShapes({}, 1, &doc.view).isNull());
    EXPECT_TRUE(doc.command.bitmapImageRepFromShapes({shape}, 1, nullptr).isNull());
    EXPECT_TRUE(doc.command.bitmapImageRepFromShapes({empty}, 1, &doc.view).isNull());
    EXPECT_TRUE(doc.command.bitmapImageRepFromShapes({shape}, 0, &doc.view).isNull());
    // A million points each way at resolution 4 asks for 4,000,000 × 4,000,000 pixels; the failed
    // allocation has to come back as a null image.
    EXPECT_TRUE(
        doc.command
            .bitmapImageRepFromShapesInRect({shape}, pointsRect(0, 0, 1e6, 1e6), 4, &doc.view)
            .isNull())
        << "too large to allocate";
}

namespace {

// Rectangles with outline on two layers of a section at scale 1; the second layer current.
struct SnapshotDocument : transformtest::TransformDocument {
    std::shared_ptr<KRVLayerItem> upper = addLayers({"upper"})[0];
    std::vector<QString> sounds;
    // The hook writes into sounds, so it is declared after that vector: it starts later and is
    // destroyed earlier.
    pf::SoundHookScope hearing{[this](const QString& name) { sounds.push_back(name); }};

    // Index 1 is the layer added above; the base's own layer has index 0.
    SnapshotDocument() { general->layerManager()->setCurrentLayerItemIndex(1); }

    std::shared_ptr<KRVRectangle> filledOn(const std::shared_ptr<KRVLayerItem>& layer, KRVRect rect)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(rect);
        shape->setStrokeColor(std::nullopt);
        shape->setFillColor(pf::Color::redColor());
        shape->setLayerItem(layer);
        shape->setSectionItem(section);
        shape->setShapeCondition(KRVShapeConditionNormal);
        shape->makeRealBounds();
        section->addShapes({shape});
        // Clears what adding the shape recorded, so that a later undo can only concern the
        // snapshot.
        undo().removeAllActions();
        return shape;
    }
    std::vector<std::shared_ptr<KRVShape>> onLayer(const std::shared_ptr<KRVLayerItem>& layer)
    {
        const auto* shapes = section->shapeManager()->shapesAtLayerItem(layer.get());
        return shapes ? *shapes : std::vector<std::shared_ptr<KRVShape>>();
    }
    // Runs the tool on whatever is selected in pickView and then ends the event, which closes its
    // undo step.
    void snapshot()
    {
        KRVConvertShapesToImageCommand command;
        command.actionCommandWithEvent(nullptr, &pickView);
        endEvent();
    }
};

} // namespace

TEST(ConvertShapesToImage, TheSelectionBecomesOneImageOnTheCurrentLayer)
{
    for (const long times : {1L, 2L}) {
        SCOPED_TRACE(times);
        // The setting is shared by the whole process, so the guard stands before the line that
        // changes it, once per pass.
        tralm::test::UserDefaultsGuard guard;
        pf::UserDefaults::standardUserDefaults().setInteger(times,
                                                            QStringLiteral("resolutionTimes"));
        SnapshotDocument doc;
        const auto lower = doc.filledOn(doc.layers[0], pointsRect(0, 0, 36, 36));
        const auto upper = doc.filledOn(doc.upper, pointsRect(36, 0, 36, 36));
        // Taken before the snapshot, while the shapes are still there. Two 36-point squares side
        // by side cover 72 × 36 points, and the image must fill the same rectangle whatever its
        // pixel count.
        const KRVRect bounds = KRVGeneralManager::realDrawingBoundsForShapes(
            std::vector<std::shared_ptr<KRVShape>>{lower, upper});
        doc.select({lower, upper});
        doc.snapshot();
        EXPECT_TRUE(doc.onLayer(doc.layers[0]).empty());
        const auto shapes = doc.onLayer(doc.upper);
        ASSERT_EQ(shapes.size(), 1u);
        const auto image = std::dynamic_pointer_cast<KRVImage>(shapes[0]);
        ASSERT_TRUE(image && image->image());
        EXPECT_EQ(image->image()->image().size(), QSize(int(72 * times), int(36 * times)));
        transformtest::expectRect(image->rectangle(), bounds);
        EXPECT_EQ(doc.sounds, std::vector<QString>{QStringLiteral("shutter")});
        // One undo brings both shapes back, each to its own layer, although the image lay on the
        // upper one only.
        doc.undo().undo();
        EXPECT_EQ(doc.onLayer(doc.layers[0]), std::vector<std::shared_ptr<KRVShape>>{lower});
        EXPECT_EQ(doc.onLayer(doc.upper), std::vector<std::shared_ptr<KRVShape>>{upper});
    }
}

TEST(ConvertShapesToImage, NothingToSnapBeepsWithoutASound)
{
    SnapshotDocument doc;
    const auto empty = doc.filledOn(doc.layers[0], KRVRect{});
    commandtest::BeepCounter beeps;
    // The first run has nothing selected, the second a shape without extent; each beeps once,
    // which makes two.
    doc.snapshot();
    doc.select({empty});
    doc.snapshot();
    EXPECT_EQ(beeps.beeps, 2);
    EXPECT_TRUE(doc.sounds.empty());
    EXPECT_EQ(doc.onLayer(doc.layers[0]), std::vector<std::shared_ptr<KRVShape>>{empty});
    EXPECT_FALSE(doc.undo().canUndo());
}
