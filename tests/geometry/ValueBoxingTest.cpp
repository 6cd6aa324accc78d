#include "GeometryTestSupport.h"

#include "geometry/KRVValueBoxing.h"

namespace {

TEST(ValueBoxing, EveryFieldSurvivesIncludingZ)
{
    EXPECT_EQ(KRVPointValue(KRVValueWithPoint({1, 2, 3})), (KRVPoint{1, 2, 3}));
    EXPECT_EQ(KRVSizeValue(KRVValueWithSize({4, 5})), (KRVSize{4, 5}));
    EXPECT_EQ(KRVRectValue(KRVValueWithRect({{1, 2, 3}, {4, 5}})), (KRVRect{{1, 2, 3}, {4, 5}}));
    EXPECT_EQ(KRVArrangeValue(KRVValueWithArrange({-7, 9})), (KRVArrange{-7, 9}));
    const KRVFourPoints four{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}};
    EXPECT_EQ(KRVFourPointsValue(KRVValueWithFourPoints(four)), four);
    // A box travels through a list and a copy of it.
    const QVariantList list{KRVValueWithPoint({1, 2, 3})};
    const QVariantList copy = list;
    EXPECT_EQ(KRVPointValue(copy.front()), (KRVPoint{1, 2, 3}));
}

TEST(ValueBoxing, UnboxingAnotherKindGivesTheZeroRecord)
{
    EXPECT_EQ(KRVPointValue(KRVValueWithSize({4, 5})), KRVPoint{});
    EXPECT_EQ(KRVRectValue(QVariant(QStringLiteral("{0, 0, 1, 1}"))), KRVRect{});
}

TEST(ValueBoxing, TypeTagsForTheArchive)
{
    EXPECT_EQ(KRVTypeTagOfValue(KRVValueWithPoint({})), QByteArray("{_KRVPoint=ddd}"));
    EXPECT_EQ(KRVTypeTagOfValue(KRVValueWithSize({})), QByteArray("{_KRVSize=dd}"));
    EXPECT_EQ(KRVTypeTagOfValue(KRVValueWithRect({})),
              QByteArray("{_KRVRect={_KRVPoint=ddd}{_KRVSize=dd}}"));
    EXPECT_EQ(KRVTypeTagOfValue(KRVValueWithArrange({})), QByteArray("{_KRVArrange=ii}"));
    EXPECT_EQ(KRVTypeTagOfValue(KRVValueWithFourPoints({})), QByteArray("[4{_KRVPoint=ddd}]"));
    EXPECT_TRUE(KRVTypeTagOfValue(QVariant(1.5)).isEmpty());
    EXPECT_TRUE(KRVTypeTagOfValue(QVariant::fromValue(NSPoint{})).isEmpty());
}

TEST(ValueBoxing, QVariantEqualityOfBoxesIsExact)
{
    EXPECT_EQ(KRVValueWithPoint({1, 2, 3}), KRVValueWithPoint({1, 2, 3}));
    EXPECT_NE(KRVValueWithPoint({1, 2, 3}), KRVValueWithPoint({1, 2, 3.000001}));
}

TEST(IsEqualToValue, PointsByToleranceArrangesExactlyOtherKindsNever)
{
    struct Row {
        const char* name;
        QVariant receiver, other;
        bool equal;
    };
    const Row rows[] = {
        {"points within 1e-5, z ignored", KRVValueWithPoint({0, 0, 0}),
         KRVValueWithPoint({0.000009, 0, 5}), true},
        {"points 1e-5 apart", KRVValueWithPoint({0, 0, 0}), KRVValueWithPoint({0.00001, 0, 0}),
         false},
        {"equal arranges", KRVValueWithArrange({1, 2}), KRVValueWithArrange({1, 2}), true},
        {"different arranges", KRVValueWithArrange({1, 2}), KRVValueWithArrange({1, 3}), false},
        {"equal sizes are still unequal", KRVValueWithSize({1, 2}), KRVValueWithSize({1, 2}),
         false},
        {"equal rects are still unequal", KRVValueWithRect({}), KRVValueWithRect({}), false},
        {"a point against an arrange", KRVValueWithPoint({}), KRVValueWithArrange({}), false},
        {"a size receiver against a point", KRVValueWithSize({}), KRVValueWithPoint({}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KRVIsEqualToValue(row.receiver, row.other), row.equal);
    }
}

TEST(IndexOfValue, FirstElementEqualByTheValueRules)
{
    const QVariantList list{KRVValueWithSize({1, 1}), KRVValueWithPoint({5, 5}),
                            KRVValueWithPoint({5, 5.000001})};
    EXPECT_EQ(KRVIndexOfValue(list, KRVValueWithPoint({5.000002, 5})), 1);
    EXPECT_EQ(KRVIndexOfValue(list, KRVValueWithSize({1, 1})), KRVNotFound);
    EXPECT_EQ(KRVIndexOfValue({}, KRVValueWithPoint({})), KRVNotFound);
}

TEST(NumbersToRecords, PointsAndRectsFromNumberLists)
{
    EXPECT_EQ(KRVPointValue(QVariantList{1.5, 2, 99}), (KRVPoint{1.5, 2, 0}));
    EXPECT_EQ(KRVRectValue(QVariantList{1, 2, 3, 4}), (KRVRect{{1, 2, 0}, {3, 4}}));
    EXPECT_EQ(KRVRectValue(QVariantList{1, 2}), (KRVRect{{1, 2, 0}, {0, 0}}));
    EXPECT_EQ(KRVPointValue(QVariantList{}), KRVPoint{});
}

} // namespace
