/*
 * Removes hatches and part items through the list controller and checks the question asked, the
 * list afterwards and the shapes that used the resource. Each fixture puts its items into a
 * manager of a new document, binds the controller to that manager and selects the item to remove;
 * a test then places users on the sheet, calls remove() and reads the recorded alerts. The alert's
 * answer is the document helper's `answer`, which stands for OK unless a test changes it. A hatch
 * is detached from its users on OK, while a part item is kept as long as a placement is nested in
 * a group or in another item.
 */
#include "ResourceListSupport.h"

#include "resources/KRVHatchItem.h"
#include "resources/KRVHatchManager.h"
#include "resources/KRVPartItem.h"
#include "resources/KRVPartItemManager.h"
#include "resources/KRVShapeManager.h"
#include "shapes/KRVGroup.h"
#include "shapes/KRVPart.h"

#include <gtest/gtest.h>

#include <algorithm>

using resourcelists::ResourceDocument;

namespace {

using Shapes = std::vector<std::shared_ptr<KRVShape>>;

// Builds a group that is not on a sheet yet; nesting the calls gives users at any depth.
std::shared_ptr<KRVGroup> groupOf(const Shapes& members)
{
    auto group = std::make_shared<KRVGroup>();
    for (const auto& member : members)
        group->addChild(member);
    return group;
}

struct HatchRemovalTest : ::testing::Test {
    // Has to stay the first member: the manager below is taken from it during initialisation, and
    // members are initialised in the order of declaration.
    ResourceDocument doc;
    std::shared_ptr<KRVHatchManager> hatches = doc.general->hatchManager();
    std::shared_ptr<KRVHatchItem> gone = KRVHatchItem::make();
    std::shared_ptr<KRVHatchItem> kept = KRVHatchItem::make();

    HatchRemovalTest()
    {
        gone->setHatchName(QStringLiteral("gone-hatch-name"));
        kept->setHatchName(QStringLiteral("kept"));
        hatches->addHatchItem(gone);
        hatches->addHatchItem(kept);
        doc.edit(hatches);
        // The selection comes after the items are added and the controller is bound to their
        // manager, so that there is a list entry to select.
        doc.controller.setSelectedObject(gone);
    }
    // Gives a user of the hatch that counts for the document only after addToSheet() or after
    // being put into a part item.
    std::shared_ptr<KRVRectangle> hatched(const std::shared_ptr<KRVHatchItem>& hatch)
    {
        auto shape = doc.rectangle();
        shape->setHatchItem(hatch);
        return shape;
    }
    bool listed(const std::shared_ptr<KRVHatchItem>& item) const
    {
        return std::find(hatches->items().begin(), hatches->items().end(), item) !=
               hatches->items().end();
    }
    // Drops the undo steps and the edited mark left by the setup, so that undo() and
    // isDocumentEdited() afterwards speak of the removal alone.
    void settle()
    {
        doc.document->undoManager()->removeAllActions();
        doc.markUnchanged();
    }
};

TEST_F(HatchRemovalTest, UnusedHatchGoesWithoutAQuestion)
{
    doc.controller.remove();
    EXPECT_TRUE(doc.alerts.empty());
    EXPECT_FALSE(listed(gone));
    EXPECT_TRUE(listed(kept));
    EXPECT_TRUE(doc.document->isDocumentEdited());
}

TEST_F(HatchRemovalTest, UsersAreCountedOnceEachAndAllLoseTheHatchOnOk)
{
    const auto first = hatched(gone), second = hatched(gone), child = hatched(gone);
    const auto other = hatched(kept);
    // The group holds one user of each hatch. With the two single shapes that makes three users of
    // the removed hatch, and the group itself is not counted.
    const auto group = groupOf({child, other});
    doc.addToSheet({first, second, group});
    settle();

    doc.controller.remove();
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_EQ(doc.alerts[0].messageText, QStringLiteral("Alert"));
    EXPECT_EQ(
        doc.alerts[0].informativeText,
        QStringLiteral("Hatch gone-hatch-name is used with 3shape(s) \n Are you sure remove it ?"));
    EXPECT_EQ(doc.alerts[0].buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    for (const auto& shape : {first, second, child})
        EXPECT_FALSE(shape->hatchItem());
    EXPECT_EQ(other->hatchItem(), kept);
    EXPECT_FALSE(listed(gone));

    // The undo group of the running event is ended by hand, because undo() follows within the same
    // event.
    doc.document->undoManager()->endEventGroup();
    doc.document->undoManager()->undo();
    for (const auto& shape : {first, second, child})
        EXPECT_EQ(shape->hatchItem(), gone) << "the shapes take their hatch back";
    EXPECT_FALSE(listed(gone)) << "the list entry does not come back";
}

TEST_F(HatchRemovalTest, CancelLeavesListAndShapesAlone)
{
    const auto shape = hatched(gone);
    doc.addToSheet({shape});
    settle();
    // The buttons are listed as OK, Cancel and the first one returns FirstButtonReturn, so the
    // next value stands for Cancel.
    doc.answer = pf::Alert::FirstButtonReturn + 1;
    doc.controller.remove();
    EXPECT_EQ(doc.alerts.size(), 1U);
    EXPECT_EQ(shape->hatchItem(), gone);
    EXPECT_TRUE(listed(gone));
    EXPECT_FALSE(doc.document->isDocumentEdited());
}

// A user deep inside groups, or among a part item's shapes, would keep a hatch the list no
// longer has: the file would name it and reopening would lose it.
TEST_F(HatchRemovalTest, DeepAndPartItemUsersAreDetachedBeforeTheFileIsWritten)
{
    const auto grandchild = hatched(gone);
    // One user lies two groups deep on the sheet and the other in a group inside a part item,
    // which makes the 2 in the question. Looking only at the sheet, or only one level down, would
    // give a smaller number.
    doc.addToSheet({groupOf({groupOf({grandchild, doc.rectangle()}), doc.rectangle()})});
    auto item = std::make_shared<KRVPartItem>();
    item->setPartName(QStringLiteral("block"));
    const auto inItem = hatched(gone);
    item->setShapes({groupOf({inItem})});
    doc.general->partItemManager()->addPartItem(item);
    settle();

    doc.controller.remove();
    ASSERT_EQ(doc.alerts.size(), 1U);
    EXPECT_TRUE(doc.alerts[0].informativeText.contains(QStringLiteral(" 2shape(s)")))
        << doc.alerts[0].informativeText.toStdString();
    EXPECT_FALSE(grandchild->hatchItem());
    EXPECT_FALSE(inItem->hatchItem());

    QString error;
    const QByteArray data = doc.document->dataOfType(KRVDocument::plistBinaryTypeName(), error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    // The raw bytes are searched, which is why the fixture gives this hatch a long plain name that
    // is unlikely to turn up by chance.
    EXPECT_FALSE(data.contains("gone-hatch-name"));
    auto reopened = std::make_shared<KRVDocument>();
    ASSERT_TRUE(reopened->unArchiveFromData(data, error)) << error.toStdString();
    // The other hatch must survive the round trip; without this check a file that lost all its
    // hatches would pass too.
    EXPECT_TRUE(
        reopened->generalManager()->hatchManager()->hatchItemFromName(QStringLiteral("kept")));
}

TEST_F(HatchRemovalTest, OnlyTheFirstSelectedIsTestedAndAllSelectedGo)
{
    const auto user = hatched(kept);
    doc.addToSheet({user});
    settle();
    // After the new drawing's own hatches.
    const auto position = [this](const std::shared_ptr<KRVHatchItem>& item) {
        return std::size_t(hatches->indexOfHatchItem(item.get()));
    };
    // The unused hatch was added first and so comes first in the selection. The used one behind it
    // raises no question.
    doc.controller.setSelectionIndexes({position(gone), position(kept)});
    doc.controller.remove();
    EXPECT_TRUE(doc.alerts.empty()) << "the unused first entry is the one tested";
    EXPECT_FALSE(listed(gone));
    EXPECT_FALSE(listed(kept));
    EXPECT_EQ(user->hatchItem(), kept);
}

struct PartRemovalTest : ::testing::Test {
    ResourceDocument doc;
    std::shared_ptr<KRVPartItemManager> parts = doc.general->partItemManager();
    // The static helper can be called here because it needs no finished fixture; the item joins
    // the manager in the constructor body.
    std::shared_ptr<KRVPartItem> item = named("bolt");

    PartRemovalTest()
    {
        parts->addPartItem(item);
        doc.edit(parts);
        doc.controller.setSelectedObject(item);
    }
    static std::shared_ptr<KRVPartItem> named(const char* name)
    {
        auto made = std::make_shared<KRVPartItem>();
        made->setPartName(QString::fromLatin1(name));
        made->setShapes({std::make_shared<KRVRectangle>()});
        return made;
    }
    // A placement refers to the shared definition and is on no sheet until addToSheet() or a group
    // takes it.
    std::shared_ptr<KRVPart> placed(const std::shared_ptr<KRVPartItem>& definition)
    {
        auto part = std::make_shared<KRVPart>();
        part->setPartItem(definition);
        return part;
    }
    bool listed() const
    {
        return std::find(parts->items().begin(), parts->items().end(), item) !=
               parts->items().end();
    }
    bool onSheet(const std::shared_ptr<KRVShape>& shape) const
    {
        // Kept in a local vector so that begin() and end() belong to the same one. Only the
        // sheet's top level is searched, so a placement inside a group is not found.
        const Shapes shapes = doc.section->shapes();
        return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
    }
};

TEST_F(PartRemovalTest, TopLevelPlacementsAreRemovedWithTheItemOnOk)
{
    const auto a = placed(item), b = placed(item);
    doc.addToSheet({a, b});
    doc.controller.remove();
    ASSERT_EQ(doc.alerts.size(), 1U);
    // The text is compared exactly; here a space follows the number, unlike in the question about
    // hatches.
    EXPECT_EQ(doc.alerts[0].informativeText,
              QStringLiteral("PartItem bolt is used with 2 shape(s) \n Are you sure remove it ?"));
    EXPECT_FALSE(onSheet(a));
    EXPECT_FALSE(onSheet(b));
    EXPECT_FALSE(listed());
}

TEST_F(PartRemovalTest, NestedPlacementsKeepTheItem)
{
    struct Case {
        const char* name;
        bool inOtherItem;
    };
    // Both cases also have a placement at the top level. On its own it would bring up the
    // question, but the nested one turns it into a refusal, and the top one stays on the sheet as
    // well.
    for (const Case c :
         {Case{"inside a group on a sheet", false}, Case{"inside another item's shapes", true}}) {
        SCOPED_TRACE(c.name);
        ResourceDocument& d = doc;
        // Both cases share one fixture, so the alert of the first must not be counted in the
        // second.
        d.alerts.clear();
        const auto top = placed(item);
        const auto nested = groupOf({placed(item)});
        std::shared_ptr<KRVPartItem> other;
        if (c.inOtherItem) {
            other = named("assembly");
            other->setShapes({nested});
            parts->addPartItem(other);
            d.addToSheet({top});
        } else {
            d.addToSheet({top, nested});
        }
        d.controller.setSelectedObject(item);
        d.controller.remove();
        ASSERT_EQ(d.alerts.size(), 1U);
        EXPECT_EQ(d.alerts[0].messageText, QStringLiteral("This partItem bolt cann't be removed!"));
        // The presenter still answers with the first button, so the item is kept whatever is
        // answered here.
        EXPECT_EQ(d.alerts[0].informativeText,
                  QStringLiteral("Because it is used by some blocks."));
        EXPECT_TRUE(listed());
        EXPECT_TRUE(onSheet(top));
        // Clears the users of this case away. A group left over from the first case would make the
        // second one refuse for the wrong reason.
        if (other)
            parts->removePartItem(other.get());
        for (const auto& shape : d.section->shapes())
            d.section->shapeManager()->removeShape(shape);
    }
}

} // namespace
