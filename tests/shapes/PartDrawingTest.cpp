#include "PartTestSupport.h"

#include "../view/SnapTestSupport.h"
#include "platform/GraphicsContext.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchPart.h"
#include "shapes/KRVDrawingOptions.h"
#include "view/KRVDrawWindowController.h"

#include <gtest/gtest.h>

#include <QImage>

using parttest::definitionOf;
using parttest::PlacedPart;
using parttest::TurnedDoor;
using shapetest::expectPointNear;
using shapetest::SnapRecorder;

namespace {

// One pixel a millimetre, y up, on white.
struct PartCanvas {
    QImage image{60, 60, QImage::Format_ARGB32_Premultiplied};

    // Antialiased, as the views draw.
    void draw(KRVShape& shape, const KRVGeneralManager& general, const KRVDrawingView& view)
    {
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().setShouldAntialias(true);
        shape.drawInView(KRVDrawingOptions::make(&general, &view), 1.0f);
    }
    QColor at(int x, int y) const { return image.pixelColor(x, image.height() - 1 - y); }
};

bool isRed(const QColor& c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// A red definition of 10 × 5 placed at (20, 10), turned upright and twice as long: it covers
// x 15 to 20 and y 10 to 30.
struct RedPlacement : PlacedPart {
    RedPlacement() : PlacedPart(definitionOf({{{0, 0, 0}, {10, 5}}}), {20, 10, 0}, 90, 2, 1)
    {
        item->shapes().front()->setFillColor(pf::Color::redColor());
        item->shapes().front()->setStrokeColor(std::nullopt);
    }
};

// Red rather than white, also where a thin line only tints a pixel.
bool isReddish(const QColor& c)
{
    return c.red() - c.green() > 60 && c.red() - c.blue() > 60;
}

// Reddish pixels of the canvas within x0 ≤ x < x1, y0 ≤ y < y1 (pixels from the bottom left).
int reddishPixels(const PartCanvas& canvas, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += isReddish(canvas.at(x, y)) ? 1 : 0;
    return count;
}

// A definition of an unstroked, unfilled 10 × 10 square hatched with level red lines 2 mm
// apart, placed at (20, 20) in a document with a window. The hatch part has no line width, as
// the parts of a new drawing's hatches have none: lines true to width are then the thinnest.
struct HatchedPlacement : PlacedPart {
    KRVDrawWindowController window;
    std::shared_ptr<KRVHatchItem> hatch = KRVHatchItem::make();

    HatchedPlacement() : PlacedPart(definitionOf({{{0, 0, 0}, {10, 10}}}), {20, 20, 0})
    {
        const auto part = hatch->hatchPartAtIndex(0);
        part->setHatchDegree(0);
        part->setHatchPitch(2);
        // Through the middle of a row of pixels, so that a hairline tints one row clearly.
        part->setHatchOffset(0.5);
        part->setStrokeColor(pf::Color::redColor());
        const auto square = item->shapes().front();
        square->setStrokeColor(std::nullopt);
        square->setHatchItem(hatch);
        general->setDrawWindowController(&window);
    }
    ~HatchedPlacement() { general->setDrawWindowController(nullptr); }
};

} // namespace

TEST(PartDrawing, AHatchedShapeIsHatchedInsideThePartWhereverThePartIsDrawn)
{
    using Kind = KRVDrawingView::Kind;
    const struct {
        const char* name;
        Kind kind;
    } rows[] = {
        {"the section's sheet", Kind::Graphic},
        {"the layout sheet, true to width", Kind::Layout},
        {"PDF output and printing", Kind::PDFData},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HatchedPlacement placed;
        const shapetest::SheetView view(placed.section, false, row.kind);
        PartCanvas canvas;
        canvas.draw(*placed.part, *placed.general, view);
        EXPECT_GT(reddishPixels(canvas, 20, 20, 30, 30), 20) << "hatch lines inside the square";
        EXPECT_EQ(reddishPixels(canvas, 0, 0, 60, 19) + reddishPixels(canvas, 0, 31, 60, 60) +
                      reddishPixels(canvas, 0, 19, 19, 31) + reddishPixels(canvas, 31, 19, 60, 31),
                  0)
            << "clipped to the square";

        // A second placement of the definition beside the first is hatched as well.
        auto second = std::make_shared<KRVPart>();
        second->setSectionItem(placed.section);
        second->setPartItem(placed.item);
        second->setPosition_x(40);
        second->setPosition_y(40);
        second->makeRealBounds();
        canvas.draw(*second, *placed.general, view);
        EXPECT_GT(reddishPixels(canvas, 40, 40, 50, 50), 20);
    }
}

TEST(PartDrawing, TheDefinitionIsDrawnUnderThePlacement)
{
    RedPlacement placed;
    const shapetest::SheetView view(placed.section);
    PartCanvas canvas;
    canvas.draw(*placed.part, *placed.general, view);
    EXPECT_TRUE(isRed(canvas.at(17, 20))) << "the definition's shape reached its section";
    EXPECT_FALSE(isRed(canvas.at(12, 20)));
    EXPECT_FALSE(isRed(canvas.at(17, 33)));
    EXPECT_FALSE(placed.item->part()) << "the definition names no placement afterwards";

    placed.part->setVisible(false);
    canvas.draw(*placed.part, *placed.general, view);
    EXPECT_FALSE(isRed(canvas.at(17, 20))) << "an invisible part draws nothing";
}

TEST(PartSnapping, APointFoundComesBackInSectionCoordinates)
{
    TurnedDoor door;
    SnapRecorder mark;
    // The definition's corner (50, 20) lies at (100, 130) on the sheet.
    const KRVRect range = KRVSquareRectAroundPoint(KRVMakePoint(99, 129), 3);
    ASSERT_TRUE(door.part->snappedPointAtRect(range, KRVSnapMaskCorner, mark));
    expectPointNear(mark.snapped, 100, 130);
    EXPECT_EQ(mark.kind, KRVSnapKindCorner);
    EXPECT_FALSE(door.item->part());
    EXPECT_FALSE(door.item->snapTarget());

    EXPECT_FALSE(door.part->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(85, 90), 3),
                                               KRVSnapMaskCorner, mark));
    door.part->setIgnoreSnap(true);
    EXPECT_FALSE(door.part->snappedPointAtRect(range, KRVSnapMaskCorner, mark));
}

TEST(PartSnapping, ANestedPlacementMapsThroughBothParts)
{
    // The inner definition's corner (10, 5) is placed at (30, 0) in the outer definition,
    // which the sheet shows turned by 90 degrees at (100, 100).
    const auto inner = definitionOf({{{0, 0, 0}, {10, 5}}});
    auto nested = std::make_shared<KRVPart>();
    nested->setIsChild(true);
    nested->setPartItem(inner);
    nested->setPosition_x(20);
    nested->makeRealBounds();
    auto outer = std::make_shared<KRVPartItem>();
    outer->addShape(nested);
    PlacedPart placed(outer, {100, 100, 0}, 90);
    ASSERT_EQ(outer->realBoundsOfPartItem(), (KRVRect{{20, 0, 0}, {10, 5}}));

    // (30, 5) of the outer definition: 10 along the turned width and 5 along its height.
    SnapRecorder mark;
    ASSERT_TRUE(placed.part->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(95, 110), 2),
                                                KRVSnapMaskCorner, mark));
    expectPointNear(mark.snapped, 95, 110);
    EXPECT_FALSE(inner->part());
    EXPECT_FALSE(outer->part());
}

TEST(PartSnapping, TheViewsSnapMarkTakesThePlacedPoint)
{
    snaptest::SnapDocument document;
    TurnedDoor door;
    door.part->setSectionItem(document.section);
    door.part->setLayerItem(document.layers[0]);
    door.part->makeRealBounds();
    document.section->shapeManager()->addShape(door.part);

    const KRVPoint snapped = document.snap(KRVMakePoint(101, 129), KRVSnapMaskCorner);
    expectPointNear(snapped, 100, 130);
    EXPECT_EQ(document.mark().snappedType(), KRVSnapKindCorner);
}

TEST(PartSnapping, TheDefinitionTakesNoCrossingsAndNoHighlight)
{
    TurnedDoor door;
    EXPECT_EQ(door.item->highlightType(), 0u);
    const KRVPoint points[4] = {{0, 0, 0}, {10, 0, 0}, KRVNoPoint, {5, 0, 0}};
    const KRVPoint crossing =
        door.item->snappedObject(nullptr, nullptr, points, 0, 0.5, KRVRect{{0, 0, 0}, {1, 1}}, 1);
    EXPECT_TRUE(KRVEqualPoints(crossing, KRVNoPoint));

    // Without a placement snapping through it, a report goes nowhere.
    door.item->setSnappedPoint(KRVMakePoint(1, 2), KRVSnapKindCorner);
}

// A definition that places itself, directly or through another definition, must end: the
// definition busy with a placement is not entered again.
TEST(PartNesting, ADefinitionThatPlacesItselfEnds)
{
    for (const bool throughAnother : {false, true}) {
        SCOPED_TRACE(throughAnother ? "through another definition" : "directly");
        const auto a = definitionOf({{{0, 0, 0}, {10, 5}}});
        const auto b = definitionOf({{{0, 0, 0}, {4, 4}}});
        const auto placeIn = [](const std::shared_ptr<KRVPartItem>& owner,
                                const std::shared_ptr<KRVPartItem>& placed) {
            auto part = std::make_shared<KRVPart>();
            part->setIsChild(true);
            part->setPartItem(placed);
            owner->addShape(part);
            part->makeRealBounds();
            return part;
        };
        if (throughAnother) {
            placeIn(a, b);
            placeIn(b, a);
        } else {
            placeIn(a, a);
        }

        RedPlacement sheet;
        sheet.part->setPartItem(a);
        sheet.part->makeRealBounds();
        EXPECT_TRUE(a->hasPartItem(a));
        EXPECT_EQ(a->hasPartItem(b), throughAnother);

        const shapetest::SheetView view(sheet.section);
        PartCanvas canvas;
        canvas.draw(*sheet.part, *sheet.general, view);
        a->drawInView(KRVDrawingOptions::make(sheet.general.get(), &view), 1.0f);
        SnapRecorder mark;
        sheet.part->snappedPointAtRect(KRVSquareRectAroundPoint(KRVMakePoint(20, 10), 1),
                                       KRVSnapMaskCorner, mark);
        for (const auto& shape : a->shapes()) {
            shape->sectionItem();
            shape->layerItem();
        }
        EXPECT_FALSE(a->part());
        EXPECT_FALSE(b->part());
        // The definitions own each other through their parts: let go of the cycle.
        a->setShapes({});
        b->setShapes({});
    }
}
