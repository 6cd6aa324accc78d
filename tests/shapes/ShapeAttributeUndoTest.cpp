/*
 * Checks which attribute changes of a shape become undo steps and which ask for a redraw.
 * PlacedShape puts a box into a section with its own undo manager and counts the redraw requests
 * of the section's tab. The usual path is to set up with registration paused, make one change,
 * close the event group through registeredAStep(), and then undo and redo. The remaining tests
 * cover changes that must leave no step, shapes without a section, and members of a group.
 */
#include "ShapeTestSupport.h"

#include "platform/UndoManager.h"
#include "resources/KRVDashItem.h"
#include "resources/KRVGradient.h"
#include "resources/KRVHatchItem.h"
#include "resources/KRVLayerItem.h"
#include "resources/KRVLineWidthItem.h"
#include "resources/SectionFixtures.h"
#include "view/KRVTabViewItem.h"

#include <QSignalSpy>

#include <functional>

using shapetest::BoxShape;
using shapetest::Holder;

namespace {

// A shape in a document's section; the redraw requests of the section's tab are counted.
struct PlacedShape : SectionDocument {
    std::shared_ptr<BoxShape> shape = BoxShape::make(QRectF(0, 0, 10, 10));
    // The base class is constructed before the members, so the section and its tab already exist
    // when the spy connects.
    QSignalSpy redraws{section->tabViewItem().get(), &KRVTabViewItem::needsDisplayInRect};

    // The shape finds its undo manager through its section, so its setters can register steps from
    // here on.
    PlacedShape() { shape->setSectionItem(section); }

    // Closes the event's undo group, as returning to the event loop does.
    bool registeredAStep()
    {
        undo().endEventGroup();
        // This is true for a step of whatever origin still on the stack, not just for the last
        // change. Any set-up must therefore be done with registration paused, or it would be taken
        // for the step under test.
        return undo().canUndo();
    }
};

} // namespace

TEST(ShapeAttributeUndo, ItemSettersRestoreTheVeryItemAndRedrawOnlyWhileUndoing)
{
    struct Row {
        const char* name;
        std::function<void(KRVShape&)> change;
        std::function<bool(const KRVShape&)> isOriginal;
    };
    // These items are shared by the rows, and the checks compare pointers: undo has to bring back
    // the same object, not an equal one.
    const auto layer = std::make_shared<KRVLayerItem>();
    const auto width = std::make_shared<KRVLineWidthItem>();
    const auto dash = std::make_shared<KRVDashItem>();
    const auto hatch = std::make_shared<KRVHatchItem>();
    const auto gradient = KRVGradient::make();
    // The last four rows need no set-up, because they start from the defaults: a black stroke,
    // fill on, shadow off and hatch on. The two fill rows start from the same gradient, so undo is
    // tested both from another gradient and from a plain colour.
    const Row rows[] = {
        {"layer", [](KRVShape& s) { s.setLayerItem(std::make_shared<KRVLayerItem>()); },
         [&](const KRVShape& s) { return s.layerItem() == layer; }},
        {"line width",
         [](KRVShape& s) { s.setLineWidthItem(std::make_shared<KRVLineWidthItem>()); },
         [&](const KRVShape& s) { return s.lineWidthItem() == width; }},
        {"dash", [](KRVShape& s) { s.setDashItem(nullptr); },
         [&](const KRVShape& s) { return s.dashItem() == dash; }},
        {"hatch", [](KRVShape& s) { s.setHatchItem(std::make_shared<KRVHatchItem>()); },
         [&](const KRVShape& s) { return s.hatchItem() == hatch; }},
        {"gradient fill", [](KRVShape& s) { s.setFillColor(KRVGradient::make()); },
         [&](const KRVShape& s) { return s.fillColor() == KRVFill(gradient); }},
        {"plain fill", [](KRVShape& s) { s.setFillColor(pf::Color::redColor()); },
         [&](const KRVShape& s) { return s.fillColor() == KRVFill(gradient); }},
        {"stroke colour", [](KRVShape& s) { s.setStrokeColor(std::nullopt); },
         [](const KRVShape& s) { return s.strokeColor() == pf::Color::blackColor(); }},
        {"fill switch", [](KRVShape& s) { s.setCanDrawFill(false); },
         [](const KRVShape& s) { return s.canDrawFill(); }},
        {"shadow switch", [](KRVShape& s) { s.setHasShadow(true); },
         [](const KRVShape& s) { return !s.hasShadow(); }},
        {"hatch switch", [](KRVShape& s) { s.setDrawsHatch(false); },
         [](const KRVShape& s) { return s.drawsHatch(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh document, so steps and redraw counts do not carry over from the
        // row before.
        PlacedShape placed;
        {
            // The pause lasts to the end of the block, so registration is on again when the row's
            // change is made.
            const pf::UndoRegistrationPause setUp(&placed.undo());
            placed.shape->setLayerItem(layer);
            placed.shape->setLineWidthItem(width);
            placed.shape->setDashItem(dash);
            placed.shape->setHatchItem(hatch);
            placed.shape->setFillColor(gradient);
        }
        // Makes sure the stack is empty, so that the step found below can only come from the row's
        // change. A failure here ends the whole test, not just the row.
        ASSERT_FALSE(placed.registeredAStep());

        row.change(*placed.shape);
        EXPECT_FALSE(row.isOriginal(*placed.shape));
        EXPECT_EQ(placed.redraws.count(), 0) << "the caller redraws a forward change";
        ASSERT_TRUE(placed.registeredAStep());

        placed.undo().undo();
        EXPECT_TRUE(row.isOriginal(*placed.shape));
        // The count runs on through the row: nothing for the change itself, one for the undo and
        // one more for the redo.
        EXPECT_EQ(placed.redraws.count(), 1);
        placed.undo().redo();
        EXPECT_FALSE(row.isOriginal(*placed.shape));
        EXPECT_EQ(placed.redraws.count(), 2);
    }
}

TEST(ShapeAttributeUndo, SettingWhatIsStoredRegistersNothing)
{
    PlacedShape placed;
    const auto gradient = KRVGradient::make();
    const auto layer = std::make_shared<KRVLayerItem>();
    {
        const pf::UndoRegistrationPause setUp(&placed.undo());
        placed.shape->setFillColor(gradient);
        placed.shape->setLayerItem(layer);
    }
    placed.shape->setFillColor(gradient);
    placed.shape->setLayerItem(layer);
    // Fill and layer were stored above, but true and black are the values a new box already has,
    // so these two calls also change nothing.
    placed.shape->setCanDrawStroke(true);
    placed.shape->setStrokeColor(pf::Color::blackColor());
    EXPECT_FALSE(placed.registeredAStep());
}

TEST(ShapeAttributeUndo, AStrokeColourEqualInSinglePrecisionIsStoredWithoutUndo)
{
    PlacedShape placed;
    // The red part differs from black's 0 by so little that the setter does not count it as a
    // change worth a step, but it still stores the new colour.
    const pf::Color nearlyBlack(1e-9, 0, 0);
    placed.shape->setStrokeColor(nearlyBlack);
    EXPECT_FALSE(placed.registeredAStep());
    EXPECT_EQ(placed.shape->strokeColor(), nearlyBlack);

    placed.shape->setStrokeColor(pf::Color::whiteColor());
    EXPECT_TRUE(placed.registeredAStep());
    placed.undo().undo();
    // Undo returns to the colour that was stored last, not to the black from before it.
    EXPECT_EQ(placed.shape->strokeColor(), nearlyBlack);

    // From no colour, any colour is a change.
    PlacedShape bare;
    {
        const pf::UndoRegistrationPause setUp(&bare.undo());
        // Clearing the default black is paused, or the check at the end would find this step
        // instead of the one it is after.
        bare.shape->setStrokeColor(std::nullopt);
    }
    // The colour arrives in its text form and is plain black, the default. It still registers,
    // because the shape had no colour at the time.
    bare.shape->setStrokeColorValue(QStringLiteral("( 0.00, 0.00, 0.00, 1.00 )"));
    EXPECT_TRUE(bare.registeredAStep());
}

TEST(ShapeAttributeUndo, ShadowSwitchNeedsCanHasShadow)
{
    PlacedShape placed;
    placed.shape->setCanHasShadow(false);
    placed.shape->setHasShadow(true);
    EXPECT_FALSE(placed.shape->hasShadow());
    // Covers both calls: the refused switch leaves no step, and neither does turning canHasShadow
    // off.
    EXPECT_FALSE(placed.registeredAStep());
}

TEST(ShapeAttributeUndo, DisabledRegistrationLeavesNothingToUndo)
{
    PlacedShape placed;
    {
        const pf::UndoRegistrationPause pause(&placed.undo());
        placed.shape->setCanDrawFill(false);
    }
    // The pause holds back only the step; the change itself is made.
    EXPECT_FALSE(placed.shape->canDrawFill());
    EXPECT_FALSE(placed.registeredAStep());
}

TEST(ShapeAttributeUndo, CopyingAndApplyingKeysRegisterNothing)
{
    PlacedShape placed;
    // The source lies outside a section, so its setters have no undo manager to register with and
    // the final check concerns only the placed shape.
    const auto source = BoxShape::make();
    source->setFillColor(pf::Color::redColor());
    source->setStrokeColor(pf::Color::blueColor());
    source->setLayerItem(std::make_shared<KRVLayerItem>());
    source->setHasShadow(true);

    placed.shape->applyProperties(KRVShape::keysForAttributeProperties(), *source);
    EXPECT_EQ(placed.shape->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(placed.shape->layerItem(), source->layerItem());
    EXPECT_TRUE(placed.shape->hasShadow());
    const auto copy = placed.shape->copy();
    // The copy stays in the same section and therefore shares its undo manager, so a step
    // registered while copying would show up in the check below.
    EXPECT_EQ(copy->sectionItem(), placed.section);
    EXPECT_EQ(copy->undoManager(), &placed.undo());
    EXPECT_FALSE(placed.registeredAStep());
    // Registration must be on again after applying and copying; if it stayed off, later edits
    // could not be undone.
    EXPECT_TRUE(placed.undo().isUndoRegistrationEnabled());
}

TEST(ShapeAttributeUndo, AShapeOutsideASectionOnlyStores)
{
    const auto shape = BoxShape::make();
    shape->setFillColor(pf::Color::redColor());
    shape->setHasShadow(true);
    shape->setLayerItem(std::make_shared<KRVLayerItem>());
    // With no section there is no undo manager, and the setters above have to work without one.
    EXPECT_EQ(shape->undoManager(), nullptr);
    EXPECT_TRUE(shape->hasShadow());
    shape->didChange(); // nowhere to redraw
}

TEST(ShapeAttributeUndo, GroupMembersUseTheGroupsSectionWhenItHasOne)
{
    PlacedShape placed;
    SectionDocument other;
    const auto group = std::make_shared<Holder>();
    group->add(placed.shape);
    // The group's section comes first once it has one; until then a member falls back on its own.
    EXPECT_EQ(placed.shape->sectionItem(), placed.section) << "the group has no section";
    group->setSectionItem(other.section);
    EXPECT_EQ(placed.shape->sectionItem(), other.section);
    EXPECT_EQ(placed.shape->undoManager(), &other.undo());
    placed.shape->setCanDrawFill(false);
    // The step went to the manager of the group's section, so the member's own document has
    // nothing to undo.
    EXPECT_FALSE(placed.registeredAStep());
    other.undo().endEventGroup();
    EXPECT_TRUE(other.undo().canUndo());
}

TEST(ShapeAttributeUndo, VisibilityByTheShapeManagerRedraws)
{
    PlacedShape placed;
    placed.shape->invalidShape();
    EXPECT_FALSE(placed.shape->visible());
    placed.shape->validShape();
    EXPECT_TRUE(placed.shape->visible());
    // Hiding and showing each ask for one redraw by themselves, unlike the attribute setters, and
    // neither is an undo step.
    EXPECT_EQ(placed.redraws.count(), 2);
    EXPECT_FALSE(placed.registeredAStep());
}

TEST(ShapeAttributeUndo, HatchChangeRedrawsShapesWithAHatch)
{
    PlacedShape placed;
    placed.shape->setHatchItem(std::make_shared<KRVHatchItem>());
    pf::NotificationCenter::defaultCenter().post(KRVHatchItemPropetiesDidChangeNotification);
    // Setting the hatch does not redraw by itself, so the single request comes from the
    // notification.
    EXPECT_EQ(placed.redraws.count(), 1);
}

TEST(ShapeAttributeUndo, ResizeNotificationNamesTheShape)
{
    const auto shape = BoxShape::make();
    int posts = 0;
    // The observer is limited to this shape's id, so it is called only if the notification is
    // posted in the shape's name.
    const pf::ObserverToken token = pf::NotificationCenter::defaultCenter().observe(
        KRVResizeBoundsDidChangeNotification, pf::ObjectId(shape),
        [&](const pf::Notification&) { ++posts; });
    shape->postResizeBoundsDidChange();
    EXPECT_EQ(posts, 1);
}
