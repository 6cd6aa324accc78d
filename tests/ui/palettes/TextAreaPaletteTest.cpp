/*
 * Checks that the modifiers held during a double click on text areas decide what happens, and that
 * the palette opened by Shift sets their frames correctly. Each test places areas and sends a
 * made-up event to the view, with a script standing in for the user if the palette opens. The
 * fixture's count of runs tells whether a palette opened at all. Frames, undo state and shape
 * conditions are then compared with the state before the click.
 */
#include "EditPaletteFixture.h"

#include "annotations/KRVText.h"
#include "ui/controls/KRVTenKeysView.h"
#include "ui/palettes/KRVAnchorMatrix.h"
#include "ui/palettes/KRVTextEditPaletteController.h"

namespace {

using Button = KRVEditPaletteController::Button;

const QString textWidthKey = QStringLiteral("rectWidth");
const QString textHeightKey = QStringLiteral("rectHeight");

KRVTextEditPaletteController& textPalette()
{
    return KRVTextEditPaletteController::sharedTextEditPaletteController();
}

std::shared_ptr<KRVText> textArea(const KRVRect& rect)
{
    auto area = std::make_shared<KRVText>();
    area->setRectangle(rect);
    area->setContents(QStringLiteral("text"));
    return area;
}

} // namespace

struct TextAreaPaletteTest : EditPaletteFixture {
    // A double click on the selection with the modifiers held, taking the view's road for
    // them, the user's part played by the script.
    void editWith(unsigned long modifiers, const Script& user)
    {
        // The script has to be in place before the event is sent, since the palette runs and
        // finishes during that call. It is removed afterwards so that it cannot serve a later run.
        script = user;
        pf::Event event;
        event.type = pf::EventType::LeftMouseDown;
        event.clickCount = 2;
        event.modifierFlags = modifiers;
        // Shift and Command take one entry point of the view and a plain click the other, so a
        // test fails if the view treats the wrong one as a call for the palette.
        if (modifiers & (pf::ShiftKeyMask | pf::CommandKeyMask))
            view->startEditingWithEventWithModifierFlags(event);
        else
            view->startEditingWithEvent(event);
        // Closes the undo group of this event. One undo then takes back the whole edit, and
        // canUndo tells whether the edit recorded anything.
        undo().endEventGroup();
        script = nullptr;
    }
    // The usual edit of a frame: Shift opens the palette, the anchor is chosen, the texts are
    // typed and OK is pressed. In plural each key is ticked first, or its text would not be
    // applied.
    void editFrames(long anchor, std::vector<std::pair<QString, QString>> values)
    {
        editWith(pf::ShiftKeyMask, [anchor, values](KRVEditPaletteController& palette) {
            textPalette().anchorMatrix().selectCellWithTag(anchor);
            for (const auto& [key, text] : values) {
                if (palette.plural())
                    tick(palette, key);
                EXPECT_TRUE(type(palette, key, text)) << key.toStdString();
            }
            palette.buttonAction(Button::OK);
        });
    }
};

TEST_F(TextAreaPaletteTest, ShiftOpensThePaletteAndNothingElseDoes)
{
    const auto area = textArea({{0, 0, 0}, {40, 20}});
    place({area});
    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        EXPECT_EQ(&palette, &textPalette());
        EXPECT_FALSE(palette.plural());
        palette.buttonAction(Button::Cancel);
    });
    // The count goes up to 1 here and must stay at 1 after the click with Command, which takes an
    // empty script because no palette may open.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(view->editingShape(), nullptr);
    editWith(pf::CommandKeyMask, {});
    EXPECT_EQ(runs, 1);
}

// A plain double click on two text areas opened their palette, which only Shift opens.
TEST_F(TextAreaPaletteTest, PlainDoubleClickOnSeveralAreasOpensNothing)
{
    const auto first = textArea({{0, 0, 0}, {40, 20}});
    const auto second = textArea({{100, 50, 0}, {80, 10}});
    place({first, second});
    editWith(0, {});
    EXPECT_EQ(runs, 0);
    // Neither a palette nor editing of the text in place may start, and both areas must be left in
    // their normal condition.
    EXPECT_EQ(view->editingShape(), nullptr);
    for (const auto& area : {first, second})
        EXPECT_EQ(area->shapeCondition(), KRVShapeConditionNormal);

    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        EXPECT_EQ(&palette, &textPalette());
        EXPECT_TRUE(palette.plural());
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_EQ(runs, 1);
}

TEST_F(TextAreaPaletteTest, CommandFitsEverySelectedAreaWithoutThePalette)
{
    const auto first = textArea({{0, 0, 0}, {40, 20}});
    const auto second = textArea({{100, 50, 0}, {80, 10}});
    place({first, second});
    std::vector<KRVRect> fitted;
    for (const auto& area : {first, second}) {
        const auto copy = std::dynamic_pointer_cast<KRVText>(area->copy());
        // The expected frame is worked out on a copy, so the placed area stays as it is.
        // Registration is paused meanwhile, which keeps the measuring out of the document's undo
        // history.
        const pf::UndoRegistrationPause pause(&undo());
        copy->makeNaturalRectangle();
        fitted.push_back(copy->rectangle());
    }
    // Guards the test itself: if the natural frame were already 40 by 20, the checks below would
    // pass without any fitting.
    ASSERT_NE(fitted[0], first->rectangle());
    editWith(pf::CommandKeyMask, {});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(first->rectangle(), fitted[0]);
    EXPECT_EQ(second->rectangle(), fitted[1]);
}

TEST_F(TextAreaPaletteTest, NewWidthGrowsAboutTheAnchor)
{
    // The width grows by 20, from 40 to 60. Anchor 1 keeps the left edge at 0, anchor 5 spreads
    // the growth over both sides, giving -10, and anchor 9 puts it all on the left, giving -20.
    const struct {
        long anchor;
        KRVRect expected;
    } cases[] = {
        {5, {{-10, 0, 0}, {60, 20}}},
        {1, {{0, 0, 0}, {60, 20}}},
        {9, {{-20, 0, 0}, {60, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        const auto area = textArea({{0, 0, 0}, {40, 20}});
        place({area});
        editFrames(c.anchor,
                   {{textWidthKey, QStringLiteral("60")}, {textHeightKey, QStringLiteral("30")}});
        // The height grows by 10, from 20 to 30, and this is the part of it that goes below the
        // old origin: half for anchor 5, all for anchor 9 and nothing for anchor 1. So the
        // origin's y ends at -5, -10 or 0.
        const double grown = c.anchor == 5 ? 5 : c.anchor == 9 ? 10 : 0;
        EXPECT_EQ(area->rectangle(), (KRVRect{{c.expected.origin.x, -grown, 0}, {60, 30}}));
        undo().undo();
        EXPECT_EQ(area->rectangle(), (KRVRect{{0, 0, 0}, {40, 20}}));
    }
}

TEST_F(TextAreaPaletteTest, PluralHeightOnlyKeepsEachWidthBottomAndCentre)
{
    const auto first = textArea({{0, 0, 0}, {40, 20}});
    const auto second = textArea({{100, 50, 0}, {80, 10}});
    place({first, second});
    // Anchor 2 keeps the origin's y and the middle across. With the width unticked the x does not
    // move either, so both origins stay and only the heights become 35.
    editFrames(2, {{textHeightKey, QStringLiteral("35")}});
    EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {40, 35}}));
    EXPECT_EQ(second->rectangle(), (KRVRect{{100, 50, 0}, {80, 35}}));
}

TEST_F(TextAreaPaletteTest, PluralWithNothingTickedSetsEachFrameToItself)
{
    const auto first = textArea({{0, 0, 0}, {40, 20}});
    const auto second = textArea({{100, 50, 0}, {80, 10}});
    place({first, second});
    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        EXPECT_TRUE(palette.plural());
        textPalette().anchorMatrix().selectCellWithTag(5);
        // Both texts are typed without a tick, so OK must drop them: the widths stay 40 and 80 and
        // the inset stays 0.
        type(palette, textWidthKey, QStringLiteral("5"));
        type(palette, QStringLiteral("insetWidth"), QStringLiteral("3"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(first->rectangle(), (KRVRect{{0, 0, 0}, {40, 20}}));
    EXPECT_EQ(second->rectangle(), (KRVRect{{100, 50, 0}, {80, 10}}));
    EXPECT_EQ(second->insetWidth(), 0);
    // Setting a frame to the value it already has must not leave an undo step behind.
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(TextAreaPaletteTest, CancelLeavesTheFramesAndRegistrationOn)
{
    const auto area = textArea({{0, 0, 0}, {40, 20}});
    place({area});
    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        type(palette, textWidthKey, QStringLiteral("60"));
        palette.buttonAction(Button::Cancel);
    });
    EXPECT_EQ(area->rectangle(), (KRVRect{{0, 0, 0}, {40, 20}}));
    // Registration is paused while a palette runs, so Cancel has to switch it on again, or later
    // edits could not be undone.
    EXPECT_TRUE(undo().isUndoRegistrationEnabled());
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(TextAreaPaletteTest, SwappedSizeIsWhatOKApplies)
{
    const auto area = textArea({{0, 0, 0}, {40, 20}});
    place({area});
    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        // With anchor 1 the origin stays at 0, 0, so the result differs from the start only by the
        // swapped sides, 20 by 40.
        textPalette().anchorMatrix().selectCellWithTag(1);
        textPalette().exchangeEachValue();
        EXPECT_EQ(palette.fieldForKey(textWidthKey)->text(), QStringLiteral("20"));
        EXPECT_EQ(palette.fieldForKey(textHeightKey)->text(), QStringLiteral("40"));
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(area->rectangle(), (KRVRect{{0, 0, 0}, {20, 40}}));
}

TEST_F(TextAreaPaletteTest, NumberPadTypesIntoTheFieldBeforeOK)
{
    const auto area = textArea({{0, 0, 0}, {40, 20}});
    place({area});
    editWith(pf::ShiftKeyMask, [](KRVEditPaletteController& palette) {
        textPalette().anchorMatrix().selectCellWithTag(1);
        KRVRealTextField& field = *palette.fieldForKey(textWidthKey);
        field.setFocus();
        // With the old text selected the first digit replaces it and the second is added behind:
        // 40 becomes 7, then 75.
        field.selectAll();
        textPalette().tenKeysView().setCurrentTag(7);
        textPalette().tenKeysView().interDegitWithFirstResponder(field);
        textPalette().tenKeysView().setCurrentTag(5);
        textPalette().tenKeysView().interDegitWithFirstResponder(field);
        // Not confirmed: OK takes the typed text first.
        palette.buttonAction(Button::OK);
    });
    EXPECT_EQ(area->rectangle(), (KRVRect{{0, 0, 0}, {75, 20}}));
}
