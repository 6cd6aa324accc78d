/*
 * Checks the tool that aligns selected shapes to an edge or centre line, or spaces them out with a
 * gap. Some tests hand it a list of shapes directly; others run it on the selection, which stores
 * a list that later button and field actions work on. Rectangles that count their moves show which
 * shapes were touched, even when their position ends up the same. Gaps pass through the shared
 * command panel, so tests that show the tool's fields there clear the panel again at the end. Undo
 * groups are closed by hand between steps so that each can be undone alone.
 */
#include "MoveTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandViewController.h"
#include "commands/modify/KRVArrangeShapesCommand.h"
#include "commands/modify/KRVSortShapes.h"
#include "ui/controls/KRVRealTextField.h"

using commandtest::BeepCounter;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// A rectangle that counts the moves it is sent.
class CountingRectangle : public KRVRectangle {
public:
    void moveBySize(KRVSize delta) override
    {
        // Counted before the move is passed on, so a move by zero counts as well; a position check
        // alone would miss it.
        ++moves;
        KRVRectangle::moveBySize(delta);
    }
    int moves = 0;
};

struct ArrangeDocument : movetest::MoveDocument {
    std::shared_ptr<CountingRectangle> add(double x, double y, double width, double height)
    {
        auto shape = std::make_shared<CountingRectangle>();
        shape->setSectionItem(section);
        shape->setLayerItem(layers[0]);
        {
            // Setting the size is not recorded for undo. The inner block ends the pause before the
            // shape is added to the section.
            const pf::UndoRegistrationPause pause(&undo());
            shape->setRectangle({{x, y, 0}, {width, height}});
        }
        section->addShapes({shape});
        return shape;
    }
    // Runs the tool on the selection with no event, as from a key.
    void take(KRVArrangeShapesCommand& tool, const ShapeList& selected)
    {
        select(selected);
        tool.actionCommandWithEvent(nullptr, &moving);
        // Closes the undo group of this run, so that what a test does next is undone as a step of
        // its own.
        undo().endEventGroup();
    }
};

KRVCommandViewController& commandPanel()
{
    return KRVCommandViewController::sharedCommandViewController();
}

KRVRect boundsOf(const std::shared_ptr<CountingRectangle>& shape)
{
    return shape->realBounds();
}

// Text as the user types it: the field knows it was changed.
void typeInto(KRVRealTextField& field, const QString& text)
{
    field.setText(text);
    // Setting the text clears the field's modified mark, so the mark has to be set after it. A
    // field left unmodified distributes nothing when its editing ends.
    field.setModified(true);
}

// Compares both ends along one axis: x and width when horizontal, y and height otherwise.
void expectSpan(const KRVRect& r, double from, double to, bool horizontal)
{
    EXPECT_DOUBLE_EQ(horizontal ? r.origin.x : r.origin.y, from);
    EXPECT_DOUBLE_EQ(horizontal ? r.origin.x + r.size.width : r.origin.y + r.size.height, to);
}

TEST(ArrangeShapes, LeftEdgesMeetAndTheShapeAlreadyThereIsSentNoMove)
{
    ArrangeDocument doc;
    const auto a = doc.add(10, 0, 5, 5), b = doc.add(30, 10, 8, 5), c = doc.add(25, 20, 2, 5);
    KRVArrangeShapesCommand tool;
    tool.arrangeMatrixWithCode(KRVArrangeShapesCommand::Left, {a, b, c});
    for (const auto& shape : {a, b, c})
        EXPECT_DOUBLE_EQ(shape->realBounds().origin.x, 10);
    // The leftmost edge is at 10, where a already stands, so only b and c are moved, by -20 and
    // -15.
    EXPECT_EQ(a->moves, 0);
    EXPECT_EQ(b->moves, 1);
    EXPECT_EQ(c->moves, 1);
}

TEST(ArrangeShapes, EachCodeAlignsItsEdgeOrCentreLine)
{
    // The three shapes together cover x from 0 to 60 and y from 0 to 40, and the lines are taken
    // from that joint box. The middle is 40 / 2 = 20, not the average of the three centres, which
    // would be about 19.2. The codes are written as plain numbers so that renumbering the
    // constants shows up here.
    const struct {
        const char* name;
        long code;
        double (*line)(const KRVRect&);
        double expected;
    } rows[] = {
        {"left", 0, [](const KRVRect& r) { return r.origin.x; }, 0},
        {"top", 1, [](const KRVRect& r) { return r.origin.y + r.size.height; }, 40},
        {"center", 2, [](const KRVRect& r) { return r.origin.x + r.size.width / 2; }, 30},
        {"middle", 3, [](const KRVRect& r) { return r.origin.y + r.size.height / 2; }, 20},
        {"right", 4, [](const KRVRect& r) { return r.origin.x + r.size.width; }, 60},
        {"bottom", 5, [](const KRVRect& r) { return r.origin.y; }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ArrangeDocument doc;
        const ShapeList shapes{doc.add(0, 0, 10, 10), doc.add(50, 30, 10, 10),
                               doc.add(20, 15, 20, 5)};
        KRVArrangeShapesCommand tool;
        tool.arrangeMatrixWithCode(row.code, shapes);
        for (const auto& shape : shapes)
            EXPECT_DOUBLE_EQ(row.line(shape->realBounds()), row.expected);
    }
}

TEST(ArrangeShapes, CodesOutsideTheSixBeepAndMoveNothing)
{
    ArrangeDocument doc;
    const auto a = doc.add(0, 0, 10, 10), b = doc.add(50, 30, 10, 10);
    KRVArrangeShapesCommand tool;
    // The nearest values outside the valid codes 0 to 5, one past each end.
    for (long code : {6L, -1L}) {
        SCOPED_TRACE(code);
        BeepCounter counter;
        tool.arrangeMatrixWithCode(code, {a, b});
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_EQ(a->moves + b->moves, 0);
    }
}

// Each shape starts where the one before it ends, plus the gap. With gap 5 the middle one starts
// at 10 + 5 = 15 and ends at 35, and the last starts at 40. A gap of -2 makes neighbours overlap
// by 2.
TEST(ArrangeShapes, DistributionFollowsTheFirstShapeWithTheGap)
{
    const struct {
        const char* name;
        double gap;
        double spans[3][2];
    } rows[] = {
        {"gap 5", 5, {{0, 10}, {15, 35}, {40, 50}}},
        {"edge to edge", 0, {{0, 10}, {10, 30}, {30, 40}}},
        {"overlapping", -2, {{0, 10}, {8, 28}, {26, 36}}},
    };
    for (bool horizontal : {true, false}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (horizontal ? " across" : " upwards"));
            ArrangeDocument doc;
            // [0, 10], [50, 60] and [20, 40] along the axis.
            const auto first = horizontal ? doc.add(0, 5, 10, 1) : doc.add(5, 0, 1, 10);
            const auto last = horizontal ? doc.add(50, 0, 10, 1) : doc.add(0, 50, 1, 10);
            const auto middle = horizontal ? doc.add(20, 9, 20, 1) : doc.add(9, 20, 1, 20);
            // The shapes are passed as first, last, middle, so the tool has to order them by
            // position rather than use the order of the list.
            KRVArrangeShapesCommand tool;
            if (horizontal)
                tool.orderXCoordinateWithOffset(row.gap, {first, last, middle});
            else
                tool.orderYCoordinateWithOffset(row.gap, {first, last, middle});
            expectSpan(boundsOf(first), row.spans[0][0], row.spans[0][1], horizontal);
            expectSpan(boundsOf(middle), row.spans[1][0], row.spans[1][1], horizontal);
            expectSpan(boundsOf(last), row.spans[2][0], row.spans[2][1], horizontal);
            EXPECT_DOUBLE_EQ(horizontal ? boundsOf(middle).origin.y : boundsOf(middle).origin.x, 9)
                << "the other axis stays";
        }
    }
}

TEST(ArrangeShapes, SortsAreStableOnEqualEdges)
{
    ArrangeDocument doc;
    const auto a = doc.add(10, 0, 10, 30), b = doc.add(0, 0, 20, 30), c = doc.add(10, 5, 5, 10);
    ShapeList shapes{a, b, c};
    // Left sorts by ascending edge: b at 0 comes first, and a and c, both at 10, keep their order.
    KRVSortShapesByRealBoundsLeft(shapes);
    EXPECT_EQ(shapes, (ShapeList{b, a, c}));
    // Right and top put the largest edge first, while left and bottom put the smallest first. Here
    // c ends at 15 and goes last. Each sort starts from the result of the one before, so ties keep
    // b ahead of a.
    KRVSortShapesByRealBoundsRight(shapes);
    EXPECT_EQ(shapes, (ShapeList{b, a, c})) << "b and a end at 20";
    KRVSortShapesByRealBoundsTop(shapes);
    EXPECT_EQ(shapes, (ShapeList{b, a, c})) << "b and a end at 30";
    KRVSortShapesByRealBoundsBottom(shapes);
    EXPECT_EQ(shapes, (ShapeList{b, a, c})) << "b and a start at 0";
}

TEST(ArrangeShapes, ARunTakesTwoOrMoreSelectedShapesAndAClickReturnsToSelecting)
{
    ArrangeDocument doc;
    const auto a = doc.add(10, 0, 5, 5), b = doc.add(30, 10, 8, 5), c = doc.add(25, 20, 2, 5);
    KRVArrangeShapesCommand tool;
    // A gap left over in the panel; even a run that is refused for an empty selection has to set
    // it back to 0.
    commandPanel().setDouble(7, QStringLiteral("offsetX"));
    {
        BeepCounter counter;
        doc.take(tool, {});
        EXPECT_EQ(counter.beeps, 1);
    }
    EXPECT_EQ(commandPanel().doubleForKey(QStringLiteral("offsetX")), 0)
        << "every run resets the gaps";
    tool.arrangeMatrixAction(KRVArrangeShapesCommand::Left);
    EXPECT_EQ(a->moves + b->moves + c->moves, 0) << "no list yet";

    doc.take(tool, {a, b});
    // One selected shape keeps the list.
    doc.take(tool, {c});
    tool.arrangeMatrixAction(KRVArrangeShapesCommand::Left);
    EXPECT_DOUBLE_EQ(b->realBounds().origin.x, 10);
    EXPECT_EQ(c->moves, 0);

    // Chosen by name, the tool runs with no event and stays current for its value view.
    KRVCommandManager& commands = KRVAppDelegate::sharedAppDelegate().commandManager();
    commands.changeCurrentCommandFromName(QStringLiteral("arrangeShapes"));
    ASSERT_TRUE(commands.currentCommand());
    EXPECT_EQ(commands.currentCommand()->commandName(), QStringLiteral("arrangeShapes"));
    doc.select({a, c});
    const pf::Event click = doc.press({100, 100, 0});
    // With a mouse event the tool takes the new selection and also hands over to the select
    // command, unlike the runs without an event above.
    tool.actionCommandWithEvent(&click, &doc.moving);
    ASSERT_TRUE(commands.currentCommand());
    EXPECT_EQ(commands.currentCommand()->commandName(), QStringLiteral("select"));
    tool.arrangeMatrixAction(KRVArrangeShapesCommand::Right);
    // The list is now a and c. The rightmost edge is that of c, 25 + 2 = 27, and a moves to meet
    // it.
    EXPECT_DOUBLE_EQ(a->realBounds().origin.x + a->realBounds().size.width, 27);
    EXPECT_DOUBLE_EQ(b->realBounds().origin.x, 10) << "b is no longer in the list";
}

TEST(ArrangeShapes, ADeletedShapeIsLeftOutAndItsUndoUntouched)
{
    ArrangeDocument doc;
    const auto a = doc.add(10, 0, 5, 5), b = doc.add(30, 10, 8, 5), c = doc.add(25, 20, 2, 5);
    KRVArrangeShapesCommand tool;
    doc.take(tool, {a, b, c});
    // The shape is deleted after the list was stored, so the list still refers to it when the
    // alignment starts.
    KRVCommand::removeShapes({c});
    doc.undo().endEventGroup();
    tool.arrangeMatrixAction(KRVArrangeShapesCommand::Left);
    doc.undo().endEventGroup();
    EXPECT_DOUBLE_EQ(b->realBounds().origin.x, 10);
    EXPECT_EQ(c->moves, 0);
    EXPECT_DOUBLE_EQ(c->realBounds().origin.x, 25);

    // Each undo takes back one step, thanks to the closed groups. Had the alignment moved c while
    // it was deleted, c would have a move counted or return at another place than 25.
    doc.undo().undo(); // the alignment
    EXPECT_DOUBLE_EQ(b->realBounds().origin.x, 30);
    doc.undo().undo(); // the deletion
    EXPECT_EQ(c->moves, 0);
    EXPECT_DOUBLE_EQ(c->realBounds().origin.x, 25);

    // With one shape left, nothing happens.
    doc.take(tool, {a, b});
    // Only a is left of the stored pair. If b still counted, its right edge at 38 would pull a
    // from 10 to 33.
    KRVCommand::removeShapes({b});
    tool.arrangeMatrixAction(KRVArrangeShapesCommand::Right);
    EXPECT_DOUBLE_EQ(a->realBounds().origin.x, 10);
}

TEST(ArrangeShapes, TypedGapsDistributeOnceAndBadTextMovesNothing)
{
    ArrangeDocument doc;
    const auto a = doc.add(0, 0, 10, 1), b = doc.add(50, 0, 10, 1), c = doc.add(20, 0, 20, 1);
    auto tool = std::make_shared<KRVArrangeShapesCommand>();
    // Makes the panel show this tool's fields, without which there would be no gap field to look
    // up. The panel takes a shared pointer, hence the tool is not a plain local here.
    commandPanel().receiveCurrentCommandDidChange(tool);
    doc.take(*tool, {a, b, c});
    KRVRealTextField* field = commandPanel().fieldForKey(QStringLiteral("offsetX"));
    ASSERT_TRUE(field);

    // One text is no number and the other is too large for a double. The field must refuse to end
    // editing, and no shape may move.
    for (const char* typed : {"far", "1e999"}) {
        SCOPED_TRACE(typed);
        typeInto(*field, QString::fromLatin1(typed));
        EXPECT_FALSE(field->textShouldEndEditing());
        EXPECT_EQ(a->moves + b->moves + c->moves, 0);
    }

    // Tabbing through the field distributes nothing.
    field->setText(QStringLiteral("0"));
    EXPECT_TRUE(field->textShouldEndEditing());
    EXPECT_EQ(a->moves + b->moves + c->moves, 0);

    typeInto(*field, QStringLiteral("5"));
    EXPECT_TRUE(field->textShouldEndEditing());
    EXPECT_EQ(commandPanel().doubleForKey(QStringLiteral("offsetX")), 5);
    // The first shape ends at 10, so c starts at 15 and ends at 35, and b starts at 40.
    expectSpan(c->realBounds(), 15, 35, true);
    expectSpan(b->realBounds(), 40, 50, true);
    EXPECT_EQ(b->moves, 1);

    // The stored gap again from the button.
    tool->offsetXAction();
    // b is already in place and still gets a second move, by zero. Distribution does not skip such
    // a shape, while the left alignment tested above does.
    EXPECT_EQ(b->moves, 2);
    expectSpan(b->realBounds(), 40, 50, true);
    // Takes the tool off the shared panel, so that later tests do not find its fields there.
    commandPanel().receiveCurrentCommandDidChange(nullptr);
}

TEST(ArrangeShapes, AButtonPressedWhileAGapIsTypedEndsTheTypingAndDistributesOnce)
{
    ArrangeDocument doc;
    const auto a = doc.add(0, 0, 10, 1), b = doc.add(50, 0, 10, 1);
    auto tool = std::make_shared<KRVArrangeShapesCommand>();
    commandPanel().receiveCurrentCommandDidChange(tool);
    doc.take(*tool, {a, b});
    KRVRealTextField* field = commandPanel().fieldForKey(QStringLiteral("offsetX"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(commandPanel().currentCommandView());
    // Selecting first makes the inserted 3 replace the old text instead of joining it. Inserting
    // counts as an edit and sets the modified mark, which setting the text would not do.
    field->selectAll();
    field->insert(QStringLiteral("3"));
    ASSERT_TRUE(field->isModified());
    // The button ends the typing, and that alone could distribute, as could the button itself.
    // Exactly one move of b shows that the two do not both act. With a ending at 10 and gap 3, b
    // lands on 13 to 23.
    commandPanel().buttonAction(7);
    EXPECT_EQ(b->moves, 1);
    expectSpan(b->realBounds(), 13, 23, true);
    EXPECT_EQ(commandPanel().doubleForKey(QStringLiteral("offsetX")), 3);
    EXPECT_FALSE(field->isModified());
    commandPanel().receiveCurrentCommandDidChange(nullptr);
}

} // namespace
