/*
 * Checks how a group answers hits and snapping, moves and transforms its members, and survives
 * undo and archiving. The hit, move and undo tests build a GroupDocument from two 10 by 10
 * rectangles, act on the group and then look at the members, the bounds and the undo stack. The
 * archiving tests turn a group, or a ForgedGroup posing as one, into bytes with groupArchived and
 * pass them to groupReadBack, which gives a new shape or an error text.
 */
#include "GroupTestSupport.h"

#include "curves/KRVElementRecord.h"
#include "platform/AffineTransform.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVShapeCodingClasses.h"

#include <gtest/gtest.h>

#include <functional>

using grouptest::GroupDocument;
using grouptest::looseMember;
using grouptest::memberRect;
using shapetest::expectPointNear;
using shapetest::expectRectNear;

namespace {

// Snap mask bit of corners.
constexpr quint64 groupCornerSnap = 2;

pf::CodingClasses groupCodingClasses()
{
    pf::CodingClasses classes;
    KRVAddShapeCodingClasses(classes);
    return classes;
}

// The key has to match the one in groupReadBack. Errors are asked for after finishEncoding, once
// the whole object has been written; a failure marks the test, but the bytes are still returned.
QByteArray groupArchived(const std::shared_ptr<const pf::Coding>& object)
{
    pf::KeyedArchiver archiver;
    archiver.encodeObject(object, QStringLiteral("shape"));
    const QByteArray data = archiver.finishEncoding();
    EXPECT_FALSE(archiver.hasError()) << archiver.errorString().toStdString();
    return data;
}

// The error text is handed out in either case. If the reader reports an error the result is null,
// even when a shape could be built, so a damaged archive does not pass as a partial read.
std::shared_ptr<KRVShape> groupReadBack(const QByteArray& data, QString& error)
{
    pf::KeyedUnarchiver unarchiver(data, groupCodingClasses());
    auto shape = unarchiver.decodeObjectOfClass<KRVShape>(QStringLiteral("shape"));
    error = unarchiver.errorString();
    return unarchiver.hasError() ? nullptr : shape;
}

// Writes a group whose member list holds whatever it is given, after the four points and the
// line width item (none) every shape writes.
class ForgedGroup : public pf::Coding {
public:
    // Stored under the group's name, so the reader builds a KRVGroup and runs its decoding on what
    // this class wrote.
    QString classNameForCoder() const override { return KRVGroup::className(); }
    QStringList classHierarchyForCoder() const override
    {
        return {KRVGroup::className(), QStringLiteral("KRVShape")};
    }
    void encodeWithCoder(pf::KeyedArchiver& coder) const override
    {
        coder.encodeBytes(QByteArray(96, '\0'), QStringLiteral("points"));
        coder.encodeConditionalObject(std::shared_ptr<const pf::Coding>(),
                                      QStringLiteral("lineWidthCode"));
        coder.encodeObject(QVariant(members), QStringLiteral("group_children"));
    }
    void initWithCoder(pf::KeyedUnarchiver&) override {}

    // May hold the group itself. Fill it before archiving and empty it afterwards, so that such a
    // list cannot keep its own group alive.
    QVariantList members;
};

} // namespace

TEST(GroupHitTesting, APointOnAnyMemberHitsTheGroupAsAWhole)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    QVariantMap record;
    // The point lies on the first member's left edge, yet the record names the group, in just two
    // entries.
    ASSERT_TRUE(doc.group->isElementUnderPoint(KRVMakePoint(0, 5), 0.5, record));
    EXPECT_EQ(record.value(KRVElementShapeTypeKey).toInt(), KRVElementShapeTypeObject);
    EXPECT_EQ(pf::objectFromVariant<KRVShape>(record.value(KRVElementObjectKey)), doc.group);
    EXPECT_EQ(record.size(), 2);

    QVariantMap untouched{{QStringLiteral("k"), 1}};
    // The gap runs from x 10 to 20, so (15, 5) is 5 away from either member, ten times the
    // tolerance. A miss has to leave the caller's record as it was.
    EXPECT_FALSE(doc.group->isElementUnderPoint(KRVMakePoint(15, 5), 0.5, untouched));
    EXPECT_EQ(untouched.size(), 1);
    EXPECT_TRUE(doc.group->isElementOverRect(memberRect(25, -1, 10, 2)));
    EXPECT_FALSE(doc.group->isElementOverRect(memberRect(12, 2, 2, 2)));
}

TEST(GroupHitTesting, ClipModeTestsTheLastMemberOnly)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    doc.group->setDrawModeValue(KRVGroupDrawModeClip);
    // Both points sit on a member's left edge, but in clip mode the last member alone stands for
    // the group. Snapping follows the same rule: corner (0, 0) is passed over and (20, 0) is
    // found.
    EXPECT_FALSE(doc.group->isUnderPoint(KRVMakePoint(0, 5), 0.5));
    EXPECT_TRUE(doc.group->isUnderPoint(KRVMakePoint(20, 5), 0.5));

    shapetest::SnapRecorder mark;
    EXPECT_FALSE(doc.group->snappedPointAtRect(memberRect(-1, -1, 2, 2), groupCornerSnap, mark));
    EXPECT_TRUE(doc.group->snappedPointAtRect(memberRect(19, -1, 2, 2), groupCornerSnap, mark));
    expectPointNear(mark.snapped, 20, 0);
}

TEST(GroupHitTesting, TheFirstMemberThatSnapsWinsUnlessTheGroupIgnoresSnapping)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(10, 0, 10, 10)});
    shapetest::SnapRecorder mark;
    // The rect spans 9 to 11 both ways and holds (10, 10), a corner the two members share.
    ASSERT_TRUE(doc.group->snappedPointAtRect(memberRect(9, 9, 2, 2), groupCornerSnap, mark));
    expectPointNear(mark.snapped, 10, 10);

    doc.group->setIgnoreSnap(true);
    shapetest::SnapRecorder ignored;
    EXPECT_FALSE(doc.group->snappedPointAtRect(memberRect(9, 9, 2, 2), groupCornerSnap, ignored));
    EXPECT_EQ(ignored.kind, 0u);
}

TEST(GroupHitTesting, AMoveIsOneUndoStep)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    doc.group->moveBySize(KRVSize{5, 7});
    expectRectNear(doc.group->realBounds(), 5, 7, 30, 10);
    // The group's step has to restore the members along with the bounds. If the members recorded
    // steps too, one move would take several undos.
    ASSERT_TRUE(doc.stepRecorded());
    doc.undo().undo();
    expectRectNear(doc.group->realBounds(), 0, 0, 30, 10);
    expectRectNear(doc.member(0)->rectangle(), 0, 0, 10, 10);
    expectRectNear(doc.member(1)->rectangle(), 20, 0, 10, 10);
    EXPECT_FALSE(doc.undo().canUndo()) << "the members recorded nothing of their own";
    doc.undo().redo();
    expectRectNear(doc.member(1)->rectangle(), 25, 7, 10, 10);
}

TEST(GroupHitTesting, ElementMovesAnswerWhatMoved)
{
    const struct {
        const char* name;
        // Points inside the band move and the others stay. The band from x 28 to 33 holds the
        // second member's right edge at 30, which goes to 35 and widens the member from 10 to 15.
        // The band from 12 to 16 lies in the gap and holds no point.
        KRVRect rubberBand;
        long answer;
        KRVRect second; // the second member afterwards
    } rows[] = {
        {"the band holds the group", memberRect(-1, -1, 40, 20), KRVMoveElementWhole,
         memberRect(25, 0, 10, 10)},
        {"the band holds the right edge of a member", memberRect(28, -1, 5, 20), KRVMoveElementPart,
         memberRect(20, 0, 15, 10)},
        {"the band misses the group", memberRect(50, 50, 5, 5), KRVMoveElementNone,
         memberRect(20, 0, 10, 10)},
        // Regression: the undo of a move that moved nothing moved what lay in the shifted
        // band by then, here the second member's left edge.
        {"the band meets the group between its members", memberRect(12, -1, 4, 12),
         KRVMoveElementNone, memberRect(20, 0, 10, 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
        EXPECT_EQ(doc.group->moveElementBySize(KRVSize{5, 0}, row.rubberBand), row.answer);
        expectRectNear(doc.member(1)->rectangle(), row.second.origin.x, row.second.origin.y,
                       row.second.size.width, row.second.size.height);
        // The first member is expected at x 5 for the answer 0 and at 0 otherwise, since the band
        // of the partial move starts at 28, beyond its points.
        expectRectNear(doc.member(0)->rectangle(), 0 + (row.answer == 0 ? 5 : 0), 0, 10, 10);
        // A move that changed nothing must not leave an empty step for the user to undo, so these
        // rows end here.
        if (row.answer == KRVMoveElementNone) {
            EXPECT_FALSE(doc.stepRecorded());
            continue;
        }
        ASSERT_TRUE(doc.stepRecorded());
        doc.undo().undo();
        expectRectNear(doc.member(1)->rectangle(), 20, 0, 10, 10);
        expectRectNear(doc.member(0)->rectangle(), 0, 0, 10, 10);
        EXPECT_FALSE(doc.undo().canUndo()) << "one step";
        doc.undo().redo();
        expectRectNear(doc.member(1)->rectangle(), row.second.origin.x, row.second.origin.y,
                       row.second.size.width, row.second.size.height);
    }
}

// Regression: a member replaced during an element move stayed replaced after undo, and the
// undo moved the replacement's points instead.
TEST(GroupHitTesting, AMemberReplacedByAnElementMoveComesBackOnUndo)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    const auto original = doc.member(0);
    {
        // The fill is set unrecorded, or it would leave a second step and break the single-step
        // check below. The pause ends with the block, before the move that has to be recorded.
        const pf::UndoRegistrationPause pause(&doc.undo());
        original->setFillColor(pf::Color::redColor());
    }
    // The band holds the first member's top right corner, which leaves the rectangle.
    EXPECT_EQ(doc.group->moveElementBySize(KRVSize{5, 3}, memberRect(8, 8, 4, 4)),
              KRVMoveElementPart);
    // Taking (10, 10) to (15, 13) breaks the right angles, so the group puts a polygon in the
    // rectangle's place and hands on its fill and its link to the parent.
    const auto polygon = std::dynamic_pointer_cast<KRVPolygon>(doc.group->children()[0]);
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->parents(), doc.group);
    EXPECT_TRUE(polygon->isChild());
    EXPECT_TRUE(polygon->isArea());
    EXPECT_EQ(polygon->fillColor(), KRVFill(pf::Color::redColor()));
    const std::vector<KRVPoint> moved = polygon->outLine()->vertexes();
    ASSERT_EQ(moved.size(), 4u);
    // Index 2 is the corner the rectangle returns as pAt2. With it at y 13 the group's height
    // grows from 10 to 13, while the second member keeps the width at 30.
    expectPointNear(moved[2], 15, 13);
    expectRectNear(doc.group->realBounds(), 0, 0, 30, 13);

    ASSERT_TRUE(doc.stepRecorded());
    doc.undo().undo();
    // Compares pointers: undo has to bring back the very object that was replaced, not a copy with
    // equal values.
    EXPECT_EQ(doc.group->children()[0], original);
    expectRectNear(original->rectangle(), 0, 0, 10, 10);
    expectPointNear(original->pAt2(), 10, 10);
    expectRectNear(doc.group->realBounds(), 0, 0, 30, 10);
    EXPECT_FALSE(doc.undo().canUndo()) << "one step";

    doc.undo().redo();
    // Redo likewise reinstates the same polygon, and the undo after it shows that the swap can be
    // repeated.
    ASSERT_EQ(doc.group->children()[0], polygon);
    expectPointNear(polygon->outLine()->vertexes()[2], 15, 13);
    expectRectNear(doc.group->realBounds(), 0, 0, 30, 13);

    doc.undo().undo();
    EXPECT_EQ(doc.group->children()[0], original);
    expectPointNear(original->pAt2(), 10, 10);
}

TEST(GroupHitTesting, TransformsAreUndoneInEveryCondition)
{
    const struct {
        const char* name;
        // A factor of 0 has no inverse, so undo cannot work by applying the opposite transform and
        // needs the earlier points. With factor 2 the width goes from 30 to 60 and back.
        double scaleX;
    } rows[] = {{"a scale", 2}, {"a scale that flattens the group", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
        pf::AffineTransform scale;
        scale.scaleXBy(row.scaleX, 1);
        doc.group->transformate(scale, KRVTransformModeScaling);
        expectRectNear(doc.group->realBounds(), 0, 0, 30 * row.scaleX, 10);
        ASSERT_TRUE(doc.stepRecorded());
        doc.undo().undo();
        expectRectNear(doc.group->realBounds(), 0, 0, 30, 10);
        expectRectNear(doc.member(1)->rectangle(), 20, 0, 10, 10);
        doc.undo().redo();
        expectRectNear(doc.group->realBounds(), 0, 0, 30 * row.scaleX, 10);
    }
}

TEST(GroupHitTesting, GroupsNestedThreeDeepRoundTrip)
{
    auto outer = std::make_shared<KRVGroup>();
    auto middle = std::make_shared<KRVGroup>();
    auto inner = std::make_shared<KRVGroup>();
    // The rectangles of the three levels start at x 0, 20 and 40 and are 5 wide, which gives the
    // outer group bounds of 45 by 5.
    inner->addChild(looseMember(memberRect(40, 0, 5, 5)));
    middle->addChild(looseMember(memberRect(20, 0, 5, 5)));
    middle->addChild(inner);
    outer->addChild(looseMember(memberRect(0, 0, 5, 5)));
    outer->addChild(middle);
    outer->setGroupName(QStringLiteral("mullions"));
    outer->setDrawModeValue(KRVGroupDrawModeMask);
    outer->setBlendModeValue(3);
    outer->setIsClip(true);
    outer->setHasShadow(true);
    outer->makeRealBounds();

    QString error;
    const auto read =
        std::dynamic_pointer_cast<KRVGroup>(groupReadBack(groupArchived(outer), error));
    ASSERT_TRUE(read) << error.toStdString();
    expectRectNear(read->realBounds(), 0, 0, 45, 5);
    // Regression: the name, the modes and the clip switch were lost on the way.
    EXPECT_EQ(read->groupName(), QStringLiteral("mullions"));
    EXPECT_EQ(read->drawMode(), KRVGroupDrawModeMask);
    EXPECT_EQ(read->blendMode(), 3u);
    EXPECT_TRUE(read->isClip());
    // Regression: reading cleared the shadow and fill switches of a new group.
    EXPECT_EQ(read->gFlags(), outer->gFlags());
    EXPECT_TRUE(read->canHasShadow());
    EXPECT_TRUE(read->hasShadow());
    EXPECT_FALSE(read->editable());

    ASSERT_EQ(read->children().size(), 2u);
    const auto readMiddle = std::dynamic_pointer_cast<KRVGroup>(read->children()[1]);
    ASSERT_TRUE(readMiddle);
    // The parent link has to lead to the group just read, not to the one that was written.
    EXPECT_EQ(readMiddle->parents(), read);
    EXPECT_TRUE(readMiddle->isChild());
    EXPECT_TRUE(readMiddle->groupName().isNull()) << "no name is written as none";
    // The middle group was left at its defaults, so the outer group's mode and clip must not
    // spread to it.
    EXPECT_EQ(readMiddle->drawMode(), KRVGroupDrawModeNormal);
    EXPECT_FALSE(readMiddle->isClip());
    ASSERT_EQ(readMiddle->children().size(), 2u);
    const auto readInner = std::dynamic_pointer_cast<KRVGroup>(readMiddle->children()[1]);
    ASSERT_TRUE(readInner);
    ASSERT_EQ(readInner->children().size(), 1u);
    EXPECT_EQ(readInner->children()[0]->parents(), readInner);
    const auto deepest = std::dynamic_pointer_cast<KRVRectangle>(readInner->children()[0]);
    ASSERT_TRUE(deepest);
    expectRectNear(deepest->rectangle(), 40, 0, 5, 5);
}

TEST(GroupHitTesting, AGroupWrittenWithoutNameModesAndClipReadsAsAPlainGroup)
{
    auto forged = std::make_shared<ForgedGroup>();
    // ForgedGroup writes the points, the line width entry and the members but no name, modes or
    // clip. Reading has to fill in defaults for these and report no error.
    forged->members = {pf::objectVariant(looseMember(memberRect(0, 0, 5, 5)))};
    QString error;
    const auto read =
        std::dynamic_pointer_cast<KRVGroup>(groupReadBack(groupArchived(forged), error));
    forged->members.clear();
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->children().size(), 1u);
    EXPECT_TRUE(read->groupName().isNull());
    EXPECT_EQ(read->drawMode(), KRVGroupDrawModeNormal);
    EXPECT_EQ(read->blendMode(), 0u);
    EXPECT_FALSE(read->isClip());
}

TEST(GroupHitTesting, DamagedMemberListsAreRefused)
{
    const struct {
        const char* name;
        std::function<QVariantList(const std::shared_ptr<ForgedGroup>&)> members;
        // Part of the message the reader has to give, so that a refusal for some other reason
        // fails the row.
        const char* error;
    } rows[] = {
        {"a group among its own members",
         [](const std::shared_ptr<ForgedGroup>& self) {
             return QVariantList{pf::objectVariant(self)};
         },
         "holds itself"},
        {"a member listed twice",
         [](const std::shared_ptr<ForgedGroup>&) {
             const auto member = pf::objectVariant(looseMember(memberRect(0, 0, 1, 1)));
             // One object listed twice, not two equal rectangles: identity is what counts as a
             // repeat.
             return QVariantList{member, member};
         },
         "more than once"},
        {"a member of two groups",
         [](const std::shared_ptr<ForgedGroup>&) {
             const auto member = looseMember(memberRect(0, 0, 1, 1));
             auto first = std::make_shared<KRVGroup>();
             auto second = std::make_shared<KRVGroup>();
             // Neither group repeats the member in its own list, so the repeat shows only when
             // both are read. A shape has one parent link, which cannot point to two groups.
             first->addChild(member);
             second->addChild(member);
             return QVariantList{pf::objectVariant(first), pf::objectVariant(second)};
         },
         "more than once"},
        {"a member that is no shape",
         [](const std::shared_ptr<ForgedGroup>&) { return QVariantList{QStringLiteral("text")}; },
         "group_children"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto forged = std::make_shared<ForgedGroup>();
        forged->members = row.members(forged);
        const QByteArray data = groupArchived(forged);
        // The bytes are complete by now, so emptying the list does not change what is read; in the
        // first row it ends the group's hold on itself.
        forged->members.clear();
        QString error;
        EXPECT_FALSE(groupReadBack(data, error));
        EXPECT_TRUE(error.contains(QLatin1String(row.error))) << error.toStdString();
    }
}
