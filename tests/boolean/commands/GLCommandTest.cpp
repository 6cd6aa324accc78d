/*
 * Runs the boolean commands on small documents and checks the shapes on the layer, their areas,
 * the selection, the undo steps, the beeps and the alerts. Tests that loop over roads repeat their
 * cases for each entry, which names an engine choice and the area tolerance that goes with it. A
 * case builds its own document, places the shapes with the cutter first, runs one command and then
 * compares. The grid value of BOSegment is static and outlives a document, so the test that sets a
 * marker there puts it back at the end.
 */
#include "BooleanCommandTestSupport.h"

#include "app/KRVAppDelegate.h"
#include "boolean/KRVAddGLOperationCommand.h"
#include "boolean/KRVBooleanOperands.h"
#include "boolean/KRVCutAndDivideOperationCommand.h"
#include "boolean/KRVExclusiveOrOperationCommand.h"
#include "boolean/KRVIntersectOperationCommand.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "boolean/KRVSubtractWithRemainOperationCommand.h"
#include "boolean/bo/BOSegment.h"
#include "curves/KRVAnchor.h"
#include "curves/KRVCurves.h"
#include "curves/KRVVertexes.h"
#include "platform/UserDefaults.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVCircle.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using commandtest::BeepCounter;
using commandtest::ViewDocument;

namespace {

using booleancommandtest::BooleanDocument;
using booleancommandtest::circleShape;
using booleancommandtest::holesOf;
using booleancommandtest::placeOf;
using booleancommandtest::polygonShape;
using booleancommandtest::roads;
using booleancommandtest::ShapeList;
using booleancommandtest::squareShape;

// Adds what the shapes report themselves. The hole test relies on areaOfShape leaving holes out,
// so that a square of 100 with a hole of 16 counts as 84.
double areaOf(const ShapeList& shapes)
{
    double sum = 0;
    for (const auto& shape : shapes)
        sum += shape->areaOfShape();
    return sum;
}

// A square that is a curve by type but straight by shape, which separates what a command does for
// splines from what it does for round outlines.
std::shared_ptr<KRVSpline> splineSquare(double x0, double y0, double x1, double y1)
{
    auto curves = std::make_shared<KRVCurves>();
    for (const KRVPoint p :
         {KRVPoint{x0, y0, 0}, KRVPoint{x0, y1, 0}, KRVPoint{x1, y1, 0}, KRVPoint{x1, y0, 0}}) {
        auto anchor = KRVAnchor::anchorWithPoint(p);
        // Both handles lie on the anchor, so every cubic between two corners runs along a straight
        // line.
        anchor->setControl1Point(p);
        anchor->setControl2Point(p);
        curves->appendAnchor(anchor);
    }
    // Closed with a smooth end, the last side is a curve segment from the last anchor to the
    // first, like the other three, and not an added line.
    curves->setIsPathClosed(true);
    curves->setIsSmoothEnd(true);
    auto shape = std::make_shared<KRVSpline>();
    shape->setOutCurve(curves);
    return shape;
}

} // namespace

TEST(GLCommand, ASelectionThatIsNotTwoClosedShapesBeepsAndChangesNothing)
{
    struct Case {
        const char* name;
        int selectedCount; // of the placed shapes, from the first
        // Makes the second shape a polyline that is not closed, so the count of two is right and
        // only the openness can cause the refusal.
        bool openSecond;
    };
    const Case cases[] = {
        {"nothing selected", 0, false},
        {"one shape", 1, false},
        {"three shapes", 3, false},
        {"an open polyline", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BooleanDocument doc;
        // All three shapes are placed in every case, and only the number selected changes. The
        // check that the layer is unchanged therefore also covers shapes that were not selected.
        const ShapeList shapes = {squareShape(0, 0, 10, 10),
                                  c.openSecond
                                      ? polygonShape({{5, 5, 0}, {15, 5, 0}, {15, 15, 0}}, false)
                                      : ShapeList::value_type(squareShape(5, 5, 15, 15)),
                                  squareShape(8, 8, 20, 20)};
        doc.place(shapes);
        doc.view.selectManager()->replaceSelectedShapes(
            ShapeList(shapes.begin(), shapes.begin() + c.selectedCount));
        // With a count of 0 the list above is empty. Clearing explicitly keeps this case
        // independent of how an empty replacement list is treated.
        if (c.selectedCount == 0)
            doc.view.selectManager()->clearSelectedShapes();
        // Made after the document is set up, so that only what happens during the run is counted.
        BeepCounter beeps;
        KRVAddGLOperationCommand command;
        doc.run(command);
        // A wrong selection is answered by one beep and no alert; the alert belongs to failures of
        // an engine.
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(doc.onLayer(), shapes);
        EXPECT_FALSE(doc.undo().canUndo());
        EXPECT_TRUE(doc.shownAlerts.empty());
    }
}

TEST(GLCommand, EachCommandReplacesItsSourcesByItsGroups)
{
    struct Case {
        const char* name;
        // A factory and not a command, because each road runs a command object of its own.
        std::function<std::unique_ptr<KRVGLCommand>()> make;
        // Each square has area 100 and they share 25. The union is 100 + 100 - 25 = 175, one
        // square without the shared corner is 75, and cutting gives both rests and the corner: 75,
        // 75, 25.
        std::vector<double> areas; // of the results in order
        bool keepsFirst;
    };
    // The first selected square is the cutter: b − a is b without the corner they share.
    const Case cases[] = {
        {"union", [] { return std::make_unique<KRVAddGLOperationCommand>(); }, {175}, false},
        {"subtract", [] { return std::make_unique<KRVSubtractOperationCommand>(); }, {75}, false},
        {"subtract keeping the cutter",
         [] { return std::make_unique<KRVSubtractWithRemainOperationCommand>(); },
         {75},
         true},
        {"intersect", [] { return std::make_unique<KRVIntersectOperationCommand>(); }, {25}, false},
        {"exclusive or",
         [] { return std::make_unique<KRVExclusiveOrOperationCommand>(); },
         {75, 75},
         false},
        {"cut and divide",
         [] { return std::make_unique<KRVCutAndDivideOperationCommand>(); },
         {75, 75, 25},
         false},
    };
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(road);
            BooleanDocument doc(outlineEngine);
            const auto a = squareShape(0, 0, 10, 10), b = squareShape(5, 5, 15, 15);
            doc.place({a, b});
            const auto command = c.make();
            doc.run(*command);
            EXPECT_TRUE(doc.shownAlerts.empty());
            ShapeList results = doc.onLayer();
            // The kept cutter must be the same object at the front of the layer. It is taken off
            // the list so that the remaining shapes line up with the expected areas.
            if (c.keepsFirst) {
                ASSERT_FALSE(results.empty());
                EXPECT_EQ(results.front(), a);
                results.erase(results.begin());
            }
            ASSERT_EQ(results.size(), c.areas.size());
            for (std::size_t i = 0; i < results.size(); ++i) {
                // Two straight-sided operands have to give polygons, not splines with straight
                // sides.
                EXPECT_TRUE(dynamic_cast<const KRVPolygon*>(results[i].get()));
                EXPECT_NEAR(results[i]->areaOfShape(), c.areas[i], tolerance);
                // The results go into the section of the document, where the sources were placed.
                EXPECT_EQ(results[i]->sectionItem(), doc.section);
            }
            // Only new shapes end up selected; a cutter that was kept has already been removed
            // from this list.
            EXPECT_EQ(doc.selected(), results);
            // The cutter of b − a lies where a lay: b keeps nothing of the shared corner.
            if (c.areas.size() >= 2) {
                // Yields false for a shape that is not a polygon, so a wrong type fails the two
                // positive checks below.
                const auto inside = [&](std::size_t i, KRVPoint p) {
                    const auto* shape = dynamic_cast<const KRVPolygon*>(results[i].get());
                    return shape && shape->isContainsPoint(p);
                };
                // The point (7, 7) lies in both squares, (12, 12) only in b and (2, 2) only in a.
                // Together they fix the order, with the rest of b first and the rest of a second,
                // which the equal areas of 75 could not show.
                EXPECT_FALSE(inside(0, {7, 7, 0}));
                EXPECT_TRUE(inside(0, {12, 12, 0}));
                EXPECT_TRUE(inside(1, {2, 2, 0}));
            }
            // One undo step brings back the sources.
            doc.undo().undo();
            // Compared by pointer: undo has to put back the original objects in their old order,
            // not equal copies.
            EXPECT_EQ(doc.onLayer(), (ShapeList{a, b}));
            EXPECT_FALSE(doc.undo().canUndo());
        }
}

TEST(GLCommand, ACutterInsideLeavesOneShapeWithAHole)
{
    struct Case {
        const char* name;
        std::shared_ptr<KRVPolygon> cutter;
        // The inner square is 4 by 4, and the triangle has |2 * 2 - 6 * 6| / 2 = 16 as well, so
        // both cases leave 84.
        double cutterArea;
    };
    const Case cases[] = {
        {"wholly inside", squareShape(2, 2, 6, 6), 16},
        // The outline and the hole share a corner.
        {"touching the outline from inside", polygonShape({{0, 0, 0}, {2, 6, 0}, {6, 2, 0}}), 16},
    };
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(road);
            BooleanDocument doc(outlineEngine);
            // The cutter is copied because the case table is shared by all roads and each document
            // should get an untouched shape.
            doc.place({c.cutter->copy(), squareShape(0, 0, 10, 10)});
            KRVSubtractOperationCommand command;
            doc.run(command);
            const ShapeList results = doc.onLayer();
            ASSERT_EQ(results.size(), 1u);
            // A hole that meets the outline at a corner still has to be a hole, not a notch in the
            // outline nor a second shape.
            EXPECT_EQ(holesOf(*results.front()), 1u);
            EXPECT_NEAR(areaOf(results), 100 - c.cutterArea, tolerance);
        }
}

// A command that would give nothing, or give back what was there, changes nothing: no source
// goes whose area does not go into the result.
TEST(GLCommand, AnEmptyResultOrACutterThatTakesNothingLeavesTheSourcesSilently)
{
    struct Case {
        const char* name;
        // a is the cutter and b the shape it is taken from, as in the order of selection.
        std::shared_ptr<KRVShape> a, b;
        std::function<std::unique_ptr<KRVGLCommand>()> make;
    };
    const auto subtract = [] { return std::make_unique<KRVSubtractOperationCommand>(); };
    const auto subtractKeeping = [] {
        return std::make_unique<KRVSubtractWithRemainOperationCommand>();
    };
    // The first case leaves nothing, since b lies wholly inside the cutter. The cutter that
    // touches an edge shares the line x = 10 from y = 2 to 8 with b but no area, so taking it away
    // would only give b back.
    const Case cases[] = {
        {"the larger shape taken from the smaller", squareShape(0, 0, 10, 10),
         squareShape(2, 2, 6, 6), subtract},
        {"disjoint shapes intersected", squareShape(0, 0, 10, 10), squareShape(20, 0, 30, 10),
         [] { return std::make_unique<KRVIntersectOperationCommand>(); }},
        {"a cutter apart", squareShape(20, 0, 30, 10), squareShape(0, 0, 10, 10), subtract},
        {"a cutter apart, kept", squareShape(20, 0, 30, 10), squareShape(0, 0, 10, 10),
         subtractKeeping},
        {"a cutter touching an edge", squareShape(10, 2, 20, 8), squareShape(0, 0, 10, 10),
         subtract},
        {"a group cutter apart",
         booleancommandtest::groupShape({squareShape(20, 0, 30, 10), circleShape(40, 0, 10)}),
         squareShape(0, 0, 10, 10), subtract},
    };
    for (const auto& [road, outlineEngine, tolerance] : roads)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(road);
            BooleanDocument doc(outlineEngine);
            // Copies again, so that a road which moved a shape could not change the input of the
            // next one.
            const auto a = c.a->copy(), b = c.b->copy();
            doc.place({a, b});
            // Recorded before the run, because a shape that was moved and moved back could differ
            // slightly although the layer still lists the same pointers.
            const auto placeOfA = placeOf(*a), placeOfB = placeOf(*b);
            BeepCounter beeps;
            doc.run(*c.make());
            EXPECT_EQ(doc.onLayer(), (ShapeList{a, b}));
            EXPECT_EQ(placeOf(*a), placeOfA);
            EXPECT_EQ(placeOf(*b), placeOfB);
            EXPECT_FALSE(doc.undo().canUndo());
            // An operation without effect is neither a wrong selection nor a failure, so it gives
            // no beep and no alert.
            EXPECT_EQ(beeps.beeps, 0);
            EXPECT_TRUE(doc.shownAlerts.empty());
        }
}

TEST(GLCommand, ResultsAreSelectedWhateverThePreference)
{
    for (bool preference : {true, false}) {
        SCOPED_TRACE(preference);
        BooleanDocument doc;
        // Both values have to give the same selection: the command selects its results itself and
        // does not follow the setting for newly created shapes.
        pf::UserDefaults::standardUserDefaults().setObject(
            preference, QStringLiteral("isSelectedOnCreateShape"));
        doc.place({squareShape(0, 0, 10, 10), squareShape(5, 5, 15, 15)});
        KRVAddGLOperationCommand command;
        doc.run(command);
        ASSERT_EQ(doc.onLayer().size(), 1u);
        EXPECT_EQ(doc.selected(), doc.onLayer());
    }
}

TEST(GLCommand, CurvedOperandsGiveSplines)
{
    for (const auto& [road, outlineEngine, tolerance] : roads) {
        SCOPED_TRACE(road);
        BooleanDocument doc(outlineEngine);
        // The circle fills the box from (0, 0) to (10, 10), so its radius is 5 and its centre (5,
        // 5) is a corner of the square. The square covers exactly one quarter of it.
        doc.place({squareShape(5, 5, 15, 15), circleShape(0, 0, 10)});
        KRVAddGLOperationCommand command;
        doc.run(command);
        const ShapeList results = doc.onLayer();
        ASSERT_EQ(results.size(), 1u);
        // One curved operand is enough to make the result a spline, even though the other one is a
        // polygon.
        EXPECT_TRUE(dynamic_cast<const KRVSpline*>(results.front().get()));
        // The circle's quarter that the square covers counts once.
        EXPECT_NEAR(results.front()->areaOfShape(), 100 + 25 * M_PI - 25 * M_PI / 4, 0.5);
    }
}

TEST(GLCommand, ARectangleEntersByItsCornersOrItsRoundedOutline)
{
    auto plain = std::make_shared<KRVRectangle>();
    plain->setRectangle({{0, 0, 0}, {10, 10}});
    plain->makeRealBounds();
    const auto corners = KRVBezierPathForGB(*plain);
    ASSERT_TRUE(corners);
    // A plain rectangle is as wide as its corners are apart; nothing is added around it.
    EXPECT_NEAR(corners->bounds().width(), 10, 1e-9);
    EXPECT_FALSE(plain->isCurved());
    auto rounded = std::make_shared<KRVRectangle>();
    rounded->setRectangle({{0, 0, 0}, {10, 10}});
    rounded->setRadiusOfX(2);
    rounded->setRadiusOfY(2);
    rounded->makeRealBounds();
    const auto outline = KRVBezierPathForGB(*rounded);
    ASSERT_TRUE(outline);
    bool curves = false;
    // One curve element is enough to show that the corner radii entered the outline.
    for (long i = 0; i < outline->elementCount(); ++i)
        curves = curves || outline->elementAtIndex(i) == pf::BezierPath::ElementType::CurveTo;
    EXPECT_TRUE(curves);
    // The point lies in the sharp corner but outside the rounded one: from the arc's centre (2, 2)
    // it is about 2.81 away, more than the radius of 2. The two paths must therefore disagree
    // about it.
    EXPECT_FALSE(corners->containsPoint({0.01, 0.01}) == outline->containsPoint({0.01, 0.01}));
}

TEST(GLCommand, AnEngineFailureShowsTheAlertAndChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        bool outlineEngine;
        std::shared_ptr<KRVShape> first;
        double scale;
    };
    // Both engines meet a coordinate that is not a number. The engine that works on a grid also
    // gets a scale of 0 and a coordinate of 1e300, neither of which leaves it a usable grid
    // position.
    const Case cases[] = {
        {"outline engine, a point that is not a number", true,
         polygonShape({{0, 0, 0}, {nan, 10, 0}, {10, 10, 0}, {10, 0, 0}}), 1},
        {"other engine, a point that is not a number", false,
         polygonShape({{0, 0, 0}, {nan, 10, 0}, {10, 10, 0}, {10, 0, 0}}), 1},
        {"other engine, a section of scale 0", false, squareShape(0, 0, 10, 10), 0},
        {"other engine, beyond what the grid holds", false, squareShape(0, 0, 1e300, 10), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BooleanDocument doc(c.outlineEngine);
        // Set before the run, because the section's scale is what the second engine takes as its
        // grid.
        doc.section->setScaleFactor(c.scale);
        const auto b = squareShape(5, 5, 15, 15);
        doc.place({c.first, b});
        const auto placeOfB = placeOf(*b);
        KRVAddGLOperationCommand command;
        doc.run(command);
        // One alert for a failed run: its title names the operation and its text gives the reason.
        ASSERT_EQ(doc.shownAlerts.size(), 1u);
        EXPECT_EQ(doc.shownAlerts.front().messageText,
                  QStringLiteral("The union could not be made."));
        EXPECT_EQ(doc.shownAlerts.front().informativeText,
                  QStringLiteral("The outlines cross in a way that could not be followed."));
        EXPECT_EQ(doc.shownAlerts.front().buttons, QStringList{QStringLiteral("OK")});
        EXPECT_EQ(doc.onLayer(), (ShapeList{c.first, b}));
        // The failure may come after work has begun, so it is not enough that b is still on the
        // layer; it must also lie exactly where it was.
        EXPECT_EQ(placeOf(*b), placeOfB);
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

TEST(GLCommand, WithoutTheEngineSettingTheOtherEngineRunsOnTheSectionsGrid)
{
    struct Case {
        const char* name;
        // Without a value the setting is missing altogether, which has to lead to the same engine
        // as an explicit NO.
        std::optional<bool> setting;
        double scale;
        bool otherEngine;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 2.5, true},
        {"NO", false, 100, true},
        {"NO, a second section of scale 1", false, 1, true},
        {"YES", true, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BooleanDocument doc(c.setting);
        doc.section->setScaleFactor(c.scale);
        // A marker that none of the cases uses as a scale. If it is still there after the run,
        // nothing wrote the grid.
        BOSegment::setGridValue(7);
        // The drawing grows with the scale: whole millimetres of paper either way.
        const double k = c.scale;
        // At scale 2.5 the squares run from 0 to 25 and from 12.5 to 37.5, and their union is 175
        // * 6.25 = 1093.75. The tolerance grows with the same square of k.
        doc.place({squareShape(0, 0, 10 * k, 10 * k), squareShape(5 * k, 5 * k, 15 * k, 15 * k)});
        KRVAddGLOperationCommand command;
        doc.run(command);
        EXPECT_TRUE(doc.shownAlerts.empty());
        // Only the other engine takes the section's scale as its grid, unrounded.
        EXPECT_EQ(BOSegment::gridValue(), c.otherEngine ? c.scale : 7);
        ASSERT_EQ(doc.onLayer().size(), 1u);
        EXPECT_NEAR(doc.onLayer().front()->areaOfShape(), 175 * k * k, 0.05 * k * k);
    }
    // The grid value is static, so without this line later tests would work on the scale of the
    // last case or on the marker.
    BOSegment::setGridValue(1);
}

TEST(GLCommand, TheOtherEngineLeavesAKeptCutterExactlyWhereItWas)
{
    struct Case {
        const char* name;
        // Shared with the case table and not copied: the checks below ask for this very object on
        // the layer.
        std::shared_ptr<KRVShape> cutter;
        bool curved;
    };
    // Coordinates that a turn there and back does not give back bit for bit.
    const Case cases[] = {
        {"polygon", squareShape(0.1, 0.3, 10.7, 10.9), false},
        {"spline", splineSquare(0.1, 0.3, 10.7, 10.9), true},
        {"circle", circleShape(0.1, 0.3, 10.6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chooses the engine that works on the section's grid, whose road turns the shapes a
        // little while it computes.
        BooleanDocument doc(false);
        const auto b = squareShape(5.3, 5.3, 15.3, 15.3);
        doc.place({c.cutter, b});
        // The exact place before the run. The comparisons with it allow no tolerance, so a turn
        // that was undone by calculation would show.
        const auto placeOfCutter = placeOf(*c.cutter), placeOfB = placeOf(*b);
        KRVSubtractWithRemainOperationCommand command;
        doc.run(command);
        const ShapeList onLayer = doc.onLayer();
        ASSERT_EQ(onLayer.size(), 2u);
        EXPECT_EQ(onLayer.front(), c.cutter);
        EXPECT_EQ(placeOf(*c.cutter), placeOfCutter);
        const std::shared_ptr<KRVShape>& rest = onLayer.back();
        // The type follows the cutter: the square spline has straight sides, and yet the rest must
        // be a spline too.
        EXPECT_EQ(dynamic_cast<const KRVSpline*>(rest.get()) != nullptr, c.curved);
        // The rest lies where b lay, without the cutter's corner.
        EXPECT_NEAR(rest->realBounds().origin.x, 5.3, 2e-3);
        // The cutter removes only the lower corner of b, up to about 10.7, so the box of the rest
        // is still the full 10 by 10 from (5.3, 5.3). The rest itself may be off by the grid,
        // hence 2e-3.
        EXPECT_NEAR(rest->realBounds().origin.y, 5.3, 2e-3);
        EXPECT_NEAR(rest->realBounds().size.width, 10, 2e-3);
        EXPECT_NEAR(rest->realBounds().size.height, 10, 2e-3);
        EXPECT_EQ(doc.selected(), ShapeList{rest});
        // One undo step: b comes back as it was, and nothing else was recorded.
        doc.undo().undo();
        // The kept cutter was never replaced, so undo only has to exchange the rest for b.
        EXPECT_EQ(doc.onLayer(), (ShapeList{c.cutter, b}));
        EXPECT_EQ(placeOf(*c.cutter), placeOfCutter);
        EXPECT_EQ(placeOf(*b), placeOfB);
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

TEST(GLCommand, TheOtherRoadsTurnIsASmallTurnAboutTheCentre)
{
    const pf::AffineTransform turn = KRVGLCommand::transformFromCenter({10, 20, 0});
    // A turn about a point leaves that point where it is; any shift here would displace every
    // result.
    const QPointF centre = turn.transformPoint({10, 20});
    EXPECT_NEAR(centre.x(), 10, 1e-12);
    EXPECT_NEAR(centre.y(), 20, 1e-12);
    // This point lies 10 to the right of the centre, at angle 0. Its direction after the turn is
    // therefore the angle of the turn itself, here converted to degrees.
    const QPointF moved = turn.transformPoint({20, 20});
    EXPECT_NEAR(std::atan2(moved.y() - 20, moved.x() - 10) * 180 / M_PI, 3.141596, 1e-9);
}
