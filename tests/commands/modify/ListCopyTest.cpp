/*
 * Tests copying one selected shape at equal steps along a line the user picks, and copying several
 * shapes by an offset in a single undo step. The list copy tool takes copyNumber and copyTheLast
 * from the shared panel and writes the step it worked out back there as pitchX and pitchY. A test
 * therefore selects, fills the panel and sets doc.moving.end before it runs the tool; the press
 * gives the line's start and moving.end its far end. The results are read from the section's
 * shapes, where the copies follow the originals.
 */
#include "MoveTestSupport.h"
#include "boolean/KRVAddGLOperationCommand.h"
#include "boolean/KRVSubtractOperationCommand.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVListCopyByMouseCommand.h"
#include "commands/modify/KRVOffsetCopyCommand.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The panel is one object for the whole process, so what a test sets here reaches the tool without
// being passed, and lasts until it is reset.
KRVCommandViewController& panel()
{
    return KRVCommandViewController::sharedCommandViewController();
}

// The panel's values put back after each test.
struct ListCopyDocument : movetest::MoveDocument {
    // A destructor also runs when an ASSERT leaves the test early, so a failing row does not hand
    // its values to the next test.
    ~ListCopyDocument() { panel().resetValues(); }
};

TEST(ListCopy, CopiesGoAtEqualStepsAlongThePickedLine)
{
    // The picked line runs from 0 to 40 and copyNumber divides it: 4 gives a pitch of 40 / 4 = 10
    // and copies at 10, 20 and 30, and copyTheLast adds the one at 40. With copyNumber 1 the first
    // step is already the target, so nothing is copied, yet the pitch is still written as 40.
    const struct {
        const char* name;
        long copyNumber;
        long copyTheLast;
        std::vector<double> copiesAt;
        double pitch;
    } rows[] = {
        {"four steps", 4, 0, {10, 20, 30}, 10},
        {"four steps and the target", 4, 1, {10, 20, 30, 40}, 10},
        {"one step without the target", 1, 0, {}, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ListCopyDocument doc;
        const auto shape = doc.addRectangle({{0, 0, 0}, {5, 5}});
        doc.select({shape});
        panel().setInteger(row.copyNumber, QStringLiteral("copyNumber"));
        panel().setInteger(row.copyTheLast, QStringLiteral("copyTheLast"));
        doc.moving.end = {40, 0, 0};
        KRVListCopyByMouseCommand tool;
        const pf::Event press = doc.press({0, 0, 0});
        doc.run(tool, &press);

        const auto shapes = doc.section->shapes();
        // The extra one is the original at index 0; the copies come after it, nearest first.
        ASSERT_EQ(shapes.size(), row.copiesAt.size() + 1);
        for (std::size_t i = 0; i < row.copiesAt.size(); ++i)
            expectPoint(std::dynamic_pointer_cast<KRVRectangle>(shapes[i + 1])->rectangle().origin,
                        {row.copiesAt[i], 0, 0});
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("pitchX")), row.pitch);
        EXPECT_DOUBLE_EQ(panel().doubleForKey(QStringLiteral("pitchY")), 0);
        // Undo is checked where there is at least one copy to take back.
        if (!row.copiesAt.empty()) {
            doc.undo().undo();
            EXPECT_EQ(doc.section->shapes().size(), 1u) << "the copies came in one step";
        }
    }
}

// A polygon's outline and holes, each a list of points.
std::vector<std::vector<KRVPoint>> ringsOf(const KRVShape& shape)
{
    // The outline comes first and the holes after it in their own order, so the same index means
    // the same ring in a shape and its copy. A shape that is not a KRVPolygon gives an empty list.
    std::vector<std::vector<KRVPoint>> rings;
    const auto* polygon = dynamic_cast<const KRVPolygon*>(&shape);
    if (!polygon)
        return rings;
    rings.push_back(polygon->outLine()->vertexes());
    if (polygon->insideLines())
        for (const auto& hole : *polygon->insideLines())
            rings.push_back(hole->vertexes());
    return rings;
}

// Points are compared by index, so a copy must keep the order of rings and points. The move is
// signed: a height of -20 shifts towards smaller y.
void expectRingsMoved(const KRVShape& copy, const KRVShape& original, KRVSize move)
{
    const auto copied = ringsOf(copy);
    const auto rings = ringsOf(original);
    ASSERT_EQ(copied.size(), rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r) {
        ASSERT_EQ(copied[r].size(), rings[r].size());
        for (std::size_t i = 0; i < rings[r].size(); ++i)
            expectPoint(copied[r][i], {rings[r][i].x + move.width, rings[r][i].y + move.height, 0});
    }
}

// The user's steps: a union, then a subtraction whose ring with a hole is left selected, then
// three copies along two clicks. Each copy is the ring, hole and all, one more step along;
// the rest of the drawing stays, and one Undo gives the drawing back as it was.
TEST(ListCopy, CopiesOfABooleanResultFollowTheClicksAndOneUndoTakesThemBack)
{
    ListCopyDocument doc;
    KRVAddGLOperationCommand unite;
    KRVSubtractOperationCommand subtract;
    std::shared_ptr<KRVShape> ring;
    {
        // The drawing so far, one step of its own.
        doc.undo().beginUndoGrouping();
        // The two rectangles overlap from x 10 to 20 and y 8 to 15, so the union has a common area
        // to join.
        doc.select(
            {doc.addRectangle({{0, 0, 0}, {20, 15}}), doc.addRectangle({{10, 8, 0}, {20, 15}})});
        doc.undo().endUndoGrouping();
        doc.run(unite, nullptr);
        doc.undo().beginUndoGrouping();
        // The smaller rectangle spans x 65 to 80 and y 5 to 15, wholly within the outer one's 60
        // to 90 and 0 to 25. Subtracting it therefore leaves a hole instead of a notch in the
        // edge.
        const auto outer = doc.addRectangle({{60, 0, 0}, {30, 25}});
        doc.select({doc.addRectangle({{65, 5, 0}, {15, 10}}), outer});
        doc.undo().endUndoGrouping();
        doc.run(subtract, nullptr);
        const auto selected = doc.selection();
        ASSERT_EQ(selected.size(), 1u);
        ring = selected.front();
        ASSERT_EQ(ringsOf(*ring).size(), 2u) << "an outline and a hole";
    }
    const auto drawn = doc.section->shapes();
    // The points are kept beside the pointers, because a shape moved in place would still compare
    // equal by pointer.
    std::vector<std::vector<std::vector<KRVPoint>>> drawnRings;
    for (const auto& shape : drawn)
        drawnRings.push_back(ringsOf(*shape));

    panel().setInteger(3, QStringLiteral("copyNumber"));
    panel().setInteger(1, QStringLiteral("copyTheLast"));
    // The press is away from the ring, as the copies depend on the distance between the two points
    // and not on where they lie. From y 40 to -20 is -60, which three steps divide into -20 each.
    const KRVPoint first{120, 40, 0};
    doc.moving.end = {120, -20, 0};
    KRVListCopyByMouseCommand tool;
    const pf::Event press = doc.press(first);
    doc.run(tool, &press);

    const KRVSize step{0, -20};
    EXPECT_NEAR(panel().doubleForKey(QStringLiteral("pitchX")), step.width, 1e-9);
    EXPECT_NEAR(panel().doubleForKey(QStringLiteral("pitchY")), step.height, 1e-9);
    const auto shapes = doc.section->shapes();
    ASSERT_EQ(shapes.size(), drawn.size() + 3);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(shapes[i], drawn[i]);
        EXPECT_EQ(ringsOf(*shapes[i]), drawnRings[i]) << "shape " << i << " stays";
    }
    // k counts steps from 1 while the copies start at index drawn.size(), hence the - 1. For k = 3
    // the last copy is compared with the ring moved by the full -60.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        expectRingsMoved(*shapes[drawn.size() + k - 1], *ring, {k * step.width, k * step.height});
    }

    // This must take back the three copies and stop there; the union and the subtraction before it
    // are steps of their own and have to survive.
    doc.undo().undo();
    const auto undone = doc.section->shapes();
    ASSERT_EQ(undone.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(undone[i], drawn[i]);
        EXPECT_EQ(ringsOf(*undone[i]), drawnRings[i]) << "shape " << i << " where it was";
    }
}

TEST(ListCopy, RefusesAnythingButOneShapeAndACopyNumberOutOfBounds)
{
    // Each row breaks one condition and meets the other, so the beep can be put down to that one.
    // The field selected says how many of the two rectangles are selected.
    const struct {
        const char* name;
        int selected;
        long copyNumber;
    } rows[] = {
        {"two shapes selected", 2, 4},
        {"nothing selected", 0, 4},
        // Once a division by zero.
        {"a copy number of 0", 1, 0},
        {"a negative copy number", 1, -3},
        {"a copy number beyond the most copies", 1, 100000000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ListCopyDocument doc;
        const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
        const auto b = doc.addRectangle({{0, 20, 0}, {5, 5}});
        if (row.selected == 1)
            doc.select({a});
        if (row.selected == 2)
            doc.select({a, b});
        panel().setInteger(row.copyNumber, QStringLiteral("copyNumber"));
        // 7 is a marker: a run that went through with copyNumber 4 would write 40 / 4 = 10 over
        // it, so finding 7 afterwards shows that the refusal left the panel alone.
        panel().setDouble(7, QStringLiteral("pitchX"));
        doc.moving.end = {40, 0, 0};
        KRVListCopyByMouseCommand tool;
        commandtest::BeepCounter counter;
        const pf::Event press = doc.press({0, 0, 0});
        doc.run(tool, &press);
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_EQ(doc.section->shapes().size(), 2u);
        EXPECT_EQ(panel().doubleForKey(QStringLiteral("pitchX")), 7) << "the pitch stays";
    }
}

TEST(ListCopy, TheCopyNumberFieldKeepsOneToTheMostCopies)
{
    KRVListCopyByMouseCommand tool;
    QLineEdit field;
    // The tool is handed just the field, so the object name is what ties the text to copyNumber.
    field.setObjectName(QStringLiteral("copyNumber"));
    // Both ends are tried with their outer neighbours: 1 and 999 are taken, 0 and 1000 refused.
    for (const auto& [typed, taken] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"999", true}, {"0", false}, {"1000", false}, {"-1", false}}) {
        SCOPED_TRACE(typed);
        field.setText(QString::fromLatin1(typed));
        EXPECT_EQ(tool.controlTextShouldEndEditing(&field), taken);
    }
}

TEST(ListCopy, AnOffsetCopyOfThreeShapesIsOneUndoStep)
{
    movetest::MoveDocument doc;
    const auto a = doc.addRectangle({{0, 0, 0}, {5, 5}});
    const auto b = doc.addRectangle({{10, 0, 0}, {5, 5}});
    const auto c = doc.addPolygon({{0, 20, 0}, {10, 20, 0}}, false);
    KRVOffsetCopyCommand tool;
    commandtest::BeepCounter counter;
    doc.run(tool, nullptr);
    EXPECT_EQ(doc.section->shapes().size(), 3u);
    EXPECT_EQ(counter.beeps, 0) << "nothing selected: silently nothing";

    doc.select({a, b, c});
    doc.run(tool, nullptr);
    const auto shapes = doc.section->shapes();
    ASSERT_EQ(shapes.size(), 6u);
    // The copies follow the three originals in the order a, b, c, so index 4 is the copy of b. No
    // offset is set in this test, and the copy lies at b's own origin.
    expectPoint(std::dynamic_pointer_cast<KRVRectangle>(shapes[4])->rectangle().origin, {10, 0, 0});
    doc.undo().undo();
    EXPECT_EQ(doc.section->shapes().size(), 3u);
}

} // namespace
