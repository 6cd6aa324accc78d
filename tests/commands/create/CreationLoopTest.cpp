#include "CreationTestSupport.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/create/KRVCreateCircleByMouseCenterAndRadiusCommand.h"
#include "commands/create/KRVCreateCircleByMouseOnRectCommand.h"
#include "commands/create/KRVCreateLineByMouseCommand.h"
#include "commands/create/KRVCreateRectangleByMouseCommand.h"
#include "commands/create/KRVCreationLoop.h"
#include "platform/Alert.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLayerManager.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

using creationtest::CreationDocument;
using pf::EventType;

// Every click, move, click tool, with the class of the shape it makes.
struct ClickMoveClickTool {
    const char* name;
    std::function<std::shared_ptr<KRVCommand>()> make;
    QString shapeClass;
};

const std::vector<ClickMoveClickTool>& clickMoveClickTools()
{
    static const std::vector<ClickMoveClickTool> tools{
        {"rectangle", [] { return std::make_shared<KRVCreateRectangleByMouseCommand>(); },
         QStringLiteral("KRVRectangle")},
        {"line", [] { return std::make_shared<KRVCreateLineByMouseCommand>(); },
         QStringLiteral("KRVPolygon")},
        {"circle in a rectangle",
         [] { return std::make_shared<KRVCreateCircleByMouseOnRectCommand>(); },
         QStringLiteral("KRVCircle")},
        {"circle by centre and radius",
         [] { return std::make_shared<KRVCreateCircleByMouseCenterAndRadiusCommand>(); },
         QStringLiteral("KRVCircle")},
    };
    return tools;
}

TEST(CreationLoopTest, ClickMoveClickAddsOneFinishedShapeInOneUndoStep)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const std::shared_ptr<KRVCommand> tool = row.make();
        tool->willBecomeCurrentCommandAtView(&doc.drawing);
        std::optional<std::vector<std::shared_ptr<KRVShape>>> whileMoving;
        quint32 conditionWhileMoving = 0;
        bool undoableWhileMoving = true;
        doc.move({20, 10, 0});
        doc.during([&] {
            whileMoving = doc.drawing.creating;
            conditionWhileMoving = whileMoving ? whileMoving->front()->shapeCondition() : 0;
            undoableWhileMoving = doc.undo().isUndoRegistrationEnabled();
        });
        doc.click({20, 10, 0});
        doc.run(*tool, {0, 0, 0});

        ASSERT_TRUE(whileMoving && whileMoving->size() == 1u);
        EXPECT_EQ((*whileMoving)[0]->classNameForCoder(), row.shapeClass);
        EXPECT_EQ(conditionWhileMoving, 1u);
        EXPECT_FALSE(undoableWhileMoving);
        EXPECT_EQ((*whileMoving)[0]->shapeCondition(), 32u);
        EXPECT_FALSE(doc.drawing.creating);
        EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        const auto shapes = doc.shapes();
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0], (*whileMoving)[0]);
        EXPECT_EQ(shapes[0]->layerItem(), doc.layers[0]);
        EXPECT_EQ(doc.undoSteps(), 1);
        EXPECT_TRUE(doc.shapes().empty());
    }
}

// Regression: Return ended some tools while the view went on autoscrolling with the tool idle.
TEST(CreationLoopTest, NoWayOutLeavesTheViewAutoscrolling)
{
    const struct {
        const char* name;
        std::function<void(CreationDocument&)> end;
    } ends[] = {
        {"Return", [](CreationDocument& doc) { doc.returnKey(); }},
        {"second click",
         [](CreationDocument& doc) {
             doc.click({-5000, 0, 0});
         }},
        {"events run out", [](CreationDocument&) {}},
    };
    for (const ClickMoveClickTool& tool : clickMoveClickTools()) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(tool.name) + ", " + end.name);
            CreationDocument doc;
            const std::shared_ptr<KRVCommand> command = tool.make();
            bool autoscrolling = false;
            doc.move({-5000, 0, 0});
            pf::Event periodic;
            periodic.type = EventType::Periodic;
            pf::EventPump::shared().postEvent(periodic);
            doc.during([&] { autoscrolling = doc.drawing.periodic; });
            end.end(doc);
            doc.run(*command, {0, 0, 0});

            EXPECT_TRUE(autoscrolling);
            EXPECT_EQ(doc.drawing.autoscrolls, 1);
            EXPECT_FALSE(doc.drawing.periodic);
            EXPECT_FALSE(doc.drawing.creating);
            EXPECT_TRUE(doc.undo().isUndoRegistrationEnabled());
        }
    }
}

TEST(CreationLoopTest, AFigureWithoutSizeIsDroppedWithoutAnUndoStep)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        const std::shared_ptr<KRVCommand> tool = row.make();
        doc.click({5, 5, 0});
        doc.run(*tool, {5, 5, 0});
        EXPECT_TRUE(doc.shapes().empty());
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_TRUE(doc.drawing.everCreating);
        EXPECT_FALSE(doc.drawing.creating);
    }
}

TEST(CreationLoopTest, ALockedCurrentLayerShowsTheAlertAndCreatesNothing)
{
    for (const ClickMoveClickTool& row : clickMoveClickTools()) {
        SCOPED_TRACE(row.name);
        CreationDocument doc;
        doc.layers[0]->setIsEditable(false);
        KRVCommandManager manager;
        const std::shared_ptr<KRVCommand> tool = row.make();
        tool->setCommandTag(1);
        manager.setCurrentCommand(tool, nullptr);
        std::vector<pf::Alert> alerts;
        const pf::AlertPresenterScope presenter([&](const pf::Alert& alert) {
            alerts.push_back(alert);
            return pf::Alert::FirstButtonReturn;
        });
        doc.move({20, 10, 0});
        doc.click({20, 10, 0});
        const pf::Event press = doc.event(EventType::LeftMouseDown, {0, 0, 0});
        manager.actionCurrentCommandWithEvent(&press, &doc.drawing);

        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Current layer is unEditable!"));
        EXPECT_FALSE(doc.drawing.everCreating);
        EXPECT_TRUE(doc.shapes().empty());
    }
}

TEST(CreationLoopTest, ShiftStepsThePointOntoFifteenDegreeRaysWhereTheToolAsks)
{
    CreationDocument doc;
    KRVCreateLineByMouseCommand tool;
    // 10° from the start: Shift turns it onto the 15° ray, keeping x.
    const KRVPoint off{100, 100 * std::tan(10 * M_PI / 180), 0};
    doc.move(off, pf::ShiftKeyMask);
    doc.returnKey();
    doc.run(tool, {0, 0, 0});
    ASSERT_EQ(doc.shapes().size(), 1u);
    const auto line = std::dynamic_pointer_cast<KRVPolygon>(doc.shapes()[0]);
    ASSERT_TRUE(line);
    const KRVPoint end = line->outLine()->pointAtIndex(1);
    EXPECT_NEAR(end.x, 100, 1e-6);
    EXPECT_NEAR(end.y, 100 * std::tan(15 * M_PI / 180), 1e-6);
}

TEST(CreationLoopTest, TypedTextThatIsNoFiniteNumberIsRefused)
{
    const struct {
        const char* name;
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"plain", "12.5", 12.5},
        {"grouping commas", "1,000.25", 1000.25},
        {"negative", "-3", -3.0},
        {"empty", "", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"overflow", "1e999", std::nullopt},
        {"not a number", "nan", std::nullopt},
        {"infinity", "inf", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit field;
        field.setText(QString::fromLatin1(row.text));
        EXPECT_EQ(KRVCreationLoop::typedValue(field), row.value);
    }
}

} // namespace
