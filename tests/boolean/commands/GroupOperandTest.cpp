#include "BooleanCommandTestSupport.h"

#include "boolean/KRVAddGLOperationCommand.h"
#include "boolean/KRVCutAndDivideOperationCommand.h"
#include "boolean/KRVExclusiveOrOperationCommand.h"
#include "boolean/KRVIntersectOperationCommand.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "boolean/KRVSubtractWithRemainOperationCommand.h"
#include "curves/KRVVertexes.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using commandtest::BeepCounter;

namespace {

using booleancommandtest::BooleanDocument;
using booleancommandtest::circleShape;
using booleancommandtest::groupShape;
using booleancommandtest::holesOf;
using booleancommandtest::placeOf;
using booleancommandtest::polygonShape;
using booleancommandtest::roads;
using booleancommandtest::ShapeList;
using booleancommandtest::squareShape;

// The members of a group, down to the innermost, as the objects they are.
ShapeList membersOf(const KRVShape& shape)
{
    ShapeList members;
    if (const auto* group = dynamic_cast<const KRVGroup*>(&shape))
        for (const auto& member : group->children()) {
            members.push_back(member);
            const auto inner = membersOf(*member);
            members.insert(members.end(), inner.begin(), inner.end());
        }
    return members;
}

struct Command {
    const char* name;
    std::function<std::unique_ptr<KRVGLCommand>()> make;
    // The area of all the results from the areas of the first operand, the second and
    // their overlap.
    std::function<double(double a, double b, double common)> area;
    bool keepsFirst;
};
const Command commands[] = {
    {"union", [] { return std::make_unique<KRVAddGLOperationCommand>(); },
     [](double a, double b, double i) { return a + b - i; }, false},
    {"subtract", [] { return std::make_unique<KRVSubtractOperationCommand>(); },
     [](double, double b, double i) { return b - i; }, false},
    {"subtract keeping the cutter",
     [] { return std::make_unique<KRVSubtractWithRemainOperationCommand>(); },
     [](double, double b, double i) { return b - i; }, true},
    {"intersect", [] { return std::make_unique<KRVIntersectOperationCommand>(); },
     [](double, double, double i) { return i; }, false},
    {"exclusive or", [] { return std::make_unique<KRVExclusiveOrOperationCommand>(); },
     [](double a, double b, double i) { return a + b - 2 * i; }, false},
    {"cut and divide", [] { return std::make_unique<KRVCutAndDivideOperationCommand>(); },
     [](double a, double b, double i) { return a + b - i; }, false},
};

// Two operands, the first selected first, with the areas they cover and share, and the shape
// whose attributes the results take.
struct Operands {
    std::shared_ptr<KRVShape> first, second, look;
    double a, b, common;
};

struct Fixture {
    const char* name;
    std::function<Operands()> make;
};
const Fixture fixtures[] = {
    // Two squares as the cutter, one inside the plate and one across its right edge.
    {"a group cutter",
     [] {
         const auto plate = squareShape(0, 0, 10, 10);
         return Operands{groupShape({squareShape(2, 2, 4, 4), squareShape(8, 2, 12, 4)}),
                         plate,
                         plate,
                         4 + 8,
                         100,
                         4 + 4};
     }},
    // A bar across two squares apart: each falls into two.
    {"a group cut",
     [] {
         const auto left = squareShape(0, 0, 10, 10);
         return Operands{squareShape(-1, 3, 31, 7),
                         groupShape({left, squareShape(20, 0, 30, 10)}),
                         left,
                         32 * 4,
                         200,
                         2 * 40};
     }},
    // Members that overlap count once; an open line among them counts for nothing.
    {"a nested group",
     [] {
         const auto inner = squareShape(0, 0, 10, 10);
         const auto open = polygonShape({{-20, 0, 0}, {20, 0, 0}, {20, -20, 0}}, false);
         const auto cutter = groupShape({groupShape({inner, squareShape(5, 5, 15, 15)}), open});
         return Operands{cutter, squareShape(-5, -5, 5, 5), nullptr, 175, 100, 25};
     }},
};

} // namespace

TEST(GroupOperand, EveryCommandTakesAGroupAsTheUnionOfItsClosedMembers)
{
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const Fixture& fixture : fixtures)
            for (const Command& command : commands) {
                SCOPED_TRACE(road);
                SCOPED_TRACE(fixture.name);
                SCOPED_TRACE(command.name);
                BooleanDocument doc(outlineEngine);
                Operands o = fixture.make();
                if (!o.look)
                    o.look = o.second;
                o.look->setStrokeColor(pf::Color(0.2, 0.4, 0.6));
                doc.place({o.first, o.second});
                const auto placeOfFirst = placeOf(*o.first), placeOfSecond = placeOf(*o.second);
                const ShapeList membersOfFirst = membersOf(*o.first),
                                membersOfSecond = membersOf(*o.second);
                BeepCounter beeps;
                doc.run(*command.make());
                EXPECT_EQ(beeps.beeps, 0);
                EXPECT_TRUE(doc.shownAlerts.empty());
                ShapeList results = doc.onLayer();
                if (command.keepsFirst) {
                    ASSERT_FALSE(results.empty());
                    EXPECT_EQ(results.front(), o.first);
                    results.erase(results.begin());
                }
                // A group that held open members stays with them.
                std::erase(results, o.first);
                std::erase(results, o.second);
                ASSERT_FALSE(results.empty());
                double area = 0;
                for (const auto& result : results) {
                    EXPECT_TRUE(dynamic_cast<const KRVPolygon*>(result.get()));
                    EXPECT_EQ(result->strokeColor(), o.look->strokeColor());
                    area += result->areaOfShape();
                }
                EXPECT_NEAR(area, command.area(o.a, o.b, o.common), tolerance);
                EXPECT_EQ(doc.selected(), results);

                // One step back: both operands as they were, every member in its place.
                doc.undo().undo();
                EXPECT_EQ(doc.onLayer(), (ShapeList{o.first, o.second}));
                EXPECT_EQ(membersOf(*o.first), membersOfFirst);
                EXPECT_EQ(membersOf(*o.second), membersOfSecond);
                EXPECT_EQ(placeOf(*o.first), placeOfFirst);
                EXPECT_EQ(placeOf(*o.second), placeOfSecond);
                EXPECT_FALSE(doc.undo().canUndo());
            }
}

TEST(GroupOperand, AGroupWithoutAClosedMemberIsRefusedWithABeep)
{
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const Command& command : commands) {
            SCOPED_TRACE(road);
            SCOPED_TRACE(command.name);
            BooleanDocument doc(outlineEngine);
            const auto lines = groupShape({polygonShape({{0, 0, 0}, {10, 10, 0}}, false),
                                           polygonShape({{0, 10, 0}, {10, 0, 0}}, false)});
            const auto square = squareShape(2, 2, 8, 8);
            doc.place({lines, square});
            BeepCounter beeps;
            doc.run(*command.make());
            EXPECT_EQ(beeps.beeps, 1);
            EXPECT_EQ(doc.onLayer(), (ShapeList{lines, square}));
            EXPECT_FALSE(doc.undo().canUndo());
            EXPECT_TRUE(doc.shownAlerts.empty());
        }
}

// Two circles of radius 5 grouped, then a plate of 100 × 50: the group selected first cuts
// the plate's holes.
TEST(GroupOperand, GroupedCirclesCutTheirHolesOutOfAPlate)
{
    for (const auto& [road, outlineEngine, tolerance] : roads) {
        SCOPED_TRACE(road);
        BooleanDocument doc(outlineEngine);
        const auto circles = groupShape({circleShape(20, 20, 10), circleShape(60, 20, 10)});
        auto plate = std::make_shared<KRVRectangle>();
        plate->setRectangle({{0, 0, 0}, {100, 50}});
        doc.place({circles, plate});
        KRVSubtractOperationCommand command;
        doc.run(command);
        const ShapeList results = doc.onLayer();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(dynamic_cast<const KRVSpline*>(results.front().get()));
        EXPECT_EQ(holesOf(*results.front()), 2u);
        // The circles' outlines are cubics, their areas 0.03 % over a true circle's.
        EXPECT_NEAR(results.front()->areaOfShape(), 5000 - 2 * M_PI * 25, 0.1);
        doc.undo().undo();
        EXPECT_EQ(doc.onLayer(), (ShapeList{circles, plate}));
    }
}

// Regression: a group's open members vanished with it. A group of a square 50 × 50 at (0, 0)
// and a line (0, 80)–(100, 80) on a layer of its own, holding a group of a small square inside
// the first and a line of its own; a square 50 × 50 at (25, 25). Every command takes the
// closed members into its results and leaves the lines in their groups as they were.
TEST(GroupOperand, MembersThatTakeNoPartStayInTheirGroupsAsTheyWere)
{
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const bool groupFirst : {true, false})
            for (const Command& command : commands) {
                SCOPED_TRACE(road);
                SCOPED_TRACE(groupFirst ? "the group selected first" : "the group selected second");
                SCOPED_TRACE(command.name);
                BooleanDocument doc(outlineEngine);
                // Members on layers of their own, which they keep grouped.
                const auto layers = doc.addLayers({"lines", "walls"});
                const auto line = polygonShape({{0, 80, 0}, {100, 80, 0}}, false);
                const auto innerLine = polygonShape({{0, 90, 0}, {60, 95, 0}}, false);
                for (const auto& open : {line, innerLine})
                    open->setStrokeColor(pf::Color(0.8, 0.1, 0.1));
                const auto wall = squareShape(0, 0, 50, 50);
                const auto inner = groupShape({squareShape(10, 10, 20, 20), innerLine});
                const auto group = groupShape({wall, line, inner});
                // As an opened drawing gives them: the names alone.
                line->setLayerName(layers[0]->layerName());
                innerLine->setLayerName(layers[0]->layerName());
                wall->setLayerName(layers[1]->layerName());
                const auto square = squareShape(25, 25, 75, 75);
                const auto first = groupFirst ? std::shared_ptr<KRVShape>(group) : square;
                const auto second = groupFirst ? std::shared_ptr<KRVShape>(square) : group;
                doc.place({first, second});
                const auto before = commandtest::storedLayer(doc);
                const auto lineBefore = storedforms::storedShape(*line, *doc.general);
                const auto innerLineBefore = storedforms::storedShape(*innerLine, *doc.general);

                doc.run(*command.make());
                const bool groupKept = groupFirst && command.keepsFirst;
                ShapeList results = doc.onLayer();
                // The sheet's shapes before the results: the group where it was, and the
                // square where it is kept.
                const ShapeList stay =
                    command.keepsFirst && !groupFirst ? ShapeList{square, group} : ShapeList{group};
                ASSERT_GT(results.size(), stay.size());
                EXPECT_EQ(ShapeList(results.begin(), results.begin() + stay.size()), stay);
                results.erase(results.begin(), results.begin() + stay.size());
                double area = 0;
                for (const auto& result : results)
                    area += result->areaOfShape();
                // Five times the size of the shapes the tolerance is for.
                EXPECT_NEAR(area, command.area(2500, 2500, 625), 5 * tolerance);
                EXPECT_EQ(doc.selected(), results);
                if (groupKept) {
                    EXPECT_EQ(group->children().size(), 3u);
                } else {
                    EXPECT_EQ(group->children(), (ShapeList{line, inner}));
                    EXPECT_EQ(inner->children(), ShapeList{innerLine});
                }
                for (const auto& [kept, stored] :
                     {std::pair{line, lineBefore}, std::pair{innerLine, innerLineBefore}}) {
                    EXPECT_EQ(kept->layerName(), layers[0]->layerName());
                    const auto difference = storedforms::firstStoredDifference(
                        stored, storedforms::storedShape(*kept, *doc.general));
                    EXPECT_FALSE(difference) << *difference;
                }
                commandtest::expectUndoAndRedoExact(doc, before, commandtest::storedLayer(doc));
            }
}
