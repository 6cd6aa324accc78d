/*
 * Tests the polygon shape through its public calls: its derived answers, attributes, undo,
 * copying, two stored forms and drawing. A polygon holds an outline list and an optional array of
 * hole lists, and the tests watch the link from a list back to its polygon as well as the points.
 * Undo tests use a polygon placed in a document section. They make a change, call stepRecorded()
 * to close the event group, and only then undo or redo. Tests that need no undo use a loose
 * polygon. The archive tests write through one helper and feed the bytes to an unarchiver, where
 * two small subclasses stand in for the polygon to forge archives or to watch the reading.
 */
#include "PolygonTestSupport.h"

#include "platform/GraphicsContext.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "resources/KRVArchiveValues.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVLineWidthItem.h"
#include "shapes/KRVDrawingOptions.h"
#include "shapes/KRVShapeCodingClasses.h"
#include "shapes/KRVStoreRecord.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <cmath>
#include <functional>
#include <limits>

using polygontest::PlacedPolygon;
using polygontest::square;
using polygontest::vertexes;

namespace {

// Gives a polygon that is in no section, for tests of answers that need no undo step. Tests that
// undo something use PlacedPolygon instead.
std::shared_ptr<KRVPolygon> loosePolygon(const std::vector<KRVPoint>& points, bool closed)
{
    auto polygon = std::make_shared<KRVPolygon>();
    polygon->setOutLine(vertexes(points, closed));
    return polygon;
}

// Encodes the shape under the key "shape", the key that the decoding calls in these tests ask for.
// The check is an EXPECT because a gtest ASSERT can't be used in a function that returns a value,
// so the data comes back even after a failure.
QByteArray polygonArchive(const std::shared_ptr<KRVShape>& shape)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::static_pointer_cast<const pf::Coding>(shape),
                          QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// Decodes what polygonArchive() wrote. Without an error pointer any archive error fails the test.
// With one the caller expects trouble and gets the message instead, which is empty if there was
// none. The result can be null, so callers test it before use.
std::shared_ptr<KRVPolygon> polygonFromArchive(const QByteArray& data, QString* error = nullptr)
{
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    auto read = unarchiver.decodeObjectOfClass<KRVPolygon>(QStringLiteral("shape"));
    if (error)
        *error = unarchiver.errorString();
    else
        EXPECT_FALSE(unarchiver.hasError()) << unarchiver.errorString().toStdString();
    return read;
}

// Writes the base keys and then whatever it is told under the polygon's class name: archives
// a reader may meet that this program does not write.
class ForgedPolygon : public KRVPolygon {
public:
    // Takes the writer that puts the keys after the base keys. It runs during encoding, not here,
    // so whatever it captures by reference must live until polygonArchive() has returned.
    explicit ForgedPolygon(std::function<void(pf::KeyedArchiver&)> write)
        : m_write(std::move(write))
    {
    }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // Calls the base of KRVPolygon, not KRVPolygon itself, so neither outline nor holes are
        // written unless the writer does it. With the polygon's own encoding the archive would
        // already hold a proper outline.
        KRVShape::encodeWithCoder(coder);
        m_write(coder);
    }

private:
    std::function<void(pf::KeyedArchiver&)> m_write;
};

// Tells whether the archive it is read from has a value for the holes.
class HoleKeyRecorder : public KRVPolygon {
public:
    void initWithCoder(pf::KeyedUnarchiver& coder) override
    {
        hadHoleKey = coder.containsValueForKey(QStringLiteral("insideLines"));
        KRVPolygon::initWithCoder(coder);
    }
    // Starts as true so that a test expecting no key fails if initWithCoder() never ran.
    bool hadHoleKey = true;
};

} // namespace

// A fresh polygon has an outline list from the start, so callers need no null check for it. The
// holes are an optional that starts without a value, which differs from an empty array.
TEST(PolygonModel, NewPolygonHasAnEmptyLinkedOutlineAndNoHoles)
{
    const auto polygon = std::make_shared<KRVPolygon>();
    ASSERT_TRUE(polygon->outLine());
    EXPECT_EQ(polygon->outLine()->count(), 0u);
    EXPECT_FALSE(polygon->outLine()->isPathClosed());
    EXPECT_EQ(polygon->outLine()->shape(), polygon);
    EXPECT_FALSE(polygon->insideLines().has_value());
    EXPECT_TRUE(polygon->editable());
    EXPECT_EQ(polygon->realBounds(), KRVRect{});
    // With no vertexes there is no path at all, rather than an empty one.
    EXPECT_FALSE(polygon->bezierPathWithRatio(1).has_value());
    EXPECT_EQ(polygon->areaOfShape(), 0);
    EXPECT_EQ(polygon->lengthOfShape(), 0);
}

// The answers come from the vertex count and the closed state alone. Two vertexes make a line even
// when closed. An area needs three and a closed path, and a hatch needs three, closed or not.
// Filling is refused only for the line, so the rows with no vertex and with one still answer true.
TEST(PolygonModel, DerivedPropertiesFollowTheOutlineNotTheFlagWord)
{
    struct Row {
        const char* name;
        std::size_t count;
        bool closed;
        bool isLine, isArea, drawsHatch, canDrawFill;
    };
    const Row rows[] = {
        {"empty", 0, false, false, false, false, true},
        {"one point", 1, true, false, false, false, true},
        {"line", 2, false, true, false, false, false},
        {"closed line", 2, true, true, false, false, false},
        {"open polyline", 3, false, false, false, true, true},
        {"closed triangle", 3, true, false, true, true, true},
    };
    const std::vector<KRVPoint> points{KRVMakePoint(0, 0), KRVMakePoint(4, 0), KRVMakePoint(4, 3)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes the first row.count points, so a count of 2 gives the line from (0, 0) to (4, 0)
        // and a count of 3 adds (4, 3).
        const auto polygon = loosePolygon({points.begin(), points.begin() + row.count}, row.closed);
        // All bits clear and all bits set must give the same answers. An answer that read any bit
        // of the word would differ in one of the two passes.
        for (const quint32 flags : {0u, 0xFFFFFFFFu}) {
            polygon->setGFlags(flags);
            EXPECT_EQ(polygon->isLine(), row.isLine);
            EXPECT_EQ(polygon->isArea(), row.isArea);
            EXPECT_EQ(polygon->drawsHatch(), row.drawsHatch);
            EXPECT_EQ(polygon->canDrawFill(), row.canDrawFill);
            EXPECT_FALSE(polygon->hasInside());
        }
    }
}

// An array without lists counts as no hole. Code that only asked whether the optional has a value
// would answer true after the first step.
TEST(PolygonModel, HasInsideNeedsAHoleNotJustAnArray)
{
    const auto polygon = loosePolygon(square(0, 0, 10), true);
    polygon->setInsideLines(KRVVertexesArray{});
    EXPECT_FALSE(polygon->hasInside());
    polygon->addInsideLine(vertexes(square(4, 4, 2)));
    EXPECT_TRUE(polygon->hasInside());
}

// Runs each setter on a polygon with two holes and checks the polygon, the outline and both holes.
// One undo must then bring all three lists back, since their inverses lie in the same event group.
TEST(PolygonAttributes, SettersReachEveryListAndEachRegistersItsOwnInverse)
{
    // The two checks are separate because the value is read once from a point list and once from
    // the polygon. isNew is also used after the undo, where it must be false, so a row needs a
    // value that differs from the default.
    struct Row {
        const char* name;
        std::function<void(KRVPolygon&)> set;
        std::function<bool(const KRVVertexes&)> isNew;
        std::function<bool(const KRVPolygon&)> polygonIsNew;
    };
    // The items are compared by pointer, so the lists must hold this very object and not an equal
    // one. The rows capture both by reference, so they are declared before the table.
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();
    const Row rows[] = {
        {"stroke colour", [](KRVPolygon& p) { p.setStrokeColor(pf::Color::redColor()); },
         [](const KRVVertexes& v) { return v.strokeColor() == pf::Color::redColor(); },
         [](const KRVPolygon& p) { return p.strokeColor() == pf::Color::redColor(); }},
        {"line width item", [&](KRVPolygon& p) { p.setLineWidthItem(width); },
         [&](const KRVVertexes& v) { return v.lineWidthItem() == width; },
         [&](const KRVPolygon& p) { return p.lineWidthItem() == width; }},
        {"dash item", [&](KRVPolygon& p) { p.setDashItem(dash); },
         [&](const KRVVertexes& v) { return v.dashItem() == dash; },
         [&](const KRVPolygon& p) { return p.dashItem() == dash; }},
        {"stroke switch", [](KRVPolygon& p) { p.setCanDrawStroke(false); },
         [](const KRVVertexes& v) { return !v.canDrawStroke(); },
         [](const KRVPolygon& p) { return !p.canDrawStroke(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlacedPolygon placed(square(0, 0, 10), true, {square(1, 1, 2), square(5, 5, 2)});
        // Taken before the setter runs, so that a setter that kept its value in the flag word as
        // well would be noticed.
        const quint32 flags = placed.shape->gFlags();
        row.set(*placed.shape);
        EXPECT_TRUE(row.polygonIsNew(*placed.shape));
        EXPECT_TRUE(row.isNew(*placed.shape->outLine()));
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_TRUE(row.isNew(*placed.shape->insideLines()->at(i))) << "hole " << i;
        EXPECT_EQ(placed.shape->gFlags(), flags) << "the flag word is not the polygon's store";

        ASSERT_TRUE(placed.stepRecorded());
        placed.undo().undo();
        EXPECT_FALSE(row.isNew(*placed.shape->outLine()));
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_FALSE(row.isNew(*placed.shape->insideLines()->at(i))) << "hole " << i;
        // Nothing may be left to undo: a list that registered in a group of its own would leave a
        // second step here.
        EXPECT_FALSE(placed.undo().canUndo());
    }
}

TEST(PolygonAttributes, BaseDrawingSwitchesAnswerThePolygonsRules)
{
    // The base's key-value table reaches the polygon's own answers.
    const auto line = loosePolygon({KRVMakePoint(0, 0), KRVMakePoint(1, 1)}, false);
    // Two vertexes make the fill and hatch false by the polygon's rule, while the stroke is false
    // only because it was switched off here. That is why the stroke can be switched on again by
    // key below.
    line->setCanDrawStroke(false);
    EXPECT_EQ(line->valueForKey(QStringLiteral("canDrawFill")), QVariant(false));
    EXPECT_EQ(line->valueForKey(QStringLiteral("drawsHatch")), QVariant(false));
    EXPECT_EQ(line->valueForKey(QStringLiteral("canDrawStroke")), QVariant(false));
    line->setValueForKey(true, QStringLiteral("canDrawStroke"));
    EXPECT_TRUE(line->outLine()->canDrawStroke());
}

// Replacing the outline clears the old list's link to the polygon and sets the new one's. Undo and
// redo have to move the links along with the list, or a list would name a polygon that no longer
// holds it.
TEST(PolygonStructure, SetOutLineMovesTheBackLinkAndIsUndoable)
{
    PlacedPolygon placed(square(0, 0, 10), true);
    // Keeps the old list so that its link can be checked after the polygon has let go of it, and
    // so that the undo can be shown to bring back the same object.
    const std::shared_ptr<KRVVertexes> old = placed.shape->outLine();
    const auto replacement = vertexes(square(20, 20, 5));
    placed.shape->setOutLine(replacement);
    EXPECT_EQ(placed.shape->outLine(), replacement);
    EXPECT_EQ(replacement->shape(), placed.shape);
    EXPECT_EQ(old->shape(), nullptr);
    // The bounds already fit the new outline although makeRealBounds() isn't called here, so the
    // setter has to renew them. The undo has to do the same below.
    shapetest::expectRectNear(placed.shape->realBounds(), 20, 20, 5, 5);

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_EQ(placed.shape->outLine(), old);
    EXPECT_EQ(old->shape(), placed.shape);
    EXPECT_EQ(replacement->shape(), nullptr);
    shapetest::expectRectNear(placed.shape->realBounds(), 0, 0, 10, 10);
    placed.undo().redo();
    EXPECT_EQ(placed.shape->outLine(), replacement);

    // The list held again, or none, is no change.
    PlacedPolygon again(square(0, 0, 10), true);
    again.shape->setOutLine(again.shape->outLine());
    // A null list is ignored, which keeps the rule that a polygon has an outline.
    again.shape->setOutLine(nullptr);
    EXPECT_FALSE(again.stepRecorded());
    EXPECT_TRUE(again.shape->outLine());
}

// Replaces the whole array of holes in one undoable step. The links of both old and new holes
// change with it, and the optional can be set to no value.
TEST(PolygonStructure, SetInsideLinesWithProcedureRelinksAndIsUndoable)
{
    auto placed = polygontest::squareWithHole();
    const std::shared_ptr<KRVVertexes> oldHole = placed.shape->insideLines()->at(0);
    const auto newHole = vertexes(square(1, 1, 1));
    placed.shape->setInsideLinesWithProcedure(KRVVertexesArray{newHole});
    EXPECT_EQ(newHole->shape(), placed.shape);
    EXPECT_EQ(oldHole->shape(), nullptr);
    // The point (5, 5) lay in the old hole, which ran from 4 to 6. The new one covers 1 to 2, so
    // the point belongs to the polygon again.
    EXPECT_TRUE(placed.shape->isContainsPoint(KRVMakePoint(5, 5)));

    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    ASSERT_TRUE(placed.shape->insideLines().has_value());
    EXPECT_EQ(*placed.shape->insideLines(), KRVVertexesArray{oldHole});
    EXPECT_EQ(oldHole->shape(), placed.shape);
    EXPECT_EQ(newHole->shape(), nullptr);

    // The lists held, in the same order, are no change.
    auto same = polygontest::squareWithHole();
    same.shape->setInsideLinesWithProcedure(same.shape->insideLines());
    EXPECT_FALSE(same.stepRecorded());

    // Setting none is a change, undone to the array.
    same.shape->setInsideLinesWithProcedure(std::nullopt);
    EXPECT_FALSE(same.shape->insideLines().has_value());
    ASSERT_TRUE(same.stepRecorded());
    same.undo().undo();
    EXPECT_TRUE(same.shape->hasInside());
}

// Adding the first hole makes the array, and neither undoing that nor removing the last hole takes
// the array away. After either step hasInside() is false while insideLines() still has a value.
TEST(PolygonStructure, AddAndRemoveHolesAreUndoableAndLeaveAnEmptyArray)
{
    PlacedPolygon placed(square(0, 0, 10), true);
    const auto hole = vertexes(square(4, 4, 2));
    placed.shape->addInsideLine(hole);
    EXPECT_EQ(hole->shape(), placed.shape);
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    ASSERT_TRUE(placed.shape->insideLines().has_value()) << "the array made stays";
    EXPECT_TRUE(placed.shape->insideLines()->empty());
    placed.undo().redo();
    EXPECT_TRUE(placed.shape->hasInside());

    // Unlike setInsideLinesWithProcedure(), a removal leaves the hole's link in place, as checked
    // below. The link of a hole alone therefore doesn't prove that the polygon still holds it.
    placed.shape->removeInsideLine(hole);
    EXPECT_FALSE(placed.shape->hasInside());
    EXPECT_TRUE(placed.shape->insideLines().has_value());
    EXPECT_EQ(hole->shape(), placed.shape) << "the removed list keeps its link for the undo";
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    EXPECT_TRUE(placed.shape->hasInside());

    // A list that is no hole is not removed and nothing is registered.
    placed.undo().removeAllActions();
    placed.shape->removeInsideLine(vertexes(square(0, 0, 1)));
    EXPECT_FALSE(placed.stepRecorded());
}

// Measures a 10 × 10 square with a 2 × 2 hole, once with the hole running against the outline and
// once with it. Area, length, hit test and path must not depend on that direction.
TEST(PolygonMeasures, HolesAreLeftOutWhicheverWayTheyRun)
{
    for (const bool holeClockwise : {false, true}) {
        SCOPED_TRACE(holeClockwise ? "hole runs clockwise" : "hole runs like the outline");
        PlacedPolygon placed(square(0, 0, 10), true, {square(4, 4, 2, holeClockwise)});
        const KRVPolygon& polygon = *placed.shape;
        // Adding signed areas would give 96 only for a hole that runs the other way, and 104 for
        // one that runs like the outline. The length does add the hole's edge: 40 + 8 = 48.
        EXPECT_DOUBLE_EQ(polygon.areaOfShape(), 100 - 4);
        EXPECT_DOUBLE_EQ(polygon.lengthOfShape(), 40 + 8);
        EXPECT_TRUE(polygon.isContainsPoint(KRVMakePoint(1, 1)));
        EXPECT_FALSE(polygon.isContainsPoint(KRVMakePoint(5, 5))) << "in the hole";
        EXPECT_FALSE(polygon.isContainsPoint(KRVMakePoint(11, 5)));

        // The drawing path fills the ring only.
        const std::optional<pf::BezierPath> path = placed.shape->bezierPathWithRatio(1);
        ASSERT_TRUE(path.has_value());
        // A ray from inside the hole crosses two edges, which is even and so not filled, whichever
        // way the rings run. Under the non-zero rule a hole running like the outline would wind to
        // 2 and be filled.
        EXPECT_EQ(path->windingRule(), pf::BezierPath::WindingRule::EvenOdd);
        EXPECT_TRUE(path->containsPoint(QPointF(1, 1)));
        EXPECT_FALSE(path->containsPoint(QPointF(5, 5)));
    }
}

TEST(PolygonMeasures, BoundsAreTheOutlinesAndThePathIsCachedUntilTheyAreMade)
{
    // The hole is larger than the outline on purpose, reaching from -5 to 25. Bounds that took in
    // the holes would show it at once.
    PlacedPolygon placed(square(0, 0, 10), true, {square(-5, -5, 30)});
    shapetest::expectRectNear(placed.shape->realBounds(), 0, 0, 10, 10);
    const auto first = placed.shape->bezierPathWithRatio(1);
    // Writes straight into the point list and so goes past the polygon's setters. After such a
    // write makeRealBounds() has to be called before bounds and path can be relied on.
    placed.shape->outLine()->vertexes()[0] = KRVMakePoint(-3, -3);
    EXPECT_EQ(placed.shape->bezierPathWithRatio(1)->bounds(), first->bounds()) << "cached";
    placed.shape->makeRealBounds();
    EXPECT_EQ(placed.shape->bezierPathWithRatio(1)->bounds().topLeft(), QPointF(-5, -5));
    // The moved vertex puts the lower corner at -3 while the far sides stay at 10, hence 13 each
    // way. The path's bounds above start at -5 because the path holds the hole too, which the real
    // bounds leave out.
    shapetest::expectRectNear(placed.shape->realBounds(), -3, -3, 13, 13);

    // A line has no area, even when closed.
    const auto line = loosePolygon({KRVMakePoint(0, 0), KRVMakePoint(3, 4)}, true);
    EXPECT_EQ(line->areaOfShape(), 0);
    // The closed line is measured there and back: 5 + 5 = 10.
    EXPECT_DOUBLE_EQ(line->lengthOfShape(), 10);
}

// Angle and length are worked out from vertexes 0 and 1. Setting either keeps vertex 0 and the
// other value, and replaces vertex 1. The start line spans (3, 4), so its length is 5 and its
// angle about 53.13 degrees.
TEST(PolygonEditKeys, AngleAndLengthOfALine)
{
    PlacedPolygon placed({KRVMakePoint(1, 1), KRVMakePoint(4, 5)}, false);
    KRVPolygon& line = *placed.shape;
    EXPECT_NEAR(line.lengthAtLine(), 5, 1e-12);
    EXPECT_NEAR(line.angleAtLine(), std::atan2(4, 3) * 180 / KRVPi, 1e-12);

    // 450 degrees points the same way as 90. With the length 5 kept, vertex 1 lands at (1, 1 + 5)
    // = (1, 6). Setting the length to 2 then keeps the direction and gives (1, 3).
    line.setAngleAtLine(450);
    shapetest::expectPointNear(line.outLine()->pointAtIndex(1), 1, 6, 1e-9);
    shapetest::expectPointNear(line.outLine()->pointAtIndex(0), 1, 1);
    line.setLengthAtLine(2);
    shapetest::expectPointNear(line.outLine()->pointAtIndex(1), 1, 3, 1e-9);

    // Values that are no finite numbers change nothing.
    line.setAngleAtLine(std::numeric_limits<double>::quiet_NaN());
    line.setLengthAtLine(std::numeric_limits<double>::infinity());
    shapetest::expectPointNear(line.outLine()->pointAtIndex(1), 1, 3, 1e-9);

    // Both changes were made in one event group, so a single undo goes back past the two to (4,
    // 5).
    ASSERT_TRUE(placed.stepRecorded());
    placed.undo().undo();
    shapetest::expectPointNear(line.outLine()->pointAtIndex(1), 4, 5);

    // Below two vertexes there is no vertex 1 to replace.
    const auto onePoint = loosePolygon({KRVMakePoint(1, 1)}, false);
    onePoint->setAngleAtLine(30);
    onePoint->setLengthAtLine(3);
    EXPECT_EQ(onePoint->outLine()->count(), 1u);
}

// A copy has to own its lists: equal points in different objects, each linked to the copy. A
// shared list would let an edit of one polygon show up in the other.
TEST(PolygonCopy, OwnsCopiesOfOutlineAndHolesAndRegistersNothing)
{
    auto placed = polygontest::squareWithHole();
    {
        // The colour is set with registration paused, so that the check after copy() sees only
        // what the copying itself registered.
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setStrokeColor(pf::Color::redColor());
    }
    const auto copy = std::dynamic_pointer_cast<KRVPolygon>(placed.shape->copy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(placed.stepRecorded());
    EXPECT_NE(copy->outLine(), placed.shape->outLine());
    EXPECT_EQ(copy->outLine()->vertexes(), placed.outlinePoints());
    EXPECT_TRUE(copy->outLine()->isPathClosed());
    EXPECT_EQ(copy->outLine()->shape(), copy);
    ASSERT_TRUE(copy->hasInside());
    EXPECT_NE(copy->insideLines()->at(0), placed.shape->insideLines()->at(0));
    EXPECT_EQ(copy->insideLines()->at(0)->vertexes(), placed.holePoints(0));
    EXPECT_EQ(copy->insideLines()->at(0)->shape(), copy);
    EXPECT_EQ(copy->insideLines()->at(0)->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(copy->realBounds(), placed.shape->realBounds());

    // No holes stays no holes.
    PlacedPolygon plain(square(0, 0, 1), true);
    const auto plainCopy = std::dynamic_pointer_cast<KRVPolygon>(plain.shape->copy());
    EXPECT_FALSE(plainCopy->insideLines().has_value());
}

// Pins the key lists as contents and order. The order of the store keys matters because the
// positional record has no names: its first value is the outline and its second the holes.
TEST(PolygonKeyLists, ListsAndPropertyTable)
{
    EXPECT_EQ(KRVPolygon::keysForStoreProperties(),
              (QStringList{"outLineValue", "insideLinesValue"}));
    EXPECT_EQ(KRVPolygon::keysForCopyProperties(), (QStringList{"outLineCopy", "insideLinesCopy"}));
    EXPECT_EQ(KRVPolygon::keysForEditProperties(), (QStringList{"angleAtLine", "lengthAtLine"}));

    auto placed = polygontest::squareWithHole();
    EXPECT_EQ(placed.shape->valueForKey(QStringLiteral("areaOfShape")).toDouble(), 96);
    EXPECT_EQ(placed.shape->valueForKey(QStringLiteral("hasInside")), QVariant(true));
    // Setting the copy keys to none leaves outline and holes.
    placed.shape->setValueForKey(QVariant(), QStringLiteral("insideLinesCopy"));
    placed.shape->setValueForKey(QVariant(), QStringLiteral("outLineCopy"));
    EXPECT_TRUE(placed.shape->hasInside());
    EXPECT_EQ(placed.outlinePoints().size(), 4u);
}

// Besides the points, a read polygon needs its links set, its attributes on each list and its
// bounds made. None of these is set by the test after decoding.
TEST(PolygonKeyedForm, RoundTripKeepsOutlineHolesAndAttributes)
{
    auto placed = polygontest::squareWithHole();
    placed.shape->setStrokeColor(pf::Color::blueColor());
    const auto read = polygonFromArchive(polygonArchive(placed.shape));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->outLine()->vertexes(), placed.outlinePoints());
    EXPECT_TRUE(read->outLine()->isPathClosed());
    EXPECT_EQ(read->outLine()->shape(), read);
    ASSERT_TRUE(read->hasInside());
    EXPECT_EQ(read->insideLines()->at(0)->vertexes(), placed.holePoints(0));
    EXPECT_EQ(read->insideLines()->at(0)->shape(), read);
    EXPECT_EQ(read->insideLines()->at(0)->strokeColor(), pf::Color::blueColor());
    EXPECT_TRUE(read->editable());
    EXPECT_TRUE(read->canDrawFill());
    shapetest::expectRectNear(read->realBounds(), 0, 0, 10, 10);
}

// Removing the last hole leaves an empty array in memory, but the archive gets no key for it. The
// difference between empty and none is thus lost on reading: the polygon comes back without an
// array.
TEST(PolygonKeyedForm, EmptiedHolesAreNotWrittenAndReadAsNone)
{
    auto placed = polygontest::squareWithHole();
    placed.shape->removeInsideLine(placed.shape->insideLines()->at(0));
    ASSERT_FALSE(placed.shape->hasInside());

    pf::CodingClasses classes;
    KRVVertexes::addCodingClasses(classes);
    // Registers the recorder under the polygon's class name, so that the decoder makes a recorder
    // from an ordinary polygon archive. This is why the test builds its own class table instead of
    // using polygonFromArchive().
    classes.add<HoleKeyRecorder>(KRVPolygon::className());
    pf::KeyedUnarchiver unarchiver(polygonArchive(placed.shape), classes);
    const auto read = unarchiver.decodeObjectOfClass<HoleKeyRecorder>(QStringLiteral("shape"));
    ASSERT_TRUE(read) << unarchiver.errorString().toStdString();
    EXPECT_FALSE(read->hadHoleKey);
    EXPECT_FALSE(read->insideLines().has_value());
    EXPECT_EQ(read->outLine()->vertexes(), placed.outlinePoints());
}

// Each row forges one kind of damage, and reading must report an error. Rows about the holes write
// a proper outline first, so that the holes are the only thing wrong.
TEST(PolygonKeyedForm, MalformedArchivesAreRefused)
{
    // Captured by reference in the rows below and encoded only inside the loop, so it has to
    // outlive the table.
    const auto line = vertexes(square(0, 0, 1));
    struct Row {
        const char* name;
        std::function<void(pf::KeyedArchiver&)> write;
    };
    const Row rows[] = {
        {"outline of another class",
         [](pf::KeyedArchiver& c) {
             c.encodeObject(QStringLiteral("text"), QStringLiteral("outsideLine"));
         }},
        {"holes that are no array",
         [&](pf::KeyedArchiver& c) {
             c.encodeObject(line, QStringLiteral("outsideLine"));
             c.encodeObject(line, QStringLiteral("insideLines"));
         }},
        {"a hole of another class",
         [&](pf::KeyedArchiver& c) {
             c.encodeObject(line, QStringLiteral("outsideLine"));
             c.encodeObject(QVariantList{QStringLiteral("text")}, QStringLiteral("insideLines"));
         }},
        {"the outline held again as a hole",
         [&](pf::KeyedArchiver& c) {
             c.encodeObject(line, QStringLiteral("outsideLine"));
             // The array holds the same list object that was written as the outline. Accepting it
             // would give one list two roles in the polygon.
             c.encodeObject(KRVVertexesArray{line}, QStringLiteral("insideLines"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        polygonFromArchive(polygonArchive(std::make_shared<ForgedPolygon>(row.write)), &error);
        EXPECT_FALSE(error.isEmpty());
    }

    // The outline is always written: an archive without it is damaged.
    QString error;
    // The writer does nothing, so the archive has the base keys only. Here the result must be null
    // as well, and the message must name the missing key.
    EXPECT_FALSE(polygonFromArchive(
        polygonArchive(std::make_shared<ForgedPolygon>([](pf::KeyedArchiver&) {})), &error));
    EXPECT_EQ(error, QStringLiteral("a polygon has no \"outsideLine\""));
}

// The positional form is a plain list of values in the order of the store keys, without names.
// Writer and reader must therefore be given the same key list.
TEST(PolygonPositionalForm, StoreRecordRoundTripsOutlineAndHoles)
{
    auto source = polygontest::squareWithHole();
    QVariantList record;
    KRVAppendStoreValues(*source.shape, KRVPolygon::keysForStoreProperties(), record);
    ASSERT_EQ(record.size(), 2);

    // The target starts with an empty, open outline and no holes, so its points, closed state and
    // hole can only have come from the record.
    PlacedPolygon target({}, false);
    qsizetype position = 0;
    QString error;
    {
        const pf::UndoRegistrationPause pause(&target.undo());
        ASSERT_TRUE(KRVReadStoreValues(*target.shape, KRVPolygon::keysForStoreProperties(), record,
                                       position, error))
            << error.toStdString();
    }
    EXPECT_EQ(target.outlinePoints(), source.outlinePoints());
    EXPECT_TRUE(target.shape->outLine()->isPathClosed());
    ASSERT_TRUE(target.shape->hasInside());
    EXPECT_EQ(target.holePoints(0), source.holePoints(0));
    EXPECT_EQ(target.shape->insideLines()->at(0)->shape(), target.shape);

    // Without holes the holes value is the not-found marker, and reading it leaves none.
    PlacedPolygon plain(square(0, 0, 1), true);
    // The values are appended, so without this clearing record[1] would still be the holes of the
    // first polygon.
    record.clear();
    KRVAppendStoreValues(*plain.shape, KRVPolygon::keysForStoreProperties(), record);
    EXPECT_TRUE(KRVArchiveIsNotFound(record[1]));
}

// A refused value must leave the polygon as it was, not half read. Each row goes to one of the two
// setters, which has to return false and fill in the message.
TEST(PolygonPositionalForm, MalformedValuesChangeNothing)
{
    auto placed = polygontest::squareWithHole();
    const KRVGeneralManager& general = *placed.general;
    // A proper stored list, used as the first hole in two rows. The damage then comes second, so a
    // setter that stored holes while still reading them would be caught with one already changed.
    const QVariantList good = placed.shape->outLineValueWithGeneral(general);
    struct Row {
        const char* name;
        QVariant outline;
        QVariant holes;
    };
    const Row rows[] = {
        {"outline no array", QStringLiteral("text"), {}},
        {"outline too short", QVariantList{QVariantList{}}, {}},
        {"holes no array", {}, 12},
        {"a hole no array", {}, QVariantList{good, 12}},
        {"a hole too short", {}, QVariantList{good, QVariantList{QVariantList{}, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        // A row is for the outline when its outline value is valid. The other rows leave it as an
        // invalid QVariant and test the holes.
        if (row.outline.isValid())
            EXPECT_FALSE(placed.shape->setOutLineValue(row.outline, general, error));
        else
            EXPECT_FALSE(placed.shape->setInsideLinesValue(row.holes, general, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(placed.outlinePoints(), square(0, 0, 10));
        ASSERT_EQ(placed.shape->insideLines()->size(), 1u);
        EXPECT_EQ(placed.holePoints(0), square(4, 4, 2));
    }

    // None is nothing to do.
    QString error;
    // An invalid QVariant counts as success and changes nothing, unlike a valid value of the wrong
    // type.
    EXPECT_TRUE(placed.shape->setOutLineValue(QVariant(), general, error));
    EXPECT_TRUE(placed.shape->setInsideLinesValue(QVariant(), general, error));
    EXPECT_TRUE(placed.shape->hasInside());
}

// Draws the same polygon at rest and while edited, and samples single pixels. At two pixels a
// millimetre the outline covers 20 to 100 and the hole 50 to 70, so pixel (30, 30) is in the ring
// and (60, 60) in the hole.
TEST(PolygonDrawing, TheRingIsFilledAndTheHandlesShowWhileEditing)
{
    // Two pixels a millimetre; pixels counted from the bottom-left corner.
    PlacedPolygon placed(square(10, 10, 40), true, {square(25, 25, 10)});
    placed.shape->setFillColor(pf::Color::redColor());
    // Selected before the first drawing, so that the white pixel near vertex 0 there shows that
    // selection alone draws no handle.
    placed.shape->outLine()->selectedIndexes().addIndex(0);
    const shapetest::SheetView view(placed.section);
    QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
    const auto draw = [&] {
        // Each drawing starts on white, or the red of the first would still be there when the
        // second is checked for a bare polygon.
        image.fill(Qt::white);
        pf::GraphicsContext::Scope scope(image);
        scope.context().concat(QTransform::fromScale(2, 2));
        placed.shape->drawInView(KRVDrawingOptions::make(placed.general.get(), &view), 1.0f);
    };
    // Image rows count from the top, so y is turned over: in the image of 120 rows, y = 18 is row
    // 120 - 1 - 18 = 101.
    const auto at = [&](int x, int y) { return image.pixelColor(x, image.height() - 1 - y); };

    draw();
    EXPECT_EQ(at(30, 30), QColor(Qt::red)) << "the ring";
    EXPECT_EQ(at(60, 60), QColor(Qt::white)) << "the hole";
    EXPECT_EQ(at(21, 18), QColor(Qt::white)) << "just below vertex 0";

    placed.shape->setShapeCondition(KRVShapeConditionEditing);
    draw();
    // Vertex 0 lies at pixel (20, 20). The sample at (21, 18) is just outside the fill but near
    // enough to be covered by the handle.
    EXPECT_NE(at(21, 18), QColor(Qt::white)) << "the selected vertex's handle";
    EXPECT_EQ(at(30, 30), QColor(Qt::white)) << "an edited polygon is drawn bare";
}
