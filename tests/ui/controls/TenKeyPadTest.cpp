/*
 * Clicks the keys of an on-screen number pad and checks what reaches the text field that holds the
 * focus. The fixture shows a real window with the field and the pad in it, waits until the window
 * is active and then focuses the field, because the pad types into the focused field. Two records
 * are kept beside the window: the text of each key press the field receives, and the field's text
 * whenever its editing ends. The last test needs neither focus nor window and only measures where
 * a bare pad of a fixed size puts its keys.
 */
#include "ui/controls/KRVRealTextField.h"
#include "ui/controls/KRVTenKeysView.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the key presses a widget receives.
struct KeyCounter : QObject {
    QStringList pressed;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            pressed.append(static_cast<QKeyEvent*>(event)->text());
        // False lets the event go on to the field, so a counted press still types its character.
        return false;
    }
};

// A shown, active window with a number field being edited and the pad beside it.
struct TenKeyPad : ::testing::Test {
    // Before the window: the field's end of editing still records while the window goes.
    KeyCounter keys;
    QStringList endedWith;
    QWidget window;
    KRVRealTextField* field = new KRVRealTextField(&window);
    KRVTenKeysView* pad = new KRVTenKeysView(&window);

    TenKeyPad()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(pad);
        // Keeps the text as it stood when editing ended; the enter key test reads it back.
        field->setDelegate([this](KRVRealTextField& f) {
            endedWith.append(f.text());
            return true;
        });
        field->installEventFilter(&keys);
        window.show();
        window.activateWindow();
    }
    void SetUp() override
    {
        // Activation arrives through the event loop, so it has to be waited for before the field
        // can take the focus. The checks stand here because fatal assertions need a function
        // returning void, which a constructor is not.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
    }
    void press(unsigned long tag)
    {
        // A missing key ends only this helper; the calling test goes on and reports its own
        // mismatches too.
        QPushButton* key = pad->keyWithTag(tag);
        ASSERT_TRUE(key) << "no key with tag " << tag;
        QTest::mouseClick(key, Qt::LeftButton);
    }
};

TEST_F(TenKeyPad, TripleZeroTypesThreeSeparateZeros)
{
    press(KRVTenKeysView::tripleZeroTag);
    EXPECT_EQ(field->text(), QStringLiteral("000"));
    EXPECT_EQ(keys.pressed, QStringList({"0", "0", "0"}));
    EXPECT_EQ(pad->currentTag(), KRVTenKeysView::tripleZeroTag);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TenKeyPad, KeysTypeTheirCharactersAndLeaveTheFocusInTheField)
{
    const struct {
        const char* name;
        std::vector<unsigned long> tags;
        const char* text;
    } rows[] = {
        {"digits and point", {1, 2, KRVTenKeysView::pointTag, 5}, "12.5"},
        {"divide", {8, KRVTenKeysView::divideTag, 2}, "8/2"},
        {"the other operators",
         {1, KRVTenKeysView::multiplyTag, 2, KRVTenKeysView::minusTag, 3, KRVTenKeysView::plusTag},
         "1*2-3+"},
        {"delete takes the last character back", {7, 9, KRVTenKeysView::deleteTag}, "7"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from an empty field, otherwise the text of the row before would be
        // counted in.
        field->clear();
        for (unsigned long tag : row.tags) {
            press(tag);
            EXPECT_TRUE(field->hasFocus()) << "after tag " << tag;
        }
        EXPECT_EQ(field->text(), QString::fromLatin1(row.text));
    }
}

TEST_F(TenKeyPad, EnterEndsTheFieldsEditing)
{
    press(4);
    press(KRVTenKeysView::enterTag);
    EXPECT_EQ(endedWith, QStringList{QStringLiteral("4")});
}

TEST_F(TenKeyPad, KeysTakeNoFocusAndWithoutAFocusedFieldNothingIsTyped)
{
    for (unsigned long tag : {0ul, 9ul, KRVTenKeysView::divideTag, KRVTenKeysView::enterTag})
        EXPECT_EQ(pad->keyWithTag(tag)->focusPolicy(), Qt::NoFocus);
    field->clearFocus();
    ASSERT_FALSE(window.focusWidget() && window.focusWidget()->hasFocus());
    press(5);
    // The pad still notes the tag, so the click was handled and merely had no field to type into.
    EXPECT_EQ(pad->currentTag(), 5u);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(keys.pressed.isEmpty());
}

TEST_F(TenKeyPad, TagsOutsideThePadTypeNothing)
{
    // Starts at a value that neither call answers, so the tab code is seen to be written by the
    // call itself.
    int key = -1;
    EXPECT_EQ(KRVTenKeysView::calculationDegit(KRVTenKeysView::tabTag, key), QStringLiteral("\t"));
    EXPECT_EQ(key, Qt::Key_Tab);
    EXPECT_TRUE(KRVTenKeysView::calculationDegit(11, key).isEmpty());
    EXPECT_EQ(key, 0);
    pad->setCurrentTag(11);
    pad->interDegitWithFirstResponder(*field);
    EXPECT_TRUE(keys.pressed.isEmpty());
}

TEST_F(TenKeyPad, OperatorsTurnDarkWhilePressed)
{
    QPushButton* divide = pad->keyWithTag(KRVTenKeysView::divideTag);
    EXPECT_EQ(divide->text(), QStringLiteral("÷"));
    // Read before the press, since the same palette entry is compared while the button is held and
    // again after its release.
    const QColor up = divide->palette().color(QPalette::ButtonText);
    QTest::mousePress(divide, Qt::LeftButton);
    const QColor down = divide->palette().color(QPalette::ButtonText);
    QTest::mouseRelease(divide, Qt::LeftButton);
    EXPECT_LT(down.lightness(), up.lightness());
    EXPECT_EQ(divide->palette().color(QPalette::ButtonText), up);
}

TEST(TenKeyPadLayout, KeysShareThePadsWidthInRowsFromTheBottomUp)
{
    KRVTenKeysView pad;
    // With the left margin of 7 taken off, 150 points remain: three keys take 50 each, two take
    // 75, and four take 37.5, expected below as 38.
    pad.resize(157, 161);
    EXPECT_EQ(pad.keyWithTag(7)->width(), 50);
    EXPECT_EQ(pad.keyWithTag(KRVTenKeysView::deleteTag)->width(), 75);
    EXPECT_EQ(pad.keyWithTag(KRVTenKeysView::plusTag)->width(), 38);
    EXPECT_EQ(pad.keyWithTag(7)->x(), 7) << "a 7-point margin on the left";
    // Bottom to top: delete and enter, the digit rows from ". 0 000" up to "7 8 9", the
    // operators; neighbouring rows overlap by 3 points.
    const int enterTop = pad.keyWithTag(KRVTenKeysView::enterTag)->y();
    const int lowestDigits = pad.keyWithTag(0)->y();
    const int highestDigits = pad.keyWithTag(8)->y();
    const int operators = pad.keyWithTag(KRVTenKeysView::minusTag)->y();
    // The bottom row starts at 161 - 34 = 127. With rows 27 high the lowest digits then start at
    // 127 + 3 - 27 = 103, and the highest at 7 + 27 - 3 = 31 below the operators at 7.
    EXPECT_EQ(enterTop, 161 - 34);
    EXPECT_EQ(lowestDigits + 27 - enterTop, 3);
    EXPECT_LT(highestDigits, lowestDigits);
    EXPECT_EQ(operators + 27 - highestDigits, 3);
    EXPECT_EQ(operators, 161 - 154);
}

} // namespace
