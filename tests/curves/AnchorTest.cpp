/*
 * Checks the anchor of a curve: a point with two control points, a break flag and two offset
 * marks, isCross and originalPoint. The tests cover making, copying and comparing anchors, moving
 * the point and its handles, reading anchors from coordinate lists, and the keyed archive. In the
 * anchor helper the arguments run control 1, point, control 2 and then the break flag. The offset
 * marks are working state: copies and archives leave them out, and comparisons ignore them.
 */
#include "curves/KRVAnchor.h"

#include "CurvesTestSupport.h"
#include "curves/KRVCurves.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace curves_test;

// The makers differ in the original point: a plain anchor starts with the zero point, while one
// made at a point starts with KRVNoPoint. With all three points together an anchor is a corner
// without being a break.
TEST(Anchor, InitialValuesOfEachMaker)
{
    const KRVPoint p{3, 4, 5};
    KRVAnchor plain;
    EXPECT_EQ(plain.curveToPoint(), KRVPoint());
    EXPECT_EQ(plain.originalPoint(), KRVPoint());
    EXPECT_TRUE(plain.isCorner());

    const auto atPoint = KRVAnchor::anchorWithPoint(p);
    EXPECT_EQ(atPoint->curveToPoint(), p);
    EXPECT_EQ(atPoint->control1Point(), p);
    EXPECT_EQ(atPoint->control2Point(), p);
    EXPECT_FALSE(atPoint->isBreak());
    EXPECT_EQ(atPoint->originalPoint(), KRVNoPoint);

    // Compares pointers, so the two calls must return the very same object and not just equal
    // ones.
    EXPECT_EQ(KRVAnchor::zeroAnchor(), KRVAnchor::zeroAnchor());
    EXPECT_EQ(KRVAnchor::zeroAnchor()->curveToPoint(), KRVPoint());
}

// The marks are set on the source first, so finding the defaults on the copy shows that they were
// left behind.
TEST(Anchor, CopyKeepsGeometryAndBreakButNotTheOffsetMarks)
{
    const auto source = anchor({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, true);
    source->setIsCross(true);
    source->setOriginalPoint({1, 1, 1});
    const auto copy = source->copy();
    EXPECT_NE(copy, source);
    EXPECT_PRED_FORMAT2(sameAnchor, *copy, *source);
    EXPECT_FALSE(copy->isCross());
    EXPECT_EQ(copy->originalPoint(), KRVPoint());
}

// Each row changes a copy of one anchor and compares it in two ways. isEqual also looks at the
// break flag, KRVEqualAnchors looks only at the points, and neither regards z or the offset marks.
TEST(Anchor, Equality)
{
    struct Row {
        const char* name;
        std::function<void(KRVAnchor&)> change;
        bool isEqual;
        bool equalAnchors;
    };
    const std::vector<Row> rows = {
        {"identical", [](KRVAnchor&) {}, true, true},
        {"point 0.9e-5 away",
         [](KRVAnchor& a) {
             // Both coordinates are off by 0.9e-5, about 1.27e-5 in a straight line, and the
             // points still count as equal.
             a.setCurveToPoint({0.9e-5, 0.9e-5, 0});
         },
         true, true},
        {"z differs",
         [](KRVAnchor& a) {
             // Only z is changed, from 0 to 42; x and y stay as they were.
             a.setControl1Point({-1, 0, 42});
         },
         true, true},
        {"control 2 1e-4 away",
         [](KRVAnchor& a) {
             a.setControl2Point({1.0001, 0, 0});
         },
         false, false},
        {"only isBreak differs", [](KRVAnchor& a) { a.setIsBreak(true); }, false, true},
        {"only the offset marks differ",
         [](KRVAnchor& a) {
             a.setIsCross(true);
             a.setOriginalPoint({9, 9, 9});
         },
         true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = anchor({-1, 0, 0}, {0, 0, 0}, {1, 0, 0});
        const auto b = a->copy();
        row.change(*b);
        EXPECT_EQ(a->isEqual(*b), row.isEqual);
        EXPECT_EQ(KRVEqualAnchors(*a, *b), row.equalAnchors);
    }
}

TEST(Anchor, EqualCurveToPointComparesPointsWithinOneHundredth)
{
    const auto a = corner(0, 0);
    // The limit holds for each axis: 0.009 on both axes is a distance of about 0.0127 and still
    // passes, while exactly 0.01 on one axis does not.
    EXPECT_TRUE(a->isEqualCurveToPoint(*corner(0.009, -0.009)));
    EXPECT_FALSE(a->isEqualCurveToPoint(*corner(0.01, 0)));
    EXPECT_FALSE(a->isEqualCurveToPoint(*corner(0, -0.01)));
    // Control points play no part.
    EXPECT_TRUE(a->isEqualCurveToPoint(*anchor({5, 5, 0}, {0, 0, 0}, {50, 50, 0})));
}

// The handles move by the same x and y as the point: from (0, 0) to (10, 20), so control 1 goes
// from (-1, 0) to (9, 20) and control 2 from (2, 1) to (12, 21). The point takes the z of its
// target, but the handles keep 7 and 8.
TEST(Anchor, MovesKeepTheHandlesShape)
{
    const auto a = anchor({-1, 0, 7}, {0, 0, 3}, {2, 1, 8});
    a->moveToPoint({10, 20, 5});
    EXPECT_EQ(a->curveToPoint(), (KRVPoint{10, 20, 5}));
    EXPECT_EQ(a->control1Point(), (KRVPoint{9, 20, 7}));
    EXPECT_EQ(a->control2Point(), (KRVPoint{12, 21, 8}));

    // A size has no z, so the three depths stay as they are.
    a->moveBySize({1, -1});
    EXPECT_EQ(a->curveToPoint(), (KRVPoint{11, 19, 5}));
    EXPECT_EQ(a->control2Point(), (KRVPoint{13, 20, 8}));

    // Pulls the handles onto the point, which is what makes the anchor a corner.
    a->makeCorner();
    EXPECT_TRUE(a->isCorner());
    EXPECT_EQ(a->control1Point(), a->curveToPoint());
}

// Covers the three ways a handle can move. With reflect, control 2 goes to p and control 1 to the
// mirrored place, whichever index is given. Without it the named handle goes to p, and the other
// turns to the opposite side at its own distance. A break stops that second movement.
TEST(Anchor, MoveControlToPoint)
{
    struct Row {
        const char* name;
        KRVPoint control1, control2;
        bool isBreak;
        KRVPoint p;
        int index;
        bool reflect;
        KRVPoint expected1, expected2;
    };
    // The anchor's point is the origin throughout.
    const std::vector<Row> rows = {
        {"reflect with index 1 moves control 2 and mirrors control 1",
         {-1, 0, 5},
         {1, 0, 7},
         false,
         {3, 4, 9},
         1,
         true,
         {-3, -4, 5},
         {3, 4, 7}},
        {"reflect ignores isBreak",
         {-1, 0, 0},
         {1, 0, 0},
         true,
         {0, 2, 0},
         2,
         true,
         {0, -2, 0},
         {0, 2, 0}},
        {"control 1 turns control 2 opposite at its own distance",
         {-1, 0, 0},
         {2, 0, 0},
         false,
         {0, -3, 0},
         1,
         false,
         {0, -3, 0},
         {0, 2, 0}},
        {"control 2 turns control 1",
         {-1, 0, 0},
         {2, 0, 0},
         false,
         {0, 3, 0},
         2,
         false,
         {0, -1, 0},
         {0, 3, 0}},
        {"a control 2 on the point stays there",
         {-1, 0, 0},
         {0, 0, 0},
         false,
         {0, -3, 0},
         1,
         false,
         {0, -3, 0},
         {0, 0, 0}},
        {"onto the point: the other swings straight up",
         {-1, 0, 0},
         {2, 0, 0},
         false,
         {0, 0, 0},
         1,
         false,
         {0, 0, 0},
         {0, 2, 0}},
        {"isBreak moves only the named one",
         {-1, 0, 0},
         {2, 0, 0},
         true,
         {0, -3, 0},
         1,
         false,
         {0, -3, 0},
         {2, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = anchor(row.control1, {0, 0, 0}, row.control2, row.isBreak);
        a->moveControlToPoint(row.p, row.index, row.reflect);
        EXPECT_PRED_FORMAT2(pointsNear, a->control1Point(), row.expected1);
        EXPECT_PRED_FORMAT2(pointsNear, a->control2Point(), row.expected2);
        // The depth is compared exactly, since a move never changes a handle's z: the first row
        // passes a p with z 9, and the handles keep 5 and 7.
        EXPECT_EQ(a->control1Point().z, row.expected1.z);
        EXPECT_EQ(a->control2Point().z, row.expected2.z);
    }
}

// Returns 1 or 2 for the handle found and -1 for none. Both handles start at the same place, so
// the first answer shows the order of the search.
TEST(Anchor, ControlPointUnderRectTriesControlOneFirst)
{
    const auto a = anchor({1, 1, 0}, {0, 0, 0}, {1, 1, 0});
    EXPECT_EQ(a->controlPointUnderRect({{0.5, 0.5, 0}, {1, 1}}), 1);
    a->setControl1Point({-5, -5, 0});
    // A rectangle without size still finds a handle that lies exactly on its origin.
    EXPECT_EQ(a->controlPointUnderRect({{1, 1, 0}, {0, 0}}), 2);
    EXPECT_EQ(a->controlPointUnderRect({{7, 7, 0}, {1, 1}}), -1);
}

TEST(Anchor, TransformateMapsAllThreePointsWithZeroZ)
{
    const auto a = anchor({-1, 0, 4}, {0, 0, 4}, {1, 0, 4});
    // The operation added last acts on a point first. So (1, 0) is turned to (0, 1) and then
    // shifted to (10, 1); the other order would give (0, 11).
    pf::AffineTransform t;
    t.translateXBy(10, 0);
    t.rotateByDegrees(90);
    a->transformate(t);
    EXPECT_PRED_FORMAT2(pointsNear, a->control1Point(), (KRVPoint{10, -1, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, a->curveToPoint(), (KRVPoint{10, 0, 0}));
    EXPECT_PRED_FORMAT2(pointsNear, a->control2Point(), (KRVPoint{10, 1, 0}));
    EXPECT_EQ(a->curveToPoint().z, 0);
}

// The text is compared as a whole, so its labels, its leading spaces and the six decimals all
// count.
TEST(Anchor, DescriptionListsControlOnePointControlTwo)
{
    const auto a = anchor({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    EXPECT_EQ(a->description(), QStringLiteral("hnadle_1:{1.000000, 2.000000, 3.000000}\n"
                                               " control:{4.000000, 5.000000, 6.000000}\n"
                                               " handle_2:{7.000000, 8.000000, 9.000000}"));
}

// Wraps plain numbers in the variant list that the coordinate reader takes.
QVariantList numbers(std::initializer_list<double> values)
{
    QVariantList list;
    for (double v : values)
        list.append(v);
    return list;
}

// Seven entries are read as 2 + 3 + 2: a start point with its outgoing handle, an inner point
// between two handles, and an end point with its incoming handle.
TEST(Anchor, CoordinateListsOfSevenEntriesGiveThreeAnchors)
{
    const QVariantList xs = numbers({0, 1, 2, 3, 4, 5, 6});
    const QVariantList ys = numbers({10, 11, 12, 13, 14, 15, 16});
    const auto p = [](double i) { return KRVMakePoint(i, 10 + i); };

    std::vector<std::shared_ptr<KRVAnchor>> anchors;
    // The call moves index to the last entry it has read, and the loop adds one more. The anchors
    // therefore begin at entries 0, 2 and 5.
    for (unsigned long index = 0; index < 7; ++index) {
        if (auto a = KRVAnchor::anchorWithXcoordinate(xs, ys, index))
            anchors.push_back(a);
    }
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_PRED_FORMAT2(sameAnchor, *anchors[0], *anchor(p(0), p(0), p(1)));
    // P2, P3 and P4 lie on one line, P3 between the others: a smooth anchor.
    EXPECT_PRED_FORMAT2(sameAnchor, *anchors[1], *anchor(p(2), p(3), p(4), false));
    EXPECT_PRED_FORMAT2(sameAnchor, *anchors[2], *anchor(p(5), p(6), p(6)));
}

// The entries from index 2 are (2, 0), (3, 0) and (4, 5). The curve arrives along (1, 0) and
// leaves along (1, 5), so the handles are not in line and the anchor becomes a break. Three
// entries are read, which leaves index at 4.
TEST(Anchor, CoordinateListsMarkAKinkedInnerAnchorAsBreak)
{
    unsigned long index = 2;
    const auto a = KRVAnchor::anchorWithXcoordinate(numbers({0, 1, 2, 3, 4, 5, 6}),
                                                    numbers({0, 0, 0, 0, 5, 0, 0}), index);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isBreak());
    EXPECT_EQ(index, 4u);
}

// A refusal returns no anchor and leaves index untouched. Index 6 of seven entries is refused too,
// because a single entry cannot supply both a point and a handle.
TEST(Anchor, CoordinateListsThatWouldBeReadPastTheirEndAreRefused)
{
    struct Row {
        const char* name;
        QVariantList xs, ys;
        unsigned long index;
    };
    const QVariantList seven = numbers({0, 1, 2, 3, 4, 5, 6});
    const std::vector<Row> rows = {
        {"lists of different lengths", seven, numbers({0, 1, 2, 3}), 0},
        {"a longer y list", numbers({0, 1, 2, 3}), seven, 0},
        {"fewer than four entries", numbers({0, 1}), numbers({0, 1}), 0},
        {"empty lists", {}, {}, 0},
        {"an index on the last entry", seven, seven, 6},
        {"an index past the end", seven, seven, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A local copy, because the call takes the index by reference and the row is constant.
        unsigned long index = row.index;
        EXPECT_FALSE(KRVAnchor::anchorWithXcoordinate(row.xs, row.ys, index));
        EXPECT_EQ(index, row.index);
    }
}

// The coordinates have exact binary forms, so the round trip loses nothing by rounding. The offset
// marks are set before encoding and must come back at their defaults.
TEST(Anchor, KeyedFormRoundTripsThePointsAndBreakOnly)
{
    const auto source = anchor({1.5, -2, 3}, {4, 5.25, 6}, {-7, 8, 0.125}, true);
    source->setIsCross(true);
    source->setOriginalPoint({1, 2, 3});
    pf::KeyedArchiver archiver;
    archiver.encodeObject(source, QStringLiteral("root"));
    const QByteArray data = archiver.finishEncoding();
    ASSERT_FALSE(data.isEmpty()) << archiver.errorString().toStdString();

    pf::CodingClasses classes;
    // The unarchiver makes objects from this table of classes, so it has to be filled before
    // decoding.
    KRVCurves::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(data, classes);
    const auto decoded = unarchiver.decodeObjectOfClass<KRVAnchor>(QStringLiteral("root"));
    ASSERT_TRUE(decoded) << unarchiver.errorString().toStdString();
    EXPECT_PRED_FORMAT2(sameAnchor, *decoded, *source);
    EXPECT_FALSE(decoded->isCross());
    EXPECT_EQ(decoded->originalPoint(), KRVPoint());
}

// An anchor written by hand with a number where a point text belongs.
class MistypedAnchor : public KRVAnchor {
public:
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        // The base class writes a complete anchor first, and the second write under the same key
        // then replaces only the point. That one key is the only thing wrong in the archive.
        KRVAnchor::encodeWithCoder(coder);
        coder.encodeObject(QVariant(42), QStringLiteral("anchor_point"));
    }
};

// The decoded object is not looked at. What matters is that the unarchiver reports an error and
// that its text names the key with the wrong type.
TEST(Anchor, KeyedFormWithANumberForAPointIsAnError)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(std::make_shared<MistypedAnchor>(), QStringLiteral("root"));
    pf::CodingClasses classes;
    KRVCurves::addCodingClasses(classes);
    pf::KeyedUnarchiver unarchiver(archiver.finishEncoding(), classes);
    unarchiver.decodeObjectOfClass<KRVAnchor>(QStringLiteral("root"));
    EXPECT_TRUE(unarchiver.hasError());
    EXPECT_TRUE(unarchiver.errorString().contains(QStringLiteral("anchor_point")));
}

} // namespace
