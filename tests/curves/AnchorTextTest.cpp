#include "curves/KRVAnchorText.h"

#include "CurvesTestSupport.h"
#include "curves/KRVAnchor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace curves_test;

TEST(AnchorText, RoundTripKeepsEveryCoordinateWithinHalfAMillionth)
{
    struct Row {
        const char* name;
        std::shared_ptr<KRVAnchor> anchor;
    };
    const std::vector<Row> rows = {
        {"corner at the origin", corner(0, 0)},
        {"seven decimals and z", anchor({0.1234567, -9.8765432, 2.5}, {1e-7, 123456.7890123, -0},
                                        {-0.0000004, 3.99999949, 1.25})},
        {"broken handles", anchor({-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, true)},
        {"large drawing coordinates",
         anchor({-25000.0000004, 18000, 0}, {-25010.5, 18000.25, 0}, {-25020, 17999.9999996, 7})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = KRVStringFromAnchor(*row.anchor);
        QString error;
        const auto back = KRVAnchorFromString(text, error);
        ASSERT_TRUE(back) << error.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(back->isEqual(*row.anchor)) << text.toStdString();
        const KRVPoint pairs[3][2] = {{back->control1Point(), row.anchor->control1Point()},
                                      {back->curveToPoint(), row.anchor->curveToPoint()},
                                      {back->control2Point(), row.anchor->control2Point()}};
        for (const auto& pair : pairs) {
            EXPECT_NEAR(pair[0].x, pair[1].x, 5e-7);
            EXPECT_NEAR(pair[0].y, pair[1].y, 5e-7);
            EXPECT_NEAR(pair[0].z, pair[1].z, 5e-7);
        }
        EXPECT_EQ(back->isBreak(), row.anchor->isBreak());
    }
}

TEST(AnchorText, WritesTheFourEntriesAsAStringsFile)
{
    const QString text = KRVStringFromAnchor(*anchor({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, true));
    EXPECT_TRUE(text.contains(QStringLiteral("curveP = \"{4.000000, 5.000000, 6.000000}\";")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("control1 = \"{1.000000, 2.000000, 3.000000}\";")));
    EXPECT_TRUE(text.contains(QStringLiteral("control2 = \"{7.000000, 8.000000, 9.000000}\";")));
    EXPECT_TRUE(text.contains(QStringLiteral("isBreak = 1;")));
    EXPECT_FALSE(text.trimmed().startsWith(QLatin1Char('{')));
}

TEST(AnchorText, ReaderTakesAnyOrderQuotingSpacingAndComments)
{
    struct Row {
        const char* name;
        const char* text;
        KRVPoint control1, point, control2;
        bool isBreak;
    };
    const std::vector<Row> rows = {
        {"entries in another order",
         "isBreak = 1; control2 = \"{7, 8, 9}\"; curveP = \"{4, 5, 6}\"; control1 = \"{1, 2, 3}\";",
         {1, 2, 3},
         {4, 5, 6},
         {7, 8, 9},
         true},
        {"quoted break, spread over lines with comments",
         "/* anchor */\n  curveP\t=  \"{4,5,6}\" ;\n// first\ncontrol1 = \"{1,2,3}\";\n"
         "control2 = \"{7,8,9}\";\n\"isBreak\" = \"0\";\n",
         {1, 2, 3},
         {4, 5, 6},
         {7, 8, 9},
         false},
        {"a braced dictionary",
         "{ curveP = \"{4, 5, 6}\"; control1 = \"(1 2 3)\"; control2 = \"7, 8, 9\"; "
         "isBreak = YES; }",
         {1, 2, 3},
         {4, 5, 6},
         {7, 8, 9},
         true},
        {"points without z",
         "curveP = \"{4, 5}\"; control1 = \"{1, 2}\"; control2 = \"{7, 8}\"; isBreak = 0;",
         {1, 2, 0},
         {4, 5, 0},
         {7, 8, 0},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto a = KRVAnchorFromString(QString::fromUtf8(row.text), error);
        ASSERT_TRUE(a) << error.toStdString();
        EXPECT_EQ(a->control1Point(), row.control1);
        EXPECT_EQ(a->curveToPoint(), row.point);
        EXPECT_EQ(a->control2Point(), row.control2);
        EXPECT_EQ(a->isBreak(), row.isBreak);
        EXPECT_FALSE(a->isCross());
        EXPECT_EQ(a->originalPoint(), KRVPoint());
    }
}

// A damaged anchor is refused, naming the entry, rather than read with a point somewhere else.
TEST(AnchorText, TextThatIsNoDictionaryOfThreeWholePointsIsRefused)
{
    struct Row {
        const char* name;
        const char* text;
        const char* told = "";
    };
    const std::vector<Row> rows = {
        {"the point's key spelt otherwise",
         "curveQ = \"{4, 5, 6}\"; control1 = \"{1, 2, 3}\"; control2 = \"{7, 8, 9}\";",
         "no \"curveP\""},
        {"no second control point", "curveP = \"{4, 5, 6}\"; control1 = \"{1, 2, 3}\";",
         "no \"control2\""},
        {"the break's key spelt otherwise",
         "curveP = \"{4, 5, 6}\"; control1 = \"{1, 2, 3}\"; control2 = \"{7, 8, 9}\"; "
         "isBrake = 1;",
         "no \"isBreak\""},
        {"a letter inside a number",
         "curveP = \"{-19x.000000, 80.000000, 0.000000}\"; control1 = \"{1, 2, 3}\"; "
         "control2 = \"{7, 8, 9}\"; isBreak = 0;",
         "\"curveP\" is not a point's text"},
        {"a word for a point",
         "curveP = \"{4, 5, 6}\"; control1 = garbage; control2 = \"{7, 8, 9}\"; isBreak = 0;",
         "\"control1\" is not a point's text"},
        {"one number",
         "curveP = \"{4, 5, 6}\"; control1 = \"{1}\"; control2 = \"{7, 8, 9}\"; isBreak = 0;",
         "\"control1\""},
        {"four numbers",
         "curveP = \"{4, 5, 6, 7}\"; control1 = \"{1, 2, 3}\"; control2 = \"{7, 8, 9}\"; isBreak = "
         "0;",
         "\"curveP\""},
        {"a number beyond the doubles",
         "curveP = \"{4, 5, 6}\"; control1 = \"{1, 2, 3}\"; control2 = \"{1e999, 8, 9}\"; isBreak "
         "= 0;",
         "\"control2\""},
        {"an entry without its semicolon", "curveP = \"{1, 2, 3}\""},
        {"an unterminated string", "curveP = \"{1, 2, 3};"},
        {"an array where a point belongs", "curveP = (1, 2, 3);"},
        {"a dictionary where a point belongs", "curveP = { x = 1; };"},
        {"a plain string", "\"{1, 2, 3}\""},
        {"an array", "(\"{1, 2, 3}\")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        EXPECT_FALSE(KRVAnchorFromString(QString::fromUtf8(row.text), error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.told))) << error.toStdString();
    }
}

} // namespace
