/*
 * Checks which of a document's current choices are stamped on a shape by setCurrentAttribute.
 * AttributeDocument makes those choices in its constructor; a test then builds a polygon, hands it
 * to the general manager and compares the shape's attributes with the document's items. The later
 * steps change a choice and stamp the same shape again, so they also show that a second call
 * replaces what the first one set.
 */
#include "HatchFixtures.h"

#include "curves/KRVVertexes.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

using hatches::HatchDocument;

namespace {

// The point count does not close the outline; the flag does, and the tests' fill and hatch results
// turn on it.
std::shared_ptr<KRVPolygon> polygonThrough(std::vector<KRVPoint> points, bool closed)
{
    auto outline = std::make_shared<KRVVertexes>();
    outline->vertexes() = std::move(points);
    outline->setIsPathClosed(closed);
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(outline);
    return polygon;
}

// A document with two layers (the second current, with its own width and dash), a current
// stroke and fill colour and a current hatch.
struct AttributeDocument : HatchDocument {
    std::shared_ptr<KRVLayerItem> plan = layer(QStringLiteral("plan"));
    std::shared_ptr<KRVLayerItem> notes = layer(QStringLiteral("notes"));
    std::shared_ptr<KRVHatchItem> hatch = addItem(QStringLiteral("current"));

    AttributeDocument()
    {
        // The layer's width 3 and dash 2 differ from the current 1 and 0 set below, so a result
        // tells which source was used.
        notes->setLineWidthItem(widths->lineWidthItemAtIndex(3));
        notes->setDashItem(dashes->dashItemAtIndex(2));
        layers->addLayerItem(plan);
        layers->addLayerItem(notes);
        layers->setCurrentLayerItemIndex(1);
        widths->setCurrentIndex(1);
        dashes->setCurrentIndex(0);
        colors->setCurrentStrokeColor(pf::Color::redColor());
        colors->setCurrentFillColor(pf::Color::blueColor());
        hatches->setCurrentIndex(0);
    }
};

} // namespace

TEST(CurrentAttributes, ALineGetsNoFillOrHatchAClosedPolygonDoes)
{
    AttributeDocument doc;
    const auto line = polygonThrough({{0, 0}, {10, 0}}, false);
    doc.general->setCurrentAttribute(*line);
    EXPECT_EQ(line->layerItem(), doc.notes);
    EXPECT_EQ(line->lineWidthItem(), doc.widths->lineWidthItemAtIndex(1));
    EXPECT_EQ(line->dashItem(), doc.dashes->dashItemAtIndex(0));
    EXPECT_EQ(line->strokeColor(), pf::Color::redColor());
    EXPECT_TRUE(KRVFillIsNil(line->fillColor()));
    EXPECT_FALSE(line->hatchItem());

    const auto square = polygonThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    doc.general->setCurrentAttribute(*square);
    EXPECT_EQ(square->fillColor(), KRVFill(pf::Color::blueColor()));
    EXPECT_EQ(square->hatchItem(), doc.hatch);

    // The square still carries blue and a hatch from the call above; stamping it again must clear
    // both, not skip them.
    doc.colors->setCurrentFillColor(std::nullopt);
    doc.hatches->setCurrentIndex(-1);
    doc.general->setCurrentAttribute(*square);
    EXPECT_TRUE(KRVFillIsNil(square->fillColor())) << "no current fill is no fill";
    EXPECT_FALSE(square->hatchItem());
}

TEST(CurrentAttributes, ByLayerTakesTheLayersWidthAndDash)
{
    AttributeDocument doc;
    // Index -1 means no width or dash is chosen, which sends the lookup to the current layer's
    // items.
    doc.widths->setCurrentIndex(-1);
    doc.dashes->setCurrentIndex(-1);
    const auto shape = polygonThrough({{0, 0}, {10, 0}}, false);
    doc.general->setCurrentAttribute(*shape);
    EXPECT_EQ(shape->lineWidthItem(), doc.widths->lineWidthItemAtIndex(3));
    EXPECT_EQ(shape->dashItem(), doc.dashes->dashItemAtIndex(2));
    // Without a shape there is no layer to ask, so the result is null.
    EXPECT_FALSE(doc.dashes->currentDashItemWithShape(nullptr));

    doc.widths->setCurrentIndex(2);
    doc.general->setCurrentAttribute(*shape);
    EXPECT_EQ(shape->lineWidthItem(), doc.widths->lineWidthItemAtIndex(2))
        << "a chosen width wins over the layer's";
}

TEST(CurrentAttributes, RegistersNoUndoAndNestsWithTheCallersPause)
{
    AttributeDocument doc;
    const auto shape = polygonThrough({{0, 0}, {10, 0}, {10, 10}}, true);
    {
        // Pauses nest: the one inside setCurrentAttribute ends first and must not switch
        // registration back on while this one lives.
        pf::UndoRegistrationPause callers(&doc.undo());
        doc.general->setCurrentAttribute(*shape);
        EXPECT_FALSE(doc.undo().isUndoRegistrationEnabled()) << "the caller's pause still holds";
    }
    EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    doc.general->setCurrentAttribute(*shape);
    EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
    // The group is closed before canUndo is asked, so a registered step would show up here.
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());

    // Without a document there is no undo manager to pause.
    lineresources::Resources loose(2, 2);
    loose.general->setCurrentAttribute(*shape);
    EXPECT_FALSE(shape->layerItem());
}
