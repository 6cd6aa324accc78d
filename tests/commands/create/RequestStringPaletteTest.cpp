/*
 * Checks the palette that asks for a text, with optional sub text for its placeholders and a
 * radius for balloons. Some tests set the fields directly; the others run the palette modally,
 * where each runModal() takes the next callback from PaletteAnswers, and that callback fills the
 * fields and presses a button. The window type is set before the fields are used, because it
 * decides which of them show and which list of values the text belongs to. The separator
 * preference and the current presets are state outside the palette, so the tests that depend on
 * them set up their own.
 */
#include "CreationTestSupport.h"
#include "PaletteTestSupport.h"
#include "support/UserDefaultsGuard.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

using palettetest::Button;
using palettetest::PaletteAnswers;

TEST(RequestStringPaletteTest, SubTextFillsThePlaceholdersOnlyWhenThePartsMatch)
{
    // The parts are split at the separator the preferences give; this test's own, whatever
    // else ran in the process.
    tralm::test::UserDefaultsGuard preferences;
    // With a comma as separator, "100,50" is two parts and "1,2,3" is three.
    pf::UserDefaults::standardUserDefaults().setObject(QStringLiteral(","),
                                                       QStringLiteral("subTextSeparator"));
    // The 21 parts do match the 21 placeholders, so in that row it is the limit of twenty, not a
    // mismatch, that leaves the text alone.
    QStringList twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne.append(QString::number(i));
    const QString twentyOnePlaceholders = QStringLiteral("%@-").repeated(21);
    // Just "%@" counts as a placeholder; "%d", "%%" and a bare percent sign are ordinary text. An
    // empty sub text counts as one empty part, so "A%@B" becomes "AB". When the counts differ, the
    // result is the text unchanged.
    const struct {
        const char* name;
        QString text;
        QString subText;
        QString result;
    } rows[] = {
        {"two parts for two placeholders", "%@ x %@", "100,50", "100 x 50"},
        {"one part for two placeholders", "%@ x %@", "100", "%@ x %@"},
        {"three parts for two placeholders", "%@ x %@", "1,2,3", "%@ x %@"},
        {"no placeholder", "W 100", "1", "W 100"},
        {"a lone percent sign", "50%", "7", "50%"},
        {"other percent signs stay as typed", "%@ is 50% (%d, %%)", "x", "x is 50% (%d, %%)"},
        {"an empty part", "A%@B", "", "AB"},
        {"more than twenty: the text as typed", twentyOnePlaceholders, twentyOne.join(u','),
         twentyOnePlaceholders},
    };
    KRVRequestStringPaletteController palette;
    palette.setWindowType(KRVRequestStringPaletteController::leaderNoteWindow);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One palette serves all rows, and the previous row may have rewritten this field, so both
        // fields are set anew.
        palette.rTextField().setText(row.text);
        palette.subTextField().setText(row.subText);
        // Ending the editing is what fills the text. It must be allowed even when the parts do not
        // match, so that a mismatch never traps the user in the field.
        EXPECT_TRUE(palette.subTextField().textShouldEndEditing());
        EXPECT_EQ(palette.rTextField().text(), row.result);
    }
}

TEST(RequestStringPaletteTest, OkKeepsTheTextAndCancelEndsWithMinusOne)
{
    // Both runs and the final check use the same controller, since the kept text has to last from
    // one run to the next.
    KRVRequestStringPaletteController& palette =
        KRVRequestStringPaletteController::sharedRequestStringPaletteController();
    palette.setWindowType(KRVRequestStringPaletteController::leaderNoteWindow);
    PaletteAnswers answers;
    answers.answers.push_back([](KRVNumericPaletteController& p) {
        auto& request = static_cast<KRVRequestStringPaletteController&>(p);
        request.rTextField().setText(QStringLiteral("%@ mm"));
        // The field needs the focus so that there is an editing session for OK to end; that turns
        // "%@ mm" with "12" into "12 mm".
        request.subTextField().setFocus();
        request.subTextField().setText(QStringLiteral("12"));
        // OK ends the sub-text field's editing first, which fills the text.
        palettetest::press(p, Button::OK);
    });
    // Used by the second runModal(), as answers are taken in the order they were added.
    answers.answers.push_back([](KRVNumericPaletteController& p) {
        auto& request = static_cast<KRVRequestStringPaletteController&>(p);
        request.rTextField().setText(QStringLiteral("dropped"));
        palettetest::press(p, Button::Cancel);
    });
    EXPECT_EQ(palette.runModal(), 1);
    EXPECT_EQ(palette.requestString(), QStringLiteral("12 mm"));
    EXPECT_EQ(palette.runModal(), -1);
    // The cancelled run had "dropped" in its field, yet the text kept by the first run is
    // untouched.
    EXPECT_EQ(palette.requestString(), QStringLiteral("12 mm"));
    // The next run shows the text kept.
    palette.setWindowType(KRVRequestStringPaletteController::leaderNoteWindow);
    EXPECT_EQ(palette.rTextField().text(), QStringLiteral("12 mm"));
}

TEST(RequestStringPaletteTest, RecRecordsTheTextAsTypedAndStillEndsWithOne)
{
    const struct {
        const char* name;
        long type;
        // True puts "100" in the list beforehand, so that recording it again must not add a
        // duplicate.
        bool listed;
    } rows[] = {
        {"a new leader text", KRVRequestStringPaletteController::leaderNoteWindow, false},
        {"a leader text already listed", KRVRequestStringPaletteController::leaderNoteWindow, true},
        {"a balloon text", KRVRequestStringPaletteController::balloonWindow, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        creationtest::CreationDocument doc;
        // Ties the current presets to this row's new document, so that values recorded by an
        // earlier row do not count.
        palettetest::CurrentPresets current(doc.document, doc.general);
        if (row.listed)
            current.presets->valueTypeAppendNewValue(row.type, QStringLiteral("100"));
        KRVRequestStringPaletteController palette;
        palette.setWindowType(row.type);
        PaletteAnswers answers;
        answers.answers.push_back([](KRVNumericPaletteController& p) {
            static_cast<KRVRequestStringPaletteController&>(p).rTextField().setText(
                QStringLiteral("100"));
            // REC both records and closes the palette with the same result as OK.
            palettetest::press(p, Button::REC);
        });
        EXPECT_EQ(palette.runModal(), 1);
        const QVariantList recorded = current.presets->storageDic().value(
            KRVValuesInAdvanceManager::userKeyOfValueType(row.type));
        ASSERT_EQ(recorded.size(), 1);
        // The text, not a number.
        EXPECT_EQ(recorded[0], QVariant(QStringLiteral("100")));
    }
}

TEST(RequestStringPaletteTest, OnlyTheBalloonShowsTheRadius)
{
    KRVRequestStringPaletteController palette;
    // The radius is 10 before a window type has been chosen, and the balloon field then shows that
    // value.
    EXPECT_FLOAT_EQ(palette.bRadius(), 10);
    palette.setWindowType(KRVRequestStringPaletteController::balloonWindow);
    // The window is not on screen in this test, so plain visibility would be false; this asks
    // whether the field would show along with its window.
    EXPECT_TRUE(palette.radiusField().isVisibleTo(&palette.window()));
    EXPECT_EQ(palette.radiusField().text(), QStringLiteral("10"));
    // The text field draws on a separate list for each window type: 2 for the balloon, 1 for the
    // leader note.
    EXPECT_EQ(palette.rTextField().valuesType(), 2);
    palette.setWindowType(KRVRequestStringPaletteController::leaderNoteWindow);
    EXPECT_FALSE(palette.radiusField().isVisibleTo(&palette.window()));
    EXPECT_TRUE(palette.subTextField().isVisibleTo(&palette.window()));
    EXPECT_EQ(palette.rTextField().valuesType(), 1);
}

TEST(RequestStringPaletteTest, ARadiusThatIsNoFiniteNumberAboveZeroKeepsThePaletteUp)
{
    // "inf" and "nan" are read as doubles by Qt, so checking that the text converts is not enough;
    // "abc" and the empty text do not convert at all.
    for (const char* typed : {"0", "-3", "abc", "inf", "nan", ""}) {
        SCOPED_TRACE(typed);
        KRVRequestStringPaletteController palette;
        palette.setWindowType(KRVRequestStringPaletteController::balloonWindow);
        PaletteAnswers answers;
        bool upAfterOK = false;
        // A single callback does both presses, because the refused OK leaves the same modal run
        // going.
        answers.answers.push_back([&](KRVNumericPaletteController& p) {
            auto& request = static_cast<KRVRequestStringPaletteController&>(p);
            request.rTextField().setText(QStringLiteral("B"));
            request.radiusField().setFocus();
            request.radiusField().setText(QString::fromLatin1(typed));
            palettetest::press(p, Button::OK);
            upAfterOK = p.isRunning();
            // A good radius lets the second OK end the run; without it runModal() would have no
            // accepted answer to return with.
            request.radiusField().setText(QStringLiteral("4"));
            palettetest::press(p, Button::OK);
        });
        EXPECT_EQ(palette.runModal(), 1);
        EXPECT_TRUE(upAfterOK);
        EXPECT_FLOAT_EQ(palette.bRadius(), 4);
    }
}

} // namespace
