#include "CreationTestSupport.h"
#include "PaletteTestSupport.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVMeasurementCommand.h"
#include "ui/palettes/KRVCircleCreatePaletteController.h"
#include "ui/palettes/KRVDAndDMovePaletteController.h"
#include "ui/palettes/KRVElementMovePaletteController.h"
#include "ui/palettes/KRVMovePaletteController.h"
#include "ui/palettes/KRVRectangleCreatePaletteController.h"
#include "ui/palettes/KRVRequestFlatnessPaletteController.h"
#include "ui/palettes/KRVRequestStringPaletteController.h"
#include "ui/palettes/KRVRequestTimesPaletteController.h"
#include "ui/palettes/KRVRotateByNumberPaletteController.h"
#include "ui/palettes/KRVScaleByNumberPaletteController.h"
#include "ui/palettes/KRVSplitShapesPaletteController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using palettetest::Button;
using palettetest::PaletteAnswers;

KRVNumericPaletteController& circlePalette()
{
    return KRVCircleCreatePaletteController::sharedCircleCreatePaletteController();
}

TEST(NumericPaletteTest, ButtonsEndTheRunWithTheirCodes)
{
    const struct {
        const char* name;
        Button button;
        long code;
    } rows[] = {
        {"OK", Button::OK, 1},
        {"REC", Button::REC, 1},
        {"Cancel", Button::Cancel, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PaletteAnswers answers;
        answers.answers.push_back(palettetest::typeAndPress("30", "20", row.button));
        EXPECT_EQ(circlePalette().runModal(), row.code);
        EXPECT_FALSE(circlePalette().isRunning());
        EXPECT_FALSE(circlePalette().window().isVisible());
    }
}

TEST(NumericPaletteTest, RecRecordsOnlyTheNumbersTheSizesListLacks)
{
    const struct {
        const char* name;
        std::optional<double> listed;
        const char* height;
        std::vector<double> recorded;
    } rows[] = {
        {"a width already listed: only the height", 100.0, "50", {50, 100}},
        {"both new: the width, then the height on top", std::nullopt, "50", {50, 100}},
        // Such a text reaches a field unedited only by a swap of the fields' texts.
        {"a text that is no number is no preset value", std::nullopt, "forty", {100}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        creationtest::CreationDocument doc;
        palettetest::CurrentPresets current(doc.document, doc.general);
        if (row.listed)
            current.presets->valueTypeAppendNewValue(4, *row.listed);
        PaletteAnswers answers;
        answers.answers.push_back(
            palettetest::typeAndPress("100", QString::fromLatin1(row.height), Button::REC));

        EXPECT_EQ(circlePalette().runModal(), 1);
        const QVariantList recorded =
            current.presets->storageDic().value(KRVValuesInAdvanceManager::userKeyOfValueType(4));
        ASSERT_EQ(recorded.size(), qsizetype(row.recorded.size()));
        for (size_t i = 0; i < row.recorded.size(); ++i)
            EXPECT_DOUBLE_EQ(recorded[qsizetype(i)].toDouble(), row.recorded[i]);
    }
}

TEST(NumericPaletteTest, AFieldRefusingItsTextKeepsThePaletteUp)
{
    PaletteAnswers answers;
    bool upAfterOK = false;
    answers.answers.push_back([&](KRVNumericPaletteController& palette) {
        palette.heightCombo().setText(QStringLiteral("20"));
        palette.widthCombo().setFocus();
        palette.widthCombo().setText(QStringLiteral("3O"));
        palettetest::press(palette, Button::OK);
        upAfterOK = palette.isRunning() && palette.window().isVisible();
        palette.widthCombo().setText(QStringLiteral("30"));
        palettetest::press(palette, Button::OK);
    });
    EXPECT_EQ(circlePalette().runModal(), 1);
    EXPECT_TRUE(upAfterOK);
    double width = 0;
    double height = 0;
    circlePalette().getWidth(width, height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
}

TEST(NumericPaletteTest, ExchangeSwapsTheTextsAsTyped)
{
    KRVNumericPaletteController& palette = circlePalette();
    palette.widthCombo().setText(QStringLiteral("=10/3"));
    palette.heightCombo().setText(QStringLiteral("7"));
    palette.exchangeEachValue();
    EXPECT_EQ(palette.widthCombo().text(), QStringLiteral("7"));
    EXPECT_EQ(palette.heightCombo().text(), QStringLiteral("=10/3"));
}

TEST(NumericPaletteTest, MeasuredValuesFillTheFields)
{
    auto measurement = std::dynamic_pointer_cast<KRVMeasurementCommand>(
        KRVAppDelegate::sharedAppDelegate().commandManager().commandFromName(
            QStringLiteral("measurement")));
    ASSERT_TRUE(measurement);
    const struct {
        const char* name;
        std::function<void()> measure;
        const char* width;
        const char* height;
    } rows[] = {
        {"before any measurement", [&] { measurement->willBecomeCurrentCommandAtView(nullptr); },
         "0", "0"},
        {"a 30 by 20 span",
         [&] {
             measurement->setValueFromStartPoint({10, 50, 0}, {40, 30, 0});
         },
         "30", "20"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.measure();
        circlePalette().setMeasureValue();
        EXPECT_EQ(circlePalette().widthCombo().text(), QString::fromLatin1(row.width));
        EXPECT_EQ(circlePalette().heightCombo().text(), QString::fromLatin1(row.height));
    }
    measurement->willBecomeCurrentCommandAtView(nullptr);
}

TEST(NumericPaletteTest, TheDrawerReopensAfterReactivationOnlyWhenItWasOpen)
{
    KRVNumericPaletteController& palette = circlePalette();
    palette.window().show();
    for (const bool wasOpen : {true, false}) {
        SCOPED_TRACE(wasOpen ? "open" : "closed");
        if (wasOpen != palette.isDrawerOpen())
            palette.toggleBottomDrawer();
        palette.windowDidResignKey();
        EXPECT_FALSE(palette.isDrawerOpen()) << "the drawer closes with the palette inactive";
        QElapsedTimer clock;
        clock.start();
        palette.windowDidBecomeKey();
        EXPECT_FALSE(palette.isDrawerOpen()) << "not at once";
        EXPECT_EQ(palette.isDrawerReopenPending(), wasOpen);
        if (wasOpen) {
            QTRY_VERIFY_WITH_TIMEOUT(palette.isDrawerOpen(), 5000);
            EXPECT_GE(clock.elapsed(), KRVNumericPaletteController::drawerReopenDelayMs - 10);
        }
    }
    palette.window().hide();
}

TEST(NumericPaletteTest, ADrawerChoiceFillsTheFocusedField)
{
    creationtest::CreationDocument doc;
    palettetest::CurrentPresets current(doc.document, doc.general);
    current.presets->valueTypeAppendNewValue(4, 120.0);
    KRVNumericPaletteController& palette = circlePalette();
    palette.window().show();
    palette.heightCombo().setFocus();
    palette.openSender();
    EXPECT_TRUE(palette.heightCombo().stringList().contains(QStringLiteral("120")));
    EXPECT_TRUE(palette.heightCombo().chooseString(QStringLiteral("120")));
    EXPECT_EQ(palette.heightCombo().text(), QStringLiteral("120"));
    EXPECT_FALSE(palette.heightCombo().chooseString(QStringLiteral("not offered")));
    palette.toggleBottomDrawer();
    EXPECT_FALSE(palette.isDrawerOpen());
    palette.window().hide();
}

TEST(NumericPaletteTest, AWheelStepAnywhereOverThePaletteStepsTheEditedFieldsPresets)
{
    creationtest::CreationDocument doc;
    palettetest::CurrentPresets current(doc.document, doc.general);
    for (double size : {30.0, 40.0, 50.0})
        current.presets->valueTypeAppendNewValue(4, size);
    KRVNumericPaletteController& palette = circlePalette();
    palette.widthCombo().setStringList({});
    QDialog& window = palette.window();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    palette.widthCombo().setFocus();
    palette.widthCombo().clear();
    QWheelEvent up(QPointF(2, 2), window.mapToGlobal(QPointF(2, 2)), {}, QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &up);
    EXPECT_EQ(palette.widthCombo().text(), QStringLiteral("40"));
    EXPECT_TRUE(palette.widthCombo().isShowingMenu());
    palette.widthCombo().menu().closePopUpWindow(palette.widthCombo());
    window.hide();
}

// Whether the field has the palette's keyboard with all its text selected, so that what the
// user types replaces it.
bool readyToTypeOver(KRVNumericPaletteController& palette, const QLineEdit& field)
{
    return palette.window().focusWidget() == &field && field.selectedText() == field.text();
}

// Rectangle by Numbers first opened with Width 0 and Height 0, which it refuses, their text
// not selected, so that 40 typed read "040"; Move by Numbers opened again with the keyboard in
// the field used last. Each numeric palette opens on its first field, ready to be typed over,
// and OK takes the values it opens with.
TEST(NumericPaletteTest, EachPaletteOpensOnItsFirstFieldReadyToBeTypedOver)
{
    using Make = std::function<std::unique_ptr<KRVNumericPaletteController>()>;
    const struct {
        const char* name;
        Make make;
    } rows[] = {
        {"Rectangle by Numbers",
         [] { return std::make_unique<KRVRectangleCreatePaletteController>(); }},
        {"Circle by Numbers", [] { return std::make_unique<KRVCircleCreatePaletteController>(); }},
        {"Move by Numbers", [] { return std::make_unique<KRVMovePaletteController>(); }},
        {"Move Elements by Numbers",
         [] { return std::make_unique<KRVElementMovePaletteController>(); }},
        {"Rotate", [] { return std::make_unique<KRVRotateByNumberPaletteController>(); }},
        {"Scale", [] { return std::make_unique<KRVScaleByNumberPaletteController>(); }},
        {"Split", [] { return std::make_unique<KRVSplitShapesPaletteController>(); }},
        {"Leader note text", [] { return std::make_unique<KRVRequestStringPaletteController>(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<KRVNumericPaletteController> palette = row.make();
        const QString opened = palette->widthCombo().text();
        PaletteAnswers answers;
        bool ready = false;
        // The first run: OK as it opens; then the second field is typed into.
        answers.answers.push_back([&](KRVNumericPaletteController& shown) {
            ready = readyToTypeOver(shown, shown.widthCombo());
            palettetest::press(shown, Button::OK);
        });
        EXPECT_EQ(palette->runModal(), KRVNumericPaletteController::okCode);
        EXPECT_TRUE(ready) << "the first opening";
        answers.answers.push_back([&](KRVNumericPaletteController& shown) {
            shown.heightCombo().setFocus();
            shown.heightCombo().selectAll();
            QTest::keyClicks(&shown.heightCombo(), QStringLiteral("5"));
            palettetest::press(shown, Button::OK);
        });
        EXPECT_EQ(palette->runModal(), KRVNumericPaletteController::okCode);
        answers.answers.push_back([&](KRVNumericPaletteController& shown) {
            ready = readyToTypeOver(shown, shown.widthCombo());
            QTest::keyClicks(&shown.widthCombo(), QStringLiteral("40"));
            palettetest::press(shown, Button::OK);
        });
        EXPECT_EQ(palette->runModal(), KRVNumericPaletteController::okCode);
        EXPECT_TRUE(ready) << "the next opening, after the second field was used";
        EXPECT_EQ(palette->widthCombo().text(), QStringLiteral("40"))
            << "opened with " << opened.toStdString();
    }
}

// The small dialogs of one number open the same way: typing replaces what the field holds.
TEST(NumericPaletteTest, EachDialogOfOneNumberOpensReadyToBeTypedOver)
{
    using Make = std::function<std::unique_ptr<KRVModalPaletteController>()>;
    using Field = std::function<QLineEdit&(KRVModalPaletteController&)>;
    const struct {
        const char* name;
        Make make;
        Field field;
    } rows[] = {
        {"Move by Distance and Direction",
         [] { return std::make_unique<KRVDAndDMovePaletteController>(); },
         [](KRVModalPaletteController& p) -> QLineEdit& {
             return static_cast<KRVDAndDMovePaletteController&>(p).distanceTextField();
         }},
        {"Copy count", [] { return std::make_unique<KRVRequestTimesPaletteController>(); },
         [](KRVModalPaletteController& p) -> QLineEdit& {
             return static_cast<KRVRequestTimesPaletteController&>(p).timesField();
         }},
        {"Flatness", [] { return std::make_unique<KRVRequestFlatnessPaletteController>(); },
         [](KRVModalPaletteController& p) -> QLineEdit& {
             return static_cast<KRVRequestFlatnessPaletteController&>(p).flatnessField();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<KRVModalPaletteController> palette = row.make();
        palettetest::ModalAnswers<KRVModalPaletteController> answers;
        for (const char* typed : {"3", "2"}) {
            SCOPED_TRACE(typed);
            bool ready = false;
            answers.answers.push_back([&](KRVModalPaletteController& shown) {
                QLineEdit& field = row.field(shown);
                ready = shown.window().focusWidget() == &field &&
                        field.selectedText() == field.text() && !field.text().isEmpty();
                QTest::keyClicks(&field, QString::fromLatin1(typed));
                QTest::keyClick(&field, Qt::Key_Return);
            });
            palette->runModal();
            EXPECT_TRUE(ready);
            EXPECT_FALSE(palette->isRunning()) << "Return takes what it opened with, typed over";
            EXPECT_EQ(row.field(*palette).text(), QString::fromLatin1(typed));
        }
    }
}

TEST(NumericPaletteTest, TheRectanglePaletteStartsCollapsedAndExtendsBy65Points)
{
    auto& palette = KRVRectangleCreatePaletteController::sharedRectangleCreatePaletteController();
    palette.window().show();
    EXPECT_TRUE(palette.isExtend());
    EXPECT_TRUE(palette.radiusBox().isHidden());
    const int collapsed = palette.window().height();
    palette.extendAction();
    EXPECT_FALSE(palette.isExtend());
    EXPECT_FALSE(palette.radiusBox().isHidden());
    EXPECT_EQ(palette.window().height(),
              collapsed + KRVRectangleCreatePaletteController::radiusBoxHeight);
    palette.extendAction();
    EXPECT_TRUE(palette.radiusBox().isHidden());
    EXPECT_EQ(palette.window().height(), collapsed);
    palette.window().hide();
}

} // namespace
