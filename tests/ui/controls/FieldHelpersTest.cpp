/*
 * Checks the string and rounding helpers with tables of inputs, then runs the field actions on a
 * real window that is shown on screen. The actions are given only the window, so they have to find
 * their field through the keyboard focus. For that reason the tests with fields wait for the
 * window to become active and assert it before anything else. The last two tests cover a field
 * that takes any text and a window that has no field at all.
 */
#include "geometry/KRVStringHelpers.h"
#include "ui/controls/KRVFieldActions.h"
#include "ui/controls/KRVRealTextField.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <limits>

namespace {

TEST(FieldHelpers, SubStringsAreCountedWithoutOverlap)
{
    // A match uses up its characters: "aaaa" is read as "aa" and "aa" and gives 2, where a search
    // that moved on by one character would give 3.
    const struct {
        const char* name;
        const char* text;
        const char* sub;
        long count;
    } rows[] = {
        {"overlapping matches count once", "aaaa", "aa", 2},
        {"apart", "abxab", "ab", 2},
        {"none", "abc", "x", 0},
        {"an empty sub is never found", "abc", "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVNumberOfSubString(QString::fromUtf8(row.text), QString::fromUtf8(row.sub)),
                  row.count);
    }
}

TEST(FieldHelpers, CharactersOfTheSetGoWhereverTheyStand)
{
    // The commas stand inside the text, so a helper that worked only at the two ends would return
    // this string unchanged.
    EXPECT_EQ(KRVStringByTrimmingCharacters(QStringLiteral("1,234,567"), QStringLiteral(",")),
              QStringLiteral("1234567"));
    EXPECT_EQ(KRVStringByTrimmingCharacters(QStringLiteral("-a_b-"), QStringLiteral("-_")),
              QStringLiteral("ab"));
}

TEST(FieldHelpers, RoundingTakesHalvesAwayFromZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The scale is the number of decimals kept, and a negative one rounds left of the point: 1249
    // at -2 gives 1200. The double nearest to 2.675 lies slightly below it, so rounding its exact
    // binary value would give 2.67; rounding the decimal digits gives 2.68.
    const struct {
        const char* name;
        double value;
        long scale;
        double rounded;
    } rows[] = {
        {"half up", 2.5, 0, 3},
        {"negative half away from zero", -2.5, 0, -3},
        {"negative scale rounds to tens", 15, -1, 20},
        {"to hundreds", 1249, -2, 1200},
        {"decimal half, not its binary neighbour", 2.675, 2, 2.68},
        {"carry through nines", 9.99, 1, 10},
        {"below a half", 0.4, 0, 0},
        {"a half of the first digit", 0.5, 0, 1},
        {"far below the scale", 0.004, 1, 0},
        {"already exact", 1.25, 3, 1.25},
        {"huge", 1e300, 2, 1e300},
        {"infinity unchanged", inf, 0, inf},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(KRVRoundNumberWithDouble(row.value, row.scale), row.rounded);
    }
    // NaN is unequal even to itself, so it can't be a row of the table and needs a check of its
    // own.
    EXPECT_TRUE(std::isnan(KRVRoundNumberWithDouble(nan, 0)));
}

// A window with two number fields, the first one focused.
struct FieldWindow {
    QWidget window;
    // Both fields are children of the window, which deletes them. The window has to be declared
    // before them because these initializers use its address.
    KRVRealTextField* first = new KRVRealTextField(&window);
    KRVRealTextField* second = new KRVRealTextField(&window);
    // Fatal gtest assertions can't be used in a constructor, so the result of the wait is kept
    // here for the test to assert.
    bool active = false;

    FieldWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->setNextKeyView(second);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        first->setFocus();
    }
};

TEST(FieldHelpers, EqualSignAndMirrorActOnTheFocusedField)
{
    FieldWindow w;
    ASSERT_TRUE(w.active);
    // The equal sign action works both ways: "12" gains the sign and "=12" loses it. The mirror
    // writes the number anew, so "4mm" becomes "-4" without its unit, while a zero keeps its typed
    // form, "0.0".
    const struct {
        const char* name;
        void (*action)(QWidget&);
        const char* before;
        const char* after;
    } rows[] = {
        {"a number becomes arithmetic", KRVInsertEqualAtFront, "12", "=12"},
        {"arithmetic becomes the number", KRVInsertEqualAtFront, "=12", "12"},
        {"empty becomes an equal sign", KRVInsertEqualAtFront, "", "="},
        {"mirror of a positive number", KRVNumberToMirror, "2.5", "-2.5"},
        {"mirror of a negative number", KRVNumberToMirror, "-3", "3"},
        {"zero stays as typed", KRVNumberToMirror, "0.0", "0.0"},
        {"no number stays", KRVNumberToMirror, "abc", "abc"},
        {"a leading number is read", KRVNumberToMirror, "4mm", "-4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        w.first->setText(QString::fromUtf8(row.before));
        row.action(w.window);
        EXPECT_EQ(w.first->text(), QString::fromUtf8(row.after));
        EXPECT_EQ(w.second->text(), QString()) << "only the focused field";
    }
}

TEST(FieldHelpers, NextKeyViewMovesOnOnlyWhenTheFieldEndsEditing)
{
    FieldWindow w;
    ASSERT_TRUE(w.active);
    w.first->setText(QStringLiteral("abc"));
    // The text "abc" is no number, so the field refuses to end editing and the focus must stay.
    // With "5" it moves to the view given to setNextKeyView.
    KRVActionNextKeyView(w.window);
    EXPECT_EQ(w.window.focusWidget(), w.first) << "a refused text keeps the field";

    w.first->setText(QStringLiteral("5"));
    KRVActionNextKeyView(w.window);
    EXPECT_EQ(w.window.focusWidget(), w.second);
}

// A field that takes any text (a list of texts) has no number to calculate or negate: its menu
// is the standard one and the short-cuts leave the text alone.
TEST(FieldHelpers, AFieldForAnyTextOffersNoNumberItems)
{
    FieldWindow w;
    ASSERT_TRUE(w.active);
    const auto titles = [&] {
        // The menu is deleted when the lambda returns, so the titles are copied out first.
        std::unique_ptr<QMenu> menu(KRVNumberFieldContextMenu(*w.first));
        QStringList found;
        for (const QAction* item : menu->actions())
            found << item->text();
        return found;
    };
    EXPECT_TRUE(titles().contains(QStringLiteral("Calculate")));
    w.first->setTakesAnyText(true);
    EXPECT_FALSE(titles().contains(QStringLiteral("Calculate")));
    EXPECT_FALSE(titles().contains(QStringLiteral("Change Sign")));
    // The text is a valid number on purpose: if either short-cut still acted, it would change.
    w.first->setText(QStringLiteral("12"));
    QTest::keyClick(w.first, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(w.first, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(w.first->text(), QStringLiteral("12"));
}

TEST(FieldHelpers, ActionsWithoutAFocusedFieldDoNothing)
{
    QWidget window;
    KRVInsertEqualAtFront(window);
    KRVNumberToMirror(window);
    KRVActionNextKeyView(window);
    EXPECT_EQ(window.focusWidget(), nullptr);
}

} // namespace
