/*
 * Checks how a group behaves as a container and as a shape of its own: its list of members, its
 * bounds, its cached outline, and which shape an attribute written to the group ends up in. The
 * draw mode decides much of this, since in clip mode the last member stands for the group, both
 * for the bounds and for attributes read or written. Other tests cover undo, copies and access by
 * key. A test builds a document with a group, usually filled from rectangles, acts on the group
 * and then looks at both the group and its members. Bounds and outline are held values, so several
 * tests depend on when they are made or dropped.
 */
#include "GroupTestSupport.h"

#include "resources/KRVDashItem.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLineWidthItem.h"

#include <gtest/gtest.h>

using grouptest::GroupDocument;
using grouptest::looseMember;
using grouptest::memberRect;
using shapetest::expectRectNear;

TEST(Group, AnEmptyGroupAnswersNothingInEveryMode)
{
    // The modes are given as plain numbers so that the same expectations run over all of them;
    // only the attribute checks at the end tell clip mode apart.
    for (const unsigned long mode : {0ul, 1ul, 2ul, 3ul, 7ul}) {
        SCOPED_TRACE(mode);
        GroupDocument doc;
        doc.group->setDrawModeValue(long(mode));
        doc.group->makeRealBounds();
        EXPECT_TRUE(KRVEqualRects(doc.group->realBounds(), KRVRect{}));
        EXPECT_FALSE(doc.group->bezierPathWithRatio(1.0f));
        EXPECT_FALSE(doc.group->isArea());
        EXPECT_EQ(doc.group->areaOfShape(), 0);
        EXPECT_EQ(doc.group->lengthOfShape(), 0);
        EXPECT_EQ(doc.group->lastShape(), nullptr);
        // Routed writes reach no shape in clip mode and the group's own value otherwise.
        doc.group->setFillColor(pf::Color::redColor());
        doc.group->setLineWidthItem(std::make_shared<KRVLineWidthItem>());
        // Both sides are booleans: the value is missing exactly when the mode is clip. Reading
        // goes through the last member as well, and an empty group has none, so the value just set
        // can't be read back.
        EXPECT_EQ(doc.group->lineWidthItem() == nullptr, mode == KRVGroupDrawModeClip);
        EXPECT_EQ(std::holds_alternative<std::monostate>(doc.group->fillColor()),
                  mode == KRVGroupDrawModeClip);
    }
}

TEST(Group, ANewGroupHasTheFlagsOfAContainer)
{
    const KRVGroup group;
    // Compared as a whole, so a flag too many fails just like a missing one.
    EXPECT_EQ(group.gFlags(), KRVShape::visibleFlag | KRVShape::canHasShadowFlag |
                                  KRVShape::drawsDashLineFlag | KRVShape::drawsLineWidthFlag |
                                  KRVShape::canDrawStrokeFlag | KRVShape::canDrawFillFlag);
    EXPECT_EQ(group.drawMode(), KRVGroupDrawModeNormal);
    EXPECT_FALSE(group.isClip());
}

TEST(Group, MembersPointBackAtTheGroup)
{
    GroupDocument doc({memberRect(0, 0, 10, 10)});
    const auto added = looseMember(memberRect(20, 0, 10, 10));
    // Adding sets up the links in both directions: the member learns its parent and takes over the
    // group's section, and as the newest member it becomes the last shape.
    doc.group->addChild(added);
    EXPECT_TRUE(added->isChild());
    EXPECT_EQ(added->parents(), doc.group);
    EXPECT_EQ(added->sectionItem(), doc.section);
    EXPECT_EQ(doc.group->lastShape(), added);
    expectRectNear(doc.group->realBounds(), 0, 0, 10, 10); // adding leaves the bounds stale

    // The list holds two members at this point, so 5 lies past its end and -1 before its start.
    // Neither index is pulled back into range.
    doc.group->insertChild(looseMember(memberRect(0, 0, 1, 1)), 5);
    doc.group->insertChild(looseMember(memberRect(0, 0, 1, 1)), -1);
    EXPECT_EQ(doc.group->children().size(), 2u) << "indexes outside the list are ignored";

    auto outer = std::make_shared<KRVGroup>();
    // The group now sits inside `outer`. Adding `outer` to the group would close a ring, which is
    // refused just like adding the group to itself; otherwise a walk down the members would never
    // end.
    outer->addChild(doc.group);
    doc.group->addChild(outer);
    doc.group->addChild(doc.group);
    EXPECT_EQ(doc.group->children().size(), 2u) << "a group is never inside itself";

    doc.group->removeChildAtIndex(0);
    ASSERT_EQ(doc.group->children().size(), 1u);
    // Unlike adding, removing refreshes the bounds by itself: nothing here asks for them to be
    // made, and they are already those of the remaining member at x = 20.
    expectRectNear(doc.group->realBounds(), 20, 0, 10, 10);
    // Index 3 is past the end of a list of one, so nothing is removed.
    doc.group->removeChildAtIndex(3);
    EXPECT_EQ(doc.group->children().size(), 1u);
}

TEST(Group, BoundsUniteTheMembers)
{
    // In the first row x runs from 0 to 30 and y from 0 to 15, which includes the gap between the
    // members. In the second, an all-zero rectangle that counted would pull the corner to (0, 0)
    // and give the first row's result.
    const struct {
        const char* name;
        unsigned long mode;
        std::vector<KRVRect> members;
        KRVRect expected;
    } rows[] = {
        {"union",
         0,
         {memberRect(0, 0, 10, 10), memberRect(20, 5, 10, 10)},
         memberRect(0, 0, 30, 15)},
        {"an all-zero first member is skipped",
         0,
         {KRVRect{}, memberRect(20, 5, 10, 10)},
         memberRect(20, 5, 10, 10)},
        {"clip mode takes the last member's",
         1,
         {memberRect(0, 0, 10, 10), memberRect(20, 5, 10, 10)},
         memberRect(20, 5, 10, 10)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        GroupDocument doc;
        for (const KRVRect& rect : row.members)
            doc.group->addChild(looseMember(rect));
        doc.group->setDrawModeValue(long(row.mode));
        // The bounds are not kept up while members are added, so they are made once the members
        // and the mode are set.
        doc.group->makeRealBounds();
        expectRectNear(doc.group->realBounds(), row.expected.origin.x, row.expected.origin.y,
                       row.expected.size.width, row.expected.size.height);
    }
}

TEST(Group, OutlineHoldsTheAreaMembersAndIsCachedWhateverTheRatio)
{
    GroupDocument doc({memberRect(0, 0, 10, 10)});
    doc.group->addChild(shapetest::BoxShape::make(QRectF(40, 40, 10, 10))); // not an area
    doc.group->makeRealBounds();
    const auto outline = doc.group->bezierPathWithRatio(1.0f);
    ASSERT_TRUE(outline);
    // Had the box at (40, 40) been taken in, the outline would reach to 50.
    EXPECT_EQ(outline->bounds(), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(doc.group->isArea());
    EXPECT_DOUBLE_EQ(doc.group->areaOfShape(), 100);
    // The perimeter of the one area member, four sides of 10.
    EXPECT_DOUBLE_EQ(doc.group->lengthOfShape(), 40);

    // The stored form's setter changes the member without a word to anyone.
    doc.member(0)->setRectangleValue(QStringLiteral("{0, 0, 20, 20}"));
    doc.member(0)->makeRealBounds();
    // Asks with another ratio than before and still gets the old outline, so the ratio is not part
    // of what the cache is looked up by.
    EXPECT_EQ(doc.group->bezierPathWithRatio(2.0f)->bounds(), QRectF(0, 0, 10, 10))
        << "the cached outline answers until the cache is dropped";
    doc.group->clearCacheValue();
    EXPECT_EQ(doc.group->bezierPathWithRatio(2.0f)->bounds(), QRectF(0, 0, 20, 20));

    // Regression: a member changed on its own left the group drawing its old outline.
    doc.member(0)->setRectangle(memberRect(0, 0, 30, 30));
    // No cache is cleared by hand here: the ordinary setter of a member has to make its parent
    // drop the outline, unlike the stored form's setter above.
    EXPECT_EQ(doc.group->bezierPathWithRatio(1.0f)->bounds(), QRectF(0, 0, 30, 30));
}

// Writes each attribute to the group in clip mode and looks for it in the last member, then in the
// group's answer, and at the end in the places it must not have reached.
TEST(Group, ClipModeRoutesAttributesToTheLastMember)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();
    doc.group->setDrawMode(KRVGroupDrawModeClip);
    doc.group->setFillColor(pf::Color::greenColor());
    doc.group->setStrokeColor(pf::Color::redColor());
    doc.group->setLineWidthItem(width);
    doc.group->setDashItem(dash);
    doc.group->setLineCapStyle(1);
    doc.group->setLineJoinStyle(2);

    const auto last = doc.member(1);
    EXPECT_EQ(last->fillColor(), KRVFill(pf::Color::greenColor()));
    EXPECT_EQ(last->strokeColor(), pf::Color::redColor());
    EXPECT_EQ(last->lineWidthItem(), width);
    EXPECT_EQ(last->dashItem(), dash);
    EXPECT_EQ(last->lineCapStyle(), 1u);
    EXPECT_EQ(last->lineJoinStyle(), 2u);
    // The group answers with the last member's values, so reading and writing agree while the mode
    // lasts.
    EXPECT_EQ(doc.group->fillColor(), KRVFill(pf::Color::greenColor()));
    EXPECT_EQ(doc.group->lineWidthItem(), width);

    // Only the last member is written to; the first keeps its empty fill and has no line width.
    EXPECT_EQ(doc.member(0)->fillColor(), KRVFill());
    EXPECT_EQ(doc.member(0)->lineWidthItem(), nullptr);
    // Leaving clip mode makes the group answer with its own values again, which shows whether a
    // routed write had also been stored in the group.
    doc.group->setDrawModeValue(KRVGroupDrawModeNormal);
    EXPECT_EQ(doc.group->fillColor(), KRVFill()) << "the group's own value was never written";
    EXPECT_EQ(doc.group->lineCapStyle(), 0u);
}

TEST(Group, ReflectChildrenPassesWritesToEveryMember)
{
    const struct {
        const char* name;
        bool reflect;
    } rows[] = {{"reflect off", false}, {"reflect on", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Held in a named object so that it lives through the whole row, including the write to
        // the group.
        const grouptest::ReflectChildren reflect(row.reflect);
        GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
        doc.group->setStrokeColor(pf::Color::greenColor());
        EXPECT_EQ(doc.group->strokeColor(), pf::Color::greenColor());
        // Black is the colour a member has when nothing was written to it, so green can only have
        // come through the group. The group's own colour changes in both rows.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(doc.member(i)->strokeColor(),
                      row.reflect ? pf::Color::greenColor() : pf::Color::blackColor());
    }
}

TEST(Group, TheGroupsOwnHatchNeverChanges)
{
    const grouptest::ReflectChildren reflect(true);
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    const auto before = std::make_shared<KRVHatchItem>();
    // The qualified call bypasses the group's override and stores the hatch in the group itself.
    // The override would hand it to the members instead, and there would be no own value to watch.
    doc.group->KRVShape::setHatchItem(before);
    const auto hatch = std::make_shared<KRVHatchItem>();
    doc.group->setHatchItem(hatch);
    EXPECT_EQ(doc.member(0)->hatchItem(), hatch);
    EXPECT_EQ(doc.member(1)->hatchItem(), hatch);
    // With reflecting on, the hatch reached both members while the group still answers with the
    // one it was given directly.
    EXPECT_EQ(doc.group->hatchItem(), before);
}

// One write to the group changes three shapes, the group and its two members, and a single undo
// has to take all three back to an empty fill.
TEST(Group, ReflectedWritesUndoInOneStep)
{
    const grouptest::ReflectChildren reflect(true);
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    doc.group->setFillColor(pf::Color::blueColor());
    ASSERT_TRUE(doc.stepRecorded());
    doc.undo().undo();
    EXPECT_EQ(doc.group->fillColor(), KRVFill());
    EXPECT_EQ(doc.member(0)->fillColor(), KRVFill());
    EXPECT_EQ(doc.member(1)->fillColor(), KRVFill());
}

TEST(Group, DrawModeChangesAreUndoable)
{
    GroupDocument doc({memberRect(0, 0, 10, 10)});
    doc.group->setDrawMode(KRVGroupDrawModeMask);
    ASSERT_TRUE(doc.stepRecorded());
    doc.undo().undo();
    EXPECT_EQ(doc.group->drawMode(), KRVGroupDrawModeNormal);
    doc.undo().redo();
    EXPECT_EQ(doc.group->drawMode(), KRVGroupDrawModeMask);

    // A second step on top of the redone draw mode; one undo takes back just the blend mode.
    doc.group->setBlendMode(12);
    ASSERT_TRUE(doc.stepRecorded());
    doc.undo().undo();
    EXPECT_EQ(doc.group->blendMode(), 0u);
}

// Regression: Undo and Redo of clip mode, as the group's palette sets it, left the group with
// the bounds of the mode it left (the last member's alone in clip mode, all of them otherwise).
TEST(Group, UndoneAndRedoneClipModeBringsTheBoundsOfTheMode)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    doc.group->setDrawMode(KRVGroupDrawModeClip);
    // Setting the mode is followed by an explicit call to make the bounds. Undo and redo below get
    // no such call, so they have to bring the matching bounds by themselves.
    doc.group->makeRealBounds();
    ASSERT_TRUE(doc.stepRecorded());
    expectRectNear(doc.group->realBounds(), 20, 0, 10, 10);
    for (int round = 0; round < 2; ++round) {
        doc.undo().undo();
        // All members count again: x from 0 to 10 and from 20 to 30 unite to a width of 30.
        expectRectNear(doc.group->realBounds(), 0, 0, 30, 10);
        doc.undo().redo();
        expectRectNear(doc.group->realBounds(), 20, 0, 10, 10);
    }
}

TEST(Group, SettingTheSameDrawModeRecordsNothingButDropsTheCaches)
{
    GroupDocument doc({memberRect(0, 0, 10, 10)});
    // Asking for the outline fills the caches. The draw path is checked too, so that its absence
    // at the end means it was dropped and not that it was never there.
    ASSERT_TRUE(doc.group->bezierPathWithRatio(1.0f));
    ASSERT_TRUE(doc.group->drawPath());
    // Normal is the mode a new group has, so this call changes no value.
    doc.group->setDrawMode(KRVGroupDrawModeNormal);
    EXPECT_FALSE(doc.stepRecorded());
    EXPECT_FALSE(doc.group->drawPath());
}

TEST(Group, ConditionReachesEveryMember)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    // Set on the group only; the loop below finds the same condition on each child.
    doc.group->setShapeCondition(KRVShapeConditionResizing);
    EXPECT_EQ(doc.group->shapeCondition(), KRVShapeConditionResizing);
    for (const auto& child : doc.group->children())
        EXPECT_EQ(child->shapeCondition(), KRVShapeConditionResizing);
}

TEST(Group, ACopyHoldsCopiesOfTheMembersToAnyDepth)
{
    GroupDocument doc({memberRect(0, 0, 10, 10)});
    // A group within the group, so that a copy which merely shared the inner group or its members
    // would be found out.
    auto inner = std::make_shared<KRVGroup>();
    inner->addChild(looseMember(memberRect(20, 0, 10, 10)));
    doc.group->addChild(inner);
    doc.group->setGroupName(QStringLiteral("door"));
    // The value forms store without undo, which keeps the later check for a recorded step about
    // the copying alone.
    doc.group->setDrawModeValue(KRVGroupDrawModeBlend);
    doc.group->setBlendModeValue(14);

    const auto copy = std::dynamic_pointer_cast<KRVGroup>(doc.group->copy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(doc.stepRecorded()) << "copying records no undo";
    EXPECT_EQ(copy->groupName(), QStringLiteral("door"));
    EXPECT_EQ(copy->drawMode(), KRVGroupDrawModeBlend);
    EXPECT_EQ(copy->blendMode(), 14u);
    ASSERT_EQ(copy->children().size(), 2u);
    // Compares pointers: the copy has to hold another object, not the same member twice.
    EXPECT_NE(copy->children()[0], doc.group->children()[0]);
    // A copied member that still pointed at the old group would report its changes to the wrong
    // parent.
    EXPECT_EQ(copy->children()[0]->parents(), copy);
    const auto innerCopy = std::dynamic_pointer_cast<KRVGroup>(copy->children()[1]);
    ASSERT_TRUE(innerCopy);
    EXPECT_NE(innerCopy, inner);
    ASSERT_EQ(innerCopy->children().size(), 1u);
    EXPECT_NE(innerCopy->children()[0], inner->children()[0]);
    EXPECT_EQ(innerCopy->children()[0]->parents(), innerCopy);
    copy->makeRealBounds();
    // The width of 30 needs the member at x = 20, which is two levels down, so the nested copy
    // also carries its geometry.
    expectRectNear(copy->realBounds(), 0, 0, 30, 10);
}

// Regression: a copy of a group in clip mode lost its clip switch, and took its last member's
// colour as its own: the colour the group shows again once back in normal mode.
TEST(Group, ACopyInClipModeKeepsTheClipSwitchAndTheGroupsOwnAttributes)
{
    GroupDocument doc({memberRect(0, 0, 10, 10), memberRect(20, 0, 10, 10)});
    const pf::Color own(0.25, 0.5, 0.75), member(1, 0, 0);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        // The group's own colours are set while it is still in normal mode. After the switch to
        // clip, these calls would go to the last member and leave the group without colours of its
        // own.
        doc.group->setStrokeColor(own);
        doc.group->setFillColor(own);
        doc.member(1)->setStrokeColor(member);
        doc.group->setDrawModeValue(KRVGroupDrawModeClip);
        doc.group->setIsClipValue(true);
    }
    ASSERT_EQ(doc.group->strokeColor(), member) << "clip mode answers the last member's";

    const auto copy = std::dynamic_pointer_cast<KRVGroup>(doc.group->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isClip());
    // Read in clip mode, so this is the colour of the copy's last member; the group's own one
    // shows only after the switch below.
    EXPECT_EQ(copy->strokeColor(), member);
    copy->setDrawModeValue(KRVGroupDrawModeNormal);
    EXPECT_EQ(copy->strokeColor(), own);
    EXPECT_EQ(copy->fillColor(), KRVFill(own));
}

TEST(Group, KeyListsAndNumberForms)
{
    // The lists are compared in order. The store list holds the members and the number forms,
    // while the copy list names the plain properties and leaves the members out.
    EXPECT_EQ(KRVGroup::keysForStoreProperties(),
              (QStringList{"children", "groupName", "drawModeValue", "blendModeValue"}));
    EXPECT_EQ(KRVGroup::keysForCopyProperties(),
              (QStringList{"groupName", "blendMode", "drawMode"}));
    EXPECT_EQ(KRVGroup::keysForEditProperties(), (QStringList{"blendMode", "drawMode"}));

    GroupDocument doc({memberRect(0, 0, 10, 10)});
    // The number 2 has to arrive as mask mode, so the stored numbers of the modes must not be
    // shifted.
    doc.group->setValueForKey(2, QStringLiteral("drawModeValue"));
    doc.group->setValueForKey(true, QStringLiteral("isClipValue"));
    EXPECT_FALSE(doc.stepRecorded()) << "the number forms store without undo";
    EXPECT_EQ(doc.group->drawMode(), KRVGroupDrawModeMask);
    EXPECT_TRUE(doc.group->isClip());

    // Members set by key: shapes are taken, anything else and the group itself are skipped.
    const auto other = looseMember(memberRect(5, 5, 1, 1));
    doc.group->setValueForKey(QVariantList{pf::objectVariant(other), QStringLiteral("text"),
                                           pf::objectVariant(doc.group)},
                              QStringLiteral("children"));
    // The list given by key replaces the old members instead of adding to them, so of the former
    // member and the three entries only `other` remains.
    ASSERT_EQ(doc.group->children().size(), 1u);
    EXPECT_EQ(doc.group->children()[0], other);
    EXPECT_EQ(doc.group->valueForKey(QStringLiteral("children")).toList().size(), 1);
}
