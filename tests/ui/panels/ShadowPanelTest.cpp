/*
 * Tests the shadow panel with one rectangle that has a shadow and one that has none. select()
 * changes the view's selection, which the open panel loads; shown() reads the loaded values from
 * the panel's value controller, and userSets() writes through the same key paths to the selected
 * shapes. Each change made by userSets() or choose() closes its undo group, so one undo() takes
 * back one change. Panel, inspector and panel manager are shared, so the destructor closes the
 * panel and detaches the document.
 */
#include "app/KRVAppDelegate.h"
#include "app/KRVDocument.h"
#include "app/KRVDocumentController.h"
#include "commands/core/KRVPanelManager.h"
#include "platform/UndoManager.h"
#include "resources/KRVGeneralManager.h"
#include "resources/KRVLayerManager.h"
#include "resources/KRVSectionItem.h"
#include "shapes/KRVDrawingView.h"
#include "shapes/KRVRectangle.h"
#include "shapes/KRVShadowValue.h"
#include "ui/controls/KRVRealTextField.h"
#include "ui/panels/KRVInspectorPanelController.h"
#include "ui/panels/KRVShadowPanelController.h"
#include "view/KRVDrawWindow.h"
#include "view/KRVDrawWindowController.h"
#include "view/KRVSelectManager.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ShapeList = std::vector<std::shared_ptr<KRVShape>>;

// An untitled document whose main window the inspector panel follows, with two rectangles on
// its current sheet, and the shadow panel open.
struct ShadowPanelTest : ::testing::Test {
    std::shared_ptr<KRVDocument> document =
        KRVDocumentController::sharedDocumentController().makeUntitledDocument();
    KRVShadowPanelController& panel = KRVShadowPanelController::sharedShadowPanelController();
    KRVDrawingView* view = nullptr;
    // Built by a static helper, so it does not depend on members that are set up later. The shapes
    // get their section and layer in the constructor body.
    std::shared_ptr<KRVRectangle> shadowed = rectangle({{0, 0, 0}, {10, 10}});
    std::shared_ptr<KRVRectangle> plain = rectangle({{20, 0, 0}, {10, 10}});

    ShadowPanelTest()
    {
        document->drawWindowController()->window();
        // The view is taken from the inspector after it has been given the document, so the tests
        // select in the view the panels follow.
        KRVInspectorPanelController::sharedInspectorPanelController().setDocument(document);
        view = KRVInspectorPanelController::sharedInspectorPanelController().view();
        const auto section = view->sectionItem();
        for (const auto& shape : {shadowed, plain}) {
            shape->setSectionItem(section);
            shape->setLayerItem(section->generalManager()->layerManager()->currentLayerItem());
        }
        section->addShapes({shadowed, plain});
        shadowed->setHasShadow(true);
        // Adding the shapes and giving one a shadow are setup: with the history emptied and the
        // change count cleared, canUndo() and isDocumentEdited() start out false.
        undo().removeAllActions();
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        // The tests hold this flag at false while the panel is open and at true once it is closed.
        // It is set before showWindow() and after close().
        panels().setIsShowShadowPanel(false);
        panel.showWindow();
    }
    ~ShadowPanelTest() override
    {
        panel.close();
        panels().setIsShowShadowPanel(true);
        // The inspector drops the document before it is closed, so it does not keep following a
        // closed one.
        KRVInspectorPanelController::sharedInspectorPanelController().setDocument(nullptr);
        document->updateChangeCount(pf::UndoManager::Change::Cleared);
        document->close();
        QCoreApplication::processEvents();
    }

    static KRVPanelManager& panels() { return KRVAppDelegate::sharedAppDelegate().panelManager(); }
    pf::UndoManager& undo() { return *document->undoManager(); }
    static std::shared_ptr<KRVRectangle> rectangle(const KRVRect& rect)
    {
        auto shape = std::make_shared<KRVRectangle>();
        shape->setRectangle(rect);
        return shape;
    }
    void select(const ShapeList& shapes)
    {
        view->selectManager()->clearSelectedShapes();
        view->selectManager()->replaceSelectedShapes(shapes);
    }
    // Reads what the panel holds, not the shape: "shadowLength" becomes the key path
    // "selection.shadowLength". An invalid QVariant means that the selected shapes differ in this
    // value.
    QVariant shown(const char* key)
    {
        return panel.shadowValueController().valueForKeyPath(QStringLiteral("selection.") +
                                                             QLatin1String(key));
    }
    void userSets(const char* key, const QVariant& value)
    {
        panel.shadowValueController().setValueForKeyPath(value, QStringLiteral("selection.") +
                                                                    QLatin1String(key));
        // Ends the undo group at once, as no event loop runs between two calls here. Without it,
        // consecutive changes could fall into one undo step.
        undo().endEventGroup();
    }
    void choose(int tag)
    {
        QComboBox& popUp = panel.hasShadowPopUp();
        // The item is chosen by its tag first, as setHasShadow() takes no argument and works from
        // the pop-up. Setting the index stands for the user's choice.
        popUp.setCurrentIndex(popUp.findData(tag));
        panel.setHasShadow();
        undo().endEventGroup();
    }
};

void expectNear(NSSize actual, NSSize expected, double tolerance)
{
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

} // namespace

TEST_F(ShadowPanelTest, SizesShowAsALengthAndAnAngle)
{
    // Angles are in degrees, counted from the right and turning upwards, and lie from 0 up to 360:
    // {0, -5} gives 270, not -90. {-4, 3} has length 5 and lies 36.87 degrees above the left
    // direction, so its angle is 180 - 36.87 = 143.13.
    const struct {
        const char* name;
        NSSize size;
        double length;
        double angle;
    } rows[] = {
        {"straight up", {0, 5}, 5, 90},
        {"straight down", {0, -5}, 5, 270},
        {"to the left", {-3, 0}, 3, 180},
        {"to the right", {3, 0}, 3, 0},
        {"a 3-4-5 triangle", {3, 4}, 5, 53.130102354156},
        {"the default, down to the right", KRVShadowValue::defaultShadowSize, 10, 315},
        {"up to the left", {-4, 3}, 5, 143.130102354156},
        {"none", {0, 0}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KRVShadowValue value;
        value.setShadowSize(row.size);
        // -1 is no expected result, so outputs left unwritten fail even in the row that expects 0
        // and 0.
        double length = -1, angle = -1;
        KRVShadowPanelController::shadowLength(length, angle, value);
        EXPECT_NEAR(length, row.length, 1e-9);
        EXPECT_NEAR(angle, row.angle, 1e-9);
        // The way back is checked for rows with a length: 5 at 143.13 degrees must lead to {-4, 3}
        // again. A zero size has no direction to recover.
        if (row.length > 0) {
            expectNear(KRVShadowPanelController::shadowSizeFromLength(length, angle), row.size,
                       1e-5);
        }
    }
    const NSSize up = KRVShadowPanelController::shadowSizeFromLength(10, 90);
    // The cosine of 90 degrees worked out in radians is not exactly 0 in floating point, hence the
    // tolerance for the width. The sine is 1, so the height is compared exactly.
    EXPECT_NEAR(up.width, 0, 1e-12);
    EXPECT_EQ(up.height, 10);
}

TEST_F(ShadowPanelTest, MixedShapesShowQuestionMarksAndChangesReachOnlyShadows)
{
    // Makes the blur radius the one shadow value in which the two shapes differ, while their sizes
    // stay at the default.
    shadowed->shadowValue()->setShadowBlurRadius(3);
    select({shadowed, plain});
    QComboBox& popUp = panel.hasShadowPopUp();
    EXPECT_EQ(popUp.currentText(), QStringLiteral("???"));
    EXPECT_TRUE(shown("enabled").toBool());
    EXPECT_FALSE(shown("shadowBlurRadius").isValid()) << "blur radii differ";
    EXPECT_NEAR(shown("shadowLength").toDouble(), 10, 1e-5) << "the sizes are the same";
    EXPECT_FALSE(undo().canUndo()) << "loading writes nothing back";

    userSets("shadowColor", QVariant::fromValue(pf::Color::redColor()));
    EXPECT_EQ(shadowed->shadowValue()->shadowColor(), pf::Color::redColor());
    // plain is selected too, but without a shadow it takes no colour and keeps its gray.
    EXPECT_EQ(plain->shadowValue()->shadowColor(), pf::Color::grayColor());
    EXPECT_TRUE(document->isDocumentEdited());
    undo().undo();
    EXPECT_EQ(shadowed->shadowValue()->shadowColor(), pf::Color::grayColor());
    // The undo balances the one change made since the fixture cleared the count, so the document
    // is unedited again.
    EXPECT_FALSE(document->isDocumentEdited());

    // Now both get a shadow. shadowed had one before, so the undo below has to restore two
    // different states: true for it and false for plain.
    choose(KRVShadowPanelController::hasShadowTag);
    EXPECT_TRUE(shadowed->hasShadow() && plain->hasShadow());
    EXPECT_EQ(popUp.findText(QStringLiteral("???")), -1) << "the next load drops the mixed item";
    EXPECT_EQ(popUp.currentData(), QVariant(KRVShadowPanelController::hasShadowTag));
    undo().undo();
    EXPECT_TRUE(shadowed->hasShadow());
    EXPECT_FALSE(plain->hasShadow()) << "one undo takes the new shadow away";
}

TEST_F(ShadowPanelTest, EachValueChangeIsOneUndoStepOverTheSelection)
{
    plain->setHasShadow(true);
    // Giving plain its shadow must not stay on the undo stack, as the test ends by checking that
    // its own four steps were the only ones.
    undo().removeAllActions();
    select({shadowed, plain});
    // Starting from the default of 10 at 315 degrees, the length gives 5 at 315 and the angle then
    // gives 5 at 90, which is {0, 5}. Each step must keep the part it does not set.
    userSets("shadowLength", 5.0f);
    userSets("shadowAngle", 90.0f);
    for (const auto& shape : {shadowed, plain})
        expectNear(shape->shadowValue()->shadowSize(), {0, 5}, 1e-6);
    userSets("shadowBlurRadius", 2.5f);
    userSets("shadowType", 1);
    EXPECT_EQ(plain->shadowValue()->shadowBlurRadius(), 2.5);
    EXPECT_EQ(plain->shadowValue()->shadowType(), 1u);

    // Steps come back in reverse: the type first, then the blur radius. The size is still {0, 5}
    // after these two.
    undo().undo();
    undo().undo();
    EXPECT_EQ(plain->shadowValue()->shadowType(), 0u);
    EXPECT_EQ(plain->shadowValue()->shadowBlurRadius(), KRVShadowValue::defaultShadowBlurRadius);
    undo().undo();
    for (const auto& shape : {shadowed, plain}) {
        double length = 0, angle = 0;
        KRVShadowPanelController::shadowLength(length, angle, *shape->shadowValue());
        EXPECT_NEAR(length, 5, 1e-5);
        EXPECT_NEAR(angle, 315, 1e-4) << "the angle's change is undone alone";
    }
    // The fourth undo takes back the length, and the size has to equal the default exactly, with
    // no rounding left over.
    undo().undo();
    for (const auto& shape : {shadowed, plain})
        EXPECT_EQ(shape->shadowValue()->shadowSize(), KRVShadowValue::defaultShadowSize);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(ShadowPanelTest, ThePanelFollowsTheSelection)
{
    // A size of {3, 4} is 5 long at 53.13 degrees, which tells it apart from the default of 10 at
    // 315.
    shadowed->shadowValue()->setShadowSize({3, 4});
    select({shadowed});
    EXPECT_EQ(panel.hasShadowPopUp().currentData(),
              QVariant(KRVShadowPanelController::hasShadowTag));
    EXPECT_NEAR(shown("shadowAngle").toDouble(), 53.1301, 1e-4);
    EXPECT_EQ(panel.lengthField().text(), QStringLiteral("5"));

    select({plain});
    EXPECT_EQ(panel.hasShadowPopUp().currentData(),
              QVariant(KRVShadowPanelController::noShadowTag));
    EXPECT_NEAR(shown("shadowAngle").toDouble(), 53.1301, 1e-4)
        << "a shape without a shadow leaves the values shown";
    // The panel still shows the values loaded from shadowed. Writing a length now must neither
    // reach plain nor leave an undo step.
    userSets("shadowLength", 8.0f);
    EXPECT_EQ(plain->shadowValue()->shadowSize(), KRVShadowValue::defaultShadowSize)
        << "a shape without a shadow takes no values";
    EXPECT_FALSE(undo().canUndo());

    // With nothing selected there is nothing to edit, so the panel and its length field are
    // disabled.
    view->selectManager()->clearSelectedShapes();
    EXPECT_FALSE(shown("enabled").toBool());
    EXPECT_FALSE(panel.lengthField().isEnabled());

    // Closed, the panel does not follow; shown again, it loads the selection.
    panel.close();
    panels().setIsShowShadowPanel(true);
    select({shadowed});
    // Still false from the empty selection above, although a shape with a shadow is now selected.
    EXPECT_FALSE(shown("enabled").toBool());
    panels().setIsShowShadowPanel(false);
    panel.showWindow();
    EXPECT_TRUE(shown("enabled").toBool());
}
