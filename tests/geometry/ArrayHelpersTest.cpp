/*
 * Checks lookup, neighbour, removal, move and filter helpers on lists, and above all what counts
 * as equal: the variant's value, a point within a small tolerance, a colour in single precision,
 * the same object, the same position or the exact class. An element that is not found gives an
 * invalid variant, KRVNotFound or false, or leaves the list unchanged, depending on the helper.
 */
#include "GeometryTestSupport.h"

#include "geometry/KRVArrayHelpers.h"
#include "geometry/KRVValueBoxing.h"

#include <memory>
#include <vector>

namespace {

TEST(Circulation, NextAndBeforeWrapRoundAndAnswerNilForAbsentElements)
{
    const QVariantList list{1, 2, 3};
    EXPECT_EQ(KRVNextObject(list, 1), QVariant(2));
    EXPECT_EQ(KRVNextObject(list, 3), QVariant(1));
    EXPECT_EQ(KRVBeforeObject(list, 1), QVariant(3));
    EXPECT_EQ(KRVBeforeObject(list, 3), QVariant(2));
    EXPECT_FALSE(KRVNextObject(list, 9).isValid());
    EXPECT_FALSE(KRVBeforeObject(list, 9).isValid());
    EXPECT_FALSE(KRVNextObject(QVariantList{}, 1).isValid());
    EXPECT_EQ(KRVNextObject(QVariantList{7}, 7), QVariant(7));

    EXPECT_EQ(KRVNextIndex(list, 2), 0u);
    EXPECT_EQ(KRVNextIndex(list, 0), 1u);
    EXPECT_EQ(KRVBeforeIndex(list, 0), 2u);
    EXPECT_EQ(KRVBeforeIndex(list, 2), 1u);
}

TEST(Circulation, BoxedPointsFoundByPointEquality)
{
    QVariantList list{QStringLiteral("not a point"), KRVValueWithPoint({0, 0}),
                      KRVValueWithPoint({1, 0}), KRVValueWithPoint({2, 0})};
    // The string holds index 0 and is passed over, so (1, 0) is at 2; x may differ by 0.000001,
    // and a z of 7 does not prevent the match.
    EXPECT_EQ(KRVIndexOfPoint(list, {1.000001, 0, 7}), 2);
    EXPECT_EQ(KRVIndexOfPoint(list, {5, 5}), KRVNotFound);
    // After the last element comes the first, whatever it holds.
    EXPECT_EQ(KRVNextPoint(list, {2, 0}), list.front());
    EXPECT_EQ(KRVPointValue(KRVBeforePoint(list, {2, 0})), (KRVPoint{1, 0, 0}));
    EXPECT_FALSE(KRVNextPoint(list, {5, 5}).isValid());
    KRVRemovePoint(list, {0.000001, 0});
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(KRVIndexOfPoint(list, {0, 0}), KRVNotFound);
    KRVRemovePoint(list, {5, 5});
    EXPECT_EQ(list.size(), 3);
}

// Holds just the one method that the position lookup reads, so two separate objects can share a
// position.
struct FakeAnchor {
    KRVPoint point;
    KRVPoint curveToPoint() const { return point; }
};

TEST(Colours, FoundWithinSinglePrecision)
{
    const QList<pf::Color> colours{pf::Color::redColor(), pf::Color(0.25, 0.5, 0.75, 1),
                                   pf::Color(0.25, 0.5, 0.75, 1)};
    // Adding 1e-9 to 0.25 is lost when rounded to float, whose neighbouring values there are about
    // 3e-8 apart.
    EXPECT_EQ(KRVIndexOfColor(colours, pf::Color(0.25 + 1e-9, 0.5, 0.75, 1)), 1)
        << "the first of two equal colours, within float rounding";
    EXPECT_EQ(KRVIndexOfColor(colours, pf::Color(0.25, 0.5, 0.75, 0.5)), KRVNotFound)
        << "alpha counts";
    EXPECT_EQ(KRVIndexOfColor({}, pf::Color::redColor()), KRVNotFound);
}

TEST(Anchors, IdentityFindsOnlyTheVeryObjectCurveToPointFindsEqualOnes)
{
    auto a = std::make_shared<FakeAnchor>(FakeAnchor{{1, 1}});
    auto b = std::make_shared<FakeAnchor>(FakeAnchor{{2, 2}});
    auto twinOfB = std::make_shared<FakeAnchor>(FakeAnchor{{2, 2}});
    std::vector<std::shared_ptr<FakeAnchor>> list{a, b};
    EXPECT_EQ(KRVIndexOfAnchor(list, b), 1);
    EXPECT_EQ(KRVIndexOfAnchor(list, twinOfB), KRVNotFound);
    EXPECT_EQ(KRVIndexOfAnchor(list, b.get()), 1);
    EXPECT_EQ(KRVIndexOfCurveToAnchor(list, twinOfB), 1);

    // Removal goes by identity: the twin shares b's position but takes nothing out.
    KRVRemoveAnchor(list, twinOfB);
    EXPECT_EQ(list.size(), 2u);
    KRVRemoveAnchor(list, a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front(), b);
}

TEST(ReplaceObject, MovesAnElementToAnIndexCountedAfterItsRemoval)
{
    QVariantList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Taking a out leaves b, c, where index 2 is the end, so a lands last; 2 is thus the highest
    // index a list of three accepts.
    EXPECT_TRUE(KRVReplaceObject(list, QStringLiteral("a"), 2));
    EXPECT_EQ(list, (QVariantList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
    EXPECT_FALSE(KRVReplaceObject(list, QStringLiteral("z"), 0));
    // Indexes past the shortened list are refused and leave the list as it was.
    EXPECT_FALSE(KRVReplaceObject(list, QStringLiteral("b"), 3));
    EXPECT_FALSE(KRVReplaceObject(list, QStringLiteral("b"), -1));
    EXPECT_EQ(list, (QVariantList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

// The virtual destructor makes these types polymorphic, so a base pointer can tell the exact class
// of its object.
struct Shape {
    virtual ~Shape() = default;
};
struct Polygon : Shape {};
struct Spline : Shape {};
// Derives from Polygon, so a plain dynamic_cast to Polygon would accept it while the exact filter
// must not.
struct Rectangle : Polygon {};

TEST(ClassFilters, ExactClassOnlySubclassesDoNotCount)
{
    const auto polygon1 = std::make_shared<Polygon>();
    const auto polygon2 = std::make_shared<Polygon>();
    const auto spline = std::make_shared<Spline>();
    const auto rectangle = std::make_shared<Rectangle>();
    using List = std::vector<std::shared_ptr<Shape>>;
    EXPECT_TRUE(KRVIsOnlyClass<Polygon>(List{polygon1, polygon2}));
    EXPECT_FALSE(KRVIsOnlyClass<Polygon>(List{polygon1, rectangle}));
    // A null entry counts as another class, while an empty list passes because nothing in it
    // differs.
    EXPECT_FALSE(KRVIsOnlyClass<Polygon>(List{polygon1, nullptr}));
    EXPECT_TRUE(KRVIsOnlyClass<Polygon>(List{}));

    List selected{spline};
    KRVSelectOnlyClass<Polygon>(selected, List{polygon1, spline, rectangle, polygon2});
    // What was selected stays in front, and the matches follow in reverse list order: polygon2
    // before polygon1.
    EXPECT_EQ(selected, (List{spline, polygon2, polygon1}));
}

TEST(NumberSearch, DoubleFloatAndIntegerMatches)
{
    const QVariantList list{QVariant(1.5), QVariant(-3.0), QVariant(7), QVariant(2.9)};
    EXPECT_TRUE(KRVContainsNumberWithDouble(list, -3.0));
    EXPECT_FALSE(KRVContainsNumberWithDouble(list, -3.0000000001));
    EXPECT_TRUE(KRVContainsNumberWithFloat(list, 1.5f));
    // The double 0.1 differs from 0.1f, so a match needs the element narrowed to float first.
    EXPECT_TRUE(KRVContainsNumberWithFloat(QVariantList{0.1}, 0.1f));
    EXPECT_TRUE(KRVContainsNumberWithInt(list, 7));
    // Fractions are cut, not rounded: 2.9 is 2.
    EXPECT_TRUE(KRVContainsNumberWithInt(list, 2));
    EXPECT_FALSE(KRVContainsNumberWithInt(QVariantList{2.9}, 3));
    // 1e300 does not fit an integer and must match nothing, not even 0.
    EXPECT_FALSE(KRVContainsNumberWithInt(QVariantList{1e300}, 0));
    EXPECT_FALSE(KRVContainsNumberWithDouble({}, 0));
    EXPECT_FALSE(KRVContainsNumberWithFloat({}, 0));
    EXPECT_FALSE(KRVContainsNumberWithInt({}, 0));
}

} // namespace
