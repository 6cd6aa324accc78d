/*
 * Drives a text field that offers a list of preset values while it is edited: a scroll step opens
 * a pop-up window beside the field, moves the selected row and writes that row's text into the
 * field. The fixture's window must be active and the field focused before a test starts, and
 * start() then gives the list and the text from which the preselected row is found. The tests
 * follow one step through selection, text and the end-of-editing delegate, then cover the window's
 * position, its flags and its delayed closing. The last one takes the list from a document's
 * presets instead of from the field.
 */
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVValuesInAdvanceManager.h"
#include "support/UserDefaultsGuard.h"
#include "ui/controls/KRVValuesMatrix.h"
#include "ui/controls/KRVValuesTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A shown, active window with a move-value field being edited; the texts the field's
// end of editing was asked about are recorded.
struct PresetValuesField : ::testing::Test {
    // Before the window: the field's end of editing still records while the window goes.
    QStringList asked;
    QWidget window;
    KRVValuesTextField* field = new KRVValuesTextField(&window);

    PresetValuesField()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        field->setValuesType(3);
        field->setDelegate([this](KRVRealTextField& f) {
            asked.append(f.text());
            return true;
        });
        window.show();
        window.activateWindow();
    }
    void SetUp() override
    {
        // Focus is real only in an active window, so the wait comes before setFocus. The checks
        // stand here and not in the constructor because ASSERT macros return from the function,
        // which a constructor does not allow.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
    }
    void start(const QStringList& list, const QString& text)
    {
        field->setStringList(list);
        field->setText(text);
        // Cleared last, so that whatever setting the list and the text may have recorded does not
        // count as an end of editing caused by a step.
        asked.clear();
    }
    // Null while no pop-up window exists, which the tests use to tell that nothing is shown.
    QWidget* shown() const { return field->menu().popUpWindow(); }
};

const QStringList moveValues = {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20")};

TEST_F(PresetValuesField, PositiveStepShowsTheListAndAppliesTheNextEntry)
{
    start(moveValues, QStringLiteral("10"));
    // The text "10" preselects row 1, and the step of 1 moves on to row 2, which holds "20".
    field->acceptScrollEvent(1);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(shown()->isVisible());
    EXPECT_TRUE(field->isShowingMenu());
    EXPECT_EQ(field->menu().selectedIndex(), 2);
    EXPECT_EQ(field->text(), QStringLiteral("20"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("20")}) << "the end of editing ran";

    field->acceptScrollEvent(-1);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
}

TEST_F(PresetValuesField, NegativeStepFromTheFirstRowStaysThere)
{
    start(moveValues, QStringLiteral("5"));
    // Row 0 is already selected; the step back is held at 0 instead of wrapping round to "20".
    field->acceptScrollEvent(-1);
    EXPECT_EQ(field->menu().selectedIndex(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("5"));
}

TEST_F(PresetValuesField, TextNotListedPreselectsTheFirstRow)
{
    start(moveValues, QStringLiteral("7"));
    // "7" is not in the list, so counting starts at row 0 and the step lands on row 1, "10".
    field->acceptScrollEvent(1);
    EXPECT_EQ(field->menu().selectedIndex(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
}

TEST_F(PresetValuesField, NumberTypesFindEntriesByValueTextTypesByText)
{
    const struct {
        const char* name;
        long type;
        long preselected;
    } rows[] = {
        {"move values", 3, 1},
        {"rectangle sizes", 4, 1},
        {"letter texts", 0, 0},
        {"balloon texts", 2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        field->setValuesType(row.type);
        // As a number "10.0" equals the entry "10" in row 1; as text it equals none of the
        // entries, and the selection falls back to row 0.
        start(moveValues, QStringLiteral("10.0"));
        field->showPopUpWindow();
        EXPECT_EQ(field->menu().selectedIndex(), row.preselected);
    }
}

TEST_F(PresetValuesField, EmptyListShowsNothingAndStillCloses)
{
    start({}, QStringLiteral("8"));
    field->acceptScrollEvent(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    EXPECT_TRUE(asked.isEmpty());
    // The field counts as showing its menu although there is no window, and the wait below proves
    // that this state ends by itself even with an empty list.
    EXPECT_TRUE(field->isShowingMenu());
    QTRY_VERIFY_WITH_TIMEOUT(!field->isShowingMenu(), 5000);
}

TEST_F(PresetValuesField, HorizontalStepDoesNothing)
{
    start(moveValues, QStringLiteral("10"));
    field->acceptScrollEvent(0);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(field->isShowingMenu());

    // The angle delta (120, 0) has no vertical part, so this wheel event amounts to the step of 0
    // tried above.
    QWheelEvent sideways(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), {}, QPoint(120, 0),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &sideways);
    EXPECT_FALSE(shown());
}

TEST_F(PresetValuesField, WheelStepsReachTheFieldOnlyWhileItIsEdited)
{
    start(moveValues, QStringLiteral("5"));
    QWheelEvent up(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &up);
    EXPECT_EQ(field->text(), QStringLiteral("10"));

    // The same event is sent again without focus. Had the field handled it, the text would have
    // moved on from "10" to "20".
    field->clearFocus();
    QApplication::sendEvent(field, &up);
    EXPECT_EQ(field->text(), QStringLiteral("10"));
}

TEST_F(PresetValuesField, OriginRowStandsLevelWithTheFieldsMiddle)
{
    field->setOriginString(QStringLiteral("0"));
    // The text "10" is row 4, so a step of -1 selects row 3, "5". The origin "0" is row 2 and
    // decides only where the window stands.
    start({"-10", "-5", "0", "5", "10"}, QStringLiteral("10"));
    field->acceptScrollEvent(-1);
    ASSERT_TRUE(shown());
    auto* matrix = field->menu().matrix();
    ASSERT_TRUE(matrix);
    EXPECT_EQ(field->text(), QStringLiteral("5")) << "the text decides the preselected row";
    // The row's frame is relative to the matrix, so the window's top is added below before
    // comparing with the field's middle on the screen. The tolerance of 1 allows for a middle that
    // falls on half a pixel while the window sits on whole ones.
    const QRectF originRow = matrix->cellFrameAtRow(2);
    const QPointF fieldMiddle = field->mapToGlobal(QPointF(field->width(), field->height() / 2.0));
    const QPoint windowTopLeft = shown()->geometry().topLeft();
    EXPECT_NEAR(windowTopLeft.x(), fieldMiddle.x(), 1) << "at the field's right edge";
    EXPECT_NEAR(windowTopLeft.y() + originRow.center().y(), fieldMiddle.y(), 1);
}

TEST_F(PresetValuesField, WindowWithoutOriginHasItsTopLevelWithTheFieldsMiddle)
{
    start(moveValues, QStringLiteral("5"));
    field->acceptScrollEvent(1);
    ASSERT_TRUE(shown());
    const QPointF fieldMiddle = field->mapToGlobal(QPointF(field->width(), field->height() / 2.0));
    EXPECT_NEAR(shown()->geometry().top(), fieldMiddle.y(), 1);
}

TEST_F(PresetValuesField, WindowNeverTakesClicksNorTheFocus)
{
    start(moveValues, QStringLiteral("5"));
    field->acceptScrollEvent(1);
    ASSERT_TRUE(shown());
    // The window system sends the clicks through (the offscreen platform used here does not
    // route clicks by window, so the flag is what can be checked).
    EXPECT_TRUE(shown()->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(shown()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(shown()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(field->hasFocus()) << "the field goes on being edited";
    EXPECT_EQ(QApplication::activeWindow(), &window);
}

TEST_F(PresetValuesField, WindowClosesAFractionOfASecondAfterTheLastStep)
{
    start(moveValues, QStringLiteral("5"));
    field->acceptScrollEvent(1);
    field->acceptScrollEvent(1);
    QElapsedTimer sinceLastStep;
    // Started just after the last step, so the measured time can come out slightly shorter than
    // the closing delay; the 50 ms taken off below allow for this.
    sinceLastStep.start();
    ASSERT_TRUE(shown());
    // A QPointer turns null when its widget is deleted. The field may let go of the window before
    // the deletion happens, so the two are waited for separately.
    QPointer<QWidget> window = shown();
    QTRY_VERIFY_WITH_TIMEOUT(!field->menu().popUpWindow(), 5000);
    EXPECT_GE(sinceLastStep.elapsed(), KRVValuesTextField::popUpWindowCloseDelayMs - 50);
    EXPECT_FALSE(field->isShowingMenu());
    QTRY_VERIFY_WITH_TIMEOUT(!window, 5000);

    // The two earlier steps went from "5" over "10" to "20". This one starts at the last row and
    // is held there, so the text stays "20" while the window comes back.
    field->acceptScrollEvent(1);
    ASSERT_TRUE(shown()) << "the next step shows the list again";
    EXPECT_EQ(field->text(), QStringLiteral("20"));
}

TEST_F(PresetValuesField, WithoutItsOwnListTheFieldOffersTheDocumentsPresets)
{
    tralm::test::UserDefaultsGuard defaults;
    // The expected 40 holds only if no other size sorts before it except 30, so the stored list is
    // emptied before the presets are read.
    pf::UserDefaults::standardUserDefaults().setObject(QVariantList{},
                                                       QStringLiteral("createRect"));
    auto document = std::make_shared<KRVDocument>();
    auto general = KRVGeneralManager::make();
    document->setGeneralManager(general);
    auto presets = std::make_shared<KRVValuesInAdvanceManager>();
    presets->setGeneral(general);
    general->setManager(presets);
    // The controller is shared by the whole process, so the document is taken out again as soon as
    // the step is done; otherwise later tests would still find it there.
    KRVDocumentController::sharedDocumentController().setCreatingDocument(document);
    presets->upDateStrageDic();
    for (double size : {50.0, 30.0, 40.0})
        presets->valueTypeAppendNewValue(4, size);
    // This has to be the type the sizes were appended under. They are listed as 30, 40, 50; an
    // empty text starts at row 0, and the step reaches row 1.
    field->setValuesType(4);
    start({}, QString());
    field->acceptScrollEvent(1);
    KRVDocumentController::sharedDocumentController().setCreatingDocument(nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("40")) << "sorted; nothing typed preselects 30";
}

} // namespace
