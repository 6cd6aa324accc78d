/*
 * Checks how KRVSearchPredicate judges an object by a list of comparisons, each made of a key, an
 * operator and a constant, joined by All, Any or None. Sample is a small key-value object with
 * known values, so no shape is needed, and is() builds one comparison. The tests go from a single
 * comparison through evaluate() to joined ones and then to filtered() over a list. Between them
 * they fix the edge rules: nil, mixed kinds, rounding, letter case and empty lists.
 */
#include "shapes/KRVSearchPredicate.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Op = KRVSearchPredicate::Operator;
using Compound = KRVSearchPredicate::Compound;

// An object with a number, a single-precision number, a text and a key that is always nil.
class Sample : public pf::KeyValueCoding {
    // Declares staticPropertyTable(), which is defined below the class and makes the members
    // readable by key.
    PF_KEY_VALUE_CODING
public:
    Sample(double number, QString text, float single = 0)
        : number(number), text(std::move(text)), single(single)
    {
    }
    double number;
    QString text;
    float single;
};

// Built once, on the first call, starting from the base class's table. "nothing" is a listed key
// whose value is an invalid QVariant; the tests also ask for "nowhere", which is not listed, and
// both must read as nil.
const pf::PropertyTable& Sample::staticPropertyTable()
{
    static const pf::PropertyTable table =
        pf::PropertyTableOf<Sample>(pf::KeyValueCoding::staticPropertyTable())
            .readOnly("number", [](const Sample& s) { return s.number; })
            .readOnly("text", [](const Sample& s) { return s.text; })
            .readOnly("single", [](const Sample& s) { return s.single; })
            .readOnly("nothing", [](const Sample&) { return QVariant(); });
    return table;
}

// Letter case counts unless the last argument is given, which matches the default the rows below
// expect for texts.
KRVSearchPredicate::Comparison is(const char* key, Op op, QVariant constant,
                                  bool caseInsensitive = false)
{
    return {QLatin1String(key), op, std::move(constant), caseInsensitive};
}

} // namespace

TEST(SearchPredicate, OneComparison)
{
    const Sample sample(12.5, QStringLiteral("Door Frame"), 2.1f);
    struct Row {
        const char* name;
        KRVSearchPredicate::Comparison comparison;
        bool holds;
    };
    // Several rows depend on how numbers are brought together. 12.5 against the integer 12 must
    // not be cut to 12, or "less or equal" would hold. The float 2.1f widens to about 2.0999999,
    // so it equals the typed 2.1 only when the constant is rounded to single precision as well. A
    // number and a text are never converted into each other: 12.5 and "12.5" are unequal. For nil,
    // NotEqual holds while Equal and LessThan fail.
    const Row rows[] = {
        {"equal numbers", is("number", Op::Equal, 12.5), true},
        {"an integer constant compares as a double", is("number", Op::LessThan, 13), true},
        {"greater or equal", is("number", Op::GreaterThanOrEqual, 12.5), true},
        {"greater", is("number", Op::GreaterThan, 12.5), false},
        {"less or equal", is("number", Op::LessThanOrEqual, 12), false},
        {"unequal", is("number", Op::NotEqual, 12), true},
        {"a single-precision value equals the typed decimal", is("single", Op::Equal, 2.1), true},
        {"contains on a number is false", is("number", Op::Contains, 12.5), false},
        {"a number against a text is unequal", is("number", Op::Equal, QStringLiteral("12.5")),
         false},
        {"... and holds for ≠", is("number", Op::NotEqual, QStringLiteral("12.5")), true},
        {"nil is unequal to anything", is("nothing", Op::NotEqual, 0), true},
        {"nil is equal to nothing", is("nothing", Op::Equal, QString()), false},
        {"nil is ordered with nothing", is("nothing", Op::LessThan, 1), false},
        {"an unknown key reads as nil", is("nowhere", Op::NotEqual, 1), true},
        {"NaN is unequal", is("number", Op::Equal, std::numeric_limits<double>::quiet_NaN()),
         false},
        {"equal texts", is("text", Op::Equal, QStringLiteral("Door Frame")), true},
        {"texts are case-sensitive by default", is("text", Op::Equal, QStringLiteral("door frame")),
         false},
        {"case-insensitive equality", is("text", Op::Equal, QStringLiteral("door frame"), true),
         true},
        {"texts order", is("text", Op::LessThan, QStringLiteral("Window")), true},
        {"contains", is("text", Op::Contains, QStringLiteral("or F")), true},
        {"begins with", is("text", Op::BeginsWith, QStringLiteral("Door")), true},
        {"case-insensitive begins with", is("text", Op::BeginsWith, QStringLiteral("DOOR"), true),
         true},
        {"case-sensitive begins with", is("text", Op::BeginsWith, QStringLiteral("DOOR")), false},
        {"ends with", is("text", Op::EndsWith, QStringLiteral("Frame")), true},
        {"pattern characters are plain text", is("text", Op::Contains, QStringLiteral("D*r")),
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With one comparison, All gives exactly the result of that comparison, so the row tests
        // the operator alone.
        const KRVSearchPredicate predicate(Compound::All, {row.comparison});
        EXPECT_EQ(predicate.evaluate(sample), row.holds);
    }
}

TEST(SearchPredicate, CompoundsOverTwoRows)
{
    const Sample sample(5, QStringLiteral("wall"));
    const auto yes = is("number", Op::Equal, 5);
    const auto no = is("text", Op::Equal, QStringLiteral("door"));
    struct Row {
        const char* name;
        Compound compound;
        std::vector<KRVSearchPredicate::Comparison> comparisons;
        bool holds;
    };
    // None is the opposite of Any: one true comparison is enough to make it false. With an empty
    // list All is true, as nothing fails, and Any is false, as nothing succeeds.
    const Row rows[] = {
        {"all of two true", Compound::All, {yes, yes}, true},
        {"all with one false", Compound::All, {yes, no}, false},
        {"any with one true", Compound::Any, {no, yes}, true},
        {"any of two false", Compound::Any, {no, no}, false},
        {"none with one true", Compound::None, {no, yes}, false},
        {"none of two false", Compound::None, {no, no}, true},
        {"all of nothing", Compound::All, {}, true},
        {"any of nothing", Compound::Any, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVSearchPredicate(row.compound, row.comparisons).evaluate(sample), row.holds);
    }
}

TEST(SearchPredicate, NoConditionTakesEveryObjectInOrder)
{
    const std::vector<std::shared_ptr<Sample>> samples{
        std::make_shared<Sample>(1, QStringLiteral("a")),
        std::make_shared<Sample>(2, QStringLiteral("b")),
        std::make_shared<Sample>(3, QStringLiteral("c"))};
    // A predicate made without arguments has no comparisons and accepts everything.
    const KRVSearchPredicate none;
    EXPECT_TRUE(none.isEmpty());
    // Comparing the vectors compares the pointers, so the result must hold the same objects in the
    // same order, not equal copies.
    EXPECT_EQ(none.filtered(samples), samples);

    // 1 meets the first comparison and 3 the second, while 2 meets neither and drops out. Under
    // All nothing could pass, since a number cannot equal both.
    const KRVSearchPredicate odd(Compound::Any,
                                 {is("number", Op::Equal, 1), is("number", Op::Equal, 3)});
    const auto found = odd.filtered(samples);
    // Stops the test before the two lookups below could read past the end of a shorter result.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], samples[0]);
    EXPECT_EQ(found[1], samples[2]);
}
