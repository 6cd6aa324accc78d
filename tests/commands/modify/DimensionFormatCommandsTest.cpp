/*
 * Tests commands that edit how selected dimensions show their text: the decimal places of the
 * number pattern, the text's two offsets and its arrangement at the line. A DimensionDocument
 * supplies dimensions and notes whose text settings are made with undo registration paused, and
 * its run() selects shapes, fires a command and closes the undo group. The tests then read the
 * value back from the shape or its style, and several ask the undo manager whether a step was
 * left. The pattern functions are also tested alone, without a document.
 */
#include "../core/CommandTestSupport.h"
#include "annotations/KRVLeaderNote.h"
#include "annotations/KRVNumberFormatter.h"
#include "annotations/KRVStraightDimension.h"
#include "annotations/KRVStraightDimensionStyle.h"
#include "commands/modify/KRVChangeStringArrangementCommand.h"
#include "commands/modify/KRVDecreaseDecimalPlaceCommand.h"
#include "commands/modify/KRVHorizontalOffsetDimStringLargerCommand.h"
#include "commands/modify/KRVHorizontalOffsetDimStringSmallerCommand.h"
#include "commands/modify/KRVIncreaseDecimalPlaceCommand.h"
#include "commands/modify/KRVVerticalOffsetDimStringLargerCommand.h"
#include "commands/modify/KRVVerticalOffsetDimStringSmallerCommand.h"
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>

using commandtest::BeepCounter;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

struct DimensionDocument : commandtest::ViewDocument {
    // A straight dimension of its own style with the positive pattern, its text following the
    // line at the arrangement.
    std::shared_ptr<KRVStraightDimension> addDimension(const QString& pattern, int arrangement = 1)
    {
        auto dimension = std::make_shared<KRVStraightDimension>();
        auto style = std::make_shared<KRVStraightDimensionStyle>();
        // Style and dimension are linked both ways. Each dimension gets a style of its own,
        // because the pattern lives in the style: with a shared one, a step on one dimension would
        // show on the others.
        style->setDimension(dimension);
        dimension->setDimensionStyle(style);
        place(*dimension, arrangement);
        // Holds until the function returns, so that setting the pattern leaves no undo step for a
        // later canUndo() to find.
        const pf::UndoRegistrationPause pause(&undo());
        // The pattern fills the positive and the negative section with a plain zero between them:
        // "#,##0" becomes "#,##0;0;-#,##0".
        style->setNumberFormatter(KRVNumberFormatter(pattern + QStringLiteral(";0;-") + pattern));
        return dimension;
    }
    std::shared_ptr<KRVLeaderNote> addNote(int arrangement)
    {
        auto note = std::make_shared<KRVLeaderNote>();
        place(*note, arrangement);
        return note;
    }
    void place(KRVDimension& dimension, int arrangement)
    {
        dimension.setSectionItem(section);
        dimension.setLayerItem(layers[0]);
        const pf::UndoRegistrationPause pause(&undo());
        dimension.setIsFollowingLine(true);
        dimension.setStringArrangement(arrangement);
    }
    // Replaces the earlier selection and runs the command without an event. Closing the event
    // group at the end makes each run an undo step of its own; left open, the changes of a
    // following run could join the same group.
    void run(KRVCommand& command, const ShapeList& selected)
    {
        view.selectManager()->replaceSelectedShapes(selected);
        command.actionCommandWithEvent(nullptr, &view);
        undo().endEventGroup();
    }
};

// Reads the positive section of the format through the dimension's style, which is dereferenced
// unchecked, so the dimension must already have one.
QString patternOf(const KRVDimension& dimension)
{
    return dimension.styleAs<KRVDimensionStyle>()->numberFormatter()->positiveFormat();
}

TEST(DimensionFormatCommands, DecimalStepsOfPatterns)
{
    // A step up appends a zero to the decimals, or a point and a zero where there are none:
    // "#,##0mm" becomes "#,##0.0mm", the unit staying behind. A step down removes one decimal and
    // drops the point with the last of them, so "#,##0.0" becomes "#,##0". Patterns without a
    // digit, the empty one included, come back unchanged.
    const struct {
        const char* pattern;
        const char* increased;
        const char* decreased;
    } rows[] = {
        {"#,##0", "#,##0.0", "#,##0"},          {"#,##0.0", "#,##0.00", "#,##0"},
        {"#,##0.00", "#,##0.000", "#,##0.0"},   {"#,##0mm", "#,##0.0mm", "#,##0mm"},
        {"#,##0.0mm", "#,##0.00mm", "#,##0mm"}, {"0.00", "0.000", "0.0"},
        {"no digit", "no digit", "no digit"},   {"", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        KRVNumberFormatter formatter;
        formatter.setPositiveFormat(QString::fromUtf8(row.pattern));
        EXPECT_EQ(KRVIncreaseDecimalPlaceCommand::increaseDecimalFromFormatter(formatter),
                  QString::fromUtf8(row.increased));
        EXPECT_EQ(KRVDecreaseDecimalPlaceCommand::decreaseDecimalFromFormatter(formatter),
                  QString::fromUtf8(row.decreased));
    }
    // The index is that of the last digit place before the unit: in "#,##0mm" the 0 stands at 4.
    // Without a digit the result is -1.
    EXPECT_EQ(KRVDecimalPlaceCommand::indexOfNumber(QStringLiteral("#,##0mm")), 4);
    EXPECT_EQ(KRVDecimalPlaceCommand::indexOfNumber(QStringLiteral("mm")), -1);
}

TEST(DimensionFormatCommands, EachSelectedDimensionStepsOnceAndNotesArePassedOver)
{
    DimensionDocument doc;
    const auto first = doc.addDimension(QStringLiteral("#,##0"));
    const auto second = doc.addDimension(QStringLiteral("#,##0.0"));
    const auto note = doc.addNote(1);
    KRVIncreaseDecimalPlaceCommand increase;
    // The note stands between the two dimensions, so a command that stopped at the first shape it
    // can't step would leave the second unchanged.
    doc.run(increase, {first, note, second});
    EXPECT_EQ(patternOf(*first), QStringLiteral("#,##0.0"));
    EXPECT_EQ(patternOf(*second), QStringLiteral("#,##0.00"));
    doc.undo().undo();
    EXPECT_FALSE(doc.undo().canUndo()) << "one step";
    EXPECT_EQ(patternOf(*first), QStringLiteral("#,##0"));
    EXPECT_EQ(patternOf(*second), QStringLiteral("#,##0.0"));

    KRVDecreaseDecimalPlaceCommand decrease;
    // The undo left the second dimension at one decimal. The first run takes it to "#,##0"; the
    // next finds no decimal to remove and keeps the pattern.
    doc.run(decrease, {second});
    doc.run(decrease, {second});
    EXPECT_EQ(patternOf(*second), QStringLiteral("#,##0"));
}

TEST(DimensionFormatCommands, TextOffsetsStepOnlyWhereTheyShow)
{
    KRVVerticalOffsetDimStringLargerCommand verticalLarger;
    KRVVerticalOffsetDimStringSmallerCommand verticalSmaller;
    KRVHorizontalOffsetDimStringLargerCommand horizontalLarger;
    KRVHorizontalOffsetDimStringSmallerCommand horizontalSmaller;
    // A step is 0.5. The vertical offset moves at arrangements 1 and 7 but not at 4, 5 or 6, and
    // the horizontal one at 1 and 3 but not at 5 or 8, while a note steps horizontally even at 2.
    // A step down that would pass zero is not taken at all: 0.5 goes to 0.0, but 0.3 stays 0.3
    // instead of being clamped.
    const struct {
        const char* name;
        KRVCommand& command;
        bool vertical;
        int arrangement;
        bool note;
        double start;
        double expected;
    } rows[] = {
        {"vertical larger below the line", verticalLarger, true, 1, false, 1.0, 1.5},
        {"vertical larger on the line", verticalLarger, true, 5, false, 1.0, 1.0},
        {"vertical larger at the line's end", verticalLarger, true, 4, false, 1.0, 1.0},
        {"vertical smaller at 0.5", verticalSmaller, true, 7, false, 0.5, 0.0},
        {"vertical smaller at 0.3", verticalSmaller, true, 7, false, 0.3, 0.3},
        {"vertical smaller on the line", verticalSmaller, true, 6, false, 1.0, 1.0},
        {"horizontal larger at an end", horizontalLarger, false, 3, false, 0.0, 0.5},
        {"horizontal larger in the middle", horizontalLarger, false, 8, false, 0.0, 0.0},
        {"horizontal larger on a note's middle", horizontalLarger, false, 2, true, 0.0, 0.5},
        {"horizontal smaller at 0.5", horizontalSmaller, false, 1, false, 0.5, 0.0},
        {"horizontal smaller at 0.3", horizontalSmaller, false, 1, false, 0.3, 0.3},
        {"horizontal smaller in the middle", horizontalSmaller, false, 5, false, 1.0, 1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The document is new for each row while the command objects are shared, so a command must
        // carry nothing over from one row to the next.
        DimensionDocument doc;
        std::shared_ptr<KRVDimension> dimension;
        if (row.note)
            dimension = doc.addNote(row.arrangement);
        else
            dimension = doc.addDimension(QStringLiteral("0"), row.arrangement);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            // Both offsets start at the same value, which lets the check of the kept one catch a
            // command that moves the wrong offset or both.
            dimension->setStrSpaceHeight(row.start);
            dimension->setStrSpaceWidth(row.start);
        }
        // Empties the undo stack so that canUndo() below answers for the command alone.
        doc.undo().removeAllActions();
        doc.run(row.command, {dimension});
        const double moved =
            row.vertical ? dimension->strSpaceHeight() : dimension->strSpaceWidth();
        const double kept = row.vertical ? dimension->strSpaceWidth() : dimension->strSpaceHeight();
        EXPECT_FLOAT_EQ(moved, row.expected);
        EXPECT_FLOAT_EQ(kept, row.start);
        // An exact comparison is enough here, as both numbers are literals from the table. A
        // refused step must not leave an empty undo step behind.
        EXPECT_EQ(doc.undo().canUndo(), row.expected != row.start);
    }
}

TEST(DimensionFormatCommands, ArrangementWalksTheNinePlaces)
{
    DimensionDocument doc;
    KRVChangeStringArrangementCommand change;
    // The places run from 1 to 9 and wrap, so 9 goes to 1. Values outside that range, such as 0
    // and 12, also restart at 1.
    const struct {
        int from;
        int to;
    } rows[] = {{1, 2}, {8, 9}, {9, 1}, {0, 1}, {12, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.from);
        const auto dimension = doc.addDimension(QStringLiteral("0"), 1);
        {
            const pf::UndoRegistrationPause pause(&doc.undo());
            dimension->setStringArrangement(row.from);
        }
        doc.run(change, {dimension});
        EXPECT_EQ(dimension->stringArrangement(), row.to);
    }
    // A text placed freely is left alone.
    const auto free = doc.addDimension(QStringLiteral("0"), 3);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        free->setIsFollowingLine(false);
    }
    doc.run(change, {free});
    EXPECT_EQ(free->stringArrangement(), 3);
}

TEST(DimensionFormatCommands, EmptySelectionBeepsForEveryStep)
{
    DimensionDocument doc;
    KRVIncreaseDecimalPlaceCommand increase;
    KRVDecreaseDecimalPlaceCommand decrease;
    KRVVerticalOffsetDimStringLargerCommand verticalLarger;
    KRVVerticalOffsetDimStringSmallerCommand verticalSmaller;
    KRVHorizontalOffsetDimStringLargerCommand horizontalLarger;
    KRVHorizontalOffsetDimStringSmallerCommand horizontalSmaller;
    KRVChangeStringArrangementCommand change;
    // The list type is spelled out because the pointers have different types, from which no common
    // element type could be deduced.
    for (KRVCommand* command :
         std::initializer_list<KRVCommand*>{&increase, &decrease, &verticalLarger, &verticalSmaller,
                                            &horizontalLarger, &horizontalSmaller, &change}) {
        // A new counter in each pass makes the expected count 1 for each command, instead of a
        // running total.
        BeepCounter counter;
        doc.run(*command, {});
        EXPECT_EQ(counter.beeps, 1);
    }
}

} // namespace
