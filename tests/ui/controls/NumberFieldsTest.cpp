#include "app/KRVCalculationController.h"
#include "ui/controls/KRVFieldMessage.h"
#include "ui/controls/KRVGetResponderValue.h"
#include "ui/controls/KRVRealComboBox.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVSubTextField.h"
#include "ui/controls/KRVUIntegerComboBox.h"
#include "ui/controls/KRVUIntegerTextField.h"
#include "ui/controls/KRVValuesTextField.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace {

KRVCalculationController& calculator()
{
    return KRVCalculationController::sharedCalculationController();
}

// Waits on the event loop for the running calculation to end; false after 20 s.
bool waitForCalculation()
{
    QSignalSpy finished(&calculator(), &KRVCalculationController::calculationFinished);
    return !calculator().isRunning() || finished.wait(20000);
}

// A shown window holding the control under test and a second field to leave it for.
struct Window {
    QWidget window;
    KRVRealTextField* other = new KRVRealTextField(&window);
    bool active = false;

    explicit Window(QWidget* control)
    {
        auto* layout = new QVBoxLayout(&window);
        control->setParent(&window);
        layout->addWidget(control);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        control->setFocus();
    }
};

TEST(NumberFields, ArithmeticKeepsEditingUntilTheAnswerIsConfirmed)
{
    auto* field = new KRVRealTextField;
    Window w(field);
    ASSERT_TRUE(w.active);
    QSignalSpy committed(field, &KRVRealTextField::valueCommitted);
    field->setText(QStringLiteral("=2*3"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("=2*3")) << "the expression waits for its answer";
    ASSERT_TRUE(waitForCalculation());
    EXPECT_EQ(field->text(), QStringLiteral("6"));
    EXPECT_EQ(committed.count(), 0);

    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toDouble(), 6.0);
}

TEST(NumberFields, GroupingCommasLeaveTheExpressionBeforeItIsWorkedOut)
{
    KRVRealTextField field;
    field.setText(QStringLiteral("=1,000/3"));
    EXPECT_FALSE(field.textShouldEndEditing());
    ASSERT_TRUE(waitForCalculation());
    EXPECT_EQ(field.text(), QStringLiteral("333.3333"));
}

// bc answers a half as ".5000", which the field refused in turn: it could never be left.
TEST(NumberFields, AnAnswerBelowOneIsANumberTheFieldTakes)
{
    const struct {
        const char* expression;
        const char* answer;
        double value;
    } rows[] = {
        {"=1/2", "0.5000", 0.5},
        {"=-1/2", "-0.5000", -0.5},
        {"=2/3", "0.6667", 0.6667},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expression);
        KRVRealTextField field;
        QSignalSpy committed(&field, &KRVRealTextField::valueCommitted);
        field.setText(QString::fromLatin1(row.expression));
        EXPECT_FALSE(field.textShouldEndEditing());
        ASSERT_TRUE(waitForCalculation());
        EXPECT_EQ(field.text(), QString::fromLatin1(row.answer));
        EXPECT_TRUE(field.textShouldEndEditing());
        ASSERT_EQ(committed.count(), 1);
        EXPECT_EQ(committed.at(0).at(0).toDouble(), row.value);
    }
}

TEST(NumberFields, AnExpressionWithoutAnAnswerStaysInTheField)
{
    KRVRealTextField field;
    field.setText(QStringLiteral("=1+"));
    EXPECT_FALSE(field.textShouldEndEditing());
    ASSERT_TRUE(waitForCalculation());
    EXPECT_EQ(field.text(), QStringLiteral("=1+"));
}

TEST(NumberFields, LimitsBelongToTheRangeAndOnlyNumbersInsideReachTheDelegate)
{
    KRVRealTextField field;
    field.setMinimum(0.0);
    field.setMaximum(100.0);
    QStringList asked;
    field.setDelegate([&asked](KRVRealTextField& f) {
        asked.append(f.text());
        return true;
    });
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } rows[] = {
        {"inside", "50", true},
        {"the minimum", "0", true},
        {"the maximum", "100", true},
        {"grouping commas", "1,0", true},
        {"below", "-1", false},
        {"above", "101", false},
        {"no digit before the point", ".5", true},
        {"two points", "1.2.3", false},
        {"a sign alone", "-", false},
        {"a plus sign", "+1", true},
        {"an exponent", "1e1", true},
        {"an exponent above", "1e3", false},
        {"empty", "", false},
        {"beyond a double", "1" + std::string(400, '0'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        asked.clear();
        field.setText(QString::fromStdString(row.text));
        EXPECT_EQ(field.textShouldEndEditing(), row.accepted);
        EXPECT_EQ(asked.size(), row.accepted ? 1 : 0) << "only accepted numbers are asked about";
    }
}

// "1e1" and "2e0" were refused with a note whose range they lay in, while "0.000001" was taken.
TEST(NumberFields, EveryUsualNotationOfANumberIsTakenWithinTheFieldsRange)
{
    const struct {
        const char* name;
        std::optional<double> minimum;
        std::optional<double> maximum;
        const char* note;
    } kinds[] = {
        {"a distance either way (offset)", -1e6, 1e6, "Type a number from -1000000 to 1000000."},
        {"a side (rectangle by numbers)", 0.0001, 1e6, "Type a number from 0.0001 to 1000000."},
        {"a distance without limits (move by numbers)", std::nullopt, std::nullopt,
         "Type a number."},
    };
    const struct {
        const char* typed;
        double value;
    } rows[] = {
        {"1e1", 10},      {"2e0", 2},          {"1e-5", 1e-5},     {"1E3", 1000},
        {".5", 0.5},      {"-1e1", -10},       {"+2", 2},          {"5.", 5},
        {"2.5E-1", 0.25}, {"1,000.5", 1000.5}, {"0.000001", 1e-6}, {"-.25e+2", -25},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        KRVValuesTextField field;
        field.setValuesType(3);
        field.setMinimum(kind.minimum);
        field.setMaximum(kind.maximum);
        QSignalSpy committed(&field, &KRVRealTextField::valueCommitted);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.typed);
            committed.clear();
            field.setText(QString::fromLatin1(row.typed));
            const bool inRange = (!kind.minimum || row.value >= *kind.minimum) &&
                                 (!kind.maximum || row.value <= *kind.maximum);
            EXPECT_EQ(field.textShouldEndEditing(), inRange);
            if (inRange) {
                ASSERT_EQ(committed.count(), 1);
                EXPECT_DOUBLE_EQ(committed.front().front().toDouble(), row.value);
            } else {
                EXPECT_EQ(committed.count(), 0);
                EXPECT_EQ(field.refusalMessage(), QString::fromLatin1(kind.note));
            }
        }
        for (const char* refused : {"1e", "e1", "inf", "nan", "0x10", "1e400", "1 e1", "-"}) {
            SCOPED_TRACE(refused);
            field.setText(QString::fromLatin1(refused));
            EXPECT_FALSE(field.textShouldEndEditing());
            EXPECT_EQ(field.refusalMessage(), QString::fromLatin1(kind.note));
        }
    }
}

// The Scale note read "at most 3.40282e+38 either way"; a least of a millionth read "1e-06".
TEST(NumberFields, TheNoteSaysTheRangeInPlainNumbers)
{
    const struct {
        std::optional<double> minimum;
        std::optional<double> maximum;
        const char* note;
    } rows[] = {
        {1e-6, 1e20, "Type a number from 0.000001 to 100000000000000000000."},
        {-0.5, 2.5e-7, "Type a number from -0.5 to 0.00000025."},
        {0.0001, std::nullopt, "Type a number of at least 0.0001."},
        {std::nullopt, 1e6, "Type a number of at most 1000000."},
        {0.1, 999.9, "Type a number from 0.1 to 999.9."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.note);
        KRVRealTextField field;
        field.setMinimum(row.minimum);
        field.setMaximum(row.maximum);
        field.setText(QStringLiteral("abc"));
        EXPECT_EQ(field.refusalMessage(), QString::fromLatin1(row.note));
    }
}

// A palette near the edge of the screen put the note of its field partly off it.
TEST(NumberFields, TheNoteStaysOnTheScreenBesideAnEdge)
{
    const struct {
        const char* name;
        bool right;
        bool bottom;
    } rows[] = {
        {"at the right edge", true, false},
        {"at the bottom edge", false, true},
        {"in the bottom right corner", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto* field = new KRVRealTextField;
        field->setMinimum(0.0001);
        field->setMaximum(1e6);
        field->setFixedWidth(60);
        Window w(field);
        ASSERT_TRUE(w.active);
        const QRect screen = w.window.screen()->availableGeometry();
        const QRect fieldInWindow(field->mapTo(&w.window, QPoint(0, 0)), field->size());
        QRect frame = w.window.geometry();
        if (row.right)
            frame.moveRight(screen.right());
        if (row.bottom)
            frame.moveTop(screen.bottom() - fieldInWindow.bottom());
        w.window.setGeometry(frame);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.window.geometry() == frame; }, 5000));
        field->setFocus();
        field->setText(QStringLiteral("1e9"));
        QTest::keyClick(field, Qt::Key_Return);
        const KRVFieldMessage* note = field->shownMessage();
        ASSERT_TRUE(note);
        const QRect placed = note->geometry();
        EXPECT_TRUE(screen.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        const QRect fieldOnScreen(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_FALSE(placed.intersects(fieldOnScreen)) << "the field stays in sight";
        EXPECT_EQ(placed.top() < fieldOnScreen.top(), row.bottom) << "above only where needed";
    }
}

TEST(NumberFields, TheDelegateMayStillRefuseANumberInRange)
{
    KRVRealTextField field;
    field.setDelegate([](KRVRealTextField&) { return false; });
    QSignalSpy committed(&field, &KRVRealTextField::valueCommitted);
    field.setText(QStringLiteral("5"));
    EXPECT_FALSE(field.textShouldEndEditing());
    EXPECT_EQ(committed.count(), 0);
}

// A single-precision 0.32 used to show as 0.319999992847.
TEST(NumberFields, NumbersShowInTheFieldsDecimalPlacesAndAnUneditedTextKeepsEveryDigit)
{
    KRVRealTextField field;
    field.setDoubleValue(double(0.32f));
    EXPECT_EQ(field.text(), QStringLiteral("0.32"));
    field.setDoubleValue(60);
    EXPECT_EQ(field.text(), QStringLiteral("60"));

    const double third = 100.0 / 3;
    field.setDoubleValue(third);
    EXPECT_EQ(field.text(), QStringLiteral("33.3333"));
    QSignalSpy committed(&field, &KRVRealTextField::valueCommitted);
    EXPECT_TRUE(field.textShouldEndEditing());
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.front().front().toDouble(), third) << "confirming unedited rounds nothing";

    field.setText(QStringLiteral("33.3333"));
    EXPECT_EQ(field.doubleValue(), third) << "the same text again is the same number";
    field.setText(QStringLiteral("33.33"));
    EXPECT_EQ(field.doubleValue(), 33.33);

    field.setDecimalPlaces(1);
    field.setDoubleValue(-0.04);
    EXPECT_EQ(field.text(), QStringLiteral("0"));
}

TEST(NumberFields, TextTypesOfThePresetFieldStartNoCalculation)
{
    KRVValuesTextField field;
    QStringList asked;
    field.setDelegate([&asked](KRVRealTextField& f) {
        asked.append(f.text());
        return true;
    });
    for (long type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        field.setValuesType(type);
        field.setText(QStringLiteral("=1+1"));
        EXPECT_TRUE(field.textShouldEndEditing());
        EXPECT_FALSE(calculator().isRunning());
        EXPECT_EQ(field.text(), QStringLiteral("=1+1"));
    }
    EXPECT_EQ(asked.size(), 3) << "the delegate still decides";

    field.setValuesType(3);
    EXPECT_FALSE(field.textShouldEndEditing()) << "move values calculate";
    ASSERT_TRUE(waitForCalculation());
    EXPECT_EQ(field.text(), QStringLiteral("2"));
}

TEST(NumberFields, CountFieldPutsThePreviousTextBackWhenEmptied)
{
    auto* field = new KRVUIntegerTextField;
    field->setText(QStringLiteral("12"));
    Window w(field);
    ASSERT_TRUE(w.active);
    ASSERT_EQ(field->oldString(), QStringLiteral("12"));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("12"));

    const struct {
        const char* name;
        const char* text;
        bool accepted;
    } rows[] = {
        {"digits", "34", true},  {"leading zeros", "007", true}, {"a letter", "12a", false},
        {"a sign", "-1", false}, {"a point", "1.5", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        field->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(field->textShouldEndEditing(), row.accepted);
    }
}

TEST(NumberFields, ARefusedTextStaysOnLeavingAndItsNoteSaysWhatTheFieldTakes)
{
    const auto copies = [] {
        auto* field = new KRVRealTextField;
        field->setMinimum(1);
        field->setMaximum(999);
        field->setDoubleValue(3);
        return static_cast<KRVTextField*>(field);
    };
    const auto count = [] {
        auto* field = new KRVUIntegerTextField;
        field->setText(QStringLiteral("3"));
        return static_cast<KRVTextField*>(field);
    };
    const auto factor = [] {
        auto* field = new KRVRealTextField;
        field->setDelegate([](KRVRealTextField& f) { return f.doubleValue() != 0; });
        field->setAcceptedValuesText(QStringLiteral("a factor other than 0"));
        field->setDoubleValue(1);
        return static_cast<KRVTextField*>(field);
    };
    const struct {
        const char* name;
        std::function<KRVTextField*()> make;
        const char* taken;
        const char* typed;
        const char* note;
    } rows[] = {
        {"above the maximum", copies, "3", "1000", "Type a number from 1 to 999."},
        {"no number", copies, "3", "abc", "Type a number from 1 to 999."},
        {"beyond a double", copies, "3", "1e308", "Type a number from 1 to 999."},
        {"a count with a letter", count, "3", "3x", "Type a whole number, digits only."},
        {"what the delegate refuses", factor, "1", "0", "Type a factor other than 0."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVTextField* field = row.make();
        Window w(field);
        ASSERT_TRUE(w.active);
        w.other->setDoubleValue(2);
        field->setText(QString::fromUtf8(row.typed));
        w.other->setFocus();
        EXPECT_EQ(field->text(), QString::fromUtf8(row.typed)) << "never an earlier value";
        EXPECT_TRUE(field->holdsRefusedText());
        ASSERT_TRUE(field->shownMessage());
        EXPECT_EQ(field->shownMessage()->text(), QString::fromUtf8(row.note));

        // The window's OK asks every field: the refusing one takes the keyboard again.
        EXPECT_FALSE(KRVGetResponderValue(w.window));
        EXPECT_TRUE(field->hasFocus());
        // Cancel drops the refused text for the one the field last took.
        KRVDropRefusedTexts(w.window);
        EXPECT_EQ(field->text(), QString::fromUtf8(row.taken));
        EXPECT_FALSE(field->shownMessage());
        EXPECT_TRUE(KRVGetResponderValue(w.window));
    }
}

TEST(NumberFields, ReturnPressesTheDialogsDefaultButtonOnceTheFieldTookItsText)
{
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
    } rows[] = {
        {"a number in range", "50", true},
        {"a number out of range", "0", false},
        {"no number", "abc", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new KRVRealTextField(&dialog);
        field->setMinimum(1e-6);
        QSignalSpy committed(field, &KRVRealTextField::valueCommitted);
        auto* box = new QCheckBox(QStringLiteral("Show grid"), &dialog);
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        layout->addWidget(field);
        layout->addWidget(box);
        layout->addWidget(buttons);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        field->setText(QString::fromUtf8(row.typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted);
        EXPECT_EQ(committed.count(), row.accepted ? 1 : 0) << "the value first, then OK";
        EXPECT_EQ(dialog.isVisible(), !row.accepted);
    }
}

TEST(NumberFields, EmptiedCountFieldNeverEditedStaysEmpty)
{
    KRVUIntegerTextField field;
    EXPECT_FALSE(field.oldString());
    EXPECT_TRUE(field.textShouldEndEditing());
    EXPECT_EQ(field.text(), QString());
}

TEST(NumberFields, RealComboBoxCalculatesAndRefusesWhatIsNoNumber)
{
    auto* box = new KRVRealComboBox;
    Window w(box);
    ASSERT_TRUE(w.active);
    box->setDelegate([](KRVComboBox&) { return true; });
    box->setEditText(QStringLiteral("=5*2"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->currentText(), QStringLiteral("=5*2"));
    ASSERT_TRUE(waitForCalculation());
    EXPECT_EQ(box->currentText(), QStringLiteral("10"));

    const struct {
        const char* name;
        const char* text;
        bool accepted;
    } rows[] = {
        {"a number", "10", true},
        {"a number with an exponent", "-1e1", true},
        {"no number, though the delegate accepts", "abc", false},
        {"empty, as the delegate answers", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        box->setEditText(QString::fromUtf8(row.text));
        EXPECT_EQ(box->textShouldEndEditing(), row.accepted);
    }
    EXPECT_EQ(box->count(), 0) << "confirmed texts are not added to the list";
}

TEST(NumberFields, CountComboBoxTakesDigitsAndTheEmptyText)
{
    KRVUIntegerComboBox box;
    const struct {
        const char* name;
        const char* text;
        bool accepted;
    } rows[] = {
        {"digits", "4", true},
        {"empty", "", true},
        {"a letter", "4x", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        box.setEditText(QString::fromUtf8(row.text));
        EXPECT_EQ(box.textShouldEndEditing(), row.accepted);
    }
    box.setDelegate([](KRVComboBox&) { return false; });
    box.setEditText(QStringLiteral("4"));
    EXPECT_FALSE(box.textShouldEndEditing()) << "the delegate is asked first";
}

TEST(NumberFields, SubFieldAsksItsDelegateAtEveryEndAndEndsAnyway)
{
    auto* field = new KRVSubTextField;
    Window w(field);
    ASSERT_TRUE(w.active);
    QStringList asked;
    field->setDelegate([&asked](KRVSubTextField& f) {
        asked.append(f.text());
        return false;
    });
    field->setText(QStringLiteral("a"));
    QTest::keyClick(field, Qt::Key_Return);
    w.other->setFocus();
    EXPECT_EQ(asked, QStringList({QStringLiteral("a"), QStringLiteral("a")}))
        << "Return and leaving, the text unchanged";
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}

} // namespace
