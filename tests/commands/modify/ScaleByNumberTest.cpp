#include "../create/PaletteTestSupport.h"
#include "TransformTestSupport.h"

#include "commands/modify/KRVScaleByNumberCommand.h"
#include "ui/palettes/KRVScaleByNumberPaletteController.h"

#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

using commandtest::BeepCounter;
using palettetest::PaletteAnswers;
using palettetest::typeAndPress;
using transformtest::expectRect;
using transformtest::ShapeList;
using transformtest::TransformDocument;

namespace {

palettetest::Answer scaleAnswer(QString x, QString y, bool copy, bool clickedOrigin)
{
    return [=](KRVNumericPaletteController& palette) {
        auto& scale = static_cast<KRVScaleByNumberPaletteController&>(palette);
        scale.setIsCopy(copy);
        scale.setOriginIsMouseDownPoint(clickedOrigin);
        typeAndPress(x, y)(palette);
    };
}

void runScale(TransformDocument& doc, palettetest::Answer answer)
{
    PaletteAnswers answers;
    answers.answers.push_back(std::move(answer));
    KRVScaleByNumberCommand command;
    command.actionCommandWithEvent(nullptr, &doc.pickView);
    doc.endEvent();
}

TEST(ScaleByNumber, FactorsScaleAboutTheCentreOrAClickedPoint)
{
    {
        SCOPED_TRACE("2 by 1 about the centre");
        TransformDocument doc;
        const auto square = doc.rectangle({{-5, -5, 0}, {10, 10}});
        doc.select({square});
        runScale(doc, scaleAnswer(QStringLiteral("2"), QStringLiteral("1"), false, false));
        expectRect(square->rectangle(), {{-10, -5, 0}, {20, 10}});
        doc.undo().undo();
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        expectRect(square->rectangle(), {{-5, -5, 0}, {10, 10}});
    }
    {
        SCOPED_TRACE("0.5 about a clicked corner");
        TransformDocument doc;
        const auto square = doc.rectangle({{0, 0, 0}, {10, 10}});
        doc.select({square});
        const pf::ScriptedEvents scripted;
        pf::Event moved = doc.pressAt({9, 9, 0});
        moved.type = pf::EventType::MouseMoved;
        pf::EventPump::shared().postEvent(moved);
        pf::EventPump::shared().postEvent(doc.pressAt({10, 10, 0}));
        runScale(doc, scaleAnswer(QStringLiteral("0.5"), QStringLiteral("0.5"), false, true));
        expectRect(square->rectangle(), {{5, 5, 0}, {5, 5}});
    }
}

TEST(ScaleByNumber, ARoundedSquaresRadiiFollowItsSize)
{
    TransformDocument doc;
    const auto square = doc.rectangle({{0, 0, 0}, {10, 10}}, 2);
    doc.select({square});
    runScale(doc, scaleAnswer(QStringLiteral("2"), QStringLiteral("2"), false, false));
    expectRect(square->rectangle(), {{-5, -5, 0}, {20, 20}});
    EXPECT_NEAR(square->radiusOfX(), 7, 1e-9);
    EXPECT_NEAR(square->radiusOfY(), 7, 1e-9);
}

TEST(ScaleByNumber, CopiesAreAddedInOneStepAndTheOriginalsStay)
{
    TransformDocument doc;
    const auto first = doc.rectangle({{0, 0, 0}, {10, 10}});
    const auto second = doc.rectangle({{20, 0, 0}, {10, 10}});
    doc.select({first, second});
    runScale(doc, scaleAnswer(QStringLiteral("2"), QStringLiteral("2"), true, false));
    const ShapeList sheet = doc.onSheet();
    ASSERT_EQ(sheet.size(), 4u);
    expectRect(first->rectangle(), {{0, 0, 0}, {10, 10}});
    expectRect(static_cast<KRVRectangle&>(*sheet[2]).rectangle(), {{-15, -5, 0}, {20, 20}});
    doc.undo().undo();
    EXPECT_EQ(doc.onSheet(), (ShapeList{first, second}));
}

// Factors typed with an exponent were refused with a note whose range they lay in.
TEST(ScaleByNumber, AFactorInAnyNotationIsTakenFromAMillionthToAMillion)
{
    const struct {
        const char* typed;
        double factor;
    } rows[] = {
        {"2e0", 2}, {"1E1", 10}, {"1e-5", 1e-5}, {".5", 0.5}, {"0.000001", 1e-6}, {"1e6", 1e6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TransformDocument doc;
        const auto square = doc.rectangle({{0, 0, 0}, {10, 10}});
        doc.select({square});
        runScale(doc,
                 scaleAnswer(QString::fromLatin1(row.typed), QStringLiteral("1"), false, false));
        EXPECT_NEAR(square->rectangle().size.width / 10, row.factor, row.factor * 1e-6);
        EXPECT_DOUBLE_EQ(square->rectangle().size.height, 10);
    }
    auto& palette = KRVScaleByNumberPaletteController::sharedScaleByNumberPaletteController();
    EXPECT_EQ(palette.scaleXField().refusalMessage(),
              QStringLiteral("Type a factor other than 0, from 0.000001 to 1000000 either way."));
}

// Nothing selected beeps before any dialog; a factor of 0 or beyond its range keeps the
// dialog open, Cancel ends it, and none changes anything.
TEST(ScaleByNumber, RefusalsChangeNothing)
{
    {
        TransformDocument doc;
        doc.rectangle({{0, 0, 0}, {10, 10}});
        PaletteAnswers answers;
        BeepCounter beeps;
        KRVScaleByNumberCommand command;
        command.actionCommandWithEvent(nullptr, &doc.pickView);
        EXPECT_EQ(beeps.beeps, 1);
        EXPECT_EQ(answers.runs, 0);
    }
    const struct {
        const char* name;
        std::string x;
        std::string y;
        palettetest::Button button;
        bool staysOpen;
    } rows[] = {
        {"beyond single precision", "1" + std::string(39, '0'), "1", palettetest::Button::OK, true},
        {"beyond a million", "1000001", "1", palettetest::Button::OK, true},
        {"below a millionth either way", "1", "-9e-7", palettetest::Button::OK, true},
        {"beyond a double", std::string(400, '9'), "1", palettetest::Button::OK, true},
        // A factor of 0 collapsed the selection into a line.
        {"horizontal 0", "0", "1", palettetest::Button::OK, true},
        {"vertical 0", "1", "0.0", palettetest::Button::OK, true},
        {"minus 0", "-0", "1", palettetest::Button::OK, true},
        {"0 in single precision", "0." + std::string(50, '0') + "1", "1", palettetest::Button::OK,
         true},
        {"cancel", "2", "1", palettetest::Button::Cancel, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto square = doc.rectangle({{0, 0, 0}, {10, 10}});
        doc.select({square});
        bool stillOpen = false;
        runScale(doc, [&](KRVNumericPaletteController& palette) {
            static_cast<KRVScaleByNumberPaletteController&>(palette).setIsCopy(false);
            typeAndPress(QString::fromStdString(row.x), QString::fromStdString(row.y),
                         row.button)(palette);
            stillOpen = palette.isRunning();
        });
        EXPECT_EQ(stillOpen, row.staysOpen);
        expectRect(square->rectangle(), {{0, 0, 0}, {10, 10}});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

TEST(ScaleByNumber, CancelEscapeAndTheCloseBoxEndARunWhateverAFieldHolds)
{
    const struct {
        const char* name;
        std::function<void(KRVNumericPaletteController&)> leave;
    } rows[] = {
        {"Cancel", [](KRVNumericPaletteController& p) { p.cancelButton().click(); }},
        {"Escape", [](KRVNumericPaletteController& p) { p.window().reject(); }},
        {"the close box", [](KRVNumericPaletteController& p) { p.window().close(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TransformDocument doc;
        const auto square = doc.rectangle({{0, 0, 0}, {10, 10}});
        doc.select({square});
        bool refused = false;
        bool stillOpen = true;
        QString left;
        runScale(doc, [&](KRVNumericPaletteController& palette) {
            palette.window().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&palette.window()));
            palette.heightCombo().setFocus();
            palette.heightCombo().setText(QStringLiteral("0"));
            palette.okButton().click();
            refused = palette.isRunning() && palette.heightCombo().holdsRefusedText();
            row.leave(palette);
            stillOpen = palette.isRunning();
            left = palette.heightCombo().text();
        });
        EXPECT_TRUE(refused) << "OK does nothing with a factor of 0";
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(left, QStringLiteral("1")) << "the refused factor is dropped";
        expectRect(square->rectangle(), {{0, 0, 0}, {10, 10}});
        EXPECT_FALSE(doc.undo().canUndo());
    }
}

} // namespace
