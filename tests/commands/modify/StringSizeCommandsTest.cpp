/*
 * Checks the commands that make text larger or smaller by half a point, for single letters and for
 * text areas whose runs each have their own size. A TextDocument supplies the shapes, run applies
 * a command to a selection as one undo step, and the sizes are read back through fontPoint or
 * runSizes. The shapes get their text while undo registration is paused, so what can be undone
 * afterwards comes from the command.
 */
#include "../core/CommandTestSupport.h"
#include "annotations/KRVLetter.h"
#include "annotations/KRVText.h"
#include "commands/modify/KRVMakeStringsLargerCommand.h"
#include "commands/modify/KRVMakeStringsSmallerCommand.h"
#include "platform/TextStorage.h"
#include "platform/UndoManager.h"

#include <gtest/gtest.h>

using commandtest::BeepCounter;

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

struct TextDocument : commandtest::ViewDocument {
    std::shared_ptr<KRVLetter> addLetter(double point)
    {
        auto letter = std::make_shared<KRVLetter>();
        letter->setSectionItem(section);
        letter->setLayerItem(layers[0]);
        // The pause lasts until the function returns and so covers both setters below. An entry
        // left by them would break the checks that nothing remains to undo.
        const pf::UndoRegistrationPause pause(&undo());
        letter->setLine(QStringLiteral("A"));
        letter->setFontPoint(point);
        return letter;
    }
    // A text area of two runs, "ab" at the first size and "cd" at the second.
    std::shared_ptr<KRVText> addArea(double first, double second)
    {
        auto area = std::make_shared<KRVText>();
        area->setSectionItem(section);
        area->setLayerItem(layers[0]);
        pf::TextAttributes small;
        small.fontSize = first;
        pf::TextStorage text(QStringLiteral("abcd"), small);
        pf::TextAttributes large;
        large.fontSize = second;
        // Starts at character 2 and covers two characters, which leaves "ab" at the first size.
        text.setAttributes(large, 2, 2);
        const pf::UndoRegistrationPause pause(&undo());
        area->setContents(text);
        return area;
    }
    void run(KRVCommand& command, const ShapeList& selected)
    {
        view.selectManager()->replaceSelectedShapes(selected);
        command.actionCommandWithEvent(nullptr, &view);
        undo().endEventGroup();
    }
};

// Gives one size per run in text order. Callers compare with exact equality, which works because
// halves such as 1.5 have an exact binary form.
std::vector<double> runSizes(const KRVText& area)
{
    std::vector<double> sizes;
    for (const pf::TextRun& run : area.contents().runs())
        sizes.push_back(run.attributes.fontSize);
    return sizes;
}

TEST(StringSizeCommands, SmallerStopsAtOneAndAHalfPointsForLettersAndTextRuns)
{
    TextDocument doc;
    const auto two = doc.addLetter(2.0);
    const auto oneAndHalf = doc.addLetter(1.5);
    const auto one = doc.addLetter(1.0);
    // Runs once shrank to half a point and below, and undo then grew the runs it had left
    // alone.
    const auto area = doc.addArea(1.0, 2.0);
    KRVMakeStringsSmallerCommand smaller;
    // The four cases of the limit: 2.0 drops to 1.5, 1.5 stays, and 1.0, already below the limit,
    // is neither shrunk nor raised to it. In the area the rule applies run by run, so 1.0 stays
    // while 2.0 becomes 1.5.
    doc.run(smaller, {two, oneAndHalf, one, area});
    EXPECT_FLOAT_EQ(two->fontPoint(), 1.5);
    EXPECT_FLOAT_EQ(oneAndHalf->fontPoint(), 1.5);
    EXPECT_FLOAT_EQ(one->fontPoint(), 1.0);
    EXPECT_EQ(runSizes(*area), (std::vector<double>{1.0, 1.5}));

    doc.undo().undo();
    EXPECT_FALSE(doc.undo().canUndo()) << "one step for the whole selection";
    EXPECT_FLOAT_EQ(two->fontPoint(), 2.0);
    // The first run was never changed, so undo must leave it at 1.0 and not add half a point to
    // it.
    EXPECT_EQ(runSizes(*area), (std::vector<double>{1.0, 2.0}));
}

TEST(StringSizeCommands, LargerStepsHalfAPointInSinglePrecision)
{
    TextDocument doc;
    const auto letter = doc.addLetter(10.3);
    const auto area = doc.addArea(1.0, 2.0);
    KRVMakeStringsLargerCommand larger;
    doc.run(larger, {letter, area});
    // Neither 10.3 nor 10.8 is exact in binary, so the letter is compared as a float with a small
    // tolerance, while the area's halves are compared exactly.
    EXPECT_FLOAT_EQ(letter->fontPoint(), 10.8f);
    EXPECT_EQ(runSizes(*area), (std::vector<double>{1.5, 2.5}));
    doc.undo().undo();
    EXPECT_FLOAT_EQ(letter->fontPoint(), 10.3f);
    EXPECT_EQ(runSizes(*area), (std::vector<double>{1.0, 2.0}));
}

TEST(StringSizeCommands, EmptySelectionBeepsAndOtherShapesArePassedOver)
{
    TextDocument doc;
    KRVMakeStringsLargerCommand larger;
    KRVMakeStringsSmallerCommand smaller;
    // The list type is spelled out because the two addresses have different types, from which no
    // common element type can be deduced.
    for (KRVCommand* command : std::initializer_list<KRVCommand*>{&larger, &smaller}) {
        BeepCounter counter;
        doc.run(*command, {});
        EXPECT_EQ(counter.beeps, 1);
        EXPECT_FALSE(doc.undo().canUndo());
    }
    BeepCounter counter;
    // A rectangle has no text to resize. The selection is not empty, so there is no beep, and no
    // undo step is left either.
    doc.run(larger, {RectShape::make({{0, 0, 0}, {5, 5}}, doc.layers[0])});
    EXPECT_EQ(counter.beeps, 0);
    EXPECT_FALSE(doc.undo().canUndo());
}

} // namespace
