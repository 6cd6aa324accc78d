#include "CommandTestSupport.h"
#include "commands/core/KRVChangeCurrentLayerCommand.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/Alert.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

namespace {

// A view whose line rubber band ends at a point given beforehand.
class LineBandView : public commandtest::RecordingView {
public:
    using RecordingView::RecordingView;
    KRVPoint lineRubberBandFromStartPoint(KRVPoint, bool acceptSnap, bool) override
    {
        snapped = acceptSnap;
        return end;
    }
    KRVPoint end;
    bool snapped = false;
};

pf::Event measurementClick(const KRVSectionItem& section, KRVPoint inner)
{
    const NSPoint shown = section.convertPointToDisplayFromInner(inner);
    pf::Event event;
    event.type = pf::EventType::LeftMouseDown;
    event.locationInWindow = QPointF(shown.x, shown.y);
    return event;
}

TEST(Measurement, MeasuresOffsetsAndDistanceOnceAtMouseUp)
{
    commandtest::ViewDocument doc;
    LineBandView view(doc.section);
    view.end = {3, -4, 0};
    KRVMeasurementCommand tool;
    const pf::Event click = measurementClick(*doc.section, {0, 0, 0});
    tool.actionCommandWithEvent(&click, &view);
    EXPECT_TRUE(view.snapped);
    EXPECT_NEAR(tool.deltaX(), 3, 1e-9);
    EXPECT_NEAR(tool.deltaY(), 4, 1e-9);
    EXPECT_NEAR(tool.distance(), 5, 1e-9);

    tool.willBecomeCurrentCommandAtView(&view);
    EXPECT_EQ(tool.deltaX(), 0);
    EXPECT_EQ(tool.deltaY(), 0);
    EXPECT_EQ(tool.distance(), 0);
}

struct BeepCount {
    BeepCount() : previous(pf::setBeepHook([this] { ++beeps; })) {}
    ~BeepCount() { pf::setBeepHook(previous); }
    int beeps = 0;
    pf::BeepHook previous;
};

TEST(ChangeCurrentLayer, PicksTheLayerOfTheShapeAndBeepsOnLockedOrHiddenOnes)
{
    commandtest::ViewDocument doc;
    const auto layers = doc.addLayers({"second"});
    auto line = std::make_shared<KRVPolygon>();
    line->outLine()->appendPoint({0, 0, 0});
    line->outLine()->appendPoint({10, 0, 0});
    line->setLayerItem(layers[0]);
    line->setSectionItem(doc.section);
    line->makeRealBounds();
    doc.section->addShapes({line});
    KRVChangeCurrentLayerCommand tool;
    BeepCount counter;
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
