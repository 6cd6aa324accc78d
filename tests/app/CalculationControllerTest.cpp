/*
 * Tests the calculator that passes a typed expression to bc and writes the answer into a line
 * edit. Requests are asynchronous: calcuFromStrings starts one, and calculationFinished tells of
 * its end, even when no answer came. A test therefore creates its signal spy before the request
 * and waits with waitForAnswer before it reads the field. The conversion of bc's output is also
 * tested on its own, without a process.
 */
#include "app/KRVCalculationController.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// A number field holding "unchanged" until an answer lands in it.
struct Field {
    // No calculation yields this word, so finding it still there proves that nothing was written,
    // not even an empty text.
    QLineEdit edit{QStringLiteral("unchanged")};
    QString text() const { return edit.text(); }
};

// Waits (on the event loop) for the running request to end; false after 20 s.
bool waitForAnswer(KRVCalculationController& calculator, QSignalSpy& finished)
{
    // The spy's wait returns true only for a signal that comes during the wait. A request already
    // over would use up the whole 20 s and count as failed, hence the look at isRunning first.
    return !calculator.isRunning() || finished.wait(20000);
}

TEST(CalculationController, AnswersWithFourDecimals)
{
    KRVCalculationController calculator;
    // Only output with a decimal point gets four decimals: 1+2 stays "3". In 1/3*3 the quotient is
    // cut to a finite row of threes, the product is a row of nines, and rounding carries it up to
    // 1.0000.
    const struct {
        const char* name;
        const char* expression;
        const char* answer;
    } rows[] = {
        {"a whole number", "1+2", "3"},
        {"four decimals", "10/3", "3.3333"},
        {"a leading zero", "1/4", "0.2500"},
        {"negative below 1", "-1/4", "-0.2500"},
        {"rounded, not cut off", "2/3", "0.6667"},
        {"a third of three is one", "1/3*3", "1.0000"},
        {"blanks as typed", " 2 * 3 ", "6"},
        {"empty: bc prints nothing", "", "unchanged"},
        {"invalid: bc complains on its error output only", "1+", "unchanged"},
        // bc would break a long answer into lines ending in a backslash.
        {"a long answer in one line", "2^400",
         "25822498780869085896559191720030118743297057928292235128306593565406476220168411946296"
         "45353280137831435903171972747493376"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Field field;
        QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
        calculator.calcuFromStrings(QString::fromUtf8(row.expression), &field.edit);
        // The rows without an answer must end with the signal too, or they would fail here.
        ASSERT_TRUE(waitForAnswer(calculator, finished));
        EXPECT_EQ(field.text(), QString::fromUtf8(row.answer));
    }
}

// What bc prints becomes a number the fields take, worked on as digits: no rounding error of
// a double reaches the answer.
TEST(CalculationController, OutputBecomesAFieldNumber)
{
    // An answer exists only if the output is exactly one number. Rounding looks at the fifth
    // decimal: -2.00005 has a 5 there, so the digits become 2.0001 and the sign goes back on. With
    // 30 digits before the point, the long row exceeds what a double can hold exactly, about 17
    // digits.
    const struct {
        const char* name;
        const char* output;
        std::optional<QString> answer;
    } rows[] = {
        {"a whole number", "42\n", "42"},
        {"a bare point gets its zero", ".5000\n", "0.5000"},
        {"and so does a negative one", "-.5\n", "-0.5"},
        {"fewer decimals stay", "1.5\n", "1.5"},
        {"cut to four, rounding down", "3.3333333333\n", "3.3333"},
        {"rounding up", ".6666666666\n", "0.6667"},
        {"half rounds away from zero", "-2.00005\n", "-2.0001"},
        {"a carry through the nines", "9.99995\n", "10.0000"},
        {"a carry into a bare point", "-.99999\n", "-1.0000"},
        {"a negative zero loses its sign", "-.00001\n", "0.0000"},
        {"beyond a double", "123456789012345678901234567890.123456\n",
         "123456789012345678901234567890.1235"},
        {"no line end", "7", "7"},
        {"nothing", "", std::nullopt},
        {"an empty line", "\n", std::nullopt},
        {"two answers", "1\n2\n", std::nullopt},
        {"a sign alone", "-\n", std::nullopt},
        {"a point alone", ".\n", std::nullopt},
        {"two points", "1.2.3\n", std::nullopt},
        {"words", "Runtime error\n", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVCalculationController::answerFromOutput(QByteArray(row.output)), row.answer);
    }
}

// What is typed goes to bc as text: no shell ever sees it.
TEST(CalculationController, TypedTextRunsNoCommand)
{
    QTemporaryDir directory;
    const QString marker = directory.filePath(QStringLiteral("F"));
    KRVCalculationController calculator;
    // Each row wraps the command in another shell construct: a closed quote, $( ), backquotes, a
    // pipe, and a second line starting with an exclamation mark. If one of them ran, the marker
    // file would appear in the temporary directory.
    const QString rows[] = {
        QStringLiteral("1\"; touch %1; \"").arg(marker), QStringLiteral("$(touch %1)").arg(marker),
        QStringLiteral("`touch %1`").arg(marker),        QStringLiteral("1 | touch %1").arg(marker),
        QStringLiteral("1\n!touch %1").arg(marker),
    };
    for (const QString& expression : rows) {
        SCOPED_TRACE(expression.toStdString());
        Field field;
        QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
        calculator.calcuFromStrings(expression, &field.edit);
        ASSERT_TRUE(waitForAnswer(calculator, finished));
        // Checked only after the request has ended, when a command started by it would have had
        // time to run. Whatever answer came is left out of account.
        EXPECT_FALSE(QFileInfo::exists(marker));
    }
}

// A field that asks while another's calculation runs stops that one and gets its own answer;
// the first field gets nothing, not even late.
TEST(CalculationController, EachFieldGetsOnlyItsOwnAnswer)
{
    KRVCalculationController calculator;
    Field first, second;
    QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
    // The loop never ends by itself, so the first request is certain to be running when the second
    // one arrives.
    calculator.calcuFromStrings(QStringLiteral("while (1) {}"), &first.edit);
    EXPECT_TRUE(calculator.isRunning());
    calculator.calcuFromStrings(QStringLiteral("20+22"), &second.edit);
    ASSERT_TRUE(waitForAnswer(calculator, finished));
    EXPECT_EQ(second.text(), QStringLiteral("42"));
    EXPECT_EQ(first.text(), QStringLiteral("unchanged"));
    // The spy covers both requests, so a count of one means that the stopped request sent no
    // signal of its own.
    EXPECT_EQ(finished.count(), 1);
}

TEST(CalculationController, AnEndlessCalculationIsStoppedAtTheTimeLimit)
{
    KRVCalculationController calculator;
    // Far below the 20 s of waitForAnswer, so it is the limit that ends the request and not the
    // patience of the test.
    calculator.setTimeLimit(300ms);
    Field field;
    QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
    calculator.calcuFromStrings(QStringLiteral("while(1){}"), &field.edit);
    ASSERT_TRUE(waitForAnswer(calculator, finished));
    EXPECT_FALSE(calculator.isRunning());
    EXPECT_EQ(field.text(), QStringLiteral("unchanged"));

    // And the next request runs as usual.
    calculator.calcuFromStrings(QStringLiteral("1+2"), &field.edit);
    ASSERT_TRUE(waitForAnswer(calculator, finished));
    EXPECT_EQ(field.text(), QStringLiteral("3"));
}

TEST(CalculationController, AFieldClosedMeanwhileIsLeftAlone)
{
    KRVCalculationController calculator;
    QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
    {
        // The line edit is destroyed at the end of this block, while the calculator and the spy
        // live on. No event loop runs in between, so the answer can only be delivered after the
        // field is gone.
        Field field;
        calculator.calcuFromStrings(QStringLiteral("1+2"), &field.edit);
    }
    // The request must still come to its end without touching the destroyed field.
    EXPECT_TRUE(waitForAnswer(calculator, finished));
}

TEST(CalculationController, WithoutBcNoAnswerComes)
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    // With an empty directory as the whole search path, no bc can be found.
    qputenv("PATH", QFile::encodeName(empty.path()));
    KRVCalculationController calculator;
    Field field;
    QSignalSpy finished(&calculator, &KRVCalculationController::calculationFinished);
    calculator.calcuFromStrings(QStringLiteral("1+2"), &field.edit);
    // PATH belongs to the whole process and is put back at once. The test relies on bc being
    // looked up within calcuFromStrings, before this line.
    qputenv("PATH", path);
    // Should the failed start be noticed before the call returns, isRunning is already false and
    // the wait ends at once.
    EXPECT_TRUE(waitForAnswer(calculator, finished));
    EXPECT_FALSE(calculator.isRunning());
    EXPECT_EQ(field.text(), QStringLiteral("unchanged"));
}

} // namespace
