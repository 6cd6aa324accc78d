/*
 * Tests the tool that measures a distance and the tool that makes the layer of a clicked shape
 * current. Both get a mouse press made by measurementClick through actionCommandWithEvent, and the
 * result is then read from the tool or from the layer manager.
 */
#include "CommandTestSupport.h"
#include "commands/core/KRVChangeCurrentLayerCommand.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

namespace {

pf::Event measurementClick(const KRVSectionItem& section, KRVPoint inner)
{
    // Tests give positions in the section's inner coordinates, while an event carries display
    // coordinates, so the section converts them.
    const NSPoint shown = section.convertPointToDisplayFromInner(inner);
    pf::Event event;
    event.type = pf::EventType::LeftMouseDown;
    event.locationInWindow = QPointF(shown.x, shown.y);
    return event;
}

TEST(Measurement, MeasuresOffsetsAndDistanceOnceAtMouseUp)
{
    commandtest::ViewDocument doc;
    commandtest::RubberBandView view(doc.section);
    // Set before the press, since the whole drag runs inside actionCommandWithEvent. From (0, 0)
    // to (3, -4) the offsets are 3 and 4, the second without its sign, and the distance is √(9 +
    // 16) = 5.
    view.end = {3, -4, 0};
    KRVMeasurementCommand tool;
    const pf::Event click = measurementClick(*doc.section, {0, 0, 0});
    tool.actionCommandWithEvent(&click, &view);
    EXPECT_TRUE(view.snapped);
    EXPECT_NEAR(tool.deltaX(), 3, 1e-9);
    EXPECT_NEAR(tool.deltaY(), 4, 1e-9);
    EXPECT_NEAR(tool.distance(), 5, 1e-9);

    // Choosing the tool again clears the last measurement to exact zeros.
    tool.willBecomeCurrentCommandAtView(&view);
    EXPECT_EQ(tool.deltaX(), 0);
    EXPECT_EQ(tool.deltaY(), 0);
    EXPECT_EQ(tool.distance(), 0);
}

TEST(ChangeCurrentLayer, PicksTheLayerOfTheShapeAndBeepsOnLockedOrHiddenOnes)
{
    commandtest::ViewDocument doc;
    // layers[0] is the added layer, not the one at index 0 of the layer manager.
    const auto layers = doc.addLayers({"second"});
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint({0, 0, 0});
    line->outLine()->appendPoint({10, 0, 0});
    line->setLayerItem(layers[0]);
    line->setSectionItem(doc.section);
    line->makeRealBounds();
    doc.section->addShapes({line});
    KRVChangeCurrentLayerCommand tool;
    commandtest::BeepCounter counter;
    const pf::Event onLine = measurementClick(*doc.section, {5, 0, 0});

    tool.actionCommandWithEvent(&onLine, &doc.view);
    EXPECT_EQ(doc.general->layerManager()->currentLayerItem(), layers[0]);
    EXPECT_EQ(counter.beeps, 0);

    const struct {
        const char* name;
        bool visible, editable;
    } rows[] = {{"locked", true, false}, {"hidden", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first click made layers[0] current, so without this reset a refused click could not
        // be told from a successful one.
        doc.general->layerManager()->setCurrentLayerItemIndex(0);
        layers[0]->setIsVisible(row.visible);
        layers[0]->setIsEditable(row.editable);
        const int before = counter.beeps;
        tool.actionCommandWithEvent(&onLine, &doc.view);
        EXPECT_EQ(counter.beeps, before + 1);
        EXPECT_EQ(doc.general->layerManager()->currentLayerItemIndex(), 0);
        layers[0]->setIsVisible(true);
        layers[0]->setIsEditable(true);
    }

    const pf::Event nowhere = measurementClick(*doc.section, {500, 500, 0});
    const int before = counter.beeps;
    tool.actionCommandWithEvent(&nowhere, &doc.view);
    EXPECT_EQ(counter.beeps, before + 1);
}

} // namespace
