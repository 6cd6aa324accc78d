/*
 * Checks that copies of several shapes are stacked like their originals, whatever the order of
 * selection. One table lists the roads that make copies; each road works on a fresh StackedSquares
 * and returns the fill colours of the copies from the bottom up. Copies keep the fill of their
 * original, so the colour tells which shape was copied. Mouse tools get their points from
 * CopyingPicks, numeric palettes from prepared answers, and the question about layers from
 * LayerQuestion.
 */
#include "ClipboardDocument.h"
#include "ScriptingSupport.h"
#include "WindowedDocument.h"

#include "app/KRVAppDelegate.h"
#include "commands/core/CommandTestSupport.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/create/PaletteTestSupport.h"
#include "platform/EventPump.h"
#include "resources/KRVShapeManager.h"
#include "scripting/KRVScriptObjectResolution.h"
#include "ui/palettes/KRVMovePaletteController.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"
#include "view/KRVClipView.h"
#include "view/KRVGraphicView.h"
#include "view/KRVScrollView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using apptest::clipboard;
using apptest::LayerQuestion;
using apptest::ShapeList;

// The colours serve as names of the squares: colourName compares them for equality, so squares and
// checks must use these same constants.
const pf::Color stackRed(1, 0, 0), stackBlue(0, 0, 1), stackGreen(0, 1, 0);

std::string colourName(const KRVShape& shape)
{
    const KRVFill fill = shape.fillColor();
    // A fill can be something other than a plain colour; get_if then gives null and the shape is
    // called "none". Together with "other" this keeps a mismatch readable in the test's output.
    const auto* colour = std::get_if<pf::Color>(&fill);
    return !colour                 ? "none"
           : *colour == stackRed   ? "red"
           : *colour == stackBlue  ? "blue"
           : *colour == stackGreen ? "green"
                                   : "other";
}

// A view of the sheet whose mouse picks answer far off the shapes, with Option held at the last
// click: the mouse tools leave copies.
class CopyingPicks : public commandtest::RecordingView {
public:
    using RecordingView::RecordingView;
    void lineRubberBandWithDraggingImageFromStartPoint(KRVPoint& start, KRVPoint& end, bool,
                                                       bool& copy) override
    {
        // Moves 300 to the right of the start: red goes from x 0–100 to 300–400 and blue from
        // 50–150 to 350–450, so the copies overlap just as the originals do.
        end = {start.x + 300, start.y, 0};
        copy = true;
    }
    void lineRubberBandFromStartPoint(KRVPoint& start, KRVPoint& end, bool, bool& copy) override
    {
        // A horizontal line at y = -200. A point at height y is mirrored to -400 - y, so the red
        // square from 0 to 100 lands between -500 and -400.
        start = {-100, -200, 0};
        end = {100, -200, 0};
        copy = true;
    }
    void lineRubberBandForRotateCommandAtCenter(KRVPoint& centre, KRVPoint& start, KRVPoint& end,
                                                bool& copy) override
    {
        // From the centre, the start lies along x and the end along y, which makes a quarter turn.
        // The middle of the red square, (50, 50), is (-250, -250) from the centre; turned it is
        // (250, -250), which is the point (550, 50).
        centre = {300, 300, 0};
        start = {400, 300, 0};
        end = {300, 400, 0};
        copy = true;
    }
};

// A drawing of the layers "0" (from the template, drawn on top), "walls" and "notes" (current,
// lowest): on "walls" a red square and a blue one over it, and on "0" a green one. The three
// are selected from the top down: green, blue, red.
struct StackedSquares : WindowedDocument {
    // Initialised from the document of the base class, which is complete by now. It has to stay
    // declared before picks, whose constructor takes it.
    std::shared_ptr<KRVSectionItem> section = document->scriptingCurrentSection();
    ShapeList originals;
    CopyingPicks picks{section};

    StackedSquares()
    {
        KRVLayerManager& layers = *document->generalManager()->layerManager();
        for (const char* name : {"walls", "notes"})
            layers.addLayerItem(
                KRVLayerItem::makeWithName(name, document->generalManager()->layerManager()));
        layers.setCurrentLayerItemIndex(2);
        // A braced list is evaluated from left to right, so red is filed before blue and lies
        // under it on "walls". The list itself runs in drawing order: red, blue, green.
        originals = {square({0, 0, 0}, stackRed, "walls"), square({50, 50, 0}, stackBlue, "walls"),
                     square({200, 0, 0}, stackGreen, "0")};
        // Drops any action registered while the drawing was built, so a road starts with an empty
        // undo stack.
        document->undoManager()->removeAllActions();
        // The exact reverse of the drawing order. A road that copied in the order of selection
        // would put blue under red and be caught.
        const ShapeList topDown{originals[2], originals[1], originals[0]};
        view().selectManager()->replaceSelectedShapes(topDown);
        // Some roads run on the sheet's own view and others on picks, so both get the same
        // selection.
        picks.selectManager()->replaceSelectedShapes(topDown);
    }

    std::shared_ptr<KRVShape> square(KRVPoint at, const pf::Color& colour, const char* layer)
    {
        auto shape = std::make_shared<KRVRectangle>();
        const pf::UndoRegistrationPause pause(document->undoManager());
        shape->setSectionItem(section);
        shape->setLayerItem(document->generalManager()->layerManager()->layerItemFromName(layer));
        // Squares of 100 at (0, 0) and (50, 50) share the area from 50 to 100 in both directions,
        // so the order of red and blue is visible. Green starts at x = 200, apart from both.
        shape->setRectangle({at, {100, 100}});
        shape->setFillColor(colour);
        shape->setStrokeColor(colour);
        shape->makeRealBounds();
        section->addShapes({shape});
        return shape;
    }

    KRVGraphicView& view() { return *section->tabViewItem()->scrollView()->documentView(); }

    // The tool of that name on the view, as one user event.
    void run(const QString& name, KRVDrawingView& on, const pf::Event* event = nullptr)
    {
        // Tools come from the shared application delegate, not from the document, so one tool
        // object may serve several rows.
        const std::shared_ptr<KRVCommand> tool =
            KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(name);
        // ASSERT only leaves run. The road goes on, finds no copies, and its comparison fails too.
        ASSERT_TRUE(tool) << name.toStdString();
        tool->actionCommandWithEvent(event, &on);
        // Closes the undo group here, since the test calls the tool directly instead of going
        // through an event.
        document->undoManager()->endEventGroup();
    }
    // A press on the sheet at the section point.
    pf::Event press(KRVPoint at, quint64 flags = 0)
    {
        // The point takes three steps: from the section to the display, from there to the viewport
        // of the clip view, and then to the window, whose coordinates an event carries.
        const NSPoint shown = section->convertPointToDisplayFromInner(at);
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.locationInWindow = view().mapTo(
            view().window(),
            section->tabViewItem()->scrollView()->clipView().viewportPointFromView(shown));
        event.modifierFlags = flags;
        event.clickCount = 1;
        return event;
    }
};

// The colours of the shapes a sheet has beyond the originals, as the sheet draws them, the
// bottom first.
std::vector<std::string> copiesBottomFirst(const KRVSectionItem& section,
                                           const ShapeList& originals = {})
{
    // The order comes from the shape manager's list of all shapes. Originals are left out by
    // pointer, not by colour, as a copy has the same colour. The default of no originals suits a
    // drawing that held no shapes before.
    std::vector<std::string> colours;
    for (const auto& shape : section.shapeManager()->allShapes())
        if (std::find(originals.begin(), originals.end(), shape) == originals.end())
            colours.push_back(colourName(*shape));
    return colours;
}

// The colours of the copies Copy and Paste into another drawing makes there, the layers
// chosen by the row of the question it asks.
std::vector<std::string> pastedIntoAnotherDrawing(StackedSquares& doc, long row)
{
    doc.document->copy();
    apptest::ClipboardDocument other;
    // Set up before the paste, because readShapeFromPastboard does not return until the question
    // is answered.
    LayerQuestion question(row);
    EXPECT_TRUE(other.document->readShapeFromPastboard(clipboard()));
    return copiesBottomFirst(*other.section);
}

palettetest::Answer moveTwiceCopied()
{
    // Runs once the palette is up: 300 across, 0 up and two copies. The copy count is no part of
    // the general numeric palette, so it is reached through the shared move palette; OK comes last
    // because it ends the input.
    return [](KRVNumericPaletteController& palette) {
        palette.widthCombo().setText(QStringLiteral("300"));
        palette.heightCombo().setText(QStringLiteral("0"));
        KRVMovePaletteController::sharedMovePaletteController().copyComboBox().setText(
            QStringLiteral("2"));
        palettetest::press(palette, palettetest::Button::OK);
    };
}

palettetest::Answer turnTwiceCopied()
{
    return [](KRVNumericPaletteController& palette) {
        // The cast is only valid for the palette of rotateByNumber, so this answer must not be
        // queued for another tool.
        auto& rotation = static_cast<KRVRotateByNumberPaletteController&>(palette);
        rotation.setIsCopy(true);
        // This road passes no mouse event to the tool, so there is no press to turn about.
        rotation.setOriginIsMouseDownPoint(false);
        // typeAndPress returns an answer, which is applied to the palette at once. It has to come
        // after the two settings, as it also presses the button.
        palettetest::typeAndPress(QStringLiteral("30"), QStringLiteral("2"))(palette);
    };
}

} // namespace

// Regression: Copy and Paste of a blue square selected before the red one it lies over pasted
// blue under red: the pasteboard took the shapes in the order they were selected. Every road
// that adds copies of several shapes adds them as the shapes are drawn, the bottom first,
// however they were selected; copies a road makes in rows come row by row.
TEST(CopyStacking, CopiesStackAsTheShapesTheyCopyWhateverTheOrderOfSelection)
{
    const std::vector<std::string> once{"red", "blue", "green"};
    // Made row by row, the copies are red, blue, green, red, blue, green. The sheet draws by
    // layer, though: "walls" holds red, blue, red, blue, and "0" above it holds both greens. Hence
    // the greens come last.
    const std::vector<std::string> twice{"red", "blue", "red", "blue", "green", "green"};
    const struct {
        const char* name;
        std::function<std::vector<std::string>(StackedSquares&)> road;
        std::vector<std::string> copies;
    } roads[] = {
        {"Copy and Paste in the same drawing, onto the current layer",
         [](StackedSquares& doc) {
             // Pasting into the drawing that was copied from needs no LayerQuestion here; the
             // originals are passed along to be left out of the result.
             doc.document->copy();
             EXPECT_TRUE(doc.document->readShapeFromPastboard(clipboard()));
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"Copy and Paste into another drawing, onto its current layer",
         [](StackedSquares& doc) {
             // All copies land on one layer, so no layer order helps: green comes out on top only
             // if it was added last.
             return pastedIntoAnotherDrawing(
                 doc, KRVRequestLayerAtPastboardPaletteController::currentLayerRow);
         },
         once},
        {"Copy and Paste into another drawing, onto their own layers",
         [](StackedSquares& doc) {
             // Here "0" lies above "walls" and puts green on top by itself; the order of adding
             // decides between red and blue.
             return pastedIntoAnotherDrawing(
                 doc, KRVRequestLayerAtPastboardPaletteController::ownLayersRow);
         },
         once},
        {"Copy in Place",
         [](StackedSquares& doc) {
             doc.run(QStringLiteral("offsetCopy"), doc.view());
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"Move with Option at the last click",
         [](StackedSquares& doc) {
             const pf::Event press = doc.press({0, 0, 0}, pf::AlternateKeyMask);
             // The tool gets picks instead of the real view, so its rubber band returns the fixed
             // end point and the copy flag without any mouse.
             doc.run(QStringLiteral("moveByMouse"), doc.picks, &press);
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"Rotate with Option at the last click",
         [](StackedSquares& doc) {
             // No event is passed: centre, start and end of the turn all come from picks.
             doc.run(QStringLiteral("rotateByMouse"), doc.picks);
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"Mirror with Option at the last click",
         [](StackedSquares& doc) {
             // The press is at the point that picks gives as the start of the mirror line.
             const pf::Event press = doc.press({-100, -200, 0});
             doc.run(QStringLiteral("mirrorByMouse"), doc.picks, &press);
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"Move by Numbers, two copies",
         [](StackedSquares& doc) {
             palettetest::PaletteAnswers answers;
             // Queued before the tool runs, since the palette is opened and answered within that
             // call.
             answers.answers.push_back(moveTwiceCopied());
             doc.run(QStringLiteral("moveByNumber"), doc.view());
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         twice},
        {"Rotate by Numbers, two copies",
         [](StackedSquares& doc) {
             palettetest::PaletteAnswers answers;
             answers.answers.push_back(turnTwiceCopied());
             doc.run(QStringLiteral("rotateByNumber"), doc.view());
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         twice},
        {"a drag with Option",
         [](StackedSquares& doc) {
             // The middle of the red square's left edge. Blue starts at x = 50, so the press meets
             // red alone.
             const KRVPoint on{0, 50, 0};
             const pf::Event press = doc.press(on);
             {
                 // The press is handed over directly, while the drag and the release are queued
                 // for the view to read. The block ends the script before the undo group is
                 // closed.
                 pf::ScriptedEvents script;
                 // A drag of 20 along y, from 50 to 70. Option is held on the drag and the release
                 // but not on the press.
                 const pf::Event far = doc.press({0, 70, 0});
                 script.mouse(pf::EventType::LeftMouseDragged, far.locationInWindow,
                              pf::AlternateKeyMask);
                 script.mouse(pf::EventType::LeftMouseUp, far.locationInWindow,
                              pf::AlternateKeyMask);
                 EXPECT_TRUE(doc.view().selectedShapesMoveBymouseDragged(press));
             }
             // This road calls the view itself and not through run, so it has to close the undo
             // group on its own.
             doc.document->undoManager()->endEventGroup();
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
        {"a script's duplicate of the shapes listed from the top down",
         [](StackedSquares& doc) {
             ScriptRunner script;
             KRVScriptDescriptor list = KRVScriptDescriptor::list();
             // Given from the top down like the selection in the other roads, so that adding in
             // the order given would turn the stack around.
             for (const auto& shape : {doc.originals[2], doc.originals[1], doc.originals[0]})
                 list.appendItem(
                     KRVScriptDescriptor::specifier(KRVScriptSpecifier::ofObject(*shape)));
             const KRVScriptDescriptor copies = script.run(QStringLiteral("duplicate"), list);
             EXPECT_EQ(script.errorNumber, 0) << script.errorText.toStdString();
             // The answer names the copies in the order the shapes were given.
             int error = 0;
             const auto answered = KRVObjectFromValue(copies, script.application, error);
             std::vector<std::string> named;
             // If the answer cannot be resolved, the loop runs over an empty list, and the
             // comparison below reports the missing names.
             for (const QVariant& copy : answered ? answered->objects : QVariantList())
                 named.push_back(colourName(*pf::objectFromVariant<KRVShape>(copy)));
             // Two orders are checked in this road: the answer follows the order given, so a
             // script can match copies to shapes, while the sheet stacks them red, blue, green.
             EXPECT_EQ(named, (std::vector<std::string>{"green", "blue", "red"}));
             return copiesBottomFirst(*doc.section, doc.originals);
         },
         once},
    };
    for (const auto& row : roads) {
        SCOPED_TRACE(row.name);
        // A new drawing for each road, so copies or undo steps of one row cannot reach the next.
        StackedSquares doc;
        EXPECT_EQ(row.road(doc), row.copies);
    }
}
