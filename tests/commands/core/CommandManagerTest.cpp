/*
 * Checks how list entries become named tools, how the base command builds and dresses shapes
 * without leaving an undo step, and whether the bundled lists agree with the registry. A manager
 * is filled from an array or a property list and then asked for tools by name; a name it cannot
 * serve gives null. The shape tests prepare their shapes with undo registration paused, so that a
 * later look at the undo manager tells about the command. The bundle tests gather the names
 * offered by keys, buttons and menus, look each one up, and finally validate the main menu's items
 * against views with different selections.
 */
#include "../../app/AppTestSupport.h"
#include "MenuTestSupport.h"
#include "annotations/KRVLetter.h"
#include "app/KRVAppDelegate.h"
#include "commands/core/KRVCommand.h"
#include "commands/core/KRVCommandManager.h"
#include "commands/core/KRVCommandMenuItems.h"
#include "commands/core/KRVMainMenuManager.h"
#include "commands/modify/KRVConvertShapesToImageCommand.h"
#include "curves/KRVVertexes.h"
#include "platform/Bundle.h"
#include "platform/UndoManager.h"
#include "resources/SectionFixtures.h"
#include "shapes/KRVPolygon.h"
#include "shapes/KRVRectangle.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <typeinfo>

TEST(CommandManager, RegistryEntriesMakeOneToolEach)
{
    KRVCommandManager manager;
    // One entry of each kind that matters: a complete one, one whose class does not exist, one
    // without a name, one that is not a map, one with a class of its own, and one that takes the
    // first entry's name again. The bad entries must be passed over without stopping the ones
    // after them.
    manager.setUpCommandFromArray({
        QVariantMap{{"className", "KRVCommand"},
                    {"commandName", "command"},
                    {"isAction", "YES"},
                    {"needSnap", true},
                    {"highlightType", 3},
                    {"tag", "204"}},
        QVariantMap{{"className", "KRVNoSuchCommand"}, {"commandName", "missing"}},
        QVariantMap{{"className", "KRVCommand"}},
        QStringLiteral("not an entry"),
        QVariantMap{{"className", "KRVConvertShapesToImageCommand"},
                    {"commandName", "convertShapesToImage"}},
        QVariantMap{{"className", "KRVConvertShapesToImageCommand"}, {"commandName", "command"}},
    });

    // Both the first and the last entry are called "command" but differ in class, so the class of
    // the tool found tells which of them won.
    const auto replaced = manager.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(dynamic_cast<KRVConvertShapesToImageCommand*>(replaced.get()))
        << "a later entry of the same name replaces an earlier one";
    EXPECT_EQ(manager.commandFromName(QStringLiteral("missing")), nullptr);
    // The entry without a commandName must not end up registered under the empty name.
    EXPECT_EQ(manager.commandFromName(QString()), nullptr);

    // A second manager is needed for the flags, because in the first one the entry carrying them
    // has been replaced.
    KRVCommandManager flags;
    flags.setUpCommandFromArray({QVariantMap{{"className", "KRVCommand"},
                                             {"commandName", "command"},
                                             {"isAction", "YES"},
                                             {"needSnap", true},
                                             {"highlightType", 3},
                                             {"tag", "204"}}});
    const auto command = flags.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(command);
    EXPECT_EQ(command->commandName(), QStringLiteral("command"));
    // The list gives this flag as the text "YES" and the tag as the text "204", while needSnap and
    // highlightType come as a real bool and number; both forms have to be read.
    EXPECT_TRUE(command->isAction());
    // The entry says nothing about being temporary, so this is the default.
    EXPECT_FALSE(command->isTemporary());
    EXPECT_TRUE(command->acceptSnap());
    EXPECT_EQ(command->highlightType(), 3);
    EXPECT_EQ(command->commandTag(), 204);
}

TEST(CommandManager, TheApplicationRegistersTheToolsShapesRelyOn)
{
    KRVCommandManager& manager = KRVAppDelegate::sharedAppDelegate().commandManager();
    const auto base = manager.commandFromName(QStringLiteral("command"));
    ASSERT_TRUE(base);
    // typeid compares the exact class. A dynamic_cast to KRVCommand would also succeed for a tool
    // of a derived class registered under this name.
    EXPECT_EQ(typeid(*base), typeid(KRVCommand));
    EXPECT_TRUE(dynamic_cast<KRVConvertShapesToImageCommand*>(
        manager.commandFromName(QStringLiteral("convertShapesToImage")).get()));
}

TEST(CommandManager, AttributesAreAppliedWithoutUndo)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVRectangle>();
    source->setSectionItem(doc.section);
    auto target = std::make_shared<KRVRectangle>();
    {
        // Setting up the shapes would otherwise be recorded itself, and canUndo below could no
        // longer show that the command recorded nothing.
        const pf::UndoRegistrationPause pause(&doc.undo());
        source->setFillColor(pf::Color::redColor());
        source->setStrokeColor(pf::Color::greenColor());
        target->setRectangle(KRVRect{{0, 0, 0}, {10, 5}});
    }
    // The bounds are emptied on purpose: the width of 10 expected at the end can then only come
    // from bounds made anew from the rectangle.
    target->setRealBounds(KRVRect{});

    KRVCommand command;
    command.setDocument(doc.document);
    // The list holds a null shape after the target; it has to be skipped, not followed.
    command.applyPropertiesToShapes({target, nullptr}, *source);
    // The event group is closed before the question, so that a step recorded by the command would
    // already be there to undo.
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
    // The target was never given a section, so it has this one from the source.
    EXPECT_EQ(target->sectionItem(), doc.section);
    EXPECT_EQ(target->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(target->strokeColor(), pf::Color::greenColor());
    EXPECT_EQ(target->realBounds().size.width, 10) << "bounds remade";
}

TEST(CommandManager, OutlinesOfATextAreFilledInItsColour)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVLetter>();
    source->setSectionItem(doc.section);
    auto target = std::make_shared<KRVRectangle>();
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        // A letter is drawn in its stroke colour, and its outlines are areas. So red has to move
        // from the source's stroke to the target's fill, and the green stroke the target had
        // before has to go, leaving no stroke colour at all.
        source->setStrokeColor(pf::Color::redColor());
        target->setStrokeColor(pf::Color::greenColor());
    }
    KRVCommand command;
    command.setDocument(doc.document);
    command.applyPropertiesToShapes({target}, *source);
    EXPECT_EQ(target->fillColor(), KRVFill(pf::Color::redColor()));
    EXPECT_EQ(target->strokeColor(), std::nullopt);
}

TEST(CommandManager, AMovedRectangleBecomesAClosedPolygonThroughItsPoints)
{
    SectionDocument doc;
    auto source = std::make_shared<KRVRectangle>();
    source->setSectionItem(doc.section);
    {
        const pf::UndoRegistrationPause pause(&doc.undo());
        source->setRectangle(KRVRect{{0, 0, 0}, {10, 5}});
        source->setFillColor(pf::Color::blueColor());
    }
    // Moving one point makes the shape something a rectangle can no longer describe. The call
    // stands outside the pause, so the canUndo check below covers it as well as the command.
    source->setPAt2(KRVMakePoint(14, 8));

    KRVCommand command;
    const std::shared_ptr<KRVPolygon> polygon =
        command.createNewShapeByMoveElementFromShape(*source);
    doc.undo().endEventGroup();
    EXPECT_FALSE(doc.undo().canUndo());
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(polygon->outLine()->isPathClosed());
    // Copied into a vector to compare with the polygon's vertexes, which must match in number,
    // order and position, the moved point included.
    const std::vector<KRVPoint> expected(source->p().begin(), source->p().end());
    EXPECT_EQ(polygon->outLine()->vertexes(), expected);
    EXPECT_EQ(polygon->fillColor(), KRVFill(pf::Color::blueColor()));
    EXPECT_EQ(polygon->sectionItem(), doc.section);
    // The moved point lies at x = 14 and the left side at 0, so the width is 14, not the 10 of the
    // rectangle before the move.
    EXPECT_EQ(polygon->realBounds().size.width, 14);
}

TEST(CommandManager, IconsFallBackToPeace)
{
    const QImage peace = pf::Bundle::image(QStringLiteral("Peace"));
    // Without this stop a bundle lacking the icon would give a null image here, and comparing the
    // tools' images with it would prove nothing.
    ASSERT_FALSE(peace.isNull()) << "the bundle has the stand-in icon";
    KRVCommandManager manager;
    // Four cases: an icon that exists, a name without an image, a name that climbs out of its
    // folder with "..", and no icon name at all.
    manager.setUpCommandFromArray({
        QVariantMap{{"className", "KRVCommand"}, {"commandName", "named"}, {"iconName", "Peace"}},
        QVariantMap{
            {"className", "KRVCommand"}, {"commandName", "missing"}, {"iconName", "noSuchIcon"}},
        QVariantMap{{"className", "KRVCommand"},
                    {"commandName", "outside"},
                    {"iconName", "../images/Peace"}},
        QVariantMap{{"className", "KRVCommand"}, {"commandName", "none"}},
    });
    const struct {
        const char* name;
        const char* iconName;
        bool hasIcon;
    } rows[] = {
        {"named", "Peace", true},
        {"missing", "noSuchIcon", true},
        {"outside", "../images/Peace", true},
        {"none", nullptr, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto command = manager.commandFromName(QString::fromLatin1(row.name));
        ASSERT_TRUE(command);
        EXPECT_EQ(command->iconName(),
                  row.iconName ? QString::fromLatin1(row.iconName) : QString());
        if (row.hasIcon)
            EXPECT_EQ(command->iconImage(), peace);
        else
            EXPECT_TRUE(command->iconImage().isNull());
    }
}

// Every tool the program switches to by name is listed, under the class its name gives.
TEST(CommandManager, TheBundleListNamesEveryToolTheProgramUses)
{
    QString error;
    const QVariantList entries =
        pf::Bundle::propertyList(QStringLiteral("commandClassList"), error).toList();
    // Stops here on an unreadable list, which would otherwise show up as a failure for each name
    // below.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QHash<QString, QString> classOfName;
    // insert replaces an earlier value, so for a name listed twice the last class counts, just as
    // in the registry itself.
    for (const QVariant& entry : entries)
        classOfName.insert(entry.toMap().value("commandName").toString(),
                           entry.toMap().value("className").toString());
    // Checked apart, because the rule used in the loop would turn "command" into
    // "KRVCommandCommand".
    EXPECT_EQ(classOfName.value("command"), QStringLiteral("KRVCommand"));
    for (const char* name : {"arrangeShapes",
                             "changeStringArrangement",
                             "convertShapesToImage",
                             "convertTextToLetters",
                             "createArcByMouseOnAngle",
                             "createArcByMouseThreePoints",
                             "createArcByMouseTwoPointsAndRadius",
                             "createBezierPath",
                             "createCircleByMouseCenterAndRadius",
                             "createCircleByMouseOnRect",
                             "createCircleByNumber",
                             "createEllipseArcByMouse",
                             "createLineByMouse",
                             "createLineOnRightAngleByMouse",
                             "createLineOnTangentByMouse",
                             "createPolygonByMouse",
                             "createRectangleByMouse",
                             "createShapeOfStarByMouse",
                             "createRectangleByNumber",
                             "createSectionItem",
                             "createTextByMouse",
                             "createTiltedRectangleByMouse",
                             "decreaseDecimalPlace",
                             "editPolygonAddElement",
                             "editPolygonClose",
                             "editPolygonDivideElement",
                             "editPolygonMoveElementByDistanceAndDirection",
                             "editPolygonMoveElementByMouse",
                             "editPolygonMoveElementByNumber",
                             "editSplineAddElement",
                             "editSplineDivideElement",
                             "grabHandMoveViewOnOtherMouse",
                             "horizontalOffsetDimStringLarger",
                             "horizontalOffsetDimStringSmaller",
                             "increaseDecimalPlace",
                             "listCopyByMouse",
                             "makeStringsLarger",
                             "makeStringsSmaller",
                             "measurement",
                             "moveByDistanceAndDirection",
                             "moveByMouse",
                             "moveByNumber",
                             "moveElementByNumber",
                             "offsetCopy",
                             "removeSectionItem",
                             "rotateByMouse",
                             "select",
                             "selectAllShapes",
                             "showAttachArrowPalette",
                             "showDashItemEditPalette",
                             "showDocumentValueEditPalette",
                             "showFormItemEditPalette",
                             "showGradientPanel",
                             "showHatchItemEditPalette",
                             "showLineWidthItemEditPalette",
                             "showPartItemEditPalette",
                             "showPredicatePalette",
                             "showSectionItemEditPalette",
                             "showShadowPanel",
                             "showShortCutKeyEditPalette",
                             "showStyleEditPalette",
                             "showToolBarCustomizationPalette",
                             "showUserDefaultsPanel",
                             "showValuesInAdvanceEditPalette",
                             "verticalOffsetDimStringLarger",
                             "verticalOffsetDimStringSmaller",
                             "viewFitToPaperRect"}) {
        SCOPED_TRACE(name);
        const QString commandName = QString::fromLatin1(name);
        // The rule by example: "moveByMouse" gives "KRV" + "M" + "oveByMouse" + "Command", that is
        // "KRVMoveByMouseCommand". A name the list lacks yields an empty class, which fails the
        // comparison too.
        EXPECT_EQ(classOfName.value(commandName),
                  QStringLiteral("KRV") + commandName.front().toUpper() + commandName.mid(1) +
                      QStringLiteral("Command"));
    }
}

// The tools the user can reach: the registered short-cut keys, the tool panel's buttons, the
// context menus and the menus added to the main menu. Each must be in the registry, or the
// user gets a beep; only the tools below, not built yet, may be missing.
TEST(CommandManager, EveryToolTheBundleOffersIsRegistered)
{
    // Tools offered before they are built. Take a name off this list when its tool joins the
    // registry: the test fails for a name on it that the registry has.
    const QStringList stillToBeBuilt{
        "rotateByRightAngle",
    };

    // Command name → where it is offered.
    QMap<QString, QString> offered;
    // The first place to offer a name is kept and later ones are ignored, so a failure names one
    // place even if the tool is offered in several.
    const auto offer = [&offered](const QString& name, const char* where) {
        if (!offered.contains(name))
            offered.insert(name, QString::fromLatin1(where));
    };
    const QVariantMap& defaults = KRVAppDelegate::userDefaultDic();
    // A key without a commandName is offered under the empty name. The registry has no tool for
    // that and the exception list does not hold it, so such an entry fails the test.
    for (const QVariant& key : defaults.value(QStringLiteral("shortCutKeys")).toList())
        offer(key.toMap().value(QStringLiteral("commandName")).toString(), "a short-cut key");

    const auto bundleList = [](const char* name) {
        QString error;
        const QVariant list = pf::Bundle::propertyList(QString::fromLatin1(name), error);
        // toList on anything but a list gives an empty one, and the loops over it would pass
        // without looking at a single name; the type check makes that a failure.
        EXPECT_EQ(list.typeId(), QMetaType::QVariantList) << name << ": " << error.toStdString();
        return list.toList();
    };
    // The buttons come as a list of groups, each a plain list of names, hence the two loops.
    for (const QVariant& group : bundleList("toolButtonsList"))
        for (const QVariant& name : group.toList())
            offer(name.toString(), "a tool button");
    for (const QVariant& menu : bundleList("contextMenuList"))
        for (const QVariant& name : menu.toMap().value(QStringLiteral("menuItemList")).toList())
            if (name.toString() != QStringLiteral("separator"))
                offer(name.toString(), "a context menu");
    // Items holding a submenu are titles, not tools.
    const auto addMenuItems = [&offer](const QVariantList& items, const auto& self) -> void {
        // An item with a menuItemArray is gone through one level deeper and its own title is
        // dropped. The rest are tools, apart from separators, which are called "separatorItem"
        // here but "separator" in the context menus. The lambda gets itself as an argument because
        // it cannot name itself while its type is still being deduced.
        for (const QVariant& value : items) {
            const QVariantMap item = value.toMap();
            const QString name = item.value(QStringLiteral("menuItemTitle")).toString();
            if (item.contains(QStringLiteral("menuItemArray")))
                self(item.value(QStringLiteral("menuItemArray")).toList(), self);
            else if (name != QStringLiteral("separatorItem"))
                offer(name, "the main menu");
        }
    };
    for (const QVariant& menu : bundleList("mainMenuAddNewItemList"))
        addMenuItems(menu.toMap().value(QStringLiteral("menuItemArray")).toList(), addMenuItems);

    KRVCommandManager registry;
    // Without the list each offered name would count as unregistered, so there is no point in
    // going on.
    ASSERT_TRUE(registry.setUpCommandFromPlistName(QStringLiteral("commandClassList")));
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        SCOPED_TRACE((it.key() + QStringLiteral(", offered by ") + it.value()).toStdString());
        const auto command = registry.commandFromName(it.key());
        // Fails in both directions: for an offered tool that is neither registered nor excused,
        // and for an excused one that is registered after all. For "rotateByRightAngle" both sides
        // are false as long as the registry lacks it.
        EXPECT_EQ(command != nullptr, !stillToBeBuilt.contains(it.key()))
            << (command ? "registered: take it off the list of tools still to be built"
                        : "not in the registry");
        if (command) {
            EXPECT_EQ(command->commandName(), it.key());
        }
    }
    // Keeps the exception list honest: a name that no key, button or menu offers any longer is
    // never reached by the loop above.
    for (const QString& name : stillToBeBuilt)
        EXPECT_TRUE(offered.contains(name)) << name.toStdString() << " is offered nowhere";
}

// A tool's tag chooses when the main menu enables its item (one selected shape for 100 to 199,
// a selection for 200 to 299, two shapes for 300 to 399 and 401): the tools the added menus
// offer are enabled with nothing selected unless they act on the selection. Tags once disabled
// the select tool, the panels and the editors until shapes were selected.
TEST(CommandManager, TagsEnableTheMainMenusToolsWithoutASelection)
{
    // Names here matter only if a menu offers them and the registry knows them; a stale name goes
    // unnoticed. A new menu tool that works on the selection has to be added, or the rows without
    // a selection expect it to be enabled.
    const QStringList actOnTheSelection{"cancelSelectedShapes",
                                        "selectElementOfShapes",
                                        "delete",
                                        "moveByMouse",
                                        "moveByNumber",
                                        "moveByDistanceAndDirection",
                                        "listCopyByMouse",
                                        "offsetCopy",
                                        "bringToFrontShape",
                                        "sendToBackShape",
                                        "createGroup",
                                        "createDisGroup",
                                        "createPartItem",
                                        "arrangeShapes",
                                        "makeStringsLarger",
                                        "makeStringsSmaller",
                                        "increaseDecimalPlace",
                                        "decreaseDecimalPlace",
                                        "verticalOffsetDimStringLarger",
                                        "verticalOffsetDimStringSmaller",
                                        "horizontalOffsetDimStringLarger",
                                        "horizontalOffsetDimStringSmaller",
                                        "changeStringArrangement",
                                        "convertPartToGroup",
                                        "convertTextToLetters",
                                        "convertDimensionToShapes",
                                        "splitShapes",
                                        "cutoffOperation"};
    // The boolean commands want two closed shapes and Text to Letters a text area, which no
    // row selects.
    const QStringList actOnWhatNoRowSelects{
        "addGLOperation",      "subtractOperation",    "subtractWithRemainOperation",
        "intersectOperation",  "exclusiveOrOperation", "cutAndDivideOperation",
        "convertTextToLetters"};
    apptest::PrivateDelegate app;
    KRVMainMenuManager& menus = app->mainMenuManager();
    ASSERT_TRUE(menus.mainMenu());
    // The added items go into the main menu that was just checked to exist, and are collected from
    // there below.
    ASSERT_TRUE(menus.createNewMenuFromPlistName(QStringLiteral("mainMenuAddNewItemList")));
    // The items of registered tools, submenus included.
    std::vector<QAction*> tools;
    // Walks the menus depth first and keeps the items whose command name the registry knows;
    // titles and items of other origin are left out. An item with a submenu is looked at itself
    // and then entered.
    const auto collect = [&](const QMenu& menu, const auto& self) -> void {
        for (QAction* item : menu.actions()) {
            if (app->commandManager().commandFromName(KRVCommandNameOfMenuItem(item)))
                tools.push_back(item);
            if (item->menu())
                self(*item->menu(), self);
        }
    };
    for (QAction* top : menus.mainMenu()->actions())
        if (top->menu())
            collect(*top->menu(), collect);
    // With no tools collected the loops below would check nothing and still pass.
    ASSERT_FALSE(tools.empty());

    menutest::SelectingView view;
    // The first row passes no view at all. Its selection is empty as well, so it expects the same
    // answers as an open document with nothing selected.
    const struct {
        const char* name;
        KRVDrawingView* view;
        KRVSelectManager::ShapeList selection;
    } rows[] = {
        {"no document", nullptr, {}},
        {"nothing selected", &view, {}},
        {"one shape selected", &view, {menutest::area()}},
    };
    for (const auto& row : rows) {
        // The rows share one view, so the selection has to be set anew before the items are
        // validated.
        view.select(row.selection);
        for (QAction* item : tools) {
            const QString name = KRVCommandNameOfMenuItem(item);
            SCOPED_TRACE(std::string(row.name) + ", " + name.toStdString());
            // By example: a tool on neither list is expected enabled in all three rows,
            // "moveByMouse" only in the last, and "subtractOperation" in none.
            // "convertTextToLetters" stands on both lists; the first condition decides, so it
            // stays disabled even with a shape selected.
            EXPECT_EQ(menus.validateMenuItem(item, row.view),
                      !actOnWhatNoRowSelects.contains(name) &&
                          (!actOnTheSelection.contains(name) || !row.selection.empty()))
                << "tag " << KRVMenuItemTag(item);
        }
    }
}
